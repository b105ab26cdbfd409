#include "routingconfig/frmeditjob.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmeditjob.h"

#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/textboxes.h"
#include "routingconfig/routingstatements.h"
#include "routingconfig/routingwindowutil.h"

#include <QKeyEvent>

#include <algorithm>

namespace RS = RoutingStatements;
using EditorWidgets::BusyCursor;

namespace {

enum Column { ColId = 1, ColGroup = 2, ColDesc = 3, ColCode = 4 };

// The catalogue keeps a description of at most this many characters. A longer one is refused,
// never cut: it stays in its box for the person to shorten.
constexpr int kDescriptionMax = 255;

bool DescriptionRefused(QWidget* window, QLineEdit* box)
{
    const QString text = box->text().trimmed();
    const int length = Module_Common::CharacterCount(text);
    // A letter with many marks is one character but takes the column's room of each of them.
    if (length <= kDescriptionMax && text.size() <= kDescriptionMax)
        return false;
    const QString told =
        length > kDescriptionMax
            ? QStringLiteral("The description holds %1 characters; a job code's description holds at most %2. "
                             "Nothing was saved: shorten it and save again.")
                  .arg(length)
                  .arg(kDescriptionMax)
            : QStringLiteral("The description's %1 characters take %2 places; a job code's description holds at "
                             "most %3 (an emoji, or a letter with its accents, takes more than one). Nothing was "
                             "saved: shorten it and save again.")
                  .arg(length)
                  .arg(text.size())
                  .arg(kDescriptionMax);
    Module_Common::ShowErrorBox(told, window);
    box->setFocus();
    return true;
}

} // namespace

frmEditJob::frmEditJob(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmEditJob>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimits({{ui->txtCode, 5}, {ui->txtGroup, 50}});
    EditorWidgets::SetColumnTwips(ui->lstJob, {15, 15, 2500, 5000, 1440});
    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmEditJob::cmdAdd_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &frmEditJob::Command1_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmEditJob::cmdDelete_Click);
    connect(ui->lstJob, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstJob_ItemClick(item); });
    ui->txtCode->installEventFilter(this);
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 887}, {"lblCode", -1, 741}, {"lblGroup", -1, 766}, {"lblDesc", -1, 765}, {"lblTimer1", -1, 888}, {"lblTimer2", -1, 889}, {"lblTimer3", -1, 890}, {"lblTimer4", -1, 891}, {"lblTimer5", -1, 892}, {"lblTimer6", -1, 893}, {"cmdAdd", -1, 873}, {"Command1", -1, 875}, {"cmdDelete", -1, 874}, {"fraExpire", -1, 894}, {"lstJob", 2, 766}, {"lstJob", 3, 765}, {"lstJob", 4, 741}});
}

frmEditJob::~frmEditJob() = default;

void frmEditJob::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmEditJob::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    BusyCursor busy;
    RoutingWindowUtil::TakeProgramIcon(this);
    EditorWidgets::AttachHeaderSort(ui->lstJob);
    Module_Common::ConnectDB();
    ReloadList();
}

void frmEditJob::ReloadList()
{
    ui->lstJob->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(RS::JobListSql(), rs, err)) {
        Module_Common::RecordsetToListView(ui->lstJob, &rs, true, false);
        rs.Close();
    }
}

QList<QLineEdit*> frmEditJob::LevelBoxes() const
{
    return {ui->txtTimer1, ui->txtTimer2, ui->txtTimer3, ui->txtTimer4, ui->txtTimer5, ui->txtTimer6};
}

void frmEditJob::ClearLevels()
{
    for (QLineEdit* box : LevelBoxes())
        box->clear();
    // The boxes show no stored code any more: a code typed from here on was not seen as stored.
    seenCode_.clear();
    storedCode_.clear();
    seen_.clear();
    chosenRow_.clear();
    listedOfCode_ = 0;
}

void frmEditJob::FillFromRow(const QTreeWidgetItem* row)
{
    ClearLevels();
    const QString code = row->text(ColCode).trimmed();
    ui->txtCode->setText(row->text(ColCode));
    ui->txtGroup->setText(row->text(ColGroup));
    ui->txtDesc->setText(row->text(ColDesc));
    ui->txtID->setText(row->text(ColId));
    // What an Update checks is what the boxes show: the catalogue row as the list holds it, and
    // the levels as this one read gives them to the boxes.
    seenCode_ = code;
    // The catalogue row is found by its code as stored (the list shows it trimmed).
    storedCode_ = Module_Common::StoredField(row, ColCode - 1);
    Module_Common::RowsSeen levels;
    Module_Common::ReadResult read =
        Module_Common::ReadRowsSeen(RS::ExpiryLevelsOfCodeSql(code), QStringLiteral("tbJobExpireByJob"), levels);
    // A change there is told by the captions the window shows its fields under.
    levels.captions = {QStringLiteral("Level"), QStringLiteral("Minutes")};
    seen_ = {Module_Common::RowAsListed(row, RS::JobByCodeSql(storedCode_), QStringLiteral("tbJobInput")), levels};
    chosenRow_ = Module_Common::FieldsOf(seen_.first().rows.value(0));
    for (int i = 0; i < ui->lstJob->topLevelItemCount(); ++i)
        listedOfCode_ += ui->lstJob->topLevelItem(i)->text(ColCode).trimmed() == code ? 1 : 0;
    const QList<QLineEdit*> boxes = LevelBoxes();
    for (const QString& stored : levels.rows) {
        const QStringList fields = Module_Common::FieldsOf(stored);
        const qint32 level = Module_Common::ToLong(fields.value(0));
        if (level >= 1 && level <= 6)
            boxes.at(level - 1)->setText(fields.value(1));
    }
}

