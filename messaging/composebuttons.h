#pragma once
// The buttons both ad-hoc windows (frmAdhoc and frmEmergency) have under the same names: their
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

} // namespace AdhocButtons
