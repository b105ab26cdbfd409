// The duty-manager log and its code table editor opened through their openers, as the menu
// does, driven as an operator would, with the attachments on the FTP service stand-in.
#include "schedstat.h"
#include "servicedoor.h"
#include "messagingfixture.h"

#include "foundation/clock.h"
#include "messaging/dmftp.h"
#include "messaging/dmlogstatements.h"
#include "messaging/frmchoosepicture.h"
#include "messaging/frmdm.h"
#include "messaging/frmdmcodeinput.h"
#include "windowmanager.h"
#include "messaging/messagingwindows.h"
#include "reports/frmprint.h"
#include "reports/reportload.h"
#include "reports/reportwindows.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QTcpServer>
#include <QThread>
#include <QTimeEdit>

#include <unistd.h>

#include <atomic>

namespace e2e_dmlog {

// Drives the duty-manager log window and its code table editor through their real controls, then
// checks the outcome in the controls, the recorded message boxes, the database rows and the files
// under the test's own folder. A usual run opens the window, types through Hands, attaches a file
// with Attach(), stores with SaveAndUpload() and takes the new ID from LastSavedId() to look up
// the row with Rows() and the uploaded file with Remote(). Transfers end after the click that
// started them, so TransferEnded() has to come before attachments are read. The recorded boxes,
// opened_ and Globals::Link are shared state: a test clears or resets them just before the step it
// measures.
class DMLogTest : public MessagingRoadFixture {
protected:
    void SetUp() override
    {
        MessagingRoadFixture::SetUp();
        // An ASSERT that fails in the base SetUp leaves that function alone, not this one. Without
        // this check the report files would be installed into a fixture that is half set up.
        if (HasFatalFailure())
            return;
        QString err;
        ASSERT_TRUE(Reports::InstallReportFiles(Path(QString()), err)) << err.toStdString();
        opened_.clear();
        // The opener is static, so it serves whichever frmDM a test opens. This one records the
        // URL instead of starting a desktop program, and its true means "opened"; a test that
        // returns false here gets the box saying no program opened the file.
        frmDM::SetFileOpener([this](const QUrl& url) {
            opened_ << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The lambda of SetUp holds this fixture's address while the static opener outlives the
        // fixture, so it is replaced before the fixture goes away.
        frmDM::SetFileOpener({});
        MessagingFixture::TearDown();
    }

    frmDM* Open() { return OpenDMLog(); }

    // Picks a file of the pictures folder through the attachment chooser.
    void Attach(frmDM* w, const QString& name)
    {
        Hands op{w};
        op.Click("Command2");
        // The click on Command2 returns while the chooser is still there as a child of the log
        // window, which is how it is found and driven from here.
        auto* chooser = w->findChild<frmChoosePicture*>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->ChooserKind(), frmChoosePicture::Kind::Attachment);
        // The folder comes first because SelectFile() is given a bare name. The log window then
        // holds the pick as the full path, pics_ + "/" + name.
        chooser->SetFolder(pics_);
        ASSERT_TRUE(chooser->SelectFile(name));
        chooser->Command1_Click();
    }

    // Gives the place on disk where the FTP service keeps an attachment: one folder for each log
    // ID. ID 7 and "big.bin" give www/uploads/DMLog/7/big.bin under the test's folder. The ID is
    // filled in before the name is added, so a "%1" inside a file name would stay as it is.
    QString Remote(qint64 id, const QString& name) const
    {
        return Path(QStringLiteral("www/uploads/DMLog/%1/").arg(id) + name);
    }

    // Searches by room on the second tab and returns one column of the first row found, by default
    // column 1, the log ID. No match gives an empty string, so a comparison with an ID fails
    // plainly instead of reading a missing row. The window is left on the search tab, which the
    // ClickRow() calls on ListView1 rely on.
    QString SearchRow(frmDM* w, const QString& room, int column = 1)
    {
        Hands op{w};
        w->ShowTab(1);
        op.Type("txtChooseRoom", room);
        op.Click("cmdSearch");
        QTreeWidget* list = op.List("ListView1");
        return list->topLevelItemCount() > 0 ? list->topLevelItem(0)->text(column) : QString();
    }

    // A change of the database made apart from the windows: the SQLite statement on the SQLite
    // road, the PostgreSQL script on the ODBC road.
    void OnDatabase(const QString& sqlite, const QString& postgres)
    {
        // An ASSERT in this helper returns to the caller and does not end the test. A caller that
        // cannot go on without the change has to test HasFatalFailure() afterwards.
        if (Odbc()) {
            const QString why = PgTestDb::RunScript(postgres);
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            return;
        }
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(sqlite, err)) << err.toStdString();
    }

    // URLs handed to the file opener, in order. Tests that count them clear the list first.
    QList<QUrl> opened_;
};

// One entry goes through its whole life, each stage building on the one before: created, found,
// printed, amended, downloaded, a refused delete, a real delete. Apostrophes stand in the guest,
// location, department and incident, so the insert, the update, the search and the print formula
// each meet a quote inside their text.
TEST_P(DMLogTest, GuestCaseWithAnApostropheAndAnAttachmentFromCreationToDeletion)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Duty Manager Log"));
    EXPECT_EQ(op.Combo("cboProperty")->currentText(), QStringLiteral("1 - Harbour Tower"));
    EXPECT_EQ(op.Combo("cboStatus")->currentText(), QStringLiteral("Opened"));
    EXPECT_EQ(w->EntryMode(), QStringLiteral("Room"));

    // The room lookup fills the guest.
    op.Type("txtRoomNo", QStringLiteral("1101"));
    // Return in the room box starts the lookup. The guest it fills in is typed over just below, so
    // the stored row later shows that the typed name wins over the looked-up one.
    Keyboard::KeyInto(op.Box("txtRoomNo"), Qt::Key_Return);
    EXPECT_EQ(op.Box("txtGuestName")->text(), QStringLiteral("John Smith"));
    op.Type("txtGuestName", QStringLiteral("Mary O'Neil"));
    op.Type("txtLocation", QStringLiteral("Guest's bathroom"));
    op.Pick("cboCaseGroup", QStringLiteral("Complaint"));
    op.Type("txtCaseDepartment", QStringLiteral("Front Office - Guest's luggage delayed"));
    auto* incident = op.Control<QPlainTextEdit>("txtIncident");
    incident->setPlainText(QStringLiteral("The guest's kettle broke"));
    Attach(w, QStringLiteral("notes.txt"));
    // A file still to be sent is listed by its full local path. Once the entry is loaded back, the
    // same file is listed from the server by its bare name, "notes.txt".
    EXPECT_EQ(w->Attachments(), QStringList{pics_ + QStringLiteral("/notes.txt")});
    EXPECT_EQ(op.Box("txtAttachment")->text(), QStringLiteral("1"));

