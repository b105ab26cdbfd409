/*
 * Gives combo boxes their type-ahead and tells a save to stop when a box shows a text that names
 * no entry. The marks are dynamic properties on the box itself, so they can be read back from the
 * box alone. Fit decides what Enter does in a box. At save time RefuseUnmatched goes through the
 * boxes in the order given, stops at the first unmatched one, names it through BoxName and gives
 * it the keyboard.
 */
#include "foundation/widgets/listboxes.h"

#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/typeahead.h"

#include <QComboBox>
#include <QLabel>

#include <limits>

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
        // A box already marked is passed over, so that it does not get a second type-ahead.
        if (!box || HasTypeAhead(box))
            continue;
        auto* typeAhead = new ComboTypeAhead(box);
        // The box takes no completer and inserts nothing, so its own Enter chooses nothing: the
        // entry it shows is chosen here, as a click on it chooses it.
        typeAhead->onEnter = [box] {
            const int shown = ListTypeAhead::ShownEntry(box);
            if (shown < 0)
                return false;
            // setCurrentIndex does not emit the activated signals, which Qt keeps for a choice
            // made by the person, so they are emitted by hand. The index is set first so that
            // their handlers find the new entry current.
            box->setCurrentIndex(shown);
            emit box->activated(shown);
            emit box->textActivated(box->itemText(shown));
            return true;
        };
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

QString UnmatchedText(const QString& typed, const QString& boxName)
{
    const QString words = UnmatchedText(typed);
    return boxName.isEmpty() ? words : QStringLiteral("%1: %2").arg(boxName, words);
}

QString BoxName(const QComboBox* box)
{
    if (!box)
        return QString();
    if (!box->accessibleName().trimmed().isEmpty())
        return box->accessibleName().trimmed();
    const QWidget* parent = box->parentWidget();
    if (!parent)
        return QString();
    const QRect at = box->geometry();
    const QLabel* beside = nullptr;
    const QLabel* above = nullptr;
    int besideGap = std::numeric_limits<int>::max();
    int aboveGap = std::numeric_limits<int>::max();
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->text().trimmed().isEmpty() || !label->isVisibleTo(parent))
            continue;
        const QRect l = label->geometry();
        // A label counts as beside the box when it ends at or before the box's left edge and its
        // middle height lies within the box. The smallest gap wins; of equal gaps, the first label
        // found.
        if (l.right() <= at.left() && l.center().y() >= at.top() && l.center().y() <= at.bottom()) {
            if (at.left() - l.right() < besideGap) {
                besideGap = at.left() - l.right();
                beside = label;
            }
        } else if (l.bottom() <= at.top() && l.left() < at.right() && l.right() > at.left() - l.width()) {
            // A label above may end short of the box by less than its own width: one at x 10 and
            // 50 wide ends at 59, and for a box at x 100 the limit is 50, so it counts.
            if (at.top() - l.bottom() < aboveGap) {
                aboveGap = at.top() - l.bottom();
                above = label;
            }
        }
    }
    const QLabel* label = beside ? beside : above;
    if (!label)
        return QString();
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    // Takes off repeated colons, the ASCII and the full-width one alike.
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name.trimmed();
}

bool RefuseUnmatched(QWidget* window, const QList<QComboBox*>& boxes)
{
    for (QComboBox* box : boxes) {
        // A box the window does not show cannot be corrected: it is not asked.
        if (!box || !box->isVisibleTo(window) || !ListTypeAhead::MatchesNoEntry(box))
            continue;
        Module_Common::ShowErrorBox(UnmatchedText(box->currentText(), BoxName(box)), window);
        box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

} // namespace ListBoxes
