#include "joblookup/frmquery.h"

#include "foundation/readresult.h"
#include "reports/listreads.h"

#include "ui_frmquery.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/heldchoice.h"
#include "foundation/textutil.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/cmdisplit.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/msgbox.h"
#include "joblookup/lookupwindowutil.h"
#include "serverlink/frmsocket.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>

#include <memory>

namespace R = QueryRules;

namespace {

// The search type applied last; it outlives the window.
QString& LastApplied()
{
    static QString last;
    return last;
}

// The error number of a tree node that cannot be added (its parent is missing, or its key taken).
constexpr qint32 kNodeError = 35601;

// The refresh lock, taken when free and released only by the one who took it.
class RefreshLock {
public:
    RefreshLock()
    {
        if (!Globals::Session.RefreshBusy)
            Globals::Session.RefreshBusy = held_ = true;
    }
    ~RefreshLock()
    {
        if (held_)
            Globals::Session.RefreshBusy = false;
    }
    RefreshLock(const RefreshLock&) = delete;
    RefreshLock& operator=(const RefreshLock&) = delete;

private:
    bool held_ = false;
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Marks a window busy for as long as it lives.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

frmQuery::frmQuery(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::frmQuery>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    panel1_ = new QLabel(QStringLiteral("Ready"), ui->StatusBar1);
    panel1_->setObjectName(QStringLiteral("StatusBar1_1"));
    ui->StatusBar1->addWidget(panel1_, 1);

    model_ = new ResultTreeModel(this);
    ui->tvwResult->setModel(model_);
    ui->Picture1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ui->TabLeft->tabBar()->setTabData(0, QStringLiteral("QUERY"));
    ui->splitMain->setStretchFactor(0, 0);
    ui->splitMain->setStretchFactor(1, 1);
    ui->splitMain->setSizes({5535 / 15, 14835 / 15 - 5535 / 15});

    JobDetailPanel::Controls c;
    c.addedDate = ui->lblAddedDate;
    c.addedBy = ui->lblAddedBy;
    c.requestedBy = ui->lblRequestedBy;
    c.jobType = ui->lblJobType;
    c.roomNo = ui->lblRoomNo;
    c.extNo = ui->lblExtNo;
    c.assignTo = ui->lblAssignTo;
    c.status = ui->lblStatus;
    c.settledBy = ui->lblSettledBy;
    c.dateSettled = ui->lblDateSettled;
    c.description = ui->txtJobDescription;
    c.jobIdLabel = ui->lblJobId;
    c.history = ui->tvwHistory;
    panel_ = JobDetailPanelSetup::Make(this, JobDetailPanel::Variant::Query, c);

    // A choice made while the window cannot act on it waits for it (see NodeClick).
    const auto busy = [this] { return Module_Common::HeldChoice::RefreshHeld() || searching_; };
    // A node clicked during a search is the node the person saw: its key is kept, whatever the
    // search's new tree holds at that place once it is over (a window closed meanwhile shows
    // nothing more).
    nodeChoice_ = new Module_Common::HeldChoice(this, busy, [this] {
        if (!chosenNode_.isEmpty() && isVisible())
            NodeClick(chosenNode_);
    });
    searchTypeChoice_ = new Module_Common::HeldChoice(this, busy, [this] { SearchTypeChosen(); });
    closeChoice_ = new Module_Common::HeldChoice(this, busy, [this] { close(); });
    connect(ui->cboSearchType, &QComboBox::activated, this, [this] { SearchTypeClick(); });
    connect(ui->cboChooseProperty, &QComboBox::activated, this, [this] { PropertyClick(); });
    connect(ui->cboFloor, &QComboBox::activated, this, [this] { FloorClick(); });
    ListBoxes::Fit({ui->cboChooseProperty, ui->cboFloor, ui->cboLocation});
    // No label stands beside these two: their names, for what a search says of them.
    ui->cboChooseProperty->setAccessibleName(QStringLiteral("Property"));
    ui->cboFloor->setAccessibleName(QStringLiteral("Floor"));
    // The location is searched as typed (a part of a location finds it); the list offers the stored ones.
    ListBoxes::MarkTyped(ui->cboLocation, QStringLiteral("a location is searched as typed"));
    connect(ui->Picture1, &QToolButton::clicked, this, [this] { SearchClick(); });
    connect(ui->txtValue, &QLineEdit::returnPressed, this, [this] { SearchEnter(); });
    connect(ui->tvwResult, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { NodeClick(index.data(ResultTreeModel::KeyRole).toString()); });
    // A row reached with the arrows shows what a click on it shows.
    KeyRoads::GiveListKeys(this);
}

frmQuery::~frmQuery()
{
    if (split_)
        split_->Detach();
}

frmSocket* frmQuery::Link() const { return LookupWindowUtil::LinkOr(link_); }

QString frmQuery::LastSearchType() { return LastApplied(); }

// ---- loading --------------------------------------------------------------------------------

void frmQuery::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    LookupWindowUtil::TakeMainIcon(this);