    // Cleared here so that the whole list can be compared below: exactly one box, the one with the
    // new ID, and no other.
    MsgBoxSeam::Clear();
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    const qint64 id = w->LastSavedId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("DM Log ID :%1 Created.").arg(id)});
    // Rows() joins the columns of a row with "|". The first 1 is the attachment count and the
    // second is bRoom, which is 1 for a room entry; an inter-department entry stores 0 there.
    EXPECT_EQ(
        Rows(QStringLiteral("select GuestName,sLocation,sAttachment,bRoom,CreatedBy,IncidentDetail from "
                            "tbDMLog where ID=%1")
                 .arg(id)),
        QStringList{"Mary O'Neil|Guest's bathroom|1|1|operator|The guest's kettle broke"});
    EXPECT_TRUE(QFile::exists(Remote(id, QStringLiteral("notes.txt"))));
    // The form is new again.
    EXPECT_TRUE(op.Label("lblLogID")->text().isEmpty());
    EXPECT_TRUE(w->Attachments().isEmpty());

    // Found by room; the guest name with its quote finds it too.
    EXPECT_EQ(SearchRow(w, QStringLiteral("1101")), QString::number(id));
    op.Type("txtChooseGuestName", QStringLiteral("O'Neil"));
    op.Click("cmdSearch");
    EXPECT_EQ(op.Column("ListView1", 1), QStringList{QString::number(id)});
    // Inside the formula's quoted text the apostrophe is doubled, so O'Neil becomes O''Neil. A
    // single one would end the text after the O and leave the rest as a broken formula. The stars
    // at both ends make it a match on part of the name.
    EXPECT_TRUE(w->PrintSelection().contains(QStringLiteral("{tbDMLog.GuestName} Like '*O''Neil*'")));

    // Printed: the found set and the one entry.
    Reports::PrintRequest results;
    // The request is built by hand from the window's own selection and dates and rendered to a
    // PDF, which gives a page count. The button is clicked after that, and the formula its viewer
    // loaded must equal the same selection, so both ways print one found set.
    results.PrintReportName = QStringLiteral("DMLogByResults");
    results.PrintSelection = w->PrintSelection();
    results.StartDate = op.Control<QDateEdit>("DTStartDate")->date();
    results.EndDate = op.Control<QDateEdit>("DTEndDate")->date();
    QString err;
    int pages = 0;
    ASSERT_TRUE(Reports::RenderPrintOutToPdf(results, Path(QStringLiteral("results.pdf")), err, &pages))
        << err.toStdString();
    EXPECT_GE(pages, 1);
    op.Click("cmdPrintResults");
    frmPrint* viewer = Reports::PrintOutWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->Loaded().failed) << viewer->Loaded().errText.toStdString();
    EXPECT_EQ(viewer->Loaded().printOut.formula, w->PrintSelection());
    viewer->close();

    // Loaded back: its attachment is listed from the server; amended to Completed.
    op.ClickRow("ListView1", 1, QString::number(id), true);
    ASSERT_TRUE(TransferEnded(w));
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 0);
    EXPECT_EQ(op.Label("lblLogID")->text(), QString::number(id));
    EXPECT_EQ(op.Box("txtGuestName")->text(), QStringLiteral("Mary O'Neil"));
    EXPECT_EQ(w->Attachments(), QStringList{"notes.txt"});
    op.Pick("cboStatus", QStringLiteral("Completed"));
    MsgBoxSeam::Clear();
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("DM Log ID :%1 Updated.").arg(id)});
    // This Save uploaded nothing new, yet the count is still 1: an attachment already on the
    // server goes on counting. The status change alone brought in the name and date of closing.
    EXPECT_EQ(Rows(QStringLiteral(
                       "select sStatus,ClosedBy,ClosedDate is not null,GuestName,sAttachment from tbDMLog "
                       "where ID=%1")
                       .arg(id)),
              QStringList{"Completed|operator|1|Mary O'Neil|1"});

    Reports::PrintRequest one;
    one.PrintReportName = QStringLiteral("DMLogByID");
    one.PrintLogID = QString::number(id);
    ASSERT_TRUE(Reports::RenderPrintOutToPdf(one, Path(QStringLiteral("entry.pdf")), err, &pages))
        << err.toStdString();
    // A print-out by ID holds the one entry and fits on a single page, whereas the result list
    // above may take more.
    EXPECT_EQ(pages, 1);
    EXPECT_GT(QFileInfo(Path(QStringLiteral("entry.pdf"))).size(), 0);

    // Opened again: the attachment downloads into the download folder and opens by its type.
    w->ShowTab(1);
    op.ClickRow("ListView1", 1, QString::number(id), true);
    ASSERT_TRUE(TransferEnded(w));
    ASSERT_EQ(w->Attachments(), QStringList{"notes.txt"});
    op.ClickRow("lstviewFile", 0, QStringLiteral("notes.txt"), true);
    ASSERT_TRUE(TransferEnded(w));
    const QString local = Path(QStringLiteral("dl/notes.txt"));
    ASSERT_TRUE(QFile::exists(local));
    QFile copy(local);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The bytes have made the full round trip by now: from the pictures folder to the server at
    // Save, and from the server to the download folder here.
    EXPECT_EQ(copy.readAll(), QByteArray("text"));
    EXPECT_EQ(opened_, QList<QUrl>{QUrl::fromLocalFile(local)});
    EXPECT_FALSE(QFileInfo(local).isExecutable());

    // A delete the file server refuses (the file gone from it meanwhile) is told in a box, and the
    // row stays listed and counted.
    const QString remote = Remote(id, QStringLiteral("notes.txt"));
    // Renamed, not removed, so that the same file can be put back for the delete that succeeds
    // further down.
    ASSERT_TRUE(QFile::rename(remote, remote + QStringLiteral(".away")));
    op.List("lstviewFile")->topLevelItem(0)->setCheckState(0, Qt::Checked);
    MsgBoxSeam::Clear();
    // The question is asked while the click is being handled, so its answer has to be in the queue
    // beforehand.
    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    op.Click("Command4");
    ASSERT_TRUE(TransferEnded(w));
    const QStringList told = MsgBoxSeam::ShownTexts();
    // The first box is the question and the second the refusal. The size is asserted before
    // told[1] is read, since a missing second box would otherwise be an index out of range.
    ASSERT_EQ(told.size(), 2) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("These attachments of DM Log ID :%1 were not deleted: notes.txt (").arg(id)))
        << told[1].toStdString();
    EXPECT_EQ(w->Attachments(), QStringList{"notes.txt"});
    EXPECT_EQ(op.Box("txtAttachment")->text(), QStringLiteral("1"));
    ASSERT_TRUE(QFile::rename(remote + QStringLiteral(".away"), remote));

    // Deleted after the question.
    op.List("lstviewFile")->topLevelItem(0)->setCheckState(0, Qt::Checked);
    MsgBoxSeam::Clear();
    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    op.Click("Command4");
    // One box alone: a delete that works asks its question and adds no message of its own, unlike
    // the refused one above.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{"Once deleted, you will NOT be able to recover ! Are you sure to continue ?"});
    // The delete runs as a transfer after the click has returned. The list empties when the server
    // has answered, and only then do the count box and the server's folder show the result.
    EXPECT_TRUE(TestSupport::WaitFor([w] { return w->Attachments().isEmpty(); })) << TodaysLog().toStdString();
    ASSERT_TRUE(TransferEnded(w));
    EXPECT_EQ(op.Box("txtAttachment")->text(), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(Remote(id, QStringLiteral("notes.txt"))));
    // Looked at last, so that the day's log already covers the upload, the listings, the download
    // and both deletes.
    EXPECT_FALSE(TodaysLog().contains(FtpSecret));
}

