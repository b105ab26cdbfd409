#include "routingconfig/frmescalation.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmescalation.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/smshttp.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/textboxes.h"
#include "routingconfig/escalationpathtabs.h"
#include "routingconfig/routingstatements.h"
#include "routingconfig/routingwindowutil.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

namespace RS = RoutingStatements;
using EditorWidgets::BusyCursor;

namespace {

// While one lives, what the boxes hold stays: a reload after a refusal that clears them gives them
// back their typed texts when it goes.
class TypedKept {
public:
    explicit TypedKept(std::initializer_list<QLineEdit*> boxes)
    {
        for (QLineEdit* box : boxes)
            kept_.append({box, box->text()});
    }
    ~TypedKept()
    {
        for (const auto& [box, text] : kept_)
            if (box)
                box->setText(text);
    }
    TypedKept(const TypedKept&) = delete;
    TypedKept& operator=(const TypedKept&) = delete;

private:
    QList<QPair<QPointer<QLineEdit>, QString>> kept_;
};

// The column of the directory list that holds a field.
enum DirectoryColumn {
    DirId = 1,
    DirPager = 2,
    DirCalling = 3,
    DirName = 4,
    DirProperty = 5,
    DirDepartment = 6
};
enum MemberColumn { MemId = 1, MemGroup = 2, MemCalling = 3, MemPager = 4 };
enum PickerColumn { PickPager = 1, PickCalling = 2 };

// The notices of one change share one time-out: an endpoint that never answers holds the
// window for that long at most, whatever the number of rows; the notices left are logged. They
// are one wait, with one note that names the time-out: what the person gives meanwhile (a
// command, a window's close, Exit) is held and done once the change is over, never delivered
// while the window is still busy with it.
void PostNotices(const QList<RS::Notice>& notices)
{
    if (notices.isEmpty())
        return;
    Module_Common::HeldWait held((frmEscalation::NoticeTimeoutMs + 999) / 1000,
                                 Module_Common::StationWorkKind::ServerAnswer,
                                 Module_Common::HeldInput::WindowWaitingHere());
    SMSHttp http;
    QElapsedTimer spent;
    spent.start();
    for (qsizetype i = 0; i < notices.size(); ++i) {
        const qint64 left = frmEscalation::NoticeTimeoutMs - spent.elapsed();
        if (left <= 0) {
            Module_Common::WriteLog(
                QStringLiteral("frmEscalation - web notices : no answer in time, %1 of %2 "
                               "notice(s) not sent")
                    .arg(notices.size() - i)
                    .arg(notices.size()));
            break;
        }
        http.TimeoutMs = int(left);
        const RS::Notice& n = notices.at(i);
        http.sendSMS(n.action, n.maidId, n.oldMaidId);
    }
    held.Over(true);
}

} // namespace

