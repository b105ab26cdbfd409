/*
 * Checks how a byte stream is cut into frames that open with byte 02 and close with byte 03. Feed
 * takes whatever one read delivered and returns the frames completed by it, without their two
 * marks, and the bytes that belong to no frame. An unfinished frame stays in the cutter until a
 * later Feed completes it, so one stream needs one cutter, fed in order.
 */
#include "foundation/framecutter.h"

#include <gtest/gtest.h>

namespace test_framecutter {

// The writes go to a single cutter one after the other. Frames and junk are compared as totals
// over all writes, so a case fixes their order but not which write produced them.
struct CutCase {
    const char* name;
    std::vector<QByteArray> writes;
    QList<QByteArray> frames;
    // Junk keeps its control bytes: the tail of a cut frame includes its 03, and an abandoned
    // frame its 02.
    QList<QByteArray> junk;
    // What is left after the last write, with the opening 02 still in front.
    QByteArray pending;
};

class FrameCutterCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(FrameCutterCases, CutsTheStream)
{
    const CutCase& c = GetParam();
    FrameCutter cutter;
    QList<QByteArray> frames, junk;
    for (const QByteArray& w : c.writes) {
        const auto cut = cutter.Feed(w);
        frames += cut.frames;
        junk += cut.junk;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(junk, c.junk);
    EXPECT_EQ(cutter.Pending(), c.pending);
}

// Literals such as "\x02" "A|" are split because a hex escape takes in all hex digits after it, so
// \x02A would be the single byte 2A. In the two restart cases a second 02 arrives before any 03:
// the half frame becomes one piece of junk, even when it came in two writes, and the new frame is
// kept. Bytes outside a frame are handed out as junk at once and do not stay pending.
INSTANTIATE_TEST_SUITE_P(
    Streams, FrameCutterCases,
    ::testing::Values(CutCase{"OneFrame", {"\x02TEST|MSGU There?|\x03"}, {"TEST|MSGU There?|"}, {}, ""},
                      CutCase{"TwoFramesInOneWrite",
                              {"\x02"
                               "A|X1|\x03\x02"
                               "B|X2|\x03"},
                              {"A|X1|", "B|X2|"},
                              {},
                              ""},
                      CutCase{"FrameSplitOverWrites",
                              {"\x02MSGQ|QRY", "select 1|CNT2|", "\x03"},
                              {"MSGQ|QRYselect 1|CNT2|"},
                              {},
                              ""},
                      CutCase{"JunkBeforeStxDropped",
                              {"noise\x02"
                               "A|\x03"},
                              {"A|"},
                              {"noise"},
                              ""},
                      CutCase{"TailOfCutFrameDropped",
                              {"d|CNT4|\x03\x02"
                               "B|\x03"},
                              {"B|"},
                              {"d|CNT4|\x03"},
                              ""},
                      CutCase{"RestartedFrameKeepsTheNewOne",
                              {"\x02"
                               "A|half\x02"
                               "B|\x03"},
                              {"B|"},
                              {"\x02"
                               "A|half"},
                              ""},
                      CutCase{"PartialFrameWaits",
                              {"\x02"
                               "A|X1|\x03\x02"
                               "B|"},
                              {"A|X1|"},
                              {},
                              "\x02"
                              "B|"},
                      CutCase{"RestartedInAnotherWrite",
                              {"\x02"
                               "A|ha",
                               "lf\x02"
                               "B",
                               "|", "\x03"},
                              {"B|"},
                              {"\x02"
                               "A|half"},
                              ""},
                      CutCase{"EmptyFrame", {"\x02\x03"}, {""}, {}, ""},
                      CutCase{"OnlyJunk", {"hello"}, {}, {"hello"}, ""}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(FrameCutter, AFrameInManySmallReadsIsCutOnceWhole)
{
    // A long frame, then a second one, fed a few bytes at a time.
    const QByteArray body = "MSGR|CNT7|RET1|DTA" + QByteArray(20000, 'x') + "|";
    // The first frame takes 20021 bytes with its marks. In steps of 7, its closing 03 is the first
    // byte of read 2861, and the same read already holds the start of the second frame.
    const QByteArray stream = "\x02" + body + "\x03\x02" + "MSAL|JOB42|" + "\x03";
    FrameCutter cutter;
    QList<QByteArray> frames;
    for (qsizetype at = 0; at < stream.size(); at += 7) {
        const auto cut = cutter.Feed(stream.mid(at, 7));
        EXPECT_TRUE(cut.junk.isEmpty());
        frames += cut.frames;
    }
    EXPECT_EQ(frames, (QList<QByteArray>{body, "MSAL|JOB42|"}));
    EXPECT_TRUE(cutter.Pending().isEmpty());
}

TEST(FrameCutter, KeepsMultiByteTextWhole)
{
    FrameCutter cutter;
    const QByteArray frame = QStringLiteral("\x02MSGQ|QRYselect '李'|\x03").toUtf8();
    // The quote is at the index found, so adding 2 cuts after the first of the character's three
    // bytes. Text must be decoded only from a whole frame, as either half alone is not valid
    // UTF-8. The marks cannot turn up inside such a character, whose bytes all have the high bit
    // set.
    const qsizetype inside = frame.indexOf('\'') + 2; // in the middle of the character's bytes
    auto first = cutter.Feed(frame.left(inside));
    EXPECT_TRUE(first.frames.isEmpty());
    auto second = cutter.Feed(frame.mid(inside));
    ASSERT_EQ(second.frames.size(), 1);
    EXPECT_EQ(QString::fromUtf8(second.frames[0]), QStringLiteral("MSGQ|QRYselect '李'|"));
}

} // namespace test_framecutter