// A listing comes from the server, so a name in it may try to climb out of the entry's folder.
// Such names must be refused twice over: by the window's download and by DMLogFtp::Download() when
// called directly.
TEST_P(DMLogTest, AListingEntryThatLeavesTheFolderIsNeverWritten)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    QDir().mkpath(Path(QStringLiteral("www/uploads/DMLog/1")));
    // From folder DMLog/1 the name "../x" leads to DMLog/x, and that file exists. A refusal below
    // therefore comes from the check of the name and not from a file that could not be found.
    TestSupport::WriteFile(Path(QStringLiteral("www/uploads/DMLog/x")), "outside");
    TestSupport::WriteFile(Path(QStringLiteral("www/uploads/DMLog/1/ok.txt")), "inside");
    // A step up with a slash, the parent folder by itself, and a step up with a backslash, which
    // counts as a separator on Windows.
    for (const QString& name : {QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("..\\x")}) {
        EXPECT_EQ(Download(w, QStringLiteral("1"), name), QString()) << name.toStdString();
        const DMLogFtp::Outcome direct = DMLogFtp::Download(
            DMLogFtp::CurrentSettings(10), QStringLiteral("1"), name, Path(QStringLiteral("dl")));
        EXPECT_FALSE(direct.ok);
    }
    // Two places where a bad name could land: "../x" taken from dl ends beside that folder, and a
    // name cut down to its last part ends inside it. Neither file may exist.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("dl/x"))));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Bad file name: ../x")));
    // A plain name of the same folder downloads.
    EXPECT_EQ(Download(w, QStringLiteral("1"), QStringLiteral("ok.txt")),
              QDir(Path(QStringLiteral("dl"))).absoluteFilePath(QStringLiteral("ok.txt")));
    // The listing names the folder's files; a missing folder lists nothing.
    EXPECT_EQ(DMLogFtp::List(DMLogFtp::CurrentSettings(10), QStringLiteral("1")).names,
              QStringList{"ok.txt"});
    // An entry that never had a file has no folder on the server, so this is an empty listing with
    // ok still true. A service that cannot be reached gives ok false, which is how a caller tells
    // "no files" from "not known".
    const DMLogFtp::Outcome none = DMLogFtp::List(DMLogFtp::CurrentSettings(10), QStringLiteral("404"));
    EXPECT_TRUE(none.ok) << none.error.toStdString();
    EXPECT_TRUE(none.names.isEmpty());
    // A file type that runs as a program is not handed to the desktop.
    TestSupport::WriteFile(Path(QStringLiteral("www/uploads/DMLog/1/run.sh")), "#!/bin/sh\n");
    // The name alone decides, whatever the case of its letters: "SETUP.EXE" counts as a program
    // just as "run.sh" does.
    EXPECT_TRUE(frmDM::RunsAsProgram(QStringLiteral("run.sh")));
    EXPECT_TRUE(frmDM::RunsAsProgram(QStringLiteral("SETUP.EXE")));
    EXPECT_FALSE(frmDM::RunsAsProgram(QStringLiteral("report.pdf")));
}

// An entry opened while the file service is down: the failed listing is told, the entry keeps
// its stored attachments at Save, and they are listed again once the service is back. The count
// box is not for typing.
TEST_P(DMLogTest, AnEntryOpenedWhileTheFileServiceIsDownKeepsItsAttachments)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    EXPECT_TRUE(op.Box("txtAttachment")->isReadOnly());
    op.Type("txtRoomNo", QStringLiteral("1103"));
    Attach(w, QStringLiteral("notes.txt"));
    // Stored while the service is up, so that the row has a count of 1 and the file is really on
    // the server before the service stops.
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    const qint64 id = w->LastSavedId();
    ASSERT_TRUE(QFile::exists(Remote(id, QStringLiteral("notes.txt"))));

    // The search reads the database and needs no file service, so the entry can still be found and
    // opened. Just the listing of its attachments fails.
    ftp_.Stop();
    ASSERT_EQ(SearchRow(w, QStringLiteral("1103")), QString::number(id));
    MsgBoxSeam::Clear();
    op.ClickRow("ListView1", 1, QString::number(id), true);
    ASSERT_TRUE(TransferEnded(w));
    ASSERT_EQ(op.Label("lblLogID")->text(), QString::number(id));
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().startsWith(
        QStringLiteral("The attachments of DM Log ID :%1 could not be listed: ").arg(id)))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("The entry keeps its 1 stored attachments; a Save keeps that count.")))
        << told.first().toStdString();
    EXPECT_EQ(op.Box("txtAttachment")->text(), QStringLiteral("1"));

    // Amended and saved while the service is still down: the count stays.
    op.Type("txtLocation", QStringLiteral("Lobby"));
    MsgBoxSeam::Clear();
    // With no new file to send, the Save needs nothing from the file service and succeeds while it
    // is down.
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("DM Log ID :%1 Updated.").arg(id)});
    // The count written is the stored one and not the length of the list on screen. Had the failed
    // listing been taken as "no attachments", this Save would have turned 1 into 0.
    EXPECT_EQ(Rows(QStringLiteral("select sLocation,sAttachment from tbDMLog where ID=%1").arg(id)),
              QStringList{"Lobby|1"});

    // Back again, the entry lists its file.
    ASSERT_TRUE(RestartFtp());
    // The entry is searched for and opened again because the listing is made when an entry is
    // opened.
    ASSERT_EQ(SearchRow(w, QStringLiteral("1103")), QString::number(id));
    MsgBoxSeam::Clear();
    op.ClickRow("ListView1", 1, QString::number(id), true);
    ASSERT_TRUE(TransferEnded(w));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(w->Attachments(), QStringList{"notes.txt"});
}

// Another station attaches a file to an entry and amends its incident after the search list was
// made. Opened from that list, the entry shows what is stored (the file listed, the incident
// text), and its Save keeps both. An amendment made elsewhere after the entry was opened refuses
// the Save: the other station's text is not written over.
TEST_P(DMLogTest, AnEntryOpenedFromAnOldListShowsAndKeepsWhatAnotherStationStored)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.Type("txtRoomNo", QStringLiteral("1105"));
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    const qint64 id = w->LastSavedId();
    const QString entry = QString::number(id);
    ASSERT_EQ(SearchRow(w, QStringLiteral("1105")), entry);
    // Column 16 holds the attachment count as it was when the search ran. It goes on saying 0
    // after the other station's update, which makes this row the stale source that the window must
    // not load from.
    ASSERT_EQ(op.Row("ListView1", 1, entry)->text(16), QStringLiteral("0"));

    // The other station's Save of its attachment, after the list was made.
    QDir().mkpath(Path(QStringLiteral("www/uploads/DMLog/") + entry));
    TestSupport::WriteFile(Remote(id, QStringLiteral("other.txt")), "text");
    // Runs a statement as another station would, apart from the window. The ASSERT inside leaves
    // just the lambda, so the calls are wrapped in ASSERT_NO_FATAL_FAILURE to stop the test
    // itself.
    const auto elsewhere = [&](const QString& sql) {
        const QString why = Roads::RunElsewhere(road_, dbFile_, sql);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(elsewhere(
        QStringLiteral("UPDATE tbDMLog SET sAttachment = '1', IncidentDetail = 'Seen by the night manager' "
                       "WHERE ID = ") +
        entry));

    MsgBoxSeam::Clear();
    op.ClickRow("ListView1", 1, entry, true);
    ASSERT_TRUE(TransferEnded(w));
    ASSERT_EQ(op.Label("lblLogID")->text(), entry);
    // The list row still carries the old count and the old incident, so these values can only have
    // come from a fresh read of the entry and of its folder on the server.
    EXPECT_EQ(w->Attachments(), QStringList{QStringLiteral("other.txt")});
    EXPECT_EQ(op.Box("txtAttachment")->text(), QStringLiteral("1"));
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtIncident")->toPlainText(), QStringLiteral("Seen by the night manager"));
    op.Type("txtLocation", QStringLiteral("Lobby"));
    // The other station's change came before the entry was opened, so it is part of what the
    // window read, and the Save has no conflict to refuse.
    ASSERT_TRUE(SaveAndUpload(w)) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sLocation,sAttachment,IncidentDetail from tbDMLog where ID=") + entry),
              QStringList{QStringLiteral("Lobby|1|Seen by the night manager")});

    // Opened again; amended elsewhere meanwhile: the Save is refused and says so.
    ASSERT_EQ(SearchRow(w, QStringLiteral("1105")), entry);
    op.ClickRow("ListView1", 1, entry, true);
    ASSERT_TRUE(TransferEnded(w));
    // This update has to come after the entry has finished loading. Made earlier, it would be read
    // with the entry and the Save would rightly go through.
    ASSERT_NO_FATAL_FAILURE(elsewhere(
        QStringLiteral("UPDATE tbDMLog SET IncidentDetail = 'Guest moved to 1207' WHERE ID = ") + entry));
    op.Type("txtLocation", QStringLiteral("Pool"));
    MsgBoxSeam::Clear();
    EXPECT_FALSE(SaveAndUpload(w));
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("DM Log ID :") + entry +
                                        QStringLiteral(" was changed at another station since you opened it")))
        << told.first().toStdString();
    // The refusal covers the whole row: the location is still "Lobby" from the Save before, not
    // "Pool", and the other station's text stands. The form keeps "Pool", so the operator's typing
    // is not lost.
    EXPECT_EQ(Rows(QStringLiteral("select sLocation,IncidentDetail from tbDMLog where ID=") + entry),
              QStringList{QStringLiteral("Lobby|Guest moved to 1207")});
    EXPECT_EQ(op.Box("txtLocation")->text(), QStringLiteral("Pool"));
}

