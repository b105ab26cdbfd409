// The list boxes of the two duty-roster windows and the roster staff list at their save, driven
// by keys and the clipboard as a person does: a text that begins an entry completes to it and is
// what is saved; a text that names no entry is refused in words naming the box, and nothing is
// saved (the text stays in the box with the keyboard), except in the boxes whose text is typed
// (the first roster's attendant, the staff list's property and staff code), which store it as
// typed. On both database roads.
#include "housekeepingfixture.h"
#include "listboxkeys.h"

#include "foundation/widgets/listboxes.h"
#include "housekeeping/frmradatabase.h"
#include "housekeeping/frmroomassignment.h"
#include "housekeeping/housekeepingwindows.h"

namespace e2e_rosterlistboxes {

using ListBoxKeys::By;
using ListBoxKeys::Put;

using ListBoxKeys::Typed;

class RosterListBoxes : public HousekeepingRoadFixture {
protected:
    frmRoomAssignment* OpenRoster(const QString& setting)
    {
        Globals::Workstation.LoadRoomAssignment = setting;
        return OpenShown(&HousekeepingWindows::OpenRoomAssignment, &HousekeepingWindows::RoomAssignment);
    }
    // The boxes typed in order; each must show what it is expected to.
    static void TypeAll(QWidget* w, std::initializer_list<Typed> typed)
    {
        for (const Typed& t : typed) {
            if (!t.box)
                continue;
            QComboBox* box = Control<QComboBox>(w, t.box);
            ASSERT_NE(box, nullptr);
            Put(box, QLatin1String(t.text), t.by);
            EXPECT_EQ(box->currentText(), QLatin1String(t.shown)) << t.box;
        }
    }
    void ExpectRefused(QWidget* w, const Typed& t, const char* label)
    {
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{ListBoxes::UnmatchedText(QLatin1String(t.text), QLatin1String(label))});
        QComboBox* box = Control<QComboBox>(w, t.box);
        EXPECT_EQ(box->currentText(), QLatin1String(t.text));
        EXPECT_TRUE(TestSupport::WaitFor([box] { return box->hasFocus(); }));
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, RosterListBoxes, Roads::Both(), Roads::Name);

TEST_P(RosterListBoxes, BothRostersSaveTheEntryATextBeginsAndRefuseOneNamingNoneByTheBoxName)
{
    struct Case {
        const char* name;
        const char* setting; // "1": the first roster, "0": the second
        Typed property;      // box nullptr: left as the window opened
        Typed attendant;
        const char* label;   // the box refused by name; nullptr: saved, or refused in the words below
        const char* told;    // the words of a refusal of the window's own
        const char* rosterSql;
        QStringList stored; // the rows of rosterSql after the save
    };
    const Case cases[] = {
        {"first, property typed", "1", {"cboAssignRoomProperty", "har", By::Keys, "Harbour Tower"},
         {"cboAssignTo", "3102", By::Keys, "3102"}, nullptr, nullptr,
         "select roomNumber from tbDutyRoster where maid='3102' and roomNumber='1101'", {"1101"}},
        {"first, property pasted in small letters", "1", {"cboAssignRoomProperty", "garden", By::Paste, "Garden Wing"},
         {"cboAssignTo", "3102", By::Keys, "3102"}, nullptr, nullptr,
         "select roomNumber from tbDutyRoster where maid='3102' and roomNumber='1101'", {"1101"}},
        {"first, attendant not listed is stored as typed", "1", {},
         {"cboAssignTo", "3199", By::Keys, "3199"}, nullptr, nullptr,
         "select roomNumber from tbDutyRoster where maid='3199'", {"1101"}},
        {"first, property no entry names", "1", {"cboAssignRoomProperty", "Nowhere", By::Keys, "Nowhere"},
         {"cboAssignTo", "3102", By::Keys, "3102"}, "Property", nullptr,
         "select roomNumber from tbDutyRoster where maid='3102' and roomNumber='1101'", {}},
        {"second, attendant typed", "0", {}, {"cboAssignTo", "chl", By::Keys, "Chloe Lim || 3103"}, nullptr, nullptr,
         "select roomNumber from tbDutyRoster where supervisor='3103' and roomNumber='1101'", {"1101"}},
        {"second, attendant pasted in small letters", "0", {},
         {"cboAssignTo", "chloe lim", By::Paste, "Chloe Lim || 3103"}, nullptr, nullptr,
         "select roomNumber from tbDutyRoster where supervisor='3103' and roomNumber='1101'", {"1101"}},
        {"second, property typed", "0", {"cboAssignRoomProperty", "*", By::Keys, "*"},
         {"cboAssignTo", "chl", By::Keys, "Chloe Lim || 3103"}, nullptr, nullptr,
         "select roomNumber from tbDutyRoster where supervisor='3103' and roomNumber='1101'", {"1101"}},
        // The second window reads the code after "||" of what the box shows: typed in the entry's
        // form, the code is stored as typed; a text without it is refused in the window's words.
        {"second, attendant typed in the entry's form", "0", {},
         {"cboAssignTo", "Zed || 9999", By::Keys, "Zed || 9999"}, nullptr, nullptr,
         "select roomNumber from tbDutyRoster where supervisor='9999'", {"1101"}},
        {"second, attendant no entry names", "0", {}, {"cboAssignTo", "zed", By::Paste, "zed"}, nullptr,
         "Please choose the RA from the list !!!", "select roomNumber from tbDutyRoster where supervisor like '%ed'",
         {}},
        {"second, property no entry names", "0", {"cboAssignRoomProperty", "Nowhere", By::Keys, "Nowhere"},
         {"cboAssignTo", "chl", By::Keys, "Chloe Lim || 3103"}, "Property", nullptr,
         "select roomNumber from tbDutyRoster where supervisor='3103' and roomNumber='1101'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        frmRoomAssignment* w = OpenRoster(QLatin1String(c.setting));
        ASSERT_NE(w, nullptr);
        // The attendant first (Enter on a listed one shows her list), then the property.
        TypeAll(w, {c.attendant});
        if (Control<QComboBox>(w, "cboAssignTo")->findText(QLatin1String(c.attendant.shown)) >= 0)
            Keyboard::Enter();
        TypeAll(w, {c.property});
        const bool refused = c.label || c.told;
        if (!refused) {
            QTreeWidgetItem* room = Row(w, "lstRoom", 1, QStringLiteral("1101"));
            ASSERT_NE(room, nullptr);
            room->setCheckState(0, Qt::Checked);
            Click(w, "cmdSelect");
        }
        Click(w, "cmdSave");
        if (c.label)
            ExpectRefused(w, c.property.box && QLatin1String(c.label) == QLatin1String("Property") ? c.property
                                                                                                  : c.attendant,
                          c.label);
        else if (c.told)
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QLatin1String(c.told)});
        else
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(Rows(QLatin1String(c.rosterSql)), c.stored);
        delete w;
        Direct(QStringLiteral("delete from tbDutyRoster where roomNumber='1101' or supervisor='9999'"));
    }
}

