#pragma once
// The options dialog's statements and rules: the reads of the user's row, the updates that
// Save runs, the view filters it rebuilds and the checks of the typed values. Plain functions:
// no window and no database are needed to build or test them.
//
// The user id is quote-doubled inside its literal; check-box values and the refresh time are
// numbers; dates are written in one unambiguous form of the connection's dialect.
#include "foundation/userview.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace OptionStatements {

// Load.
QString PropertyListSql();
QString ShowBySql(const QString& userId);
QString JobTypesAndDatesSql(const QString& userId);
QString StatusesSql(const QString& userId);
QString JobDetailSql();

// A date and time as a literal of the dialect: 'yyyy-mm-dd hh:mm:ss.000' for SQL Server,
// #dd/mmm/yyyy hh:mm:ss# otherwise (the month by its name, so day and month never swap).
QString DateLiteral(const QDateTime& when, bool sqlServer);

// What Save writes into the user's row.
struct RowValues {
    QString userId;
    int useSystemDate = 1; // check-box values: 0 clear, 1 ticked, 2 greyed
    QDateTime startDate;
    QDateTime endDate;
    QString showByType = QStringLiteral("3");
    QString showAddedBy = QStringLiteral("3");
    std::array<int, 9> jobTypes{};
    std::array<int, 6> statuses{};
    int refreshTime = UserView::DefaultRefreshSeconds;
};
QString DatesStatement(const RowValues& v, bool sqlServer);
QString ShowByStatement(const RowValues& v);
QString JobTypesStatement(const RowValues& v);
QString StatusesStatement(const RowValues& v);
// The statements in the order Save runs them.
QStringList SaveStatements(const RowValues& v, bool sqlServer);

// Location: "3" both ticked, "1" guest rooms alone, "2" any other combination.
QString LocationText(bool room, bool commonArea);
// Added By: option 0 "1", option 1 "2", anything else "3".
QString AddedByText(int chosenOption);

// The view filters Save rebuilds (a value 1 counts as ticked; a greyed 2 does not).
QString JobTypeFilter(const std::array<int, 9>& jobTypes);
QString StatusFilter(const std::array<int, 6>& statuses);

// [General] Property: "*" for the first entry, else the entry's position ("-1" for none).
QString PropertyKeyText(int currentIndex);

// A typed number as a 16-bit whole number. False with the current error set when the text
// is no number (13, "Type mismatch") or out of range (6, "Overflow").
bool ToInteger16(const QString& text, qint16& value);
// The refresh time has one check for the whole program: UserView::CheckRefreshTime.

} // namespace OptionStatements