// The row is stored first and the file sent afterwards, so a failed upload leaves an entry with an
// ID but no file on the server. The operator must hear of that in place of "Created.", and the
// form must keep all it needs for another try.
TEST_P(DMLogTest, AFailedUploadIsReportedAndKeepsTheFiles)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.Type("txtRoomNo", QStringLiteral("1102"));
    Attach(w, QStringLiteral("room.jpg"));
    // Stopped after the file was chosen and before the Save: choosing reads a local folder, so the
    // upload is the first step to meet the missing service.
    ftp_.Stop();
    MsgBoxSeam::Clear();
    EXPECT_FALSE(SaveAndUpload(w));
    const qint64 id = w->LastSavedId();
    ASSERT_GT(id, 0);
    const QStringList shown = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first().contains(QStringLiteral("Created.")));
    EXPECT_TRUE(shown.first().contains(QStringLiteral("not uploaded")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("UploadNewFile : "))) << TodaysLog().toStdString();
    // The entry stays loaded with its id and its file, so the next save sends it again.
    EXPECT_EQ(op.Label("lblLogID")->text(), QString::number(id));
    EXPECT_EQ(w->Attachments(), QStringList{pics_ + QStringLiteral("/room.jpg")});
    // The count is written together with the row, before the upload is tried, so it is already 1
    // although the file never arrived.
    EXPECT_EQ(Rows(QStringLiteral("select Room,sAttachment from tbDMLog where ID=%1").arg(id)),
              QStringList{"1102|1"});
}

// The trigger drops the insert without raising an error, so the statement seems to succeed but no
// ID comes back. The Save has to count that as a failure: the ID names the server folder, and
// without it there is nowhere to put the file.
TEST_P(DMLogTest, AnIdThatCannotBeReadKeepsTheAttachments)
{
    // The database swallows the row and names no id.
    OnDatabase(
        QStringLiteral("CREATE TRIGGER swallow BEFORE INSERT ON tbDMLog BEGIN SELECT RAISE(IGNORE); END"),
        QStringLiteral("CREATE FUNCTION dbo.olv_swallow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "RETURN NULL; END $$;\n"
                       "CREATE TRIGGER swallow BEFORE INSERT ON dbo.tbDMLog FOR EACH ROW EXECUTE FUNCTION "
                       "dbo.olv_swallow();\n"));
    if (HasFatalFailure())
        return;
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.Type("txtRoomNo", QStringLiteral("1104"));
    Attach(w, QStringLiteral("lobby.jpg"));
    MsgBoxSeam::Clear();
    EXPECT_FALSE(SaveAndUpload(w));
    const QStringList shown = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first().contains(QStringLiteral("Created.")));
    EXPECT_EQ(w->Attachments(), QStringList{pics_ + QStringLiteral("/lobby.jpg")});
    EXPECT_EQ(op.Box("txtRoomNo")->text(), QStringLiteral("1104"));
    // No upload was begun: not even the parent folder of the entries was made on the server.
    EXPECT_FALSE(QDir(Path(QStringLiteral("www/uploads/DMLog"))).exists());
}

// A room typed is found however its row stores it: with blanks around it, in other letters.
TEST_P(DMLogTest, ATypedRoomIsFoundHoweverItsRowStoresIt)
{
    // The second case turns room 1205 into ' 12a5 ' and types 12A5. With the blanks taken off,
    // 12a5 is left, and it matches once upper and lower case are treated alike. The cases change
    // different rooms, so the first leaves the second's row as it was.
    const struct {
        const char* name;
        const char* stored; // the room's row as another station stored it
        const char* typed;
        const char* guest;
    } cases[] = {
        {"a blank after it", "UPDATE Room SET RoomNo = '1101 ' WHERE RoomNo = '1101'", "1101", "John Smith"},
        {"other letters and blanks around it", "UPDATE Room SET RoomNo = ' 12a5 ' WHERE RoomNo = '1205'", "12A5",
         "Wang Fang"},
    };
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = Roads::RunElsewhere(road_, dbFile_, QString::fromUtf8(c.stored));
        ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
        MsgBoxSeam::Clear();
        // The same window serves both cases, so the number of the case before is removed first.
        // The guests differ as well, so a name left over from the first case could not pass for
        // the second's.
        Keyboard::SelectAllAndDelete(op.Box("txtRoomNo"));
        op.Type("txtRoomNo", QString::fromUtf8(c.typed));
        Keyboard::KeyInto(op.Box("txtRoomNo"), Qt::Key_Return);
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(op.Box("txtGuestName")->text(), QString::fromUtf8(c.guest));
    }
}

// A room no row has is said so, and the number typed stays in its box to be corrected.
TEST_P(DMLogTest, ARoomNotFoundIsSaidSoAndTheNumberTypedStays)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    MsgBoxSeam::Clear();
    op.Type("txtRoomNo", QStringLiteral("9999"));
    Keyboard::KeyInto(op.Box("txtRoomNo"), Qt::Key_Return);
    // The count is asserted before first() is called, which may not be used on an empty list. The
    // box must also quote the number as typed, so the operator sees what was looked for.
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("No room found !!\n")));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("\"9999\"")));
    EXPECT_EQ(op.Box("txtRoomNo")->text(), QStringLiteral("9999"));
    EXPECT_EQ(QApplication::focusWidget(), op.Box("txtRoomNo"));
}

