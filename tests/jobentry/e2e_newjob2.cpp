// The single-list job-entry window against the call-center server stand-in on a demo hotel:
// an operator enters guest-room, common-area and scheduled jobs, finds codes in the job list
// and the code box, picks guests with the guest picker and codes with the job-code picker;
// each job is checked in the database and in the frames the stand-in received.
#include "foundation/widgets/listutil.h"
#include "chinesecaptions.h"
#include "jobentrylinkfixture.h"
#include "jobentrytesthelpers.h"

#include "foundation/captions.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/frmjobtemplate.h"
#include "jobentry/frmnewjob.h"
#include "jobentry/frmnewjob2.h"
#include "jobentry/newjobrules.h"
#include "mainwindow/jobentrymenus.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>
#include <type_traits>

namespace e2e_newjob2 {

using JobEntryTests::Hands;
using JobEntryTests::Rows;
using JobEntryTests::WhenShown;
using TestSupport::WaitFor;

class SingleListWindow : public JobEntryTests::EntryLinkFixture,
                         public ::testing::WithParamInterface<Roads::Road> {
protected:
    // The base fixture has to be set up on the chosen road first, because the query below needs a
    // working database. The highest job number is read before a test opens a window, so that a job
    // stored later gets a number above it.
    void SetUp() override
    {
        SetUpOnRoad(GetParam());
        // A skip or a fatal failure inside SetUpOnRoad leaves only that function, not this one.
        // Without this check the query below would run on a road that was never set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        // When the table is empty there is no number to read, and text that is no number converts
        // to 0. Since() then asks for nJobID > 0.
        lastJobBefore_ = Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0).toLongLong();
    }

    // The single-list window, or the tabbed one with W = frmNewJob.
    template <typename W = frmNewJob2>
    Hands Open(bool schedule = false)
    {
        using JobEntryTests::Window;
        // W serves only to choose the window kind: frmNewJob gives the tabbed form and any other
        // type the single-list one. The base class name is spelled out because this template hides
        // the Open it calls.
        return EntryLinkFixture::Open(std::is_same_v<W, frmNewJob> ? Window::Tabbed : Window::SingleList, schedule);
    }
    static void Find(const Hands& op, const QString& text)
    {
        // Retyping replaces the old search text, and the Enter starts the search. An empty text is
        // a valid search too: the find-list test expects the whole catalogue for it.
        QLineEdit* search = op.Box("txtSearch");
        op.Retype(search, text);
        op.Enter(search);
    }

    // The job inserts sent for a job code.
    int InsertsOf(const QString& jobCode) const
    {
        // This counts inserts that were sent, not rows that were stored, so a refused insert
        // counts as well. That is how the resend test tells one attempt from two. Both immediate
        // (MSGQ) and scheduled (SCHE) frames are looked through.
        int n = 0;
        for (const clsMsgFmt& m : Frames(QStringLiteral("MSGQ")) + Frames(QStringLiteral("SCHE")))
            if (m.GetField(QStringLiteral("QRY")).contains(QStringLiteral("into tbJobMaster"), Qt::CaseInsensitive) &&
                m.GetField(QStringLiteral("QRY")).contains(QLatin1Char('\'') + jobCode + QLatin1Char('\'')))
                ++n;
        return n;
    }

    // The condition that keeps a job query to the jobs this test stored.
    QString Since() const { return QStringLiteral(" and nJobID > %1").arg(lastJobBefore_); }

    // The highest job number before the test. Since() puts it into a condition that begins with "
    // and", so the query it is added to must already have a where clause, and an order by may only
    // follow it.
    qint64 lastJobBefore_ = 0;
};

// Every TEST_P of this suite is run once for each road that Roads::Both() yields, with Roads::Name
// supplying the suffix in the test name. A test must therefore hold whichever road carries the
// job.
INSTANTIATE_TEST_SUITE_P(Roads, SingleListWindow, Roads::Both(), Roads::Name);

TEST_P(SingleListWindow, OpensInGuestRoomModeWithTheDirectoryAndAnEmptyJobList)
{
    Hands op = Open();
    auto* w = static_cast<frmNewJob2*>(op.w);
    // Both flags must be down once the window is open. Handlers that wait for the end of the load
    // would otherwise stay silent, as the load-error test checks from the other side.
    EXPECT_FALSE(w->FormLoading());
    EXPECT_FALSE(Globals::Session.RefreshBusy);
    EXPECT_TRUE(op.Control<QRadioButton>("optLocation_0")->isChecked());
    EXPECT_TRUE(op.Control<QWidget>("Frame3")->isVisible());
    EXPECT_FALSE(op.Control<QWidget>("frame6")->isVisible());
    EXPECT_FALSE(op.Control<QWidget>("fraSchedule")->isVisible());
    EXPECT_FALSE(op.Control<QWidget>("Command2")->isVisible()); // the search buttons stay hidden
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Job"));
    EXPECT_EQ(op.List("lstJob")->topLevelItemCount(), 0);
    QComboBox* runners = op.Combo("cboIndv");
    // The expected count comes from the database rather than from a fixed number, so the test
    // follows the demo data. Groups without a paging name are left out of the runner box.
    EXPECT_EQ(runners->count(), Rows(QStringLiteral("select sPagerNo from tbPagingGroup where sPagingName is not null")).size());
    EXPECT_EQ(runners->currentIndex(), -1); // the Guest Room set-up cleared the first runner
    // The two property boxes word their entries differently: this one shows number and name, the
    // other the name alone. Property 1 is at index 1 here and property 2 at index 2 there, so
    // neither list starts with a property at index 0.
    EXPECT_EQ(op.Combo("cboProperty")->itemText(1), QStringLiteral("1 - Harbour Tower"));
    EXPECT_EQ(op.Combo("cboChooseProperty")->itemText(2), QStringLiteral("Garden Wing"));
    EXPECT_EQ(op.Box("txtQuantity")->text(), QStringLiteral("1"));
    EXPECT_TRUE(op.Box("txtRoomNo")->hasFocus());
    EXPECT_TRUE(frames_.isEmpty()); // the load reads the database directly
}

