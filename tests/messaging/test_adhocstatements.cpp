// The statements and rules of the ad-hoc messaging windows, without a window.
#include "messaging/adhocstatements.h"
#include "foundation/textutil.h"

#include <gtest/gtest.h>

#include <QString>

namespace AS = AdhocStatements;

namespace test_adhocstatements {

// Covers how PeopleSql picks its filters. A property adds a where part, "*" or an empty department
// adds none, and a department given without a property is ignored, as the Housekeeping row shows.
// The Adhoc variant also leaves out the numbers ending in "Grp", while Emergency keeps them.
TEST(AdhocStatements, DirectoryStatementsByVariantAndDialect)
{
    // The flag decides only how the last three letters are taken: SUBSTRING with LEN for SQL
    // Server, right() otherwise. The Emergency rows have no such test, so their text does not
    // depend on it.
    const struct {
        QString property, department;
        AS::Variant variant;
        bool sqlServer;
        const char* sql;
    } cases[] = {
        {"", "", AS::Variant::Adhoc, true,
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where SUBSTRING(sPagerNo, LEN(sPagerNo) "
         "- 2, 3) "
         "<> 'Grp' order by sPagerNo"},
        {"Harbour Tower", "*", AS::Variant::Adhoc, false,
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sProperty = 'Harbour Tower' AND "
         "right(sPagerNo,3) <> 'Grp' order by sPagerNo"},
        {"O'Hara Wing", "Food & Bev's", AS::Variant::Adhoc, false,
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sProperty = 'O''Hara Wing' AND "
         "sDepartment='Food & Bev''s' AND right(sPagerNo,3) <> 'Grp' order by sPagerNo"},
        {"", "Housekeeping", AS::Variant::Emergency, false,
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by sPagerNo"},
        {"Garden Wing", "Engineering", AS::Variant::Emergency, true,
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sProperty = 'Garden Wing' AND "
         "sDepartment='Engineering' order by sPagerNo"},
    };
    // Whole statements are compared, so the order of the where parts and each space count. The two
    // rows with an empty property print the same blank label, and are told apart by the SQL shown
    // in the failure.
    for (const auto& c : cases)
        EXPECT_EQ(AS::PeopleSql(c.property, c.department, c.variant, c.sqlServer), QString::fromUtf8(c.sql))
            << c.property.toStdString();
}

TEST(AdhocStatements, EveryValueIsQuoteDoubled)
{
    // Each statement keeps its one literal: a quote in a value never closes it.
    const QString v = QStringLiteral("x' or '1'='1");
    // The outer quotes belong to the expected text: the four quotes inside the value come out as
    // eight, and the whole value must sit in a single literal.
    const QString doubled = QStringLiteral("'x'' or ''1''=''1'");
    // A substring is looked for because the statements around the literal differ. It also matches
    // where the literal carries an N prefix, as in SpeedDialSql.
    for (const QString& sql :
         {AS::DepartmentsSql(v), AS::GroupPrefixSql(v), AS::GroupsWithPrefixSql(v),
          AS::GroupMemberNumbersSql(v), AS::GroupMembersSql(v, AS::Variant::Adhoc, false),
          AS::GroupMembersSql(v, AS::Variant::Emergency, true), AS::SpeedDialSql(v, v), AS::CodeListSql(v),
          AS::DMCodeListSql(v), AS::SenderSql(v)})
        EXPECT_TRUE(sql.contains(doubled)) << sql.toStdString();
    // A job id stands in the SQL without quotes, so doubling cannot help there. Text that is not
    // wholly a number becomes 0, and the leading 12 is not rescued from it.
    EXPECT_EQ(AS::MessagePhotosSql(QStringLiteral("12; delete from tbGroupPaging")),
              QStringLiteral("select * from tbMobilePhoto where nJobID=0 AND nPhotoType='Message'"));
}

// Search text is trimmed, its quotes are doubled, and % and _ are escaped with "!" so that they
// match themselves. " Guest's 50% " thus becomes %Guest''s 50!%% between the quotes, where only
// the outer percent signs are wildcards.
TEST(AdhocStatements, SearchesAreQuoteDoubledWithLiteralWildcards)
{
    // Property "*" drops the property filter, while a named property also lets in the rows stored
    // under "*". Blank search text gives the full list in code order. In DMCodeSearchSql the flag
    // does more than add the N prefix: without it a search has neither the ServiceCode filter nor
    // an order.
    const struct {
        // The rows hold finished statements because they come from four functions with different
        // parameters, and one loop can then compare them all.
        QString sql;
        const char* expected;
    } cases[] = {
        {AS::CodeSearchSql(QStringLiteral(" Guest's 50% "), QStringLiteral("*"), true),
         "select * from tbEmergency where sMessage Like N'%Guest''s 50!%%' ESCAPE '!'"},
        {AS::CodeSearchSql(QStringLiteral("a_b"), QStringLiteral("Harbour Tower"), true),
         "select * from tbEmergency where sMessage Like N'%a!_b%' ESCAPE '!' AND (sProperty='Harbour Tower' "
         "OR sProperty='*')"},
        {AS::CodeSearchSql(QStringLiteral("fire"), QStringLiteral("Harbour Tower"), false),
         "select * from tbEmergency where sMessage Like '%fire%' ESCAPE '!' AND (sProperty='Harbour Tower' "
         "OR "
         "sProperty='*')"},
        {AS::CodeSearchSql(QStringLiteral("   "), QStringLiteral("Harbour Tower"), true),
         "select * from tbEmergency where (sProperty='Harbour Tower' OR sProperty='*') ORDER BY code"},
        {AS::CodeSearchSql(QString(), QStringLiteral("*"), false), "select * from tbEmergency ORDER BY code"},
        {AS::CodeListSql(QStringLiteral("Garden Wing")),
         "select * from tbEmergency where (sProperty='Garden Wing' OR sProperty='*') ORDER BY code"},
        {AS::SpeedDialSql(QStringLiteral("101"), QStringLiteral("Garden Wing")),
         "select * from tbEmergency where upper(ltrim(rtrim(code))) = upper(N'101') AND (sProperty='Garden Wing' OR "
         "sProperty='*')"},
        {AS::SpeedDialSql(QStringLiteral("101"), QStringLiteral("*")),
         "select * from tbEmergency where upper(ltrim(rtrim(code))) = upper(N'101')"},
        {AS::DMCodeSearchSql(QStringLiteral("Guest's"), QStringLiteral("Complaint"), true),
         "select * from tbDMCode where Items Like N'%Guest''s%' ESCAPE '!' AND ServiceCode='Complaint' ORDER "
         "BY "
         "dept,items"},
        {AS::DMCodeSearchSql(QStringLiteral("key"), QStringLiteral("*"), true),
         "select * from tbDMCode where Items Like N'%key%' ESCAPE '!' ORDER BY dept,items"},
        {AS::DMCodeSearchSql(QStringLiteral("key"), QStringLiteral("Incident"), false),
         "select * from tbDMCode where Items Like '%key%' ESCAPE '!'"},
        {AS::DMCodeSearchSql(QString(), QStringLiteral("Incident"), false),
         "select * from tbDMCode ORDER BY dept,items"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sql, QString::fromUtf8(c.expected));
}

// The directory is grouped by calling number before the join, so each message meets at most one
// directory row. Joined directly, a number shared by a person and a group would list the same
// message twice.
TEST(AdhocStatements, HistoryListsEveryMessageOncePerRecipient)
{
    // The case yields null for "Grp" entries and min skips nulls, so sPerson is a person's entry
    // if the number has one, and coalesce falls back to sAny otherwise. The outer join keeps
    // messages whose number is not in the directory. Spacing and the odd case of dtAddeddate are
    // part of the comparison.
    const QString head = QStringLiteral(
        "select "
        "tbGroupPaging.AdhocID,tbGroupPaging.dtAddedDate,tbGroupPaging.sAddedBy,tbGroupPaging.sRemarks,"
        "tbGroupPaging.sPagingGroupNo,coalesce(pagers.sPerson,pagers.sAny) as sPagerNo,"
        "tbGroupPaging.dtReadDate,tbGroupPaging.nPicture from tbGroupPaging LEFT OUTER JOIN "
        "(select sCallingNo,min(case when right(sPagerNo,3) <> 'Grp' then sPagerNo end) as sPerson,"
        "min(sPagerNo) as sAny from tbPagingGroup group by sCallingNo) pagers ON "
        "tbGroupPaging.sPagingGroupNo=pagers.sCallingNo "
        "where tbGroupPaging.dtAddeddate between '2026-05-01 00:00:00' AND '2026-05-31 23:59:59'");
    // The leading space of " 31" stays in the pattern, so unlike the code searches this one does
    // not trim. The subquery looks at all directory entries of a number, so a message is found by
    // a name other than the one the list shows for it.
    const QString recipient31 = QStringLiteral(
        "(tbGroupPaging.sPagingGroupNo Like '% 31%' ESCAPE '!' OR tbGroupPaging.sPagingGroupNo in (select "
        "d.sCallingNo from tbPagingGroup d where d.sPagerNo Like '% 31%' ESCAPE '!'))");
    // Both days count in full: the range runs from the first second of 1 May to 23:59:59 on 31
    // May.
    const QDate from(2026, 5, 1), to(2026, 5, 31);
    // An empty search or HistorySearch::None adds no condition. Either needs its outer brackets:
    // AND binds tighter than OR, so without them a recipient match would escape the date range.
    const struct {
        QString search;
        AS::HistorySearch where;
        QString tail;
    } cases[] = {
        {QString(), AS::HistorySearch::Description, QString()},
        {QStringLiteral("x"), AS::HistorySearch::None, QString()},
        {QStringLiteral("pool's"), AS::HistorySearch::Description,
         QStringLiteral(" AND tbGroupPaging.sRemarks Like '%pool''s%' ESCAPE '!'")},
        {QStringLiteral(" 31"), AS::HistorySearch::Recipient, QStringLiteral(" AND ") + recipient31},
        {QStringLiteral(" 31"), AS::HistorySearch::Either,
         QStringLiteral(" AND (tbGroupPaging.sRemarks Like '% 31%' ESCAPE '!' OR ") + recipient31 +
             QStringLiteral(")")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AS::HistorySql(from, to, c.search, c.where),
                  head + c.tail + QStringLiteral(" order by tbGroupPaging.AdhocID desc"));
}

TEST(AdhocStatements, GroupListsAndMembers)
{
    // The prefix is compared by equality and not with Like, so the underscore in "_HT" stands for
    // itself and needs no escape.
    EXPECT_EQ(
        AS::GroupsWithPrefixSql(QStringLiteral("_HT")),
        QStringLiteral("select distinct sGroupName from tbPagingGroupDetail where left(sGroupName,3)='_HT' "
                       "order by sGroupName"));
    // Member names are matched trimmed and in upper case, and blank ones never join. The "Grp"
    // test reads the directory side of the outer join, which is null for a member without an
    // entry; the comparison is then not true and the Adhoc list omits that member.
    EXPECT_EQ(AS::GroupMembersSql(QStringLiteral("_HT Housekeeping"), AS::Variant::Adhoc, true),
              QStringLiteral(
                  "select tbPagingGroupDetail.sPagerNo,tbPagingGroup.sCallingNo,tbPagingGroup.sPagingName "
                  "from tbPagingGroupDetail LEFT OUTER JOIN tbPagingGroup ON "
                  "upper(ltrim(rtrim(tbPagingGroupDetail.sPagerNo))) = upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) "
                  "and ltrim(rtrim(tbPagingGroupDetail.sPagerNo)) <> '' where "
                  "tbPagingGroupDetail.sGroupName='_HT Housekeeping' AND (SUBSTRING(tbPagingGroup.sPagerNo, "
                  "LEN(tbPagingGroup.sPagerNo) - 2, 3) <> 'Grp') order by tbPagingGroupDetail.sPagerNo"));
    // Without the "Grp" test, nested groups stay in the list, and so do members missing from the
    // directory, with null for their calling number and name.
    EXPECT_EQ(AS::GroupMembersSql(QStringLiteral("_HT Housekeeping"), AS::Variant::Emergency, false),
              QStringLiteral(
                  "select tbPagingGroupDetail.sPagerNo,tbPagingGroup.sCallingNo,tbPagingGroup.sPagingName "
                  "from tbPagingGroupDetail LEFT OUTER JOIN tbPagingGroup ON "
                  "upper(ltrim(rtrim(tbPagingGroupDetail.sPagerNo))) = upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) "
                  "and ltrim(rtrim(tbPagingGroupDetail.sPagerNo)) <> '' where "
                  "tbPagingGroupDetail.sGroupName='_HT Housekeeping' order by tbPagingGroupDetail.sPagerNo"));
}

// A Limit pairs two measures: limit counts characters, and maxLength is the length in UTF-16 units
// that the text may take. The two differ once a character needs several units.
TEST(AdhocStatements, LengthLimits)
{
    const QString wide = QString(QChar(0x4E2D));
    // One wide character anywhere lowers the limit of the whole text from 256 to 140. With GCM the
    // message limit is 900 either way, and only the template limit falls, to 370.
    const struct {
        QString text;
        bool gcm;
        int limit, maxLength, templateLimit, templateMax;
    } cases[] = {
        {QStringLiteral("plain"), false, 256, 260, 256, 300},
        {QStringLiteral("plain") + wide, false, 140, 260, 140, 300},
        {QStringLiteral("caf\u00e9"), false, 256, 260, 256, 300}, // code 233 is not wide
        {QStringLiteral("plain"), true, 900, 900, 900, 900},
        {wide, true, 900, 900, 370, 370},
    };
    for (const auto& c : cases) {
        const AS::Limit m = AS::MessageLimit(c.text, c.gcm);
        const AS::Limit t = AS::TemplateLimit(c.text, c.gcm);
        EXPECT_EQ(m.limit, c.limit) << c.text.toStdString();
        EXPECT_EQ(m.maxLength, c.maxLength) << c.text.toStdString();
        EXPECT_EQ(t.limit, c.templateLimit) << c.text.toStdString();
        EXPECT_EQ(t.maxLength, c.templateMax) << c.text.toStdString();
    }
    // A template fills the text up to the template limit, never beyond; a full text takes none.
    EXPECT_EQ(
        AS::AppendTemplate(QString(250, QLatin1Char('a')), QStringLiteral("Extra Towels"), false).size(),
        256);
    // The text is already past 256, so nothing is added, but nothing is taken away either: its 260
    // letters stay.
    EXPECT_EQ(AS::AppendTemplate(QString(260, QLatin1Char('a')), QStringLiteral("Extra"), false).size(), 260);
    // The wide character puts the GCM template limit at 370. The text already has 1 + 300
    // characters, which leaves room for 69 of the 100 offered.
    EXPECT_EQ(AS::AppendTemplate(wide + QString(300, QLatin1Char('a')), QString(100, QLatin1Char('x')), true)
                  .size(),
              370);
    // The two parts are joined as they stand. The space between them is the one that ends the
    // prefix.
    EXPECT_EQ(AS::AppendTemplate(QStringLiteral("From: op--> "), QStringLiteral("Extra Towels"), false),
              QStringLiteral("From: op--> Extra Towels"));
    EXPECT_EQ(AS::MessagePrefix(QStringLiteral("op1")), QStringLiteral("From: op1--> "));
}

TEST(AdhocStatements, AChangeBeyondTheLimitIsRefusedNotTheTextBefore)
{
    const QString wide = QString(QChar(0x4E2D));
    // 200 letters lie under the plain limit of 256 but over the wide limit of 140, so one wide
    // character put among them is enough to make the change too long.
    const QString a200(200, QLatin1Char('a'));
    const QString b256(256, QLatin1Char('b'));
    // FitChange gets only the text before and after, and works out the inserted part from them.
    // The text on both sides is kept first and the insertion fills what is left: "head " and "
    // tail" take 10 of 256, so 246 pasted letters stay, 10 are cut, and the cursor is at 5 + 246 =
    // 251. The cut starts at the first character that does not fit and runs to the end of the
    // insertion, even if later ones would fit.
    const struct {
        const char* name;
        QString before, after;
        bool gcm;
        QString text, cut;
        int cursor;
    } cases[] = {
        {"within the limit",
         QStringLiteral("ab"),
         QStringLiteral("abc"),
         false,
         QStringLiteral("abc"),
         {},
         3},
        {"a wide character into 200 characters", a200, a200.left(50) + wide + a200.mid(50), false, a200, wide,
         50},
        {"a wide character into 100 characters",
         a200.left(100),
         a200.left(100) + wide,
         false,
         a200.left(100) + wide,
         {},
         101},
        {"a paste of 300 into an empty message", QString(), b256 + QStringLiteral("c").repeated(44), false,
         b256, QStringLiteral("c").repeated(44), 256},
        {"a paste in the middle keeps the text around it", QStringLiteral("head  tail"),
         QStringLiteral("head ") + b256 + QStringLiteral(" tail"), false,
         QStringLiteral("head ") + b256.left(246) + QStringLiteral(" tail"), b256.mid(246), 251},
        {"a paste whose wide character does not fit", QStringLiteral("x").repeated(130),
         QStringLiteral("x").repeated(130) + QStringLiteral("yyyyyyyyyy") + wide + QStringLiteral("zz"),
         false, QStringLiteral("x").repeated(130) + QStringLiteral("yyyyyyyyyy"), wide + QStringLiteral("zz"),
         140},
        {"GCM: 900 whatever the characters", QString(899, QLatin1Char('g')),
         QString(899, QLatin1Char('g')) + wide + wide, true, QString(899, QLatin1Char('g')) + wide, wide,
         900},
        {"a text over its limit before keeps its first characters", b256 + QStringLiteral("b"),
         b256 + QStringLiteral("bb"), false, b256, QStringLiteral("bb"), 256},
    };
    for (const auto& c : cases) {
        const AS::Fitted f = AS::FitChange(c.before, c.after, c.gcm);
        EXPECT_EQ(f.text, c.text) << c.name;
        EXPECT_EQ(f.cut, c.cut) << c.name;
        EXPECT_EQ(f.cursor, c.cursor) << c.name;
    }
    // A character outside the basic plane is kept or refused whole.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // The emoji counts as wide, so the limit drops to 140 while 255 letters are already there. It
    // is refused, and both its UTF-16 halves go into the cut together.
    const AS::Fitted f =
        AS::FitChange(QString(255, QLatin1Char('s')), QString(255, QLatin1Char('s')) + smile, false);
    EXPECT_EQ(f.text, QString(255, QLatin1Char('s')));
    EXPECT_EQ(f.cut, smile);
}

// The limit counts whole characters: an emoji or a letter with its accent is one, never split
// (no half of an emoji kept, no cursor between its halves, no accent left behind), and a change
// refused whole leaves the text exactly as it was, a selection it would have replaced included.
TEST(AdhocStatements, TheLimitCountsAndKeepsWholeCharacters)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // A plain e followed by a combining acute accent: two UTF-16 units, one character. The accent
    // also makes the text wide.
    const QString eAcute = QStringLiteral("e\u0301");
    const QString wide = QString(QChar(0x4E2D));
    // One character short of the wide limit, so exactly one more fits.
    const QString g139(139, QLatin1Char('g'));
    const QString a138(138, QLatin1Char('a'));
    const QString a255(255, QLatin1Char('a'));
    const QString hello = QString(100, QLatin1Char('x')) + QStringLiteral("HELLO") + QString(100, QLatin1Char('y'));
    // Limits count characters but the cursor counts UTF-16 units: 139 letters and an emoji are 140
    // characters, with the cursor at 141. The accent typed onto the last letter turns the text
    // wide, with 256 characters against 140. The change is widened to the whole letter, so the cut
    // holds the e as well and the cursor stands before it, at 255.
    const struct {
        const char* name;
        QString before, after;
        QString text, cut;
        int cursor;
    } cases[] = {
        {"an emoji is one character", g139, g139 + smile, g139 + smile, {}, 141},
        {"two emoji where one fits", g139, g139 + smile + smile, g139 + smile, smile, 141},
        {"an accented letter is one character", a138, a138 + eAcute + QStringLiteral("bc"),
         a138 + eAcute + QStringLiteral("b"), QStringLiteral("c"), 141},
        {"an accent typed onto the last letter", a255 + QStringLiteral("e"), a255 + eAcute, a255 + QStringLiteral("e"),
         eAcute, 255},
        {"a wide character typed over a selection", hello,
         QString(100, QLatin1Char('x')) + wide + QString(100, QLatin1Char('y')), hello, wide, 100},
        {"a paste over a selection is cut at the room left", QStringLiteral("head SEL tail"),
         QStringLiteral("head ") + QString(300, QLatin1Char('p')) + QStringLiteral(" tail"),
         QStringLiteral("head ") + QString(246, QLatin1Char('p')) + QStringLiteral(" tail"),
         QString(54, QLatin1Char('p')), 251},
    };
    for (const auto& c : cases) {
        const AS::Fitted f = AS::FitChange(c.before, c.after, false);
        EXPECT_EQ(f.text, c.text) << c.name;
        EXPECT_EQ(f.cut, c.cut) << c.name;
        EXPECT_EQ(f.cursor, c.cursor) << c.name;
        // A last unit that is a high surrogate would be half an emoji. back() needs a text that is
        // not empty, which holds for these rows.
        EXPECT_FALSE(f.text.back().isHighSurrogate()) << c.name;
    }
    // 139 letters, one emoji and one accented letter make 141 characters in 143 units.
    EXPECT_EQ(Module_Common::CharacterCount(g139 + smile + eAcute), 141);

    // After a virama (Devanagari, Tamil, Malayalam) an emoji is still one whole character: no
    // bound between its halves, counted once, kept or refused whole.
    for (const char16_t virama : {u'\u094D', u'\u0BCD', u'\u0D4D'}) {
        SCOPED_TRACE(int(virama));
        const QString halant = QString(QChar(u'\u0915')) + QChar(virama); // a letter with its virama
        const QString text = halant + smile + smile + QStringLiteral("x");
        // The start and the end are valid bounds and are skipped, which also keeps at - 1 inside
        // the text. Elsewhere a bound right after a high surrogate would split an emoji.
        for (const qsizetype at : Module_Common::CharacterBounds(text))
            EXPECT_FALSE(at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate()) << "a bound at " << at;
        // The count is taken relative to the letter with its virama, so the test does not fix how
        // many characters that pair makes by itself.
        EXPECT_EQ(Module_Common::CharacterCount(halant + smile), Module_Common::CharacterCount(halant) + 1);
        EXPECT_EQ(Module_Common::FirstCharacters(text, Module_Common::CharacterCount(halant) + 1), halant + smile);
        // Filled up to 139 characters, however many the virama pair takes. The virama is wide, so
        // the limit is 140 and the first of the two emoji is the last character to fit.
        const QString before = halant + QString(139 - Module_Common::CharacterCount(halant), QLatin1Char('g'));
        const AS::Fitted f = AS::FitChange(before, before + smile + smile, false);
        EXPECT_EQ(f.text, before + smile);
        EXPECT_EQ(f.cut, smile) << "the text not added begins with a whole character";
    }

    // A letter with a thousand marks is one character, but more than the box, the column and the
    // frame carry: it is refused whole, and the marks typed onto a kept letter too.
    const QString marked = QStringLiteral("a") + QString(1000, QChar(0x0301));
    EXPECT_EQ(Module_Common::CharacterCount(marked), 1);
    // Both modes are tried because their unit caps differ, 260 and 900. The marked letter has 1001
    // units and exceeds either, although it counts as one character.
    for (const bool gcm : {false, true}) {
        const AS::Fitted whole = AS::FitChange(QStringLiteral("x"), QStringLiteral("x") + marked, gcm);
        EXPECT_EQ(whole.text, QStringLiteral("x"));
        EXPECT_EQ(whole.cut, marked);
        // Here the letter a is already in the text and only the marks are new. The refusal must
        // leave that a in place and not remove it along with the marks.
        const AS::Fitted onto = AS::FitChange(QStringLiteral("xa"), QStringLiteral("x") + marked, gcm);
        EXPECT_EQ(onto.text, QStringLiteral("xa"));
        EXPECT_LE(AS::AppendTemplate(QStringLiteral("x"), marked, gcm).size(), AS::TemplateLimit({}, gcm).maxLength);
    }
    // The arguments are the most characters and the most units. A third character is allowed, but
    // it would need 1001 units where 8 are left, so it is dropped whole.
    EXPECT_EQ(AS::FirstCharactersWithin(QStringLiteral("ab") + marked, 3, 10), QStringLiteral("ab"));
    // Now the character count stops it first. The plain a that begins the marked letter must not
    // be taken without its marks.
    EXPECT_EQ(AS::FirstCharactersWithin(QStringLiteral("ab") + marked, 2, 10), QStringLiteral("ab"));
    // AppendTemplate takes its limit from the text it adds to, so the emoji does not lower it to
    // 140 as it would in FitChange. With 255 letters there is room for one character: the emoji
    // goes in and the x does not.
    EXPECT_EQ(AS::AppendTemplate(QString(255, QLatin1Char('t')), smile + QStringLiteral("x"), false),
              QString(255, QLatin1Char('t')) + smile);
}

TEST(AdhocStatements, OnlyHttpAddressesOfThePhotoFolderOpen)
{
    const QString base = QStringLiteral("http://10.0.0.5:8080");
    // Scheme, host and port must all equal those of the base, with the scheme's case ignored. The
    // bare root does not open, nor does an address with a user name, even on the right host.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"http://10.0.0.5:8080/uploads/message/41/room view.jpg", true},
        {"HTTP://10.0.0.5:8080/uploads/message/41/a.jpg", true},
        {"http://10.0.0.5:8080/", false},
        {"http://10.0.0.5/uploads/message/41/a.jpg", false}, // another port
        {"http://evil.example:8080/uploads/a.jpg", false},   // another host
        {"https://10.0.0.5:8080/uploads/a.jpg", false},      // another scheme
        {"file:///etc/passwd", false},
        {"/etc/passwd", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"javascript:alert(1)", false},
        {"http://user@10.0.0.5:8080/uploads/a.jpg", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AS::IsEndpointAddress(QString::fromUtf8(c.address), base), c.opens) << c.address;
    // A base with a folder: only addresses below it, also after "..".
    const QString folder = QStringLiteral("https://photos.example/hotel/");
    EXPECT_TRUE(
        AS::IsEndpointAddress(QStringLiteral("https://photos.example/hotel/uploads/1/a.jpg"), folder));
    // The ".." is resolved before the folders are compared, which leaves a path under /admin and
    // so outside the base folder.
    EXPECT_FALSE(
        AS::IsEndpointAddress(QStringLiteral("https://photos.example/hotel/../admin/a.jpg"), folder));
    // "hotelx" begins with the same letters as "hotel", so the comparison has to end at a slash.
    EXPECT_FALSE(AS::IsEndpointAddress(QStringLiteral("https://photos.example/hotelx/a.jpg"), folder));
    // The slash that ends the base and the one that joins the parts come out as one.
    EXPECT_EQ(AS::PhotoAddress(QStringLiteral("http://h/"), QStringLiteral("uploads/a.jpg")),
              QStringLiteral("http://h/uploads/a.jpg"));
    // With no URL setting the base is built from the second argument, as plain http without a
    // port.
    EXPECT_EQ(AS::PhotoBaseUrl(QString(), QStringLiteral("10.0.0.5")), QStringLiteral("http://10.0.0.5"));
}

} // namespace test_adhocstatements

// A paste of any length keeps as much as the limit lets in, whole characters, the message typed
// before it untouched (how fast is bench_hostileinput's BM_MessagePaste).
TEST(AdhocStatements, ALongPasteKeepsWhatTheLimitLetsIn)
{
    // These are 19 characters and 19 units, the 19 subtracted in the table below.
    const QString before = QStringLiteral("Room 1203 asks for ");
    // Three emoji of two units each, held together by two joiners: 8 units that count as one
    // character.
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString ksha = QStringLiteral("\u0915\u094D\u0937");
    // Either cap may be the one that stops the paste. Chinese stops at 140 characters, so 121 fit.
    // For the family emoji the 260 units run out first: 241 / 8 gives 30, which is 259 units but
    // only 49 characters. The conjunct gets 241 / 3 = 80 in the same way.
    const struct {
        const char* name;
        QString unit;
        int keptUnits; // of the paste, in units of `unit` (each one character here)
        bool gcm;
    } cases[] = {
        {"latin", QStringLiteral("t"), 256 - 19, false},
        {"chinese", QStringLiteral("\u6bdb"), 140 - 19, false},
        {"a family emoji: 8 units each, 260 units at most", family, (260 - 19) / 8, false},
        {"a conjunct after letters", ksha, (260 - 19) / 3, false},
        {"GCM", QStringLiteral("t"), 900 - 19, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // About 51,200 units, which is 100 KB at two bytes each. Dividing by the unit's size keeps
        // the paste a whole number of units.
        const QString paste = c.unit.repeated(100 * 1024 / 2 / int(c.unit.size()));
        const AS::Fitted f = AS::FitChange(before, before + paste, c.gcm);
        EXPECT_EQ(f.text, before + c.unit.repeated(c.keptUnits));
        // Kept and cut parts together give back the whole paste, so nothing is lost between them.
        EXPECT_EQ(f.cut, paste.mid(c.unit.size() * c.keptUnits));
        // The paste goes in at the end, so the cursor ends up behind the last character kept.
        EXPECT_EQ(f.cursor, f.text.size());
    }
}
