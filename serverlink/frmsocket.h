#pragma once
// frmSocket: the hidden window that owns the one TCP connection to the call-center server.
//
// It connects and reconnects, keeps the link alive, writes every frame, keeps the socket log
// and the small send buffer (MsgBuffer.log), matches replies to their requests by counter,
// queues and dispatches the server's notices, and carries the commands the other windows send.
// The commands live in files of their own (frmsocket_*.cpp) by concern.
#include "foundation/clsmsgfmt.h"
#include "foundation/framecutter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringEncoder>
#include <QWidget>

#include <functional>

class QListWidget;
class QTcpSocket;
class QTimer;
class clsRSFormat;

class frmSocket : public QWidget {
    Q_OBJECT
public:
    // The legacy socket states the link and the status bar speak of.
    enum SocketState : qint16 {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };

    // Opens the incoming-call pop-up on a new job-entry window (room, extension, guest code,
    // guest name). The job-entry subsystem installs it; without one an incoming call is logged
    // only.
    using NewJobPopup = std::function<bool(const QString& room, const QString& ext,
                                           const QString& guestCode, const QString& guestName)>;

    explicit frmSocket(QWidget* parent = nullptr);
    ~frmSocket() override;

    // Load: reads the settings, connects and starts both timers. Unload: the reverse.
    void Load();
    void Unload();

    // Link life cycle and transport.
    qint16 Connect();
    qint16 Disconnect();
    // Sends one whole frame. logText, when given, is what the socket log shows in its place
    // (frames that carry a password are logged with the password masked).
    bool SendCmd(const QString& strCmd, const QString& logText = QString());
    bool SendData(const QString& strdata);
    bool SendBuffer();
    bool SaveBuffer();
    QString ReadBuffer();
    void WriteSocketLog(const QString& strMsg);
    qint16 Status() const { return status_; }
    QString ErrorMessage() const { return errorMessage_; }
    qint16 State() const;
    QString PendingSendBuffer() const { return pendingSend_; }
    void SetPendingSendBuffer(const QString& text) { pendingSend_ = text; }

    // Request and reply.
    qint32 getNextCntr();
    qint32 CommandCounter() const { return commandCounter_; }
    void SetCommandCounter(qint32 value) { commandCounter_ = value; }
    // Waits up to iTimeOutSec seconds for the reply that carries the given counter. A reply
    // that may carry a secret (the user's row of a login check) is logged without its data.
    bool GetResult(QString& strReturn, qint32 iTimeOutSec, qint32 counter, bool maskReplyLog = false);
    bool SendQueryWithoutRSCmd(const QString& strTitle, const QString& strQuery);
    bool SendQueryWithRS(const QString& strTitle, const QString& strQuery, clsRSFormat& clsRS);
    // The shared texts SendQueryWithoutRSCmd fills.
    QString RoomInfoData;
    QString QueryResultData;

    // Builds an "MSGQ" (or "SCHE") query frame with the station id and the given counter.
    QString BuildQueryFrame(const QString& uid, const QString& inf, const QString& qry,
                            qint32 counter, const QString& header = QStringLiteral("MSGQ")) const;
    // The waiting-command shape: takes the next counter, sends the query frame and waits for
    // its reply. False when the frame could not be sent or no reply came in time; true with the
    // parsed reply otherwise (its "RET" is the caller's to judge).
    bool SendQueryAndWait(const QString& uid, const QString& inf, const QString& qry,
                          clsMsgFmt& reply, const QString& logQry = QString(),
                          const QString& header = QStringLiteral("MSGQ"));
    // The same frame sent without waiting for its reply; true when handed to the socket.
    bool SendQueryNoWait(const QString& uid, const QString& inf, const QString& qry,
                         const QString& logQry = QString());

    // Server notices.
    bool SetReminderFormHandle(QObject* f);
    void SetNewJobPopup(NewJobPopup popup) { newJobPopup_ = std::move(popup); }
    bool ShowNewJob(const QString& strTmp);
    bool ShowReminder(const QString& strTmp, qint16 iType);
    QListWidget* LstIncoming() const { return lstIncoming_; }

