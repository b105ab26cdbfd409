/*
 * Checks both directions of the message text. clsMsgFmt takes a text apart into a header and
 * fields of a three-letter tag and a value, and MsgFrame builds such a text and wraps it in Chr(2)
 * and Chr(3). The parser tests run from a table of good texts through failing ones, which must log
 * an error and drop the earlier message's fields, to objects that are new or reused. The builder
 * tests feed a built body back to the parser and check which characters are refused, since a bar
 * or a frame character inside a value would change how the text is split.
 */
#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "testsupport.h"

#include <QList>
#include <QPair>

namespace test_clsmsgfmt {

using Fields = QList<QPair<QString, QString>>; // tag, expected GetField

// One text with all that is expected of it. The field count is a string because NumFields returns
// text, and a tag listed with "" stands for a field that is empty or not found.
struct ParseCase {
    const char* name;
    QString text;
    QString header;
    QString numFields;
    Fields fields;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; it makes a failure show the case name instead of raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class MsgFmtParse : public TestSupport::ProgramFolderFixture,
                    public ::testing::WithParamInterface<ParseCase> {};

TEST_P(MsgFmtParse, ValidTexts)
{
    const ParseCase& c = GetParam();
    clsMsgFmt msg;
    msg.SetMsg(c.text);
    EXPECT_TRUE(msg.IsMsgValid());
    EXPECT_EQ(msg.MsgHeader(), c.header);
    EXPECT_EQ(msg.NumFields(), c.numFields);
    for (const auto& [tag, value] : c.fields)
        EXPECT_EQ(msg.GetField(tag), value) << qPrintable(tag);
    // A valid parse reports nothing.
    EXPECT_TRUE(TodaysLog().isEmpty());
}

// The header is the four characters from the second on, and the fields start at the sixth:
// "ABC|CNT5|" gives "BC|C" and the piece "NT5", so CNT is not found. The piece after the last bar
// is not counted, so "XXXX|CNT5|RET1" has one field. Empty pieces do count: PGP12, "", AID7, ""
// and ATT2 make five. The table literal is broken up because a hex escape would swallow a
// following b, 1 or 2. The case names become test names, so they must be unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, MsgFmtParse,
    ::testing::Values(
        ParseCase{
            "Notice", "MSAL|JOB1234|RMDlate|", "SAL|", "2", {{"JOB", "1234"}, {"RMD", "late"}, {"MSA", ""}}},
        ParseCase{"FirstMatchWins", "XXXX|CNT1|CNT2|", "XXX|", "2", {{"CNT", "1"}}},
        ParseCase{"LastPieceNeverAField", "XXXX|CNT5|RET1", "XXX|", "1", {{"CNT", "5"}, {"RET", ""}}},
        ParseCase{"TagsCompareWithCase", "XXXX|CNT5|", "XXX|", "1", {{"cnt", ""}, {"CNT", "5"}}},
        ParseCase{
            "BarInsideAValue", "XXXX|REMab|cd|CNT5|", "XXX|", "3", {{"REM", "ab"}, {"cd", ""}, {"CNT", "5"}}},
        ParseCase{"ShortPiece", "XXXX|AB|", "XXX|", "1", {{"AB", ""}}},
        ParseCase{"EmptyValue", "XXXX|RET|", "XXX|", "1", {{"RET", ""}}},
        ParseCase{"ThreeLetterHeader", "ABC|CNT5|", "BC|C", "1", {{"NT5", ""}, {"CNT", ""}}},
        ParseCase{"EmptyPieces",
                  "MPAG|PGP12||AID7||ATT2|",
                  "PAG|",
                  "5",
                  {{"PGP", "12"}, {"AID", "7"}, {"ATT", "2"}, {"", ""}}},
        ParseCase{"ReplyWithTable",
                  QStringLiteral("RPLY|CNT2|RET1|DTAa\x05"
                                 "b\x04"
                                 "1\x05"
                                 "2\x04|"),
                  "PLY|",
                  "3",
                  {{"CNT", "2"},
                   {"RET", "1"},
                   {"DTA", QStringLiteral("a\x05"
                                          "b\x04"
                                          "1\x05"
                                          "2\x04")}}}),
    [](const auto& info) { return std::string(info.param.name); });

class MsgFmtFailure : public TestSupport::ProgramFolderFixture {};

TEST_F(MsgFmtFailure, BadTextsFailReportedAndForgetThePreviousMessage)
{
    struct Case {
        QString text;
        QString header;    // what the header reads afterwards
        QString numFields; // what the field count reads afterwards
        QString logged;    // the end of the log line
    };
    // With the empty text the header of the earlier message stays. "XXXX" has nothing from the
    // sixth character on, which gives a count of -1, while "XXXXCNT5" leaves the single piece
    // "NT5" and gives 0.
    const QList<Case> cases = {
        {"", "XXX|", "0", "\tSetMSg : \t5-Invalid procedure call or argument\r\n"},
        {"XXXX", "XXX", "-1", "\tSetMSg : \t9-Subscript out of range\r\n"},
        {"XXXXCNT5", "XXXC", "0", "\tSetMSg : \t9-Subscript out of range\r\n"},
    };
    Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        clsMsgFmt msg;
        // A good message goes in first, so that CNT or RET surviving the failed parse would show
        // up below.
        msg.SetMsg(QStringLiteral("XXXX|CNT5|RET1|"));
        ASSERT_TRUE(msg.IsMsgValid());
        const QString before = TodaysLog();
        msg.SetMsg(c.text);
        EXPECT_FALSE(msg.IsMsgValid());
        EXPECT_EQ(msg.MsgHeader(), c.header);
        EXPECT_EQ(msg.NumFields(), c.numFields);
        EXPECT_EQ(msg.GetField(QStringLiteral("CNT")), QString());
        EXPECT_EQ(msg.GetField(QStringLiteral("RET")), QString());
        // The log grows from case to case; cutting off what was there before leaves the lines of
        // this case.
        const QString added = TodaysLog().mid(before.size());
        EXPECT_TRUE(added.contains(QStringLiteral("    ***")));
        EXPECT_TRUE(added.endsWith(c.logged)) << qPrintable(added);
    }
    // A bad message is told to the log alone, not in a message box.
    EXPECT_TRUE(TestSupport::HookedBoxes().isEmpty());
}

