#pragma once
// The call-center database's tables that grow with use: a row a job, a day, a room or a member,
// thousands a year or a hotel's size. The others (codes, paths by floor or job type, the
// directory, the settings) stay at a few hundred rows whatever the hotel does. A key look-up on
// a growing table is answered from an index on the key compare's expression (keyindexes.h);
// on the others a read of every row costs less than an index to keep.
#include <QStringList>
#include <QStringView>

namespace Module_Common {

// The growing tables' names as the schemas write them.
const QStringList& TablesThatGrow();
// Whether table (any letter case) is one of them.
bool TableGrows(QStringView table);

} // namespace Module_Common
