#pragma once
// The control characters that open and close the server link's frames and part their fields,
// as the tests spell whole frames: S + "RPLY|..." + E.
#include <QChar>
#include <QString>

namespace FrameChars {
inline const QString S = QString(QChar(2));
inline const QString E = QString(QChar(3));
inline const QString R = QString(QChar(4));
inline const QString F = QString(QChar(5));
} // namespace FrameChars