// Each Save must learn the ID of its own row and not the highest ID in the table. The first half
// forces the clash with a trigger: if our row gets ID n, the trigger adds another from ST02 with a
// higher ID, and "the highest" would name that one. The trigger's condition on CreatedBy keeps it
// from firing again for the row it adds. The second half lets two real connections insert side by
// side.
TEST_P(DMLogTest, TwoStationsCreatingEntriesAtOnceGetTheirOwnIds)
{
    // Another station's row lands right after each of ours, before anything could read "the
    // highest id".
    OnDatabase(
        QStringLiteral(
            "CREATE TRIGGER other_station AFTER INSERT ON tbDMLog WHEN NEW.CreatedBy = 'operator' BEGIN "
            "INSERT INTO tbDMLog (CreatedBy, Room, bRoom) VALUES ('ST02', NEW.Room, 1); END"),
        QStringLiteral("CREATE FUNCTION dbo.olv_other_station() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "INSERT INTO dbo.tbDMLog (CreatedBy, Room, bRoom) VALUES ('ST02', NEW.Room, 1); "
                       "RETURN NULL; END $$;\n"
                       "CREATE TRIGGER other_station AFTER INSERT ON dbo.tbDMLog FOR EACH ROW WHEN "
                       "(NEW.CreatedBy = 'operator') EXECUTE FUNCTION dbo.olv_other_station();\n"));
    if (HasFatalFailure())
        return;
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    op.Type("txtRoomNo", QStringLiteral("1103"));
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    const qint64 id = w->LastSavedId();
    EXPECT_EQ(Rows(QStringLiteral("select CreatedBy from tbDMLog where ID=%1").arg(id)),
              QStringList{"operator"});
    // Shows that the trigger did fire. Without a second row of a higher ID, the check on CreatedBy
    // would pass even for a Save that reads the highest ID.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMLog where Room='1103' and ID>%1").arg(id)),
              QStringList{"1"});
    EXPECT_EQ(MsgBoxSeam::ShownTexts().last(), QStringLiteral("DM Log ID :%1 Created.").arg(id));

    // Two stations, each on its own connection, inserting at the same time.
    std::atomic<int> wrong{0};
    std::atomic<int> done{0};
    // Body of one station: it opens its own connection, inserts 15 rows and reads each back by the
    // ID the insert returned. The connection carries the station's name because a QSqlDatabase
    // connection belongs to the thread that made it and cannot be shared by the two.
    auto station = [&](const QString& name) {
        const QString connection = QStringLiteral("station-") + name;
        {
            // The inner block makes db and the recordsets go away before RemoveConnection() below;
            // Qt wants no object still using a connection when it is removed. A failed open adds
            // 100, which stands out from the 15 that one station's failed rows can add at most.
            if (!Module_Common::OpenConnection(connection, Odbc(), Roads::RoadSource(road_, dbFile_))) {
                wrong += 100;
                return;
            }
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            DMLogStatements::Entry e;
            e.room = name;
            for (int i = 0; i < 15; ++i) {
                Module_Common::Recordset rs;
                QString err;
                const QString insert = DMLogStatements::InsertSql(e, QDateTime::currentDateTime(), name,
                                                                  Odbc() ? SqlDialect::Target::PostgreSQL
                                                                         : SqlDialect::Target::SQLite);
                // The insert itself hands back a one-row recordset whose first column is the new
                // ID. Any other row count means that the ID is not known, so there is nothing to
                // read back.
                if (!Module_Common::RunOnConnection(db, insert, rs, err) || rs.RecordCount() != 1) {
                    ++wrong;
                    continue;
                }
                Module_Common::Recordset check;
                rs.MoveFirst();
                // The order of the conditions matters: the cursor is moved and the name read only
                // after the query has worked and returned exactly one row. A name other than this
                // station's means that the ID belonged to the other one.
                if (!Module_Common::RunOnConnection(
                        db, QStringLiteral("select CreatedBy from tbDMLog where ID=") + rs.Text(0), check,
                        err) ||
                    check.RecordCount() != 1 || (check.MoveFirst(), check.Text(0)) != name)
                    ++wrong;
                ++done;
            }
        }
        Module_Common::RemoveConnection(connection);
    };
    QThread* a = QThread::create(station, QStringLiteral("ST03"));
    QThread* b = QThread::create(station, QStringLiteral("ST04"));
    a->start();
    b->start();
    // The lambda uses the counters and road_ by reference, so both threads have to be finished
    // before they are read and before the test returns.
    ASSERT_TRUE(a->wait(60000));
    ASSERT_TRUE(b->wait(60000));
    delete a;
    delete b;
    EXPECT_EQ(wrong.load(), 0);
    // Two stations with 15 rows each make 30, so both loops ran to their end and no insert was
    // skipped.
    EXPECT_EQ(done.load(), 30);
}

