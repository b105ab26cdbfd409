#pragma once
// The ground of the routing editors' end-to-end tests: a temporary program folder, a fresh
// demo hotel database as the call-center database, the web endpoint stand-in on a free
// loopback port as the URL setting, and message boxes answered in advance. The operator's
// hands: find a control by name, type, click a list row, click a button.
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "standins/httpendpoint.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

class RoutingFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        dbFile_ = Path(QStringLiteral("hotel.db"));
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(dbFile_)) << "the demo database could not be made";
        Globals::Workstation.SQLServer = false;
        Globals::Workstation.DataSource = dbFile_;
        Globals::User.UserID = QStringLiteral("admin");
        StartEndpoint();
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
    }
    void TearDown() override
    {
        MsgBoxSeam::Enable(false);
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    void StartEndpoint()
    {
        const quint16 port = endpoint_.Listen();
        ASSERT_NE(port, 0);
        Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

    // The rows of a query, each as its fields joined by "|".
    static QStringList Rows(const QString& sql)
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
    static QString Value(const QString& sql) { return Rows(sql).value(0).section(QLatin1Char('|'), 0, 0); }

    // The notices the endpoint received, as "action|maid_id|old_maid_id".
    QStringList Notices() const
    {
        QStringList out;
        for (const HttpEndpoint::Post& p : endpoint_.Posts())
            out << p.Field(QStringLiteral("action")) + QLatin1Char('|') + p.Field(QStringLiteral("maid_id")) +
                       QLatin1Char('|') + p.Field(QStringLiteral("old_maid_id"));
        return out;
    }

    QStringList LogLines() const { return TodaysLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    QString dbFile_;
    HttpEndpoint endpoint_;
};

// The operator's hands on one window.
template <typename W>
struct Hands {
    W* w;

    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        T* c = w->template findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QLineEdit* Box(const char* name) const { return Control<QLineEdit>(name); }
    QComboBox* Combo(const char* name) const { return Control<QComboBox>(name); }
    QTreeWidget* List(const char* name) const { return Control<QTreeWidget>(name); }
    QAbstractButton* Button(const char* name) const { return Control<QAbstractButton>(name); }

    // Replaces a box's text by typing.
    void Type(const char* name, const QString& text) const
    {
        QLineEdit* box = Box(name);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void TypeCombo(const char* name, const QString& text) const
    {
        QComboBox* c = Combo(name);
        c->lineEdit()->selectAll();
        QTest::keyClick(c->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(c->lineEdit(), text);
    }
    void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }

    // The row whose column holds the text (null when none).
    QTreeWidgetItem* Row(const char* list, int column, const QString& text) const
    {
        QTreeWidget* l = List(list);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(column) == text)
                return l->topLevelItem(i);
        return nullptr;
    }
    // Clicks a row (a plain click selects it alone; with Ctrl it joins the selection).
    void ClickRow(const char* list, QTreeWidgetItem* row, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        ASSERT_NE(row, nullptr);
        QTreeWidget* l = List(list);
        l->scrollToItem(row);
        const QRect rect = l->visualItemRect(row);
        // A visible column of the row: the hidden ones have no width.
        int x = rect.left() + 2;
        for (int c = 0; c < l->columnCount(); ++c)
            if (!l->isColumnHidden(c) && l->columnWidth(c) > 4) {
                x = l->header()->sectionViewportPosition(c) + 3;
                break;
            }
        QTest::mouseClick(l->viewport(), Qt::LeftButton, mods, QPoint(x, rect.center().y()));
    }
    void ClickRow(const char* list, int column, const QString& text,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        ClickRow(list, Row(list, column, text), mods);
    }
    // The texts of a column, in list order.
    QStringList Column(const char* list, int column) const
    {
        QStringList out;
        QTreeWidget* l = List(list);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(column);
        return out;
    }
};