// Both forms caption their labels, boxes and buttons in the chosen language: Chinese from the
// shipped texts, English from the designed captions; every number they ask for has a text.
TEST_P(SingleListWindow, BothFormsFollowTheLanguage)
{
    ASSERT_TRUE(TestCaptions::InstallChinese(Path(QString())));
    // The Chinese captions are read as UTF-8 and the English ones as Latin-1, which suffices for
    // their plain ASCII. The controls are looked up as QObject, so a row may name something that
    // is not a widget, such as an action.
    const struct {
        const char* control;
        const char* english;
        const char* chinese;
    } captions[] = {
        {"Label1", "Room No", "房号"},
        {"Label3", "Guest#", "客人编号"},
        {"Label4", "Name", "姓名"},
        {"Label7", "x QTY", "x 数量"},
        {"cmdClear", "Clear", "清除"},
        {"Frame1", "Assign To", "指派给"},
        {"Toolbar1_1", "Send", "发送"},
        {"CIDate", "Check-In Date", "入住日期"},
        {"Frame3", "Guest Information", "客人信息"},
        {"optLocation_1", "Common Area", "公共区域"},
        {"Label11", "Request By", "请求人"},
        {"lblDept", "Department", "部门"},
    };
    // 10000 selects Chinese here and 0 English. With the two forms that makes four windows, and
    // SCOPED_TRACE names the one in which a check failed.
    for (const qint16 language : {qint16(10000), qint16(0)}) {
        for (const bool tabbed : {true, false}) {
            SCOPED_TRACE(std::string(tabbed ? "tabbed" : "single list") +
                         (language ? " in Chinese" : " in English"));
            // The order matters: the language is set first, the language object is made for it,
            // and only then is the window opened, since the form takes its captions from that
            // object while it loads.
            Globals::Workstation.Language = language;
            ASSERT_TRUE(Module_Main::CreateLangObject());
            Hands op = tabbed ? Open<frmNewJob>() : Open();
            const bool chinese = language != 0;
            for (const auto& c : captions) {
                const QObject* control = op.w->findChild<QObject*>(QString::fromLatin1(c.control));
                ASSERT_NE(control, nullptr) << c.control;
                EXPECT_EQ(Module_Main::CaptionOf(control),
                          chinese ? QString::fromUtf8(c.chinese) : QString::fromLatin1(c.english))
                    << c.control;
            }
            EXPECT_EQ(op.w->windowTitle(),
                      chinese ? QString::fromUtf8("新建工作") : QStringLiteral("New Job"));
            // The tabbed form's description label (51) is worded differently on the job view:
            // English keeps each window's own.
            const QList<qint32> missing = Globals::Session.LangObject->Missing();
            // Missing() is read after the window has asked for its captions and before the
            // language object is released. Only the tabbed form in English may report a number,
            // 51; the other three combinations must report none.
            EXPECT_EQ(missing, chinese || !tabbed ? QList<qint32>{} : QList<qint32>{51});
            // The window goes before the language object it was captioned from, and both go before
            // the next round makes new ones.
            delete op.w;
            Module_Main::ReleaseLangObject();
        }
    }
    // The language is a global setting that outlives the windows, so it is put back to English at
    // the end.
    Globals::Workstation.Language = 0;
}

// Every caption either form shows is in the chosen language, in guest-room and common-area
// mode, for a job and a scheduled job: in Chinese each caption that has letters has Chinese text
// (labels, frames, options, buttons, the menu and toolbar commands, the list columns on show, the
// status line, the TBA box, the title); in English none has. What the data names keeps its own
// words: the job types' tabs show each name as stored, an "&" as itself (not an access key).
TEST_P(SingleListWindow, EveryCaptionOfBothFormsIsInTheChosenLanguage)
{
    ASSERT_TRUE(TestCaptions::InstallChinese(Path(QString())));
    // The names are read in sJobType order, because the tabs are compared with them one by one
    // further down. The check for "Food & Beverage" makes sure that the data holds an ampersand,
    // without which the access-key check would prove nothing.
    const QStringList jobTypes = Rows(QStringLiteral("select Description from tbJobDetail order by sJobType"));
    ASSERT_TRUE(jobTypes.contains(QStringLiteral("Food & Beverage")));
    // One Han character is enough to count as Chinese text, so a mixed caption such as "x 数量"
    // passes.
    auto hasHan = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
    };
    // Captions made only of digits, blanks or signs have no language and are passed over. isLetter
    // is true for Han characters as well, so Chinese captions are not skipped by this.
    auto hasLetters = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    };
    // The captions on show, each with where it is.
    auto captions = [](QWidget* w) {
        QList<std::pair<QString, QString>> shown{{QStringLiteral("title"), w->windowTitle()}};
        // isVisibleTo asks whether the control would show if the window did, so the answer depends
        // on the form's own hiding of controls and not on whether the window is on screen at that
        // moment.
        auto visible = [w](QWidget* c) { return c->isVisibleTo(w); };
        // The status bar's labels are skipped as a group here, and the one that holds a caption is
        // added by name afterwards.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (visible(l) && !l->objectName().startsWith(QLatin1String("StatusBar1_")))
                shown.append({l->objectName(), l->text()});
        if (auto* status = w->findChild<QLabel*>(QStringLiteral("StatusBar1_1")))
            shown.append({status->objectName(), status->text()}); // the date and the time beside it are data
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (visible(b))
                shown.append({b->objectName(), b->text()});
        for (QGroupBox* g : w->findChildren<QGroupBox*>())
            if (visible(g))
                shown.append({g->objectName(), g->title()});
        for (QTreeWidget* list : w->findChildren<QTreeWidget*>())
            if (visible(list))
                for (int c = 0; c < list->columnCount(); ++c)
                    if (!list->isColumnHidden(c))
                        shown.append({list->objectName() + QStringLiteral(" column %1").arg(c),
                                      list->headerItem()->text(c)});
        // Actions are not widgets, so the visibility test above cannot be used on them. An action
        // attached to no menu or toolbar cannot be seen and is left out, as are separators, which
        // carry no text to translate.
        for (QAction* a : w->findChildren<QAction*>())
            if (!a->isSeparator() && !a->associatedObjects().isEmpty())
                shown.append({a->objectName(), a->text()});
        if (auto* tba = w->findChild<QLineEdit*>(QStringLiteral("txtTBA")); tba && visible(tba))
            shown.append({tba->objectName(), tba->text()});
        return shown;
    };
    for (const qint16 language : {qint16(10000), qint16(0)}) {
        for (const bool tabbed : {true, false}) {
            // Two languages, two forms and two schedule settings give eight windows. Each is read
            // in guest-room and in common-area mode, so the captions are gathered sixteen times.
            for (const bool schedule : {false, true}) {
                SCOPED_TRACE(std::string(tabbed ? "tabbed" : "single list") + (schedule ? ", schedule" : "") +
                             (language ? " in Chinese" : " in English"));
                Globals::Workstation.Language = language;
                ASSERT_TRUE(Module_Main::CreateLangObject());
                Hands op = tabbed ? Open<frmNewJob>(schedule) : Open(schedule);
                for (const char* mode : {"optLocation_0", "optLocation_1"}) {
                    SCOPED_TRACE(mode);
                    // The click switches the mode and with it the frames on show. Pending events
                    // are handled before the captions are gathered, so that the list reflects the
                    // new mode.
                    QTest::mouseClick(op.Control<QRadioButton>(mode), Qt::LeftButton);
                    QApplication::processEvents();
                    for (const auto& [where, text] : captions(op.w)) {
                        const QString plain = QString(text).remove(QLatin1Char('&'));
                        if (!hasLetters(plain))
                            continue;
                        if (language)
                            EXPECT_TRUE(hasHan(plain)) << where.toStdString() << " reads \"" << text.toStdString() << "\"";
                        else
                            EXPECT_FALSE(hasHan(plain)) << where.toStdString() << " reads \"" << text.toStdString() << "\"";
                    }
                }
                // Only a window that has the SSTab1 control takes this part. Tabs beyond the
                // number of job types are ignored, while too few tabs make the name list shorter
                // and the comparison fail.
                if (auto* tabs = op.w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) {
                    QStringList names;
                    for (int i = 0; i < tabs->count() && i < jobTypes.size(); ++i) {
                        const QString tab = tabs->tabText(i);
                        // In a tab text a single "&" marks the next character as an access key and
                        // "&&" draws one ampersand. "Food & Beverage" must therefore be set as
                        // "Food && Beverage", which has no mnemonic and turns back into the stored
                        // name in the next step.
                        EXPECT_TRUE(QKeySequence::mnemonic(tab).isEmpty()) << tab.toStdString() << " has an access key";
                        names << QString(tab).replace(QStringLiteral("&&"), QStringLiteral("&"));
                    }
                    EXPECT_EQ(names, jobTypes);
                }
                delete op.w;
                Module_Main::ReleaseLangObject();
            }
        }
    }
    Globals::Workstation.Language = 0;
}