TEST_P(DMLogTest, ATransferShowsItsProgressAndCanBeCancelled)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    QDir().mkpath(Path(QStringLiteral("www/uploads/DMLog/7")));
    TestSupport::WriteFile(Path(QStringLiteral("www/uploads/DMLog/7/big.bin")), QByteArray(8 << 20, 'x'));
    // The download waits at the shut door of the file service until it is cancelled.
    TestSupport::ServiceDoor door(ftp_.Port());
    ASSERT_NE(door.Port(), 0);
    Globals::Link.FTPPort = door.Port();
    // barWaited starts as true, so a timer that never gets to measure anything fails the check
    // below instead of passing it.
    bool cancelled = false, barShown = false, barWaited = true;
    QTimer hand;
    // Download() returns only when the transfer is over, so the cancel has to come from inside the
    // event loop that runs meanwhile. The timer does nothing until a connection waits at the door,
    // and the flag lets it act once.
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (cancelled || door.Waiting() == 0)
            return;
        cancelled = true;
        // The state is taken here and checked after Download() has returned, because by then the
        // bar is hidden again and the tabs are enabled.
        barShown = w->TransferRunning() && op.Control("prgTransfer")->isVisible() &&
                   op.Control("cmdCancelTransfer")->isVisible() && !op.Control("SSTab1")->isEnabled();
        // The bar moves for as long as the transfer runs: it is painted on the window's thread alone.
        QWidget* bar = op.Control("prgTransfer");
        QImage frame(bar->size(), QImage::Format_ARGB32_Premultiplied);
        // Rendering into an image forces a frame to be painted at this moment, and the helper
        // reports whether that painting waited for Qt's thread pool.
        barWaited = TestSupport::WaitedForQtsThreadPool([&] { bar->render(&frame); });
        op.Click("cmdCancelTransfer");
    });
    hand.start(0); // at every turn of the event loop
    EXPECT_EQ(Download(w, QStringLiteral("7"), QStringLiteral("big.bin")), QString());
    hand.stop();
    EXPECT_TRUE(cancelled) << "the download never reached the file service";
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(barWaited) << "a frame of the transfer's bar waited for Qt's thread pool";
    EXPECT_FALSE(w->TransferRunning());
    EXPECT_FALSE(op.Control("prgTransfer")->isVisible());
    EXPECT_TRUE(op.Control("SSTab1")->isEnabled());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("big.bin: cancelled"))) << TodaysLog().toStdString();
    // Nothing half-written is left behind.
    EXPECT_TRUE(QDir(Path(QStringLiteral("dl"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Not cancelled, it arrives whole.
    Globals::Link.FTPPort = ftp_.Port();
    // The same window and the same file, now straight from the service: the cancel left nothing
    // behind that hinders a later transfer. All 8 << 20 = 8,388,608 bytes must be there.
    const QString local = Download(w, QStringLiteral("7"), QStringLiteral("big.bin"));
    ASSERT_FALSE(local.isEmpty());
    EXPECT_EQ(QFileInfo(local).size(), 8 << 20);
}

// The window manager's close given while a transfer waits for the file service: the window stays
// until the transfer's answer and closes then, never under it. A download is cancelled for the
// close (nothing opened, nothing told); an upload ends first and tells its outcome.
TEST_P(DMLogTest, AWindowClosedDuringATransferClosesOnceItsAnswerHasCome)
{
    TestSupport::ServiceDoor door(ftp_.Port());
    ASSERT_NE(door.Port(), 0);
    const struct {
        const char* name;
        // Readies a window for its transfer (the file service reached directly), and starts it.
        std::function<void(frmDM*)> ready;
        std::function<void(frmDM*)> start;
        bool stores; // the transfer ends (the door opened) before the window closes
    } cases[] = {
        {"a download",
         [&](frmDM* w) {
             Hands op{w};
             op.Type("txtRoomNo", QStringLiteral("1106"));
             Attach(w, QStringLiteral("notes.txt"));
             ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
             ASSERT_EQ(SearchRow(w, QStringLiteral("1106")), QString::number(w->LastSavedId()));
             op.ClickRow("ListView1", 1, QString::number(w->LastSavedId()), true);
             ASSERT_TRUE(TransferEnded(w));
             ASSERT_EQ(w->Attachments(), QStringList{QStringLiteral("notes.txt")});
         },
         [](frmDM* w) { Hands{w}.ClickRow("lstviewFile", 0, QStringLiteral("notes.txt"), true); }, false},
        {"the Save's upload",
         [&](frmDM* w) {
             Hands{w}.Type("txtRoomNo", QStringLiteral("1107"));
             Attach(w, QStringLiteral("room.jpg"));
         },
         [](frmDM* w) { Hands{w}.Click("cmdSave"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is deleted when it closes, and a QPointer turns null at that moment. A plain
        // pointer would dangle and could not show that the close has happened.
        QPointer<frmDM> w(Open());
        ASSERT_FALSE(w.isNull());
        // Preparation needs working transfers of its own, so it goes to the real port. The door's
        // port is set just before the transfer under test starts.
        Globals::Link.FTPPort = ftp_.Port();
        ASSERT_NO_FATAL_FAILURE(c.ready(w));
        Globals::Link.FTPPort = door.Port();
        // Shut at the start of each round, whatever the round before did to the door.
        door.Shut();
        opened_.clear();
        MsgBoxSeam::Clear();
        c.start(w);
        // The close may be asked for only once a connection stands at the door. Any earlier, there
        // might be no transfer yet and the window would simply close.
        ASSERT_TRUE(TestSupport::WaitFor([&] { return door.Waiting() > 0; })) << "the transfer never reached the service";
        ASSERT_TRUE(w->TransferRunning());
        // False here means "not now": the window remembers the request and closes by itself later,
        // with no second call to Close().
        EXPECT_FALSE(WindowManager::Close(w)) << "the window closed under its transfer";
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        // An upload is allowed to finish, so the door has to open or the window would stay for
        // good. For a download the door stays shut, so the window can close in no other way than
        // by giving the transfer up.
        if (c.stores)
            door.Open();
        EXPECT_TRUE(TestSupport::WaitFor([&] { return w.isNull(); }, 60000)) << "the window never closed";
        if (c.stores) {
            // The window is gone and can no longer be asked for LastSavedId(). Room 1107 is used
            // by this round alone, so its single row gives the ID.
            const QStringList id = Rows(QStringLiteral("select ID from tbDMLog where Room = '1107'"));
            ASSERT_EQ(id.size(), 1);
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("DM Log ID :%1 Created.").arg(id.first())});
            EXPECT_TRUE(QFile::exists(Remote(id.first().toLongLong(), QStringLiteral("room.jpg"))));
        } else {
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
            EXPECT_TRUE(opened_.isEmpty());
        }
    }
    Globals::Link.FTPPort = ftp_.Port();
}

TEST_P(DMLogTest, AServiceThatNeverAnswersTimesOut)
{
    // The system completes connections to a listening socket by itself, but nobody here ever sends
    // a greeting. An FTP client waits for that greeting first, so the call can end only through
    // its own time limit.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    FtpUpload::Settings s = DMLogFtp::CurrentSettings(2);
    // The port is changed in this copy of the settings, and Globals::Link stays as it was.
    s.port = silent.serverPort();
    SchedTimes::HeldTimer clock;
    clock.start();
    const DMLogFtp::Outcome listing = DMLogFtp::List(s, QStringLiteral("1"));
    EXPECT_FALSE(listing.ok);
    // A time-out counts as a failure and not as a cancel, since nobody asked for the transfer to
    // stop.
    EXPECT_FALSE(listing.cancelled);
    EXPECT_LT(clock.elapsed(), 10000);
    // The window puts the text of a listing error into a message box, so it must not hold the
    // secret.
    EXPECT_FALSE(listing.error.contains(FtpSecret));
}

TEST_P(DMLogTest, CodeTableEditorAddsUpdatesAndDeletes)
{
    frmDMCodeInput* w = MessagingWindows::OpenDMCodeInput();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // There is one editor window: opening it again returns the window that is already there.
    EXPECT_EQ(MessagingWindows::OpenDMCodeInput(), w);
    Hands op{w};
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DM Dept Code"));
    // The table is not empty to begin with, so the later checks count from this number.
    const int before = op.List("lstCode")->topLevelItemCount();
    EXPECT_EQ(before, Rows(QStringLiteral("select id from tbDMCode")).size());

    // Update before any row was clicked changes nothing.
    EXPECT_FALSE(w->cmdUpdate_Click());

    op.Type("txtServiceCode", QStringLiteral("Request"));
    op.Type("txtDept", QStringLiteral("Chef's table"));
    op.Type("txtItems", QStringLiteral("Birthday cake"));
    op.Click("cmdAdd");
    // The same code again is stored once: the box names it as stored already.
    MsgBoxSeam::Clear();
    // The fields still hold the values just added, so this click sends the same code, department
    // and item. All three together make a duplicate: the next step changes the item alone and is
    // stored.
    op.Click("cmdAdd");
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Dept='Chef''s table'")),
              QStringList{"1"});
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("Record Already Exist !!")));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("Birthday cake")));
    // Another item of the department is a code of its own.
    op.Type("txtItems", QStringLiteral("Birthday candles"));
    op.Click("cmdAdd");
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Dept='Chef''s table'")),
              QStringList{"2"});
    EXPECT_EQ(op.List("lstCode")->topLevelItemCount(), before + 2);

    op.ClickRow("lstCode", 4, QStringLiteral("Birthday cake"));
    // Clicking a row puts its ID into this label. It is kept here so that the row can be read back
    // after its item, the text it was found by, has changed.
    const QString id = op.Label("lblItem")->text();
    op.Type("txtItems", QStringLiteral("Anniversary cake"));
    op.Click("cmdUpdate");
    EXPECT_EQ(Rows(QStringLiteral("select Items from tbDMCode where id=") + id),
              QStringList{"Anniversary cake"});

    // Both rows of the department selected and deleted in one statement.
    QTreeWidget* list = op.List("lstCode");
    // The row clicked for the update may still be selected. Clearing first makes sure that just
    // the rows picked in the loop are deleted; column 3 of the list is the department.
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(3) == QStringLiteral("Chef's table"))
            list->topLevelItem(i)->setSelected(true);
    op.Click("cmdDelete");
    EXPECT_EQ(w->LastStatements().size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Dept='Chef''s table'")),
              QStringList{"0"});
    EXPECT_EQ(list->topLevelItemCount(), before);

    op.Click("cmdPrint");
    frmPrint* viewer = Reports::PrintOutWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->Loaded().failed) << viewer->Loaded().errText.toStdString();
    viewer->close();
}

// The trigger refuses the row 'i13' alone, so the first delete statement would succeed if it were
// run by itself. Finding all thirteen rows afterwards shows that both statements share one
// transaction and that the first was undone with the second.
TEST_P(DMLogTest, ADeleteOfManyCodesIsAllOrNothing)
{
    // Thirteen codes take two delete statements; the database refuses a row of the second.
    for (int i = 1; i <= 13; ++i) {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral(
                "insert into tbDMCode (ServiceCode, Dept, Items) values ('Request', 'Batch', 'i%1')")
                .arg(i),
            err))
            << err.toStdString();
    }
    OnDatabase(QStringLiteral("CREATE TRIGGER trap BEFORE DELETE ON tbDMCode WHEN OLD.Items = 'i13' BEGIN "
                              "SELECT RAISE(ABORT, 'refused by the test'); END"),
               QStringLiteral("CREATE FUNCTION dbo.olv_trap() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "RAISE EXCEPTION 'refused by the test'; END $$;\n"
                              "CREATE TRIGGER trap BEFORE DELETE ON dbo.tbDMCode FOR EACH ROW WHEN "
                              "(OLD.Items = 'i13') EXECUTE FUNCTION dbo.olv_trap();\n"));
    if (HasFatalFailure())
        return;
    frmDMCodeInput* w = MessagingWindows::OpenDMCodeInput();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    // A picture of the rows that must survive, in a fixed order so that it can be compared as a
    // whole at the end.
    const QStringList others =
        Rows(QStringLiteral("select * from tbDMCode where Dept <> 'Batch' order by id"));
    // Selects the batch afresh from the list as it stands, once for the refused delete and once
    // for the one that works.
    auto selectBatch = [&] {
        QTreeWidget* list = op.List("lstCode");
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(3) == QStringLiteral("Batch"))
                list->topLevelItem(i)->setSelected(true);
    };
    selectBatch();
    MsgBoxSeam::Clear();
    op.Click("cmdDelete");
    EXPECT_EQ(w->LastStatements().size(), 2);
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts()[0].startsWith(QStringLiteral("The code table was not changed: ")))
        << MsgBoxSeam::ShownTexts()[0].toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Dept = 'Batch'")), QStringList{"13"});
    // The list on screen must agree with the table: a refused delete may not take rows off the
    // display.
    EXPECT_EQ(op.Column("lstCode", 3).count(QStringLiteral("Batch")), 13);

    // With the trigger gone the same selection deletes cleanly, so nothing but the refused row
    // held the first attempt back.
    OnDatabase(QStringLiteral("DROP TRIGGER trap"), QStringLiteral("DROP TRIGGER trap ON dbo.tbDMCode;\n"));
    selectBatch();
    MsgBoxSeam::Clear();
    op.Click("cmdDelete");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbDMCode where Dept = 'Batch'")), QStringList{"0"});
    // This query has no filter, while the picture above left the batch out. They are equal only if
    // the whole batch is gone and the other rows are untouched.
    EXPECT_EQ(Rows(QStringLiteral("select * from tbDMCode order by id")), others);
}

