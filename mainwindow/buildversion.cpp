// The version numbers come from the build (mainwindow/CMakeLists.txt).
#include "mainwindow/buildversion.h"

#ifndef OLV_VERSION_MAJOR
#error "the build passes the project version (OLV_VERSION_MAJOR, _MINOR, _PATCH)"
#endif

namespace BuildVersion {

int Major() { return OLV_VERSION_MAJOR; }
int Minor() { return OLV_VERSION_MINOR; }
int Revision() { return OLV_VERSION_PATCH; }
QString Text() { return QStringLiteral("%1.%2.%3").arg(Major()).arg(Minor()).arg(Revision()); }

} // namespace BuildVersion
