#pragma once
// How the editors' boxes name a row they could not save (a change refused because the row changed,
// went or was added at another station, or was not read): in the chosen language, the row's key
// kept as it is stored.
#include <QString>

namespace RowNames {

QString Attendant(const QString& name);                          // "The attendant Aisha"
QString RoomAssignment(const QString& room);                     // "The assignment of room 1101"
QString DivertOfPager(const QString& pager);                     // "The divert of pager 3102"
QString DirectoryEntry(const QString& pager);                    // "The directory entry of pager 3102"
QString GroupMember(const QString& pager, const QString& group); // "The member 3102 of group HK"
QString SpeedDial(const QString& code, const QString& property); // "The speed dial 7 of HTL"
QString SpeedDialFor(const QString& code, const QString& property, const QString& group);
QString JobCode(const QString& code); // "The job code 1002"
QString JobCodeRow(const QString& code, const QString& group, const QString& description);
QString CallPathOfRoom(const QString& room, const QString& jobType, const QString& level);
QString CallPathForCode(const QString& room, const QString& code);
QString ExpiryOfJobType(const QString& jobType, const QString& level);
QString ExpiryOfJobCode(const QString& code, const QString& level);
QString CallPathsOfJobType(const QString& jobType, const QString& level);
QString Schedule(const QString& code, const QString& location);  // "The schedule of job code 1002 at Lobby"
QString LostItem(const QString& id, const QString& description); // "The item 12 (Umbrella)"
QString Roster(const QString& staff, const QString& day);        // "The roster of Aisha for 14/12/2026"
QString RosterRoom(const QString& room);                         // "room 1101", a room of a roster
QString RosterReloaded();                                        // the roster's list shows the stored rooms
QString StaffEntry(const QString& ra);                           // "The staff entry RA01"
QString StaffEntryOf(const QString& ra, const QString& property);
QString CatalogueItem(const QString& description); // "The item "Bath Towel""
QString CatalogueItemId(const QString& id);        // "The item 7"
QString DutyManagerCode(const QString& code, const QString& dept, const QString& items);
QString DutyManagerCodeTyped(const QString& code); // "The code D01"

} // namespace RowNames
