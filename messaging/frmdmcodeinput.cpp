#include "messaging/frmdmcodeinput.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmdmcodeinput.h"

#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "messaging/dmlogstatements.h"
#include "reports/reportwindows.h"

frmDMCodeInput::frmDMCodeInput(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmDMCodeInput>())
{
    ui->setupUi(this);
    ui->lblItem->hide();
    EditorWidgets::AttachHeaderSort(ui->lstCode);
    EditorWidgets::SetColumnTwips(ui->lstCode, {300, 900, 2000, 2500, 3500});
    connect(ui->lstCode, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
        if (!row)
            return;
        ui->txtServiceCode->setText(row->text(2));
        ui->txtDept->setText(row->text(3));
        ui->txtItems->setText(row->text(4));
        ui->lblItem->setText(row->text(1));
        // What an Update checks: the code as the boxes were filled with it.
        shown_.Take(row, row->text(1), DMLogStatements::CodeRowSql(row->text(1)), QStringLiteral("tbDMCode"),
                    CodeName(row, QString()));
    });
    connect(ui->cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(ui->cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmDMCodeInput::cmdPrint_Click);
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 897}, {"lblServiceCode", -1, 898}, {"lblDept", -1, 757}, {"lblItems", -1, 899}, {"cmdAdd", -1, 873}, {"cmdDelete", -1, 874}, {"cmdUpdate", -1, 875}, {"cmdPrint", -1, 22}, {"Frame1", -1, 900}, {"Frame2", -1, 901}, {"lstCode", 2, 902}, {"lstCode", 3, 757}, {"lstCode", 4, 899}});
    // The commands' access keys, the same in every language, and the list keys: a row chosen
    // with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(
        this, {{"cmdAdd", u'A'}, {"cmdDelete", u'D'}, {"cmdUpdate", u'U'}, {"cmdPrint", u'P'}});
    // The caption as the chosen language gives it: a list that could not be read adds why to it
    // (read after the captions, which would put the bare caption back).
    caption_ = windowTitle();
    ReloadCodes();
}

frmDMCodeInput::~frmDMCodeInput() = default;

void frmDMCodeInput::ReloadCodes()
{
    EditorWidgets::BusyCursor busy;
    // Read on the station's worker: a read that waits for another station's lock leaves the
    // window answering, and keys typed meanwhile arrive once it has ended.
    Module_Common::ReadResult read = Module_Common::ReadRows(DMLogStatements::CodeListSql());
    if (Module_Common::Recordset* rs = read.Rows()) {
        Module_Common::RefillListView(ui->lstCode, rs, DMLogStatements::CodeListSql());
        reloadFailed_.clear();
    } else {
        // Not read: the list keeps the codes as last read (what the boxes were filled from), and
        // says so in the title and the list's tip; the log says why.
        reloadFailed_ = Module_Main::CaptionText(
                            1226, QStringLiteral("The list could not be read again and shows the rows as they were last loaded: %1."))
                            .arg(read.Why());
        read.Told(Module_Main::CaptionText(2153, QStringLiteral("The list")));
    }
    ui->lstCode->setToolTip(reloadFailed_);
    setWindowTitle(reloadFailed_.isEmpty() ? caption_ : caption_ + QStringLiteral(" - ") + reloadFailed_);
}

bool frmDMCodeInput::Refused(const QString& label)
{
    const QString refusal =
        DMLogStatements::Unstorable({{QStringLiteral("Service Code"), ui->txtServiceCode->text()},
                                     {QStringLiteral("Dept"), ui->txtDept->text()},
                                     {QStringLiteral("Items"), ui->txtItems->text()}},
                                    Module_Main::CaptionText(1817, QStringLiteral("saved")));
    if (refusal.isEmpty())
        return false;
    lastStatements_.clear();
    Module_Common::ReportError(this, label, false, Module_Common::ErrNo::InvalidArgument, refusal);
    Module_Common::ShowErrorBox(refusal, this);
    return true;
}

bool frmDMCodeInput::Run(const QStringList& statements, const QString& label,
                         const QList<Module_Common::RowsSeen>& guards, const QStringList& whats,
                         const QList<int>& rowsChanged)
{
    EditorWidgets::BusyCursor busy;
    lastStatements_ = statements;
    // A delete of many rows takes several statements: all of them or none.
    QString err;
    Module_Common::RowsChange change;
    if (!Module_Common::ExecTransactionIfUnchanged(guards, statements, err, &change, nullptr, rowsChanged)) {
        if (change.Changed()) {
            Module_Common::NoteChoiceActedOn(this);
            Module_Common::TellChangedElsewhere(this, label, guards, change, whats);
            ReloadCodes();
            return false;
        }
        Module_Common::ReportError(this, label, false, Module_Common::ErrNo::Database, err);
        Module_Common::ShowErrorBox(Module_Main::CaptionText(1833, QStringLiteral("The code table was not changed: %1")).arg(err),
                                    this);
        ReloadCodes();
        return false;
    }
    Module_Common::NoteChoiceActedOn(this);
    ReloadCodes();
    return true;
}

bool frmDMCodeInput::cmdAdd_Click()
{
    if (Refused(QStringLiteral("frmDMCodeInput - Add DM Code : ")))
        return false;
    const QStringList statements{DMLogStatements::CodeInsertSql(ui->txtServiceCode->text(), ui->txtDept->text(),
                                                                ui->txtItems->text())};
    EditorWidgets::BusyCursor busy;
    lastStatements_ = statements;
    // The look for the code runs inside the insert's own transaction.
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmDMCodeInput - Add DM Code : "), KeyOf(QString()),
                                           statements, [this] { ReloadCodes(); }))
        return false;
    ReloadCodes();
    return true;
}

