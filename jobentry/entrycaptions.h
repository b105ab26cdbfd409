#pragma once
// The captions both job-entry windows give the controls they have under the same names, and
// their status bar. No control of these windows carries a text number, so the generic pass
// over the form is left out (it would give every label and frame the text of number 0); the
// statements below set what the windows show. Each window then sets the captions of the
// controls only it has.
#include "foundation/widgets/formcaptions.h"

#include <QLabel>
#include <QStatusBar>
#include <QString>

namespace JobEntry {

template <class UiForm>
void ApplyCommonCaptions(UiForm& ui, QWidget* window, bool guestRoom, bool scheduleMode)
{
    Module_Main::ApplyCaptions({{ui.Label1, 47}, {ui.Label2, 48}});
    ui.Label3->setText(QStringLiteral("Guest#"));
    ui.Label4->setText(QStringLiteral("Name"));
    ui.Label7->setText(QStringLiteral("x QTY"));
    Module_Main::ApplyCaptions({{ui.cmdClear, 56}, {ui.Frame1, 52}});
    ui.Toolbar1_1->setText(QStringLiteral("Send"));
    Module_Main::ApplyCaptions({{ui.Toolbar1_3, 58}, {ui.Toolbar1_5, 59}, {window, 2}});
    ui.CIDate->setText(QStringLiteral("Check-In Date"));
    ui.CODate->setText(QStringLiteral("Expect Departure"));
    ui.VIP->setText(QStringLiteral("VIP"));
    ui.Language->setText(QStringLiteral("Language"));
    ui.Frame3->setTitle(QStringLiteral("Guest Information"));
    ui.Frame4->setTitle(QStringLiteral("Other Service Detail"));
    ui.Label8->setText(QStringLiteral("Plenk"));
    ui.Label10->setText(QStringLiteral("Property"));
    ui.optLocation_0->setText(QStringLiteral("Guest Room"));
    ui.optLocation_1->setText(QStringLiteral("Common Area"));
    ui.frame6->setTitle(QStringLiteral("Location"));
    ui.lblFloor->setText(QStringLiteral("Floor"));
    ui.lblLocation->setText(QStringLiteral("Location"));
    ui.Frame3->setVisible(guestRoom);
    ui.frame6->setVisible(!guestRoom);
    ui.fraSchedule->hide();
    ui.fraSchedule->setTitle(QStringLiteral("Schedule Job"));
    ui.lblDate->setText(QStringLiteral("Date"));
    ui.lblTime->setText(QStringLiteral("Time"));
    if (scheduleMode) {
        window->setWindowTitle(QStringLiteral("Schedule Job"));
        ui.fraSchedule->show();
    }
    ui.Label11->setText(QStringLiteral("Request By"));
    ui.Label12->setText(QStringLiteral("Property"));
    ui.Label13->setText(QStringLiteral("Department"));
    ui.lblDept->setText(QStringLiteral("Department"));
}

// The status bar's three panels: "Ready", the date, the time.
inline void AddStatusPanels(QStatusBar* bar)
{
    for (const QString& name : {QStringLiteral("StatusBar1_1"), QStringLiteral("StatusBar1_2"), QStringLiteral("StatusBar1_3")}) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(name);
        bar->addWidget(panel, name.endsWith(u'1') ? 1 : 0);
    }
    bar->findChild<QLabel*>(QStringLiteral("StatusBar1_1"))->setText(QStringLiteral("Ready"));
}

} // namespace JobEntry
