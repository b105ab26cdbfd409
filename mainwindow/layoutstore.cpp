/*
 * Keeps layout values as text in the current user's settings; Read and Write open the same store
 * and group, so a value written under a key is found again.
 */
#include "mainwindow/layoutstore.h"

#include "foundation/programfolder.h"

#include <QSettings>

namespace MainWindowLayoutStore {

namespace {
const QString kGroup = QStringLiteral("General");
} // namespace

QString Read(const QString& key, const QString& defaultValue)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, Module_Main::ExeName());
    s.beginGroup(kGroup);
    return s.value(key, defaultValue).toString();
}

void Write(const QString& key, const QString& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, Module_Main::ExeName());
    s.beginGroup(kGroup);
    s.setValue(key, value);
}

} // namespace MainWindowLayoutStore