frmEscalation::frmEscalation(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmEscalation>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimits({{ui->txtPagerNo, 30}, {ui->txtPagingNumber, 30},
                                        {ui->txtDescription, 40}, {ui->txtGroupName, 30}, {ui->txtPagingNo, 30},
                                        {ui->txtPagerNo1, 30}});
    // A window of its own with a close button only (no minimise or maximise).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    EditorWidgets::SetColumnTwips(ui->lstGroupPage, {25, 25, 2540, 2540, 7832, 3598, 2540});
    EditorWidgets::SetColumnTwips(ui->lstPageGroup, {882, 18, 3598, 3598, 4833, 6068});
    EditorWidgets::SetColumnTwips(ui->lstPagerNo, {2, 2822, 2822, 7832});

    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmEscalation::cmdAdd_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmEscalation::cmdDelete_Click);
    connect(ui->cmdUpdate, &QPushButton::clicked, this, &frmEscalation::cmdUpdate_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmEscalation::cmdPrint_Click);
    connect(ui->cmdAdd1, &QPushButton::clicked, this, &frmEscalation::cmdAdd1_Click);
    connect(ui->cmdDelete1, &QPushButton::clicked, this, &frmEscalation::cmdDelete1_Click);
    connect(ui->cmdUpdate1, &QPushButton::clicked, this, &frmEscalation::cmdUpdate1_Click);
    connect(ui->cmPrint1, &QPushButton::clicked, this, &frmEscalation::cmPrint1_Click);
    connect(ui->Command15, &QPushButton::clicked, this, &frmEscalation::Command15_Click);
    connect(ui->cboChooseGroup, &QComboBox::activated, this, [this] { cboChooseGroup_Click(); });
    ListBoxes::Fit({ui->cboProperty, ui->cboDepartment, ui->cboChooseGroup});
    connect(ui->lstGroupPage, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstGroupPage_ItemClick(item); });
    connect(ui->lstPageGroup, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstPageGroup_ItemClick(item); });
    connect(ui->lstPagerNo, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstPagerNo_ItemClick(item); });
    ui->txtSearch->installEventFilter(this);

    tabReloads_.insert(ui->tabPageGroup, [this] { ReloadGroupPage(QString()); });
    tabReloads_.insert(ui->tabGroupDetail, [this] {
        ReloadPageGroup(QString());
        ReloadPagerNo(QString());
    });
    // The call-path and expiry-timer tabs: their holder stays hidden, its pages join SSTab1.
    pathTabs_ = new EscalationPathTabs(this);
    pathTabs_->hide();
    for (QWidget* page : pathTabs_->Pages()) {
        AddTab(page, pathTabs_->Caption(page), [this, page] { pathTabs_->ReloadPage(page); });
    }
    connect(pathTabs_, &EscalationPathTabs::printRequested, this, &frmEscalation::printRequested);
    SetPrintEnabled(false);
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 1052},
                                           {"lblPagerNo", -1, 955},
                                           {"lblPagingNumber", -1, 1053},
                                           {"lblDescription", -1, 765},
                                           {"lblProperty", -1, 731},
                                           {"lblDepartment", -1, 740},
                                           {"cmdAdd", -1, 873},
                                           {"cmdDelete", -1, 874},
                                           {"cmdUpdate", -1, 875},
                                           {"cmdPrint", -1, 22},
                                           {"SSTab1", 0, 1054},
                                           {"SSTab1", 1, 1055},
                                           {"lstGroupPage", 2, 1056},
                                           {"lstGroupPage", 3, 1057},
                                           {"lstGroupPage", 4, 1058},
                                           {"lstGroupPage", 5, 731},
                                           {"lstGroupPage", 6, 740},
                                           {"lblChooseGroup", -1, 766},
                                           {"lblGroupName", -1, 1059},
                                           {"lblPagingNo", -1, 1060},
                                           {"lblPagerNo1", -1, 955},
                                           {"lblSearch", -1, 742},
                                           {"cmdAdd1", -1, 873},
                                           {"cmdDelete1", -1, 874},
                                           {"cmdUpdate1", -1, 875},
                                           {"cmPrint1", -1, 1061},
                                           {"Command15", -1, 1062},
                                           {"fraPagerNo", -1, 1051},
                                           {"lstPageGroup", 2, 1059},
                                           {"lstPageGroup", 3, 1063},
                                           {"lstPageGroup", 4, 955},
                                           {"lstPageGroup", 5, 765},
                                           {"lstPagerNo", 1, 955},
                                           {"lstPagerNo", 2, 1064},
                                           {"lstPagerNo", 3, 765}});
    // The commands' access keys, the same in every language (each page shows its own buttons),
    // and the list keys: a row chosen with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(this, {{"cmdAdd", u'A'},
                                     {"cmdDelete", u'D'},
                                     {"cmdUpdate", u'U'},
                                     {"cmdPrint", u'P'},
                                     {"cmdAdd1", u'A'},
                                     {"cmdDelete1", u'D'},
                                     {"cmdUpdate1", u'U'},
                                     {"cmPrint1", u'G'},
                                     {"Command15", u'S'}});
}

frmEscalation::~frmEscalation() = default;

void frmEscalation::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmEscalation::closeEvent(QCloseEvent* event)
{
    // A change still telling the web endpoint keeps the window until it is done.
    if (busy_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmEscalation::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // 1. the header arrows
    EditorWidgets::AttachHeaderSort(ui->lstGroupPage);
    EditorWidgets::AttachHeaderSort(ui->lstPageGroup);
    EditorWidgets::AttachHeaderSort(ui->lstPagerNo);
    // 2-4. the edit buttons follow the edit right; the lists and the combos. The first read that
    // fails ends the load, told in one box naming each one not read: choosing another tab or the
    // next command reads them again.
    ShowEditRight();
    ReadLoad(false);
    // The call-path and expiry-timer tabs stay out of sight: nothing a person clicks reaches
    // them (the call paths they would write carry no path name the runner lookup could follow).
    ShowPathTabs(false);
    // 5. the first tab; the tab switch reloads from now on
    ui->SSTab1->setCurrentIndex(0);
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &frmEscalation::SSTab1_Click);
}

