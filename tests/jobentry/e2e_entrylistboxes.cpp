// The common area's list boxes of both job-entry windows at Send, driven by keys and the
// clipboard as a person does: a text that begins an entry completes to it and the job is sent
// with it (the requester stored as the job's guest name, the property beside it); a text that
// names no entry is refused in words naming the box, nothing is sent, and the text stays in the
// box with the keyboard. On both database roads.
#include "jobentrylinkfixture.h"
#include "listboxkeys.h"

#include "foundation/widgets/listboxes.h"

#include <QPointer>
#include <QRadioButton>

namespace e2e_entrylistboxes {

using namespace JobEntryTests;

using EntryListBoxes = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, EntryListBoxes,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

using ListBoxKeys::By;

using ListBoxKeys::Put;

struct BoxCase {
    const char* name;
    const char* box;
    const char* text;
    By by;
    const char* shown;  // what the box shows afterwards
    const char* label;  // the box's name in the refusal; nullptr: the job is sent
    const char* stored; // sGuestName|sNotifyUsers of the job sent
};

// The common area filled by keys: the floor "g" (Enter lists its locations), the first location
// ticked with Space, the department "sec" (Enter lists its staff), the requester "sa", and one
// item of code 1004.
void FillCommonArea(const Hands& op)
{
    ASSERT_TRUE(Keyboard::Focus(op.Control<QRadioButton>("optLocation_1")));
    Keyboard::Key(Qt::Key_Space);
    ASSERT_TRUE(op.Control<QRadioButton>("optLocation_1")->isChecked());
    Put(op.Combo("cboFloor"), QStringLiteral("g"), By::Keys);
    Keyboard::Enter();
    QTreeWidget* locations = op.List("lstLocation");
    ASSERT_EQ(op.Texts(locations, 1), (QStringList{"1L01", "1L02", "2L01", "2L02"}));
    ASSERT_TRUE(Keyboard::Focus(locations));
    Keyboard::Key(Qt::Key_Home);
    Keyboard::Key(Qt::Key_Space);
    ASSERT_EQ(locations->topLevelItem(0)->checkState(0), Qt::Checked);
    Put(op.Combo("cboChooseDept"), QStringLiteral("sec"), By::Keys);
    Keyboard::Enter();
    ASSERT_EQ(op.Combo("cboChooseDept")->currentText(), QStringLiteral("Security"));
    ASSERT_EQ(op.Combo("cboRequest")->count(), 2);
    Put(op.Combo("cboRequest"), QStringLiteral("sa"), By::Keys);
    ASSERT_EQ(op.Combo("cboRequest")->currentText(), QStringLiteral("Samuel Teo 60-9502"));
    EntryLinkFixture::ChooseCode(op, QStringLiteral("1004"));
    op.AddItem(QStringLiteral("1"), QString());
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
}

TEST_P(EntryListBoxes, ATextBeginningAnEntryIsSentAsThatEntryAndOneNamingNoneIsRefusedByTheBoxName)
{
    const BoxCase cases[] = {
        {"property typed", "cboChooseProperty", "har", By::Keys, "Harbour Tower", nullptr,
         "Samuel Teo 60-9502|Harbour Tower"},
        {"property pasted in small letters", "cboChooseProperty", "garden w", By::Paste, "Garden Wing", nullptr,
         "Samuel Teo 60-9502|Garden Wing"},
        {"floor typed", "cboFloor", "g", By::Keys, "G", nullptr, "Samuel Teo 60-9502|"},
        {"department pasted", "cboChooseDept", "secu", By::Paste, "Security", nullptr, "Samuel Teo 60-9502|"},
        {"requester typed", "cboRequest", "ra", By::Keys, "Rashid Ali 60-9501", nullptr, "Rashid Ali 60-9501|"},
        {"requester pasted", "cboRequest", "rashid", By::Paste, "Rashid Ali 60-9501", nullptr,
         "Rashid Ali 60-9501|"},
        {"property no entry names", "cboChooseProperty", "Nowhere", By::Keys, "Nowhere", "Property", nullptr},
        {"floor no entry names", "cboFloor", "Q9", By::Keys, "Q9", "Floor", nullptr},
        {"department no entry names", "cboChooseDept", "Nowhere", By::Paste, "Nowhere", "Department", nullptr},
        {"requester no entry names", "cboRequest", "Zed", By::Keys, "Zed", "Request By", nullptr},
    };
    const WindowCase w = TheCase();
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QString sent = QStringLiteral("select sGuestName, sNotifyUsers from tbJobMaster where sRoomNo = '1L01' "
                                            "and sJobCode = '1004' order by nJobID");
        const QStringList before = Rows(sent);
        const qsizetype noticed = frames_.filter(QStringLiteral("MNEW")).size();
        Hands op = Open(w.window);
        FillCommonArea(op);
        if (HasFatalFailure())
            return;
        QComboBox* box = op.Combo(c.box);
        Put(box, QLatin1String(c.text), c.by);
        EXPECT_EQ(box->currentText(), QLatin1String(c.shown));
        QPointer<QWidget> alive = op.w;
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        if (!c.label) {
            EXPECT_TRUE(TestSupport::WaitFor([&] { return alive.isNull(); }))
                << MsgBoxSeam::ShownTexts().join('\n').toStdString();
            EXPECT_EQ(Rows(sent), before + QStringList{QLatin1String(c.stored)});
            continue;
        }
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{ListBoxes::UnmatchedText(QLatin1String(c.text), QLatin1String(c.label))});
        EXPECT_EQ(Rows(sent), before);
        EXPECT_EQ(frames_.filter(QStringLiteral("MNEW")).size(), noticed);
        EXPECT_EQ(box->currentText(), QLatin1String(c.text));
        EXPECT_TRUE(TestSupport::WaitFor([box] { return box->hasFocus(); }));
        delete alive.data();
    }
}

} // namespace e2e_entrylistboxes
