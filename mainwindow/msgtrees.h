#pragma once
// The main window's two trees, without a window: the folder tree's nodes, and the contact
// tree worked out from the paging directory's rows.
//
// The contact tree shows each department once (Null, blank and differently-cased or padded
// names of one department fall together) with its people under it; a person whose department
// is Null or blank sits directly under the root. Two people with one calling number are both
// shown. Pager numbers ending in "Grp" (the group entries) are no people: the statement leaves
// them out, on the server's database and on the embedded one alike.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace Module_Common {
class Recordset;
}

namespace MsgTrees {

struct Folder {
    QString key;
    QString parent; // "" for the root
    QString text;
    QString image; // the image key of the icon list
};

// The six folder nodes in order, with the texts of the current language (26 and 28 from the
// language texts, with their English defaults).
QList<Folder> Folders();

// The folder keys that switch the list area, in tree order.
QStringList ListFolders();

// The two statements of the contact tree.
QString DepartmentsStatement();
QString PeopleStatement();

struct Person {
    QString key;  // "EMP:" + the trimmed calling number
    QString text; // trimmed name ":" trimmed last seen
    bool online = false;
};
struct Department {
    QString name; // trimmed; "" for the people without a department
    QList<Person> people;
};

// The tree from the departments' names (in the order of their query) and the people's
// records (sDepartment, sCallingNo, sPagingName, sStatus, sLastSeen read by name). The
// department "" (people without one) comes first when it has anyone.
QList<Department> ContactTree(const QStringList& departments, Module_Common::Recordset* people);

// The minute boundaries crossed from one moment to a later one (10:04:59 to 10:05:00 is one).
qint64 MinuteBoundaries(const QDateTime& from, const QDateTime& to);

// The trimmed status "Online", exactly (letter case counts).
bool IsOnline(const QString& status);

} // namespace MsgTrees