int frmEscalation::AddTab(QWidget* page, const QString& caption, std::function<void()> reload)
{
    if (!page)
        return -1;
    if (reload)
        tabReloads_.insert(page, std::move(reload));
    return ui->SSTab1->addTab(page, caption);
}

void frmEscalation::ShowPathTabs(bool shown)
{
    // Their choices are read once they are first shown: tabs out of sight read nothing.
    if (shown && !pathChoicesRead_) {
        pathChoicesRead_ = true;
        pathTabs_->LoadChoices();
    }
    // Hidden tabs are disabled as well: Ctrl+Tab walks every enabled tab, shown or not. A page
    // enabled again keeps the buttons the edit right disabled.
    for (QWidget* page : pathTabs_->Pages()) {
        const int tab = ui->SSTab1->indexOf(page);
        ui->SSTab1->setTabEnabled(tab, shown);
        ui->SSTab1->setTabVisible(tab, shown);
    }
}

void frmEscalation::SSTab1_Click(int tab)
{
    // What could not be read is read again as another tab is chosen.
    pending_.ReadAgain(false);
    const auto it = tabReloads_.constFind(ui->SSTab1->widget(tab));
    if (it == tabReloads_.constEnd() || !it.value())
        return;
    BusyCursor busy;
    it.value()();
}

void frmEscalation::SetPrintEnabled(bool enabled)
{
    for (QPushButton* b : {ui->cmdPrint, ui->cmPrint1, ui->Command15})
        b->setEnabled(enabled);
    if (pathTabs_)
        pathTabs_->SetPrintEnabled(enabled);
}

// ---- fillers ---------------------------------------------------------------------------------

bool frmEscalation::PortToCombo(QComboBox* Combo1, Module_Common::Recordset& rs, int Index, bool bClear,
                                bool bAddStar)
{
    return EditorWidgets::PortToCombo(Combo1, rs, Index, bClear, bAddStar);
}

bool frmEscalation::ReadLoad(bool command)
{
    // The right and every list in one go: the first read that fails ends it, and one box names each
    // one not read.
    return pending_.ReadAll(
        this, QStringLiteral("load"),
        [this](bool again) {
            return QList<RoutingWindowUtil::ListRead>{
                RightRead(),
                DirectoryRead(QString(), again),
                MembersRead(QString(), again),
                ComboRead(ui->cboProperty, RS::PropertyNamesSql(),
                          Module_Main::CaptionText(1314, QStringLiteral("The properties")), false),
                ComboRead(ui->cboDepartment, RS::DepartmentNamesSql(),
                          Module_Main::CaptionText(1315, QStringLiteral("The departments")), false),
                ComboRead(ui->cboChooseGroup, RS::GroupNamesSql(), GroupsWhat(), true)};
        },
        command);
}

QString frmEscalation::GroupsWhat() { return Module_Main::CaptionText(1317, QStringLiteral("The paging groups")); }

RoutingWindowUtil::ListRead frmEscalation::RightRead()
{
    return {RS::UserFunctionSql(Globals::User.UserID, RS::EditRightFunction),
            Module_Main::CaptionText(1313, QStringLiteral("Your right to change the paging directory")), false,
            [this](Module_Common::Recordset& rs) {
                rightRead_ = true;
                editAllowed_ = rs.IsOpen() && !rs.IsEOF();
                ShowEditRight();
            }};
}

void frmEscalation::ShowEditRight()
{
    // A right not read yet leaves the edit buttons to be pressed: each reads it first and does
    // nothing without it. A right read as not held disables them.
    for (QPushButton* b :
         {ui->cmdAdd, ui->cmdDelete, ui->cmdUpdate, ui->cmdAdd1, ui->cmdDelete1, ui->cmdUpdate1})
        b->setEnabled(editAllowed_ || !rightRead_);
    pathTabs_->SetEditEnabled(editAllowed_);
}

bool frmEscalation::MayEdit(bool tabPageGroup)
{
    if (busy_ || !pending_.ReadAgain(true))
        return false;
    if (editAllowed_)
        return true;
    Module_Common::ReportNotSaved(
        this,
        tabPageGroup ? QStringLiteral("frmEscalation - tbPagingGroup : ") : QStringLiteral("frmEscalation - tbPagingGroupDetail : "),
        Module_Common::ErrNo::InvalidArgument,
        Module_Main::CaptionText(1948, QStringLiteral("You do not hold the right to change the paging directory.")));
    return false;
}

