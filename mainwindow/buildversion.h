#pragma once
// The program's version, as the build gives it (the project version of the CMake build).
#include <QString>

namespace BuildVersion {

int Major();
int Minor();
int Revision();
// "major.minor.revision"
QString Text();

} // namespace BuildVersion