TEST_F(MsgFmtFailure, TooManyPiecesOverflow)
{
    Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0)));
    clsMsgFmt msg;
    // 32,768 pieces still parse (32,767 fields); one more overflows the field count.
    QString text = QStringLiteral("XXXX") + QStringLiteral("|AAA").repeated(32767) + QLatin1Char('|');
    msg.SetMsg(text);
    EXPECT_TRUE(msg.IsMsgValid());
    EXPECT_EQ(msg.NumFields(), QStringLiteral("32767"));

    // The count would now be 32,768, one more than a signed 16-bit number holds. The whole message
    // is dropped, not just the last field.
    text.append(QStringLiteral("AAA|"));
    msg.SetMsg(text);
    EXPECT_FALSE(msg.IsMsgValid());
    EXPECT_EQ(msg.NumFields(), QStringLiteral("0"));
    EXPECT_EQ(msg.GetField(QStringLiteral("AAA")), QString());
    EXPECT_TRUE(TodaysLog().endsWith(QStringLiteral("\tSetMSg : \t6-Overflow\r\n")));
}

TEST(MsgFmtObject, NewObjectReadsEmpty)
{
    clsMsgFmt msg;
    EXPECT_FALSE(msg.IsMsgValid());
    EXPECT_EQ(msg.MsgHeader(), QString());
    EXPECT_EQ(msg.NumFields(), QStringLiteral("0"));
    EXPECT_EQ(msg.GetField(QStringLiteral("CNT")), QString());
}

TEST(MsgFmtObject, ReusedForTheNextReply)
{
    clsMsgFmt msg;
    msg.SetMsg(QStringLiteral("XXXX|CNT7|RET0|"));
    // The second message has fewer fields than the first, so a leftover RET would read "0" here.
    msg.SetMsg(QStringLiteral("XXXX|CNT8|"));
    EXPECT_EQ(msg.GetField(QStringLiteral("CNT")), QStringLiteral("8"));
    EXPECT_EQ(msg.GetField(QStringLiteral("RET")), QString());
    EXPECT_EQ(msg.MsgText(), QStringLiteral("XXXX|CNT8|"));
}