TEST_P(SingleListWindow, AGuestRoomJobFromTheJobListAndTheCodeBox)
{
    Hands op = Open();
    op.Type(op.Box("txtRoomNo"), QStringLiteral("1104")); // looked up at its fourth character
    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
    EXPECT_EQ(op.Box("txtCustID")->text(), QStringLiteral("G20111"));
    EXPECT_EQ(op.Box("txtExtNo")->text(), QStringLiteral("51104"));
    EXPECT_EQ(op.Box("txtLang")->text(), QStringLiteral("DE"));
    EXPECT_EQ(op.Combo("cboProperty")->currentText(), QStringLiteral("1 - Harbour Tower"));
    // The code box offers the whole job catalogue once the room has been found, so its length is
    // compared with the table.
    EXPECT_EQ(op.Combo("cboCode")->count(), Rows(QStringLiteral("select ID from tbJobInput")).size());
    EXPECT_TRUE(op.Box("txtSearch")->hasFocus());

    Find(op, QStringLiteral("TOWEL"));
    QTreeWidget* jobs = op.List("lstJob");
    ASSERT_EQ(jobs->topLevelItemCount(), 1);
    EXPECT_EQ(jobs->topLevelItem(0)->text(1), QStringLiteral("Housekeeping"));
    EXPECT_EQ(jobs->topLevelItem(0)->text(3), QStringLiteral("Extra Towels"));
    // Column 4 of the job list holds the job code, and the row is found by that text and not by
    // its position. Double-clicking it chooses the job, finds the runner and moves on to the
    // quantity.
    op.DoubleClickRow(jobs, 4, QStringLiteral("1001"));
    // No path of its own: the room's housekeeping path names Aisha Rahman at 10:00.
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Aisha Rahman || 60-3101;3101"));
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));
    EXPECT_TRUE(op.Box("txtQuantity")->hasFocus());
    op.AddItem(QStringLiteral("2"), QStringLiteral("Extra soft"));
    // The item's description is the job's name and the remark joined by a blank, while the remark
    // is also kept in a column of its own. That last column is what is stored as sOther.
    EXPECT_EQ(op.Row("lstJobItems", 0),
              (QStringList{"1001", "Extra Towels Extra soft", "2", "Aisha Rahman || 60-3101;3101", "Extra soft"}));
    // After an item is added the entry boxes are emptied and the cursor returns to the search box,
    // ready for the next job. The room and guest stay, since the second item below is added
    // without typing them again.
    EXPECT_TRUE(op.Box("txtSearch")->hasFocus());
    EXPECT_TRUE(op.Box("txtSearch")->text().isEmpty());
    EXPECT_TRUE(op.Combo("cboIndv")->currentText().isEmpty());

    // The baby cot by its code: its own path names Daniel Wong.
    QComboBox* code = op.Combo("cboCode");
    // The editable part is emptied first because typing adds to what is there. Typing the four
    // characters completes the entry to "1009 || Baby Cot", and only the Enter after it makes that
    // the chosen job.
    code->setFocus();
    code->lineEdit()->clear();
    op.Type(code, QStringLiteral("1009"));
    EXPECT_EQ(code->currentText(), QStringLiteral("1009 || Baby Cot"));
    op.Enter(code);
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Daniel Wong || 60-3104;3104"));
    op.AddItem(QStringLiteral("1"), QString());
    // With no remark the joining blank is still there, hence "Baby Cot " with a blank at its end
    // and an empty last column.
    EXPECT_EQ(op.Row("lstJobItems", 1), (QStringList{"1009", "Baby Cot ", "1", "Daniel Wong || 60-3104;3104", ""}));

    // The window is deleted once the send has succeeded, and a QPointer turns null when that
    // happens. Waiting for it shows that the window closed, and op must not be used after that.
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    // This is checked before the wait, so that if the send was refused the report shows the
    // message the operator got and not merely a window that stayed open.
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(';').toStdString();
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // The runner text "Aisha Rahman || 60-3101;3101" is taken apart for storing: the name goes to
    // sAssignToDept, 3101 after the semicolon to sAssignToUser, and 60-3101 to sMobileNo. Rows
    // gives one string per row with the columns joined by "|", in the order of the select.
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, sExtNo, sGuestCode, sGuestName, sJobType, nAssignType, sAssignToDept, "
                                  "sAssignToUser, sJobCode, sQty, sMobileNo, sOther from tbJobMaster where sRoomNo = '1104'") +
                   Since() + QStringLiteral(" order by nJobID")),
              (QStringList{"1104|51104|G20111|Anna Müller|001|0|Aisha Rahman|3101|1001|2|60-3101|Extra soft",
                           "1104|51104|G20111|Anna Müller|001|0|Daniel Wong|3104|1009|1|60-3104|"}));
    const QList<clsMsgFmt> notices = Frames(QStringLiteral("MNEW"));
    // The count is asserted, not just expected, because the lines below index the list and would
    // read past its end if a notice were missing.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0].GetField(QStringLiteral("ASD")), QStringLiteral("Aisha Rahman"));
    EXPECT_EQ(notices[0].GetField(QStringLiteral("ITE")), QStringLiteral("1001"));
    EXPECT_EQ(notices[1].GetField(QStringLiteral("ASU")), QStringLiteral("3104"));
    EXPECT_EQ(notices[1].GetField(QStringLiteral("AST")), QStringLiteral("0"));
    // Nothing may have gone by the scheduled route, since this window was opened for immediate
    // jobs.
    EXPECT_TRUE(Frames(QStringLiteral("SCHE")).isEmpty());
}

