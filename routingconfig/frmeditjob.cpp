#include "routingconfig/frmeditjob.h"
#include "foundation/keymeaning.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmeditjob.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/textboxes.h"
#include "routingconfig/routingstatements.h"
#include "routingconfig/routingwindowutil.h"
#include "serverlink/jobstatements.h"

#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <optional>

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
            ? Module_Main::CaptionText(1850, QStringLiteral("The description holds %1 characters; a job code's "
                                                            "description holds at most %2. Nothing was saved: shorten "
                                                            "it and save again."))
                  .arg(length)
                  .arg(kDescriptionMax)
            : Module_Main::CaptionText(1851, QStringLiteral("The description's %1 characters take %2 places; a job "
                                                            "code's description holds at most %3 (an emoji, or a "
                                                            "letter with its accents, takes more than one). Nothing "
                                                            "was saved: shorten it and save again."))
                  .arg(length)
                  .arg(text.size())
                  .arg(kDescriptionMax);
    Module_Common::ShowErrorBox(told, window);
    box->setFocus();
    return true;
}

// A code or description a job could not send is never stored: every job with the code would be
// refused at Send for what the operator there cannot change. code: null at an Update, which keeps
// the code stored.
bool UnsendableRefused(QWidget* window, const QLabel* codeLabel, QLineEdit* code, const QLabel* descLabel,
                       QLineEdit* desc)
{
    QList<RoutingWindowUtil::StoredBox> boxes;
    if (code)
        boxes.append({codeLabel, code});
    boxes.append({descLabel, desc});
    return RoutingWindowUtil::UncarriedRefused(
        window, boxes, JobStatements::StoredText::JobCode,
        Module_Main::CaptionText(1935, QStringLiteral("Every job with the code would be refused at Send.")));
}

// A job code as the catalogue's key compares it: trimmed and without letter case.
bool SameCode(const QString& a, const QString& b) { return Module_Common::SameKey(a, b); }

// The list's row of the code as spelt, else its first row of the code as the key compares.
QTreeWidgetItem* ListedCode(const QTreeWidget* list, const QString& code)
{
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->text(ColCode) == code.trimmed())
            return row;
        if (!found && SameCode(row->text(ColCode), code))
            found = row;
    }
    return found;
}

QString LevelsWhat(const QString& code)
{
    return Module_Main::CaptionText(1304, QStringLiteral("The expiry levels of job code %1")).arg(code);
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
    // The commands' access keys, the same in every language, and the list keys: a row chosen
    // with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(this, {{"cmdAdd", u'A'}, {"Command1", u'U'}, {"cmdDelete", u'D'}});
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

bool frmEditJob::ReloadList() { return ReadList(false); }

bool frmEditJob::ListReadNow() { return listRead_ || ReadList(true); }

bool frmEditJob::ReadList(bool command)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(RS::JobListSql());
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        // The list keeps what it showed (nothing, before a first read): never an empty list for
        // a catalogue that could not be read.
        const QString kept =
            command ? Module_Main::CaptionText(1303, QStringLiteral("Nothing was saved and the boxes keep what you typed; the same command reads the job codes again first."))
            : ui->lstJob->topLevelItemCount() > 0
                ? Module_Main::CaptionText(1301, QStringLiteral("The list shows the job codes as last read; the next Add, Update, Delete or Enter in the Code box reads them again first."))
                : Module_Main::CaptionText(1302, QStringLiteral("The list stays empty until the job codes are read; the next Add, Update, Delete or Enter in the Code box reads them again first."));
        read.Tell(this, Module_Main::CaptionText(1300, QStringLiteral("The job codes")), kept);
        listRead_ = false;
        return false;
    }
    Module_Common::RefillListView(ui->lstJob, rs);
    listRead_ = true;
    return true;
}

QList<QLineEdit*> frmEditJob::LevelBoxes() const
{
    return {ui->txtTimer1, ui->txtTimer2, ui->txtTimer3, ui->txtTimer4, ui->txtTimer5, ui->txtTimer6};
}

void frmEditJob::ForgetShown()
{
    // The boxes show no stored code any more: a code typed from here on was not seen as stored.
    seenCode_.clear();
    seen_.clear();
    levelsRead_ = false;
    ofCode_.clear();
    chosen_ = -1;
}

void frmEditJob::ClearLevels()
{
    for (QLineEdit* box : LevelBoxes())
        box->clear();
    ForgetShown();
}

