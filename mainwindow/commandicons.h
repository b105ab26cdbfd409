#pragma once
// The pictures of the main window's commands and of the notice window: icons of the Tango
// library (public domain) built into the program as a resource (mainwindow/icons/, with its
// licence), so nothing outside the program is needed to show them.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace CommandIcons {

// The toolbar's picture of a button key ("New", "Reply", "Print", "Refresh", "Query",
// "Help"); a null icon for any other key.
QIcon ToolbarIcon(const QString& key);
// The Tango name behind a toolbar key ("" for any other key).
QString ToolbarIconName(const QString& key);
// The incoming-notice window's own icon.
QIcon NoticeWindowIcon();
// The document picture of the main window's icon list.
QIcon DocumentIcon();
// An icon of the built-in set by its Tango name, in every size the set holds (16, 22 and 32
// pixels); a null icon when the set has no such name.
QIcon Named(const QString& name);
// The Tango names the set holds.
QStringList Names();

} // namespace CommandIcons