    // The left pane's edge: dragged between 16 and 250 pixels.
    split_ = new cMDISplit(this);
    split_->Attach(ui->PicLeft);
    split_->SetMaxSize(250);

    ui->TabLeft->setTabText(0, LookupWindowUtil::Caption(75, QStringLiteral("Search By Category")));
    ui->cboSearchType->clear();
    ui->cboSearchType->addItems({QStringLiteral("JobID"),
                                 LookupWindowUtil::Caption(77, QStringLiteral("by RoomNo")),
                                 QStringLiteral("Location")});
    ui->cboSearchType->setCurrentIndex(0);
    ApplySearchType();

    const QDate today = Clock::Today();
    ui->cboStartDate->setDate(QDate(today.year(), today.month(), 1));
    ui->cboEndDate->setDate(today);

    // The job types and the properties (a list that cannot be read is told, and read again by
    // the next search).
    ui->cboChooseProperty->clear();
    ui->cboChooseProperty->addItem(QStringLiteral("*"));
    ui->cboChooseProperty->setCurrentIndex(0);
    lists_.Add(Reports::ListReads::JobTypesText(), R::JobTypesSql(),
               [this](Module_Common::Recordset& rs) { FillJobTypes(rs); });
    lists_.Add(Module_Main::CaptionText(1377, QStringLiteral("The properties")), R::PropertiesSql(),
               [this](Module_Common::Recordset& rs) {
                   ui->cboChooseProperty->clear();
                   ui->cboChooseProperty->addItem(QStringLiteral("*"));
                   for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext())
                       ui->cboChooseProperty->addItem(rs.Text(QStringLiteral("BlockDesc")));
                   ui->cboChooseProperty->setCurrentIndex(0);
               });
    // Read on the station's worker: the window shows at once, and the property the settings name is
    // chosen once the properties are on view (not read, the next search reads them first).
    const bool oneProperty = Globals::Workstation.Property.trimmed() != QLatin1String("*");
    ui->cboChooseProperty->setVisible(!oneProperty ||
                                      ui->cboSearchType->currentText() == QLatin1String("Location"));
    lists_.ReadAllOnWorker([this, oneProperty](bool all) {
        if (all && oneProperty)
            ChooseSettingsProperty();
    });
    ApplySelectedLanguage();
}

void frmQuery::ChooseSettingsProperty()
{
    const QString property = Globals::Workstation.Property.trimmed();
    bool ok = false;
    const qint32 n = Module_Common::ToLong(property, &ok);
    if (!ok || n < 0 || n >= ui->cboChooseProperty->count()) {
        Module_Common::ReportError(this, QStringLiteral("Form Load : "), false, Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("the Property setting \"") + property +
                                       QStringLiteral("\" names no property of the list"));
        return;
    }
    ui->cboChooseProperty->setCurrentIndex(n);
    PropertyClick();
}

