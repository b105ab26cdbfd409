// The census of held commands: every window the main window's menus open (the program's own table
// of menu items and openers, WindowMenus), each of its command buttons on the page it opens on,
// given with a click while the program waits for another station's lock; meanwhile what the window
// shows changes (its first list's first row, or its first box, as a read filling it again would
// change it). Once the wait is over the command is not done, and one line names it: no window
// needs code of its own for that. On both database roads.
#include "everywindow.h"
#include "lockholder.h"
#include "whileitwaits.h"

#include "foundation/readresult.h"
#include "mainwindow/windowmenus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace e2e_heldcommandcensus {

using EveryWindow::kNotWindows;

class HeldCommandCensus : public EveryWindow::RunningProgram, public ::testing::WithParamInterface<Roads::Road> {
protected:
    Roads::Road TheRoad() const override { return GetParam(); }

    // Changes what the window shows, as a read that fills it again with another station's change
    // does: its first listed row, else its first box. False when it shows neither.
    static bool ChangeWhatItShows(QWidget* window)
    {
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = view->model();
            if (!view->isVisible() || !model || model->rowCount() == 0)
                continue;
            const QModelIndex first = model->index(0, 0);
            if (model->setData(first, first.data().toString() + QStringLiteral(" (changed)"), Qt::DisplayRole))
                return true;
        }
        for (QLineEdit* box : window->findChildren<QLineEdit*>())
            if (box->isVisible()) {
                box->setText(box->text() + QStringLiteral("1"));
                return true;
            }
        return false;
    }
};

TEST_P(HeldCommandCensus, EveryCommandOfEveryWindowTheMenusOpenIsNotDoneOnceTheWaitChangedTheWindow)
{
    WindowMenus::Table* table = WindowMenus::Table::Of(main_);
    ASSERT_NE(table, nullptr);
    Globals::Workstation.LockWaitSeconds = 60; // the other station lets go once the command is given
    const QString dbFile = DbFile();
    QStringList windows;
    QStringList showingNothing;
    int checked = 0; // the commands checked
    for (const QString& item : table->Items()) {
        if (!table->HasOpener(item) || kNotWindows.contains(item))
            continue;
        const EveryWindow::Opening opening{"", "QWidget", [table, item] { table->Open(item); }};
        QStringList captions;
        // The window once, to learn its commands; then once for each.
        const bool opened = Visit(opening, [&](QWidget* w) {
            if (qobject_cast<QMenu*>(w))
                return;
            windows << item + QStringLiteral(" ") + QString::fromLatin1(w->metaObject()->className());
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() && !b->isCheckable() && !b->text().trimmed().isEmpty())
                    captions << b->objectName();
        });
        if (!opened)
            continue;
        for (const QString& name : std::as_const(captions)) {
            SCOPED_TRACE((item + QStringLiteral(": ") + name).toStdString());
            Visit(opening, [&](QWidget* w) {
                auto* command = w->findChild<QAbstractButton*>(name);
                if (!command || !command->isVisible() || !command->isEnabled())
                    return;
                const QString caption = QString(command->text()).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))).trimmed();
                MsgBoxSeam::Clear();
                bool changed = false;
                bool usable = false; // a button greyed as it is clicked does nothing, and tells nothing
                const auto other = Roads::HoldAgainstReaders(GetParam(), dbFile, QStringLiteral("tbJobMaster"), 120000);
                Roads::WhileItWaits person(*other, [&] {
                    usable = command->isVisible() && command->isEnabled();
                    QTest::mouseClick(command, Qt::LeftButton);
                    changed = ChangeWhatItShows(w);
                });
                // A read of the program that waits for the other station.
                Module_Common::ReadResult read = Module_Common::ReadRows(QStringLiteral("select count(*) from tbJobMaster"));
                other->Join();
                ASSERT_TRUE(person.Acted()) << "the read never waited";
                if (!usable)
                    return;
                if (!changed) {
                    showingNothing << item;
                    return;
                }
                // A command that was done anyway and opened a box or a dialog of its own: closed, and told.
                QStringList opened;
                QTimer closer;
                QObject::connect(&closer, &QTimer::timeout, [&] {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (!modal || modal == w)
                        return;
                    opened << QString::fromLatin1(modal->metaObject()->className());
                    if (auto* dialog = qobject_cast<QDialog*>(modal))
                        dialog->reject();
                    else
                        modal->close();
                });
                closer.start(50);
                ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
                closer.stop();
                EXPECT_EQ(opened, QStringList()) << "the command was done and opened these";
                ++checked;
                const QStringList told = MsgBoxSeam::ShownTexts();
                EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const QString& t) {
                    // (A button the wait's end took away or greyed is told as no longer there.)
                    return t.contains(QLatin1Char('"') + caption + QLatin1Char('"')) &&
                           t.contains(QStringLiteral("was not done"));
                })) << "the command was not told as not done: " << told.join(u'\n').toStdString();
            });
        }
    }
    EXPECT_GT(windows.size(), 20) << windows.join(u'\n').toStdString();
    showingNothing.removeDuplicates();
    EXPECT_GT(checked, 100);
    RecordProperty("commands checked", checked);
    RecordProperty("windows", windows.join(QStringLiteral(", ")).toStdString());
    RecordProperty("showing nothing to change", showingNothing.join(QStringLiteral(", ")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldCommandCensus, Roads::Both(), Roads::Name);

} // namespace e2e_heldcommandcensus
