/*
 * Browses the local disk from one current folder, folder_, and hands out the path of a chosen
 * file. Start-up, a drive change and a double-clicked folder pass through SetFolder, which stores
 * the folder and rebuilds both lists so that they agree with it. Choose joins folder_ with the
 * selected name, checks the file and emits fileChosen. The kind sets the start folder, the name
 * filter and whether the picture check runs.
 */
#include "messaging/frmchoosepicture.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmchoosepicture.h"

#include "foundation/errors.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>

frmChoosePicture::frmChoosePicture(Kind kind, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmChoosePicture>()), kind_(kind)
{
    ui->setupUi(this);
    if (kind_ == Kind::Attachment)
        setWindowTitle(QStringLiteral("Choose Photo"));
    for (const QFileInfo& drive : QDir::drives())
        ui->Drive1->addItem(drive.absolutePath());
    // activated fires on the operator's choice and not on addItem; choosing the same drive again
    // fires too, which leads back to its top folder.
    connect(ui->Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(ui->Dir1, &QListWidget::itemDoubleClicked, this, &frmChoosePicture::Dir1_DblClick);
    connect(ui->File1, &QListWidget::itemDoubleClicked, this, [this] {
        Choose(kind_ == Kind::Picture ? QStringLiteral("ChoosePicture - File1_DblClick : ")
                                      : QStringLiteral("frmChooseAttachment - File1_DblClick : "));
    });
    connect(ui->Command1, &QPushButton::clicked, this, &frmChoosePicture::Command1_Click);
    SetFolder(kind_ == Kind::Picture ? QDir::currentPath() : Module_Main::ProgramFolder());
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 1116}, {"Command1", -1, 1117}});
}

frmChoosePicture::~frmChoosePicture() = default;

void frmChoosePicture::SetFolder(const QString& folder)
{
    // Made absolute so that a later change of the process's current folder cannot move it.
    folder_ = QDir(folder).absolutePath();
    ui->lblFolder->setText(QDir::toNativeSeparators(folder_));
    FillLists();
}

void frmChoosePicture::FillLists()
{
    const QDir dir(folder_);
    ui->Dir1->clear();
    // The root gets no ".." row, so browsing upward ends there.
    if (!dir.isRoot())
        ui->Dir1->addItem(QStringLiteral(".."));
    ui->Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    ui->File1->clear();
    // An empty pattern list filters nothing, so Attachment lists files of any name. Matching
    // ignores case: PHOTO.JPG is listed under "*.jpg".
    const QStringList patterns =
        kind_ == Kind::Picture
            ? QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.jpeg")}
            : QStringList{};
    QDir files(folder_);
    files.setNameFilters(patterns);
    files.setFilter(QDir::Files);
    files.setSorting(QDir::Name | QDir::IgnoreCase);
    ui->File1->addItems(files.entryList());
}

void frmChoosePicture::Drive1_Change()
{
    // A drive that cannot be read leaves the lists where they were.
    const QString drive = ui->Drive1->currentText();
    if (QFileInfo(drive).isReadable())
        SetFolder(drive);
}

void frmChoosePicture::Dir1_DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    // For ".." in C:/a/b this gives C:/a/b/.., which cleanPath shortens to C:/a before it is
    // stored.
    const QString next = QDir(folder_).absoluteFilePath(item->text());
    if (QFileInfo(next).isDir() && QFileInfo(next).isReadable())
        SetFolder(QDir::cleanPath(next));
}

bool frmChoosePicture::SelectFile(const QString& name)
{
    const QList<QListWidgetItem*> found = ui->File1->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // Making the row current also selects it; Choose needs both.
    ui->File1->setCurrentItem(found.first());
    return true;
}

void frmChoosePicture::Command1_Click()
{
    Choose(kind_ == Kind::Picture ? QStringLiteral("ChoosePicture - Command1 : ")
                                  : QStringLiteral("frmChooseAttachment - command1 : "));
}

void frmChoosePicture::Choose(const QString& label)
{
    QListWidgetItem* file = ui->File1->currentItem();
    const QString path = file ? QDir(folder_).filePath(file->text()) : QString();
    // A row can be current without being selected, and the file may have gone since the list was
    // filled, so the disk is asked again.
    if (!file || !file->isSelected() || !QFileInfo(path).isFile()) {
        Module_Common::ShowPlainBox(QStringLiteral("Invalid file type"), this);
        return;
    }
    if (kind_ == Kind::Picture) {
        // The filter judged the name alone: an empty file called a.jpg is listed but stops here.
        QImageReader reader(path);
        if (!reader.canRead()) {
            Module_Common::ReportError(this, label, false, 481,
                                       QStringLiteral("Invalid picture: ") + QDir::toNativeSeparators(path));
            return;
        }
    }
    emit fileChosen(path);
}