void frmEditJob::FillFromRow(const QTreeWidgetItem* row)
{
    ClearLevels();
    const QString code = row->text(ColCode).trimmed();
    ui->txtCode->setText(row->text(ColCode));
    ui->txtGroup->setText(row->text(ColGroup));
    ui->txtDesc->setText(row->text(ColDesc));
    ui->txtID->setText(row->text(ColId));
    // What an Update checks is what the boxes show: the rows of the code as the list holds them
    // (any order: a code stored more than once has rows no order tells apart), and the levels as
    // this one read gives them to the boxes.
    seenCode_ = code;
    Module_Common::RowsSeen rows{RS::JobByCodeSql(code), {}, QStringLiteral("tbJobInput"),
                                 Module_Common::ListedCaptions(row), true};
    for (int i = 0; i < ui->lstJob->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* listed = ui->lstJob->topLevelItem(i);
        if (!SameCode(listed->text(ColCode), code))
            continue;
        if (listed == row)
            chosen_ = int(ofCode_.size());
        QStringList stored;
        for (int field = 0; field < 4; ++field)
            stored << Module_Common::StoredField(listed, field);
        const QString fields = listed->data(0, Module_Common::LoadedRowRole).toString();
        ofCode_ << RowOfCode{fields, stored};
        rows.rows << fields;
    }
    seen_ = {rows, Module_Common::RowsSeen{}};
    ReadCodeLevels(false);
}

bool frmEditJob::ReadCodeLevels(bool again)
{
    Module_Common::RowsSeen levels;
    Module_Common::ReadResult read =
        Module_Common::ReadRowsSeen(RS::ExpiryLevelsOfCodeSql(seenCode_), QStringLiteral("tbJobExpireByJob"), levels);
    if (read.Failed()) {
        // Never shown as no levels, nor stored from: Update and Delete read them again first.
        read.Tell(this, LevelsWhat(seenCode_),
                  again ? Module_Main::CaptionText(1306, QStringLiteral("Nothing was saved and the boxes keep what you typed; Update and Delete read the levels again first."))
                        : Module_Main::CaptionText(1305, QStringLiteral("The level boxes stay empty until the levels are read: Update and Delete read them again first, fill in the stored minutes where a box is empty and keep the minutes you typed.")));
        return false;
    }
    // A change there is told by the captions the window shows its fields under.
    levels.captions = {QStringLiteral("Level"), QStringLiteral("Minutes")};
    seen_[1] = levels;
    levelsRead_ = true;
    // Read again: a box left empty shows what is stored (no level is removed that was never
    // shown), and what was typed stays.
    const QList<QLineEdit*> boxes = LevelBoxes();
    for (const QString& stored : levels.rows) {
        const QStringList fields = Module_Common::FieldsOf(stored);
        const qint32 level = Module_Common::ToLong(fields.value(0));
        if (level < 1 || level > 6)
            continue;
        QLineEdit* box = boxes.at(level - 1);
        if (!again || box->text().trimmed().isEmpty())
            box->setText(fields.value(1));
    }
    return true;
}

bool frmEditJob::LevelsReadNow() { return levelsRead_ || seenCode_.isEmpty() || ReadCodeLevels(true); }

void frmEditJob::ShowStoredRow(const std::optional<QString>& listed)
{
    if (!ReloadList()) {
        // Told; the boxes keep what they show, no longer as a row read from the list.
        ForgetShown();
        return;
    }
    for (int i = 0; listed && i < ui->lstJob->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ui->lstJob->topLevelItem(i);
        if (row->data(0, Module_Common::LoadedRowRole).toString() == *listed) {
            FillFromRow(row);
            return;
        }
    }
    // Deleted there: nothing stored is shown any more.
    ClearLevels();
}

void frmEditJob::ShowStored(const QString& code)
{
    if (!ReloadList()) {
        ForgetShown();
        return;
    }
    const QTreeWidgetItem* found = ListedCode(ui->lstJob, code);
    if (found)
        FillFromRow(found);
    else
        ClearLevels();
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
    if (!code.isEmpty() && !seenCode_.isEmpty() && SameCode(seenCode_, code))
        return false;
    if (!ListedCode(ui->lstJob, code))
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
    if (!ListReadNow())
        return;
    QTreeWidgetItem* found = ListedCode(ui->lstJob, ui->txtCode->text());
    if (found) {
        FillFromRow(found);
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
        Module_Main::CaptionText(1770, QStringLiteral("The expiry time of level %1 must be a whole number of minutes."))
            .arg(bad),
        this);
    LevelBoxes().at(bad - 1)->setFocus();
    LevelBoxes().at(bad - 1)->selectAll();
    return false;
}

