/*
 * Fetches one record over the server link, copies three of its fields into the dialog and runs it
 * modally. ShowFollowUpMsg does all of this in one call, and the dialog is filled before it is
 * shown, so a failed fetch leaves only the error box.
 */
#include "mainwindow/frmfollowup.h"
#include "ui_frmfollowup.h"

#include "foundation/clsrsformat.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/taggedcaptions.h"
#include "serverlink/frmsocket.h"

namespace {
// The fields of "select *" on either table: the adder, the time added and the text.
constexpr int FieldAddedBy = 2;
constexpr int FieldAddedDate = 3;
constexpr int FieldRemarks = 5;
} // namespace

frmFollowUp::frmFollowUp(frmSocket* link, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmFollowUp>()), link_(link)
{
    ui->setupUi(this);
    // setWindowFlags replaces the whole set of flags, so the title bar and close button have to be
    // named again here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    ApplySelectedLanguage();
}

frmFollowUp::~frmFollowUp() = default;

QString frmFollowUp::LoadFailedText() { return QStringLiteral("Fail To Load Data."); }

void frmFollowUp::ApplySelectedLanguage()
{
    TaggedCaptions::Apply(this);
    Module_Main::ApplyCaptions({{this, 27}, {ui->lblTitle, 28}, {ui->lblDate, 29}, {ui->Label1, 30}});
}

bool frmFollowUp::ShowFollowUpMsg(const QString& strIdx, qint16 iType)
{
    // A link given to the constructor wins over the shared one. The cast gives null when the
    // shared form is absent or of another type, and fetched then stays false.
    frmSocket* link = link_ ? link_ : qobject_cast<frmSocket*>(Globals::SocketForm.data());
    clsRSFormat rs;
    bool fetched = false;
    if (link)
        fetched = iType == 1 ? link->SendQuerySingleFollowUpCmd(rs, strIdx)
                             : link->SendQuerySingleReminderCmd(rs, strIdx);
    if (!fetched || rs.NumRow() < 0) {
        // The box hangs on the parent, since this dialog is not on screen yet.
        Module_Common::ShowErrorBox(LoadFailedText(), parentWidget());
        return false;
    }
    bool ok = false;
    const QDateTime added = Module_Common::ParseDate(rs.GetData(0, FieldAddedDate), &ok);
    // A date that cannot be parsed is shown just as the server sent it.
    ui->lblAddedDate->setText(
        ok ? Module_Common::FormatDate(added, QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"))
           : rs.GetData(0, FieldAddedDate));
    Module_Common::ClearError();
    ui->lblAddedBy->setText(rs.GetData(0, FieldAddedBy));
    // Set as plain text, so markup characters in a remark appear literally.
    ui->txtMessage->setPlainText(rs.GetData(0, FieldRemarks));
    exec();
    return true;
}
