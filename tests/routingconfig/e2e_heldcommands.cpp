// A command given to an editor while its Update waits for another station's lock, during which
// that station changes the row being updated: the Update is refused and the boxes show the stored
// row; the command given meanwhile (a Delete, clicked or with its access key, or a second Update)
// was given on what the window showed before, and is not done: one line names it and says why, and
// the row another station changed stays as it stored it. Every editor of listed rows, on both
// database roads. And in the speed dials, a command given while an Update waits is done when the
// list read again after it shows the very rows it showed, the same row chosen.
#include "roweditors.h"
#include "routingfixture.h"
#include "whileitwaits.h"

#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "housekeeping/frmitemcatalogue.h"
#include "messaging/frmdmcodeinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>

#include <ostream>
#include <tuple>
#include <vector>

namespace e2e_heldcommands {

using RowEditors::RowEditor;

// The duty-manager codes and the linen items: their editors are of the same kind.
const RowEditor kOtherEditors[] = {
    {"DutyManagerCode", [] { return static_cast<QWidget*>(new frmDMCodeInput()); }, -1, "lstCode", 4,
     "Airport transfer", "cmdUpdate", "cmdDelete",
     "UPDATE tbDMCode SET Dept = 'Bell Desk' WHERE Items = 'Airport transfer'", 3, "Bell Desk",
     "DELETE FROM tbDMCode WHERE Items = 'Airport transfer'", "tbDMCode", "", nullptr},
    {"LinenItem", [] { return static_cast<QWidget*>(new frmItemCatalogue(Housekeeping::ItemKind::Linen)); }, -1,
     "lstLinen", 2, "Hand Towel", "cmdUpdate", "cmdDelete",
     "UPDATE tbLinenItem SET itemDesc = 'Hand Towel (white)' WHERE itemDesc = 'Hand Towel'", 2,
     "Hand Towel (white)", "DELETE FROM tbLinenItem WHERE itemDesc = 'Hand Towel'", "tbLinenItem", "", nullptr},
};

std::vector<RowEditor> Editors()
{
    std::vector<RowEditor> all(std::begin(RowEditors::kRowEditors), std::end(RowEditors::kRowEditors));
    all.insert(all.end(), std::begin(kOtherEditors), std::end(kOtherEditors));
    return all;
}

// What the person gives during the Update's wait.
enum class Given { DeleteClicked, DeleteKeys, UpdateAgain };

using Param = std::tuple<Roads::Road, RowEditor, Given>;

std::string Name(const ::testing::TestParamInfo<Param>& info)
{
    const Given g = std::get<2>(info.param);
    return std::string(std::get<0>(info.param) == Roads::Road::SQLite ? "SQLite_" : "Odbc_") +
           std::get<1>(info.param).name +
           (g == Given::DeleteClicked ? "_DeleteClicked" : g == Given::DeleteKeys ? "_DeleteByItsKeys" : "_UpdateAgain");
}

// A caption as the person reads it: its access-key mark taken out.
QString Bare(const QString& caption)
{
    return QString(caption).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))).trimmed();
}

// The one line that tells the command of `caption` was not done, as `window` had changed.
void ExpectToldNotDone(const QString& told, const QString& caption, const QString& window)
{
    EXPECT_TRUE(told.startsWith(QStringLiteral("The command \"") + Bare(caption))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\" was not done: you gave it while the program waited, and \"") +
                              window.trimmed() + QStringLiteral("\" has changed what it shows since.")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(u'\n')) << "one line";
}

using HeldCommand = RowEditors::StationWindow<Param>;

TEST_P(HeldCommand, ACommandGivenDuringAnUpdatesWaitIsNotDoneOnceTheBoxesShowTheStoredRow)
{
    const auto& [road, c, given] = GetParam();
    Globals::Workstation.LockWaitSeconds = 60; // the other station lets go once the command is given
    Hands<QWidget> op = ShowOnItsRow(c);
    ASSERT_NE(op.Row(c.list, c.column, QLatin1String(c.row)), nullptr);
    const QString count = QStringLiteral("select count(*) from ") + QLatin1String(c.table);
    const QString rowsBefore = Value(count);

    QAbstractButton* command = op.Button(given == Given::UpdateAgain ? c.update : c.remove);
    ASSERT_NE(command, nullptr);
    const QString caption = command->text();
    MsgBoxSeam::Clear();
    // Another station changes the row inside its lock; the command is given during the wait.
    const auto other = Roads::HoldAgainstReaders(road, dbFile_, QLatin1String(c.table), 120000,
                                                 [&c](const Roads::LockHolder::Runner& run) {
                                                     EXPECT_TRUE(run(QString::fromLatin1(c.changed), nullptr)) << c.changed;
                                                 });
    Roads::WhileItWaits person(*other, [&] {
        if (given == Given::DeleteKeys) {
            const qsizetype mark = caption.indexOf(QLatin1Char('&'));
            ASSERT_GE(mark, 0) << caption.toStdString();
            Keyboard::Key(Qt::Key(caption.at(mark + 1).toUpper().unicode()), Qt::AltModifier);
        } else {
            QTest::mouseClick(command, Qt::LeftButton);
        }
    });
    op.Click(c.update);
    other->Join();
    ASSERT_TRUE(person.Acted()) << "the Update never waited";
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));

    // The refusal, then the command given meanwhile told as not done.
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.at(0).contains(QStringLiteral(" was changed at another station since "))) << told.at(0).toStdString();
    ExpectToldNotDone(told.at(1), caption, window_->windowTitle());
    // The other station's row stays as it stored it.
    EXPECT_EQ(Value(count), rowsBefore);
    EXPECT_NE(op.Row(c.list, c.changedColumn, QLatin1String(c.changedText)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldCommand,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(Editors()),
                                            ::testing::Values(Given::DeleteClicked, Given::DeleteKeys,
                                                              Given::UpdateAgain)),
                         Name);