TEST_P(SingleListWindow, TheRoomIsLookedUpAtItsLengthOrOnEnter)
{
    Hands op = Open();
    QLineEdit* room = op.Box("txtRoomNo");
    op.Type(room, QStringLiteral("110"));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()); // three characters: no lookup
    op.Enter(room);                                   // Enter looks up at any length
    // Not found: the number stays to be corrected.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{NewJobRules::RoomNotFoundText(QStringLiteral("110"))});
    EXPECT_EQ(room->text(), QStringLiteral("110"));
    EXPECT_TRUE(room->hasFocus());

    // A common area's row is no guest room; the cursor stays in the room box.
    MsgBoxSeam::Clear();
    // "1L01" has four characters, so typing alone starts the lookup and no Enter is needed. The
    // messages were cleared just before, so the comparison covers this lookup only.
    op.Retype(room, QStringLiteral("1L01"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{NewJobRules::RoomNotFoundText(QStringLiteral("1L01"))});
    EXPECT_EQ(room->text(), QStringLiteral("1L01"));
    EXPECT_TRUE(room->hasFocus());

    // A room of the second property selects it and lists its runners; the search box is next.
    MsgBoxSeam::Clear();
    // Again four characters start the lookup. The room belongs to property 2, so success shows in
    // three places: the guest's name, the property box and a runner list cut down to that
    // property.
    op.Retype(room, QStringLiteral("2309"));
    EXPECT_TRUE(op.Box("txtSearch")->hasFocus());
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Carlos Garcia"));
    EXPECT_EQ(op.Combo("cboProperty")->currentText(), QStringLiteral("2 - Garden Wing"));
    EXPECT_EQ(op.Combo("cboIndv")->count(),
              Rows(QStringLiteral("select sPagerNo from tbPagingGroup where sProperty = 'Garden Wing'")).size());
    EXPECT_EQ(op.Combo("cboFilterDept")->itemText(0), QStringLiteral("*"));
    // Clear empties the guest but keeps the expected departure and the items.
    const QString departure = op.Box("txtCODate")->text();
    // The departure must hold something before the clear, or the later comparison would pass on
    // two empty texts and show nothing.
    EXPECT_FALSE(departure.isEmpty());
    QTest::mouseClick(op.Control<QPushButton>("cmdClear"), Qt::LeftButton);
    EXPECT_TRUE(room->text().isEmpty());
    EXPECT_TRUE(op.Box("txtCustName")->text().isEmpty());
    EXPECT_EQ(op.Box("txtCODate")->text(), departure);
}

// A room typed is found however its row stores it: with blanks around it, in other letters.
TEST_P(SingleListWindow, ATypedRoomIsFoundHoweverItsRowStoresIt)
{
    // The stored rows differ from what is typed in blanks and in case: ' 2309 ' must be found by
    // "2309", and '12a5 ' by "12A5". The guest's name shows that the right row was met.
    const struct {
        const char* name;
        const char* stored; // the room's row as another station stored it
        const char* typed;
        const char* guest;
    } cases[] = {
        {"blanks around it", "UPDATE Room SET RoomNo = ' 2309 ' WHERE RoomNo = '2309'", "2309", "Carlos Garcia"},
        {"other letters and a blank after it", "UPDATE Room SET RoomNo = '12a5 ' WHERE RoomNo = '1205'", "12A5",
         "Wang Fang"},
    };
    // The window is opened before the rows are changed and serves both cases, so the lookup has to
    // go by the rows as they stand when the room is typed.
    Hands op = Open();
    QLineEdit* room = op.Box("txtRoomNo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // RunElsewhere hands back an error text, and an empty one means that the statement went
        // through. A failed update has to stop the test, because the room would then still be
        // stored in its plain form.
        const QString stored = Roads::RunElsewhere(road_, dbFile_, QString::fromUtf8(c.stored));
        ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
        MsgBoxSeam::Clear();
        op.Retype(room, QString::fromUtf8(c.typed));
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(op.Box("txtCustName")->text(), QString::fromUtf8(c.guest));
    }
}

TEST_P(SingleListWindow, AScheduledJobIsStoredForThePickersMoment)
{
    // True opens the same form in schedule mode, which shows the date and time frame and changes
    // the title.
    Hands op = Open(true);
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Schedule Job"));
    EXPECT_TRUE(op.Control<QWidget>("fraSchedule")->isVisible());
    auto* time = op.Control<QTimeEdit>("DTPicker2");
    auto* date = op.Control<QDateEdit>("DTPicker1");
    EXPECT_EQ(time->time(), QTime(10, 0));
    EXPECT_EQ(date->date(), QDate::currentDate());
    op.Type(op.Box("txtRoomNo"), QStringLiteral("1203"));
    EXPECT_TRUE(date->hasFocus()); // the schedule date comes next after a typed room
    date->setDate(QDate::currentDate().addDays(1));
    time->setTime(QTime(18, 30));

    // These counts are taken before the send, so that the checks afterwards can show where the job
    // went: the immediate table must not grow, and the schedule log must grow by exactly one.
    const qsizetype immediateBefore = Rows(QStringLiteral("select nJobID from tbJobMaster")).size();
    const qsizetype logBefore = Rows(QStringLiteral("select nJobID from tbJobMasterScheduleLog")).size();
    ChooseCode(op, QStringLiteral("2001"));
    EXPECT_FALSE(op.Combo("cboIndv")->currentText().trimmed().isEmpty());
    op.AddItem(QStringLiteral("1"), QStringLiteral("Bedroom unit"));
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // The moment is written out in the form in which the database text is compared: tomorrow's
    // date followed by "18:30:00". It has to match dtAddedDate, so that column holds the time
    // chosen in the pickers and not the time of entry.
    const QString when =
        QDateTime(QDate::currentDate().addDays(1), QTime(18, 30)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, dtAddedDate, sJobCode, sOther from tbJobMasterSchedule where sRoomNo = '1203' "
                                  "and sJobCode = '2001'")),
              (QStringList{"1203|" + when + "|2001|Bedroom unit"}));
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMaster")).size(), immediateBefore);
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterScheduleLog")).size(), logBefore + 1);
    ASSERT_EQ(Frames(QStringLiteral("SCHE")).size(), 1);
    ASSERT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
    // A scheduled job also sends a notice, but with an empty ITE field. An immediate job's notice
    // carries the job code there, as the guest-room test checks.
    EXPECT_TRUE(Frames(QStringLiteral("MNEW")).at(0).GetField(QStringLiteral("ITE")).isEmpty());
}

