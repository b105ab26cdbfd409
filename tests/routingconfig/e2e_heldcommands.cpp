// A command given to an editor while its Update waits for another station's lock, during which
// that station changes the row being updated: the Update is refused and the boxes show the stored
// row; the command given meanwhile (a Delete, clicked or with its access key, or a second Update)
// was given on what the window showed before, and is not done: one line names it and says why, and
// the row another station changed stays as it stored it. Every editor of listed rows, on both
// database roads.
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
    const QString named = QStringLiteral("The command \"") + Bare(caption);
    EXPECT_TRUE(told.at(1).startsWith(named)) << told.at(1).toStdString();
    EXPECT_TRUE(told.at(1).contains(QStringLiteral("\" was not done: you gave it while the program waited, and \"") +
                                    window_->windowTitle().trimmed() + QStringLiteral("\" has changed what it shows since.")))
        << told.at(1).toStdString();
    EXPECT_FALSE(told.at(1).contains(u'\n')) << "one line";
    // The other station's row stays as it stored it.
    EXPECT_EQ(Value(count), rowsBefore);
    EXPECT_NE(op.Row(c.list, c.changedColumn, QLatin1String(c.changedText)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldCommand,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(Editors()),
                                            ::testing::Values(Given::DeleteClicked, Given::DeleteKeys,
                                                              Given::UpdateAgain)),
                         Name);

} // namespace e2e_heldcommands
