#!/usr/bin/env python3
"""Writes the four schema files of db/ from the one table list below, so the SQLite and the
PostgreSQL schemas can never drift apart in their columns or column order.

    python3 db/make-schemas.py        # rewrites db/schema-*.sql and db/sms-schema-*.sql

Column kinds:
  ID  identity key          I  integer          S  16-bit integer     N  number (decimal)
  T   text (compares without case)              D  date and time      DA date    TM time
  F   flag (0/1, also accepts True/False)       K  integer key, not identity
A column is written "name kind" or "name kind default".
Many readers take "select *" by position: the column order below is part of the interface.
"""
import os

CALL_CENTER = [
    # ---- jobs and counters ----
    ("tbJobMaster", None),  # filled in below (shared with tbJobMasterSchedule)
    ("tbJobMasterSchedule", None),
    ("tbJobMasterScheduleLog", """nJobID I; dtAddedDate D; sAddedBy T; sRoomNo T; sGuestName T;
        sAssignToUser T; sRemarks T; dtCreated D; nAction I"""),
    ("tbJobFollowUp", """FollowUpIdx ID; nJobID I; sAddedBy T; dtAddedDate D; nStatus I;
        sRemarks T; nIsNew I 0"""),
    ("tbJobReminder", """JobReminderIdx ID; nJobID I; sAddedBy T; dtAddedDate D; nStatus I;
        sRemarks T; nIsNew I 1; sPagingName T"""),
    ("tbJobSent", "nJobID I; sJobcode T; nQty N"),
    ("tbCourtesy", "JobID I; cDate DA; cTime TM; Status I; Agent T; Remarks T"),
    ("CounterJob", "CounterNo I 0"),
    ("CounterMessage", "CounterType T; Count I 0"),
    ("tbGroupPaging", """AdhocID I; dtAddedDate D; sAddedBy T; sPagingGroupNo T; sJobType T;
        sRemarks T; nPicture I 0; dtReadDate D"""),
    ("tbMobilePhoto", "nJobID I; sPath T; nPhotoType T"),
    # ---- catalogue and routing ----
    ("tbJobDetail", "sJobType T; Description T"),
    ("tbJobInput", "ID I; sJobGroup T; JobDetail T; sJobCode T"),
    ("tbJobExpireByJob", "ID ID; sJobCode T; nExpireLevel I; nExpireTimer I"),
    ("tbJobExpireAction", """sJobType T; nExpireLevel I; nActionType I 2; nRecipientType I 1;
        nExpireTimer I"""),
    ("tbCallPath", "sPath T; nLevel I; sPagerNo T; dtStartTime T; dtEndTime T"),
    ("tbEscalationByJobcode", "sJobCode T; sPath T; sSite T"),
    ("tbRoomEscalationDetail", """ID ID; sRoom T; sJobType T; nLevel I; dtStartTime T;
        dtEndTime T; sPagerNo T; sPath T"""),
    ("tbRoomEscalationDetailByJob", """ID ID; sRoom T; sJobCode T; nLevel I; dtStartTime T;
        dtEndTime T; sPagerNo T; sPath T"""),
    ("tbJobExpireLocationByRoom", "sPath T; sFloor T; sJobCode T"),
    ("tbJobExpireLocation", "sPath T; sJobType T; sFloor T; sSite T"),
    # ---- paging, security and schedules ----
    ("tbPagingGroup", """ID ID; sPagerNo T; sCallingNo T; sPagingName T; sProperty T;
        sDepartment T; sStatus T; sLastSeen T"""),
    ("tbPagingGroupDetail", "ID ID; sGroupName T; sCallingNo T; sPagerNo T"),
    ("tbPagingGroupDivert", """ID ID; sPagerNo T; sCallingNo T; sDivertPagerNo T;
        sDivertCallingNo T; dtDateModified D"""),
    ("tbSecurityUser", """ID ID; sUserID T; sUserPassword T; UserGroupId I; sDept T;
        sShowByType T; sShowAddedBy T;
        JobType1 S 0; JobType2 S 0; JobType3 S 0; JobType4 S 0; JobType5 S 0; JobType6 S 0;
        JobType7 S 0; JobType8 S 0; JobType9 S 0;
        nStatus0 S; nStatus1 S; nStatus2 S; nStatus3 S; nStatus4 S; nStatus5 S;
        RefreshTime I; UseSystemDate S; StartDate D; EndDate D"""),
    ("tbSecurityUserGroupFunction", "UserGroupId I; FunctionID I"),
    ("tbSecurityFunctionGroup", "sUserID T; sJobType T"),
    ("tbRunner", "ID ID; sRunnerID T; sRunnerName T"),
    ("tbEmergency", "id ID; code T; sMessage T; sProperty T; sPageGroup T"),
    ("tbPM", """ID ID; Category T; JobCode T; LocationType I; Location T; status I;
        CreateDate D; IntervalType I; Interval T; CommenceDate D; NextRun D; LastRun D;
        Expire D"""),
    # ---- rooms and reference data ----
    ("Room", """RoomNo T; ExtNo T; GuestName T; CustomerID T; GroupID T; BlockNo T;
        CheckInDate D; CheckOutDate D; CheckOutTime D; Language T; VIP T"""),
    ("BlockNo", "nBlock I; BlockDesc T; sGroupMobile T; DefaultRunner T"),
    ("tbVIP", "VIP T; VIPDesc T"),
    ("tbLocation", "LocationID T; Floor T; Location T; sProperty T"),
    ("tbDepartment", "DeptCode T; Description T"),
    ("tbDivision", "DivisionCode T; Description T"),
    ("tbGreetation", "nID I; Description T"),
    ("tbCountry", "CountryCode T; Description T"),
    ("tbState", "StateCode T; Description T"),
    ("tbSection", "SectionCode T; Description T"),
    ("tbEmployeeDetails", """ID ID; sEmployeeCode T; FirstName T; MiddleInitial T; LastName T;
        OtherName T; Gender T; DisplayName T; BirthDate D; ICNo T; PassportNo T;
        PBPlaceOfIssue T; PBExpiryDate D; Greetation I; Nationality T; HomeAddress1 T;
        HomeAddress2 T; HomeAddress3 T; HomeAddress4 T; HomeStateCode T; HomeCountry T;
        HomeTelNo T; HandPhoneNo T; eMailAddr T; CompanyName T; JobPosition T; OfficeTelNo T;
        SectionCode T; DepartmentCode T; DivisionCode T; sExtension T; OfficeFaxNo T;
        sPagerNo T; sDID T; GuestRemarks T; eMailAddrOffice T"""),
    # ---- housekeeping, duty-manager log, lost and found ----
    ("tbAssignRA", "id ID; Property T; Floor T; RAName T; sPagerNo T; Remarks T"),
    ("tbAssignRoom", """id ID; Date T; Room T; Property T; Floor T; AssignTo T; sPagerNo T;
        Remarks T"""),
    ("tbDMLog", """ID ID; Property T; CreatedDate D; CreatedBy T; Room T; GuestName T;
        sCheckIn T; sLanguage T; sLocation T; ArrivalDate D; DepartureDate D; sStatus T;
        CaseGroup T; CaseDept T; IncidentDate D; sAttachment T; IncidentDetail T;
        IncidentFinding T; ClosedDate D; ClosedBy T; CancelledDate D; CancelledBy T; bRoom F"""),
    ("tbDMCode", "id ID; ServiceCode T; Dept T; Items T"),
    ("tbDutyRoster", """roomNumber T; status T; maid T; supervisor T; workDate D;
        priority S; active T; remark T; maidInTime D"""),
    ("tbDutyRosterRA", "ID ID; Property T; RA T; bSupervisor F 0"),
    ("tbDutyRosterReport", """ID ID; workDate D; roomNumber T; maid T; supervisor T;
        maidInTime D; maidOutTime D; status T; remark T"""),
    ("tbLinenItem", "itemId ID; itemDesc T"),
    ("tbMaterialItem", "itemId ID; itemDesc T"),
    ("tbLinen", "room T; ItemID I; qty N; txnDate D; maid T"),
    ("tbMaterial", "nJobID I; sItemID I; sItemQty T; sLastUpdate D; postby T"),
    ("tbLostAndFound", """LostID K; itemdesc T; locationId T; postdatetime D; lastupdate D;
        maid_id T; status I; numberOfPhoto I 0; lastupdate_maid_id T"""),
    ("tbPmsiSMS", """ID ID; dtAddedDate D; sRoomNo T; sGuestName T; sActivity T;
        sMessage T"""),
]