RoutingWindowUtil::ListRead frmEscalation::ComboRead(QComboBox* cbo, const QString& sql, const QString& what,
                                                     bool addStar)
{
    // A combo that could not be read keeps its entries, and what it shows.
    return {sql, what, cbo->count() > 0, [this, cbo, addStar](Module_Common::Recordset& rs) {
                const QString shown = cbo->currentText();
                cbo->clear();
                if (rs.IsOpen())
                    PortToCombo(cbo, rs, 0, true, addStar);
                if (!shown.isEmpty())
                    cbo->setEditText(shown);
            }};
}

// ---- the directory tab -----------------------------------------------------------------------

void frmEscalation::ReloadGroupPage(const QString& DCode)
{
    pending_.ReadOne(this, QStringLiteral("directory"), [this, DCode](bool again) { return DirectoryRead(DCode, again); },
                     false);
}

RoutingWindowUtil::ListRead frmEscalation::DirectoryRead(const QString& DCode, bool command)
{
    return ListRead(ui->lstGroupPage, RS::DirectoryListSql(DCode),
                    Module_Main::CaptionText(1316, QStringLiteral("The paging directory")),
                    {ui->txtPagerNo, ui->txtPagingNumber, ui->txtDescription}, command);
}

RoutingWindowUtil::ListRead frmEscalation::ListRead(QTreeWidget* list, const QString& sql, const QString& what,
                                                    const QList<QLineEdit*>& boxes, bool command)
{
    // A list that could not be read keeps its rows, and the boxes what they show.
    return {sql, what, list->topLevelItemCount() > 0, [list, boxes, command, sql](Module_Common::Recordset& rs) {
                Module_Common::RefillListView(list, &rs, sql);
                if (!rs.IsOpen())
                    return;
                // A reload empties the boxes; a read made again before a command keeps what was typed.
                if (command)
                    return;
                for (QLineEdit* box : boxes)
                    box->clear();
            }};
}

void frmEscalation::lstGroupPage_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtPagerNo->setText(item->text(DirPager));
    ui->txtPagingNumber->setText(item->text(DirCalling));
    ui->txtDescription->setText(item->text(DirName));
    ui->cboProperty->setEditText(item->text(DirProperty));
    ui->cboDepartment->setEditText(item->text(DirDepartment));
    ui->oldmaidid->setText(item->text(DirCalling));
    shownDirectory_.key = item->text(DirId).trimmed();
    shownDirectory_.seen = DirectoryRowAsListed(item);
    // The fields as stored, in the order the row is checked by (a blank or tab one ends with kept).
    shownDirectory_.stored.clear();
    for (int c = DirPager; c <= DirDepartment; ++c)
        shownDirectory_.stored << Module_Common::StoredField(item, c - 1);
    shownDirectory_.what = RowNames::DirectoryEntry(item->text(DirPager));
}

void frmEscalation::ShowStoredDirectoryRow()
{
    Module_Common::ShowStoredRow(shownDirectory_, ui->lstGroupPage, DirId, [this](QTreeWidgetItem* row) { lstGroupPage_ItemClick(row); });
}

void frmEscalation::ShowStoredMember()
{
    Module_Common::ShowStoredRow(shownMember_, ui->lstPageGroup, MemId, [this](QTreeWidgetItem* row) { lstPageGroup_ItemClick(row); });
}

void frmEscalation::AfterDirectoryChange()
{
    // The directory and the pager picker as one: one box names both when they cannot be read.
    pending_.ReadAll(
        this, QStringLiteral("directory"),
        [this](bool again) {
            return QList<RoutingWindowUtil::ListRead>{DirectoryRead(QString(), again), PagerPickerRead(QString())};
        },
        false);
    if (pathChoicesRead_)
        pathTabs_->ReloadPagers();
    emit directoryChanged();
}

bool frmEscalation::UncarriedRefused()
{
    // A job takes its runner's name, calling number and pager as the directory stores them.
    return RoutingWindowUtil::UncarriedRefused(
        this,
        {{ui->lblPagerNo, ui->txtPagerNo}, {ui->lblPagingNumber, ui->txtPagingNumber},
         {ui->lblDescription, ui->txtDescription}},
        JobStatements::StoredText::Runner,
        Module_Main::CaptionText(2937, QStringLiteral("Every job of the runner would be refused at Send.")));
}

