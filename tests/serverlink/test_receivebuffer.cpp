/*
 * Feeds pieces of a text stream into one buffer and checks how it cuts them into frames between
 * the characters 2 (STX) and 3 (ETX). Each table case appends its pieces in order, takes frames
 * after every piece until none is left, and then compares both the frames taken and the text that
 * stays behind. A separate test checks that a frame's text is told to be a notice or not by the
 * header it starts with.
 */
#include "serverlink/receivebuffer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString S = QString(QChar(2));
const QString E = QString(QChar(3));

struct Case {
    const char* name;
    QStringList arrivals;   // pieces appended one after another
    QStringList frames;     // every frame taken, in order
    QString rest;           // what stays in the buffer
};

class ReceiveBufferCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReceiveBufferCases, CutsFramesInOrder)
{
    const Case& c = GetParam();
    ReceiveBuffer buf;
    QStringList taken;
    for (const QString& piece : c.arrivals) {
        buf.Append(piece);
        ReceiveBuffer::Frame f;
        // One arrival can complete several frames, so this has to loop: after "A|" and "B|" arrive
        // together, a single take would leave the second one in the buffer.
        while (buf.TakeFrame(f))
            taken << f.text;
    }
    EXPECT_EQ(taken, c.frames) << c.name;
    EXPECT_EQ(buf.Text(), c.rest) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Stream, ReceiveBufferCases,
    ::testing::Values(
        Case{"one frame", {S + "RPLY|CNT2|RET1|" + E}, {"RPLY|CNT2|RET1|"}, ""},
        Case{"two frames in one arrival", {S + "A|" + E + S + "B|" + E}, {"A|", "B|"}, ""},
        Case{"frame split over arrivals", {S + "RPLY|CN", "T2|", "RET1|" + E}, {"RPLY|CNT2|RET1|"}, ""},
        Case{"incomplete frame waits", {S + "RPLY|CNT2"}, {}, S + "RPLY|CNT2"},
        Case{"text before the STX is dropped", {"junk" + S + "A|" + E}, {"A|"}, ""},
        Case{"ETX before the first STX no longer jams", {"tail|" + E + S + "A|" + E}, {"A|"}, ""},
        Case{"a cut-off frame is dropped for the newer one", {S + "OLD|" + S + "NEW|" + E}, {"NEW|"}, ""},
        Case{"stray text without any STX is dropped", {"noise"}, {}, ""},
        Case{"notice between replies", {S + "R1|" + E + S + "MSGW|DTA|" + E + S + "R2|" + E},
             {"R1|", "MSGW|DTA|", "R2|"}, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(ReceiveBuffer, NoticesAreKnownByHeader)
{
    EXPECT_TRUE(ReceiveBuffer::IsNotice(QStringLiteral("MSGW|DTAx|")));
    EXPECT_TRUE(ReceiveBuffer::IsNotice(QStringLiteral("MSAL|JOB1|")));
    EXPECT_TRUE(ReceiveBuffer::IsNotice(QStringLiteral("MNEW|JOB1|")));
    EXPECT_FALSE(ReceiveBuffer::IsNotice(QStringLiteral("MSGQ|CNT2|")));
    // Starting with the letters of a notice header is not enough: here an X follows MNEW where the
    // accepted texts have the separator.
    EXPECT_FALSE(ReceiveBuffer::IsNotice(QStringLiteral("MNEWX")));
}

} // namespace
