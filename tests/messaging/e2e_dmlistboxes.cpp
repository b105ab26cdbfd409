// The duty-manager log's list boxes, driven by keys and the clipboard as a person does: a text
// that begins an entry completes to it and is what Save stores or Search looks for; a text that
// names no entry is refused in words naming the box, nothing is stored or searched, and the text
// stays in the box with the keyboard. "Requested By" is a typed box: a name not listed is stored
// as typed. On both database roads.
#include "listboxkeys.h"
#include "messagingfixture.h"

#include "foundation/widgets/listboxes.h"
#include "messaging/frmdm.h"
#include "messaging/messagingwindows.h"

#include <QRadioButton>

namespace e2e_dmlistboxes {

using ListBoxKeys::By;
using ListBoxKeys::Put;
// Where the box is used: the guest entry's Save, the inter-department entry's Save, the Search.
enum class Road { GuestSave, InterDeptSave, Search };

struct BoxCase {
    const char* name;
    Road road;
    const char* box;
    const char* text;
    By by;
    const char* shown;
    const char* label;  // the box's name in the refusal; nullptr: stored or searched
    const char* column; // the log's column that holds it (a save), or "" (a search)
};

const BoxCase kCases[] = {
    {"guest property typed", Road::GuestSave, "cboProperty", "2", By::Keys, "2 - Garden Wing", nullptr, "Property"},
    {"guest status pasted", Road::GuestSave, "cboStatus", "pe", By::Paste, "Pending", nullptr, "sStatus"},
    {"guest case group typed", Road::GuestSave, "cboCaseGroup", "inc", By::Keys, "Incident", nullptr, "CaseGroup"},
    {"guest property no entry names", Road::GuestSave, "cboProperty", "9 - Nowhere", By::Keys, "9 - Nowhere",
     "Property", ""},
    {"guest status no entry names", Road::GuestSave, "cboStatus", "Closed", By::Paste, "Closed", "Status", ""},
    {"guest case group no entry names", Road::GuestSave, "cboCaseGroup", "Zz", By::Keys, "Zz", "Case Group", ""},
    {"inter-department property pasted", Road::InterDeptSave, "cboProperty1", "2 - g", By::Paste, "2 - Garden Wing",
     nullptr, "Property"},
    {"inter-department department typed", Road::InterDeptSave, "cboChooseDept", "fro", By::Keys, "Front Office",
     nullptr, "sLocation"},
    {"inter-department requester typed", Road::InterDeptSave, "cboRequest", "ra", By::Keys, "Rashid Ali 60-9501",
     nullptr, "GuestName"},
    {"inter-department requester not listed, stored as typed", Road::InterDeptSave, "cboRequest", "Night manager",
     By::Keys, "Night manager", nullptr, "GuestName"},
    {"inter-department property no entry names", Road::InterDeptSave, "cboProperty1", "Nowhere", By::Keys, "Nowhere",
     "Property", ""},
    {"inter-department department no entry names", Road::InterDeptSave, "cboChooseDept", "Nowhere", By::Paste,
     "Nowhere", "Dept", ""},
    {"search property typed", Road::Search, "cboChooseProperty", "2", By::Keys, "2 - Garden Wing", nullptr, ""},
    {"search status typed", Road::Search, "cboChooseStatus", "pe", By::Keys, "Pending", nullptr, ""},
    {"search case group pasted", Road::Search, "cboChooseCaseGroup", "INC", By::Paste, "Incident", nullptr, ""},
    {"search case department typed", Road::Search, "cboChooseCaseDept", "sec", By::Keys, "Security - Guest injury",
     nullptr, ""},
    {"search creator typed", Road::Search, "cboChooseCreatedBy", "ad", By::Keys, "admin", nullptr, ""},
    {"search property no entry names", Road::Search, "cboChooseProperty", "Nowhere", By::Keys, "Nowhere", "Property",
     ""},
    {"search status no entry names", Road::Search, "cboChooseStatus", "Closed", By::Keys, "Closed", "Status", ""},
    {"search case group no entry names", Road::Search, "cboChooseCaseGroup", "Zz", By::Paste, "Zz", "Case Group", ""},
    {"search case department no entry names", Road::Search, "cboChooseCaseDept", "Nowhere", By::Keys, "Nowhere",
     "Case Department", ""},
    {"search creator no entry names", Road::Search, "cboChooseCreatedBy", "zed", By::Keys, "zed", "Created By", ""},
};

class DMListBoxes : public MessagingRoadFixture {
protected:
    frmDM* Open() { return OpenDMLog(); }
    // The entry filled by keys up to the box of the case: a guest's room, or an inter-department
    // case of the Security department.
    static void FillEntry(frmDM* w, Road road)
    {
        Hands op{w};
        if (road == Road::GuestSave) {
            op.Type("txtRoomNo", QStringLiteral("1101"));
            Keyboard::Enter();
            ASSERT_EQ(op.Box("txtGuestName")->text(), QStringLiteral("John Smith"));
            return;
        }
        ASSERT_TRUE(Keyboard::Focus(op.Control<QRadioButton>("optLocation_1")));
        Keyboard::Key(Qt::Key_Space);
        ASSERT_EQ(w->EntryMode(), QStringLiteral("InterDept"));
        Put(op.Combo("cboChooseDept"), QStringLiteral("sec"), By::Keys);
        Keyboard::Enter();
        ASSERT_EQ(op.Combo("cboRequest")->findText(QStringLiteral("Rashid Ali 60-9501")), 0);
        op.Type("txtLocation1", QStringLiteral("Loading bay"));
    }
    qint64 LogRows() { return Rows(QStringLiteral("select ID from tbDMLog")).size(); }
};

INSTANTIATE_TEST_SUITE_P(Roads, DMListBoxes, Roads::Both(), Roads::Name);

TEST_P(DMListBoxes, ATextBeginningAnEntryIsStoredOrSearchedAsItAndOneNamingNoneIsRefusedByTheBoxName)
{
    for (const BoxCase& c : kCases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        frmDM* w = Open();
        ASSERT_NE(w, nullptr);
        Hands op{w};
        w->ShowTab(c.road == Road::Search ? 1 : 0);
        if (c.road != Road::Search)
            FillEntry(w, c.road);
        if (HasFatalFailure())
            return;
        const qint64 before = LogRows();
        const QString searchedBefore = w->LastListSql();
        QComboBox* box = op.Combo(c.box);
        Put(box, QLatin1String(c.text), c.by);
        EXPECT_EQ(box->currentText(), QLatin1String(c.shown));
        MsgBoxSeam::Clear();
        op.Click(c.road == Road::Search ? "cmdSearch" : "cmdSave");
        if (!c.label) {
            if (c.road == Road::Search) {
                EXPECT_TRUE(w->LastListSql().contains(QStringLiteral("'") + QLatin1String(c.shown) + QStringLiteral("'")))
                    << w->LastListSql().toStdString();
            } else {
                const qint64 id = w->LastSavedId();
                ASSERT_GT(id, 0) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
                EXPECT_EQ(Rows(QStringLiteral("select %1 from tbDMLog where ID=%2").arg(QLatin1String(c.column)).arg(id)),
                          QStringList{QLatin1String(c.shown)});
            }
        } else {
            EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                      QStringList{ListBoxes::UnmatchedText(QLatin1String(c.text), QLatin1String(c.label))});
            EXPECT_EQ(LogRows(), before);
            EXPECT_EQ(w->LastListSql(), searchedBefore);
            EXPECT_EQ(box->currentText(), QLatin1String(c.text));
            EXPECT_TRUE(TestSupport::WaitFor([box] { return box->hasFocus(); }));
        }
        // The next case starts on a window of its own, nothing asked of what it holds.
        delete w;
    }
}

} // namespace e2e_dmlistboxes