void frmEscalation::cmdAdd_Click()
{
    if (!MayEdit(true) || ListBoxes::RefuseUnmatched(this, {ui->cboProperty, ui->cboDepartment}) ||
        UncarriedRefused())
        return;
    const QScopedValueRollback<bool> guard(busy_, true);
    BusyCursor busy;
    const RS::DirectoryEntry e{ui->txtPagerNo->text().trimmed(), ui->txtPagingNumber->text().trimmed(),
                               ui->txtDescription->text().trimmed(), ui->cboProperty->currentText().trimmed(),
                               ui->cboDepartment->currentText().trimmed()};
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmEscalation - Insert tbPagingGroup : "),
                                           DirectoryKey(e.pagerNo, QString()), {RS::DirectoryInsert(e)}, [this] {
                                               const TypedKept typed{ui->txtPagerNo, ui->txtPagingNumber,
                                                                     ui->txtDescription};
                                               AfterDirectoryChange();
                                           }))
        return;
    PostNotices({RS::AddNotice(e)});
    AfterDirectoryChange();
}

Module_Common::NewRowKey frmEscalation::DirectoryKey(const QString& pagerNo, const QString& id) const
{
    // A pager has one directory entry: an Add of it, or an Update that would give another entry the pager.
    return Module_Common::RowKey(QStringLiteral("tbPagingGroup"), {{QStringLiteral("sPagerNo"), DirPager, pagerNo}},
                                 [](const QStringList& k) { return RowNames::DirectoryEntry(k.value(0)); }, ui->lstGroupPage,
                                 id.isEmpty() ? QString() : QStringLiteral("ID"), DirId, id);
}

Module_Common::NewRowKey frmEscalation::MemberKey(const QString& group, const QString& pagerNo,
                                                  const QString& id) const
{
    // A pager is a member of a group once.
    return Module_Common::RowKey(QStringLiteral("tbPagingGroupDetail"),
                                 {{QStringLiteral("sGroupName"), MemGroup, group},
                                  {QStringLiteral("sPagerNo"), MemPager, pagerNo}},
                                 [](const QStringList& k) { return RowNames::GroupMember(k.value(1), k.value(0)); },
                                 ui->lstPageGroup,
                                 id.isEmpty() ? QString() : QStringLiteral("ID"), MemId, id);
}

void frmEscalation::cmdDelete_Click()
{
    if (!MayEdit(true))
        return;
    const QScopedValueRollback<bool> guard(busy_, true);
    BusyCursor busy;
    QStringList ids;
    QStringList pagers;
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    for (QTreeWidgetItem* row : EditorWidgets::SelectedInListOrder(ui->lstGroupPage)) {
        ids << row->text(DirId);
        pagers << row->text(DirPager);
        guards << DirectoryRowAsListed(row);
        whats << RowNames::DirectoryEntry(row->text(DirPager));
    }
    bool changed = false;
    if (!Module_Common::SaveRowsUnlessChanged(this, QStringLiteral("frmEscalation - Delete tbPagingGroup : "),
                                              guards, RS::DirectoryDelete(ids), whats, &changed,
                                              Module_Common::BatchedDeleteCounts(ids.size()))) {
        if (changed)
            AfterDirectoryChange();
        return;
    }
    PostNotices(RS::DeleteNotices(pagers));
    AfterDirectoryChange();
}

Module_Common::RowsSeen frmEscalation::DirectoryRowAsListed(const QTreeWidgetItem* row)
{
    QStringList listed;
    QStringList captions; // each field by its column's caption, for the box of a change there
    for (int c = DirPager; c <= DirDepartment; ++c) {
        listed << row->text(c).trimmed();
        captions << (row->treeWidget() ? row->treeWidget()->headerItem()->text(c).trimmed() : QString());
    }
    return {RS::DirectoryRowSql(row->text(DirId)), {listed.join(QLatin1Char('\t'))}, QStringLiteral("tbPagingGroup"),
            captions};
}

