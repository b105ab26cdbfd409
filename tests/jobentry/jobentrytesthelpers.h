#pragma once
// What the job-entry tests share: an operator's hands on a window (controls by name, typing,
// Enter, double-clicks), the modal windows they answer while they are open, and a demo hotel
// database to read back.
#include "foundation/database.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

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

    void Type(QWidget* box, const QString& text) const { QTest::keyClicks(box, text); }
    void Enter(QWidget* box) const { QTest::keyClick(box, Qt::Key_Return); }
    void Retype(QLineEdit* box, const QString& text) const
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        Type(box, text);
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
        quantity->setFocus();
        quantity->selectAll();
        Type(quantity, qty);
        Enter(quantity);
        Type(Control<QPlainTextEdit>("txtOthers"), others);
        Enter(Control<QPlainTextEdit>("txtOthers"));
        Enter(Combo("cboIndv")->lineEdit());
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
    QStringList rows;
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(sql, rs, err))
        return rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << rs.Text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace JobEntryTests
