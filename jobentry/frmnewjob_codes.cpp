// frmNewJob: the job-code tabs, the code box's type-ahead, the choice of a code with its
// level-0 runner, column sorting, and the keys of the entry road.
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/newjobrules.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace R = NewJobRules;
using JobEntry::RunnerRuleVariant;

using JobEntry::IsEnterKey;
using JobEntry::TypedChar;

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

void frmNewJob::ShowChosenItem(const QString& description)
{
    ui->lblItemSelected->setText(description);
    ui->txtItemSelected->setPlainText(description);
}

void frmNewJob::FinishChoice()
{
    ui->txtQuantity->setFocus();
    JobEntry::PaintEntryField(ui->txtQuantity, true);
    ShowChosenItem(Globals::Session.JobChoiceDesc);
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

// ---- the runner combo and the divert label, as the runner rule and lookups write them -------

void frmNewJob::SelectOrAddRunner(const QString& entry) { Module_Common::SelectOrAddListItem(ui->cboIndv, entry); }

void frmNewJob::SetDivertCaption(const QString& text) { ui->lblDivert->setText(text); }

QString frmNewJob::FloorText() const { return ui->cboFloor->currentText(); }

QTime frmNewJob::ScheduledTime() const { return ui->DTPicker2->time(); }

QString frmNewJob::RoomText() const { return ui->txtRoomNo->text(); }

bool frmNewJob::IsGuestRoomMode() const { return ui->optLocation_0->isChecked(); }

// ---- keys ---------------------------------------------------------------------------------

bool frmNewJob::CodeBoxKey(QChar key)
{
    JobEntry::ComboTypeAhead(ui->cboCode, key);
    return true;
}

bool frmNewJob::RunnerBoxKey(QChar key)
{
    const int index = JobEntry::ComboTypeAhead(ui->cboIndv, key);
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
    const bool enter = IsEnterKey(key);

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
            JobEntry::PaintEntryField(ui->txtQuantity, false);
            JobEntry::PaintEntryField(ui->txtOthers, true);
            return true;
        }
        return false;
    }
    if (watched == ui->txtOthers) {
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            ui->cboIndv->setFocus();
            JobEntry::PaintEntryField(ui->txtOthers, false);
            JobEntry::PaintEntryField(ui->cboIndv, true);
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
        panel_->RequesterKey(enter);
        return enter;
    }
    return QMainWindow::eventFilter(watched, event);
}
