#pragma once
// frmSocket: the hidden window of the link to the call-center server.
//
// The link itself (transport, framing, the request/reply exchange, the socket log, the send
// buffer and the notice queue) is a ServerLink without a window; frmSocket owns one, keeps the
// names the other windows know, and carries the commands they send. The commands live in files
// of their own (frmsocket_*.cpp) by concern. Nothing here shows a box: failures go to the error
// reporter and come back as the failure value; the window that called decides what the
// operator sees.
#include "foundation/clsmsgfmt.h"
#include "serverlink/core/serverlink.h"

#include <QWidget>

class QTimer;
class clsRSFormat;

class frmSocket : public QWidget {
    Q_OBJECT
public:
    // The legacy socket states the link and the status bar speak of.
    using SocketState = ServerLink::SocketState;
    using enum ServerLink::SocketState;
    using NewJobPopup = ServerLink::NewJobPopup;

    explicit frmSocket(QWidget* parent = nullptr);
    ~frmSocket() override;

    // The link under the window.
    ServerLink& Link() { return link_; }
    const ServerLink& Link() const { return link_; }

    // Load: reads the settings, connects and starts both timers. Unload: the reverse.
    void Load();
    void Unload();

    // Link life cycle and transport.
    qint16 Connect() { return link_.Connect(); }
    qint16 Disconnect() { return link_.Disconnect(); }
    bool SendCmd(const QString& strCmd) { return link_.SendCmd(strCmd); }
    bool SendData(const QString& strdata) { return link_.SendData(strdata); }
    bool SendBuffer() { return link_.SendBuffer(); }
    bool SaveBuffer() { return link_.SaveBuffer(); }
    QString ReadBuffer() { return link_.ReadBuffer(); }
    void WriteSocketLog(const QString& strMsg) { link_.WriteSocketLog(strMsg); }
    qint16 Status() const { return link_.Status(); }
    QString ErrorMessage() const { return link_.ErrorMessage(); }
    qint16 State() const { return link_.State(); }
    QString PendingSendBuffer() const { return link_.PendingSendBuffer(); }
    void SetPendingSendBuffer(const QString& text) { link_.SetPendingSendBuffer(text); }

    // Request and reply.
    qint32 getNextCntr() { return link_.getNextCntr(); }
    qint32 CommandCounter() const { return link_.CommandCounter(); }
    void SetCommandCounter(qint32 value) { link_.SetCommandCounter(value); }
    bool GetResult(QString& strReturn, qint32 iTimeOutSec, qint32 counter)
    {
        return link_.GetResult(strReturn, iTimeOutSec, counter);
    }
    // mustChange: the request's "CHK" (see ServerLink::BuildQueryFrame).
    bool SendQueryWithoutRSCmd(const QString& strTitle, const QString& strQuery,
                               const QString& mustChange = QString());
    bool SendQueryWithRS(const QString& strTitle, const QString& strQuery, clsRSFormat& clsRS);
    // The shared texts SendQueryWithoutRSCmd fills.
    QString RoomInfoData;
    QString QueryResultData;

    QString BuildQueryFrame(const QString& uid, const QString& inf, const QString& qry, qint32 counter,
                            const QString& header = QStringLiteral("MSGQ")) const
    {
        return link_.BuildQueryFrame(uid, inf, qry, counter, header);
    }
    bool SendQueryAndWait(const QString& uid, const QString& inf, const QString& qry, clsMsgFmt& reply,
                          const QString& header = QStringLiteral("MSGQ"),
                          const QString& mustChange = QString())
    {
        return link_.SendQueryAndWait(uid, inf, qry, reply, header, mustChange);
    }
    // True when the last waiting request never reached the server or got no answer in time.
    bool ServerUnreachable() const { return link_.ServerUnreachable(); }
    // What a window tells the operator when the server could not be reached, so that an
    // unreachable server is never taken for a refusal: notDone says what did not happen
    // ("the password was not checked").
    static QString UnreachableText(const QString& notDone);
    // A server that answered a request with a failure may say why in the reply's "ERR": "DB"
    // when its own database could not be reached. True when the reply to the last request said
    // so (never for a request that was not answered, nor sent, nor built).
    bool ServerDatabaseDown() const;
    // True when the server answered the last request and its reply said the request failed (its
    // query was not carried out: a lock waited for, its database down): no verdict on what was
    // asked.
    bool ServerRefused() const;
    // What a window tells when the server could not carry out the check of a user and password
    // (ServerRefused): it could not be read, why, and notDone (what did not happen meanwhile).
    QString RefusedCheckText(const QString& notDone) const;
    // The same for another read the server could not carry out: what could not be read, why.
    QString RefusedReadText(const QString& what, const QString& notDone) const;
    bool SendQueryNoWait(const QString& uid, const QString& inf, const QString& qry)
    {
        return link_.SendQueryNoWait(uid, inf, qry);
    }