TEST(MsgFrameBuild, FramesAndBodies)
{
    using MsgFrame::Field;
    // The header and each field end in a bar, and the frame characters go around the whole. A
    // default Field writes an empty piece, seen as "||", and an empty field list leaves just the
    // header.
    EXPECT_EQ(MsgFrame::Build(QStringLiteral("TEST"), {Field{"MSG", "U There?"}}),
              QStringLiteral("\x02TEST|MSGU There?|\x03"));
    EXPECT_EQ(MsgFrame::Build(QStringLiteral("MPAG"),
                              {Field{"JOB", "888"}, Field{}, Field{"AID", "7"}, Field{"CNT", "3"}}),
              QStringLiteral("\x02MPAG|JOB888||AID7|CNT3|\x03"));
    EXPECT_EQ(MsgFrame::Build(QStringLiteral("MNEW"), {}), QStringLiteral("\x02MNEW|\x03"));

    // What the builder writes, the parser reads back field by field.
    const QList<Field> fields = {{"MAC", "ST01"}, {"UID", "ann"}, {"QRY", "select 1"}, {"CNT", "42"}};
    clsMsgFmt msg;
    // Body comes without the leading Chr(2). With it everything would shift by one character, an
    // empty piece would come first and the count would be 5 instead of 4.
    msg.SetMsg(MsgFrame::Body(QStringLiteral("MSGQ"), fields));
    ASSERT_TRUE(msg.IsMsgValid());
    EXPECT_EQ(msg.NumFields(), QStringLiteral("4"));
    for (const Field& f : fields)
        EXPECT_EQ(msg.GetField(f.tag), f.value);
}

using MsgFrameRefusal = TestSupport::ProgramFolderFixture;

// Build returns an empty text and logs the refusal when a tag or value holds a bar, Chr(2) or
// Chr(3). Written as it stands, "a|QRYdelete from tbJobMaster" under UID would be read back as UID
// "a" plus a QRY field of its own.
TEST_F(MsgFrameRefusal, AValueThatWouldCutAFieldOrAddAFrameIsNotBuilt)
{
    using MsgFrame::Field;
    const QString stx(QChar(2)), etx(QChar(3));
    const struct {
        const char* name;
        QList<Field> fields;
    } cases[] = {
        {"bar in a value", {{"UID", "a|QRYdelete from tbJobMaster"}}},
        {"frame end and a new frame",
         {{"UID", "a" + etx + stx + "MSGQ|QRYdelete from tbJobMaster|CNT9|" + etx}}},
        {"frame start alone", {{"QRY", "select 1" + stx}}},
        {"statement holding ||", {{"QRY", "select 'a' || 'b'"}}},
        {"bar in a tag", {{"Q|R", "x"}}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(MsgFrame::Build(QStringLiteral("MSGQ"), c.fields).isEmpty()) << c.name;
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Build Frame : "))) << c.name;
    }
    // The protocol's other separators may stand in a value: a batch joins its statements with Chr(6).
    EXPECT_FALSE(
        MsgFrame::Build(QStringLiteral("MSGQ"), {Field{"QRY", "select 1" + QString(QChar(6)) + "select 2"}})
            .isEmpty());
}

TEST(MsgFrameChecks, WholeFramesAndUnsendableTexts)
{
    const QString stx(QChar(2)), etx(QChar(3));
    EXPECT_TRUE(MsgFrame::IsWholeFrame(stx + "TEST|MSGx|" + etx));
    // A whole frame has Chr(2) first, Chr(3) last and neither in between, so two complete frames
    // in one text fail as well.
    for (const QString& bad : {QString(), stx, "TEST|" + etx, stx + "TEST|",
                               stx + "A" + etx + stx + "B" + etx, stx + "A" + stx + "B" + etx})
        EXPECT_FALSE(MsgFrame::IsWholeFrame(bad)) << qPrintable(bad);

    // Unsendable names the label of the field at fault and the character, a bar as itself and a
    // control character by its number. It is stricter than Build, which lets Chr(6) through in a
    // value; tabs and line breaks pass.
    const struct {
        QString text;
        QString told; // "" for a text that can be sent
    } cases[] = {
        {"Ann O'Lee, room 12\tnear\r\nthe bar", ""},
        {"a|b", "Guest Name holds \"|\", which cannot be sent. Remove it and send again."},
        {"a" + QString(QChar(6)) + "b",
         "Guest Name holds Chr(6), which cannot be sent. Remove it and send again."},
        {"a" + QString(QChar(4)), "Guest Name holds Chr(4), which cannot be sent. Remove it and send again."},
        {"a" + stx, "Guest Name holds Chr(2), which cannot be sent. Remove it and send again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MsgFrame::Unsendable({{"Room No", "1203"}, {"Guest Name", c.text}}), c.told)
            << qPrintable(c.text);
}

} // namespace test_clsmsgfmt