bool frmDMCodeInput::cmdUpdate_Click()
{
    bool number = false;
    ui->lblItem->text().trimmed().toLongLong(&number);
    if (!number) {
        // No row was clicked: nothing to update.
        lastStatements_.clear();
        if (!reloadFailed_.isEmpty())
            ReloadCodes();
        Module_Common::ReportNotSaved(this, QStringLiteral("frmDMCodeInput - Update DM Code : "),
                                      Module_Common::ErrNo::TypeMismatch,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        return false;
    }
    if (Refused(QStringLiteral("frmDMCodeInput - Update DM Code : ")))
        return false;
    // The code may have been changed or deleted at another station since its boxes were filled.
    const QString id = ui->lblItem->text().trimmed();
    if (!shown_.Shows(id)) {
        lastStatements_.clear();
        Module_Common::ReportNotSaved(this, QStringLiteral("frmDMCodeInput - Update DM Code : "),
                                      Module_Common::ErrNo::TypeMismatch,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        return false;
    }
    // A field nobody changed is written as stored.
    const QStringList statements{DMLogStatements::CodeUpdateSql(
        shown_.AsStored(2, ui->txtServiceCode->text().trimmed()), shown_.AsStored(3, ui->txtDept->text().trimmed()),
        shown_.AsStored(4, ui->txtItems->text().trimmed()), id)};
    EditorWidgets::BusyCursor busy;
    lastStatements_ = statements;
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        // Refused as an Add is when another code holds the service code, department and item the
        // boxes give this one.
        saved = Module_Common::UpdateUnlessKeyStored(this, QStringLiteral("frmDMCodeInput - Update DM Code : "),
                                                     KeyOf(id), {shown_.seen}, statements, shown_.what, &changed,
                                                     {1});
    }
    ReloadCodes();
    // The boxes show the row as stored now (what this station stored, or another's change), and
    // the list has it chosen: Delete and Update act on it.
    if (saved || changed)
        Module_Common::ShowStoredRow(shown_, ui->lstCode, 1,
                                     [this](QTreeWidgetItem* row) { emit ui->lstCode->itemClicked(row, 0); });
    return saved;
}

Module_Common::NewRowKey frmDMCodeInput::KeyOf(const QString& id) const
{
    // A code (its service code, department and item together) is stored once.
    const QString code = ui->txtServiceCode->text().trimmed();
    const QString dept = ui->txtDept->text().trimmed();
    const QString items = ui->txtItems->text().trimmed();
    Module_Common::NewRowKey key = Module_Common::RowKey(
        QStringLiteral("tbDMCode"),
        {{QStringLiteral("ServiceCode"), 2, code}, {QStringLiteral("Dept"), 3, dept}, {QStringLiteral("Items"), 4, items}},
        [](const QStringList& k) { return RowNames::DutyManagerCode(k.value(0), k.value(1), k.value(2)); }, ui->lstCode,
        id.isEmpty() ? QString() : QStringLiteral("id"), 1, id);
    // The service code names the code; a group's code may leave its department or item blank.
    key.typed = Module_Common::TypedKey(ui->lstCode, {{2, code}});
    return key;
}

QString frmDMCodeInput::CodeName(const QTreeWidgetItem* row, const QString& typed)
{
    // The row by what the list shows of it: several rows may share a code.
    if (!row)
        return RowNames::DutyManagerCodeTyped(typed.trimmed());
    return RowNames::DutyManagerCode(row->text(2).trimmed(), row->text(3).trimmed(), row->text(4).trimmed());
}

bool frmDMCodeInput::cmdDelete_Click()
{
    QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstCode);
    // No row chosen in the list (reloaded since): the row the boxes show.
    if (rows.isEmpty())
        if (QTreeWidgetItem* shown = shown_.Reselect(ui->lstCode, 1))
            rows << shown;
    if (rows.isEmpty()) {
        lastStatements_.clear();
        // A list that could not be read is read again, as every other command of the window does.
        if (!reloadFailed_.isEmpty())
            ReloadCodes();
        Module_Common::ReportNotSaved(this, QStringLiteral("frmDMCodeInput - Delete DM Code : "),
                                      Module_Common::ErrNo::InvalidArgument,
                                      Module_Main::CaptionText(1769, QStringLiteral("no row chosen")));
        return false;
    }
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(1);
    // Each code is deleted as listed: one changed or deleted at another station meanwhile stops
    // the whole delete.
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    for (const QTreeWidgetItem* row : rows) {
        guards << Module_Common::RowAsListed(row, DMLogStatements::CodeRowSql(row->text(1)),
                                             QStringLiteral("tbDMCode"));
        whats << CodeName(row, QString());
    }
    return Run(DMLogStatements::CodeDeleteSql(ids), QStringLiteral("frmDMCodeInput - Delete DM Code : "), guards,
               whats, Module_Common::BatchedDeleteCounts(ids.size(), 11));
}

void frmDMCodeInput::cmdPrint_Click()
{
    Reports::PrintRequest request;
    request.PrintReportName = QStringLiteral("PrintDMCode");
    Reports::ShowPrintOut(request);
}
