// A row chosen in an editor's list that the list no longer holds once it is reloaded, on both
// database roads: gone because another station deleted or changed it, the box names it and it is
// no longer chosen; gone because the person's own command deleted, assigned or unassigned it,
// nothing is told of a choice dropped.
#include "routingfixture.h"

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmescalation.h"
#include "foundation/widgets/listutil.h"

#include <QTabWidget>

#include <functional>
#include <vector>

namespace e2e_choicedropped {

// One list of one window, the row chosen in it, and the window's own plain reload of it.
struct ListOfWindow {
    const char* what;
    std::function<QWidget*()> open;
    int pathTab;         // the call-path tab the list is on (-1: none)
    const char* list;
    // The box whose choice (the same again) reloads the list keeping what was chosen ("": the tab
    // turned to again; nullptr: the list has no such reload, its reload starts the choice afresh).
    const char* reload;
    bool tick;           // ticked with the space bar (else clicked: selected)
    // The row another station takes away, and how (with a reload that keeps the choice).
    std::pair<int, QString> goneRow;
    QString elsewhere;
    // The row the person's own command takes out of the list, the command, and the attendant
    // chosen for it (nullptr: none); done once `done` gives `doneValue`.
    std::pair<int, QString> ownRow;
    const char* attendant;
    const char* command;
    QString done;
    QString doneValue;
};

class ChoiceDropped : public OwnedWindowFixture {
protected:
    template <typename Pred>
    static bool Until(Pred pred)
    {
        return TestSupport::WaitFor(pred);
    }
    QTreeWidget* OpenAt(const ListOfWindow& c)
    {
        window_.reset(c.open());
        window_->resize(1100, 640);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        Hands<QWidget> op{window_.get()};
        if (c.pathTab >= 0) {
            static_cast<frmEscalation*>(window_.get())->ShowPathTabs(true);
            op.Control<QTabWidget>("SSTab1")->setCurrentIndex(c.pathTab);
        }
        QTreeWidget* list = op.List(c.list);
        // The page of the list shown, as a person turns to it.
        for (QWidget* page = list; page && page != window_.get(); page = page->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget()
                                                                             : nullptr))
                tabs->setCurrentWidget(page);
        EXPECT_TRUE(Until([list] { return list->topLevelItemCount() > 0; }));
        return list;
    }
    // The window opened at the list, and the row clicked there (and ticked with the space bar):
    // the person's choice. Gives the list, the row's fields as the list showed them, and the
    // record it was filled from.
    void OpenAndChoose(const ListOfWindow& c, const std::pair<int, QString>& which, QTreeWidget*& list,
                       QString& shown, QString& loaded)
    {
        list = OpenAt(c);
        ASSERT_NE(list, nullptr);
        Hands<QWidget> op{list->window()};
        QTreeWidgetItem* row = op.Row(c.list, which.first, which.second);
        ASSERT_NE(row, nullptr) << which.second.toStdString();
        QStringList fields;
        for (int col = 1; col < list->columnCount(); ++col)
            if (!row->text(col).trimmed().isEmpty())
                fields << row->text(col).trimmed();
        shown = fields.join(QStringLiteral(" - "));
        loaded = row->data(0, Module_Common::LoadedRowRole).toString();
        op.ClickRow(c.list, row);
        ASSERT_TRUE(c.tick || row->isSelected());
        if (c.tick) {
            ASSERT_TRUE(Keyboard::Focus(list));
            Keyboard::Key(Qt::Key_Space);
            ASSERT_EQ(row->checkState(0), Qt::Checked);
        }
    }
    // The window's own plain reload of the list: the same box chosen again, or the tab turned to again.
    void Reload(const ListOfWindow& c)
    {
        Hands<QWidget> op{window_.get()};
        if (c.reload && *c.reload != '\0') {
            QComboBox* box = op.Combo(c.reload);
            const int i = box->currentIndex();
            ASSERT_GE(i, 0);
            emit box->activated(i);
            return;
        }
        auto* tabs = op.Control<QTabWidget>("SSTab1");
        const int here = tabs->currentIndex();
        tabs->setCurrentIndex(here == 0 ? 1 : 0);
        tabs->setCurrentIndex(here);
    }
    static bool Holds(const QTreeWidget* list, const QString& loaded)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Module_Common::LoadedRowRole).toString() == loaded)
                return true;
        return false;
    }
    static int Chosen(const QTreeWidget* list)
    {
        int n = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            n += row->isSelected() || ((row->flags() & Qt::ItemIsUserCheckable) && row->checkState(0) == Qt::Checked);
        }
        return n;
    }
    static std::vector<ListOfWindow> Lists()
    {
        const auto dials = [] { return new frmAdhocSpeedDial(); };
        const auto paths = [] { return new frmEscalation(); };
        const auto rooms = [] { return new frmAssignRoom(); };
        return {
            {"the speed dials", dials, -1, "lstAdhoc", "cboProperty", false, {2, "101"},
             QStringLiteral("DELETE FROM tbEmergency WHERE code = '101'"), {2, "102"}, nullptr, "cmdDelete",
             QStringLiteral("select count(*) from tbEmergency where code = '102'"), QStringLiteral("0")},
            {"the call paths of the rooms", paths, 2, "lstExt", "", false, {2, "002"},
             QStringLiteral("DELETE FROM tbRoomEscalationDetail WHERE sRoom = '1101' AND sJobType = '002'"),
             {2, "003"}, nullptr, "cmdDelete2",
             QStringLiteral("select count(*) from tbRoomEscalationDetail where sRoom = '1101' and sJobType = '003'"),
             QStringLiteral("0")},
            {"the rooms to assign", rooms, -1, "lstAssignRoom", nullptr, true, {}, {}, {2, "1103"}, "Aisha Rahman", "cmdAssignRoom",
             QStringLiteral("select AssignTo from tbAssignRoom where Room = '1103'"), QStringLiteral("Aisha Rahman")},
            {"the rooms to unassign", rooms, -1, "lstAssignRoom", nullptr, true, {}, {}, {2, "1102"}, nullptr, "cmdUnAssign",
             QStringLiteral("select count(*) from tbAssignRoom where Room = '1102'"), QStringLiteral("0")},
        };
    }
    static bool ToldDropped(const QString& box) { return box.contains(QStringLiteral(" you chose ")); }
};