void frmEditJob::ShowStoredAfterRefusal()
{
    // Deleted there: nothing stored is shown any more.
    if (!ShowStored(seenCode_))
        ClearLevels();
}

bool frmEditJob::ShowStored(const QString& code)
{
    ReloadList();
    for (int i = 0; i < ui->lstJob->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ui->lstJob->topLevelItem(i);
        if (row->text(ColCode).trimmed() == code) {
            FillFromRow(row);
            return true;
        }
    }
    return false;
}

void frmEditJob::ClearBoxes()
{
    ClearLevels();
    for (QLineEdit* box : {ui->txtCode, ui->txtGroup, ui->txtDesc, ui->txtID})
        box->clear();
}

bool frmEditJob::RefuseNotRead(const QString& code)
{
    // An Update or Delete acts only on the code the boxes were filled with from the database.
    if (!code.isEmpty() && seenCode_ == code)
        return false;
    bool listed = false;
    for (int i = 0; i < ui->lstJob->topLevelItemCount() && !listed; ++i)
        listed = ui->lstJob->topLevelItem(i)->text(ColCode).trimmed() == code;
    if (!listed)
        Module_Common::ShowPlainBox(QStringLiteral("Job number not found !"), this);
    else
        Module_Common::ShowErrorBox(
            Module_Common::NotSavedText(Module_Common::NotReadReason(RowNames::JobCode(code))), this);
    ui->lstJob->setFocus();
    return true;
}

void frmEditJob::lstJob_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    FillFromRow(item);
}

bool frmEditJob::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->txtCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            txtCode_Enter();
    }
    return QWidget::eventFilter(watched, event);
}

void frmEditJob::txtCode_Enter()
{
    const QString code = ui->txtCode->text();
    for (int i = 0; i < ui->lstJob->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstJob->topLevelItem(i);
        if (row->text(ColCode) != code)
            continue;
        FillFromRow(row);
        ui->txtTimer1->setFocus();
        return;
    }
    Module_Common::ShowPlainBox(QStringLiteral("Job number not found !"), this);
    ui->txtCode->clear();
    ui->txtCode->setFocus();
}

bool frmEditJob::ReadLevels(QList<std::optional<int>>& minutes)
{
    QStringList texts;
    for (QLineEdit* box : LevelBoxes())
        texts << box->text();
    int bad = 0;
    if (RS::ParseExpiryBoxes(texts, minutes, &bad))
        return true;
    Module_Common::ShowPlainBox(
        QStringLiteral("The expiry time of level %1 must be a whole number of minutes.").arg(bad), this);
    LevelBoxes().at(bad - 1)->setFocus();
    LevelBoxes().at(bad - 1)->selectAll();
    return false;
}

void frmEditJob::cmdAdd_Click()
{
    if (DescriptionRefused(this, ui->txtDesc))
        return;
    QList<std::optional<int>> minutes;
    if (!ReadLevels(minutes))
        return;
    BusyCursor busy;
    const QString code = ui->txtCode->text().trimmed();
    const QString sql = RS::JobInsert(code, ui->txtGroup->text().trimmed(), ui->txtDesc->text().trimmed());
    // The code is looked for inside the write: two stations adding it at once store it once.
    const Module_Common::NewRowKey key{RS::JobByCodeSql(code), QStringLiteral("tbJobInput"),
                                       RowNames::JobCode(code),
                                       Module_Common::ListHoldsRow(ui->lstJob, {{ColCode, code}})};
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmEditJob - Add"), key,
                                           QStringList{sql} + RS::ExpiryRewrite(code, minutes),
                                           [this] { ReloadList(); }))
        return;
    Module_Common::WriteLog(QStringLiteral("JobCode Add ") + sql);
    // The boxes hold the code as stored: an Update now is checked against it.
    if (!ShowStored(code))
        ClearLevels();
}

