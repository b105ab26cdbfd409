#pragma once
// The statements and rules of the ad-hoc messaging windows and their pickers, without a window:
// the paging directory and its groups, a group's members, the speed-dial codes, the history of
// sent messages and its photos, the duty-manager codes, the message's length limits, and the
// check of a photo address before it is opened on the desktop.
//
// Every value that comes from the operator or from the database is spliced through the quoting
// helper (Module_Common::SqlText); search texts are matched as typed, their quotes doubled and
// their wildcards ("%", "_", "[") taken literally.
#include <QDate>
#include <QString>

namespace AdhocStatements {

// Which ad-hoc window asks: the tabbed window (frmAdhoc) leaves group pagers out of the people
// and joins a group's members on the calling number; the single-pane window (frmEmergency)
// lists group pagers among the people and joins members on the pager number.
enum class Variant { Adhoc, Emergency };

// "select nBlock,BlockDesc from BlockNo order by nBlock"
QString PropertiesSql();
// The people of the directory: every person, or those of one property ("" = all), and of one
// department ("" or "*" = all) of it.
QString PeopleSql(const QString& property, const QString& department, Variant variant, bool sqlServer);
// The departments of a property.
QString DepartmentsSql(const QString& property);
// The groups: all of them, or those whose name begins with a prefix.
QString AllGroupsSql();
QString GroupsWithPrefixSql(const QString& prefix);
QString PropertyCountSql();
QString GroupPrefixSql(const QString& property);
// The members of one group.
QString GroupMembersSql(const QString& group, Variant variant, bool sqlServer);
// The calling numbers of a group's members (the send pages each).
QString GroupMemberNumbersSql(const QString& group);

// The speed-dial codes: one code, of every property ("" or "*") or of one; a property's codes
// are its own and those stored for every property ("*").
QString SpeedDialSql(const QString& code, const QString& property);
// The speed-dial picker: the codes of a property ("*" = all) by code, or a search of their
// messages. The picker lists what the recall accepts, on either database: an empty search text
// lists the property's codes.
QString CodeListSql(const QString& property);
QString CodeSearchSql(const QString& search, const QString& property, bool sqlServer);

// The duty-manager code picker: the codes of a case group ("*" = all) by department and item,
// or a search of the items (SQL Server: of the group unless "*"; Jet: of every group).
QString DMCodeListSql(const QString& caseGroup);
QString DMCodeSearchSql(const QString& search, const QString& caseGroup, bool sqlServer);

// The history: the messages sent from the first day's start to the last day's end, newest
// message number first, optionally narrowed to a search text.
enum class HistorySearch { None, Description, Recipient, Either };
QString HistorySql(const QDate& from, const QDate& to, const QString& search, HistorySearch where);
// The sender of a history row, looked up as a calling number.
QString SenderSql(const QString& addedBy);
// The photo rows of one message (a message number that is no number gives 0).
QString MessagePhotosSql(const QString& messageId);

// The base address of the photos: the URL setting, else "http://" and the server's address.
QString PhotoBaseUrl(const QString& urlSetting, const QString& serverAddress);
// The address of one photo: the base, "/", the stored path.
QString PhotoAddress(const QString& baseUrl, const QString& sPath);
// True when the address may be opened on the desktop: an http or https address on the host
// and port of the base address, below its path.
bool IsEndpointAddress(const QString& address, const QString& baseUrl);

// The first n characters of the text (whole characters), fewer while they take more than maxUnits
// UTF-16 units (what the box, the column and the frame carry): a letter with a thousand marks is
// one character, but no short one.
QString FirstCharactersWithin(const QString& text, int n, qsizetype maxUnits);

// The message's length limit: what the window's limit check sets after every change.
struct Limit {
    int limit;     // the characters a message may hold
    int maxLength; // the box's maximum length
};
Limit MessageLimit(const QString& text, bool gcm);
// The limit a template is appended up to (the box's maximum length and caption change with it).
Limit TemplateLimit(const QString& text, bool gcm);
// What a change of the message keeps. The text after the change, with as much of what the
// change added as the limit in force lets in (characters refused, never the text typed
// before): a wide character that would lower the limit below the length is refused, and a
// paste longer than the room left is cut at that room. `cut` holds what was left out, in
// order; `cursor` is where the kept part of the addition ends. A text over its limit before the
// change (no addition to refuse) keeps its first limit characters.
struct Fitted {
    QString text;
    QString cut;
    int cursor = 0;
};
Fitted FitChange(const QString& before, const QString& after, bool gcm);
// The message after a template is appended: the text and as much of the template as fits the
// template limit; the text unchanged when it is already at or over that limit.
QString AppendTemplate(const QString& text, const QString& templateText, bool gcm);
// The message prefix: "From: " user "--> ".
QString MessagePrefix(const QString& userId);

} // namespace AdhocStatements
