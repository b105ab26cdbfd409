#pragma once
// What the editors' tests of a row changed or deleted at another station share: the one box a
// refused Update or Delete shows, and the names of the cases (road, editor, Delete, deleted).
#include "roads.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>

#include <string>
#include <tuple>

namespace RowChangeTold {

// The sentence every such box ends with.
inline const QString kReload = QStringLiteral(
    "\r\nNothing was saved. The list now shows the stored rows: choose the row again to make your change.");

// The sentence such a box ends with when the window refills its boxes with the stored row.
inline const QString kRefilled =
    QStringLiteral("\r\nNothing was saved. The boxes now show the stored row: your typed values were replaced by "
                   "what is stored now. Make your change again over it.");

// One box was shown: what (the row's name) no longer exists, or was changed there (what changed
// there, when given: each changed field by its column's caption), and the list was reloaded.
// reload: how the box ends when the row was changed there (kRefilled: the window refilled its boxes).
inline void ExpectTold(const QStringList& shown, const QString& what, bool gone, const QString& changedThere = {},
                       const QString& reload = kReload)
{
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    if (gone)
        EXPECT_EQ(shown.first(), what +
                                     QStringLiteral(" no longer exists: it was deleted at another station since the "
                                                    "list was loaded.") +
                                     kReload);
    else
        EXPECT_TRUE(shown.first().startsWith(
            what + QStringLiteral(" was changed at another station since you opened it (changed there: ")))
            << shown.first().toStdString();
    if (!gone && !changedThere.isEmpty())
        EXPECT_EQ(shown.first(), what + QStringLiteral(" was changed at another station since you opened it (changed "
                                                       "there: ") +
                                     changedThere + QStringLiteral(").") + (gone ? kReload : reload))
            << shown.first().toStdString();
    EXPECT_TRUE(shown.first().endsWith(gone ? kReload : reload)) << shown.first().toStdString();
}

// "SQLite_LinenItems_Update_OfAChangedRow" ... for (road, case, Delete, deleted).
template <class Case>
std::string Name(const std::tuple<Roads::Road, Case, bool, bool>& param)
{
    return std::string(std::get<0>(param) == Roads::Road::SQLite ? "SQLite_" : "Odbc_") + std::get<1>(param).name +
           (std::get<2>(param) ? "_Delete" : "_Update") + (std::get<3>(param) ? "_OfADeletedRow" : "_OfAChangedRow");
}

} // namespace RowChangeTold
