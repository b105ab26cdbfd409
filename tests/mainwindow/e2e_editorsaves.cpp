// What the editors of the running program store, each opened as its menu opens it, on both roads.
// Every editor refuses an Add of a row nobody named: Add pressed at the keyboard on each page of
// each window the program's own menu table opens, the boxes as the window opened, tells what to
// fill in the chosen language and stores nothing, and a second such Add says the same (never that
// the empty row is stored already). An Update writes the fields the person changed, and the row's
// other fields as stored (a blank or tab a stored field ends with stays).
#include "everywindow.h"

#include "foundation/captions.h"
#include "foundation/settings.h"
#include "mainwindow/subsystemwindows.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTreeWidget>

#include <map>

namespace e2e_editorsaves {

// The rows of every table, by table (read on the station's worker, as the program reads).
std::map<QString, qint64> RowCounts()
{
    std::map<QString, qint64> counts;
    QString why;
    const bool read = TestSupport::OnStationWorker(
        [&counts](QSqlDatabase& db, QString& err) {
            for (const QString& table : db.tables()) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("select count(*) from ") + table) || !q.next()) {
                    err = table;
                    return false;
                }
                counts[table.toLower()] = q.value(0).toLongLong();
            }
            return true;
        },
        &why);
    EXPECT_TRUE(read) << why.toStdString();
    return counts;
}

// The Add commands on show: a window's command buttons named for Add (cmdAdd, cmdAdd1, cmdStaffAdd).
QList<QPushButton*> AddCommands(QWidget* window)
{
    static const QRegularExpression add(QStringLiteral("^cmd[A-Za-z]*Add[0-9]*$"));
    QList<QPushButton*> found;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && add.match(b->objectName()).hasMatch())
            found << b;
    return found;
}

// Every box on show that takes typing emptied at the keyboard, as a person empties them.
void EmptyEveryBox(QWidget* window)
{
    QList<QWidget*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (!box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            boxes << box;
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isEditable())
            boxes << box;
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        if (!box->isReadOnly())
            boxes << box;
    for (QWidget* box : boxes)
        if (box->isVisible() && box->isEnabled())
            Keyboard::SelectAllAndDelete(box);
}

class EditorSaves : public EveryWindow::RunningProgram, public ::testing::WithParamInterface<Roads::Road> {
public:
    Roads::Road TheRoad() const override { return GetParam(); }
    // The Chinese texts beside the program, as the demo supplies them, for the language switch.
    void AtLogin(QWidget*) override
    {
        QDir().mkpath(Path(QStringLiteral("Lang")));
        EXPECT_TRUE(QFile::copy(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"),
                                Path(QStringLiteral("Lang/captions.txt"))));
    }
    void SetUp() override
    {
        RunningProgram::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Module_Main::ReleaseLangObject();
        ASSERT_TRUE(Module_Main::CreateLangObject());
    }
    // The demo hotel's SQLite file.
    QString File() const { return DbFile(); }
    // Opens the window of a menu item through the main window's table and acts on it (see Visit).
    bool VisitItem(const QString& item, const std::function<void(QWidget*)>& act)
    {
        const EveryWindow::Opening opening{"", "QWidget",
                                           [this, item] { EXPECT_TRUE(WindowMenus::Table::Of(main_)->Open(item)); }};
        return Visit(opening, act);
    }
    // Rows of the database as one text each, fields joined by "|".
    QStringList Stored(const QString& sql)
    {
        QStringList rows;
        QString why;
        EXPECT_TRUE(TestSupport::OnStationWorker(
            [&](QSqlDatabase& db, QString& err) {
                QSqlQuery q(db);
                if (!q.exec(sql)) {
                    err = q.lastError().text();
                    return false;
                }
                while (q.next()) {
                    QStringList fields;
                    for (int c = 0; c < q.record().count(); ++c)
                        fields << q.value(c).toString();
                    rows << fields.join(QLatin1Char('|'));
                }
                return true;
            },
            &why))
            << why.toStdString();
        return rows;
    }
};