TEST_P(DMLogTest, InterDepartmentCaseAndTheEnquiryOpener)
{
    frmDM* w = MessagingWindows::OpenDMEnquiry();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The window was not opened through Open(), so its download folder is set here.
    w->SetDownloadFolder(Path(QStringLiteral("dl")));
    Hands op{w};
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->currentIndex(), 1);
    // The enquiry and the create opener lead to one and the same window, and they differ in the
    // tab they show.
    EXPECT_EQ(MessagingWindows::OpenDMCreate(), w);

    w->ShowTab(0);
    op.Click("optLocation_1");
    EXPECT_EQ(w->EntryMode(), QStringLiteral("InterDept"));
    EXPECT_TRUE(op.Control("Frame5")->isVisible());
    EXPECT_FALSE(op.Control("Frame1")->isVisible());
    // The first department is picked by its position, whatever its name, so the list needs at
    // least one.
    ASSERT_GT(op.Combo("cboChooseDept")->count(), 0);
    op.Pick("cboChooseDept", op.Combo("cboChooseDept")->itemText(0));
    const QString dept = op.Combo("cboChooseDept")->currentText();
    op.Type("txtLocation1", QStringLiteral("Staff's canteen"));
    op.Combo("cboRequest")->setEditText(QStringLiteral("Night manager"));
    ASSERT_TRUE(SaveAndUpload(w));
    const qint64 id = w->LastSavedId();
    // An inter-department entry reuses the columns of a guest entry: the location goes into Room,
    // the requester into GuestName and the department into sLocation, with bRoom at 0. Code that
    // reads Room or GuestName has to look at bRoom first.
    EXPECT_EQ(
        Rows(QStringLiteral("select Room,GuestName,sLocation,bRoom,sAttachment from tbDMLog where ID=%1")
                 .arg(id)),
        QStringList{"Staff's canteen|Night manager|" + dept + "|0|0"});
    // Found by its location; loading it shows the inter-department frame.
    EXPECT_EQ(SearchRow(w, QStringLiteral("canteen")), QString::number(id));
    // Set back to the guest form first, so that loading the entry has to switch the mode by
    // itself.
    op.Click("optLocation_0");
    w->ShowTab(1);
    op.ClickRow("ListView1", 1, QString::number(id), true);
    ASSERT_TRUE(TransferEnded(w));
    EXPECT_EQ(w->EntryMode(), QStringLiteral("InterDept"));
    EXPECT_EQ(op.Box("txtLocation1")->text(), QStringLiteral("Staff's canteen"));
    EXPECT_EQ(op.Combo("cboRequest")->currentText(), QStringLiteral("Night manager"));
    EXPECT_TRUE(w->Attachments().isEmpty());

    // Without criteria every entry is listed; excluding the dates drops them from both.
    w->ShowTab(1);
    op.Type("txtChooseRoom", QString());
    op.Control<QCheckBox>("chkExcludeDate")->setChecked(true);
    op.Pick("cboChooseProperty", QStringLiteral("All"));
    op.Click("cmdSearch");
    // With room, guest, dates and property all left open, the statement has no "where" at all, and
    // the print selection is empty to match. Newest incidents come first.
    EXPECT_EQ(w->LastListSql(), QStringLiteral("select * from tbDMLog order by IncidentDate desc"));
    EXPECT_TRUE(w->PrintSelection().isEmpty());
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(),
              Rows(QStringLiteral("select ID from tbDMLog")).size());
}

// Four entries lie one second to either side of both edges of a three-day range. If today were 21
// March, the range would run from 1 to 3 March: the last second of February and midnight starting
// 4 March must stay out, midnight starting 1 March and 23:59:59 on 3 March must be in.
TEST_P(DMLogTest, TheSearchAndItsPrintOutHoldBothEndsOfTheirRange)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    const QDate first = QDate::currentDate().addDays(-20);
    const QDate last = first.addDays(2);
    const struct {
        const char* room;
        QDate day;
        QTime time;
    } entries[] = {
        {"Edge-before", first.addDays(-1), QTime(23, 59, 59)},
        {"Edge-first", first, QTime(0, 0, 0)},
        {"Edge-last", last, QTime(23, 59, 59)},
        {"Edge-after", last.addDays(1), QTime(0, 0, 0)},
    };
    for (const auto& e : entries) {
        op.Type("txtRoomNo", QString::fromLatin1(e.room));
        op.Control<QDateEdit>("DTIncidentDate")->setDate(e.day);
        op.Control<QTimeEdit>("DTIncidentTime")->setTime(e.time);
        MsgBoxSeam::Clear();
        ASSERT_TRUE(SaveAndUpload(w)) << e.room << " " << TodaysLog().toStdString();
    }

    // The first moment of the first day and the last second of the last day are in the range.
    w->ShowTab(1);
    op.Control<QCheckBox>("chkExcludeDate")->setChecked(false);
    op.Control<QDateEdit>("DTStartDate")->setDate(first);
    op.Control<QDateEdit>("DTEndDate")->setDate(last);
    // The room criterion matches all four entries by their common beginning, so the dates alone
    // decide which are left out.
    op.Type("txtChooseRoom", QStringLiteral("Edge-"));
    op.Click("cmdSearch");
    // The later entry stands first because the list is ordered by incident date, newest first.
    const QStringList found{"Edge-last", "Edge-first"};
    EXPECT_EQ(op.Column("ListView1", 5), found) << w->LastListSql().toStdString();

    // The print-out of the results selects the same entries.
    Reports::PrintRequest results;
    results.PrintReportName = QStringLiteral("DMLogByResults");
    results.PrintSelection = w->PrintSelection();
    results.StartDate = first;
    results.EndDate = last;
    Reports::LoadedReport loaded;
    // Loaded as a report and not rendered to a PDF, so that its rows can be read. They are
    // compared in order too, so the print-out must both select and sort as the list does.
    ASSERT_TRUE(Reports::LoadPrintOut(results, loaded)) << loaded.errText.toStdString();
    ASSERT_NE(loaded.report, nullptr);
    QStringList printed;
    for (const Reports::ReportRow& row : loaded.report->Rows())
        printed << row.value(QStringLiteral("room")).toString().trimmed();
    EXPECT_EQ(printed, found) << w->PrintSelection().toStdString();
}

