#pragma once
// Shared helpers of the test programs.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace TestSupport {

// Reads a whole text file ("" when missing).
QString ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// Points the per-application settings area (the registry's stand-in) at a folder of this test
// program's own, so no test writes to the user's real one or to another program's.
void UseProcessRegistry();

// Copies a fresh demo hotel database (made once per test program by
// scripts/make-demo-db.sh) to target; false when it could not be made or copied.
bool CopyDemoDatabase(const QString& target);

// A temporary program folder for one test: settings, logs and markers land here. Resets
// the clock and enables the message-box seam; undone on destruction.
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Path(const QString& relative) const;
    QString TodaysLog() const;

    QTemporaryDir dir_;
    QString savedFolder_;
};

} // namespace TestSupport
