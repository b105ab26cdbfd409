/*
 * Loads one job into the controls a window handed over: first the job's row into the labels and
 * the description box, then its follow-ups and reminders under a root node of the history tree.
 * RefreshJobDetail drives a load; the outcome of the row query decides whether the values are
 * filled or cleared and whether the history is asked for at all. Both steps judge a query without
 * rows by the link's last exchange, so that check has to come before anything else is sent over
 * the link. A session-wide busy flag and the hourglass are tied to the scope of the load.
 */
#include "joblookup/jobdetailpanel.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"

#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>

namespace R = JobDetailRules;

namespace {

// The refresh lock, taken when free and released only by the one who took it.
class RefreshLock {
public:
    // Takes the flag only when it is free. When the query window loads while the main window's
    // refresh holds it, held_ stays false and the destructor leaves the flag set for its holder.
    RefreshLock()
    {
        if (!Globals::Session.RefreshBusy) {
            Globals::Session.RefreshBusy = true;
            held_ = true;
        }
    }
    ~RefreshLock()
    {
        if (held_)
            Globals::Session.RefreshBusy = false;
    }
    // A copy with held_ true would clear the flag when it is destroyed, while the original's load
    // still runs.
    RefreshLock(const RefreshLock&) = delete;
    RefreshLock& operator=(const RefreshLock&) = delete;
    bool Held() const { return held_; }

private:
    bool held_ = false;
};

// The hourglass while a load runs.
class WaitCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore; the destructor gives it
    // on whichever path the scope is left.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QIcon ImageFor(const QString& image)
{
    QStyle* style = QApplication::style();
    if (image == QLatin1String("Job"))
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    if (image == QLatin1String("FollowUp"))
        return style->standardIcon(QStyle::SP_DialogYesButton);
    // Whatever is neither "Job" nor "FollowUp" gets the warning sign, among them the "Unread"
    // nodes of the history.
    return style->standardIcon(QStyle::SP_MessageBoxWarning);
}

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, QTreeWidget* tree, const QString& key, const QString& text,
                         const QString& image)
{
    // The tree argument counts only without a parent: the item then becomes a top-level one, as
    // the job's root does.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setData(0, JobDetailPanel::KeyRole, key);
    item->setData(0, Module_Common::ItemKeyRole, key);
    item->setData(0, JobDetailPanel::ImageRole, image);
    item->setIcon(0, ImageFor(image));
    return item;
}

void SetText(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}

// The server answered the last query and found no rows (not a read that failed there, nor a
// request left unanswered).
bool ServerAnsweredNone(const frmSocket* link)
{
    // Without an answered exchange and its text there is nothing to judge, so the caller takes the
    // query as failed.
    if (link->Link().LastExchange() != ServerLink::Exchange::Answered || link->Link().LastReplyText().isEmpty())
        return false;
    clsMsgFmt reply;
    reply.SetMsg(link->Link().LastReplyText());
    const bool answered = reply.GetField(QStringLiteral("RET")) == QLatin1String("1");
    // Clears the shared error state after the parse, so that nothing the parse left there outlasts
    // this check.
    Module_Common::ClearError();
    return answered;
}

} // namespace

// The panel keeps bare pointers and owns none of the controls, so they have to live as long as it
// is used.
JobDetailPanel::JobDetailPanel(Variant variant, Controls controls) : variant_(variant), c_(controls)
{
}

QString JobDetailPanel::ReadingText()
{
    return Module_Main::CaptionText(1356, QStringLiteral("Reading the job's details..."));
}

void JobDetailPanel::SayLoading()
{
    if (loadingText)
        loadingText(QStringLiteral("Loading ..") +
                    (Globals::Session.RefreshBusy ? QStringLiteral("True") : QStringLiteral("False")));
}

QTreeWidgetItem* JobDetailPanel::NodeByKey(QTreeWidget* tree, const QString& key)
{
    if (!tree)
        return nullptr;
    // A queue makes the search go level by level: the root is looked at first, then its children
    // in order. Should a key occur twice, the node nearer the top is found.
    QList<QTreeWidgetItem*> todo;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        todo << tree->topLevelItem(i);
    while (!todo.isEmpty()) {
        QTreeWidgetItem* item = todo.takeFirst();
        if (item->data(0, KeyRole).toString() == key)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            todo << item->child(i);
    }
    return nullptr;
}

