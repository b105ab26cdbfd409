#pragma once
// The captions both job-entry windows give the controls they have under the same names, and
// their status bar. No control of these windows carries a Tag number, so the generic pass
// over the form is left out (it would give every label and frame the text of number 0); the
// statements below caption what the windows show by their text numbers. Each window then sets
// the captions of the controls only it has.
#include "foundation/widgets/formcaptions.h"

#include <QLabel>
#include <QStatusBar>
#include <QString>

namespace JobEntry {

template <class UiForm>
void ApplyCommonCaptions(UiForm& ui, QWidget* window, bool guestRoom, bool scheduleMode)
{
    // Every caption in the chosen language, the designed English one when the language has no
    // text for it.
    Module_Main::ApplyCaptions({{ui.Label1, 47},
                                {ui.Label2, 48},
                                {ui.Label3, 720},
                                {ui.Label4, 721},
                                {ui.Label7, 722},
                                {ui.cmdClear, 56},
                                {ui.Frame1, 52},
                                {ui.Toolbar1_1, 723},
                                {ui.Toolbar1_3, 58},
                                {ui.Toolbar1_5, 59},
                                {window, 2},
                                {ui.CIDate, 724},
                                {ui.CODate, 725},
                                {ui.VIP, 726},
                                {ui.Language, 15},
                                {ui.Frame3, 728},
                                {ui.Frame4, 729},
                                {ui.Label10, 731},
                                {ui.optLocation_0, 732},
                                {ui.optLocation_1, 733},
                                {ui.frame6, 734},
                                {ui.lblFloor, 735},
                                {ui.lblLocation, 734},
                                {ui.fraSchedule, 736},
                                {ui.lblDate, 737},
                                {ui.lblTime, 738},
                                {ui.Label11, 739},
                                {ui.Label12, 731},
                                {ui.Label13, 740},
                                {ui.lblDept, 740}});
    ui.Label8->setText(QStringLiteral("Plenk"));
    ui.Frame3->setVisible(guestRoom);
    ui.frame6->setVisible(!guestRoom);
    ui.fraSchedule->hide();
    if (scheduleMode) {
        window->setWindowTitle(QStringLiteral("Schedule Job"));
        Module_Main::ApplyCaption(window, 736);
        ui.fraSchedule->show();
    }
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
