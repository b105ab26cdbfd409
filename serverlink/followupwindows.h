#pragma once
// What the re-assignment and courtesy commands read from their windows (frmAssignJob,
// frmCourtesy), taken when the window sends.
#include <QDate>
#include <QString>
#include <QTime>

// What a settling window saw of the job's row when it opened, as the database gave it; the batch
// that changes the job checks, in its transaction, that the row still holds it.
// Moments are kept as the database gave them, so that they are compared in the form they are
// stored.
struct JobSeen {
    bool known = false;                  // read: without it the batch carries no check
    QString status;                      // nStatus
    QString assignedName, assignedPager; // sAssignToDept, sAssignToUser
    QString settledBy, settledDate;      // sSettledBy, dtSettledDate ("" for none)
    bool settledDateNamed = true;        // false: read as no moment (a local time that a
                                         // daylight-saving change skips): left out of the check
    QString courtesy;                    // sCourtesy
    int followUps = -1;                  // the job's follow-ups (-1: not counted)
    // A batch that computes from the job's times (an extension) names them as it read them
    // ("" = not named): nTurnAroundTime, dtNextExpire.
    QString turnaround, nextExpire;
};

// frmAssignJob.
struct AssignJobSnapshot {
    QString cboIndv;          // the runner combo's text: "name || calling;pager"
    bool runnerChosen = true; // optType(0) selected: the runner of cboIndv; else txtAssign
    QString txtAssign;        // the free-text assignee
    QString lblAssignTo;      // the job's current assignee as the window shows it
    QString lblItemCode;      // the job's item code
    JobSeen seen;             // the job as the window saw it
};

// frmCourtesy.
struct CourtesySnapshot {
    QDate dtDate;          // DTDate
    QTime dtTime;          // DTTime
    QString txtAgent;      // "Call Made By"
    int guestFeedback = 0; // the selected optGuestFeedback: 0 Satisfied, 1 Not Satisfied,
                           // 2 Not Available, 3 On DND
    QString txtComment;    // "Other Remarks"
    QString lblItemCode;   // the job's item code
    JobSeen seen;          // the job as the window saw it
};