TEST_P(EditorSaves, EveryEditorRefusesARowNobodyNamedAndSaysWhatToFill)
{
    int pressed = 0;
    for (const bool chinese : {false, true}) {
        if (chinese)
            main_->mnuLangChinese->trigger();
        else
            main_->mnuLangEnglish->trigger();
        QApplication::processEvents();
        // "Fill in %1: ..." in the chosen language: what comes before and after the boxes' names.
        const QStringList told =
            Module_Main::CaptionText(1981, QStringLiteral("Fill in %1: a row without it is not stored."))
                .split(QStringLiteral("%1"));
        ASSERT_EQ(told.size(), 2);
        // Each window of the program's own menu table, opened through the table.
        for (const WindowMenus::Row& row : SubsystemWindows::Rows(main_)) {
            const QString item = row.item;
            VisitItem(item, [&](QWidget* window) {
                EveryWindow::ForEachPage(window, [&] {
                    for (QPushButton* add : AddCommands(window)) {
                        SCOPED_TRACE((chinese ? "in Chinese, " : "in English, ") + item.toStdString() + ", " +
                                     add->objectName().toStdString());
                        // Twice: the second Add finds no empty row to call stored already.
                        for (int time = 0; time < 2; ++time) {
                            EmptyEveryBox(window);
                            const auto before = RowCounts();
                            MsgBoxSeam::Clear();
                            ASSERT_TRUE(Keyboard::Focus(add));
                            Keyboard::Enter();
                            ++pressed;
                            EXPECT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }))
                                << "nothing was said";
                            const QStringList boxes = MsgBoxSeam::ShownTexts();
                            ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
                            const QString text = boxes.first();
                            const qsizetype end = text.indexOf(told.at(1));
                            EXPECT_TRUE(text.startsWith(told.at(0)) && end > told.at(0).size())
                                << "said: " << text.toStdString();
                            EXPECT_EQ(RowCounts(), before) << "a row was stored";
                        }
                    }
                });
            });
            MsgBoxSeam::Clear();
        }
    }
    main_->mnuLangEnglish->trigger();
    // The editors' Adds were reached (a table that opened no editor would pass unseen).
    EXPECT_GT(pressed, 0);
}

// One editor's stored row with a field that ends in a tab or a blank, and the one other field the
// person changes at the keyboard.
struct PaddedRow {
    const char* item;   // the menu item that opens the editor
    int page;           // its page (a tab of SSTab1), -1 for a window without tabs
    const char* insert; // the row, as another station stored it
    const char* list;   // the editor's list, the column the row is found by, and the text there
    int column;
    const char* listed;
    const char* box; // the box changed, and what it is changed to
    const char* typed;
    const char* stored;   // the row afterwards, as this select gives it
    const char* expected; // its fields joined by "|"
};

const PaddedRow kPaddedRows[] = {
    {"mnuAssignRoom", 0,
     "INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, Remarks) VALUES ('Harbour Tower', '5', 'Ann\t', '', "
     "'day')",
     "lstStaff", 4, "Ann", "txtRARemark", "night",
     "select Property, Floor, RAName, Remarks from tbAssignRA where Remarks like 'ni%'", "Harbour Tower|5|Ann\t|night"},
    {"mnuDMCode", -1, "INSERT INTO tbDMCode (ServiceCode, Dept, Items) VALUES ('Request\t', 'Concierge ', 'Late check-out')",
     "lstCode", 4, "Late check-out", "txtItems", "Early check-in",
     "select ServiceCode, Dept, Items from tbDMCode where Items like 'Early%'", "Request\t|Concierge |Early check-in"},
    {"mnuAdhocSpeedDial", -1,
     "INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES ('103\t', 'Drill', '*', '_HT Housekeeping')",
     "lstAdhoc", 3, "Drill", "txtMessage", "Fire drill at noon",
     "select code, sMessage, sProperty, sPageGroup from tbEmergency where sMessage like 'Fire drill%'",
     "103\t|Fire drill at noon|*|_HT Housekeeping"},
    {"mnuEditJob", -1,
     "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (1099, '001 ', 'Ironing board', '1099')",
     "lstJob", 3, "Ironing board", "txtDesc", "Ironing board and iron",
     "select sJobGroup, JobDetail, sJobCode from tbJobInput where JobDetail like 'Ironing board and%'",
     "001 |Ironing board and iron|1099"},
    {"mnuRAdatabase", -1, "INSERT INTO tbDutyRosterRA (Property, RA, bSupervisor) VALUES ('Harbour Tower', '3199\t', 0)",
     "lstRA", 3, "3199", "cboSupervisor", "True",
     "select Property, RA, bSupervisor from tbDutyRosterRA where RA like '3199%' and bSupervisor = 1",
     "Harbour Tower|3199\t|1"},
    {"mnuLinenItem", -1, "INSERT INTO tbLinenItem (itemDesc) VALUES ('Duvet')", "lstLinen", 2, "Duvet",
     "txtItemDescription", "Duvet cover", "select itemDesc from tbLinenItem where itemDesc like 'Duvet c%'",
     "Duvet cover"},
    {"mnuMaterialItem", -1, "INSERT INTO tbMaterialItem (itemDesc) VALUES ('Lotion')", "lstMaterial", 2, "Lotion",
     "txtItemDescription", "Lotion bottle", "select itemDesc from tbMaterialItem where itemDesc like 'Lotion b%'",
     "Lotion bottle"},
    {"mnuScheduleJob", -1,
     "INSERT INTO tbPM (Category, JobCode, LocationType, Location, status, CreateDate, IntervalType, Interval, "
     "CommenceDate, NextRun, LastRun, Expire) VALUES ('Rounds\t', '1001', 1, '1L01', '1', '2026-12-13 01:02:03', '2', "
     "'Weekly', '2026-12-20 09:00:00', '2026-12-20 09:00:00', NULL, '2027-01-20 09:30:00')",
     "lstSchedule", 3, "1001", "cboInterval", "Quarterly",
     "select Category, JobCode, Location, Interval from tbPM where Interval = 'Quarterly'", "Rounds\t|1001|1L01|Quarterly"},
    {"mnuMobile", 0,
     "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) VALUES ('3199', '60-3199', "
     "'Bea Lam', 'Garden Wing', 'Engineering ')",
     "lstGroupPage", 2, "3199", "txtDescription", "Bea Lam nights",
     "select sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment from tbPagingGroup where sPagingName like "
     "'Bea Lam n%'",
     "3199|60-3199|Bea Lam nights|Garden Wing|Engineering "},
    {"mnuMobile", 1, "INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_Night\t', '60-3101', '3101')",
     "lstPageGroup", 2, "_Night", "txtPagingNo", "60-3102",
     "select sGroupName, sCallingNo, sPagerNo from tbPagingGroupDetail where sGroupName like '_Night%' and sCallingNo = "
     "'60-3102'",
     "_Night\t|60-3102|3101"},
};