TEST_P(SingleListWindow, ACommonAreaJobGoesToTheTickedLocation)
{
    Hands op = Open();
    QTest::mouseClick(op.Control<QRadioButton>("optLocation_1"), Qt::LeftButton);
    EXPECT_TRUE(op.Control<QWidget>("frame6")->isVisible());
    EXPECT_FALSE(op.Control<QWidget>("Frame3")->isVisible());
    QTreeWidget* locations = op.List("lstLocation");
    // Before a floor is picked the list holds the locations of the whole table. Picking floor G
    // then leaves four, two with codes starting with 1 and two with 2.
    EXPECT_EQ(locations->topLevelItemCount(), Rows(QStringLiteral("select LocationID from tbLocation")).size());
    op.Pick(op.Combo("cboFloor"), QStringLiteral("G"));
    EXPECT_EQ(op.Texts(locations, 1), (QStringList{"1L01", "1L02", "2L01", "2L02"}));
    QTreeWidgetItem* lobby = locations->topLevelItem(0);
    // The tick boxes act like option buttons: at most one location stays ticked. The test ticks
    // the first and then the second, and expects the first to have lost its tick.
    lobby->setCheckState(0, Qt::Checked);
    locations->topLevelItem(1)->setCheckState(0, Qt::Checked); // a second tick unticks the first
    EXPECT_EQ(lobby->checkState(0), Qt::Unchecked);
    // Enter on a location chooses it as its tick does.
    locations->setCurrentItem(lobby, 3);
    Keyboard::KeyInto(locations, Qt::Key_Return);
    EXPECT_EQ(lobby->checkState(0), Qt::Checked);
    EXPECT_EQ(locations->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()); // "1L01" starts no room lookup
    // The location reuses the guest's boxes: its code fills room and extension, its floor the
    // customer ID and its name the customer name. The label beside the list repeats the code.
    EXPECT_EQ(op.Box("txtRoomNo")->text(), QStringLiteral("1L01"));
    EXPECT_EQ(op.Box("txtExtNo")->text(), QStringLiteral("1L01"));
    EXPECT_EQ(op.Box("txtCustID")->text(), QStringLiteral("G"));
    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Main Lobby"));
    EXPECT_EQ(op.Control<QLabel>("lblLocSelected")->text(), QStringLiteral("1L01"));

    op.Pick(op.Combo("cboChooseDept"), QStringLiteral("Security"));
    EXPECT_EQ(op.Combo("cboRequest")->count(),
              Rows(QStringLiteral("select sPagerNo from tbPagingGroup where sDepartment = 'Security'")).size());
    // The apostrophe is deliberate: the name ends up in an SQL insert and must come back from the
    // database unchanged.
    op.Type(op.Box("txtRequest"), QStringLiteral("Duty O'Brien"));
    op.Enter(op.Box("txtRequest"));
    EXPECT_TRUE(op.Box("txtSearch")->hasFocus());

    Find(op, QStringLiteral("cleaning"));
    op.DoubleClickRow(op.List("lstJob"), 4, QStringLiteral("1004"));
    const QString runner = op.Combo("cboIndv")->currentText();
    // A text of blanks is ruled out here, but " - " trims to "-" and would pass, which is why the
    // next check names it outright.
    EXPECT_FALSE(runner.trimmed().isEmpty());
    EXPECT_NE(runner, QStringLiteral(" - ")); // the floor's housekeeping path has a runner
    op.AddItem(QStringLiteral("1"), QStringLiteral("Spill near the doors"));
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // Both roads store "CommonArea" and the requester, and the property goes to sNotifyUsers.
    EXPECT_EQ(Rows(QStringLiteral(
                       "select sRoomNo, sExtNo, sGuestCode, sGuestName, sJobCode, sOther from tbJobMaster "
                       "where sRoomNo = '1L01' and sJobCode = '1004'") +
                   Since()),
              (QStringList{"1L01|1L01|CommonArea|Duty O'Brien|1004|Spill near the doors"}));
    ASSERT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).at(0).GetField(QStringLiteral("ITE")), QStringLiteral("1004"));
}

TEST_P(SingleListWindow, TheFindListTakesTheSearchTextLiterallyAndSortsBothWays)
{
    QString err;
    // The rows are chosen so that a search reading % or _ as a wildcard would find too much. "50%"
    // would also match "500 Welcome Points", "Key_Card" would also match "KeyXCard Fault", and "%"
    // alone would match the whole catalogue. The apostrophe in 7107 would break an unescaped
    // statement.
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into tbJobInput (ID, sJobGroup, JobDetail, sJobCode) values (7105, '007', '50% Off Spa Voucher', "
                       "'7105'), (7106, '007', '500 Welcome Points', '7106'), (7107, '007', 'Guest''s Own Item', '7107'), "
                       "(7108, '007', 'Key_Card Reprint', '7108'), (7109, '007', 'KeyXCard Fault', '7109')"),
        err))
        << err.toStdString();
    Hands op = Open();
    QTreeWidget* jobs = op.List("lstJob");
    struct Case {
        const char* search;
        QStringList codes;
    } cases[] = {
        {"50%", {"7105"}},         {"%", {"7105"}},         {"Guest's", {"7107"}},
        {"Key_Card", {"7108"}},    {"nothing like it", {}},
    };
    for (const Case& c : cases) {
        // Each search replaces the result of the one before it. The last case finds nothing, so it
        // also shows that the list is emptied and does not keep the earlier rows.
        Find(op, QString::fromUtf8(c.search));
        EXPECT_EQ(op.Texts(jobs, 4), c.codes) << c.search;
    }
    // The Find button must give the same result as Enter. The search box still holds "nothing like
    // it", so the list has to stay empty.
    QTest::mouseClick(op.Control<QPushButton>("cmdFind"), Qt::LeftButton); // the same text again
    EXPECT_TRUE(op.Texts(jobs, 4).isEmpty());
    Find(op, QString());
    EXPECT_EQ(jobs->topLevelItemCount(), Rows(QStringLiteral("select ID from tbJobInput")).size());
    EXPECT_EQ(jobs->topLevelItem(0)->text(4), QStringLiteral("1001"));
    EXPECT_TRUE(frames_.isEmpty()); // the list reads the database directly

    // The header's signal is sent directly in place of a mouse click on column 4. The list starts
    // in ascending order with 1001 on top, so the first signal turns it to descending and the
    // second turns it back.
    emit jobs->header()->sectionClicked(4);
    EXPECT_TRUE(Module_ListView::SortDescending(jobs));
    EXPECT_GT(jobs->topLevelItem(0)->text(4), jobs->topLevelItem(1)->text(4));
    emit jobs->header()->sectionClicked(4);
    EXPECT_LT(jobs->topLevelItem(0)->text(4), jobs->topLevelItem(1)->text(4));
}

