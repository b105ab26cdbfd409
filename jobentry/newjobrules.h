#pragma once
// The rules of the tabbed job-entry window (frmNewJob) that need no window: what Send checks
// before anything leaves the window, the texts of its list entries and how they are read back,
// the type-ahead of its combos, the assignee kind the keys select, and every statement the
// window runs directly on the database.
//
// Every value spliced into a statement goes through Module_Common::SqlText (or SqlNumber), so a
// quote typed into an editable combo (floor, property, department) or stored in a name never
// breaks a statement. A property of "" or "*" means every property.
#include "serverlink/jobentrysnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace NewJobRules {

// ---- validation ---------------------------------------------------------------------------

struct ValidationInput {
    QString room;     // txtRoomNo, as it stands (blanks are text)
    bool roomNotFound = false; // the room lookup found no guest room with that number
    QString ext;      // txtExtNo
    QString guestCode; // txtCustID
    QString guestName; // txtCustName
    bool allowVacant = true;
    QList<JobItemEntry> items;
};

// The one message Send shows for the first check that fails; "" when everything is there.
// Checks, in order: room (typed, and not refused by the room lookup), extension, guest code and name (unless vacant rooms are allowed),
// at least one item; then per item: a code of at least two characters, a description, an
// assignee that names someone (the no-runner entry " - " names no one), a whole quantity from
// 1 to 99.
QString ValidationMessage(const ValidationInput& in);
// What the first check that fails refuses, with its message: the box that holds it (the room, the
// extension, the guest code or name), no item at all, or one item of the list (its position).
// The send refuses the boxes that go with every item too (a text no frame can carry): the other
// details, the requester typed or picked, the common area's property.
enum class Refused {
    Nothing, Room, Extension, GuestCode, GuestName, NoItem, Item, OtherDetails, Requester, RequesterList, Property
};
struct Refusal {
    Refused what = Refused::Nothing;
    QString message;
    int item = -1;
};
Refusal ValidationRefusal(const ValidationInput& in);
// The send's refusal of a box of the guest frame (Nothing for JobEntryBox::None), with its message.
Refusal BoxRefusal(JobEntryBox box, const QString& message);
// Send with no item in the list: says so, and how an item is added at the keyboard (both forms).
QString NoItemText();

// What Enter in the runner list says when no runner is chosen (none picked since the list was
// last filled or cleared): no item is added then, whatever the list held before. freeText: the
// window also has the free-text and TBA boxes.
QString NoRunnerChosenText(bool freeText);

// The status line of a job-entry window while its send waits for the call-center server, in the
// chosen language.
QString WaitingForServerText(int seconds);
// A refusal of a character no frame can carry ("... Remove it and send again."), once the
// refused item is back in the entry boxes; a refusal of a job code as the catalogue stores it
// (which names the catalogue as the place to correct it) says what the operator can do instead.
QString TakenBackText(const QString& refusal);

// A quantity as the item list takes it: a whole number from 1 to 99, written with digits only.
bool IsValidQuantity(const QString& qty);
// What the quantity box takes while the operator types: digits only ("" too). A number beyond
// 99 stays as typed, so that the slip is seen; Enter refuses it (NotAQuantityText).
bool IsQuantityBoxText(const QString& text);
// The text a change of a box added: what `after` holds between the start and end it shares
// with `before` ("" when the change only removed text).
QString AddedText(const QString& before, const QString& after);
// What the quantity box says when a change holding other characters than digits was refused.
QString QuantityDigitsOnlyText(const QString& refused, const QString& kept);
// What Enter in the quantity box says when it holds no quantity from 1 to 99.
QString NotAQuantityText(const QString& qty);

// What Enter in the code box (code true) or the runner box says when its text, as typed,
// matches none of its entries: nothing is chosen, the text stays for correction.
QString MatchesNoEntryText(bool code, const QString& typed);
// What Enter in the code box says when the job codes could not be read to check the text.
QString JobCodesUnreadText(const QString& typed);
// The room lookup found no guest room with the number: the number stays to be corrected.
QString RoomNotFoundText(const QString& room);
// What a job-entry window says when lists could not be read from the database (the names of
// what was not loaded), and its status line meanwhile (in the chosen language).
QString ListsUnreadText(const QStringList& what);
QString ListsUnreadPanel();

// ---- list entries -------------------------------------------------------------------------