void frmQuery::ApplySelectedLanguage()
{
    // No control carries a text number of its own: the generic pass over the form is left out
    // (it would blank every label); each caption keeps its text unless the language has one.
    Module_Main::ApplyCaptions({{ui->Label1, 66},
                                {ui->Label2, 67},
                                {ui->Label3, 68},
                                {ui->lblTitle, 74},
                                {this, 4},
                                {ui->fraJobDetail, 85},
                                {ui->Label4, 51},
                                {ui->Label10, 47},
                                {ui->Label5, 52},
                                {ui->Label7, 83},
                                {ui->Label9, 48},
                                {ui->Label6, 68},
                                {ui->Label8, 84},
                                {ui->Label12, 28},
                                {ui->lblDate, 29},
                                {ui->Label11, 82}});
    ui->Label13->setText(QStringLiteral("Job Type"));
    ui->Label14->setText(QStringLiteral("AddedBy"));
    ui->lblValue->setText(QStringLiteral("Value"));
    Module_Main::ApplyNamedCaptions(
        this, {{"Label13", -1, 55}, {"Label14", -1, 931}, {"lblValue", -1, 932}, {"StatusBar1_1", -1, 773}});
}

void frmQuery::ReloadServiceGroup()
{
    lists_.ReadNow(Reports::ListReads::JobTypesText());
}

void frmQuery::FillJobTypes(Module_Common::Recordset& rs)
{
    ui->lstJobType->clear();
    for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
        auto* item = new QListWidgetItem(
            R::JobTypeEntry(rs.Text(QStringLiteral("sJobType")), rs.Text(QStringLiteral("description"))),
            ui->lstJobType);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (ui->lstJobType->count() > 0)
        ui->lstJobType->setCurrentRow(0);
}

QList<R::JobTypeItem> frmQuery::JobTypeItems() const
{
    QList<R::JobTypeItem> items;
    for (int i = 0; i < ui->lstJobType->count(); ++i) {
        const QListWidgetItem* item = ui->lstJobType->item(i);
        items.append({item->text(), item->checkState() == Qt::Checked});
    }
    return items;
}

// ---- the search controls --------------------------------------------------------------------

// The search type shown in the box is applied now, or once the lists' reload or the search is over.
void frmQuery::SearchTypeClick() { searchTypeChoice_->Ask(); }

void frmQuery::SearchTypeChosen()
{
    if (ui->cboSearchType->currentIndex() < 0)
        return;
    RefreshLock lock;
    ui->cboSearchType->setEnabled(false);
    ApplySearchType();
    ui->cboSearchType->setEnabled(true);
}

void frmQuery::ApplySearchType()
{
    const QString chosen = ui->cboSearchType->currentText();
    const bool location = chosen == QLatin1String("Location");
    ui->txtValue->setVisible(!location);
    ui->cboChooseProperty->setVisible(location);
    ui->cboFloor->setVisible(location);
    ui->cboLocation->setVisible(location);
    if (chosen != LastApplied())
        ui->txtValue->clear();
    LastApplied() = chosen;
}

void frmQuery::PropertyClick()
{
    const QString property = ui->cboChooseProperty->currentText().trimmed();
    if (property == QLatin1String("*"))
        return;
    ui->cboFloor->clear();
    ui->cboFloor->addItem(QStringLiteral("*"));
    ui->cboFloor->setCurrentIndex(0);
    Module_Common::ReadResult read = Module_Common::ReadRows(R::FloorsSql(property));
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        // No floors of another property stand in for them; the property chosen again reads them.
        ui->cboLocation->clear();
        read.Tell(this, Module_Main::CaptionText(1383, QStringLiteral("The floors of the property")),
                  Module_Main::CaptionText(1384, QStringLiteral("The lists of floors and locations stay empty; "
                                                                "choose the property again to read them.")));
        return;
    }
    for (; rs->IsOpen() && !rs->IsEOF(); rs->MoveNext())
        if (!rs->Value(0).isNull())
            ui->cboFloor->addItem(rs->Text(0));
    FloorClick();
}

