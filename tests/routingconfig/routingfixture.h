#pragma once
// The ground of the routing editors' end-to-end tests: a temporary program folder, a fresh
// demo hotel database as the call-center database on either database road (the SQLite file,
// or PostgreSQL through ODBC with SQLServer = 1), the web endpoint stand-in on a free loopback
// port as the URL setting, and message boxes answered in advance. The operator's hands: find a
// control by name, type or paste, click a list row, click a button.
#include "keyboard.h"
#include "roads.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "standins/httpendpoint.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class RoutingFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(road_);
        dbFile_ = Path(QStringLiteral("hotel.db"));
        const QString why = Roads::MakeDemoHotel(road_, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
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
        return TestSupport::DbRows(sql);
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

    // A trigger that refuses every statement of the event on the table whose row meets the
    // condition (OLD./NEW. names), on the fixture's road.
    void Refuse(const QString& event, const QString& table, const QString& condition)
    {
        if (road_ == Roads::Road::SQLite) {
            QString err;
            ASSERT_TRUE(Module_Common::ExecQuery(
                QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 FOR EACH ROW WHEN %3 BEGIN "
                               "SELECT RAISE(ABORT, 'refused by the test'); END")
                    .arg(table, event, condition),
                err))
                << err.toStdString();
            return;
        }
        const QString why = PgTestDb::RunScript(
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION dbo.olv_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN RAISE EXCEPTION 'refused by the test'; END $$;\n"
                "CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON dbo.%1 FOR EACH ROW WHEN (%3) EXECUTE "
                "FUNCTION dbo.olv_refuse();\n")
                .arg(table, event, condition));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    // The road of the test: set before SetUp (a parameterised fixture takes its parameter).
    Roads::Road road_ = Roads::Road::SQLite;
    QString dbFile_;
    HttpEndpoint endpoint_;
};

// A routing fixture run once on each database road:
//   INSTANTIATE_TEST_SUITE_P(Roads, X, Roads::Both(), Roads::Name);
// A SetUp of a derived fixture checks IsSkipped() || HasFatalFailure() after this one's.
class RoadRoutingFixture : public RoutingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        RoutingFixture::SetUp();
    }
    bool OnOdbc() const { return road_ == Roads::Road::Odbc; }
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

    // Replaces a box's (or an editable combo's) text by typing, at the focused control.
    void Type(const char* name, const QString& text) const { Keyboard::Retype(Box(name), text); }
    void TypeCombo(const char* name, const QString& text) const { Keyboard::Retype(Combo(name), text); }
    // Replaces a box's (or an editable combo's) text by pasting: what the keyboard cannot type
    // (control characters) reaches the box as an operator's paste brings it.
    void Paste(const char* name, const QString& text) const
    {
        if (!Keyboard::Focus(Control(name)))
            return;
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_Delete);
        QGuiApplication::clipboard()->setText(text);
        Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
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

// A road fixture that opens one editor window of its own at a time, deleted after the test.
class OwnedWindowFixture : public RoadRoutingFixture {
protected:
    void TearDown() override
    {
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    template <typename W>
    Hands<W> Open()
    {
        auto* w = new W();
        window_.reset(w);
        w->resize(1100, 640);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return Hands<W>{w};
    }
    std::unique_ptr<QWidget> window_;
};
