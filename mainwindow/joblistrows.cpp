/*
 * Works out what the job lists, status panels and captions show, as plain values for a window to
 * display. JobRowOf reads the record set's current record, so the caller positions it first, and
 * takes the row's look from JobStatusLook, which ScheduledStatusLook also starts from. Status
 * tests go through StatusIs or JobCompleted, where a Null matches no number, so such a row gets
 * the fallback look.
 */
#include "mainwindow/joblistrows.h"

#include "foundation/dateformat.h"
#include "foundation/programfolder.h"
#include "foundation/recordset.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"

#include <QTime>

namespace MainWindowRules {

namespace {

// Compares through trimmed text, so the number 2 and the text " 2 " both match 2; text that isn't
// a whole number matches nothing.
bool StatusIs(const QVariant& v, int n)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const int value = v.toString().trimmed().toInt(&ok);
    return ok && value == n;
}

QString Field(const Module_Common::Recordset& rs, const char* name)
{
    return rs.Text(QLatin1String(name));
}

bool IsNull(const Module_Common::Recordset& rs, const char* name)
{
    const QVariant v = rs.Value(QLatin1String(name));
    return !v.isValid() || v.isNull();
}

// Besides "true" in any case, a non-zero number counts: "-1" and "1" give true, "0" and "yes" give
// false.
bool IsTrue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

QDateTime AsDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    return Module_Common::ParseDate(v.toString());
}

} // namespace

bool JobCompleted(const QVariant& s)
{
    if (s.isNull() || !s.isValid())
        return false;
    // A whole number read as such is the status without making its text.
    switch (s.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return s.toLongLong() == 0;
    default: return StatusIs(s, 0);
    }
}

StatusLook JobStatusLook(const QVariant& s)
{
    // Asking JobCompleted first keeps the completed flag in step with counts that use that
    // function alone.
    if (JobCompleted(s))
        return {QStringLiteral("Completed"), QColor(0, 0, 255), true, true};
    if (StatusIs(s, 2))
        return {QStringLiteral("Pending"), QColor(0, 100, 0), false, false};
    if (StatusIs(s, 3))
        return {QStringLiteral("Cancelled"), QColor(0, 0, 0), false, false};
    if (StatusIs(s, 4))
        return {QStringLiteral("Extended"), QColor(255, 0, 255), false, false};
    if (StatusIs(s, 7))
        return {QStringLiteral("Time-out"), QColor(255, 128, 0), false, false};
    if (StatusIs(s, 8))
        return {QStringLiteral("Scheduled"), QColor(120, 45, 55), false, false};
    // Status 1 has no test of its own and lands here with Null and unlisted values.
    return {QStringLiteral("Opened"), QColor(255, 0, 0), false, false};
}

StatusLook ScheduledStatusLook(const QVariant& s)
{
    // Only the colour is replaced below, so the text and flags stay those of the job list.
    StatusLook look = JobStatusLook(s);
    if (StatusIs(s, 2))
        look.color = QColor(0, 255, 0);
    else if (StatusIs(s, 7))
        look.color = QColor(255, 255, 0);
    return look;
}

QString GetMsgStatText(const MsgCounter& c, bool withCompleted)
{
    QString text = c.label + QString::number(c.rows) + QStringLiteral(" Message(s). ");
    if (withCompleted)
        text += QString::number(c.bold) + QStringLiteral(" Completed Job(s).");
    return text;
}

