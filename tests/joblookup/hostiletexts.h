#pragma once
// The texts an operator may type or paste into the text boxes of the job-settling and query
// windows that are least like what those boxes usually hold: quotes, the frame's field
// separator, the protocol's control characters, SQL fragments and wildcards, a date in the
// desktop database's literal form, a long text and Chinese text. One table for every window of
// the folder.
#include <QList>
#include <QString>

namespace HostileTexts {

struct Text {
    const char* name;
    QString text;
    // The text holds "|" or one of Chr(2) to Chr(6), which no frame can carry.
    bool unsendable = false;
};

inline QList<Text> All()
{
    auto chr = [](int c) { return QString(QChar(c)); };
    QString thousand;
    for (int i = 0; thousand.size() < 1000; ++i)
        thousand += QStringLiteral("Room %1 asks 'twice' \"please\"; ").arg(i);
    thousand.truncate(999);
    thousand += QLatin1Char('.'); // no blank at the end: the boxes that trim keep it whole
    return {
        {"single quotes", QStringLiteral("Guest's 'special' request")},
        {"double quotes", QStringLiteral("The \"VIP\" guest")},
        {"pipe", QStringLiteral("Towels | soap"), true},
        {"chr2", QStringLiteral("before") + chr(2) + QStringLiteral("after"), true},
        {"chr3", QStringLiteral("before") + chr(3) + QStringLiteral("after"), true},
        {"chr4", QStringLiteral("before") + chr(4) + QStringLiteral("after"), true},
        {"chr5", QStringLiteral("before") + chr(5) + QStringLiteral("after"), true},
        {"chr6", QStringLiteral("before") + chr(6) + QStringLiteral("after"), true},
        {"drop table", QStringLiteral("'; DROP TABLE Room; --")},
        {"percent", QStringLiteral("100% done")},
        {"underscore", QStringLiteral("room_1")},
        {"brackets", QStringLiteral("[a]")},
        {"comment", QStringLiteral("x /* y */ -- z")},
        {"date literal", QStringLiteral("#01/02/2024#")},
        {"thousand", thousand},
        {"chinese", QStringLiteral("客房清洁")},
    };
}

} // namespace HostileTexts