void JobDetailPanel::Fill(const R::Detail& d, const QString& jobId)
{
    SetText(c_.addedDate, d.addedDate);
    // Kept apart from the label, so that AddedDateText also works for a window without that label.
    addedDate_ = d.addedDate;
    SetText(c_.addedBy, d.addedBy);
    SetText(c_.requestedBy, d.requestedBy);
    SetText(c_.jobType, d.jobType);
    SetText(c_.roomNo, d.roomNo);
    SetText(c_.extNo, d.extNo);
    SetText(c_.assignTo, d.assignTo);
    SetText(c_.status, d.status);
    SetText(c_.settledBy, d.settledBy);
    SetText(c_.dateSettled, d.dateSettled);
    if (c_.description)
        c_.description->setPlainText(d.description);
    SetText(c_.jobIdLabel, jobId);
    SetText(c_.itemCode, d.itemCode);
}

void JobDetailPanel::ClearValues(const QString& why)
{
    for (QLabel* label : {c_.addedDate, c_.addedBy, c_.requestedBy, c_.jobType, c_.roomNo, c_.extNo, c_.assignTo,
                          c_.status, c_.settledBy, c_.dateSettled, c_.itemCode, c_.jobIdLabel})
        SetText(label, QString());
    addedDate_.clear();
    // Message gives the same words as the description box, also for a window that has no such box.
    message_ = why;
    if (c_.description)
        c_.description->setPlainText(why);
}

JobDetailPanel::Result JobDetailPanel::RefreshJobDetail(frmSocket* link, const QString& jobId)
{
    SayLoading();
    // The query window alone goes on while the flag is set. The others return Busy before anything
    // is touched, so the values and loaded_ stay as the previous load left them.
    const bool honoursLock = variant_ != Variant::Query;
    if (honoursLock && Globals::Session.RefreshBusy)
        return Result::Busy;
    Result result = Result::Loaded;
    {
        // The flag is held until the end of this block, history included. As the event loop runs
        // during the queries, another refresh can be asked for meanwhile and finds the flag set.
        RefreshLock lock;
        WaitCursor hourglass;
        SayLoading();
        // A job not shown yet shows no values meanwhile, only that it is being read.
        if (!loaded_)
            ClearValues(ReadingText());

        clsRSFormat job;
        // A null link counts as not found here and ends as Failed below, with its own text.
        const bool found = link && link->SendQuerySingleJobCmd(job, jobId);
        if (found) {
            loaded_ = true;
            message_.clear();
            QString pager;
            if (variant_ == Variant::JobView) {
                Module_Common::ReadResult read = Module_Common::ReadRows(R::AdderPagerSql(job.GetData(0, R::Pos::AddedBy)));
                if (Module_Common::Recordset* rs = read.Rows()) {
                    if (!rs->IsEOF())
                        pager = rs->Text(0);
                } else {
                    // Told once the load is over: a box held open inside it would hold the refresh lock.
                    const QString what = Module_Main::CaptionText(1350, QStringLiteral("The pager of the job's adder"));
                    const QString text = read.FailureText(
                        what, Module_Main::CaptionText(1351, QStringLiteral("The job is shown without it; Refresh reads it again.")));
                    read.Told(what);
                    // The box opens from the event loop, when this load has returned and the
                    // window may be gone. The text is therefore copied, and the QPointer turns
                    // null with the window, leaving the box without a parent.
                    const QPointer<QWidget> over(c_.description ? c_.description->window() : nullptr);
                    QTimer::singleShot(0, QCoreApplication::instance(),
                                       [text, over] { Module_Common::ShowErrorBox(text, over); });
                }
            }
            const QString typeCode = job.GetData(0, R::Pos::JobType);
            Fill(R::DetailOf(job, variant_, pager, Module_Main::GetJobType(typeCode)), jobId);
        } else {
            loaded_ = false;
            // Asked before the history is read, whose queries would replace the link's last
            // exchange.
            result = link && ServerAnsweredNone(link) ? Result::NotFound : Result::Failed;
            if (!link)
                ClearValues(QStringLiteral("The call-center server link is not running: job ") + jobId +
                            QStringLiteral(" was not loaded."));
            else if (link->ServerUnreachable())
                ClearValues(frmSocket::UnreachableText(
                    Module_Main::CaptionText(1523, QStringLiteral("job %1 was not loaded")).arg(jobId)));
            else if (result == Result::Failed)
                // The server's read failed (another station's lock waited for and given up, or its
                // database refused it): that is no answer about the job.
                ClearValues(Module_Main::CaptionText(1352, QStringLiteral("Job %1 could not be read: the call-center server "
                                                                          "could not read it from the database (another "
                                                                          "station may be saving to it). This window does not "
                                                                          "show the job as it is; its next command reads it "
                                                                          "again."))
                                .arg(jobId));
            else
                ClearValues(QStringLiteral("Job ") + jobId + QStringLiteral(" was not found."));
            Module_Common::WriteLog(QStringLiteral("RefreshJobDetail : job ") + jobId + QStringLiteral(" not loaded"));
        }
        // A request that got no answer ends the load: the history is not asked for (another full
        // wait for a server that does not answer); its tree shows the job alone.
        const bool unanswered = !found && link && link->ServerUnreachable();
        // What becomes of the history does not change the result: a job whose row was read stays
        // Loaded even when its follow-ups could not be.
        if (variant_ != Variant::Assign && c_.history)
            RefreshtvwHistory(unanswered ? nullptr : link, jobId);
    }
    // Said after the block, so that the text shows the flag as released: a load that took it
    // reports True while it runs and False here.
    SayLoading();
    return result;
}

