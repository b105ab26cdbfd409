// Every window of the program on a 1366x768 desktop: each window, opened in the running program
// as its caller opens it, must fit the screen once a title bar and a panel are taken off it (or
// open maximized and shrink to it), never be smaller than its own layout needs, and show every
// caption whole: no label, check box, option button, frame title or list column caption cut
// short, none drawn over another control, on every page of its tab boxes.
#include "everywindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QStyleOptionGroupBox>

namespace e2e_windowfit {

using EveryWindow::Opening;

// The client area a window may take on a 1366x768 screen, a title bar and a panel taken off.
const QSize Screen(1366, 720);

// What a person sees of one window.
struct Seen {
    QSize size, minimum, layoutMinimum;
    bool maximized = false;
    QStringList cut;     // captions cut short
    QStringList covered; // captions drawn over another control
};

QString Name(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The caption of a text control (its mnemonic marker taken out), empty for others. A label
// that wraps its words has no line to cut.
QString Caption(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || Qt::mightBeRichText(label->text()))
            return QString();
        text = label->text();
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        text = static_cast<const QAbstractButton*>(w)->text();
    } else if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        text = box->title();
    }
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed().isEmpty() ? QString() : text;
}

// The width the caption needs, and the width its control gives it. A control placed at a fixed
// place and size (its parent has no layout) keeps a sixteenth to spare, for a desktop font a
// little wider than this one; a laid-out one grows with its caption.
std::pair<int, int> CaptionRoom(const QWidget* w)
{
    const QString text = Caption(w);
    int needed = 0, given = w->width();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        needed = label->fontMetrics().horizontalAdvance(text);
        given = label->contentsRect().width();
    } else if (qobject_cast<const QGroupBox*>(w)) {
        needed =
            w->fontMetrics().horizontalAdvance(text) + w->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    } else {
        needed = w->sizeHint().width();
    }
    if (w->parentWidget() && !w->parentWidget()->layout())
        needed += needed / 16;
    return {needed, given};
}

// A caption cut short where the control does not say it in full as its tool tip.
bool IsCut(const QWidget* w)
{
    const auto [needed, given] = CaptionRoom(w);
    return needed > given && !w->toolTip().contains(Caption(w).trimmed());
}

// Where a control's caption is drawn, in the window's coordinates.
QRect CaptionRect(const QWidget* w, const QWidget* window)
{
    const QFontMetrics fm = w->fontMetrics();
    QRect local;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const QRect area = label->contentsRect();
        const QSize text(qMin(fm.horizontalAdvance(Caption(w)), area.width()),
                         qMin(fm.height(), area.height()));
        local = QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, area);
    } else if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        local = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    } else {
        local = QRect(QPoint(0, 0), QSize(qMin(w->width(), w->sizeHint().width()), w->height()));
    }
    return QRect(w->mapTo(window, local.topLeft()), local.size());
}

// A control a caption must not be drawn over: one that paints something, not a container.
bool Paints(const QWidget* w)
{
    if (!w->isVisible() || w->isWindow())
        return false;
    static const QStringList containers = {"QWidget",         "QFrame",    "QStackedWidget", "QSplitter",
                                           "QTabWidget",      "QGroupBox", "QScrollArea",    "QMainWindow",
                                           "QSplitterHandle", "QStatusBar"};
    if (containers.contains(QString::fromLatin1(w->metaObject()->className())))
        return false;
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !Caption(label).isEmpty() || !label->pixmap().isNull();
    return true;
}

// The column captions of a list that its columns cut short.
QStringList CutColumns(const QHeaderView* header)
{
    QStringList cut;
    const QAbstractItemModel* model = header->model();
    if (!model || !header->isVisible())
        return cut;
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) <= 4)
            continue;
        const QString text = model->headerData(i, header->orientation()).toString();
        const int needed = header->fontMetrics().horizontalAdvance(text) + margin;
        if (!text.isEmpty() && needed > header->sectionSize(i))
            cut << QStringLiteral("%1 column \"%2\" (%3 of %4 px)")
                       .arg(Name(header->parentWidget()), text)
                       .arg(header->sectionSize(i))
                       .arg(needed);
    }
    return cut;
}

