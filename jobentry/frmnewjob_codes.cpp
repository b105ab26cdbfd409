// frmNewJob: the job-code tabs, the code box's type-ahead, the choice of a code with its
// level-0 runner, column sorting, and the keys of the entry road.
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/newjobrules.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace R = NewJobRules;
using JobEntry::RunnerRuleVariant;

namespace {

QStringList EntriesOf(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// The character a key gives the type-ahead: Backspace as Chr(8), a printable character as
// itself; a null character for keys the box handles itself (arrows, Tab, ...).
QChar TypedChar(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Backspace)
        return QChar(8);
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).unicode() >= 32 && key->key() != Qt::Key_Delete)
        return text.at(0);
    return QChar();
}

// Type-ahead in an editable combo: the key continues the typed prefix, the first entry that
// begins with it is selected and shown whole with its rest selected. A key that continues no
// entry is lost. Returns the chosen index, or -1.
int TypeAhead(QComboBox* box, QChar key)
{
    QLineEdit* edit = box->lineEdit();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString prefix = R::TypeAheadPrefix(edit->text(), caret, key);
    const int index = R::FirstEntryWithPrefix(EntriesOf(box), prefix);
    if (index < 0)
        return -1;
    box->setCurrentIndex(index);
    const QString entry = box->itemText(index);
    edit->setText(entry);
    edit->setSelection(int(entry.size()), -int(entry.size() - prefix.size()));
    return index;
}

} // namespace

// ---- tabs ---------------------------------------------------------------------------------

void frmNewJob::FillTabList(int index)
{
    QTreeWidget* list = TabList(index);
    if (!list)
        return;
    list->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(R::JobCodesOfTypeSql(index + 1), rs, err))
        Module_Common::RecordsetToListView(list, &rs, true, false);
}

void frmNewJob::ReloadRunnersOfDirectory()
{
    const QSignalBlocker b(ui->cboIndv);
    ui->cboIndv->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(R::RunnersOfPropertySql(QString()), rs, err))
        for (; !rs.IsEOF(); rs.MoveNext())
            ui->cboIndv->addItem(R::LoadedRunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0)));
    if (ui->cboIndv->count() > 0) {
        ui->cboIndv->setCurrentIndex(0);
        runnerIndex_ = 0;
    } else {
        ui->cboIndv->setCurrentIndex(-1);
    }
}

void frmNewJob::TabClicked(int index)
{
    FillTabList(index);
    ReloadRunnersOfDirectory();
}

// ---- choosing a code ----------------------------------------------------------------------

void frmNewJob::FinishChoice()
{
    ui->txtQuantity->setFocus();
    Paint(ui->txtQuantity, true);
    ui->lblItemSelected->setText(Globals::Session.JobChoiceDesc);
    ui->txtItemSelected->setPlainText(Globals::Session.JobChoiceDesc);
}

void frmNewJob::RunChoice(const RunnerRuleVariant& variant)
{
    const JobEntry::RunnerRuleResult result = JobEntry::RunnerRule::Run(*this, variant);
    if (result.stage == JobEntry::RunnerStage::StoppedAtRoomCheck || result.stage == JobEntry::RunnerStage::Failed)
        return;
    FinishChoice();
}

void frmNewJob::ChooseFromList(int listNumber)
{
    QTreeWidget* list = TabList(listNumber - 1);
    QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    if (!row || !row->isSelected()) {
        Module_Common::ReportError(nullptr, QStringLiteral("frmNewJob Listview%1 : ").arg(listNumber), false, 91,
                                   QStringLiteral("No row selected"));
        return;
    }
    Globals::Session.JobChoiceCode = row->text(1);
    Globals::Session.JobChoiceLookupCode = row->text(1);
    Globals::Session.JobChoiceDesc = row->text(3);
    Globals::Session.JobChoiceRoomNo = ui->txtRoomNo->text().trimmed();
    RunChoice(RunnerRuleVariant::NewJobListRoad());
}

void frmNewJob::ChooseFromCodeBox()
{
    if (ui->cboIndv->count() > 0)
        ui->cboIndv->setCurrentIndex(0);
    QString code;
    QString description;
    if (!R::SplitJobCodeEntry(ui->cboCode->currentText(), &code, &description)) {
        Module_Common::ReportError(this, QStringLiteral("cboCode_KeyPress(KeyAscii As Integer) : "), false,
                                   Module_Common::ErrNo::InvalidArgument, QStringLiteral("No job code in the code box"));
        return;
    }
    Globals::Session.JobChoiceCode = code;
    Globals::Session.JobChoiceLookupCode = code;
    Globals::Session.JobChoiceDesc = description;
    Globals::Session.JobChoiceRoomNo = ui->txtRoomNo->text().trimmed();
    RunChoice(RunnerRuleVariant::NewJobCodeRoad());
}