JobRow JobRowOf(const Module_Common::Recordset& rs, const QDateTime& now)
{
    JobRow row;
    const QVariant status = rs.Value(QStringLiteral("nStatus"));
    row.look = JobStatusLook(status);
    // Cells 3 and 14 stay empty: their columns, 4 and 15, have flagIcon and courtesyIcon instead.
    auto& c = row.cells;
    c[0] = Field(rs, "JobIdx");
    c[1] = Field(rs, "sAddedBy");
    c[2] = row.look.text;
    if (!IsNull(rs, "nCount"))
        row.flagIcon = Module_Common::ToLong(Field(rs, "nCount")) > 1;
    c[4] = Field(rs, "nJobID");
    c[5] = Field(rs, "sRoomNo") + QStringLiteral(" - ") + Field(rs, "sGuestName");
    // A Null assign type doesn't match 0, so the department is taken.
    c[6] = StatusIs(rs.Value(QStringLiteral("nAssignType")), 0) ? Field(rs, "sAssignToUser")
                                                                 : Field(rs, "sAssignToDept");
    c[7] = Field(rs, "sRemarks");
    const QVariant added = rs.Value(QStringLiteral("dtAddedDate"));
    if (!added.isNull() && added.isValid())
        c[8] = Module_Common::FormatDate(AsDate(added), QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"));
    if (!IsNull(rs, "dtSettledDate"))
        c[13] = Module_Common::FormatDate(AsDate(rs.Value(QStringLiteral("dtSettledDate"))),
                                          QStringLiteral("hh:mm:ss AMPM"));
    if (!IsNull(rs, "Duration"))
        c[11] = Field(rs, "Duration");
    const bool hasExpiry = !IsNull(rs, "dtNextExpire");
    const QDateTime expiry = hasExpiry ? AsDate(rs.Value(QStringLiteral("dtNextExpire"))) : QDateTime();
    if (hasExpiry && (StatusIs(status, 1) || StatusIs(status, 2) || StatusIs(status, 4)))
        c[12] = Module_Common::GeneralDate(expiry);
    c[9] = Field(rs, "nCount");
    c[10] = Field(rs, "sMobileNo").trimmed();
    row.courtesyIcon = IsTrue(rs.Value(QStringLiteral("sCourtesy")));
    c[15] = Field(rs, "Description");
    // Seconds left until expiry: at 10:00:00 an expiry of 10:01:30 gives "90", and one passed 30
    // seconds ago gives "-30". secsTo returns 0 for an invalid date, so the isValid test keeps an
    // unreadable expiry from showing as "0".
    if (hasExpiry && !StatusIs(status, 7) && !StatusIs(status, 0) && !StatusIs(status, 3) && expiry.isValid())
        c[16] = QString::number(now.secsTo(expiry));
    c[17] = Field(rs, "nPicture");
    return row;
}

std::optional<QString> SocketStateText(int state)
{
    static const char* const texts[] = {"Closed",       "Open",          "Listening",   "Connect Pending..",
                                        "Resolving Host", "Host Resolved", "Connecting..", "Connected",
                                        "Closing..",    "Error"};
    // The bounds match the ten texts above; adding a text means raising the upper one.
    if (state < 0 || state > 9)
        return std::nullopt;
    return QString::fromLatin1(texts[state]);
}

// Zero-padded HH:mm makes text order equal time order: a cut-off read from "9:30" becomes "09:30",
// which "10:00" exceeds, whereas "10:00" sorts before "9:30". The comparison is strict and ignores
// seconds, so 09:30:59 isn't due yet and 09:31 is.
bool RollOverDue(const QTime& timeOfDay, const QString& quenby)
{
    QString cutOff = quenby;
    bool ok = false;
    const QDateTime asTime = Module_Common::ParseDate(quenby, &ok);
    if (ok && asTime.isValid())
        cutOff = asTime.time().toString(QStringLiteral("HH:mm"));
    const QString now = timeOfDay.toString(QStringLiteral("HH:mm"));
    return QString::compare(now, cutOff, Qt::CaseSensitive) > 0;
}

QString VersionCaption(int major, int minor, int revision)
{
    return (QStringLiteral("Halvoric Call Center Client version ") + QStringLiteral(" <") +
            QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') +
            QString::number(revision) + QLatin1Char('>'))
        .trimmed();
}

QString StationCaption(const QString& caption, const QString& station)
{
    // An id made only of spaces counts as no id.
    const QString id = station.trimmed();
    return id.isEmpty() ? caption : caption + QStringLiteral(" - Station ") + id;
}

// The setting is read on each call, with an empty default that leaves the caption unchanged.
QString StationTitle(const QString& caption)
{
    return StationCaption(caption,
                          Module_Common::ReadIniValue(QStringLiteral("General"), QStringLiteral("MAC"),
                                                      QString(), Module_Main::MainIni()));
}

} // namespace MainWindowRules
