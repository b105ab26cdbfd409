#pragma once
// Undoes what a start-up left behind: the main window (without ending the test program), the
// hidden server link, the notice window and the single-instance lock; and answers the login
// dialog a start-up shows.
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

inline void ReleaseStartupWindows()
{
    if (auto* main = qobject_cast<frmMain*>(Globals::MainForm.data())) {
        main->EndProgram = [] {};
        delete main;
    }
    Globals::MainForm = nullptr;
    Module_Main::UnloadHiddenWindows();
    Module_Main::ReleaseInstanceLock();
}

// Types the operator's name and password into the login dialog and presses OK.
inline void TypeLogin(frmLogin* dialog, const QString& user, const QString& password)
{
    auto* userBox = dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName"));
    auto* passwordBox = dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    userBox->clear();
    QTest::keyClicks(userBox, user);
    passwordBox->clear();
    QTest::keyClicks(passwordBox, password);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
}

// Types the operator's name and password into the login dialog once it is on screen.
inline void LogInWhenAsked(QObject* owner, const QString& user, const QString& password)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, user, password] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<frmLogin*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            timer->stop();
            timer->deleteLater();
            TypeLogin(dialog, user, password);
            return;
        }
    });
    timer->start(20);
}
