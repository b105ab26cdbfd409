/*
 * Keeps one shared dialog that clears old log files. A click on Delete runs cmdDelete_Click, which
 * turns the typed text into a day count, stops on a bad one and otherwise hands the count and the
 * Log folder to DeleteOldFiles. Captions are set during construction and again on each
 * ApplySelectedLanguage call.
 */
#include "mainwindow/frmhousekeeping.h"
#include "ui_frmhousekeeping.h"

#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/programfolder.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/taggedcaptions.h"

#include <QPointer>
#include <QPushButton>

namespace {
// Goes null by itself when the dialog is destroyed, for example with its parent, so Shared then
// builds a new one.
QPointer<frmHouseKeeping> shared;
}

frmHouseKeeping::frmHouseKeeping(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmHouseKeeping>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    ApplySelectedLanguage();
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
frmHouseKeeping::~frmHouseKeeping() = default;

frmHouseKeeping* frmHouseKeeping::Shared(QWidget* owner)
{
    // While an instance lives, a different owner passed in is ignored.
    if (!shared)
        shared = new frmHouseKeeping(owner);
    return shared;
}

QString frmHouseKeeping::TooFewDaysText()
{
    return Module_Main::CaptionText(1744, QStringLiteral("Please enter a number of days of 1 or more."));
}

void frmHouseKeeping::ApplySelectedLanguage()
{
    TaggedCaptions::Apply(this);
    Module_Main::ApplyCaptions(
        {{this, 5}, {ui->Frame1, 8}, {ui->Label1, 96}, {ui->Label2, 94}, {ui->cmdDelete, 95}});
}

bool frmHouseKeeping::cmdDelete_Click()
{
    bool ok = true;
    const qint32 days = Module_Common::ToLong(ui->txtDays->text(), &ok);
    if (!ok) {
        // Too large to read: logged, and nothing is deleted as if 0 had been entered.
        Module_Common::ReportError(this, QStringLiteral("Housekeeping : "), false);
        return false;
    }
    Module_Common::ClearError();
    // Catches 0 and negatives; 1 is the smallest count that goes through.
    if (days < 1) {
        Module_Common::ShowErrorBox(TooFewDaysText(), this);
        ui->txtDays->setFocus();
        ui->txtDays->selectAll();
        return false;
    }
    Module_Common::DeleteOldFiles(days,
                                  Module_Main::InProgramFolder(QStringLiteral("Log")) + QLatin1Char('/'));
    return true;
}