// The captions on screen now.
void LookNow(QWidget* window, Seen& seen)
{
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->window() != window || !w->isVisible())
            continue;
        if (auto* header = qobject_cast<QHeaderView*>(w))
            seen.cut << CutColumns(header);
        if (Caption(w).isEmpty())
            continue;
        if (IsCut(w)) {
            const auto [needed, given] = CaptionRoom(w);
            seen.cut
                << QStringLiteral("%1 \"%2\" (%3 of %4 px)").arg(Name(w), Caption(w)).arg(given).arg(needed);
        }
        const QRect text = CaptionRect(w, window);
        for (QWidget* other : all) {
            if (other == w || other->window() != window || !Paints(other) || w->isAncestorOf(other) ||
                other->isAncestorOf(w))
                continue;
            // What the control paints: a masked one (the keyboard's frame round the focused box)
            // paints its mask alone, and the control inside its frame shows through.
            const QPoint at = other->mapTo(window, QPoint(0, 0));
            const QRegion painted =
                other->mask().isEmpty() ? QRegion(QRect(at, other->size())) : other->mask().translated(at);
            const QRegion overlap = painted & text;
            if (std::any_of(overlap.begin(), overlap.end(),
                            [](const QRect& r) { return r.width() > 2 && r.height() > 2; }))
                seen.covered << Name(w) + QStringLiteral(" over ") + Name(other);
        }
    }
}

Seen Look(QWidget* window)
{
    QApplication::processEvents();
    Seen seen;
    seen.size = window->size();
    seen.layoutMinimum = window->minimumSizeHint();
    seen.minimum = seen.layoutMinimum.expandedTo(window->minimumSize());
    seen.maximized = window->isMaximized();
    EveryWindow::ForEachPage(window, [&] { LookNow(window, seen); });
    seen.cut.removeDuplicates();
    seen.covered.removeDuplicates();
    return seen;
}

std::string Text(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

void ExpectReadable(const std::string& name, const Seen& seen)
{
    SCOPED_TRACE(name);
    EXPECT_TRUE(seen.minimum.width() <= Screen.width() && seen.minimum.height() <= Screen.height())
        << "needs at least " << Text(seen.minimum);
    if (!seen.maximized)
        EXPECT_TRUE(seen.size.width() <= Screen.width() && seen.size.height() <= Screen.height())
            << "opens at " << Text(seen.size);
    // A window smaller than its layout needs draws its controls over each other.
    if (seen.layoutMinimum.isValid())
        EXPECT_TRUE(seen.size.width() >= seen.layoutMinimum.width() &&
                    seen.size.height() >= seen.layoutMinimum.height())
            << "opens at " << Text(seen.size) << ", its layout needs " << Text(seen.layoutMinimum);
    EXPECT_TRUE(seen.cut.isEmpty()) << "cut: " << seen.cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(seen.covered.isEmpty())
        << "drawn over: " << seen.covered.join(QStringLiteral(", ")).toStdString();
}

class WindowsOnTheScreen : public EveryWindow::RunningProgram {
protected:
    void AtLogin(QWidget* dialog) override { login_ = Look(dialog); }
    Seen login_;
};

TEST_F(WindowsOnTheScreen, EveryWindowFitsA1366x768ScreenWithEveryCaptionWhole)
{
    ExpectReadable("login", login_);
    main_->showNormal();
    ExpectReadable("main window", Look(main_));
    QWidget* notice = Globals::IncomingForm.data();
    ASSERT_NE(notice, nullptr);
    QMetaObject::invokeMethod(notice, "AddNewMessage", Q_ARG(int, 2),
                              Q_ARG(QString, QStringLiteral("01/01/2024 10:00\t\t2\t\t10001\tExtra Towels")));
    ExpectReadable("notice", Look(notice));
    int windows = 0;
    for (const Opening& o : Openings()) {
        std::optional<Seen> seen;
        if (!Visit(o, [&seen](QWidget* w) { seen = Look(w); })) {
            ADD_FAILURE() << o.name
                          << " never showed; boxes: " << MsgBoxSeam::ShownTexts().join(';').toStdString();
            MsgBoxSeam::Clear();
            continue;
        }
        ++windows;
        ExpectReadable(o.name, *seen);
    }
    EXPECT_EQ(windows, int(Openings().size()));
}

} // namespace e2e_windowfit
