#pragma once
// frmSplash: the window shown while the client starts (no title bar, centred, not in the
// taskbar), and the program's version information that it and the About box show.
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class frmSplash;
}

namespace Module_Main {

// The program's version information.
struct VersionInfo {
    QString ProductName;
    QString CompanyName;
    QString FileDescription;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};
VersionInfo ProgramVersion();
// "Version " followed by major.minor.revision.
QString VersionText(const VersionInfo& info);

} // namespace Module_Main

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;
    // Fills the labels from the version information; each one on its own.
    void Load(const Module_Main::VersionInfo& info);

private:
    std::unique_ptr<Ui::frmSplash> ui;
};