void frmQuery::FloorClick()
{
    const QString property = ui->cboChooseProperty->currentText().trimmed();
    const QString floor = ui->cboFloor->currentText().trimmed();
    ui->cboLocation->clear();
    ui->cboLocation->setCurrentIndex(-1);
    ui->cboLocation->setEditText(QString());
    Module_Common::ReadResult read = Module_Common::ReadRows(R::LocationsSql(property, floor));
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        read.Tell(this, Module_Main::CaptionText(1385, QStringLiteral("The locations of the floor")),
                  Module_Main::CaptionText(1386, QStringLiteral("The list of locations stays empty; choose the "
                                                                "floor again to read them.")));
        return;
    }
    for (; rs->IsOpen() && !rs->IsEOF(); rs->MoveNext())
        ui->cboLocation->addItem(
            R::LocationEntry(rs->Text(QStringLiteral("LocationID")), rs->Text(QStringLiteral("Location"))));
    ui->cboLocation->setCurrentIndex(-1);
    ui->cboLocation->setEditText(QString());
}

void frmQuery::SearchClick() { Search(false); }

void frmQuery::SearchEnter() { Search(true); }

void frmQuery::Search(bool byEnter)
{
    if (searching_)
        return;
    // Lists that could not be read as the window opened are read first (nothing is searched then).
    if (!lists_.ReadBeforeCommand())
        return;
    if (ListBoxes::RefuseUnmatched(this, {ui->cboChooseProperty, ui->cboFloor}))
        return;
    QString refusal;
    std::function<void()> run;
    const QString typed = ui->txtValue->text();
    switch (ui->cboSearchType->currentIndex()) {
    case 0: {
        const QString job = R::JobNumberOf(typed, &refusal);
        if (!job.isEmpty())
            run = [this, job] { RefreshJobDetail(job); };
        break;
    }
    case 1:
        // A room text no frame can carry is refused here, not lost on the way.
        refusal = MsgFrame::Unsendable({{Module_Main::BoxNameText(47, QStringLiteral("Room No")), typed}});
        if (!refusal.isEmpty())
            break;
        if (byEnter)
            run = [this, typed] { RefreshtvwByRoomNo(typed.trimmed()); };
        else if (typed.trimmed().isEmpty())
            refusal = QStringLiteral("Please input the Room No!");
        else
            run = [this, typed] { RefreshtvwByRoomNo(typed); };
        break;
    case 2: {
        const QString id = R::LocationIdOf(ui->cboLocation->currentText());
        refusal = MsgFrame::Unsendable({{Module_Main::BoxNameText(734, QStringLiteral("Location")), id}});
        if (!refusal.isEmpty())
            break;
        if (id.isEmpty())
            refusal = QStringLiteral("Please choose the Location !!");
        else
            run = [this, id] { RefreshtvwByRoomNo(id); };
        break;
    }
    default: return;
    }
    if (!run) {
        Module_Common::ShowPlainBox(refusal, this);
        return;
    }
    ui->cboSearchType->setEnabled(false);
    ui->Picture1->setEnabled(false);
    {
        BusyFlag busy(searching_);
        WaitCursor hourglass;
        run();
    }
    ui->cboSearchType->setEnabled(true);
    ui->Picture1->setEnabled(true);
}

void frmQuery::NodeClick(const QString& key)
{
    chosenNode_ = key;
    if (nodeChoice_->WaitIfBusy())
        return;
    RefreshLock lock;
    BusyFlag busy(searching_);
    WaitCursor hourglass;
    if (key.startsWith(QLatin1String("JOB")))
        RefreshJobDetail(key.mid(4).trimmed());
}

// ---- the detail panel -----------------------------------------------------------------------