JOB_COLUMNS = """JobIdx ID; nJobID I; dtAddedDate D; sAddedBy T; nStatus I; sRoomNo T; sExtNo T;
    sGuestCode T; sJobType T; sGuestName T; nAssignType I 0; sAssignToDept T; sAssignToUser T;
    sRemarks T; sSettledBy T; dtSettledDate D; nIsNew I 1; sNotifyUsers T; nCount I 0;
    nTurnAroundTime I 0; sAddedUserDept T; sJobCode T; sCourtesy F 0; Duration S 0;
    dtNextExpire D; sMobileNo T; sOther T; sQty T; nPicture I 0"""

CALL_CENTER = [(n, c if c is not None else JOB_COLUMNS) for n, c in CALL_CENTER]

SMS = [
    ("GNS_MessageTx", """msg_id ID; msg_date D NOW; msg_receiver T; msg_text T;
        msg_status S 0; msg_processing S 0"""),
    ("GNS_MessageTxFailLog", """msg_id I; msg_date D; msg_receiver T; msg_text T;
        msg_status S; msg_processing S"""),
]

# Starting rows the programs need before first use (both dialects).
CALL_CENTER_SEED = [
    "INSERT INTO CounterJob (CounterNo) VALUES (0);",
    "INSERT INTO CounterMessage (CounterType, Count) VALUES ('Adhoc', 0);",
]

