// Hostile text (HostileTexts(): quotes, "|", the protocol's control characters, SQL fragments and
// pattern characters, 1,000 characters, a desktop-database date literal, Chinese) pasted into
// every text control of the housekeeping windows that stores or searches text: the item
// catalogues' description, the roster staff list's property and staff boxes, the duty roster's
// staff box (both windows), lost and found's search box and the front desk's room box. What is
// stored reads back exactly as pasted, or is refused with a box the operator sees; no other
// row changes. The front desk sends the guest names of the room list to the server: the frames
// stay whole and the check-out job keeps the name. On both database roads.
#include "housekeepingfixture.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/textutil.h"
#include "housekeeping/frmfrontdesk.h"
#include "housekeeping/frmitemcatalogue.h"
#include "housekeeping/frmlostandfound.h"
#include "housekeeping/frmradatabase.h"
#include "housekeeping/frmroomassignment.h"
#include "housekeeping/frontdeskcheckout.h"
#include "housekeeping/housekeepingwindows.h"

#include <QListWidget>

namespace e2e_hostiletext {

using TestSupport::WaitFor;

// Drives each housekeeping window through its own controls, one hostile text after another, and
// checks the outcome in the database as well as on the screen. A round clears the recorded message
// boxes, takes a snapshot of the table, pastes and clicks, then compares the rows read back with
// the snapshot. Rows stored by one round stay for the next and become part of its snapshot, so
// damage done to them by a later text shows too. Bound() puts texts in place where a test needs
// them stored without a window's help.
class Hostile : public HousekeepingRoadFixture {
protected:
    // The table name goes into the SQL unquoted, so callers pass fixed names and no pasted text.
    qint64 Count(const QString& table)
    {
        return DbValue(QStringLiteral("select count(*) from ") + table).toLongLong();
    }
    // Runs a statement with bound values on the client's connection (on the station's worker, as
    // the program's statements run): the values reach the database exactly, whatever they hold.
    void Bound(const QString& sql, const QVariantList& values)
    {
        QString why;
        // A failed ASSERT leaves only this helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too.
        ASSERT_TRUE(TestSupport::OnStationWorker(
            [&sql, &values](QSqlDatabase& db, QString& errText) {
                QSqlQuery q(db);
                // After a failed prepare the values are still bound but exec is skipped, so
                // lastError() below still tells why the prepare failed.
                bool ok = q.prepare(sql);
                for (const QVariant& v : values)
                    q.addBindValue(v);
                ok = ok && q.exec();
                if (!ok)
                    errText = q.lastError().text();
                return ok;
            },
            &why))
            << why.toStdString();
    }
    // Passes the window through so that opening and checking fit in one expression. The checks
    // here do not stop the test and a null pointer is handed back as it is, hence the ASSERT_NE
    // after each call that uses a new window.
    template <typename W>
    W* Shown(W* w)
    {
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Makes a text readable in a failure message: characters below 32 become \x and their decimal
    // number, so a line feed shows as \x10. The cut to 80 characters comes after this, so it
    // counts the escapes as written and keeps the long text from flooding the log.
    static QString Visible(const QString& text)
    {
        QString out;
        for (const QChar c : text)
            out += c.unicode() < 32 ? QStringLiteral("\\x%1").arg(int(c.unicode())) : QString(c);
        return out.left(80);
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, Hostile, Roads::Both(), Roads::Name);

TEST_P(Hostile, TheItemCataloguesStoreTheDescriptionAsPasted)
{
    // Both catalogues share one window class, so each pass also watches the other kind's table: an
    // add or update sent to the wrong one would show there.
    for (const Housekeeping::ItemKind kind :
         {Housekeeping::ItemKind::Linen, Housekeeping::ItemKind::Material}) {
        const bool linen = kind == Housekeeping::ItemKind::Linen;
        const QString table = linen ? QStringLiteral("tbLinenItem") : QStringLiteral("tbMaterialItem");
        const char* list = linen ? "lstLinen" : "lstMaterial";
        if (linen)
            HousekeepingWindows::OpenLinenItem();
        else
            HousekeepingWindows::OpenMaterialItem();
        frmItemCatalogue* w =
            Shown(linen ? HousekeepingWindows::LinenItem() : HousekeepingWindows::MaterialItem());
        ASSERT_NE(w, nullptr);
        const QString other = linen ? QStringLiteral("tbMaterialItem") : QStringLiteral("tbLinenItem");
        const QStringList otherRows = Rows(QStringLiteral("select itemId, itemDesc from ") + other);
        const QString all =
            QStringLiteral("select itemId, itemDesc from ") + table + QStringLiteral(" order by itemId");
        for (const auto& [name, text] : HostileTexts()) {
            SCOPED_TRACE(std::string(linen ? "linen " : "material ") + name);
            MsgBoxSeam::Clear();
            const QStringList before = Rows(all);
            Paste(Control<QLineEdit>(w, "txtItemDescription"), text);
            Click(w, "cmdAdd");
            const QStringList after = Rows(all);
            // The box texts are printed on failure because a refused add leaves the row count
            // unchanged and the box then holds the reason.
            ASSERT_EQ(after.size(), before.size() + 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
            EXPECT_EQ(after.mid(0, before.size()), before);
            // Rows() joins the columns with "|", and the text may hold that character itself. Only
            // the first section, the id, is taken from the joined row; the description is read
            // alone below. The last row is the new one because the query sorts by itemId and the
            // rows before it were just found unchanged.
            const QString added = after.last().section(u'|', 0, 0);
            EXPECT_EQ(DbValue(QStringLiteral("select itemDesc from ") + table +
                              QStringLiteral(" where itemId = ") + added),
                      text);
            // The window's own list must show the whole text as well, since contains() on a string
            // list matches complete entries only.
            EXPECT_TRUE(Column(w, list, 2).contains(text)) << Visible(text).toStdString();

            // The same text as the new description of the row clicked.
            ClickRow(w, list, 1, added);
            // The prefix makes the new description differ from the stored one, so an update that
            // did nothing would fail the check below.
            Paste(Control<QLineEdit>(w, "txtItemDescription"), QStringLiteral("New ") + text);
            Click(w, "cmdUpdate");
            EXPECT_EQ(DbValue(QStringLiteral("select itemDesc from ") + table +
                              QStringLiteral(" where itemId = ") + added),
                      QStringLiteral("New ") + text);
            // Only the rows from before the round are compared; the added row has rightly changed.
            EXPECT_EQ(Rows(all).mid(0, before.size()), before);
        }
        EXPECT_EQ(Rows(QStringLiteral("select itemId, itemDesc from ") + other), otherRows);
        w->close();
    }
}

TEST_P(Hostile, TheStaffListStoresPropertyAndStaffAsPasted)
{
    HousekeepingWindows::OpenRADatabase();
    frmRADatabase* w = Shown(HousekeepingWindows::RADatabase());
    ASSERT_NE(w, nullptr);
    const QString all =
        QStringLiteral("select ID, Property, RA, bSupervisor from tbDutyRosterRA order by ID");
    for (const auto& [name, text] : HostileTexts()) {
        SCOPED_TRACE(name);
        MsgBoxSeam::Clear();
        const QStringList before = Rows(all);
        Paste(Control<QComboBox>(w, "cboProperty"), text);
        // The prefix keeps the two boxes' values apart, so a property stored as staff, or the
        // other way round, would be noticed.
        Paste(Control<QComboBox>(w, "cboRA"), QStringLiteral("RA ") + text);
        Click(w, "cmdAdd");
        const QStringList after = Rows(all);
        ASSERT_EQ(after.size(), before.size() + 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(after.mid(0, before.size()), before);
        const QString id = after.last().section(u'|', 0, 0);
        EXPECT_EQ(DbValue(QStringLiteral("select Property from tbDutyRosterRA where ID = ") + id), text);
        EXPECT_EQ(DbValue(QStringLiteral("select RA from tbDutyRosterRA where ID = ") + id),
                  QStringLiteral("RA ") + text);
        // Without the "RA " prefix this can only match the property, not the staff name.
        EXPECT_TRUE(Column(w, "lstRA", 2).contains(text));
    }
}

TEST_P(Hostile, TheRosterStoresTheStaffCodeAsPastedAndFindsItByPropertyAndCode)
{
    // Set before the window opens. With "1" the staff box takes any text as the code; the test of
    // the second roster sets "0" and there needs a "name || code" entry.
    Globals::Workstation.LoadRoomAssignment = QStringLiteral("1");
    HousekeepingWindows::OpenRoomAssignment();
    frmRoomAssignment* w = Shown(HousekeepingWindows::RoomAssignment());
    ASSERT_NE(w, nullptr);
    const QString all =
        QStringLiteral("select roomNumber, maid, supervisor, priority from tbDutyRoster order by "
                       "workDate, roomNumber, maid");
    for (const auto& [name, text] : HostileTexts()) {
        SCOPED_TRACE(name);
        MsgBoxSeam::Clear();
        const QStringList before = Rows(all);
        auto* staff = Control<QComboBox>(w, "cboAssignTo");
        Paste(staff, text);
        auto* rooms = Control<QTreeWidget>(w, "lstRoom");
        ASSERT_GT(rooms->topLevelItemCount(), 0);
        // The stored code is looked up below by date and room alone, so the room taken here must
        // have no other roster row for today.
        const QString room = rooms->topLevelItem(0)->text(1);
        rooms->topLevelItem(0)->setCheckState(0, Qt::Checked);
        Click(w, "cmdSelect");
        Click(w, "cmdSave");
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QStringList after = Rows(all);
        // The query sorts by date, room and code, so the new row may land anywhere. The count and
        // the search for each old row stand in for comparing the beginning of the list.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(DbValue(QStringLiteral("select maid from tbDutyRoster where workDate = '") + Today() +
                          QStringLiteral(" 00:00:00' and roomNumber = '") + room + QLatin1Char('\'')),
                  text);
        // Every row that was there is there still.
        for (const QString& row : before)
            EXPECT_TRUE(after.contains(row)) << row.toStdString();

        // On the staff list under a property of that name, the property typed finds the code
        // alone, and the code chosen finds its roster.
        ASSERT_NO_FATAL_FAILURE(
            Bound(QStringLiteral("INSERT INTO tbDutyRosterRA (Property, RA, bSupervisor) VALUES (?, ?, 0)"),
                  {text, text}));
        Paste(Control<QComboBox>(w, "cboAssignRoomProperty"), text);
        Click(w, "optRA_0");
        // The lists are filled from the station's worker, so the boxes may be looked at only once
        // it has finished.
        ASSERT_TRUE(TestSupport::SettleStationWorker()); // the lists are read again
        auto* offered = Control<QComboBox>(w, "cboAssignTo");
        // Exactly one entry shows that the property was compared as plain text: a "%" taken as a
        // pattern, for instance, would offer staff of other properties too.
        ASSERT_EQ(offered->count(), 1);
        EXPECT_EQ(offered->itemText(0), text);
        // No room belongs to a property with such a name, so the room list must be empty.
        EXPECT_EQ(Control<QTreeWidget>(w, "lstRoom")->topLevelItemCount(), 0);
        // The property goes back to "*" first, so that the roster is looked for by the staff code
        // and not narrowed by the pasted property.
        Choose(w, "cboAssignRoomProperty", QStringLiteral("*"));
        Choose(w, "cboAssignTo", text);
        ASSERT_TRUE(TestSupport::SettleStationWorker());
        // Earlier rounds have stored rosters for other codes; only the room saved in this round
        // may appear.
        EXPECT_EQ(Column(w, "lstRoomSelected", 1), QStringList{room});
        Click(w, "optRA_0"); // the lists start afresh
    }
}

TEST_P(Hostile, TheSecondRosterStoresACodeAsPastedOrRefusesATextThatIsNoEntry)
{
    Globals::Workstation.LoadRoomAssignment = QStringLiteral("0");
    HousekeepingWindows::OpenRoomAssignment();
    frmRoomAssignment* w = Shown(HousekeepingWindows::RoomAssignment());
    ASSERT_NE(w, nullptr);
    const QString all =
        QStringLiteral("select roomNumber, maid, supervisor, priority from tbDutyRoster order by "
                       "workDate, roomNumber, maid");
    for (const auto& [name, text] : HostileTexts()) {
        SCOPED_TRACE(name);
        auto* staff = Control<QComboBox>(w, "cboAssignTo");
        auto* rooms = Control<QTreeWidget>(w, "lstRoom");
        ASSERT_GT(rooms->topLevelItemCount(), 0);
        const QString room = rooms->topLevelItem(0)->text(1);

        // A text that is no "name || code" entry is refused: the code would not be what was typed.
        MsgBoxSeam::Clear();
        const QStringList before = Rows(all);
        Paste(staff, text);
        rooms->topLevelItem(0)->setCheckState(0, Qt::Checked);
        Click(w, "cmdSelect");
        Click(w, "cmdSave");
        EXPECT_FALSE(MsgBoxSeam::ShownTexts().isEmpty());
        // Select and Save may each complain, so the number of boxes is left open, but each one
        // must carry these words.
        for (const QString& told : MsgBoxSeam::ShownTexts())
            EXPECT_EQ(told, QStringLiteral("Please choose the RA from the list !!!"));
        EXPECT_EQ(Rows(all), before);
        // A room that Select moved over despite the refusal would be saved along with the one
        // chosen next and spoil the count of one new row.
        Control<QTreeWidget>(w, "lstRoomSelected")->clear();

        // Typed in the entry's form, the code part is stored as typed.
        MsgBoxSeam::Clear();
        // What follows the first " || " is the code, even if it holds a "|" itself: "Somebody ||
        // a|b" must store a|b.
        Paste(staff, QStringLiteral("Somebody || ") + text);
        // The query below uses the room number read at the start of the round, so that room must
        // still be the first in the list after the refusal.
        rooms->topLevelItem(0)->setCheckState(0, Qt::Checked);
        Click(w, "cmdSelect");
        Click(w, "cmdSave");
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QStringList after = Rows(all);
        ASSERT_EQ(after.size(), before.size() + 1);
        // The code is expected in both columns of the row, so a code A reads back as "A|A". The
        // filter on supervisor leaves out rows without one.
        EXPECT_EQ(Rows(QStringLiteral("select maid, supervisor from tbDutyRoster where workDate = '") +
                       Today() + QStringLiteral(" 00:00:00' and supervisor <> '' and roomNumber = '") + room +
                       QLatin1Char('\'')),
                  QStringList{text + QLatin1Char('|') + text});
        for (const QString& row : before)
            EXPECT_TRUE(after.contains(row)) << row.toStdString();
    }
}

TEST_P(Hostile, LostAndFoundFindsWhatWasPasted)
{
    // One item per text, posted today, with the text in its description.
    const QString posted = QStringLiteral("'") + Today() + QStringLiteral(" 00:00:01'");
    // Raised before use, so the first text gets 7001, the next 7002 and so on.
    int id = 7000;
    QHash<QString, QString> idOf;
    for (const auto& [name, text] : HostileTexts()) {
        ++id;
        // The text is bound and not written into the SQL, so the item surely holds it and a miss
        // below is the search's doing.
        ASSERT_NO_FATAL_FAILURE(
            Bound(QStringLiteral("INSERT INTO tbLostAndFound (LostID, itemdesc, locationId, "
                                 "postdatetime, maid_id, status, numberOfPhoto) VALUES "
                                 "(?, ?, 'Lobby', ") +
                      posted + QStringLiteral(", '3101', 1, 0)"),
                  {id, QStringLiteral("Found: ") + text}));
        idOf.insert(QLatin1String(name), QString::number(id));
    }
    const QString all = QStringLiteral("select LostID, itemdesc, status from tbLostAndFound order by LostID");
    const QStringList before = Rows(all);
    HousekeepingWindows::OpenLostAndFound();
    frmLostAndFound* w = Shown(HousekeepingWindows::LostAndFound());
    ASSERT_NE(w, nullptr);
    for (const auto& [name, text] : HostileTexts()) {
        SCOPED_TRACE(name);
        MsgBoxSeam::Clear();
        auto* search = Control<QLineEdit>(w, "txtSearch");
        Paste(search, text);
        QTest::keyClick(search, Qt::Key_Return);
        const QStringList found = Column(w, "lstJobs", 1);
        const QString mine = idOf.value(QLatin1String(name));
        // % and _ stay patterns, as they always were: the item is among those found. Any other
        // text finds exactly the item that holds it.
        if (text.contains(u'%') || text.contains(u'_'))
            EXPECT_TRUE(found.contains(mine)) << found.join(u',').toStdString();
        else
            EXPECT_EQ(found, QStringList{mine});
        // Row() is asked only for an item that was found; a missing one has already failed above.
        QTreeWidgetItem* row = found.contains(mine) ? Row(w, "lstJobs", 1, mine) : nullptr;
        if (row)
            EXPECT_EQ(row->text(2), QStringLiteral("Found: ") + text);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    }
    // Searching must write nothing, whatever SQL the text contains.
    EXPECT_EQ(Rows(all), before);
}

TEST_P(Hostile, TheFrontDeskRoomBoxFindsNoRoomAndTheGuestNamesReachTheJob)
{
    HousekeepingWindows::OpenFrontDesk();
    frmFrontDesk* w = Shown(HousekeepingWindows::FrontDesk());
    ASSERT_NE(w, nullptr);
    const qint64 jobs = Count(QStringLiteral("tbJobMaster"));
    auto* box = Control<QLineEdit>(w, "txtRoom");
    for (const auto& [name, text] : HostileTexts()) {
        SCOPED_TRACE(name);
        MsgBoxSeam::Clear();
        // A text that found no room stays in the box, so the last round's must go first.
        box->clear();
        Paste(box, text);
        // Read back from the box, so that the later check compares the box with itself before and
        // after Return, whatever the paste made of the text.
        const QString pasted = box->text();
        QTest::keyClick(box, Qt::Key_Return);
        // One Return gives one box, also for a text with separators or line breaks in it.
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("Extension number not found !\n")));
        EXPECT_EQ(box->text(), pasted) << "what was pasted stays in the box";
        EXPECT_EQ(Control<QLabel>(w, "lblCount")->text(), QStringLiteral("0 ext(s) selected"));
    }
    EXPECT_EQ(Count(QStringLiteral("tbJobMaster")), jobs);
    w->close();
    // Waits until the old window is gone, so that the next one is opened only after the guest
    // names below are written.
    ASSERT_TRUE(WaitFor([] { return !HousekeepingWindows::FrontDesk(); }));

