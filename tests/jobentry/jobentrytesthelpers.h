#pragma once
// What the job-entry tests share: an operator's hands on a window (controls by name, typing,
// Enter, double-clicks), the modal windows they answer while they are open, and a demo hotel
// database to read back.
#include "foundation/database.h"
#include "keyboard.h"
#include "pgtestdb.h"
#include "roads.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace JobEntryTests {

struct Hands {
    QWidget* w;

    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* Box(const char* name) const { return Control<QLineEdit>(name); }
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }
    QTreeWidget* List(const char* name) const { return Control<QTreeWidget>(name); }

    // Keys go where a person's keys go: the box is given the focus, then the keys are sent to
    // whatever holds it (for a combo box, the combo, never its line edit).
    void Type(QWidget* box, const QString& text) const { Keyboard::TypeInto(box, text); }
    void Enter(QWidget* box) const { Keyboard::KeyInto(box, Qt::Key_Return); }
    void Retype(QLineEdit* box, const QString& text) const
    {
        if (!Keyboard::Focus(box))
            return;
        box->selectAll();
        Keyboard::Key(Qt::Key_Delete);
        Keyboard::Type(text);
    }
    // Picks an entry of a combo as a click in its list does.
    void Pick(QComboBox* box, const QString& text) const
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // Double-clicks the row of a list whose column holds the text.
    void DoubleClickRow(QTreeWidget* list, int column, const QString& text) const
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(column) != text)
                continue;
            list->scrollToItem(item);
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            return;
        }
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    QStringList Texts(QTreeWidget* list, int column) const
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(column);
        return out;
    }
    QStringList Row(const char* list, int i) const
    {
        QStringList cells;
        QTreeWidgetItem* row = List(list)->topLevelItem(i);
        for (int c = 1; c < 6 && row; ++c)
            cells << row->text(c);
        return cells;
    }
    // Quantity, Enter, other details, Enter, runner box, Enter (the single-list road).
    void AddItem(const QString& qty, const QString& others) const
    {
        QLineEdit* quantity = Box("txtQuantity");
        Keyboard::Focus(quantity);
        quantity->selectAll();
        Keyboard::Type(qty);
        Enter(quantity);
        Type(Control<QPlainTextEdit>("txtOthers"), others);
        Enter(Control<QPlainTextEdit>("txtOthers"));
        Enter(Combo("cboIndv"));
    }
};

// Runs `act` on the first visible top-level window of type T once it shows (for modal
// windows, whose exec() does not return to the test meanwhile).
template <typename T>
void WhenShown(const std::function<void(T&)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<T*>(w);
            if (window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*window);
                return;
            }
        }
    });
    timer->start();
}

// Every row of a statement, its fields joined by "|".
inline QStringList Rows(const QString& sql)
{
    return TestSupport::DbRows(sql);
}

// The hostile texts an operator may type or paste into any text box of the job-entry windows:
// quotes, the frame's field separator and control characters, SQL fragments, wildcards and
// brackets, a 1,000-character text, a date in the desktop database's literal form, Chinese.
inline QStringList HostileTexts()
{
    return TestSupport::HostileTexts();
}

// True when the text holds a character no frame can carry ("|", Chr(2) to Chr(6)).
inline bool FrameCannotCarry(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('|') || (c.unicode() >= 2 && c.unicode() <= 6))
            return true;
    return false;
}

// Whether the test types the text key by key (short, printable ASCII) rather than pasting it.
inline bool Typeable(const QString& text)
{
    bool typeable = text.size() <= 100;
    for (const QChar c : text)
        typeable = typeable && c.unicode() >= 32 && c.unicode() < 127; // what the test's keyboard has
    return typeable;
}
// Puts the text into the box as the operator does: typed key by key, or pasted (Ctrl+V) when it
// holds characters no keyboard gives or is long. The box is emptied first.
inline void PutText(QWidget* box, const QString& text)
{
    if (!Keyboard::Focus(box))
        return;
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_Delete);
    if (Typeable(text)) {
        Keyboard::Type(text);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
}

// The lines of one list missing from the other, both ways, for a failure message.
inline std::string Difference(const QStringList& before, const QStringList& after)
{
    QStringList out;
    for (const QString& l : before)
        if (!after.contains(l))
            out << QStringLiteral("- ") + l.left(200);
    for (const QString& l : after)
        if (!before.contains(l))
            out << QStringLiteral("+ ") + l.left(200);
    return out.join(QLatin1Char('\n')).toStdString();
}

// Runs a script on the road's database as written: on SQLite through the client's connection,
// on the ODBC road straight on the PostgreSQL test database (no dialect bridge). "" or why not.
inline QString RunOnRoad(Roads::Road road, const QString& sqlite, const QString& postgres)
{
    if (road == Roads::Road::Odbc)
        return PgTestDb::RunScript(postgres);
    QString err;
    return Module_Common::ExecQuery(sqlite, err) ? QString()
                                                 : (err.isEmpty() ? QStringLiteral("failed") : err);
}

// A trigger that refuses every insert of the job code into tbJobMaster, and its removal.
inline QString RefuseJobCode(Roads::Road road, const QString& code)
{
    return RunOnRoad(
        road,
        QStringLiteral("create trigger refuse%1 before insert on tbJobMaster when NEW.sJobCode = '%1' "
                       "begin select raise(abort, 'refused'); end")
            .arg(code),
        QStringLiteral("CREATE FUNCTION dbo.refuse%1() RETURNS trigger AS $$ BEGIN IF NEW.sJobCode = "
                       "'%1' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;\n"
                       "CREATE TRIGGER refuse%1 BEFORE INSERT ON dbo.tbJobMaster FOR EACH ROW EXECUTE "
                       "FUNCTION dbo.refuse%1();")
            .arg(code));
}
inline QString AcceptJobCode(Roads::Road road, const QString& code)
{
    return RunOnRoad(road, QStringLiteral("drop trigger refuse%1").arg(code),
                     QStringLiteral("DROP TRIGGER refuse%1 ON dbo.tbJobMaster;").arg(code));
}

} // namespace JobEntryTests
