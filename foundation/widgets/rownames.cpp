// The editors' names of a row, from the captions (numbers 1200 on).
#include "foundation/widgets/rownames.h"

#include "foundation/captions.h"

namespace RowNames {
namespace {

// Gives a pattern, not a finished name: the %1, %2 and %3 in it are still to be filled by the
// caller's arg(). The number and the English words belong together, so a changed marker here must
// match the arguments given below.
QString Text(qint32 number, const char* english)
{
    // The literal is read as UTF-8, so a character beyond ASCII in the English words would come
    // through whole.
    return Module_Main::CaptionText(number, QString::fromUtf8(english));
}

} // namespace

QString Attendant(const QString& name) { return Text(1200, "The attendant %1").arg(name); }
QString RoomAssignment(const QString& room) { return Text(1201, "The assignment of room %1").arg(room); }
QString DivertOfPager(const QString& pager) { return Text(1202, "The divert of pager %1").arg(pager); }
QString DirectoryEntry(const QString& pager)
{
    return Text(1203, "The directory entry of pager %1").arg(pager);
}
QString GroupMember(const QString& pager, const QString& group)
{
    // Both values go in with one arg() call, which replaces the markers in a single pass. Chained
    // calls would search the pager's own text too: a pager stored as "%2" would then be
    // overwritten by the group.
    return Text(1204, "The member %1 of group %2").arg(pager, group);
}
QString SpeedDial(const QString& code, const QString& property)
{
    return Text(1205, "The speed dial %1 of %2").arg(code, property);
}
QString SpeedDialFor(const QString& code, const QString& property, const QString& group)
{
    // Values go by marker number, not by place in the sentence, so a caption may put %3 before %1
    // and still name the right row.
    return Text(1206, "The speed dial %1 of %2 for %3").arg(code, property, group);
}
QString JobCode(const QString& code) { return Text(1207, "The job code %1").arg(code); }
QString JobCodeRow(const QString& code, const QString& group, const QString& description)
{
    // Code 1002, group HK and description Towels give: The job code 1002 (group HK, "Towels").
    return Text(1208, "The job code %1 (group %2, \"%3\")").arg(code, group, description);
}
QString CallPathOfRoom(const QString& room, const QString& jobType, const QString& level)
{
    return Text(1209, "The call path of room %1, job type %2, level %3").arg(room, jobType, level);
}
QString CallPathForCode(const QString& room, const QString& code)
{
    return Text(1210, "The call path of room %1 for job code %2").arg(room, code);
}
QString ExpiryOfJobType(const QString& jobType, const QString& level)
{
    return Text(1211, "The expiry time of job type %1, level %2").arg(jobType, level);
}
QString ExpiryOfJobCode(const QString& code, const QString& level)
{
    return Text(1212, "The expiry time of job code %1, level %2").arg(code, level);
}
QString CallPathsOfJobType(const QString& jobType, const QString& level)
{
    return Text(1213, "The call paths of job type %1 at level %2").arg(jobType, level);
}
QString Schedule(const QString& code, const QString& location)
{
    return Text(1214, "The schedule of job code %1 at %2").arg(code, location);
}
QString LostItem(const QString& id, const QString& description)
{
    return Text(1215, "The item %1 (%2)").arg(id, description);
}
QString Roster(const QString& staff, const QString& day)
{
    // The day is put in as the text it comes as, so the caller chooses the date's format.
    return Text(1216, "The roster of %1 for %2").arg(staff, day);
}
QString RosterRoom(const QString& room) { return Text(1217, "room %1").arg(room); }
QString RosterReloaded()
{
    // A whole sentence without markers, hence no arg().
    return Text(1218, "The list now shows the stored rooms: make your changes again and press Save.");
}
QString StaffEntry(const QString& ra) { return Text(1219, "The staff entry %1").arg(ra); }
QString StaffEntryOf(const QString& ra, const QString& property)
{
    return Text(1220, "The staff entry %1 of property %2").arg(ra, property);
}
QString CatalogueItem(const QString& description) { return Text(1221, "The item \"%1\"").arg(description); }
QString CatalogueItemId(const QString& id) { return Text(1222, "The item %1").arg(id); }
QString DutyManagerCode(const QString& code, const QString& dept, const QString& items)
{
    // The slashes are the caption's own, so an empty part still keeps its place: D01, an empty
    // dept and 5 give "D01 /  / 5".
    return Text(1223, "The code \"%1 / %2 / %3\"").arg(code, dept, items);
}
QString DutyManagerCodeTyped(const QString& code) { return Text(1224, "The code %1").arg(code); }

} // namespace RowNames
