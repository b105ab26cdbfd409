// What counts as another station's change of a job, and what the person is told of it.
#include "joblookup/jobchangecheck.h"

#include <gtest/gtest.h>

namespace test_jobchangecheck {

using namespace JobChangeCheck;

// The state as the window first saw it: read, found, opened, two follow-ups and nobody as settler.
// Tests copy it and alter what they need, so a difference comes from that alteration alone.
State Opened()
{
    State s;
    s.read = true;
    s.found = true;
    s.status = QStringLiteral("1");
    s.assignedName = QStringLiteral("Aisha Rahman");
    s.assignedPager = QStringLiteral("3101");
    s.courtesy = QStringLiteral("0");
    s.followUps = 2;
    return s;
}

// Each row changes a fresh copy and compares it with the original. A move from 1 to 0 counts as a
// change, but a move from 1 to 7 does not, since the server makes it by itself.
TEST(JobChangeCheck, WhatCountsAsAnotherStationsChange)
{
    const struct {
        const char* name;
        void (*change)(State&);
        bool changed;
    } cases[] = {
        {"nothing", [](State&) {}, false},
        {"a follow-up", [](State& s) { ++s.followUps; }, true},
        {"settled", [](State& s) { s.settledBy = QStringLiteral("3105"); }, true},
        {"status", [](State& s) { s.status = QStringLiteral("0"); }, true},
        {"timed out by the server", [](State& s) { s.status = QStringLiteral("7"); }, false},
        {"assignee", [](State& s) { s.assignedPager = QStringLiteral("3102"); }, true},
        {"courtesy call", [](State& s) { ++s.courtesyCalls; }, true},
        {"gone", [](State& s) { s.found = false; }, true},
        {"unreadable now",
         [](State& s) {
             // The extra follow-up matters: without it the states would hardly differ, and the row
             // would not show that a failed reading outweighs a real difference.
             s.read = false;
             ++s.followUps;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        State now = Opened();
        c.change(now);
        EXPECT_EQ(Changed(Opened(), now), c.changed);
    }
    // A state as constructed has not been read, so a first look that failed never reports a
    // change, whatever the second one finds.
    State unread;
    EXPECT_FALSE(Changed(unread, Opened())) << "nothing to compare with";
}

// The sentence comes from the difference between two states plus the details of the latest acts.
// Stored times such as 14:30:07 are shown as 02:30:07 PM, with the day first.
TEST(JobChangeCheck, TheTextNamesWhoDidWhatAndWhen)
{
    const QString tail = QStringLiteral(
        ".\nNothing was saved. Close this window and open the job again to see it as it is now.");
    const QString head =
        QStringLiteral("Job 10057 was changed at another station after this window opened: ");
    State now = Opened();
    ++now.followUps;
    now.status = QStringLiteral("0");
    LatestActs acts;
    acts.followUpBy = QStringLiteral("supervisor");
    acts.followUpAt = QStringLiteral("2024-03-05 14:30:07");
    acts.followUpStatus = QStringLiteral("0");
    EXPECT_EQ(Describe(10057, Opened(), now, acts),
              head +
                  QStringLiteral("supervisor completed it at 05/03/2024 "
                                 "02:30:07 PM") +
                  tail);
    // The job's own status is still 0 from the case above, yet the text speaks of re-assigning:
    // the latest follow-up decides the wording, not the job's status.
    acts.followUpStatus = QStringLiteral("1");
    acts.followUpRemark = QStringLiteral("ReAssign Job 10057 By:supervisor From : 3101 To : Ben Tan");
    now.assignedName = QStringLiteral("Ben Tan");
    EXPECT_EQ(Describe(10057, Opened(), now, acts),
              head + QStringLiteral("supervisor re-assigned it to Ben Tan at 05/03/2024 02:30:07 PM") + tail);

    // Two differences give two parts joined by a semicolon. The settler and time come from the
    // state itself, the caller from the acts. The call's time stays in 24-hour form, 15:00:00,
    // unlike the settling time.
    State settled = Opened();
    settled.settledBy = QStringLiteral("3105");
    settled.settledDate = QStringLiteral("2024-03-05 10:00:00");
    ++settled.courtesyCalls;
    LatestActs call;
    call.callAgent = QStringLiteral("Mary");
    call.callDate = QStringLiteral("2024-03-05");
    call.callTime = QStringLiteral("15:00:00");
    EXPECT_EQ(
        Describe(10057, Opened(), settled, call),
        head +
            QStringLiteral("3105 settled it at 05/03/2024 10:00:00 AM; Mary recorded a courtesy call made "
                           "at 05/03/2024 15:00:00") +
            tail);
}

} // namespace test_jobchangecheck