void frmEscalation::cmdUpdate_Click()
{
    if (!MayEdit(true) || ListBoxes::RefuseUnmatched(this, {ui->cboProperty, ui->cboDepartment}) ||
        UncarriedRefused())
        return;
    const QScopedValueRollback<bool> guard(busy_, true);
    BusyCursor busy;
    const QString label = QStringLiteral("frmEscalation - Update tbPagingGroup : ");
    QTreeWidgetItem* row = ui->lstGroupPage->currentItem();
    if (!row || !row->isSelected()) {
        Module_Common::ReportNotSaved(this, label, 91, Module_Main::CaptionText(1771, QStringLiteral("No row of the directory is selected")));
        return;
    }
    // The boxes show the chosen row: not one the list's current row moved to since.
    if (!shownDirectory_.Shows(row->text(DirId))) {
        Module_Common::ReportNotSaved(
            this, label, Module_Common::ErrNo::InvalidArgument,
            Module_Common::NotReadReason(RowNames::DirectoryEntry(row->text(DirPager))));
        return;
    }
    // The pager and number as the boxes were filled with them.
    const QStringList shown = Module_Common::FieldsOf(shownDirectory_.seen.rows.value(0));
    // A field nobody changed is written as stored (the pager and number, which the entry's members
    // and call paths follow, as the boxes give them). The row is checked from the pager on.
    const auto asStored = [this, &shown](int column, const QString& typed) {
        return Module_Common::FieldAsStored(shown, shownDirectory_.stored, column - DirPager, typed);
    };
    const RS::DirectoryEntry e{ui->txtPagerNo->text().trimmed(), ui->txtPagingNumber->text().trimmed(),
                               asStored(DirName, ui->txtDescription->text().trimmed()),
                               asStored(DirProperty, ui->cboProperty->currentText().trimmed()),
                               asStored(DirDepartment, ui->cboDepartment->currentText().trimmed())};
    const QString oldPager = shown.value(0);
    const QString oldCalling = shown.value(1);
    // The groups that hold the new pager beside the old one keep one member of it: read first, to
    // be told after the save, and checked in the change itself (another station may change them).
    Module_Common::RowsSeen twice;
    if (e.pagerNo != oldPager) {
        Module_Common::ReadResult read = Module_Common::ReadRowsSeen(RS::GroupsHoldingBothSql(oldPager, e.pagerNo),
                                                                     QStringLiteral("tbPagingGroupDetail"), twice);
        if (read.Failed()) {
            read.Told(Module_Main::CaptionText(2152, QStringLiteral("The members of the paging groups")));
            Module_Common::ReportNotSaved(this, label, Module_Common::ErrNo::Database,
                                          Module_Main::CaptionText(1931, QStringLiteral("The members of the paging "
                                                                                        "groups could not be read: %1"))
                                              .arg(read.Why()));
            return;
        }
        twice.anyOrder = true;
    }
    QList<Module_Common::RowsSeen> guards{shownDirectory_.seen};
    if (!twice.sql.isEmpty())
        guards << twice;
    // The row as the boxes show it: another station may have changed or deleted it since, or given
    // another entry the pager the boxes give this one.
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        saved = Module_Common::UpdateUnlessKeyStored(
            this, label, DirectoryKey(e.pagerNo, shownDirectory_.key), guards,
            RS::DirectoryUpdate(e, shownDirectory_.key, oldPager, oldCalling), shownDirectory_.what, &changed, {1},
            [this] {
                const TypedKept typed{ui->txtPagerNo, ui->txtPagingNumber, ui->txtDescription};
                AfterDirectoryChange();
                shownDirectory_.Reselect(ui->lstGroupPage, DirId);
            });
    }
    if (!saved) {
        if (changed) {
            AfterDirectoryChange();
            ShowStoredDirectoryRow();
        }
        return;
    }
    PostNotices({RS::UpdateNotice(e, oldCalling)});
    AfterDirectoryChange();
    ShowStoredDirectoryRow();
    TellLeftOnSharedNumber(oldCalling, e.callingNo);
    if (!twice.rows.isEmpty())
        Module_Common::ShowPlainBox(
            Module_Main::CaptionText(1932, QStringLiteral("Pager %1 was a member of %2 already: there the member %3 was "
                                                          "taken out rather than made a second %1, so the group lists "
                                                          "%1 once, with the entry's calling number %4."))
                .arg(e.pagerNo, twice.rows.join(QStringLiteral(", ")), oldPager, e.callingNo),
            this);
}

