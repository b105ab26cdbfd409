#include "foundation/widgets/listboxes.h"

#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/typeahead.h"

#include <QComboBox>

namespace ListBoxes {

namespace {
constexpr char kTypeAhead[] = "listTypeAhead";
constexpr char kTyped[] = "typedText";
} // namespace

void MarkTypeAhead(QComboBox* box)
{
    if (box)
        box->setProperty(kTypeAhead, true);
}

bool HasTypeAhead(const QComboBox* box) { return box && box->property(kTypeAhead).toBool(); }

void MarkTyped(QComboBox* box, const QString& why)
{
    if (box)
        box->setProperty(kTyped, why);
}

QString TypedWhy(const QComboBox* box) { return box ? box->property(kTyped).toString() : QString(); }

void Fit(std::initializer_list<QComboBox*> boxes, bool emptyChoosesNothing)
{
    for (QComboBox* box : boxes) {
        if (!box || HasTypeAhead(box))
            continue;
        auto* typeAhead = new ComboTypeAhead(box);
        if (emptyChoosesNothing)
            typeAhead->onNobodyChosen = [box](const QString& typed) {
                if (!typed.trimmed().isEmpty())
                    Module_Common::ShowErrorBox(ListTypeAhead::NobodyChosenText(typed), box->window());
            };
    }
}

QString UnmatchedText(const QString& typed)
{
    return Module_Main::CaptionText(
               820, QStringLiteral("No entry of the list begins with \"%1\", so nothing was saved. The text stays "
                                   "in the box: correct it (Backspace) or choose an entry from its list, then save "
                                   "again."))
        .arg(typed);
}

bool RefuseUnmatched(QWidget* window, const QList<QComboBox*>& boxes)
{
    for (QComboBox* box : boxes) {
        // A box the window does not show cannot be corrected: it is not asked.
        if (!box || !box->isVisibleTo(window) || !ListTypeAhead::MatchesNoEntry(box))
            continue;
        Module_Common::ShowErrorBox(UnmatchedText(box->currentText()), window);
        box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

} // namespace ListBoxes
