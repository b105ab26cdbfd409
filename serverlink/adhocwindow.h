#pragma once
// The ad-hoc message window as the server link sees it, and the texts of an ad-hoc message.
//
// frmSocket::SendEmergencyCmd reads the selected recipients, the message and the three photo
// slots through AdhocWindow, writes its progress line, and tells the window which recipients
// were not sent, so the window keeps them for another try. The window class implements it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One row of lstSelectedUser: sub-item 1 (name) and sub-item 2 (number). A paging group has
// its name in both, beginning with "_".
struct AdhocRecipient {
    QString name;
    QString number;
    bool IsGroup() const { return number.startsWith(QLatin1Char('_')); }
    bool operator==(const AdhocRecipient&) const = default;
};

// The part of the window that a refused send asks the operator to change.
enum class AdhocPart { Recipients, Message };

class AdhocWindow {
public:
    virtual ~AdhocWindow() = default;
    // The rows of lstSelectedUser, first to last.
    virtual QList<AdhocRecipient> SelectedRecipients() const = 0;
    // txtMessage.
    virtual QString MessageText() const = 0;
    // The local path in photo slot 0, 1 or 2 (lblPic4, lblPic5, lblPic6); "" for an empty slot.
    virtual QString PhotoPath(int slot) const = 0;
    // lblSending: the progress line ("3 ->1234" after the third page, to 1234).
    virtual void SetSendingStatus(const QString& text) = 0;
    // Called once at the end of every run that had recipients, before SendEmergencyCmd
    // returns: the rows that were not sent, or not to every member of a group (empty when all
    // went out). The window keeps these rows in its list, also when it clears the others after
    // a successful send.
    virtual void KeepUnsentRecipients(const QList<AdhocRecipient>& unsent) = 0;
    // What the operator is told about the run ("No Recipient selected !", "3 message(s) sent",
    // a message text the frame cannot carry). The window shows it.
    virtual void Tell(const QString& text) = 0;
    // Called once, before KeepUnsentRecipients, after a run that stopped early: what the
    // operator needs beyond the recipients not sent (a message whose store the server may have
    // run without answering, the members of a group already reached, a message an earlier run
    // left unconfirmed and this one settled). Not called when there is nothing to add.
    virtual void ExplainStop(const QStringList& lines) { (void)lines; }
    // Called, before Tell, when the send is refused before anything went out: what the operator
    // must change (no recipient chosen, a message the frames cannot carry).
    virtual void Refused(AdhocPart part) { (void)part; }
};

// The statements and frames of one ad-hoc message, built without a window or a link.
namespace AdhocMessage {

constexpr int PhotoSlots = 3;

// The text without control characters other than tab, CR and LF, which neither a frame nor
// the statement batch can carry. (The statement drops "|", the frames write it as "`~".)
QString Clean(const QString& text);
// The message as it travels in "INF" and "REM": as typed (quotes are doubled only in the
// statement), "|" replaced by "`~".
QString FrameText(const QString& message);

// One recipient of a message: a person (group empty, with its name) or a member of a group.
struct Target {
    QString number;
    QString name;  // the person's name; "" for a group member
    QString group; // the group's name for a member; "" for a person
    bool IsMember() const { return !group.isEmpty(); }
};

// The tbGroupPaging insert of one message (SQL Server or Jet literals).
QString StoreStatement(qint32 messageId, const QDateTime& now, const QString& userId, const Target& target,
                       const QString& message, qint16 photoCount, bool sqlServer);
// The tbMobilePhoto insert of one uploaded photo, under its remote file name.
QString PhotoStatement(qint32 messageId, const QString& remoteName);
// The "INF" value of the store request.
QString StoreDescription(const Target& target, const QString& message);
// The "MPAG" page frame.
QString PageFrame(const QString& stationId, const QString& userId, const Target& target,
                  const QString& message, qint32 counter, qint32 messageId, qint16 photoCount);

// The calling numbers of a group-member reply's "DTA": the rows after the field-name row, up
// to the first empty one.
QStringList GroupMembers(const QString& dta);

} // namespace AdhocMessage