void frmEscalation::TellLeftOnSharedNumber(const QString& oldCallingNo, const QString& newCallingNo)
{
    const QList<RS::CallingRowsSql> reads =
        RS::CallingNumberRowsSql(RS::DirectoryEntry{QString(), newCallingNo, {}, {}, {}}, oldCallingNo);
    if (reads.isEmpty())
        return;
    // Each field of each row read (a failed read is told by the road's box).
    const auto texts = [](const QString& sql, const std::function<QString(const Module_Common::Recordset&)>& shown,
                          QStringList& out) {
        Module_Common::ReadResult read = Module_Common::ReadRows(sql);
        Module_Common::Recordset* rs = read.Rows();
        if (!rs)
            return false;
        for (; !rs->IsEOF(); rs->MoveNext())
            out << shown(*rs);
        return true;
    };
    QStringList holders;
    if (!texts(RS::DirectoryEntriesOfCallingSql(oldCallingNo),
               [](const Module_Common::Recordset& r) { return (r.Text(0).trimmed() + QLatin1Char(' ') + r.Text(1).trimmed()).trimmed(); },
               holders) ||
        holders.isEmpty())
        return;
    QStringList left;
    for (const RS::CallingRowsSql& read : reads) {
        const QString each = read.table == QLatin1String("BlockNo")
                                 ? Module_Main::CaptionText(2991, QStringLiteral("the default runner of %1"))
                                 : Module_Main::CaptionText(2992, QStringLiteral("the runner list's %1"));
        if (!texts(read.sql, [&each](const Module_Common::Recordset& r) { return each.arg(r.Text(0).trimmed()); }, left))
            return;
    }
    if (left.isEmpty())
        return;
    Module_Common::ShowPlainBox(
        Module_Main::CaptionText(2990, QStringLiteral("Calling number %1 is held by another entry too (%2), so it names "
                                                      "neither entry alone; left on %1: %3. If these meant this "
                                                      "runner, change them to %4 where they are kept."))
            .arg(oldCallingNo.trimmed(), holders.join(QStringLiteral(", ")), left.join(QStringLiteral(", ")),
                 newCallingNo),
        this);
}

void frmEscalation::Print(const QString& buttonName)
{
    emit printRequested(RoutingPrint::EscalationPrintRequest(buttonName));
}
void frmEscalation::cmdPrint_Click() { Print(QStringLiteral("cmdPrint")); }
void frmEscalation::cmPrint1_Click() { Print(QStringLiteral("cmPrint1")); }
void frmEscalation::Command15_Click() { Print(QStringLiteral("Command15")); }

// ---- the group tab ---------------------------------------------------------------------------

void frmEscalation::ReloadChooseGroup(const QString& /*DCode*/)
{
    pending_.ReadOne(
        this, QStringLiteral("groups"),
        [this](bool) { return ComboRead(ui->cboChooseGroup, RS::GroupNamesSql(), GroupsWhat(), true); }, false);
}

void frmEscalation::ReloadPageGroup(const QString& DCode)
{
    pending_.ReadOne(this, QStringLiteral("members"), [this, DCode](bool again) { return MembersRead(DCode, again); },
                     false);
}

RoutingWindowUtil::ListRead frmEscalation::MembersRead(const QString& DCode, bool command)
{
    return ListRead(ui->lstPageGroup, RS::GroupMembersSql(DCode),
                    Module_Main::CaptionText(1318, QStringLiteral("The members of the paging groups")),
                    {ui->txtPagerNo1, ui->txtPagingNo}, command);
}

void frmEscalation::ReloadPagerNo(const QString& DCode)
{
    pending_.ReadOne(this, QStringLiteral("pager picker"), [this, DCode](bool) { return PagerPickerRead(DCode); },
                     false);
}

RoutingWindowUtil::ListRead frmEscalation::PagerPickerRead(const QString& DCode)
{
    return ListRead(ui->lstPagerNo, RS::PagerPickerSql(DCode),
                    Module_Main::CaptionText(1308, QStringLiteral("The pagers of the directory")), {}, true);
}

void frmEscalation::cboChooseGroup_Click()
{
    const QString text = ui->cboChooseGroup->currentText();
    ReloadPageGroup(text != QLatin1String("*") ? text.trimmed() : QString());
}

bool frmEscalation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtSearch_Enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmEscalation::txtSearch_Enter() { ReloadPagerNo(ui->txtSearch->text()); }

void frmEscalation::lstPagerNo_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtPagingNo->setText(item->text(PickCalling));
    ui->txtPagerNo1->setText(item->text(PickPager));
}

void frmEscalation::lstPageGroup_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtGroupName->setText(item->text(MemGroup));
    ui->txtPagingNo->setText(item->text(MemCalling));
    ui->txtPagerNo1->setText(item->text(MemPager));
    shownMember_.Take(item, item->text(MemId), RS::GroupMemberRowSql(item->text(MemId)),
                      QStringLiteral("tbPagingGroupDetail"), MemberName(item));
    shownMember_.seen = MemberAsListed(item);
}

