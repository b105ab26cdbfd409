#pragma once
// GoogleTest shows a QString in a failure message as its text in quotes. Every source of the
// server link's unit-test program includes this one definition, so a failure reads the same
// whichever of its files share a translation unit in a unity build.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