// For each editor of the table: its padded row stored, the editor opened through the menu table,
// the row chosen with the arrows, its one box changed and Alt+U pressed; then then(window, list).
void UpdateEachPaddedRow(EditorSaves& test, const std::function<void(const PaddedRow&, QWidget*, QTreeWidget*)>& then)
{
    for (const PaddedRow& r : kPaddedRows) {
        SCOPED_TRACE(r.item);
        const QString why = Roads::RunElsewhere(test.GetParam(), test.File(), QString::fromUtf8(r.insert));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        const bool shown = test.VisitItem(QString::fromLatin1(r.item), [&](QWidget* window) {
            if (r.page >= 0)
                window->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(r.page);
            auto* list = window->findChild<QTreeWidget*>(QLatin1String(r.list));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(Keyboard::Focus(list));
            Keyboard::Key(Qt::Key_Home);
            for (int i = 0; i < list->topLevelItemCount() && list->currentItem() &&
                            list->currentItem()->text(r.column) != QLatin1String(r.listed);
                 ++i)
                Keyboard::Key(Qt::Key_Down);
            ASSERT_NE(list->currentItem(), nullptr);
            ASSERT_EQ(list->currentItem()->text(r.column), QLatin1String(r.listed));
            QWidget* box = window->findChild<QWidget*>(QLatin1String(r.box));
            auto* choice = qobject_cast<QComboBox*>(box);
            if (choice && !choice->isEditable()) {
                // A list box without typing: the arrows go to the entry.
                ASSERT_TRUE(Keyboard::Focus(choice));
                for (int i = 0; i < choice->count() && choice->currentText() != QString::fromUtf8(r.typed); ++i)
                    Keyboard::Key(Qt::Key_Down);
                ASSERT_EQ(choice->currentText(), QString::fromUtf8(r.typed));
            } else {
                Keyboard::Retype(box, QString::fromUtf8(r.typed));
            }
            MsgBoxSeam::Clear();
            Keyboard::Key(Qt::Key_U, Qt::AltModifier);
            EXPECT_TRUE(TestSupport::WaitFor([&] { return !test.Stored(QString::fromUtf8(r.stored)).isEmpty(); }))
                << MsgBoxSeam::ShownTexts().join('\n').toStdString();
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
            then(r, window, list);
        });
        EXPECT_TRUE(shown);
    }
}

TEST_P(EditorSaves, AnUpdateWritesWhatThePersonChangedAndTheOtherFieldsAsStored)
{
    UpdateEachPaddedRow(*this, [this](const PaddedRow& r, QWidget*, QTreeWidget*) {
        EXPECT_EQ(Stored(QString::fromUtf8(r.stored)), QStringList{QString::fromUtf8(r.expected)});
    });
}

// Alt+D right after the Update deletes the row the boxes show; the list's numbering reads 1 to the
// number of rows.
TEST_P(EditorSaves, ADeleteRightAfterAnUpdateDeletesTheRowTheBoxesShow)
{
    UpdateEachPaddedRow(*this, [this](const PaddedRow& r, QWidget*, QTreeWidget* list) {
        MsgBoxSeam::Clear();
        Keyboard::Key(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return Stored(QString::fromUtf8(r.stored)).isEmpty(); }))
            << "not deleted; said: " << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        QStringList numbers;
        QStringList whole;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            numbers << list->topLevelItem(i)->text(0);
            whole << QString::number(i + 1);
        }
        EXPECT_EQ(numbers, whole);
    });
}

