// Hostile texts typed into every box of the messaging windows and the duty-manager log that
// stores or searches text, on both database roads: each text is stored exactly as the box holds
// it (cut only where the box shows its limit) or refused with a box that says why; no frame
// gains a field; no other row changes.
#include "messagingfixture.h"

#include "foundation/textutil.h"
#include "messaging/frmadhoc.h"
#include "messaging/frmcodetemplate.h"
#include "messaging/frmdm.h"
#include "messaging/frmdmcodeinput.h"
#include "messaging/frmdmtemplate.h"
#include "messaging/frmemergency.h"
#include "messaging/messagingwindows.h"
#include "foundation/widgets/textboxes.h"

#include <QCheckBox>
#include <QTabWidget>

namespace e2e_hostiletext {

// Drives the real windows with a list of difficult texts and judges each step by three things: the
// table rows before and after it, the message boxes shown, and, for sent messages, the page the
// server received. Whether a text should go through is worked out from ControlIn, so the same loop
// body covers both the accepted and the refused path. The windows of a test mostly stay open from
// one text to the next, so tabs, search boxes and chosen recipients have to be put back in place
// along the way. The record of shown boxes is shared too: it is cleared just before a step whose
// boxes are compared, or earlier boxes would count against it.
class HostileInput : public MessagingRoadFixture {
protected:
    // An empty result reads as 0, because value(0) then gives an empty string and toInt turns that
    // into 0.
    static int Count(const QString& sql) { return Rows(sql).value(0).toInt(); }
    // One value of one row (values may hold "|", so one column at a time).
    static QString Value(const QString& column, const QString& table, const QString& where)
    {
        // A failed statement and a missing row both come back as "<no row>", so neither can pass
        // for a column that is stored empty.
        Module_Common::Recordset rs;
        QString err;
        if (!Module_Common::ExecRS(QStringLiteral("select %1 from %2 where %3").arg(column, table, where), rs,
                                   err) ||
            rs.IsEOF())
            return QStringLiteral("<no row>");
        return rs.Text(0);
    }
    // Every earlier row is still there, unchanged.
    static void StillThere(const QStringList& before, const QStringList& after)
    {
        // Only losses and changes show up here: added rows pass, and order does not matter.
        // Callers therefore compare the row count, or the whole list, themselves.
        for (const QString& row : before)
            EXPECT_TRUE(after.contains(row)) << "changed or gone: " << row.toStdString();
    }
    // Names the text by label and position, for example "label #3", so a failure can be traced to
    // its list entry without printing the text itself.
    static QString Trace(int i, const HostileText& h) { return QStringLiteral("%1 #%2").arg(h.label).arg(i); }
    QString RefusedSend(QChar c) const
    {
        // A null character means that ControlIn found nothing, which leaves "|" as the reason for
        // the refusal. When a message holds both, the control character is the one named.
        return QStringLiteral("Message holds ") +
               (c.isNull() ? QStringLiteral("\"|\"") : MsgFrame::CharName(c)) +
               QStringLiteral(", which cannot be sent. Remove it and send again.");
    }
};

// The ad-hoc message of both ad-hoc windows, the history search and the speed-dial code box.
TEST_P(HostileInput, AdhocMessagesHistorySearchAndSpeedDialCode)
{
    // Sending, searching and looking up a code have no business with the Room table, so its row
    // count, compared again at the end, shows whether a text reached beyond its own statement.
    const int rooms = Count(QStringLiteral("select count(*) from Room"));
    const QList<HostileText> texts = HostileTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const HostileText& h = texts[i];
        SCOPED_TRACE(Trace(i, h).toStdString());
        for (const bool single : {false, true}) {
            SCOPED_TRACE(single ? "single-pane window" : "tabbed window");
            Hands op = OpenAdhocWindow(single);
            ASSERT_NE(op.w, nullptr);
            QWidget* w = op.w;
            // The tabbed window can still hold the recipient from an earlier text, since a refused
            // message keeps its choice. Anything other than exactly this one recipient is cleared
            // and chosen anew, so that one send makes one row and one page.
            if (op.Chosen() != QStringList{"9101|60-9101"}) {
                if (!single) {
                    op.List("lstSelectedUser")->selectAll();
                    op.Click("cmdUnselect");
                }
                op.ClickRow("lstUser", 1, QStringLiteral("9101"));
                op.Click("cmdSelect");
            }
            MsgBoxSeam::Clear();
            const QString sql = QStringLiteral(
                "select AdhocID, sPagingGroupNo, sRemarks, nPicture from tbGroupPaging order by AdhocID");
            const QStringList before = Rows(sql);
            // The server's list of pages grows through the whole test, so sends are judged by the
            // difference from this count.
            const int pages = server_->Pages().size();
            Enter(op.Control("txtMessage"), h.text);
            const QString held = op.Message();
            // What was refused is told once the typing pauses.
            if (h.text.size() > 256)
                TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); });
            // The box shows its limit ("Max Characters : 256"): what goes beyond is refused and told.
            EXPECT_EQ(held.toStdString(), h.text.left(256).toStdString());
            // The limit is exact: a text of 256 units brings no box, one of 257 brings at least
            // one. Typing may bring several, so each is checked by how it begins.
            const QStringList told = MsgBoxSeam::ShownTexts();
            EXPECT_EQ(!told.isEmpty(), h.text.size() > 256);
            for (const QString& box : told)
                EXPECT_TRUE(box.startsWith(QStringLiteral("The message is full: "))) << box.toStdString();
            MsgBoxSeam::Clear();
            // Judged on what the box kept, not on the text typed: a control character or "|" at
            // position 300 was cut off with the rest and must not cause a refusal.
            const QChar control = ControlIn(held);
            const bool refused = !control.isNull() || held.contains(QLatin1Char('|'));
            QString newId;
            op.Click("cmdSend");
            // Read after the click and before the branch, so that earlier rows are checked for
            // refused messages as well as sent ones.
            const QStringList after = Rows(sql);
            StillThere(before, after);
            if (refused) {
                EXPECT_EQ(after, before);
                EXPECT_EQ(server_->Pages().size(), pages);
                EXPECT_TRUE(MsgBoxSeam::ShownTexts().contains(RefusedSend(control)))
                    << MsgBoxSeam::ShownTexts().join('\n').toStdString();
                EXPECT_EQ(op.Message(), held); // kept for the operator to mend
                EXPECT_EQ(op.Chosen(), QStringList{"9101|60-9101"});
            } else {
                EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{"1 message(s) sent"});
                ASSERT_EQ(after.size(), before.size() + 1);
                // The new row is the one that was not there before. Its id is taken up to the
                // first "|", the mark between the columns of a row.
                for (const QString& row : after)
                    if (!before.contains(row))
                        newId = row.section(QLatin1Char('|'), 0, 0);
                const QString id = newId;
                EXPECT_EQ(Value(QStringLiteral("sRemarks"), QStringLiteral("tbGroupPaging"),
                                QStringLiteral("AdhocID=") + id)
                              .toStdString(),
                          held.toStdString());
                // Exactly one more page has to arrive before last() can be taken as the page of
                // this message.
                ASSERT_EQ(server_->Pages().size(), pages + 1);
                const CallCenterServer::Page page = server_->Pages().last();
                EXPECT_EQ(page.rem.toStdString(), held.toStdString()); // quotes doubled for SQL only
                EXPECT_EQ(page.pgp, QStringLiteral("60-9101"));
                EXPECT_EQ(page.aid, id);
                EXPECT_EQ(page.att, QStringLiteral("0"));
            }
            if (single) {
                if (refused)
                    w->close(); // after a full send it closes itself
                // The next text opens this window afresh, so the old one must be gone first. The
                // history and speed-dial steps below need the tabbed window and are skipped here.
                ASSERT_TRUE(TestSupport::WaitFor([] { return MessagingWindows::Emergency() == nullptr; }));
                continue;
            }

            // The history searched for the text the box held: the message found, nothing else.
            auto* adhoc = static_cast<frmAdhoc*>(w);
            op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
            QTest::mouseClick(op.Control<QAbstractButton>("optSearch_0"), Qt::LeftButton);
            MsgBoxSeam::Clear();
            Enter(op.Box("txtFind"), held);
            Keyboard::KeyInto(op.Box("txtFind"), Qt::Key_Return);
            // The list is read only once the search has finished; before that it could still show
            // the result of an earlier one.
            ASSERT_TRUE(HistoryLoaded(op));
            // Searching is less strict than sending: only a control character is refused. A
            // message with "|" was not sent, yet the search for it must run without a box.
            if (!control.isNull()) {
                EXPECT_EQ(
                    MsgBoxSeam::ShownTexts(),
                    QStringList{QStringLiteral("Search holds ") + MsgFrame::CharName(control) +
                                QStringLiteral(", which cannot be searched for. Remove it and try again.")});
                EXPECT_EQ(op.List("lstJobs")->topLevelItemCount(), 0);
            } else {
                EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
                const QStringList found = op.Column("lstJobs", 4);
                for (const QString& text : found)
                    EXPECT_TRUE(text.contains(held, Qt::CaseInsensitive)) << text.toStdString();
                // A refused message has no row and so no id to look for; then only the check that
                // each row found contains the text applies.
                if (!refused)
                    EXPECT_TRUE(op.Column("lstJobs", 1).contains(newId)) << newId.toStdString();
            }
            // Back to the first tab, where the speed-dial box is used next and where the following
            // text is typed.
            op.Control<QTabWidget>("SSTab1")->setCurrentIndex(0);

            // The speed-dial code box: no code is named so; told, and the message stays.
            MsgBoxSeam::Clear();
            // Taken right before the lookup, because the box may hold a refused message or
            // whatever a successful send left there; either must survive an unknown code.
            const QString message = op.Message();
            Enter(op.Box("txtEmergency"), h.text);
            Keyboard::KeyInto(op.Box("txtEmergency"), Qt::Key_Return);
            EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                      QStringList{h.text + QStringLiteral(" Not found in the database!!!!")});
            EXPECT_EQ(op.Message(), message);
            EXPECT_TRUE(adhoc->isVisible());
        }
    }
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Room")), rooms);
}

