#pragma once
// The Python interpreter the tests start the project's scripts with: the one python3 on the
// PATH resolved to when the build was configured (a version manager's launcher, such as pyenv's
// shim, takes seconds a start), else python3 as the PATH gives it.
#include <QFileInfo>
#include <QString>

namespace TestSupport {

inline QString Python()
{
    const QString resolved = QStringLiteral(OLV_BINARY_DIR "/tests/python3");
    return QFileInfo::exists(resolved) ? resolved : QStringLiteral("python3");
}

} // namespace TestSupport
