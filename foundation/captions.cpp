/*
 * Keeps numbered texts in a hash and answers each lookup with the text found or the caller's
 * default. The built-in list loads first and the program folder's file second, so the later text
 * wins for the same number. Caption lookups add the language offset, then ask the session's
 * language object, so CreateLangObject has to succeed first; until then CaptionText falls back on
 * its default.
 */
#include "foundation/captions.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/textutil.h"

#include <QFile>
#include <QRegularExpression>
#include <QVariant>

#include <algorithm>

// The built-in texts live in a resource of this static library; it has to be registered
// by name from outside any namespace.
static void InitCaptionResource()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(captions);
        done = true;
    }
}

clsLanguage::clsLanguage()
{
    // Has to precede the load below: the ":/" path can be opened only once the resource is
    // registered.
    InitCaptionResource();
    LoadFile(QStringLiteral(":/lang/captions.txt"));
    const QString own = Module_Main::InProgramFolder(QStringLiteral("Lang/captions.txt"));
    if (QFile::exists(own))
        LoadFile(own);
}

QString clsLanguage::LoadString(qint32 number, const QString& defaultText) const
{
    const auto it = texts_.constFind(number);
    if (it != texts_.constEnd())
        return it.value();
    // A const lookup still writes here; being a set, it holds a number asked for many times once.
    missing_.insert(number);
    return defaultText;
}

QList<qint32> clsLanguage::Missing() const
{
    QList<qint32> numbers = missing_.values();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool clsLanguage::LoadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    LoadText(QString::fromUtf8(f.readAll()));
    return true;
}

void clsLanguage::SetText(qint32 number, const QString& text) { texts_.insert(number, text); }

// Splits at the first tab only, so "12<TAB>Save<TAB>as" stores "Save<TAB>as" under 12. The text
// keeps its outer spaces, and lines without a tab, with nothing before it or with no valid number
// there are passed over.
void clsLanguage::LoadText(const QString& content)
{
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const qint32 number = line.left(tab).trimmed().toInt(&ok);
        if (ok)
            texts_.insert(number, line.mid(tab + 1));
    }
}

namespace Module_Main {
namespace {

const QString kProgID = QStringLiteral("Lindquay.clsLanguage");

} // namespace

bool CreateLangObject()
{
    if (Globals::Workstation.LangProgID.compare(kProgID, Qt::CaseInsensitive) != 0) {
        Module_Common::SetError(429, QStringLiteral("ActiveX component can't create object"));
        return false;
    }
    Globals::Session.LangObject = std::make_shared<clsLanguage>();
    return true;
}

void ReleaseLangObject() { Globals::Session.LangObject.reset(); }

bool NumberWithOffset(qint64 number, qint32* out)
{
    // Summed in 64 bits so the range check sees the true value: 120 with offset 10000 gives 10120,
    // while 2147483647 with that offset is refused instead of wrapping.
    const qint64 n = number + Globals::Workstation.Language;
    if (n < INT32_MIN || n > INT32_MAX) {
        Module_Common::SetError(Module_Common::ErrNo::Overflow, QStringLiteral("Overflow"));
        return false;
    }
    *out = static_cast<qint32>(n);
    return true;
}

QString LoadLangString(qint32 number, const QString& defaultText, bool* ok)
{
    if (ok)
        *ok = true;
    if (number == 0)
        return QString();
    if (!Globals::Session.LangObject) {
        Module_Common::SetError(91, QStringLiteral("Object variable or With block variable not set"));
        if (ok)
            *ok = false;
        return QString();
    }
    return Globals::Session.LangObject->LoadString(number, defaultText);
}

bool LookUpCaption(qint32 number, const QString& defaultText, QString* text)
{
    qint32 full = 0;
    bool ok = NumberWithOffset(number, &full);
    // A missing language object leaves *text empty and an overflow leaves it untouched, so callers
    // must go by the return value.
    if (ok)
        *text = LoadLangString(full, defaultText, &ok).trimmed();
    if (!ok)
        Module_Common::ClearError();
    return ok;
}

QString CaptionText(qint32 number, const QString& defaultText)
{
    QString text;
    return LookUpCaption(number, defaultText, &text) ? text : defaultText.trimmed();
}

QString BoxNameText(qint32 number, const QString& english)
{
    if (Globals::Workstation.Language == 0)
        return english;
    QString name = CaptionText(number, english);
    // The access key: " (&U)" as a language without the letter shows it, or the "&" before it.
    static const QRegularExpression addedKey(QStringLiteral(" ?\\(&[^&)]\\)"));
    // Has to run before the plain "&" is handled, which would otherwise turn "Name (&U):" into
    // "Name (U):". Here it becomes "Name:", and the loop below leaves "Name".
    name.remove(addedKey);
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    // Keeps the character after the mark: "&Room" becomes "Room", and a doubled "&&" becomes one
    // "&".
    name.replace(mark, QStringLiteral("\\1"));
    // Takes the ASCII and the full-width colon, and trims after each, so "Room :" ends as "Room".
    while (name.endsWith(u':') || name.endsWith(u'\uff1a'))
        name = name.chopped(1).trimmed();
    return name;
}

} // namespace Module_Main