TEST_P(SingleListWindow, ASaveOfSeveralItemsTellsWhichWereSavedAndNeverResendsThem)
{
    // The database is made to refuse code 2002 before the window opens. The returned text is an
    // error message and is empty when the refusal was put in place.
    const QString refused = JobEntryTests::RefuseJobCode(road_, QStringLiteral("2002"));
    ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
    Hands op = Open();
    op.Type(op.Box("txtRoomNo"), QStringLiteral("1105"));
    // The refused code stands in the middle on purpose: item 3 must still be sent after item 2 has
    // failed.
    for (const char* code : {"1001", "2002", "1003"}) {
        ChooseCode(op, QString::fromUtf8(code));
        op.AddItem(QStringLiteral("1"), QString());
    }
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 3);
    ClickSend(op);
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_FALSE(told.isEmpty());
    // The message names the job numbers the database gave out, so they are read back here and put
    // into the expected text. The item numbers in it count from 1 in list order: 1001 is item 1
    // and 1003 is item 3.
    const QString first = Rows(QStringLiteral("select nJobID from tbJobMaster where sRoomNo = '1105' and sJobCode = '1001'") +
                                Since()).value(0);
    const QString third = Rows(QStringLiteral("select nJobID from tbJobMaster where sRoomNo = '1105' and sJobCode = '1003'") +
                                Since()).value(0);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(third.isEmpty());
    EXPECT_TRUE(told.first().contains(QStringLiteral("Saved: item 1 (job %1), item 3 (job %2).").arg(first, third)))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("Not saved: item 2"))) << told.first().toStdString();
    // The window stays open with the one item not saved.
    ASSERT_TRUE(op.w->isVisible());
    // The saved items leave the list, which is what keeps them from being sent again. Only the two
    // that were stored have been announced with a notice.
    EXPECT_EQ(op.Texts(op.List("lstJobItems"), 1), (QStringList{"2002"}));
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).size(), 2);

    // Sent again once the server takes it: only that item goes.
    const QString accepted = JobEntryTests::AcceptJobCode(road_, QStringLiteral("2002"));
    ASSERT_TRUE(accepted.isEmpty()) << accepted.toStdString();
    MsgBoxSeam::Clear();
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    // The frames are kept from both sends. 1001 and 1003 went once, while 2002 went twice: refused
    // the first time and accepted the second.
    EXPECT_EQ(InsertsOf(QStringLiteral("1001")), 1);
    EXPECT_EQ(InsertsOf(QStringLiteral("1003")), 1);
    EXPECT_EQ(InsertsOf(QStringLiteral("2002")), 2);
    // Ordered by job number, 2002 comes last although it was the second item, because it was
    // stored only by the later send.
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster where sRoomNo = '1105'") + Since() +
                   QStringLiteral(" order by nJobID")),
              (QStringList{"1001", "1003", "2002"}));
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).size(), 3);
}

TEST_P(SingleListWindow, ALoadErrorStillEndsTheLoading)
{
    // The property is set before the window opens, so that the error happens during the load
    // itself.
    Globals::Workstation.Property = QStringLiteral("7"); // names no property
    Hands op = Open();
    auto* w = static_cast<frmNewJob2*>(op.w);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Form Load : "))) << TodaysLog().toStdString();
    EXPECT_FALSE(w->FormLoading());
    EXPECT_FALSE(Globals::Session.RefreshBusy);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Job")); // the later steps ran
    // The handlers that wait for the end of the load react.
    QComboBox* filter = op.Combo("cboFilterDept");
    // The entry is added by the test, so the check does not depend on what the failed load put
    // into the box. Picking it must narrow the runner list to that department, which shows that
    // the handler is awake.
    filter->addItem(QStringLiteral("Security"));
    op.Pick(filter, QStringLiteral("Security"));
    EXPECT_EQ(op.Combo("cboIndv")->count(),
              Rows(QStringLiteral("select sPagerNo from tbPagingGroup where sDepartment = 'Security'")).size());
}

TEST_P(SingleListWindow, ValidationNamesTheFirstMissingField)
{
    // With this setting off, the checks below expect a job without a guest's ID or name to be
    // refused.
    Globals::Workstation.AllowVacant = false;
    Hands op = Open();
    // Sends and returns the last message shown, or an empty text when there was none. The messages
    // are cleared first so that one left from an earlier step cannot pass for a new one.
    auto sendAndRead = [&] {
        MsgBoxSeam::Clear();
        ClickSend(op);
        const QStringList shown = MsgBoxSeam::ShownTexts();
        return shown.isEmpty() ? QString() : shown.last();
    };
    // The fields are checked in a fixed order: room, extension, customer ID, customer name, then
    // the item list. Each step below fills just the field that was complained about, so the next
    // message must name the one after it.
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Room No."));
    // Three characters stay below the length that starts a lookup. A room that was found would
    // fill the guest boxes and leave the next messages nothing to complain about.
    op.Type(op.Box("txtRoomNo"), QStringLiteral("110"));
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Extension No."));
    op.Type(op.Box("txtExtNo"), QStringLiteral("5"));
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Customer ID."));
    op.Type(op.Box("txtCustID"), QStringLiteral("G1"));
    EXPECT_EQ(sendAndRead(), QStringLiteral("Invalid Customer Name."));
    op.Type(op.Box("txtCustName"), QStringLiteral("Walk-in"));
    EXPECT_EQ(sendAndRead(), NewJobRules::NoItemText());
    // Enter in the runner box before any runner was picked: no item, and the operator is told.
    Find(op, QStringLiteral("pillow"));
    // The room "110" was never looked up, so choosing a job leaves the runner box without a
    // choice. Enter there must then tell the operator and add nothing.
    op.DoubleClickRow(op.List("lstJob"), 4, QStringLiteral("1002"));
    MsgBoxSeam::Clear();
    op.Enter(op.Combo("cboIndv"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{NewJobRules::NoRunnerChosenText(false)});
    EXPECT_EQ(op.List("lstJobItems")->topLevelItemCount(), 0);
    EXPECT_EQ(sendAndRead(), NewJobRules::NoItemText());
    QLineEdit* qty = op.Box("txtQuantity");
    // The box starts with 1, so its text is selected first to be replaced. Otherwise the typed
    // digits would be added to it.
    qty->selectAll();
    op.Type(qty, QStringLiteral("x4y2z"));
    EXPECT_EQ(qty->text(), QStringLiteral("42")); // letters never reach it
    // None of the refused sends above may have reached the server.
    EXPECT_TRUE(frames_.isEmpty());
}

// ---- the mode belongs to the window -----------------------------------------------------

TEST_P(SingleListWindow, ALaterScheduleJobLeavesAnOpenWindowInItsMode)
{
    // These windows are opened by the menu functions and not by the fixture's Open, so the link
    // they send through has to be put in place here.
    Globals::SocketForm = link_.get();
    // "0" makes the menu open the single-list form and "1" the tabbed one. The same steps are run
    // on both, since the mode must belong to whichever window is open.
    for (const QString loadNewJob : {QStringLiteral("0"), QStringLiteral("1")}) {
        SCOPED_TRACE(loadNewJob.toStdString());
        Globals::Workstation.LoadNewJob = loadNewJob;
        JobEntryMenus::NewJob();
        QPointer<JobEntryForm> window = JobEntryMenus::SharedForm();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(qobject_cast<frmNewJob2*>(window.data()) != nullptr, loadNewJob == QLatin1String("0"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        JobEntryMenus::ScheduleJob(); // brings the open window forward, in its own mode
        EXPECT_EQ(JobEntryMenus::SharedForm(), window.data());
        EXPECT_FALSE(window->IsScheduleMode());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("New Job"));
        EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("fraSchedule"))->isVisible());
        window->close();
        // The first window must be gone before Schedule Job is called again. While it exists that
        // call only brings it forward, and the schedule-mode checks below would meet the old
        // window.
        ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));

        JobEntryMenus::ScheduleJob();
        window = JobEntryMenus::SharedForm();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsScheduleMode());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Schedule Job"));
        // The opposite order: New Job must likewise leave an open schedule window as it is.
        JobEntryMenus::NewJob();
        EXPECT_TRUE(window->IsScheduleMode());
        delete window.data();
    }

    // An immediate job sent from the window a Schedule Job found open is stored for now.
    Globals::Workstation.LoadNewJob = QStringLiteral("0");
    // Schedule Job is called while the New Job window is open, so the shared form is still the
    // immediate one. The job must therefore land in tbJobMaster, with no SCHE frame sent.
    JobEntryMenus::NewJob();
    JobEntryMenus::ScheduleJob();
    Hands op{JobEntryMenus::SharedForm()};
    op.Type(op.Box("txtRoomNo"), QStringLiteral("1106"));
    ChooseCode(op, QStringLiteral("5001"));
    op.AddItem(QStringLiteral("1"), QString());
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster where sRoomNo = '1106'") + Since()),
              (QStringList{"5001"}));
    EXPECT_TRUE(Frames(QStringLiteral("SCHE")).isEmpty());
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
}