// A runner as the runner list loads it: name " || " calling " ; " pager (Null counts as "").
QString LoadedRunnerEntry(const QString& pagingName, const QString& callingNo, const QString& pagerNo);
// A requester of the common-area frame: name " " calling.
QString RequesterEntry(const QString& pagingName, const QString& callingNo);
// An entry of the code box: code " || " description, as stored.
QString JobCodeEntry(const QString& jobCode, const QString& jobDetail);
// Splits a code-box text at its first "||": false (and nothing written) without one.
bool SplitJobCodeEntry(const QString& text, QString* code, QString* description);
// The code box's entry of the job code: the entry of that very code first, else of the code as
// the key compares (trimmed, without letter case); -1 when no entry has it.
int EntryOfJobCode(const QStringList& entries, const QString& code);
// The description cell of an item: the description, a blank, the other details as typed.
QString ItemDescription(const QString& description, const QString& others);
// The property's description from an entry of the guest frame's property box
// ("nBlock - BlockDesc"): the text after the first " - ", else the text from its third
// character; "" for the "*" entry.
QString PropertyOfEntry(const QString& entry);
// True for a property text that means every property ("" or "*", blanks around ignored).
bool IsAllProperties(const QString& property);

// ---- type-ahead ---------------------------------------------------------------------------

// The prefix a key makes of the text with the caret at `caret`: Backspace (8) with the caret
// after the first character shortens it, any other character continues the first `caret`
// characters.
QString TypeAheadPrefix(const QString& text, int caret, QChar key);
// The first entry that begins with the prefix, compared without case; -1 when none does.
int FirstEntryWithPrefix(const QStringList& entries, const QString& prefix);

// ---- assignee kind ------------------------------------------------------------------------

enum class AssigneeKind { Runner = 0, FreeText = 1, TBA = 2 };
// The kind a key in the free-text box (tbaBox false) or the TBA box (true) selects, by the
// box's text before the key: its own kind while it holds text, else Runner.
AssigneeKind KindForKey(bool tbaBox, const QString& textBeforeKey);

// ---- statements ---------------------------------------------------------------------------

QString PropertyListSql();
// The runner list as the window loads it: the whole directory, or only one property's runners
// (property = the operator's property number, used when not every property is shown).
QString LoadRunnersSql(bool wholeDirectory, const QString& propertyNumber);
QString JobTypesSql();
QString UserJobTypesSql(const QString& userId);
// The codes of one job type: those whose first character is the digit.
QString JobCodesOfTypeSql(int digit);
QString AllJobCodesSql();
// The room lookup; propertyNumber "" (or "*") looks in every property.
QString RoomLookupSql(const QString& room, const QString& propertyNumber);
// The runner list of one property (P "" or "*": all), ordered by name; byPager orders the
// whole directory by pager number instead (the guest frame's "*" choice).
QString RunnersOfPropertySql(const QString& property, bool byPager = false);
// The runners of a department (D "*": every department) of a property (all when "" or "*").
QString RunnersOfDepartmentSql(const QString& property, const QString& department);
QString DepartmentsSql(const QString& property);
QString FloorsSql(const QString& property);
QString LocationsSql(const QString& property, const QString& floor);
QString RequestersSql(const QString& property, const QString& department);

// ---- the job catalogue's text search ------------------------------------------------------

// The escape character of the search patterns.
constexpr QChar LikeEscape = QLatin1Char('!');
// The pattern text of a search: the text with the LIKE wildcards ("%", "_", "[") and the
// escape character itself escaped, so each stands for itself.
QString LikeLiteral(const QString& text);
// "Like '%text%' ESCAPE '!'" (SQL Server: N'...'): a description that contains the text as
// typed, its quotes doubled and its wildcards taken literally.
QString LikeContains(const QString& text, bool sqlServer);
// The single-list window's job list: the catalogue with its group's name (Dept, Group,
// Description, Code, ID), by code; a search text (trimmed, "" for all) limits it to the
// descriptions that contain it.
QString JobListSql(const QString& search, bool sqlServer);
// The job-code picker's list: every column of tbJobInput, by code, limited in the same way.
QString JobTemplateSql(const QString& search, bool sqlServer);

// The rows the tab control can show: job types beyond the ninth are left out.
constexpr int TabCount = 9;

} // namespace NewJobRules