Module_Common::RowsSeen frmEscalation::MemberAsListed(const QTreeWidgetItem* row)
{
    // The list's fields: ID, group, calling number, pager, then the name of the pager's entry.
    const Module_Common::RowsSeen listed = Module_Common::RowAsListed(
        row, RS::GroupMemberRowSql(row->text(MemId)), QStringLiteral("tbPagingGroupDetail"));
    const QStringList own = Module_Common::FieldsOf(listed.rows.value(0)).mid(0, MemPager);
    return {listed.sql, {own.join(QLatin1Char('\t'))}, listed.table, listed.captions.mid(0, MemPager)};
}

void frmEscalation::cmdAdd1_Click()
{
    if (!MayEdit(false))
        return;
    const QScopedValueRollback<bool> guard(busy_, true);
    // (A group left blank is told as the Add's other blank boxes are.)
    if (!ui->txtGroupName->text().trimmed().isEmpty() && !RS::ValidGroupName(ui->txtGroupName->text())) {
        Module_Common::ShowPlainBox(QStringLiteral("Please use the _ as the first character"), this);
        return;
    }
    BusyCursor busy;
    const QString group = ui->txtGroupName->text().trimmed();
    const QString pager = ui->txtPagerNo1->text().trimmed();
    const auto reload = [this, group] {
        ReloadChooseGroup(QString());
        ui->cboChooseGroup->setEditText(group);
        cboChooseGroup_Click();
    };
    if (!Module_Common::AddUnlessKeyStored(
            this, QStringLiteral("frmEscalation - Insert tbPagingGroupDetail : "), MemberKey(group, pager, QString()),
            {RS::GroupMemberInsert(group, ui->txtPagingNo->text().trimmed(), pager)}, [this, &reload] {
                const TypedKept typed{ui->txtGroupName, ui->txtPagingNo, ui->txtPagerNo1};
                reload();
            }))
        return;
    reload();
}

void frmEscalation::cmdDelete1_Click()
{
    if (!MayEdit(false))
        return;
    const QScopedValueRollback<bool> guard(busy_, true);
    BusyCursor busy;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstPageGroup);
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(MemId);
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    for (const QTreeWidgetItem* row : rows) {
        guards << MemberAsListed(row);
        whats << MemberName(row);
    }
    bool changed = false;
    if (!Module_Common::SaveRowsUnlessChanged(this, QStringLiteral("frmEscalation - Delete tbPagingGroupDetail : "),
                                              guards, RS::GroupMemberDelete(ids), whats, &changed,
                                              Module_Common::BatchedDeleteCounts(ids.size())) &&
        !changed)
        return;
    cboChooseGroup_Click();
}

void frmEscalation::cmdUpdate1_Click()
{
    if (!MayEdit(false))
        return;
    const QScopedValueRollback<bool> guard(busy_, true);
    BusyCursor busy;
    const QString label = QStringLiteral("frmEscalation - Update tbPagingGroupDetail : ");
    QTreeWidgetItem* row = ui->lstPageGroup->currentItem();
    if (!row || !row->isSelected()) {
        Module_Common::ReportNotSaved(this, label, 91, Module_Main::CaptionText(1772, QStringLiteral("No member of a group is selected")));
        return;
    }
    // The boxes show the chosen member: not one the list's current row moved to since.
    if (!shownMember_.Shows(row->text(MemId))) {
        Module_Common::ReportNotSaved(this, label, Module_Common::ErrNo::InvalidArgument,
                                      Module_Common::NotReadReason(MemberName(row)));
        return;
    }
    // The member as the boxes show it: another station may have changed or deleted it since, or
    // made the pager the boxes give it a member of its group.
    const QString pager = ui->txtPagerNo1->text().trimmed();
    bool changed = false;
    bool saved = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        saved = Module_Common::UpdateUnlessKeyStored(
            this, label, MemberKey(row->text(MemGroup).trimmed(), pager, shownMember_.key), {shownMember_.seen},
            {RS::GroupMemberUpdate(shownMember_.key, shownMember_.AsStored(MemCalling, ui->txtPagingNo->text().trimmed()),
                                   shownMember_.AsStored(MemPager, pager))},
            shownMember_.what,
            &changed, {1}, [this] {
                const TypedKept typed{ui->txtPagingNo, ui->txtPagerNo1};
                cboChooseGroup_Click();
                shownMember_.Reselect(ui->lstPageGroup, MemId);
            });
    }
    if (!saved && !changed)
        return;
    cboChooseGroup_Click();
    ShowStoredMember();
}

QString frmEscalation::MemberName(const QTreeWidgetItem* row)
{
    return RowNames::GroupMember(row->text(MemPager).trimmed(), row->text(MemGroup).trimmed());
}