// ---- the guest picker, as the hidden search buttons open it ---------------------------------

// Chooses, in the open picker, the row whose column holds the text (OK), or cancels.
void ChooseGuest(int column, const QString& text, QStringList* listed = nullptr)
{
    // This only arranges what happens once the picker appears, so it must be called before the
    // click that opens it. Column and text are captured by value because ChooseGuest has returned
    // by then; the list behind the pointer must live until the picker closes.
    WhenShown<frmGuestList>([column, text, listed](frmGuestList& picker) {
        auto* grid = picker.findChild<QTableWidget*>(QStringLiteral("tdbgGuestList"));
        int row = -1;
        // The loop goes through the whole grid even after a match, so that listed receives the
        // room number of every row. If several rows match, the last one is chosen.
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (listed)
                *listed << grid->item(r, 1)->text();
            if (grid->item(r, column)->text() == text)
                row = r;
        }
        // Without a match the picker is cancelled, so that it does not stay open. A text that
        // occurs nowhere is therefore also the way for a test to ask for a cancel.
        if (row < 0) {
            QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            return;
        }
        // OK takes the current row, so that has to be set first.
        grid->setCurrentCell(row, column);
        QTest::mouseClick(picker.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
}

TEST_P(SingleListWindow, TheGuestPickerFillsTheGuestBoxesOfBothForms)
{
    Hands op = Open();
    op.Type(op.Box("txtRoomNo"), QStringLiteral("110")); // three characters: no lookup yet
    QStringList listed;
    ChooseGuest(1, QStringLiteral("1104"), &listed);
    // The button is hidden, so it is triggered with click(), which does not need a visible widget
    // as a simulated mouse click does. The picker is handled by the step set up just before.
    op.Control<QPushButton>("Command2")->click();
    EXPECT_TRUE(listed.contains(QStringLiteral("1104")));
    EXPECT_TRUE(listed.contains(QStringLiteral("1110")));
    // The three characters typed act as a filter: the picker may list only rooms whose number
    // contains "110", such as 1104 and 1110.
    for (const QString& room : std::as_const(listed))
        EXPECT_TRUE(room.contains(QStringLiteral("110"))) << room.toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("1L01"))); // no common area
    EXPECT_EQ(op.Box("txtRoomNo")->text(), QStringLiteral("1104"));
    EXPECT_EQ(op.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
    EXPECT_EQ(op.Box("txtLang")->text(), QStringLiteral("DE")); // the room was looked up
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());

    // By guest name, without regard to case; the extension search cancelled changes nothing.
    op.Retype(op.Box("txtCustName"), QStringLiteral("MEI"));
    // Column 3 holds the guest code. Choosing G20037 must replace the room, extension and guest of
    // the earlier pick together, so that no box is left from room 1104.
    ChooseGuest(3, QStringLiteral("G20037"));
    op.Control<QPushButton>("cmdSearchGuestName")->click();
    EXPECT_EQ(op.Box("txtRoomNo")->text(), QStringLiteral("1102"));
    EXPECT_EQ(op.Box("txtExtNo")->text(), QStringLiteral("51102"));
    EXPECT_EQ(op.Box("txtCustID")->text(), QStringLiteral("G20037"));
    // No row has this text, so the picker is cancelled. The room box must then still show 1102
    // from the pick before.
    ChooseGuest(2, QStringLiteral("no such extension"));
    op.Control<QPushButton>("cmdSearchExtNo")->click();
    EXPECT_EQ(op.Box("txtRoomNo")->text(), QStringLiteral("1102"));

    Find(op, QStringLiteral("pillow"));
    op.DoubleClickRow(op.List("lstJob"), 4, QStringLiteral("1002"));
    op.AddItem(QStringLiteral("3"), QString());
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    // The stored row shows that the guest last picked is the one the job is sent for, not the one
    // picked first.
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, sGuestCode, sGuestName, sQty from tbJobMaster where sJobCode = '1002'") +
                   Since()),
              (QStringList{"1102|G20037|Mei Chen|3"}));
    ASSERT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);

    // The tabbed form's guest-code button.
    Hands tabbed = Open<frmNewJob>();
    // The code is typed with a small letter, while the row to choose has a capital one, so the
    // filter must disregard case here too.
    tabbed.Type(tabbed.Box("txtCustID"), QStringLiteral("g20111"));
    ChooseGuest(3, QStringLiteral("G20111"));
    tabbed.Control<QPushButton>("cmdSearchGuestID")->click();
    EXPECT_EQ(tabbed.Box("txtRoomNo")->text(), QStringLiteral("1104"));
    EXPECT_EQ(tabbed.Box("txtExtNo")->text(), QStringLiteral("51104"));
    EXPECT_EQ(tabbed.Box("txtCustName")->text(), QStringLiteral("Anna Müller"));
}

// ---- the job-code picker ------------------------------------------------------------------

void PickInTemplate(const QString& search, const QString& code, int* listed = nullptr)
{
    // As with the guest picker, this must be set up before the picker opens. An empty search
    // leaves the list unfiltered, and an empty code closes the picker without a choice.
    WhenShown<frmJobTemplate>([search, code, listed](frmJobTemplate& picker) {
        Hands p{&picker};
        if (!search.isEmpty()) {
            p.Retype(p.Box("txtSearch"), search);
            QTest::mouseClick(p.Control<QPushButton>("Command1"), Qt::LeftButton);
        }
        // The rows are counted after the search and before the pick, because the pick closes the
        // picker.
        if (listed)
            *listed = p.List("lstJob")->topLevelItemCount();
        if (code.isEmpty())
            picker.close();
        else
            p.DoubleClickRow(p.List("lstJob"), 4, code);
    });
}