TEST_P(DMLogTest, ANewEntrySavedClosedOrCancelledCarriesItsStamp)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    const struct {
        bool guest;
        const char* status;
        // "operator|1||0" reads: ClosedBy is operator, ClosedDate is set, CancelledBy is empty,
        // CancelledDate is null. "Completed" stamps the first pair, "Cancelled" the second, and
        // "Pending" and "Opened" leave both empty.
        const char* stamps; // ClosedBy, closed, CancelledBy, cancelled
    } cases[] = {
        {true, "Completed", "operator|1||0"},
        {true, "Cancelled", "|0|operator|1"},
        {true, "Pending", "|0||0"},
        {false, "Completed", "operator|1||0"},
        {false, "Cancelled", "|0|operator|1"},
        {false, "Opened", "|0||0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.guest ? "guest " : "inter-department ") + c.status);
        if (c.guest) {
            op.Click("optLocation_0");
            op.Type("txtRoomNo", QStringLiteral("1103"));
        } else {
            op.Click("optLocation_1");
            op.Type("txtLocation1", QStringLiteral("Loading bay"));
        }
        op.Pick("cboStatus", QString::fromLatin1(c.status));
        ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
        // A missing name is turned into an empty text and each date into 0 or 1, so the row can be
        // compared without knowing the time of the Save.
        EXPECT_EQ(
            Rows(QStringLiteral("select sStatus, coalesce(ClosedBy,''), case when ClosedDate is null then 0 "
                                "else 1 end, coalesce(CancelledBy,''), case when CancelledDate is null "
                                "then 0 else 1 end from tbDMLog where ID=%1")
                     .arg(w->LastSavedId())),
            QStringList{QString::fromLatin1(c.status) + QLatin1Char('|') + QString::fromLatin1(c.stamps)});
    }
}

TEST_P(DMLogTest, AttachmentsOpenFromAFolderOfTheUsersOwnAndAFailureIsTold)
{
    // Opened by the menu's opener and not by Open(), with no download folder set, so the window
    // has to choose one itself. That choice is what the test looks at.
    frmDM* w = MessagingWindows::OpenDMCreate();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Hands op{w};
    op.Type("txtRoomNo", QStringLiteral("1105"));
    Attach(w, QStringLiteral("notes.txt"));
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    const QString id = QString::number(w->LastSavedId());
    w->ShowTab(1);
    op.Pick("cboChooseProperty", QStringLiteral("All"));
    EXPECT_EQ(SearchRow(w, QStringLiteral("1105")), id);
    op.ClickRow("ListView1", 1, id, true);
    ASSERT_TRUE(TransferEnded(w));
    ASSERT_EQ(w->Attachments(), QStringList{"notes.txt"});

    // Opened: downloaded into a folder of this session that only its owner may enter.
    MsgBoxSeam::Clear();
    op.ClickRow("lstviewFile", 0, QStringLiteral("notes.txt"), true);
    ASSERT_TRUE(TransferEnded(w));
    ASSERT_EQ(opened_.size(), 1) << TodaysLog().toStdString();
    const QFileInfo local(opened_.first().toLocalFile());
    EXPECT_TRUE(local.exists());
    const QFileInfo folder(local.absolutePath());
    // The folder may not be the fixed name Temp_RIR in the shared temporary folder, which other
    // users of the machine could have made before.
    EXPECT_NE(folder.absoluteFilePath(), QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("Temp_RIR")));
    EXPECT_TRUE(folder.absoluteFilePath().startsWith(QDir(QDir::tempPath()).absolutePath()))
        << folder.absoluteFilePath().toStdString();
    EXPECT_EQ(folder.ownerId(), uint(getuid()));
    // These six flags cover reading, writing and entering for the group and for everybody else.
    // None may be set, since attachments can hold guests' details.
    const QFile::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(folder.permissions() & others, QFile::Permissions()) << folder.absoluteFilePath().toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());

    // No program opens it: told, with where the file is.
    frmDM::SetFileOpener([](const QUrl&) { return false; });
    MsgBoxSeam::Clear();
    op.ClickRow("lstviewFile", 0, QStringLiteral("notes.txt"), true);
    ASSERT_TRUE(TransferEnded(w));
    QStringList shown = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown.first().contains(QStringLiteral("No program of this computer opened the attachment notes.txt")))
        << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QDir::toNativeSeparators(local.absoluteFilePath())));

    // The file service is gone: told, and nothing is opened.
    frmDM::SetFileOpener([this](const QUrl& url) {
        opened_ << url;
        return true;
    });
    opened_.clear();
    ftp_.Stop();
    MsgBoxSeam::Clear();
    // The row is still listed from the time the service was up, so it can be clicked; the failure
    // comes with the download itself.
    op.ClickRow("lstviewFile", 0, QStringLiteral("notes.txt"), true);
    ASSERT_TRUE(TransferEnded(w));
    shown = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(
        QStringLiteral("The attachment notes.txt could not be downloaded, so it was not opened")))
        << shown.first().toStdString();
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_P(DMLogTest, ScreenshotsOfTheLogAndTheCodeEditor)
{
    // Makes pictures for people to look at and runs only when a folder for them is named in the
    // environment; otherwise it is skipped, not failed.
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    w->resize(1100, 720);
    op.Type("txtRoomNo", QStringLiteral("1101"));
    Keyboard::KeyInto(op.Box("txtRoomNo"), Qt::Key_Return);
    op.Pick("cboCaseGroup", QStringLiteral("Complaint"));
    op.Type("txtCaseDepartment", QStringLiteral("Engineering - Noise from air-conditioning"));
    op.Control<QPlainTextEdit>("txtIncident")
        ->setPlainText(QStringLiteral("Rattling air-conditioning at night."));
    Attach(w, QStringLiteral("room.jpg"));
    // Lets the pending layout and paint events run, so that the picture shows the texts and the
    // attachment just entered.
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/dm-log-entry.png")));
    w->ShowTab(1);
    op.Control<QCheckBox>("chkExcludeDate")->setChecked(true);
    op.Pick("cboChooseProperty", QStringLiteral("All"));
    op.Click("cmdSearch");
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/dm-log-enquiry.png")));
    frmDMCodeInput* codes = MessagingWindows::OpenDMCodeInput();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(codes));
    codes->resize(700, 480);
    QApplication::processEvents();
    EXPECT_TRUE(codes->grab().save(folder + QStringLiteral("/dm-code-editor.png")));
}

// Exit while the entry's attachment is on its way to the file server: Exit is told to wait (it
// asks MessagingWindows::PendingSendText, as for the ad-hoc messages), and nothing is said once
// the upload has told its outcome.
TEST_P(DMLogTest, ExitWaitsForAnAttachmentUpload)
{
    frmDM* w = Open();
    ASSERT_NE(w, nullptr);
    Hands op{w};
    // The file of 4 << 20 = 4,194,304 bytes keeps the upload busy for a while, so the timer below
    // gets its turn while the transfer is running.
    TestSupport::WriteFile(pics_ + QStringLiteral("/big.txt"), QByteArray(4 << 20, 'x'));
    op.Type("txtRoomNo", QStringLiteral("1101"));
    Keyboard::KeyInto(op.Box("txtRoomNo"), Qt::Key_Return);
    Attach(w, QStringLiteral("big.txt"));
    QString toldAtExit;
    bool asked = false;
    QTimer ticker;
    // SaveAndUpload() returns after the upload has ended, so the question has to be put from
    // inside the event loop that runs during it. It is asked once, at the first tick that finds a
    // transfer running.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (asked || !w->TransferRunning())
            return;
        asked = true;
        toldAtExit = MessagingWindows::PendingSendText();
    });
    ticker.start(0);
    MsgBoxSeam::Clear();
    ASSERT_TRUE(SaveAndUpload(w)) << TodaysLog().toStdString();
    ticker.stop();
    // Without this check an upload that never let the timer run would look like an Exit that was
    // told nothing.
    ASSERT_TRUE(asked) << "the upload never ran the event loop";
    EXPECT_TRUE(toldAtExit.startsWith(QStringLiteral("The DM Log window is sending or deleting attachments")))
        << toldAtExit.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Remote(w->LastSavedId(), QStringLiteral("big.txt"))));
    // An empty text means that nothing is pending, so Exit need not wait any longer.
    EXPECT_EQ(MessagingWindows::PendingSendText(), QString());
}

// Runs every test above once for each road that Roads::Both() gives, and Roads::Name puts the road
// into the test's name. A new test therefore has to work on both SQLite and ODBC; where the SQL
// differs, OnDatabase() takes one text for each.
INSTANTIATE_TEST_SUITE_P(Roads, DMLogTest, Roads::Both(), Roads::Name);

} // namespace e2e_dmlog