SQLITE_TYPES = {
    "ID": "INTEGER PRIMARY KEY AUTOINCREMENT",
    "K": "INTEGER NOT NULL PRIMARY KEY",
    "I": "INTEGER", "S": "SMALLINT", "N": "NUMERIC", "F": "INTEGER",
    "T": "TEXT COLLATE NOCASE", "D": "DATETIME", "DA": "DATE", "TM": "TIME",
}
PG_TYPES = {
    "ID": "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
    "K": "integer NOT NULL PRIMARY KEY",
    "I": "integer", "S": "smallint", "N": "numeric(12,2)", "F": "smallint",
    "T": "citext", "D": "timestamp(3) without time zone", "DA": "date", "TM": "time(3)",
}
NOW = {"sqlite": "(datetime('now','localtime'))", "pg": "LOCALTIMESTAMP(0)"}


def columns(layout):
    out = []
    for part in layout.replace("\n", " ").split(";"):
        words = part.split()
        if not words:
            continue
        name, kind = words[0], words[1]
        default = words[2] if len(words) > 2 else None
        out.append((name, kind, default))
    return out


def table_sql(name, layout, dialect):
    types = SQLITE_TYPES if dialect == "sqlite" else PG_TYPES
    cols = columns(layout)
    width = max(len(c[0]) for c in cols)
    lines = []
    for cname, kind, default in cols:
        text = f"    {cname.ljust(width)} {types[kind]}"
        if default == "NOW":
            text += f" DEFAULT {NOW[dialect]}"
        elif default is not None:
            text += f" DEFAULT {default}"
        lines.append(text)
    return f"CREATE TABLE {name} (\n" + ",\n".join(lines) + "\n);\n"


SQLITE_HEAD = """-- {title} (SQLite).
-- Generated by db/make-schemas.py from its table list; edit the list, not this file.
-- Text columns compare without case (COLLATE NOCASE); dates and times are stored as ISO text
-- 'yyyy-mm-dd hh:mm:ss'; flags are 0/1 (SQLite reads TRUE/FALSE as 1/0).
PRAGMA foreign_keys = OFF;
BEGIN TRANSACTION;

"""
SQLITE_TAIL = "COMMIT;\n"

