// The report job-code picker.
#include "frmjobtemplatereport.h"

#include "ui_frmjobtemplatereport.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/readresult.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/recordset.h"
#include "foundation/textutil.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/listutil.h"

#include "reports/listreads.h"

#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>

namespace Reports {

// Lists job codes from tbJobInput and lets one be picked. Opening the dialog and each search build
// a statement here and run it through Fill, which refills the list or leaves it when the read
// fails. A double-click leads to PickSelected, which keeps the pick in picked_ so the opener can
// read it after the dialog has closed. Columns are used by position throughout, so their order
// matters.
QString JobTemplateSearchSql(const QString& searchText, bool sqlServer)
{
    const QString t = searchText.trimmed();
    if (t.isEmpty())
        return QStringLiteral("select * from tbJobInput ORDER BY sJobGroup");
    // The typed text is looked for as it stands: its own "%", "_", "[" and backslash are no wildcards
    // (escaped, with the escape named only when one is there).
    QString pattern;
    bool escaped = false;
    for (const QChar c : t) {
        // The backslash is escaped as well, or a typed one would act on the character after it.
        // Typing 50%_a gives the pattern %50\%\_a% followed by ESCAPE '\'.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') ||
            c == QLatin1Char('\\')) {
            pattern += QLatin1Char('\\');
            escaped = true;
        }
        pattern += c;
    }
    return QStringLiteral("select * from tbJobInput where JobDetail Like ") +
           (sqlServer ? QStringLiteral("N") : QString()) +
           Module_Common::SqlText(QStringLiteral("%") + pattern + QStringLiteral("%")) +
           (escaped ? QStringLiteral(" ESCAPE '\\'") : QString());
}

} // namespace Reports

frmJobTemplateReport::frmJobTemplateReport(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmJobTemplateReport>())
{
    ui->setupUi(this);
    ui->Label1->hide();
    ui->cboJobType->hide();
    // Columns 0 and 1 stay in the list but get 5 twips, about a third of a pixel at 96 dpi, so the
    // person sees columns 2 to 4.
    EditorWidgets::SetColumnTwips(ui->lstJob, {5, 5, 1765, 12348, 2540});
    EditorWidgets::AttachHeaderSort(ui->lstJob);
    connect(ui->Command1, &QPushButton::clicked, this, &frmJobTemplateReport::Command1_Click);
    connect(ui->txtSearch, &QLineEdit::returnPressed, this, &frmJobTemplateReport::Command1_Click);
    connect(ui->lstJob, &QTreeWidget::itemDoubleClicked, this, [this] { PickSelected(); });

    // This object lives until the constructor returns, so it spans the first read below.
    EditorWidgets::BusyCursor busy;
    const QString icon = Module_Main::InProgramFolder(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    // An empty search text selects the whole catalogue, so the dialog opens with every job code
    // listed.
    Fill(Reports::JobTemplateSearchSql(QString(), Globals::Workstation.SQLServer),
         QStringLiteral("Form Load : "));
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 909}, {"lblSearch", -1, 742}, {"Command1", -1, 774}, {"lstJob", 2, 766}, {"lstJob", 3, 765}, {"lstJob", 4, 741}});
}

frmJobTemplateReport::~frmJobTemplateReport() = default;

void frmJobTemplateReport::Fill(const QString& sql, const QString& label)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        // The job codes shown stay; Search reads them again.
        Reports::TellWhenShown(this, read, Module_Main::CaptionText(1379, QStringLiteral("The job codes")),
                               Module_Main::CaptionText(1380, QStringLiteral("The list shows the job codes as last "
                                                                             "read; Search reads them again.")));
        return;
    }
    // The field count is checked only when there are rows; an empty result goes on to the refill.
    // With too few fields the list is emptied, so no earlier rows remain to be picked.
    if (rs->IsOpen() && rs->RecordCount() > 0 && rs->FieldCount() < 4) {
        ui->lstJob->clear();
        Module_Common::ReportError(this, label, false, Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("The job codes came back without their four fields."));
        return;
    }
    Module_Common::RefillListView(ui->lstJob, rs);
}

void frmJobTemplateReport::Command1_Click()
{
    // The text goes over untrimmed, since JobTemplateSearchSql trims it. A blank box therefore
    // brings the full list back.
    Fill(Reports::JobTemplateSearchSql(ui->txtSearch->text(), Globals::Workstation.SQLServer),
         QStringLiteral("Command1_Click : "));
}

bool frmJobTemplateReport::PickSelected()
{
    QTreeWidgetItem* item = ui->lstJob->currentItem();
    // Qt can keep a current item that is no longer selected, for example after a Ctrl-click, so
    // both are checked.
    if (!item || !item->isSelected()) {
        Module_Common::ReportError(this, QStringLiteral("lstJob_DblClick : "), false,
                                   Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("No job code is selected."));
        return false;
    }
    hide();
    // Code comes from column 4 and description from column 3, in the field order of PickedService.
    // It is stored before accept(), so whoever reacts to the acceptance finds the pick in place.
    picked_ = Reports::PickedService{item->text(4), item->text(3)};
    accept();
    return true;
}

void frmJobTemplateReport::done(int result)
{
    // accept() and reject() both end here; the result is passed on unchanged.
    QDialog::done(result);
}