bool frmQuery::RefreshJobDetail(const QString& sJobID)
{
    QString refusal;
    const QString job = R::JobNumberOf(sJobID, &refusal);
    if (job.isEmpty()) {
        Module_Common::WriteLog(QStringLiteral("RefreshJobDetail : ") + refusal);
        return false;
    }
    if (ui->cboSearchType->currentText() == QLatin1String("JobID"))
        model_->SetTree(ResultTree());
    const JobDetailPanel::Result r = panel_->RefreshJobDetail(Link(), job);
    return r == JobDetailPanel::Result::Loaded || r == JobDetailPanel::Result::NotFound;
}

bool frmQuery::RefreshtvwHistory(const QString& sJobID)
{
    const QString job = R::JobNumberOf(sJobID);
    if (job.isEmpty())
        return false;
    return panel_->RefreshtvwHistory(Link(), job);
}

// ---- the result trees -----------------------------------------------------------------------

void frmQuery::SetPanelText(const QString& strText) { panel1_->setText(strText); }

void frmQuery::SetPanelTextInt(const QString& strText, qint32 iCnt)
{
    panel1_->setText(strText + QStringLiteral(" ( ") + QString::number(iCnt) + QStringLiteral(" ) "));
}

ResultTrees::Sender frmQuery::Sender()
{
    frmSocket* link = Link();
    lastQueryNs_ = 0;
    unread_.clear();
    // A request that got no answer ends the search: the ones after it are not sent (each would
    // wait the full reply time again, with every window's input held).
    auto unanswered = std::make_shared<bool>(false);
    return [this, link, unanswered](const QString& title, const QString& sql, clsRSFormat& rs) {
        if (*unanswered)
            return false;
        QElapsedTimer waited;
        waited.start();
        const bool answered = link && link->SendQueryWithRS(title, sql, rs);
        lastQueryNs_ += waited.nsecsElapsed();
        if (!answered && link && link->ServerUnreachable())
            *unanswered = true;
        // A query the server could not read is no part of the search without rows: it is named.
        if (!answered && link && !link->ServerUnreachable())
            unread_ << title;
        return answered;
    };
}

bool frmQuery::Build(
    const std::function<ResultTrees::Outcome(ResultTree&, const ResultTrees::Progress&)>& build,
    const QString& label, bool expand)
{
    // The node the person last stood on is chosen again in the new tree, by its key, once the
    // search is over (a node clicked during the search is the one chosen): over a search that
    // could not be read whole too, and one made again after it. A tree without it chooses none.
    const QString clickedBefore = chosenNode_;
    if (const QString standing = ui->tvwResult->currentIndex().data(ResultTreeModel::KeyRole).toString();
        !standing.isEmpty())
        keptNode_ = standing;
    bool readWhole = false;
    const auto chooseAgain = qScopeGuard([this, clickedBefore, &readWhole] {
        if (chosenNode_ != clickedBefore)
            keptNode_ = chosenNode_;
        ChooseNode(keptNode_);
        // Read whole, the tree shows the node chosen, or no longer holds it: the next search takes
        // its choice from the tree, never from a node an earlier search left behind.
        if (readWhole)
            keptNode_.clear();
    });
    model_->SetTree(ResultTree());
    ResultTree tree;
    ResultTrees::Progress progress;
    progress.text = [this](const QString& text) { SetPanelText(text); };
    progress.count = [this](const QString& text, qint32 n) { SetPanelTextInt(text, n); };
    bool shownLevel = false;
    progress.stepDone = [this, &tree, &shownLevel] {
        model_->SetTree(tree);
        if (!shownLevel && tree.Count() > 1) {
            shownLevel = true;
            ui->tvwResult->scrollTo(model_->IndexOfKey(tree.At(1).key));
        }
    };
    const ResultTrees::Outcome outcome = build(tree, progress);
    model_->SetTree(std::move(tree));
    if (!outcome.error.isEmpty()) {
        SetPanelText(outcome.error);
        Module_Common::ReportError(this, label, false, kNodeError, outcome.error);
        return false;
    }
    frmSocket* link = Link();
    if (!link || link->ServerUnreachable())
        SetPanelText(frmSocket::UnreachableText(
            Module_Main::CaptionText(1522, QStringLiteral("the search was not answered"))));
    if (!unread_.isEmpty()) {
        // What the tree shows is what was read; the rest is told, and the next search reads it all.
        const QString text = Module_Main::CaptionText(1394, QStringLiteral("The search could not be read whole: the "
                                                                           "call-center server could not read %1 (another "
                                                                           "station may be saving to them). The tree shows "
                                                                           "only what was read; search again in a moment."))
                                 .arg(unread_.join(QStringLiteral(", ")));
        SetPanelText(text);
        Module_Common::ShowErrorBox(text, this);
        return false;
    }
    readWhole = outcome.ok;
    if (outcome.ok && expand)
        ExpandAllNodes();
    return outcome.ok;
}

