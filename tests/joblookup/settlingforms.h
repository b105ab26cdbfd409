#pragma once
// The three job-settling windows as the tests fill and send them: the follow-up dialog (a status
// and a text), the re-assignment form (to Ben Tan) and the courtesy-call form (made by Mary),
// each opened through the job list's openers on a job of the demo hotel.
#include "lookupfixture.h"

#include "joblookup/frmassignjob.h"
#include "joblookup/frmcourtesy.h"
#include "joblookup/frmreplymessage.h"

#include <QPushButton>

enum class Form { FollowUp, Assign, Courtesy };

inline const char* FormName(Form f)
{
    switch (f) {
    case Form::FollowUp: return "follow-up";
    case Form::Assign: return "re-assignment";
    case Form::Courtesy: return "courtesy call";
    }
    return "";
}

class SettlingFixture : public LookupFixture {
protected:
    // Opens the form on the job and fills it as the operator does; the follow-up takes the
    // status of position followUpStatus.
    QWidget* OpenAndFill(Form f, const QString& job, int followUpStatus = 0)
    {
        switch (f) {
        case Form::FollowUp: {
            // Opened as the job view opens it, with no list row to compare: the dialog offers what
            // follows from the job's stored status (all five while it is open).
            auto* w = JobLookupWindows::OpenFollowUpWindow(job, QString());
            if (!w)
                return nullptr;
            // The operator fills the window once it has read the job and its lists.
            EXPECT_TRUE(TestSupport::SettleStationWorker());
            Control<QComboBox>(w, "cboStatus")->setCurrentIndex(followUpStatus);
            QTest::keyClicks(Control<QPlainTextEdit>(w, "txtMessage"), QStringLiteral("Air-con fixed"));
            return w;
        }
        case Form::Assign: {
            auto* w = JobLookupWindows::OpenAssignJobWindow(job);
            if (!w)
                return nullptr;
            // The operator fills the window once it has read the job and its lists.
            EXPECT_TRUE(TestSupport::SettleStationWorker());
            TypeInto(Control<QComboBox>(w, "cboIndv"), QStringLiteral("ben"));
            return w;
        }
        case Form::Courtesy: {
            auto* w = JobLookupWindows::OpenCourtesyWindow(job);
            if (!w)
                return nullptr;
            // The operator fills the window once it has read the job and its lists.
            EXPECT_TRUE(TestSupport::SettleStationWorker());
            QTest::keyClicks(Control<QLineEdit>(w, "txtAgent"), QStringLiteral("Mary"));
            return w;
        }
        }
        return nullptr;
    }
    // OpenAndFill, once the window is on the screen (null, after a failure, when it is not).
    QPointer<QWidget> OpenShown(Form f, const QString& job, int followUpStatus = 0)
    {
        QWidget* w = OpenAndFill(f, job, followUpStatus);
        EXPECT_NE(w, nullptr) << FormName(f) << " of job " << job.toStdString();
        if (!w || !QTest::qWaitForWindowExposed(w))
            return nullptr;
        return w;
    }
    // The form's one command, with the mouse.
    static void Send(Form f, QWidget* w)
    {
        if (f == Form::FollowUp)
            ClickToolbar(w, "Toolbar1_1");
        else
            QTest::mouseClick(Control<QPushButton>(w, f == Form::Assign ? "cmdUpdate" : "cmdSave"),
                              Qt::LeftButton);
    }
    // Another station's settlement, done to the end through its own window as that user.
    void SettleAs(const QString& user, Form form, const QString& job, int followUpStatus)
    {
        const QString own = Globals::User.UserID;
        Globals::User.UserID = user;
        QPointer<QWidget> alive = OpenShown(form, job, followUpStatus);
        ASSERT_FALSE(alive.isNull());
        Send(form, alive);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        Globals::User.UserID = own;
        MsgBoxSeam::Clear();
    }
    // The job's row and its follow-ups and courtesy calls, as stored.
    QStringList Stored(const QString& job)
    {
        return Rows(QStringLiteral("select nStatus, sAssignToDept, sAssignToUser, sSettledBy, sCourtesy from "
                                   "tbJobMaster where nJobID = ") +
                    job) +
               Rows(QStringLiteral("select sAddedBy, nStatus from tbJobFollowUp where nJobID = ") + job +
                    QStringLiteral(" order by FollowUpIdx")) +
               Rows(QStringLiteral("select Agent from tbCourtesy where JobID = ") + job);
    }
    // Asks the form's window, as its own class, what ask asks; a window already gone (closed and
    // deleted) neither sends nor waits: false.
    template <typename Ask>
    static bool AskForm(Form f, QWidget* w, Ask ask)
    {
        if (!w)
            return false;
        switch (f) {
        case Form::FollowUp: return ask(static_cast<frmReplyMessage*>(w));
        case Form::Assign: return ask(static_cast<frmAssignJob*>(w));
        case Form::Courtesy: return ask(static_cast<frmCourtesy*>(w));
        }
        return false;
    }
    static bool AwaitingAnswer(Form f, QWidget* w)
    {
        return AskForm(f, w, [](auto* form) { return form->AwaitingAnswer(); });
    }
    static bool Sending(Form f, QWidget* w)
    {
        return AskForm(f, w, [](auto* form) { return form->Sending(); });
    }
};
