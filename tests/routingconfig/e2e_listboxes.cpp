// The list boxes of the routing editors at the keyboard: each completes what is typed from its
// list, and a text that names no entry of the list is refused at the save in words that name the
// box, with the text kept in the box and the keyboard put back there; nothing is stored.
#include "routingfixture.h"

#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/typeahead.h"
#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"

#include <QPlainTextEdit>
#include <QTabWidget>

#include <cstring>
#include <functional>

namespace e2e_listboxes {

// One box of one window: how the window is opened and its other boxes filled, the box, what is
// typed into it, the save button, and the rows a save would have added to.
struct Case {
    const char* name;
    std::function<QWidget*()> open;
    const char* box;
    const char* typed;
    const char* save;
    const char* count;
    const char* label; // the box's name, as the refusal says it
};

class ListBoxesAtTheKeyboard : public OwnedWindowFixture {
protected:
    template <typename W>
    std::function<QWidget*()> Opener(std::function<void(Hands<W>&)> fill)
    {
        return [this, fill] {
            Hands<W> op = Open<W>();
            fill(op);
            return static_cast<QWidget*>(op.w);
        };
    }
    std::vector<Case> Cases()
    {
        return {
            {"speed dial, pager group",
             Opener<frmAdhocSpeedDial>([](Hands<frmAdhocSpeedDial>& op) {
                 op.Type("txtCode", QStringLiteral("104"));
                 QTest::keyClicks(op.template Control<QPlainTextEdit>("txtMessage"), QStringLiteral("Lift 2"));
                 op.TypeCombo("cboProperty", QStringLiteral("Harbour Tower"));
             }),
             "cboPager", "Zz", "cmdAdd", "tbEmergency where code = '104'", "Page"},
            {"speed dial, property",
             Opener<frmAdhocSpeedDial>([](Hands<frmAdhocSpeedDial>& op) {
                 op.Type("txtCode", QStringLiteral("104"));
                 QTest::keyClicks(op.template Control<QPlainTextEdit>("txtMessage"), QStringLiteral("Lift 2"));
             }),
             "cboProperty", "Harbour Towers", "cmdAdd", "tbEmergency where code = '104'", "Property"},
            {"paging directory, department",
             Opener<frmEscalation>([](Hands<frmEscalation>& op) {
                 op.Type("txtPagerNo", QStringLiteral("3199"));
                 op.Type("txtPagingNumber", QStringLiteral("60-3199"));
                 op.Type("txtDescription", QStringLiteral("Uma Patel"));
                 op.TypeCombo("cboProperty", QStringLiteral("Harbour Tower"));
             }),
             "cboDepartment", "Nowhere", "cmdAdd", "tbPagingGroup where sPagerNo = '3199'", "Department"},
            {"schedule, job code",
             Opener<frmScheduleJob>([](Hands<frmScheduleJob>& op) {
                 op.TypeCombo("cboCategory", QStringLiteral("Rounds"));
             }),
             "cboJobCode", "9x", "cmdAdd", "tbPM", "Job Code"},
            {"schedule, interval",
             Opener<frmScheduleJob>([](Hands<frmScheduleJob>& op) {
                 op.TypeCombo("cboCategory", QStringLiteral("Rounds"));
                 op.TypeCombo("cboJobCode", QStringLiteral("3001"));
                 op.TypeCombo("cboLocation", QStringLiteral("1205"));
             }),
             "cboInterval", "Hourly", "cmdAdd", "tbPM", "Interval"},
            {"assign room, attendant's title",
             Opener<frmAssignRoom>([](Hands<frmAssignRoom>& op) {
                 op.Type("txtRAName", QStringLiteral("Siti Noor"));
                 op.Type("txtRAFloor", QStringLiteral("2"));
             }),
             "cboRATitle", "99x", "cmdStaffAdd", "tbAssignRA where RAName = 'Siti Noor'", "Title"},
        };
    }
};

TEST_P(ListBoxesAtTheKeyboard, ATextNoEntryNamesIsRefusedAtTheSave)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QString before = Value(QStringLiteral("select count(*) from ") + QLatin1String(c.count));
        QWidget* w = c.open();
        Hands<QWidget> op{w};
        QComboBox* box = op.Combo(c.box);
        ASSERT_NE(box, nullptr);
        // Typed at the box, key by key: the text stays as typed, in red, naming no entry.
        op.TypeCombo(c.box, QLatin1String(c.typed));
        EXPECT_EQ(box->currentText(), QLatin1String(c.typed));
        op.Click(c.save);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{ListBoxes::UnmatchedText(QLatin1String(c.typed), QLatin1String(c.label))});
        EXPECT_EQ(Value(QStringLiteral("select count(*) from ") + QLatin1String(c.count)), before);
        EXPECT_EQ(box->currentText(), QLatin1String(c.typed));
        EXPECT_TRUE(TestSupport::WaitFor([box] { return box->hasFocus(); }));
        window_.reset();
    }
}

// A box completes from its list as it is typed, whatever the case of the keys; a key that
// continues no entry is kept as typed, in red, with the bell.
TEST_P(ListBoxesAtTheKeyboard, EveryBoxCompletesFromItsList)
{
    struct Completion {
        const char* box;
        const char* typed;
        const char* shown;
    };
    const std::vector<std::pair<std::function<QWidget*()>, std::vector<Completion>>> windows = {
        {Opener<frmAdhocSpeedDial>([](Hands<frmAdhocSpeedDial>&) {}),
         {{"cboProperty", "ga", "Garden Wing"}, {"cboPager", "_g", "_GW Engineering"}}},
        {Opener<frmEscalation>([](Hands<frmEscalation>&) {}),
         {{"cboProperty", "har", "Harbour Tower"}, {"cboDepartment", "hou", "Housekeeping"}}},
        {Opener<frmScheduleJob>([](Hands<frmScheduleJob>&) {}),
         {{"cboInterval", "we", "Weekly"}, {"cboStatus", "2", "2 -Inactive"}, {"cboIntervalType", "2", "2 -After Completion"}}},
        {Opener<frmAssignRoom>([](Hands<frmAssignRoom>&) {}), {{"cboRAProperty", "gar", "Garden Wing"}}},
    };
    for (const auto& [open, completions] : windows) {
        QWidget* w = open();
        Hands<QWidget> op{w};
        for (const Completion& c : completions) {
            SCOPED_TRACE(c.box);
            QComboBox* box = op.Combo(c.box);
            ASSERT_NE(box, nullptr);
            op.TypeCombo(c.box, QLatin1String(c.typed));
            EXPECT_EQ(box->currentText(), QLatin1String(c.shown));
            EXPECT_EQ(box->lineEdit()->selectedText(), QString::fromLatin1(c.shown).mid(int(strlen(c.typed))));
            // A key that continues no entry rings the bell; the text stays as typed, in red.
            const int bells = ListTypeAhead::BellsRung();
            Keyboard::Type(QStringLiteral("~"));
            EXPECT_EQ(box->currentText(), QLatin1String(c.typed) + QLatin1Char('~'));
            EXPECT_EQ(ListTypeAhead::BellsRung(), bells + 1);
            EXPECT_TRUE(box->property("refused").toBool());
        }
        window_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ListBoxesAtTheKeyboard, Roads::Both(), Roads::Name);

} // namespace e2e_listboxes
