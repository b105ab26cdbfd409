#pragma once
// The main window's layout values in the per-application settings area (QSettings, native
// format, named after the executable), section "General".
#include <QString>

namespace MainWindowLayoutStore {

// The stored sizes and places are in twips, as the original program kept them.
constexpr int kTwipsPerPixel = 15;

QString Read(const QString& key, const QString& defaultValue);
void Write(const QString& key, const QString& value);

} // namespace MainWindowLayoutStore