TEST_P(SingleListWindow, TheJobCodePickerChoosesOnTheTabbedFormsTemplateButton)
{
    Hands op = Open<frmNewJob>();
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    int listed = -1;
    PickInTemplate(QStringLiteral("cot"), QStringLiteral("1009"), &listed);
    // This Command1 is the tabbed form's button that opens the picker. The picker has a button of
    // the same name, which starts its search.
    QTest::mouseClick(op.Control<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Daniel Wong || 60-3104;3104"));
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Baby Cot"));
    EXPECT_EQ(ChoiceOf(op).code, QStringLiteral("1009"));
    EXPECT_EQ(op.w->focusWidget(), op.Box("txtQuantity"));
    // Enter walks through the boxes: from the quantity to the remark, from there to the runner,
    // and in the runner box it adds the item. The quantity keeps its starting value and the remark
    // stays empty.
    op.Enter(op.Box("txtQuantity"));
    op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
    op.Enter(op.Combo("cboIndv"));
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(Rows(QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where sRoomNo = '1104' and "
                                  "sJobCode = '1009'") + Since()),
              (QStringList{"Daniel Wong|3104"}));
    ASSERT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).at(0).GetField(QStringLiteral("ASU")), QStringLiteral("3104"));
}

TEST_P(SingleListWindow, TheJobCodePickerAsksForARoomFirstOnTheSingleListForm)
{
    Hands op = Open();
    auto* w = static_cast<frmNewJob2*>(op.w);
    PickInTemplate(QString(), QStringLiteral("1001"));
    w->ShowJobTemplate();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Please select the Roomno before choosing the Job type! ")});
    // Without a room there is no path to a runner, so neither the description nor the runner may
    // have been taken over.
    EXPECT_TRUE(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText().isEmpty());
    EXPECT_EQ(op.Combo("cboIndv")->currentIndex(), -1);

    // With a room, the room's path gives the runner.
    op.Type(op.Box("txtRoomNo"), QStringLiteral("1104"));
    PickInTemplate(QString(), QStringLiteral("1001"));
    w->ShowJobTemplate();
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Aisha Rahman || 60-3101;3101"));
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));
    EXPECT_EQ(op.w->focusWidget(), op.Box("txtQuantity"));
}

TEST_P(SingleListWindow, TheJobCodePickersPickModeReturnsTheDescriptionForAdHocMessages)
{
    const qsizetype catalogue = Rows(QStringLiteral("select ID from tbJobInput")).size();
    int listed = -1;
    int all = -1;
    // The locals are captured by reference, which holds here because PickText below runs the
    // picker and returns before they go out of scope. Both counts are therefore filled in when the
    // checks read them.
    WhenShown<frmJobTemplate>([&](frmJobTemplate& picker) {
        Hands p{&picker};
        // The count before the search shows that the picker opens with the whole catalogue; the
        // one after it shows that "TAXI" finds its job in spite of the capitals.
        all = p.List("lstJob")->topLevelItemCount();
        p.Retype(p.Box("txtSearch"), QStringLiteral("TAXI"));
        p.Enter(p.Box("txtSearch"));
        listed = p.List("lstJob")->topLevelItemCount();
        p.DoubleClickRow(p.List("lstJob"), 4, QStringLiteral("5001"));
    });
    EXPECT_EQ(frmJobTemplate::PickText(nullptr), QStringLiteral("Taxi Booking")); // the description, not the code
    EXPECT_EQ(all, catalogue);
    EXPECT_EQ(listed, 1);

    // Closed without a pick: nothing.
    PickInTemplate(QString(), QString());
    // Closing without a pick gives an empty text, so a caller can tell it from a real description.
    EXPECT_EQ(frmJobTemplate::PickText(nullptr), QString());

    // A picker made in pick mode tells its pick by signal too; sorting flips both ways.
    frmJobTemplate picker(frmJobTemplate::Mode::Pick);
    QString signalled;
    // The signal is connected before the pick is made, since the slot would otherwise miss it.
    // This picker is opened with show(), which returns at once, so the test can drive it directly.
    QObject::connect(&picker, &frmJobTemplate::descriptionPicked, [&](const QString& d) { signalled = d; });
    picker.show();
    Hands p{&picker};
    QTreeWidget* list = p.List("lstJob");
    emit list->header()->sectionClicked(4);
    EXPECT_GT(list->topLevelItem(0)->text(4), list->topLevelItem(1)->text(4));
    emit list->header()->sectionClicked(4);
    EXPECT_LT(list->topLevelItem(0)->text(4), list->topLevelItem(1)->text(4));
    EXPECT_EQ(list->header()->sortIndicatorSection(), 4);

    // One double-click must do three things: send the description by signal, keep it for
    // PickedText and hide the picker. The object itself lives on, so the pick can still be read
    // afterwards.
    p.DoubleClickRow(list, 4, QStringLiteral("3004"));
    EXPECT_EQ(signalled, QStringLiteral("Welcome Fruit Basket"));
    EXPECT_EQ(picker.PickedText(), QStringLiteral("Welcome Fruit Basket"));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(frames_.isEmpty()); // the picker reads the database directly
}

// ---- pictures of the windows for the documentation ----------------------------------------

TEST_P(SingleListWindow, Screenshot)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    // The picture is made only when a folder is given, so an ordinary test run skips this test and
    // writes no files.
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands op = Open();
    op.Type(op.Box("txtRoomNo"), QStringLiteral("1104"));
    Find(op, QStringLiteral("extra"));
    op.DoubleClickRow(op.List("lstJob"), 4, QStringLiteral("1001"));
    op.AddItem(QStringLiteral("2"), QStringLiteral("Extra soft"));
    // The second job is chosen but not added, so the picture shows a filled item list together
    // with an entry still in progress.
    Find(op, QStringLiteral("extra"));
    op.DoubleClickRow(op.List("lstJob"), 4, QStringLiteral("1006"));
    // Pending events are handled first, so that the grab shows the finished window.
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/new-job-single-list.png")));
}

TEST_P(SingleListWindow, GuestListScreenshot)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands op = Open();
    // Two characters start no lookup, so the text stays a filter and the picker opens with the
    // rooms that match it.
    op.Type(op.Box("txtRoomNo"), QStringLiteral("11"));
    // The flag becomes true only inside the picker's step. If the picker never appears, or the
    // file cannot be written, it stays false and the last check fails.
    bool saved = false;
    WhenShown<frmGuestList>([&](frmGuestList& picker) {
        QApplication::processEvents();
        saved = picker.grab().save(folder + QStringLiteral("/guest-list.png"));
        picker.close();
    });
    op.Control<QPushButton>("Command2")->click();
    EXPECT_TRUE(saved);
}

TEST_P(SingleListWindow, JobTemplateScreenshot)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    bool saved = false;
    WhenShown<frmJobTemplate>([&](frmJobTemplate& picker) {
        QApplication::processEvents();
        saved = picker.grab().save(folder + QStringLiteral("/job-template.png"));
        picker.close();
    });
    // The picker is opened on its own here, without a job window. The returned text is not needed,
    // because the step above closes the picker without a choice.
    frmJobTemplate::PickText(nullptr);
    EXPECT_TRUE(saved);
}

} // namespace e2e_newjob2