// Another station takes the row chosen away; the window's own reload names it in one box and
// leaves nothing chosen (the row was dropped without a word).
TEST_P(ChoiceDropped, ARowChosenThatAnotherStationTookAwayIsNamedOnTheReload)
{
    for (const ListOfWindow& c : Lists()) {
        if (!c.reload)
            continue;
        SCOPED_TRACE(c.what);
        QTreeWidget* list = nullptr;
        QString shown;
        QString loaded;
        ASSERT_NO_FATAL_FAILURE(OpenAndChoose(c, c.goneRow, list, shown, loaded));
        const QString done = Roads::RunElsewhere(road_, dbFile_, c.elsewhere);
        ASSERT_TRUE(done.isEmpty()) << done.toStdString();
        MsgBoxSeam::Clear();
        ASSERT_NO_FATAL_FAILURE(Reload(c));
        EXPECT_TRUE(Until([&] { return !Holds(list, loaded); })) << "the list was not read again";
        EXPECT_TRUE(Until([] { return !MsgBoxSeam::ShownTexts().isEmpty(); })) << "no box named the row";
        EXPECT_EQ(MsgBoxSeam::ShownTexts().join(u'\n').toStdString(),
                  QStringLiteral("The row \"%1\" you chose is no longer listed once the list was read again: it is "
                                 "no longer chosen.")
                      .arg(shown)
                      .toStdString());
        EXPECT_EQ(Chosen(list), 0);
        window_.reset();
    }
}

// The person's own command deletes, assigns or unassigns the row chosen: the list is read again
// after it and nothing is told of a choice dropped.
TEST_P(ChoiceDropped, ARowThePersonsOwnCommandTookOutIsNotToldAsDropped)
{
    for (const ListOfWindow& c : Lists()) {
        SCOPED_TRACE(c.what);
        QTreeWidget* list = nullptr;
        QString shown;
        QString loaded;
        ASSERT_NO_FATAL_FAILURE(OpenAndChoose(c, c.ownRow, list, shown, loaded));
        Hands<QWidget> op{window_.get()};
        if (c.attendant) {
            QComboBox* to = op.Combo("cboAssignTo");
            const int i = to->findText(QLatin1String(c.attendant));
            ASSERT_GE(i, 0);
            to->setCurrentIndex(i);
            emit to->activated(i);
        }
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(op.Control(c.command)));
        Keyboard::Key(Qt::Key_Space);
        EXPECT_TRUE(Until([&] { return Value(c.done) == c.doneValue; })) << Value(c.done).toStdString();
        EXPECT_TRUE(Until([&] { return !Holds(list, loaded); })) << "the list was not read again";
        for (const QString& box : MsgBoxSeam::ShownTexts())
            EXPECT_FALSE(ToldDropped(box)) << box.toStdString();
        window_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ChoiceDropped, Roads::Both(), Roads::Name);

} // namespace e2e_choicedropped
