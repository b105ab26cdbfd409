// A click on a row of the job list's model held during a wait finds its row by the row's key (the
// key field of its record) once the wait is over. The place the model kept for the row is taken
// only while the row there still has that key: a merge told that the records keep their keys, by a
// caller whose look at them is out of date, leaves that place to another record, and the click goes
// to the row of the key clicked wherever it stands now.
#include "foundation/recordset.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/listmodels.h"
#include "testsupport.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace test_heldrowkey {

std::unique_ptr<Module_Common::Recordset> Jobs(const QStringList& numbers)
{
    QVariantList values;
    for (const QString& n : numbers)
        values << n;
    auto rs = std::make_unique<Module_Common::Recordset>();
    rs->SetData({QStringLiteral("id")}, values);
    return rs;
}

ListModels::RowBuilder JobNumbers()
{
    return [](const Module_Common::Recordset& r) {
        ListModels::Row row;
        row.cells.resize(1);
        row.cells[0].text = r.Text(0);
        return row;
    };
}

// The model's rows in a table view on the screen.
void Show(QTableView& view, ListModel& model)
{
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
}

TEST(HeldRowKey, AClickHeldDuringAWaitLandsOnTheRowOfItsKeyNotOnThePlaceTheModelKept)
{
    ListModel model;
    model.SetColumns({{QStringLiteral("JobID"), QStringLiteral("JobID"), 0, 80}}, {});
    model.Merge(Jobs({QStringLiteral("10007"), QStringLiteral("10008"), QStringLiteral("10009")}), JobNumbers(), 0);
    QTableView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, model));
    const QPoint onTheSecondRow = view.visualRect(model.index(1, 0)).center();
    {
        const Module_Common::HeldInput wait;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onTheSecondRow);
        ASSERT_NE(view.currentIndex().row(), 1) << "the click was not held";
        // Another station's change: 10009 now comes before 10008, the caller's word notwithstanding.
        model.Merge(Jobs({QStringLiteral("10007"), QStringLiteral("10009"), QStringLiteral("10008")}), JobNumbers(),
                    0, true);
        ASSERT_EQ(model.Text(1, 0), QStringLiteral("10009"));
    }
    const auto chosen = [&] {
        return view.currentIndex().isValid() ? model.Text(view.currentIndex().row(), 0) : QString();
    };
    EXPECT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
    EXPECT_EQ(chosen().toStdString(), "10008") << "the click went to the row the model left in its place";
}

// A click held on a cell whose column the window hides during the wait: the row clicked is no
// longer shown where it was clicked, and the click is not put on the top row in its place (an
// empty cell's place is the list's corner); it is not done, and the person is told.
TEST(HeldRowKey, AClickHeldOnAColumnHiddenDuringTheWaitIsNotDoneAndIsTold)
{
    ListModel model;
    model.SetColumns({{QStringLiteral("JobID"), QStringLiteral("JobID"), 0, 80},
                      {QStringLiteral("Room"), QStringLiteral("Room"), 0, 80}},
                     {});
    model.Merge(Jobs({QStringLiteral("10007"), QStringLiteral("10008"), QStringLiteral("10009")}), JobNumbers(), 0);
    QTableView view;
    ASSERT_NO_FATAL_FAILURE(Show(view, model));
    view.setCurrentIndex(model.index(2, 0));
    MsgBoxSeam::Enable(true);
    MsgBoxSeam::Clear();
    {
        const Module_Common::HeldInput wait;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(model.index(1, 1)).center());
        view.setColumnHidden(1, true);
    }
    EXPECT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
    EXPECT_EQ(view.currentIndex().row(), 2) << "the click went to another row";
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts()[0].startsWith(QStringLiteral("You clicked the row \"10008\"")))
        << MsgBoxSeam::ShownTexts()[0].toStdString();
    MsgBoxSeam::Enable(false);
}

} // namespace test_heldrowkey