void frmEditJob::Command1_Click()
{
    if (DescriptionRefused(this, ui->txtDesc))
        return;
    QList<std::optional<int>> minutes;
    if (!ReadLevels(minutes))
        return;
    BusyCursor busy;
    const QString code = ui->txtCode->text().trimmed();
    const QString label = QStringLiteral("frmEditJob - Update");
    if (RefuseNotRead(code))
        return;
    // A code the list shows more than once: the row chosen alone is changed.
    if (listedOfCode_ > 1) {
        SaveChosenRowOfCode(false, minutes);
        return;
    }
    const QString sql = RS::JobUpdate(storedCode_, ui->txtGroup->text().trimmed(), ui->txtDesc->text().trimmed());
    // Checked in the change itself: deleted or changed at another station since, the box says so
    // and the boxes show what is stored.
    bool changed = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        if (!Module_Common::SaveUnlessChanged(this, label, seen_,
                                              QStringList{sql} + RS::ExpiryRewrite(code, minutes),
                                              RowNames::JobCode(code), &changed, {1})) {
            if (changed)
                ShowStoredAfterRefusal();
            return;
        }
    }
    Module_Common::WriteLog(QStringLiteral("JobCode Updated ") + sql);
    // The boxes hold the code as saved: the next Update is checked against it.
    if (!ShowStored(code))
        ClearLevels();
}

void frmEditJob::cmdDelete_Click()
{
    BusyCursor busy;
    const QString code = ui->txtCode->text().trimmed();
    const QString label = QStringLiteral("frmEditJob - Deleted");
    if (RefuseNotRead(code))
        return;
    if (listedOfCode_ > 1) {
        SaveChosenRowOfCode(true, {});
        return;
    }
    const QString sql = RS::JobDelete(storedCode_);
    // Deleted only as it was shown.
    bool changed = false;
    {
        Module_Common::RefillAfterRefusal refill(this);
        if (!Module_Common::SaveUnlessChanged(this, label, seen_, {sql, RS::ExpiryDelete(code)},
                                              RowNames::JobCode(code), &changed, {1})) {
            if (changed)
                ShowStoredAfterRefusal();
            return;
        }
    }
    Module_Common::WriteLog(QStringLiteral("JobCode Deleted ") + sql);
    ReloadList();
    ClearBoxes();
}

bool frmEditJob::SaveChosenRowOfCode(bool remove, const QList<std::optional<int>>& minutes)
{
    const QString code = seenCode_;
    const QString listed = chosenRow_.join(QLatin1Char('\t'));
    // The rows identical to the chosen one are one row to the person: the guard reads them all.
    int equal = 0;
    for (int i = 0; i < ui->lstJob->topLevelItemCount(); ++i)
        equal +=
            ui->lstJob->topLevelItem(i)->data(0, Module_Common::LoadedRowRole).toString() == listed ? 1 : 0;
    equal = std::max(equal, 1);
    Module_Common::RowsSeen row = seen_.first();
    row.sql = RS::JobRowSql(chosenRow_);
    row.rows = QStringList(equal, listed);
    const QString what =
        RowNames::JobCodeRow(code, chosenRow_.value(1).trimmed(), chosenRow_.value(2).trimmed());
    QList<int> counts;
    QStringList statements =
        RS::JobRowReplace(chosenRow_, equal,
                          remove ? std::nullopt
                                 : std::optional<QPair<QString, QString>>(
                                       {ui->txtGroup->text().trimmed(), ui->txtDesc->text().trimmed()}),
                          &counts);
    QList<Module_Common::RowsSeen> guards{row};
    if (!remove) {
        // The code's expiry levels are the code's, shared by its rows: rewritten as the boxes show them.
        statements << RS::ExpiryRewrite(code, minutes);
        guards << seen_.value(1);
    }
    bool changed = false;
    if (!Module_Common::SaveUnlessChanged(
            this, remove ? QStringLiteral("frmEditJob - Deleted") : QStringLiteral("frmEditJob - Update"),
            guards, statements, what, &changed, counts)) {
        if (changed)
            ShowStoredAfterRefusal();
        return false;
    }
    Module_Common::WriteLog(
        (remove ? QStringLiteral("JobCode Deleted ") : QStringLiteral("JobCode Updated ")) +
        statements.join(QStringLiteral("; ")));
    // Said after the save: the other rows of the code were left as they are.
    const int others = listedOfCode_ - 1;
    const QString told =
        QStringLiteral(
            "The job code %1 is stored %2 times. Only the row chosen (group %3, \"%4\") was %5; the "
            "other %6 of the code %7 as %8.")
            .arg(code)
            .arg(others + 1)
            .arg(chosenRow_.value(1).trimmed(), chosenRow_.value(2).trimmed(),
                 remove ? QStringLiteral("deleted") : QStringLiteral("updated"),
                 others == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                 others == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                 others == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    ReloadList();
    ClearLevels();
    Module_Common::ShowPlainBox(told, this);
    return true;
}
