/*
 * Builds the program's icons from PNG files in the compiled-in resource. A toolbar key is first
 * turned into an icon name, and Named then gathers the sizes found under that name into one QIcon.
 * Named also registers the resource before its first lookup, so callers need no set-up step.
 */
#include "mainwindow/commandicons.h"

#include <QFile>
#include <QHash>

// The pictures live in a resource of this static library; it has to be registered by name
// from outside any namespace.
static void InitCommandIconResource()
{
    // The static initialiser runs once, however often icons are asked for. Without the
    // registration the linker may leave a static library's resource out, and the paths would not
    // be found.
    static const bool done = [] {
        Q_INIT_RESOURCE(mainwindowicons);
        return true;
    }();
    (void)done;
}

namespace CommandIcons {
namespace {

const int kSizes[] = {16, 22, 32};

QString PathOf(const QString& name, int size)
{
    // One arg call fills both %1 places: size 22 and "document-new" give
    // ":/mainwindow/icons/22x22/document-new.png".
    return QStringLiteral(":/mainwindow/icons/%1x%1/%2.png").arg(size).arg(name);
}

} // namespace

QStringList Names()
{
    return {QStringLiteral("document-new"),   QStringLiteral("mail-reply-sender"),
            QStringLiteral("document-print"), QStringLiteral("view-refresh"),
            QStringLiteral("system-search"),  QStringLiteral("help-browser"),
            QStringLiteral("internet-mail"),  QStringLiteral("text-x-generic")};
}

QIcon Named(const QString& name)
{
    InitCommandIconResource();
    QIcon icon;
    for (int size : kSizes) {
        const QString path = PathOf(name, size);
        // A missing size is skipped; when none exists the icon stays null.
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

QString ToolbarIconName(const QString& key)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("New"), QStringLiteral("document-new")},
        {QStringLiteral("Reply"), QStringLiteral("mail-reply-sender")},
        {QStringLiteral("Print"), QStringLiteral("document-print")},
        {QStringLiteral("Refresh"), QStringLiteral("view-refresh")},
        {QStringLiteral("Query"), QStringLiteral("system-search")},
        {QStringLiteral("Help"), QStringLiteral("help-browser")},
    };
    // The match is case-sensitive, and an unknown key yields an empty string, which ToolbarIcon
    // turns into a null icon.
    return names.value(key);
}

QIcon ToolbarIcon(const QString& key)
{
    const QString name = ToolbarIconName(key);
    return name.isEmpty() ? QIcon() : Named(name);
}

QIcon NoticeWindowIcon() { return Named(QStringLiteral("internet-mail")); }

QIcon DocumentIcon() { return Named(QStringLiteral("text-x-generic")); }

} // namespace CommandIcons