// The two code pickers' search boxes.
TEST_P(HostileInput, PickerSearchBoxes)
{
    frmCodeTemplate code(QStringLiteral("*"));
    code.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&code));
    frmDMTemplate* dm = MessagingWindows::OpenDMTemplate(nullptr, [] { return QStringLiteral("*"); }, {});
    ASSERT_NE(dm, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dm));
    const QList<HostileText> texts = HostileTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const HostileText& h = texts[i];
        SCOPED_TRACE(Trace(i, h).toStdString());
        const QChar control = ControlIn(h.text);
        // Both pickers stay open for all the texts, so each search also has to replace what the
        // one before it left in the list.
        for (QWidget* picker : {static_cast<QWidget*>(&code), static_cast<QWidget*>(dm)}) {
            Hands p{picker};
            MsgBoxSeam::Clear();
            Enter(p.Box("txtSearch"), h.text);
            p.Click("Command1");
            // No code holds any of these texts.
            EXPECT_EQ(p.List("lstJob")->topLevelItemCount(), 0);
            if (control.isNull())
                EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
            else
                EXPECT_EQ(
                    MsgBoxSeam::ShownTexts(),
                    QStringList{QStringLiteral("Search holds ") + MsgFrame::CharName(control) +
                                QStringLiteral(", which cannot be searched for. Remove it and try again.")});
        }
    }
    // An empty list would also fit a search whose statement failed, so the day's log is looked
    // through once at the end, for both pickers and all the texts.
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS"))) << TodaysLog().toStdString();
}