PG_HEAD = """-- {title} (PostgreSQL, the ODBC road's test database).
-- Generated by db/make-schemas.py from its table list; edit the list, not this file.
-- Load into an empty database with a role that may create casts (a superuser):
--   psql -v ON_ERROR_STOP=1 -d <database> -f {file}
-- Text columns are citext (compare without case); the tables live in the schema dbo, which
-- the database puts first on its search path, so plain and dbo.-qualified names both work.
-- Flags are smallint: statements write 0/1 and also True/False, which an assignment and
-- comparison cast from boolean to smallint accepts.
CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;
CREATE SCHEMA IF NOT EXISTS dbo;
SET search_path = dbo, public;
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET search_path = dbo, public', current_database());
    -- dates typed as dd/mm/yyyy read day first; ISO texts read as they are
    EXECUTE format('ALTER DATABASE %I SET DateStyle = %L', current_database(), 'ISO, DMY');
END
$$;
SET DateStyle = 'ISO, DMY';

CREATE OR REPLACE FUNCTION public.olv_flag_of_bool(boolean) RETURNS smallint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CASE WHEN $1 THEN 1::smallint ELSE 0::smallint END $$;
DO $$
BEGIN
    CREATE CAST (boolean AS smallint) WITH FUNCTION public.olv_flag_of_bool(boolean) AS IMPLICIT;
EXCEPTION
    WHEN duplicate_object THEN NULL;
END
$$;

"""
PG_TAIL = ""


# The indexes, (table, column), the same on both roads: a look-up by a column that is no key
# and that a list reads once per row.
CALL_CENTER_INDEXES = [
    ("tbPagingGroup", "sCallingNo"),  # the ad-hoc history's recipient's pager number
]


# The key indexes: every look-up and join of a key compares it trimmed of every blank and
# without letter case, "upper(ltrim(rtrim(col)))" in the statements, which the program's dialect
# bridge turns into the expressions below; an index on exactly that expression keeps each such
# compare a search. The program makes the same indexes, under the same names, on a database made
# before them (foundation/keyindexes.cpp): the two lists are one, and a test holds them so. A
# column written "=col" is indexed as stored and compared so (the roster's day, which every roster
# read names: a year of roster days is searched by the day first).
KEY_INDEXES = [
    ("Room", ["RoomNo"]),
    ("tbDutyRoster", ["=workDate", "roomNumber"]),
    ("tbDutyRoster", ["=workDate", "maid"]),
    ("tbDutyRoster", ["=workDate", "supervisor"]),
    ("tbRoomEscalationDetail", ["sRoom", "sJobType"]),
    ("tbRoomEscalationDetail", ["sJobType", "dtStartTime"]),
    ("tbRoomEscalationDetailByJob", ["sRoom", "sJobCode"]),
    ("tbJobExpireLocationByRoom", ["sFloor", "sJobCode"]),
    ("tbJobExpireLocation", ["sFloor", "sJobType"]),
    ("tbEscalationByJobcode", ["sJobCode"]),
    ("tbPagingGroupDivert", ["sPagerNo"]),
    ("tbEmergency", ["code"]),
    ("tbAssignRoom", ["Room"]),
    ("tbAssignRA", ["RAName"]),
    ("tbPagingGroupDetail", ["sPagerNo"]),
    ("tbPagingGroupDetail", ["sGroupName"]),
    ("tbRoomEscalationDetail", ["sPagerNo"]),
    ("tbRoomEscalationDetailByJob", ["sPagerNo"]),
    ("tbAssignRoom", ["sPagerNo"]),
    ("tbJobMasterSchedule", ["sAssignToUser"]),
    ("tbPagingGroup", ["sPagerNo"]),
    ("tbPagingGroup", ["sCallingNo"]),
]

