#pragma once
// The captions both job-entry windows give the controls they have under the same names, and
// their status bar. No control of these windows carries a Tag number, so the generic pass
// over the form is left out (it would give every label and frame the text of number 0); the
// statements below caption what the windows show by their text numbers. Each window then sets
// the captions of the controls only it has.
#include "foundation/widgets/formcaptions.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <QVariant>

namespace JobEntry {

// A caption the window's own work replaces (the divert notice the runner lookups write, the TBA
// box a person types in, the status line): captioned only while it shows the caption it was
// given last (at first, its designed one).
inline void ApplyReplaceableCaption(QObject* control, qint32 number)
{
    if (!control)
        return;
    const QVariant given = control->property("olvGivenCaption");
    if (given.isValid() && given.toString() != Module_Main::CaptionOf(control))
        return;
    Module_Main::ApplyCaption(control, number);
    control->setProperty("olvGivenCaption", Module_Main::CaptionOf(control));
}

// The item list's and the common-area list's columns, on both forms.
template <class UiForm>
void ApplyListCaptions(UiForm& ui)
{
    Module_Main::ApplyColumnCaptions(ui.lstJobItems, {{1, 741}, {2, 765}, {3, 767}, {4, 768}, {5, 769}});
    Module_Main::ApplyColumnCaptions(ui.lstLocation, {{1, 770}, {2, 735}, {3, 734}});
}

// send: the menu command that sends the items (its access key stays S, Close's C, "<- Del"'s D).
template <class UiForm>
void ApplyCommonCaptions(UiForm& ui, QWidget* window, QAction* send, bool guestRoom, bool scheduleMode)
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
                                {ui.lblDept, 740},
                                {ui.Frame2, 760},
                                {ui.cmdDelete, 763},
                                {ui.mnuClose, 71},
                                {send, 723}});
    ui.mnuClose->setText(Module_Main::WithAccessKey(ui.mnuClose->text(), u'C'));
    send->setText(Module_Main::WithAccessKey(send->text(), u'S'));
    ui.cmdDelete->setText(Module_Main::WithAccessKey(ui.cmdDelete->text(), u'D'));
    ApplyListCaptions(ui);
    ApplyReplaceableCaption(window->findChild<QLabel*>(QStringLiteral("StatusBar1_1")), 773);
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