// The census of the table above: every window and page the program's own menu table opens that
// offers both an Update and a Delete command (a row editor) has its row there, so the Update and the
// Delete right after it are tried on every row editor the menus reach.
TEST_P(EditorSaves, EveryRowEditorTheMenusReachIsTried)
{
    static const QRegularExpression update(QStringLiteral("^cmd[A-Za-z]*Update[0-9]*$"));
    static const QRegularExpression remove(QStringLiteral("^cmd[A-Za-z]*Delete[0-9]*$"));
    QStringList editors;
    for (const WindowMenus::Row& row : SubsystemWindows::Rows(main_)) {
        const QString item = row.item;
        VisitItem(item, [&](QWidget* window) {
            auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            EveryWindow::ForEachPage(window, [&] {
                bool updates = false;
                bool deletes = false;
                for (QPushButton* b : window->findChildren<QPushButton*>()) {
                    if (!b->isVisible())
                        continue;
                    updates = updates || update.match(b->objectName()).hasMatch();
                    deletes = deletes || remove.match(b->objectName()).hasMatch();
                }
                if (updates && deletes)
                    editors << item + QLatin1Char('/') + QString::number(tabs ? tabs->currentIndex() : -1);
            });
        });
        MsgBoxSeam::Clear();
    }
    QStringList tried;
    for (const PaddedRow& r : kPaddedRows)
        tried << QString::fromLatin1(r.item) + QLatin1Char('/') + QString::number(r.page);
    // The row editor whose Delete right after an Update is tried elsewhere: SMS Divert
    // (e2e_editorkeys, Alt+U then Alt+D on the row the boxes show).
    tried << QStringLiteral("mnuDivert/-1");
    EXPECT_GT(editors.size(), 0);
    for (const QString& editor : std::as_const(editors))
        EXPECT_TRUE(tried.contains(editor)) << editor.toStdString() << " is a row editor the table does not try";
}

// The windows the README names after `lead` in its paragraph on the editors' commands, up to the
// end of that clause: "A, B and C".
QStringList ReadmeWindowsAfter(const QString& lead)
{
    QFile readme(QStringLiteral(OLV_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const qsizetype paragraph = text.indexOf(QStringLiteral("**Commands.**"));
    const qsizetype at = text.indexOf(lead, paragraph);
    EXPECT_GE(at, 0) << lead.toStdString();
    if (paragraph < 0 || at < 0)
        return {};
    const qsizetype from = at + lead.size();
    static const QRegularExpression end(QStringLiteral("[;(]|, and "));
    const QRegularExpressionMatch m = end.match(text, from);
    QString list = text.mid(from, (m.hasMatch() ? m.capturedStart() : text.size()) - from).trimmed();
    list.replace(QStringLiteral(" and "), QStringLiteral(", "));
    QStringList names;
    for (const QString& n : list.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        names << n.trimmed();
    return names;
}

// The README's keys of the editors' commands are the windows' own: every window it names for Alt+D
// Delete (opened through the menu item of that caption) has a Delete command, and every window it
// names for Alt+P Print a Print command that Alt+P presses.
TEST_P(EditorSaves, TheReadmesEditorKeysAreTheWindowsOwn)
{
    const auto itemOf = [this](const QString& caption) {
        for (QAction* a : main_->findChildren<QAction*>())
            if (!a->objectName().isEmpty() && a->text().remove(QLatin1Char('&')) == caption)
                return a->objectName();
        return QString();
    };
    struct Claim {
        const char* lead;
        const char* command;
        const char* key; // the access key the command's caption marks ("" = any)
    } claims[] = {{"Alt+D Delete in ", "^cmd[A-Za-z]*Delete[0-9]*$", ""},
                  {"Alt+P Print in ", "^cmdPrint[0-9]*$", "&P"}};
    for (const Claim& claim : claims) {
        const QStringList names = ReadmeWindowsAfter(QString::fromLatin1(claim.lead));
        EXPECT_GE(names.size(), 3) << names.join(u'|').toStdString();
        const QRegularExpression command(QString::fromLatin1(claim.command));
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(claim.lead) + name.toStdString());
            const QString item = itemOf(name);
            ASSERT_FALSE(item.isEmpty()) << "no menu item is captioned so";
            bool found = false;
            VisitItem(item, [&](QWidget* window) {
                EveryWindow::ForEachPage(window, [&] {
                    for (QPushButton* b : window->findChildren<QPushButton*>())
                        if (b->isVisible() && command.match(b->objectName()).hasMatch() &&
                            b->text().contains(QLatin1String(claim.key), Qt::CaseInsensitive))
                            found = true;
                });
            });
            MsgBoxSeam::Clear();
            EXPECT_TRUE(found) << "the window has no such command";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, EditorSaves, Roads::Both(), Roads::Name);

} // namespace e2e_editorsaves