void frmEditJob::cmdAdd_Click()
{
    if (DescriptionRefused(this, ui->txtDesc) ||
        UnsendableRefused(this, ui->lblCode, ui->txtCode, ui->lblDesc, ui->txtDesc))
        return;
    QList<std::optional<int>> minutes;
    if (!ReadLevels(minutes))
        return;
    BusyCursor busy;
    if (!ListReadNow())
        return;
    const QString code = ui->txtCode->text().trimmed();
    const QString sql = RS::JobInsert(code, ui->txtGroup->text().trimmed(), ui->txtDesc->text().trimmed());
    // The code is looked for inside the write: two stations adding it at once store it once.
    const Module_Common::NewRowKey key{RS::JobByCodeSql(code), QStringLiteral("tbJobInput"),
                                       RowNames::JobCode(code),
                                       Module_Common::ListHoldsRow(ui->lstJob, {{ColCode, code}}),
                                       {},
                                       Module_Common::TypedKey(ui->lstJob, {{ColCode, code}})};
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmEditJob - Add"), key,
                                           QStringList{sql} + RS::ExpiryRewrite(code, minutes),
                                           [this] { ReloadList(); }))
        return;
    Module_Common::WriteLog(QStringLiteral("JobCode Add ") + sql);
    // The boxes hold the code as stored: an Update now is checked against it.
    ShowStored(code);
}

void frmEditJob::Command1_Click()
{
    if (DescriptionRefused(this, ui->txtDesc) || UnsendableRefused(this, ui->lblCode, nullptr, ui->lblDesc, ui->txtDesc))
        return;
    BusyCursor busy;
    if (!ListReadNow())
        return;
    const QString code = ui->txtCode->text().trimmed();
    if (RefuseNotRead(code) || !LevelsReadNow())
        return;
    QList<std::optional<int>> minutes;
    if (!ReadLevels(minutes))
        return;
    // A code the list shows more than once: the row chosen alone is changed.
    if (ofCode_.size() > 1) {
        SaveChosenRowOfCode(false, minutes);
        return;
    }
    const QString sql = RS::JobUpdate(code, GroupAsStored(), DescriptionAsStored());
    // Checked in the change itself: deleted or changed at another station since, the box says so
    // and the boxes show what is stored.
    if (!SaveChosen(QStringLiteral("frmEditJob - Update"), seen_, QStringList{sql} + RS::ExpiryRewrite(code, minutes),
                    {1}))
        return;
    Module_Common::WriteLog(QStringLiteral("JobCode Updated ") + sql);
    // The boxes hold the code as saved: the next Update is checked against it.
    ShowStored(code);
}

void frmEditJob::cmdDelete_Click()
{
    BusyCursor busy;
    if (!ListReadNow())
        return;
    const QString code = ui->txtCode->text().trimmed();
    if (RefuseNotRead(code) || !LevelsReadNow())
        return;
    if (ofCode_.size() > 1) {
        SaveChosenRowOfCode(true, {});
        return;
    }
    const QString sql = RS::JobDelete(code);
    // Deleted only as it was shown.
    if (!SaveChosen(QStringLiteral("frmEditJob - Deleted"), seen_, {sql, RS::ExpiryDelete(code)}, {1}))
        return;
    Module_Common::WriteLog(QStringLiteral("JobCode Deleted ") + sql);
    ReloadList();
    ClearBoxes();
}

std::optional<QString> frmEditJob::ChosenRowNow(const Module_Common::RowsChange& change) const
{
    const QString chosen = ofCode_.value(chosen_).listed;
    // The levels changed, or another row of the code: the row chosen is as it was.
    if (change.guard != 0 || !change.gone.contains(chosen))
        return chosen;
    // Changed there: the one row added with the key (ID) of the one row gone with it.
    const QString id = Module_Common::FieldsOf(chosen).value(0);
    const auto ofId = [&id](const QStringList& rows) {
        QStringList out;
        for (const QString& row : rows)
            if (Module_Common::FieldsOf(row).value(0) == id)
                out << row;
        return out;
    };
    const QStringList added = ofId(change.added);
    if (ofId(change.gone).size() == 1 && added.size() == 1)
        return added.first();
    return std::nullopt;
}