    // Server notices: the queue and its dispatch. Reminders go out as the link's
    // ServerLink::reminderArrived, which the notice window connects to.
    QStringList PendingNotices() const { return link_.PendingNotices(); }
    void SetNewJobPopup(NewJobPopup popup) { link_.SetNewJobPopup(std::move(popup)); }
    bool ShowNewJob(const QString& strTmp) { return link_.ShowNewJob(strTmp); }
    bool ShowReminder(const QString& strTmp, qint16 iType) { return link_.ShowReminder(strTmp, iType); }

    // Login, rights and password. A password matches only as typed, case and all, whatever the
    // database's comparison.
    bool SendLoginCmd(const QString& strUserID, const QString& strPassword);
    // The user's rights and job types (Globals::User). True when the user has any; RightsRead
    // tells whether both were read (false: a query not answered, or refused by the server, so no
    // verdict on the rights; what was read of them is kept).
    bool SendSecurityCmd(const QString& strUserID);
    bool RightsRead() const { return rightsRead_; }
    bool SendChangePasswordCmd(const QString& g_UserID, const QString& strOldPassword,
                               const QString& strNewPassword);
    // What the operator is told when a password that must match the stored one (the login's,
    // the existing one of a change) holds a character no frame can carry; "" when it can be
    // sent. Such a password can only have been set outside the program, and its user cannot
    // type another one: an administrator must set a new one.
    static QString UnsendableStoredPassword(const QString& boxName, const QString& password);

    // Counters.
    qint32 SendGetNextJobCounterCmd();
    qint32 SendGetNextJobCounter(const QString& Jobtype);