bool frmQuery::RefreshtvwByRoomNo(const QString& sRoomNo)
{
    const R::RoomStatements sql =
        R::RoomTreeSql(sRoomNo, ui->cboStartDate->date(), ui->cboEndDate->date(),
                       Globals::Workstation.SQLServer, R::JobTypeCondition(JobTypeItems()));
    const QString caption = LookupWindowUtil::Caption(87, QStringLiteral("Query by Room No"));
    const ResultTrees::Sender send = Sender();
    return Build(
        [&](ResultTree& tree, const ResultTrees::Progress& p) {
            return ResultTrees::BuildRoomTree(tree, send, sql, sRoomNo, caption, p);
        },
        QStringLiteral("RefreshtvwByRoomNo : "), true);
}

void frmQuery::ExpandAllNodes() { ui->tvwResult->expandAll(); }

void frmQuery::ChooseNode(const QString& key)
{
    const QModelIndex node = key.isEmpty() ? QModelIndex() : model_->IndexOfKey(key);
    if (!node.isValid())
        return;
    ui->tvwResult->selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    ui->tvwResult->scrollTo(node);
}

bool frmQuery::GroupBuild(R::Grouping grouping, const QString& label)
{
    const R::GroupLayout layout = R::LayoutOf(grouping);
    const R::GroupStatements sql = R::GroupTreeSql(
        grouping, ui->cboStartDate->date(), ui->cboEndDate->date(), Globals::Workstation.SQLServer,
        R::StatusCondition(ui->cboStatus->currentIndex(), ui->cboStatus->currentText()));
    const QString caption = LookupWindowUtil::Caption(layout.rootText, layout.rootCaption);
    const ResultTrees::Sender send = Sender();
    return Build(
        [&](ResultTree& tree, const ResultTrees::Progress& p) {
            return ResultTrees::BuildGroupTree(tree, send, grouping, sql, caption, p);
        },
        label, false);
}

bool frmQuery::RefreshtvwByDateAdded()
{
    return GroupBuild(R::Grouping::DateAdded, QStringLiteral("RefreshtvwByDateAdded : "));
}
bool frmQuery::RefreshtvwByExtNo()
{
    return GroupBuild(R::Grouping::ExtNo, QStringLiteral("RefreshtvwByExtNo : "));
}
bool frmQuery::RefreshtvwByGuestID()
{
    return GroupBuild(R::Grouping::GuestCode, QStringLiteral("RefreshtvwByGuestID : "));
}
bool frmQuery::RefreshtvwByDeptAssigned()
{
    return GroupBuild(R::Grouping::DeptAssigned, QStringLiteral("RefreshtvwByDeptAssigned : "));
}
bool frmQuery::RefreshtvwByAgentAssigned()
{
    return GroupBuild(R::Grouping::AgentAssigned, QStringLiteral("RefreshtvwByAgentAssigned : "));
}

// ---- closing --------------------------------------------------------------------------------

void frmQuery::closeEvent(QCloseEvent* event)
{
    emit loadingText(QStringLiteral("Loading ..") +
                     (Globals::Session.RefreshBusy ? QStringLiteral("True") : QStringLiteral("False")));
    if (closeChoice_->WaitIfBusy()) {
        // The window closes once the lists' reload or its search is over.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
