#pragma once
// The buttons and captions both ad-hoc windows (frmAdhoc and frmEmergency) have under the same names: their
// captions in the chosen language, each with its access key shown underlined (Alt+A adds the
// chosen people, Alt+D takes them back, Alt+S sends).
#include "foundation/widgets/formcaptions.h"

#include <QPushButton>

namespace AdhocButtons {

template <class Form>
void ApplyCaptions(Form& ui)
{
    const struct {
        QPushButton* button;
        qint32 number;
        char16_t key;
    } buttons[] = {{ui.cmdSelect, 791, u'A'}, {ui.cmdUnselect, 763, u'D'}, {ui.cmdSend, 792, u'S'}};
    for (const auto& b : buttons) {
        Module_Main::ApplyCaption(b.button, b.number);
        b.button->setText(Module_Main::WithAccessKey(b.button->text(), QChar(b.key)));
    }
}

// The captions of the controls both windows have under the same names (their title, the people
// lists and the frame of the message).
inline void ApplyWindowCaptions(QWidget* window)
{
    Module_Main::ApplyNamedCaptions(window, {{"", -1, 933},
                                             {"Label3", -1, 731},
                                             {"Label4", -1, 740},
                                             {"Label6", -1, 934},
                                             {"Label5", -1, 935},
                                             {"Label7", -1, 936},
                                             {"optShowAllUser_0", -1, 937},
                                             {"optShowAllUser_1", -1, 938},
                                             {"Command1", -1, 873},
                                             {"Command2", -1, 910},
                                             {"cmdTemplate", -1, 761},
                                             {"Frame1", -1, 940},
                                             {"lstUser", 1, 721},
                                             {"lstUser", 2, 752},
                                             {"lstUser", 3, 765},
                                             {"lstSelectedUser", 1, 721},
                                             {"lstSelectedUser", 2, 752},
                                             {"lstGroupUsers", 0, 943},
                                             {"lstGroupUsers", 1, 721},
                                             {"lstGroupUsers", 2, 752},
                                             {"lstGroupUsers", 3, 765}});
}

} // namespace AdhocButtons