    // Queries: jobs, reminders, follow-ups, directory and list queries, reference lookups
    // (frmsocket_queries.cpp).
    // Each returns true when the server answered "RET" "1" (the single-item and guest-code/job-id
    // queries also need at least one row) and fills clsRS from the reply's table; false when the
    // frame could not be sent, no reply came in time or the server refused. Dates: only the day.
    bool SendQueryDeptCodeCmd(clsRSFormat& clsRS);
    bool SendQueryContactListCmd(clsRSFormat& clsRS);
    // Read directly from the database; true unless the read or the command fails. A read that
    // failed leaves clsRS as it was and gives why (the database's words) in *why.
    bool SendQueryGuestListDetailCmd(clsRSFormat& clsRS, const QString& sBlockNo, QString* why = nullptr);
    bool SendQuerySingleJobCmd(clsRSFormat& clsRS, const QString& strJobId);
    bool SendQuerySingleReminderCmd(clsRSFormat& clsRS, const QString& strReminderId);
    bool SendQuerySingleFollowUpCmd(clsRSFormat& clsRS, const QString& strFollowUpId);
    bool SendQueryJobMasterCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate,
                               const QDate& EndDate);
    bool SendQueryJobBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                         const QDate& StartDate, const QDate& EndDate);
    bool SendQueryReminderBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                              const QDate& StartDate, const QDate& EndDate);
    bool SendQueryReminderBasedOnJobIDCmd(clsRSFormat& clsRS, const QString& strJobId, const QDate& StartDate,
                                          const QDate& EndDate);
    bool SendQueryFollowUpBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                              const QDate& StartDate, const QDate& EndDate);
    bool SendQueryFollowUpBasedOnJobIDCmd(clsRSFormat& clsRS, const QString& strJobId, const QDate& StartDate,
                                          const QDate& EndDate);
    bool SendQueryIndividualListCmd(clsRSFormat& clsRS, const QString& sQry);
    bool SendQueryJobListCmd(clsRSFormat& clsRS);
    bool SendQueryJobFollowUpCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate,
                                 const QDate& EndDate);
    bool SendQueryJobReminderCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate,
                                 const QDate& EndDate);
    // Reference lookups: true when the server answered "RET" "1"; the reply's table goes to the
    // filler of the given control (a missing control is the filler's failure, not the command's).
    bool SendJobTemplate(clsRSFormat& rs, const QString& sQry, class QTreeWidget* lstJob = nullptr);
    bool SendJobTemplateByGroup(clsRSFormat& rs, const QString& sQry, QWidget* newJobWindow = nullptr);
    bool LoadTemplateCombo(clsRSFormat& rs, class QComboBox* cboJobType = nullptr);
    bool SendUserPager(clsRSFormat& rs, class QTreeWidget* lstUser = nullptr);
    // The members of a paging group, unparsed, into the caller's own text (a reply for another
    // window's query, answered while this one waited, never lands there).
    bool SendUserPagerDetail(const QString& GroupName, QString& members);
    bool SendQueryItemCodeCmd(clsRSFormat& rs);
    bool LoadJobTypeByTab(clsRSFormat& rs, class QTabWidget* SSTab1 = nullptr);
    bool SendQueryRunnerIDCmd(clsRSFormat& rs);

    // Job save, re-assignment, courtesy, cancel and complete pages (frmsocket_jobsave.cpp,
    // frmsocket_followup.cpp).
    // Saves every item of a job-entry window (frmNewJob; frmNewJob2 with the second form, whose
    // assign type is always 0). True when the server confirmed at least one item; outcome, when
    // given, lists item by item what was saved and what was not. iJobNo is not used.
    bool SendSaveJobCmd(class JobEntryWindow& f, qint32 iJobNo, struct JobSaveOutcome* outcome = nullptr);
    bool SendSaveJobCmd2(class JobEntryWindow& f, qint32 iJobNo, struct JobSaveOutcome* outcome = nullptr);
    // The items of the window a save sent without the server's answer, looked for in the
    // database: a stored one is paged and dropped (saved, storedUnanswered), or kept when its
    // notice cannot go (storedNotPaged); a missing one (notSaved) or one that could not be looked
    // for (notFoundOut) stays, with its job number (unconfirmed). Nothing is stored.
    struct JobSaveOutcome SettleUnconfirmedJobs(class JobEntryWindow& f, bool singleList);
    // Re-assigns a job (frmAssignJob); iExtendTime is not used.
    bool SendAssignJobCmd(const struct AssignJobSnapshot& f, qint32 iJobNo, qint32 iExtendTime);
    // Records a courtesy call (frmCourtesy) and marks the job as courtesy-called, in one batch.
    bool SendSaveCourtesyCmd(const struct CourtesySnapshot& f, qint32 iJobNo);
    // True when the last waiting request was answered with a refusal because a row it changes
    // was no longer as its window saw it ("ERR" "CHG"): nothing of it was stored.
    bool ServerRowChanged() const;
    // Pages everyone reminded of the job that it was cancelled / completed. True when everyone
    // reminded was paged (or nobody was reminded); otherwise false, and notPaged, when given,
    // tells the operator who was not paged and why (the reminders could not be read, a reminder's
    // pager has no directory entry, the server could not be reached).
    bool SendCancelJobCmd(const QString& JobId, QString* notPaged = nullptr);
    bool SendCompleteJobCmd(const QString& JobId, QString* notPaged = nullptr);

    // Ad-hoc messages, photo upload and front-desk check-out (frmsocket_adhoc.cpp,
    // frmsocket_frontdesk.cpp).
    // Sends the window's message to each selected person and to each member of each selected
    // group: a message id, the photos uploaded, the message stored (answered) and paged.
    // True when at least one store was acknowledged.
    bool SendEmergencyCmd(class AdhocWindow& f);
    // Uploads the photos into message/<folder>/ on the FTP service; the local paths stored.
    QStringList UploadNewFile(const QString& folder, const QStringList& photos);
    // Seconds one FTP transfer may take.
    qint32 FtpTimeoutSec = 60;
    // Puts the room's front-desk runner into the window's runner combo (none: the combo is
    // left empty). True when the server answered with "RET" "1".
    bool SendGetPagerNo(class FrontDeskWindow& f, const QString& sRoomNo);
    // Stores the room's check-out job for the combo's runner and announces it.
    bool SendFrontDesk(class FrontDeskWindow& f, const QString& sRoomNo, const QString& sGuestName,
                       qint32 iJobNo);

    // Settings read on load.
    QString StationId() const { return link_.StationId(); }
    quint16 ServerPort() const { return link_.ServerPort(); }

    // The two timers' ticks (public so tests can drive them without waiting).
    void Timer1_Timer() { link_.Timer1_Timer(); }
    void Timer2_Timer() { link_.Timer2_Timer(); }
    QTimer* Timer1() const { return link_.Timer1(); }
    QTimer* Timer2() const { return link_.Timer2(); }

signals:
    // The link's signals, passed on.
    void connectionStateChanged(int state);
    void ReplyDropped(const QString& frameText);

private:
    ServerLink link_;
    bool rightsRead_ = false;
    bool loaded_ = false;

public:
    // Seconds a reply is waited for, and the pause before a reconnect (tests shorten these).
    qint32& ReplyTimeoutSec = link_.ReplyTimeoutSec;
    qint32& ReconnectDelayMs = link_.ReconnectDelayMs;
    // How long a connection in progress may take before a tick starts it again.
    qint32& ConnectGraceMs = link_.ConnectGraceMs;
};