// The staff list's boxes are typed boxes: a text that begins an entry completes to it, one that
// names none is stored as typed.
TEST_P(RosterListBoxes, TheStaffListStoresWhatItsTypedBoxesShow)
{
    struct Case {
        const char* name;
        Typed property;
        Typed staff;
        const char* stored; // Property|RA of the staff entry of RA 3199
    };
    const Case cases[] = {
        {"property typed", {"cboProperty", "gar", By::Keys, "Garden Wing"}, {"cboRA", "3199", By::Keys, "3199"},
         "Garden Wing|3199"},
        {"property pasted in small letters", {"cboProperty", "harbour", By::Paste, "Harbour Tower"},
         {"cboRA", "3199", By::Paste, "3199"}, "Harbour Tower|3199"},
        {"property not listed", {"cboProperty", "Annex", By::Keys, "Annex"}, {"cboRA", "3199", By::Keys, "3199"},
         "Annex|3199"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        frmRADatabase* w = OpenShown(&HousekeepingWindows::OpenRADatabase, &HousekeepingWindows::RADatabase);
        ASSERT_NE(w, nullptr);
        TypeAll(w, {c.property, c.staff});
        Click(w, "cmdAdd");
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select Property, RA from tbDutyRosterRA where RA='3199'")),
                  QStringList{QLatin1String(c.stored)});
        delete w;
        Direct(QStringLiteral("delete from tbDutyRosterRA where RA='3199'"));
    }
}

} // namespace e2e_rosterlistboxes