    // The guests of the rooms bear the texts; each room is checked out on its own.
    const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
    // The fixed order pairs text i with room i, both when the names are written and when the rooms
    // are checked out.
    const QStringList roomRows =
        Rows(QStringLiteral("select RoomNo from Room where GroupID <> 'CommonArea' order by "
                            "RoomNo"));
    const QList<HostileText> texts = HostileTexts();
    // Each text needs a room of its own; with fewer rooms, at(i) would run past the end.
    ASSERT_GE(roomRows.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(Bound(QStringLiteral("UPDATE Room SET GuestName = ? WHERE RoomNo = ?"),
                                      {texts.at(i).text, roomRows.at(i)}));
    int refused = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts.at(i).name);
        MsgBoxSeam::Clear();
        HousekeepingWindows::OpenFrontDesk();
        w = Shown(HousekeepingWindows::FrontDesk());
        ASSERT_NE(w, nullptr);
        box = Control<QLineEdit>(w, "txtRoom");
        QTest::keyClicks(box, roomRows.at(i));
        QTest::keyClick(box, Qt::Key_Return);
        // Exactly one room is ticked, so this Check-out can raise one job at most for the count at
        // the end.
        ASSERT_EQ(Control<QLabel>(w, "lblCount")->text(), QStringLiteral("1 ext(s) selected"));
        Click(w, "Command1");
        // Only jobs above the highest number from before count, so an older job of the same room
        // is not mistaken for this one.
        const QString jobOfRoom =
            QStringLiteral("select sRoomNo, sGuestName from tbJobMaster where nJobID > ") + maxBefore +
            QStringLiteral(" and sRoomNo = '") + roomRows.at(i) + QLatin1Char('\'');
        // "|" and the control characters, which no frame can carry, are refused with a word;
        // any other name reaches the job as it is.
        const QChar uncarried = Housekeeping::FirstUncarried(texts.at(i).text);
        if (!uncarried.isNull()) {
            EXPECT_EQ(
                MsgBoxSeam::ShownTexts(),
                QStringList{QStringLiteral("Room ") + roomRows.at(i) +
                            QStringLiteral(" was not checked out: its guest name holds ") +
                            MsgFrame::CharName(uncarried) +
                            QStringLiteral(", which cannot be sent.\r\nNothing was checked out. Untick the "
                                           "room (or have its name corrected) and press Check-out again.")});
            // The refusal must come before anything is stored, not merely before the frame is
            // sent.
            EXPECT_TRUE(Rows(jobOfRoom).isEmpty());
            // After a refusal the window stays open, so the test closes it; after a successful
            // Check-out it goes by itself.
            w->close();
            EXPECT_TRUE(WaitFor([] { return !HousekeepingWindows::FrontDesk(); }));
            ++refused;
            continue;
        }
        // The exact text also shows that the room had a runner: without one, a further line about
        // it would follow.
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("1 room(s) updated")});
        EXPECT_TRUE(WaitFor([] { return !HousekeepingWindows::FrontDesk(); }));
        // One row means one job. Names with "|" were refused above, so the joined row can be
        // compared whole.
        EXPECT_EQ(Rows(jobOfRoom), QStringList{roomRows.at(i) + QLatin1Char('|') + texts.at(i).text});
    }
    // Keeps the refusal branch from going untested: were no name refused, the checks inside it
    // would be skipped silently.
    EXPECT_GE(refused, 2);
    // Each name not refused adds one job: ten texts with two refused would give eight more. The
    // starting count was taken before the room box was tried.
    EXPECT_EQ(Count(QStringLiteral("tbJobMaster")), jobs + texts.size() - refused);
    // The link to the server must still be up after all the names; 1 is the connected state.
    EXPECT_EQ(link_->Status(), 1);
}

} // namespace e2e_hostiletext