    // Login, rights and password.
    bool SendLoginCmd(const QString& strUserID, const QString& strPassword);
    bool SendSecurityCmd(const QString& strUserID);
    bool SendChangePasswordCmd(const QString& g_UserID, const QString& strOldPassword,
                               const QString& strNewPassword);

    // Counters.
    qint32 SendGetNextJobCounterCmd();
    qint32 SendGetNextJobCounter(const QString& Jobtype);

    // Queries: jobs, reminders, follow-ups, directory and list queries, reference lookups
    // (frmsocket_queries.cpp).
    // -- queries: add declarations below this line --
    // Each returns true when the server answered "RET" "1" (the single-item and guest-code/job-id
    // queries also need at least one row) and fills clsRS from the reply's table; false when the
    // frame could not be sent, no reply came in time or the server refused. Dates: only the day.
    bool SendQueryDeptCodeCmd(clsRSFormat& clsRS);
    bool SendQueryContactListCmd(clsRSFormat& clsRS);
    // Read directly from the database; true unless the command itself fails.
    bool SendQueryGuestListDetailCmd(clsRSFormat& clsRS, const QString& sBlockNo);
    bool SendQuerySingleJobCmd(clsRSFormat& clsRS, const QString& strJobId);
    bool SendQuerySingleReminderCmd(clsRSFormat& clsRS, const QString& strReminderId);
    bool SendQuerySingleFollowUpCmd(clsRSFormat& clsRS, const QString& strFollowUpId);
    bool SendQueryJobMasterCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate, const QDate& EndDate);
    bool SendQueryJobBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                         const QDate& StartDate, const QDate& EndDate);
    bool SendQueryReminderBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                              const QDate& StartDate, const QDate& EndDate);
    bool SendQueryReminderBasedOnJobIDCmd(clsRSFormat& clsRS, const QString& strJobId,
                                          const QDate& StartDate, const QDate& EndDate);
    bool SendQueryFollowUpBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                              const QDate& StartDate, const QDate& EndDate);
    bool SendQueryFollowUpBasedOnJobIDCmd(clsRSFormat& clsRS, const QString& strJobId,
                                          const QDate& StartDate, const QDate& EndDate);
    bool SendQueryIndividualListCmd(clsRSFormat& clsRS, const QString& sQry);
    bool SendQueryJobListCmd(clsRSFormat& clsRS);
    bool SendQueryJobFollowUpCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate, const QDate& EndDate);
    bool SendQueryJobReminderCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate, const QDate& EndDate);
    // Reference lookups: true when the server answered "RET" "1"; the reply's table goes to the
    // filler of the given control (a missing control is the filler's failure, not the command's).
    bool SendJobTemplate(clsRSFormat& rs, const QString& sQry, class QTreeWidget* lstJob = nullptr);
    bool SendJobTemplateByGroup(clsRSFormat& rs, const QString& sQry, QWidget* newJobWindow = nullptr);
    bool LoadTemplateCombo(clsRSFormat& rs, class QComboBox* cboJobType = nullptr);
    bool SendUserPager(clsRSFormat& rs, class QTreeWidget* lstUser = nullptr);
    // The members of a paging group, unparsed, into Module_Main::PagerDetailData.
    bool SendUserPagerDetail(clsRSFormat& rs, const QString& GroupName);
    bool SendQueryItemCodeCmd(clsRSFormat& rs);
    bool LoadJobTypeByTab(clsRSFormat& rs, class QTabWidget* SSTab1 = nullptr);
    bool SendQueryRunnerIDCmd(clsRSFormat& rs);

    // Runner lookup over the call paths (frmsocket_runner.cpp).
    // -- runner lookup: add declarations below this line --
    // Level-0 runner of a guest room by room and job type, or by room and job code (falling
    // back to the job type), and of a common area by location; read directly from the
    // database. The result goes to the given job-entry window, else the shared one
    // (runnerlookuptarget.h). The first two return true when a runner was selected (the
    // callers need not look); the location lookup returns 1 for a runner selected, else 0.
    bool SendGetPagerGroup(class RunnerLookupTarget* target = nullptr);
    bool SendGetPagerGroupByJobCode(class RunnerLookupTarget* target = nullptr);
    qint16 SendGetPagerGroupByLocation(class RunnerLookupTarget* target = nullptr);

    // Job save, re-assignment, courtesy, cancel and complete pages (frmsocket_jobsave.cpp,
    // frmsocket_followup.cpp).
    // -- job save: add declarations below this line --
    // Saves every item of a job-entry window (frmNewJob; frmNewJob2 with the second form, whose
    // assign type is always 0). True when the server confirmed at least one item; outcome, when
    // given, lists item by item what was saved and what was not. iJobNo is not used.
    bool SendSaveJobCmd(class JobEntryWindow& f, qint32 iJobNo, struct JobSaveOutcome* outcome = nullptr);
    bool SendSaveJobCmd2(class JobEntryWindow& f, qint32 iJobNo, struct JobSaveOutcome* outcome = nullptr);
    // The level-1 expiry minutes of a job code, else of its job type, as text ("0" for none).
    QString GetJobDuration(const QString& ItemCode, const QString& strJobType);
    // Re-assigns a job (frmAssignJob); iExtendTime is not used.
    bool SendAssignJobCmd(const struct AssignJobSnapshot& f, qint32 iJobNo, qint32 iExtendTime);
    // Records a courtesy call (frmCourtesy) and marks the job as courtesy-called.
    bool SendSaveCourtesyCmd(const struct CourtesySnapshot& f, qint32 iJobNo);
    // Pages everyone reminded of the job that it was cancelled / completed.
    bool SendCancelJobCmd(const QString& JobId);
    bool SendCompleteJobCmd(const QString& JobId);

    // Ad-hoc messages, photo upload and front-desk check-out (frmsocket_adhoc.cpp,
    // frmsocket_frontdesk.cpp).
    // -- ad-hoc: add declarations below this line --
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
    QString StationId() const { return stationId_; }
    quint16 ServerPort() const { return serverPort_; }

    // The two timers' ticks (public so tests can drive them without waiting).
    void Timer1_Timer();
    void Timer2_Timer();
    QTimer* Timer1() const { return timer1_; }
    QTimer* Timer2() const { return timer2_; }

    // Seconds a reply is waited for, and the pause before a reconnect (tests shorten these).
    qint32 ReplyTimeoutSec = 60;
    qint32 ReconnectDelayMs = 2000;
    // How long a connection in progress may take before a tick starts it again.
    qint32 ConnectGraceMs = 10000;