// Every text box of a duty-manager entry (guest and inter-department), the enquiry's search
// boxes, and the code table editor.
TEST_P(HostileInput, DutyManagerEntriesSearchesAndCodes)
{
    frmDM* w = MessagingWindows::OpenDMCreate();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    frmDMCodeInput* codes = MessagingWindows::OpenDMCodeInput();
    ASSERT_NE(codes, nullptr);
    Hands editor{codes};
    const int rooms = Count(QStringLiteral("select count(*) from Room"));
    const QString all = QStringLiteral("select * from tbDMLog order by ID");
    const QString allCodes = QStringLiteral("select * from tbDMCode order by id");

    const QList<HostileText> texts = HostileTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const HostileText& h = texts[i];
        SCOPED_TRACE(Trace(i, h).toStdString());
        const QChar control = ControlIn(h.text);
        // Starts at " holds " so that each check can put its own field name in front: "Room No",
        // "Location" or "Service Code". It is used only when the text has a control character.
        const QString refusedSave = QStringLiteral(" holds ") + MsgFrame::CharName(control) +
                                    QStringLiteral(", which cannot be saved. Remove it and try again.");

        for (const bool guest : {true, false}) {
            SCOPED_TRACE(guest ? "guest case" : "inter-department case");
            // The previous round may have ended on the enquiry tab, so the entry tab is brought
            // back before the boxes are filled.
            w->ShowTab(0);
            op.Click(guest ? "optLocation_0" : "optLocation_1");
            // The boxes of the case, each with the column it is stored in.
            struct Box {
                QWidget* box;
                const char* column;
            };
            // The order matters further down. The first box is the one a refusal names, and held
            // follows the same order, so index 0 is always the Room column and index 1 the
            // GuestName column in both cases.
            QList<Box> boxes;
            if (guest)
                boxes = {{op.Control("txtRoomNo"), "Room"},
                         {op.Control("txtGuestName"), "GuestName"},
                         {op.Control("txtCheckedIn"), "sCheckIn"},
                         {op.Control("txtLanguage"), "sLanguage"},
                         {op.Control("txtLocation"), "sLocation"}};
            else
                boxes = {{op.Control("txtLocation1"), "Room"}, {op.Combo("cboRequest"), "GuestName"}};
            boxes += {{op.Control("txtCaseDepartment"), "CaseDept"},
                      {op.Control("txtIncident"), "IncidentDetail"},
                      {op.Control("txtFinding"), "IncidentFinding"}};
            QStringList held;
            for (const Box& b : std::as_const(boxes)) {
                Enter(b.box, h.text);
                // The boxes are of three kinds: an editable combo is read through its inner line
                // edit, a line edit directly, and what remains is a plain text edit, for which no
                // cut is expected.
                auto* combo = qobject_cast<QComboBox*>(b.box);
                auto* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(b.box);
                held << (line ? line->text() : static_cast<QPlainTextEdit*>(b.box)->toPlainText());
                // Cut only where the box shows its limit, in whole characters.
                EXPECT_EQ(held.last(), line ? TextBoxes::KeepWholeCharacters(QString(), h.text, TextBoxes::TextLimit(line))
                                            : h.text)
                    << b.column;
            }
            const QStringList before = Rows(all);
            MsgBoxSeam::Clear();
            // Called directly rather than clicked, because the test needs the returned result.
            const bool saved = w->cmdSave_Click();
            const QStringList after = Rows(all);
            StillThere(before, after);
            if (!control.isNull()) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(after, before);
                // All the boxes hold the same text, yet one box is expected, naming the first
                // field: "Room No" for a guest, "Location" between departments.
                EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                          QStringList{(guest ? QStringLiteral("Room No") : QStringLiteral("Location")) +
                                      refusedSave});
                // The refused entry is given up before the next case starts. There is no saved row
                // to search for, so the rest of the round is skipped.
                w->cmdCancel_Click();
                continue;
            }
            ASSERT_TRUE(saved) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
            EXPECT_EQ(after.size(), before.size() + 1);
            const QString id = QString::number(w->LastSavedId());
            // Compared with what each box held, not with the text typed, since a box with a limit
            // stores only the part it kept.
            for (int b = 0; b < boxes.size(); ++b)
                EXPECT_EQ(Value(QString::fromLatin1(boxes[b].column), QStringLiteral("tbDMLog"),
                                QStringLiteral("ID=") + id),
                          held[b])
                    << boxes[b].column;

            // Found again by its guest name (the requester) and by its room (location): that
            // entry, and only entries that hold the text.
            w->ShowTab(1);
            // Leaves the date out and takes all properties, so that the text typed below is what
            // narrows the search.
            op.Control<QCheckBox>("chkExcludeDate")->setChecked(true);
            op.Pick("cboChooseProperty", QStringLiteral("All"));
            for (const char* search : {"txtChooseGuestName", "txtChooseRoom"}) {
                // Empties all three boxes, including the one about to be used, so that a leftover
                // text cannot narrow this search as well.
                for (const char* other : {"txtChooseGuestName", "txtChooseRoom", "txtChooseIncidentDetail"})
                    op.Box(other)->clear();
                // The comparison counts as 1 or 0: for "txtChooseRoom" the index is 1 - 1 = 0, the
                // room or location, and for "txtChooseGuestName" it is 1 - 0 = 1, the guest or
                // requester.
                Enter(op.Box(search), held[1 - (QByteArray(search) == "txtChooseRoom")]);
                MsgBoxSeam::Clear();
                op.Click("cmdSearch");
                EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty())
                    << MsgBoxSeam::ShownTexts().join('\n').toStdString();
                EXPECT_TRUE(op.Column("ListView1", 1).contains(id)) << search;
                // List column 5 answers a room search and column 6 a guest name search. A room
                // search may also match through column 9, so a row counts if either holds the
                // text.
                const int column = QByteArray(search) == "txtChooseRoom" ? 5 : 6;
                // Read back from the box, which may have kept less than was typed; the rows need
                // to contain only what was really searched for.
                const QString text = op.Box(search)->text();
                for (int r = 0; r < op.List("ListView1")->topLevelItemCount(); ++r) {
                    const QTreeWidgetItem* row = op.List("ListView1")->topLevelItem(r);
                    EXPECT_TRUE(row->text(column).contains(text, Qt::CaseInsensitive) ||
                                (column == 5 && row->text(9).contains(text, Qt::CaseInsensitive)))
                        << search << " found " << row->text(1).toStdString();
                }
                op.Box(search)->clear();
            }
        }

        // A search text that no statement can carry is refused.
        if (!control.isNull()) {
            // Both cases above left early for such a text, so the enquiry tab has not been opened
            // in this round.
            w->ShowTab(1);
            Enter(op.Box("txtChooseIncidentDetail"), h.text);
            MsgBoxSeam::Clear();
            op.Click("cmdSearch");
            EXPECT_EQ(
                MsgBoxSeam::ShownTexts(),
                QStringList{QStringLiteral("Incident Detail holds ") + MsgFrame::CharName(control) +
                            QStringLiteral(", which cannot be searched for. Remove it and try again.")});
            EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 0);
            op.Box("txtChooseIncidentDetail")->clear();
        }

        // The code table editor.
        const QStringList before = Rows(allCodes);
        // All three boxes get the text, but a refusal names only "Service Code". An accepted text
        // must reach each column whole, as no cut is expected here.
        for (const char* box : {"txtServiceCode", "txtDept", "txtItems"})
            Enter(editor.Box(box), h.text);
        MsgBoxSeam::Clear();
        editor.Click("cmdAdd");
        const QStringList after = Rows(allCodes);
        StillThere(before, after);
        if (!control.isNull()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Service Code") + refusedSave});
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            // The count just checked shows that one row was added, and the highest id is taken to
            // be that row.
            const QString id = Rows(QStringLiteral("select max(id) from tbDMCode")).value(0);
            for (const char* column : {"ServiceCode", "Dept", "Items"})
                EXPECT_EQ(Value(QString::fromLatin1(column), QStringLiteral("tbDMCode"),
                                QStringLiteral("id=") + id),
                          h.text)
                    << column;
        }
    }
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Room")), rooms);
}

// Runs the three tests once for each database road, with the road's name in the test name.
INSTANTIATE_TEST_SUITE_P(Roads, HostileInput, Roads::Both(), Roads::Name);

} // namespace e2e_hostiletext