// What another station does inside its lock while the speed dials' Update of the chosen row
// waits (the Update changes nothing of it), and whether the command given meanwhile is then done:
// the list read again after the Update is what it showed (the very rows, the same row chosen
// again), or shows one more row, which the other station moved to the property listed.
struct Refill {
    const char* name;
    const char* other; // the other station's statement
    Given given;
    bool done;
};
void PrintTo(const Refill& c, std::ostream* os) { *os << c.name; }

const Refill kRefills[] = {
    {"SameRows_DeleteIsDone", "UPDATE tbEmergency SET sMessage = 'none' WHERE code = 'none'", Given::DeleteClicked,
     true},
    {"SameRows_SecondUpdateIsDone", "UPDATE tbEmergency SET sMessage = 'none' WHERE code = 'none'",
     Given::UpdateAgain, true},
    {"AnotherRowChanged_DeleteIsNotDone",
     "UPDATE tbEmergency SET sProperty = 'Harbour Tower' WHERE sPageGroup = '_GW Engineering'",
     Given::DeleteClicked, false},
};

using RefillParam = std::tuple<Roads::Road, Refill>;
using HeldThroughARefill = RowEditors::StationWindow<RefillParam>;

TEST_P(HeldThroughARefill, ACommandIsDoneOnlyWhenTheListReadAgainShowsWhatItShowed)
{
    const auto& [road, c] = GetParam();
    const RowEditor& dials = RowEditors::kRowEditors[0];
    Globals::Workstation.LockWaitSeconds = 60; // the other station lets go once the command is given
    Hands<QWidget> op = ShowOnItsRow(dials);
    ASSERT_NE(op.Row(dials.list, dials.column, QLatin1String(dials.row)), nullptr);
    // A first Update: the list shows the speed dials of the row's property from then on.
    op.Click(dials.update);
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
    ASSERT_NE(op.Row(dials.list, dials.column, QLatin1String(dials.row)), nullptr);
    const QString count = QStringLiteral("select count(*) from tbEmergency");
    const QString rowsBefore = Value(count);
    QAbstractButton* command = op.Button(c.given == Given::UpdateAgain ? dials.update : dials.remove);
    ASSERT_NE(command, nullptr);
    MsgBoxSeam::Clear();
    const auto other = Roads::HoldAgainstReaders(road, dbFile_, QStringLiteral("tbEmergency"), 120000,
                                                 [&c](const Roads::LockHolder::Runner& run) {
                                                     EXPECT_TRUE(run(QString::fromLatin1(c.other), nullptr)) << c.other;
                                                 });
    Roads::WhileItWaits person(*other, [&] { QTest::mouseClick(command, Qt::LeftButton); });
    op.Click(dials.update);
    other->Join();
    ASSERT_TRUE(person.Acted()) << "the Update never waited";
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));

    const QStringList told = MsgBoxSeam::ShownTexts();
    if (c.done) {
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        const bool deleted = c.given == Given::DeleteClicked;
        EXPECT_EQ(Value(count).toInt(), rowsBefore.toInt() - (deleted ? 1 : 0));
        EXPECT_EQ(op.Row(dials.list, dials.column, QLatin1String(dials.row)) == nullptr, deleted);
    } else {
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        ExpectToldNotDone(told.at(0), command->text(), window_->windowTitle());
        EXPECT_EQ(Value(count), rowsBefore);
        EXPECT_NE(op.Row(dials.list, dials.column, QLatin1String(dials.row)), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldThroughARefill, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kRefills)),
                         [](const ::testing::TestParamInfo<RefillParam>& info) {
                             return Roads::Name(::testing::TestParamInfo<Roads::Road>(std::get<0>(info.param),
                                                                                      info.index)) +
                                    "_" + std::get<1>(info.param).name;
                         });

} // namespace e2e_heldcommands