void frmNewJob::ChooseFromPicker(const QString& code, const QString& description)
{
    Globals::Session.JobChoiceRoomNo = ui->txtRoomNo->text().trimmed();
    Globals::Session.JobChoiceCode = code;
    Globals::Session.JobChoiceLookupCode = code;
    Globals::Session.JobChoiceDesc = description;
    const JobEntry::RunnerRuleResult result = JobEntry::RunnerRule::Run(*this, RunnerRuleVariant::JobTemplatePicker());
    if (result.stage == JobEntry::RunnerStage::StoppedAtRoomCheck)
        return;
    ui->lblItemSelected->setText(description);
    ui->txtItemSelected->setPlainText(description);
}

// ---- the runner combo and the divert label, as the runner rule and lookups write them -------

void frmNewJob::SelectOrAddRunner(const QString& entry) { Module_Common::SelectOrAddListItem(ui->cboIndv, entry); }

void frmNewJob::SetDivertCaption(const QString& text) { ui->lblDivert->setText(text); }

QString frmNewJob::FloorText() const { return ui->cboFloor->currentText(); }

QTime frmNewJob::ScheduledTime() const { return ui->DTPicker2->time(); }

QString frmNewJob::RoomText() const { return ui->txtRoomNo->text(); }

bool frmNewJob::IsGuestRoomMode() const { return ui->optLocation_0->isChecked(); }

// ---- sorting ------------------------------------------------------------------------------

void frmNewJob::SortByColumn(QTreeWidget* list, int column, const QString& label)
{
    // One direction flag for every list of the program, flipped by every column click.
    Globals::Session.SortDescending = !Globals::Session.SortDescending;
    if (!list || column < 0 || column >= list->columnCount()) {
        Module_Common::ReportError(this, label, false, Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("No such column"));
        return;
    }
    const Qt::SortOrder order = Globals::Session.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->sortItems(column, order); // by text: "10" before "9"
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column, order);
}

// ---- keys ---------------------------------------------------------------------------------

bool frmNewJob::CodeBoxKey(QChar key)
{
    TypeAhead(ui->cboCode, key);
    return true;
}

bool frmNewJob::RunnerBoxKey(QChar key)
{
    const int index = TypeAhead(ui->cboIndv, key);
    if (index >= 0)
        runnerIndex_ = index;
    return true;
}

bool frmNewJob::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == ui->txtQuantity) {
        QTimer::singleShot(0, ui->txtQuantity, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = IsEnter(key);

    if (watched == ui->cboCode || watched == ui->cboCode->lineEdit() || watched == ui->cboIndv ||
        watched == ui->cboIndv->lineEdit()) {
        const bool code = watched == ui->cboCode || watched == ui->cboCode->lineEdit();
        if (key->key() == Qt::Key_Delete)
            return true;
        if (enter) {
            if (code)
                ChooseFromCodeBox();
            else
                RunnerEnter();
            return true;
        }
        const QChar c = TypedChar(key);
        if (c.isNull())
            return false;
        return code ? CodeBoxKey(c) : RunnerBoxKey(c);
    }
    if (watched == ui->txtRoomNo) {
        if (enter)
            RoomEnter();
        return false;
    }
    if (watched == ui->txtQuantity) {
        if (enter) {
            ui->txtOthers->setFocus();
            Paint(ui->txtQuantity, false);
            Paint(ui->txtOthers, true);
            return true;
        }
        return false;
    }
    if (watched == ui->txtOthers) {
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            ui->cboIndv->setFocus();
            Paint(ui->txtOthers, false);
            Paint(ui->cboIndv, true);
            return true;
        }
        return false;
    }
    if (watched == ui->txtAssign || watched == ui->txtTBA) {
        if (!enter && TypedChar(key).isNull())
            return false;
        if (watched == ui->txtAssign)
            FreeTextKey(enter);
        else
            TbaKey(enter);
        return enter;
    }
    if (watched == ui->txtRequest) {
        if (!enter && TypedChar(key).isNull())
            return false;
        RequesterKey(enter);
        return enter;
    }
    return QMainWindow::eventFilter(watched, event);
}