# The blanks a key loses (what the program's QString::trimmed() takes off: QChar::isSpace).
KEY_BLANKS = [0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680] + list(range(0x2000, 0x200B)) + \
    [0x2028, 0x2029, 0x202F, 0x205F, 0x3000]


def key_compare(column, dialect):
    if dialect == "sqlite":
        return "upper(trim(%s, char(%s)))" % (column, ",".join(str(c) for c in KEY_BLANKS))
    blanks = "".join(" " if c == 0x20 else "\\u%04X" % c for c in KEY_BLANKS)
    return "upper(btrim(%s, E'%s'))" % (column, blanks)


def key_index_statement(table, cols, dialect):
    return "CREATE INDEX IF NOT EXISTS ix_key_%s_%s ON %s (%s)" % (
        table, "_".join(c.lstrip("=") for c in cols), table,
        ", ".join(c[1:] if c.startswith("=") else key_compare(c, dialect) for c in cols))


# On PostgreSQL the blanks are those the database's encoding holds (a statement that names one it
# does not hold is refused whole): every one on UTF8, fewer on LATIN1, the ASCII ones on SQL_ASCII,
# as the program reads them when it connects. The indexes are made on exactly those.
PG_KEY_INDEXES_HEAD = """DO $$
DECLARE
    blanks text := '';
    blank text;
BEGIN
    FOREACH blank IN ARRAY ARRAY[%s] LOOP
        IF length(blank) = 2 OR current_setting('server_encoding') <> 'SQL_ASCII' THEN
            BEGIN
                blanks := blanks || convert_from(decode(blank, 'hex'), 'UTF8');
            EXCEPTION WHEN OTHERS THEN
                NULL;
            END;
        END IF;
    END LOOP;
"""


def key_index_sql(dialect):
    if dialect == "sqlite":
        return [key_index_statement(table, cols, dialect) + ";\n" for table, cols in KEY_INDEXES]
    codes = ", ".join("'%s'" % chr(c).encode("utf-8").hex() for c in KEY_BLANKS)
    out = [PG_KEY_INDEXES_HEAD % codes]
    blanks_literal = key_compare("x", dialect)[len("upper(btrim(x, "):-2]
    for table, cols in KEY_INDEXES:
        statement = key_index_statement(table, cols, dialect).replace(blanks_literal, "%1$L")
        out.append("    EXECUTE format('%s', blanks);\n" % statement)
    out.append("END\n$$;\n")
    return out


def write(path, head, tables, starting_rows, dialect, indexes=(), key_indexes=False):
    body = [head]
    for name, layout in tables:
        body.append(table_sql(name, layout, dialect))
        body.append("\n")
    for table, column in indexes:
        body.append("CREATE INDEX ix_%s_%s ON %s (%s);\n" % (table, column, table, column))
    if key_indexes:
        body.extend(key_index_sql(dialect))
    if indexes or key_indexes:
        body.append("\n")
    for line in starting_rows:
        body.append(line + "\n")
    if starting_rows:
        body.append("\n")
    body.append(SQLITE_TAIL if dialect == "sqlite" else PG_TAIL)
    with open(path, "w", newline="\n") as f:
        f.write("".join(body))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    cc = "The call-center database"
    sms = "The SMS gateway's database"
    write(os.path.join(here, "schema-sqlite.sql"), SQLITE_HEAD.format(title=cc),
          CALL_CENTER, CALL_CENTER_SEED, "sqlite", CALL_CENTER_INDEXES, True)
    write(os.path.join(here, "schema-postgres.sql"),
          PG_HEAD.format(title=cc, file="db/schema-postgres.sql"),
          CALL_CENTER, CALL_CENTER_SEED, "pg", CALL_CENTER_INDEXES, True)
    write(os.path.join(here, "sms-schema-sqlite.sql"), SQLITE_HEAD.format(title=sms),
          SMS, [], "sqlite")
    write(os.path.join(here, "sms-schema-postgres.sql"),
          PG_HEAD.format(title=sms, file="db/sms-schema-postgres.sql"), SMS, [], "pg")


if __name__ == "__main__":
    main()