signals:
    // A reply arrived that no request waits for (late or unasked); for the log and tests.
    void ReplyDropped(const QString& frameText);

private:
    void OnDataArrival();
    void OnConnected();
    void RouteFrame(const QString& frameText);
    void ShowConnectionStatus(qint16 state);
    bool WriteFrame(const QString& text);
    void ReadSettings();

    struct Waiter {
        qint32 counter;
        QString reply;
        bool answered = false;
        bool maskReplyLog = false;
        class QEventLoop* loop = nullptr;
    };

    QTcpSocket* socket_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QListWidget* lstIncoming_ = nullptr;

    QString errorMessage_;
    quint16 serverPort_ = 2000;
    qint16 status_ = 0;
    QDateTime lastSend_;
    QString pendingSend_;
    FrameCutter receive_;
    QString stationId_ = QStringLiteral("UNKNOWN");
    qint32 commandCounter_ = 1;
    QPointer<QObject> noticeWindow_;
    NewJobPopup newJobPopup_;

    QList<Waiter*> waiters_;
    // Replies that came in while a frame was being sent, before its sender began to wait.
    // Sends nest (a timer or a notice can start a request inside another's send), so the
    // depth is counted and the kept replies are cleared only by an outermost send.
    QHash<QString, QString> justArrived_;
    int sendDepth_ = 0;
    bool socketError_ = false;
    QElapsedTimer connectStarted_;
    QElapsedTimer reconnectDue_;
    bool reconnectPending_ = false;
    bool loaded_ = false;
    QStringEncoder encoder_;
    QStringConverter::Encoding wireEncoding_ = QStringConverter::Utf8;
};