bool frmEditJob::SaveChosen(const QString& label, const QList<Module_Common::RowsSeen>& guards,
                            const QStringList& statements, const QList<int>& rowsChanged)
{
    QString err;
    Module_Common::RowsChange change;
    if (Module_Common::ExecTransactionIfUnchanged(guards, statements, err, &change, nullptr, rowsChanged)) {
        Module_Common::NoteChoiceActedOn(this);
        return true;
    }
    if (!change.Changed()) {
        // Refused by the database: the boxes keep what was typed.
        Module_Common::ReportNotSaved(this, label, err);
        return false;
    }
    Module_Common::NoteChoiceActedOn(this);
    const std::optional<QString> chosen = ChosenRowNow(change);
    {
        std::optional<Module_Common::RefillAfterRefusal> refill;
        if (chosen)
            refill.emplace(this);
        Module_Common::TellChangedElsewhere(this, label, guards, change, {RowNames::JobCode(seenCode_)});
    }
    ShowStoredRow(chosen);
    return false;
}

QString frmEditJob::GroupAsStored() const
{
    const RowOfCode chosen = ofCode_.value(chosen_);
    return Module_Common::FieldAsStored(Module_Common::FieldsOf(chosen.listed), chosen.stored, ColGroup - 1,
                                        ui->txtGroup->text().trimmed());
}

QString frmEditJob::DescriptionAsStored() const
{
    const RowOfCode chosen = ofCode_.value(chosen_);
    return Module_Common::FieldAsStored(Module_Common::FieldsOf(chosen.listed), chosen.stored, ColDesc - 1,
                                        ui->txtDesc->text().trimmed());
}

bool frmEditJob::SaveChosenRowOfCode(bool remove, const QList<std::optional<int>>& minutes)
{
    const QString code = seenCode_;
    const RowOfCode chosen = ofCode_.value(chosen_);
    // The rows of the code the database compares as equal to the chosen one are one row to a
    // statement: the change takes them all and puts the others back as they are stored.
    QList<QStringList> alike;
    int at = -1;
    for (int k = 0; k < ofCode_.size(); ++k) {
        if (!RS::SameJobRow(ofCode_.at(k).stored, chosen.stored))
            continue;
        if (k == chosen_)
            at = int(alike.size());
        alike << ofCode_.at(k).stored;
    }
    const QStringList shown = Module_Common::FieldsOf(chosen.listed);
    QList<int> counts;
    QStringList statements =
        RS::JobRowReplace(alike, at,
                          remove ? std::nullopt
                                 : std::optional<QPair<QString, QString>>(
                                       {GroupAsStored(), DescriptionAsStored()}),
                          &counts);
    QList<Module_Common::RowsSeen> guards{seen_.first()};
    if (!remove) {
        // The code's expiry levels are the code's, shared by its rows: rewritten as the boxes show them.
        statements << RS::ExpiryRewrite(code, minutes);
        guards << seen_.value(1);
    }
    if (!SaveChosen(remove ? QStringLiteral("frmEditJob - Deleted") : QStringLiteral("frmEditJob - Update"), guards,
                    statements, counts))
        return false;
    Module_Common::WriteLog(
        (remove ? QStringLiteral("JobCode Deleted ") : QStringLiteral("JobCode Updated ")) +
        statements.join(QStringLiteral("; ")));
    // Said after the save: the other rows of the code were left as they are.
    const int others = int(ofCode_.size()) - 1;
    using Module_Main::CaptionText;
    const QString told =
        CaptionText(1845, QStringLiteral("The job code %1 is stored %2 times. Only the row chosen (group %3, \"%4\") "
                                         "was %5; the other %6 of the code %7 as %8."))
            .arg(code, QString::number(others + 1), shown.value(1), shown.value(2),
                 remove ? CaptionText(1839, QStringLiteral("deleted")) : CaptionText(1840, QStringLiteral("updated")),
                 others == 1 ? CaptionText(1846, QStringLiteral("row")) : CaptionText(1847, QStringLiteral("rows")),
                 others == 1 ? CaptionText(1848, QStringLiteral("is")) : CaptionText(1849, QStringLiteral("are")),
                 others == 1 ? CaptionText(1843, QStringLiteral("it was")) : CaptionText(1844, QStringLiteral("they were")));
    ReloadList();
    ClearLevels();
    Module_Common::ShowPlainBox(told, this);
    return true;
}
