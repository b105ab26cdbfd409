#pragma once
// What the editors' tests of a row changed or deleted at another station share: the one box a
// refused Update or Delete shows, and the names of the cases (road, editor, Delete, deleted); and
// an Add whose key another station stores at the same moment.
#include "roads.h"

#include "foundation/widgets/msgbox.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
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

// The box of an Add refused because its key is stored: "Record Already Exist !!" and the row
// named, as stored already where the list showed it, else as added at another station since.
inline QString KeyStoredText(const QString& what, bool listed)
{
    return QStringLiteral("Record Already Exist !!\r\n") + what +
           (listed ? QStringLiteral(" is stored already. Nothing was saved.")
                   : QStringLiteral(" was added at another station since the list was loaded. Nothing was saved. The "
                                    "list now shows the stored rows."));
}

// Another station's insert of the same key (elsewhere) is being written when the Add is pressed
// (add): the Add looks for the key inside its own write, after the table's lock, so it waits,
// finds the row and tells it as added there; the row is stored once (count: the rows with the key).
inline void ExpectAddOfAKeyStoredAtOnceTold(Roads::Road road, const QString& sqliteFile, const QString& elsewhere,
                                            const std::function<void()>& add,
                                            const std::function<QString()>& count, const QString& what)
{
    ASSERT_EQ(count(), QStringLiteral("0"));
    MsgBoxSeam::Clear();
    std::future<QString> other = Roads::WriteElsewhereHolding(road, sqliteFile, elsewhere, 800);
    add();
    EXPECT_EQ(other.get(), QString());
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{KeyStoredText(what, false)});
    EXPECT_EQ(count(), QStringLiteral("1")) << "stored once";
}

} // namespace RowChangeTold