bool JobDetailPanel::RefreshtvwHistory(frmSocket* link, const QString& jobId)
{
    QTreeWidget* tree = c_.history;
    if (!tree)
        return false;
    const QDate start = Globals::User.StartDate;
    // With UseSystemDate the range ends today whatever EndDate holds: read on 9 March with a
    // StartDate of 1 March, it runs from 1 to 9 March.
    const QDate end = Globals::User.UseSystemDate ? Clock::Today() : Globals::User.EndDate;
    // Deletes the old items, so a node pointer kept from an earlier load or from NodeByKey is no
    // longer valid.
    tree->clear();
    QTreeWidgetItem* root = AddNode(nullptr, tree, R::RootKey(), R::RootText(jobId), QStringLiteral("Job"));
    // Starts with the root's key and goes to both node builders, as follow-ups and reminders share
    // one tree and NodeByKey returns just the first match.
    QSet<QString> used{R::RootKey()};
    if (!link)
        return true;

    // A list the server could not read is said in the tree, never shown as a job without any.
    const auto unread = [&](const QString& what) {
        // The text is part of the key, so the nodes for unread follow-ups and unread escalations
        // have different keys.
        AddNode(root, tree, QStringLiteral("UNREAD") + what, what, QStringLiteral("Unread"));
        root->setExpanded(true);
    };
    clsRSFormat followUps;
    if (link->SendQueryFollowUpBasedOnJobIDCmd(followUps, jobId, start, end)) {
        const QList<R::Node> nodes = R::FollowUpNodes(followUps, used);
        for (int i = 0; i < nodes.size(); ++i) {
            QTreeWidgetItem* item = AddNode(root, tree, nodes[i].key, nodes[i].text, nodes[i].image);
            // The comma keeps both calls under the if: only the first node scrolls the tree and
            // opens the root.
            if (i == 0)
                tree->scrollToItem(item), root->setExpanded(true);
        }
    } else if (!ServerAnsweredNone(link)) {
        unread(Module_Main::CaptionText(1391, QStringLiteral("The follow-ups could not be read: the call-center server "
                                                             "could not read them. Refresh reads them again.")));
    }
    // Follow-ups the server did not answer end the read: the escalations are not asked for.
    if (link->ServerUnreachable())
        return false;
    clsRSFormat reminders;
    if (link->SendQueryReminderBasedOnJobIDCmd(reminders, jobId, start, end)) {
        const QList<R::Node> nodes = R::ReminderNodes(reminders, variant_, used);
        for (int i = 0; i < nodes.size(); ++i) {
            QTreeWidgetItem* item = AddNode(root, tree, nodes[i].key, nodes[i].text, nodes[i].image);
            // Runs after the follow-ups, so with three follow-ups and two reminders the tree ends
            // scrolled to the first reminder, the fourth node under the root.
            if (i == 0)
                tree->scrollToItem(item), root->setExpanded(true);
        }
    } else if (!ServerAnsweredNone(link)) {
        unread(Module_Main::CaptionText(1392, QStringLiteral("The escalations could not be read: the call-center server "
                                                             "could not read them. Refresh reads them again.")));
    }
    // Also reached when a list was marked unread: true says that both lists were asked for, not
    // that both were read.
    return true;
}
