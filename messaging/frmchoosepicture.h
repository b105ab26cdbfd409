#pragma once
// frmChoosePicture: a small window that picks a local file by drive, folder and file list
// (Drive1, Dir1, File1) and its "Select" button (Command1). It stays open after a choice, so
// several files can be picked one after another; the operator closes it.
//
// Two kinds share the design:
//  - Kind::Picture ("Choose Picture"): files "*.jpg;*.gif;*.jpeg", starting in the process's
//    current folder; a file that cannot be read as a picture is refused (logged);
//  - Kind::Attachment ("Choose Photo"): every file, starting in the program folder.
// A choice names the full local path through fileChosen(path); the window that opened the
// chooser decides what it does with it (the ad-hoc window fills its first free photo slot, the
// duty-manager log adds an attachment). With no file selected, or a file that is not there,
// the chooser shows "Invalid file type" and names nothing.
#include <QWidget>

#include <memory>

namespace Ui {
class frmChoosePicture;
}
class QListWidgetItem;

class frmChoosePicture : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Picture, Attachment };

    explicit frmChoosePicture(Kind kind = Kind::Picture, QWidget* parent = nullptr);
    ~frmChoosePicture() override;

    Kind ChooserKind() const { return kind_; }
    // The folder shown in the folder and file lists.
    QString Folder() const { return folder_; }
    void SetFolder(const QString& folder);
    // Selects the file of that name in the file list (false when it is not listed).
    bool SelectFile(const QString& name);
    // "Select": the chosen file's full path, or the "Invalid file type" box.
    void Command1_Click();

signals:
    void fileChosen(const QString& path);

private:
    void Choose(const QString& label);
    void FillLists();
    void Drive1_Change();
    void Dir1_DblClick(QListWidgetItem* item);

    std::unique_ptr<Ui::frmChoosePicture> ui;
    Kind kind_;
    QString folder_;
};
