#pragma once
// The end-to-end ground of the housekeeping windows: the demo hotel (with its housekeeping
// rows), the call-center server stand-in and a loaded server link, the web endpoint stand-in
// serving photos from www/ of the test's folder, the report files in the program folder, and
// message boxes answered in advance. The operator's hands: find a control by name, choose a
// combo entry, click list rows, click buttons, paste text. On either database road: a fixture
// sets road_ before SetUp (HousekeepingRoadFixture takes it from the test parameter); Direct
// and Trap then act on the database of that road.
#include "../serverlink/linkfixture.h"
#include "keyboard.h"
#include "pgtestdb.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "reports/reportwindows.h"
#include "routingconfig/frmescalation.h"
#include "standins/httpendpoint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class HousekeepingFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
        QDir().mkpath(Path(QStringLiteral("www")));
        web_.SetRoot(Path(QStringLiteral("www")));
        ASSERT_NE(web_.Listen(), 0);
        Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(web_.Port());
        Globals::SocketForm = link_.get();
        Globals::User.UserDept = QStringLiteral("Call Centre");
        QString err;
        ASSERT_TRUE(Reports::InstallReportFiles(dir_.path(), err)) << err.toStdString();
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, server_.get(),
                         [this](const QString& frame) { frames_ << frame; });
    }
    void TearDown() override
    {
        CloseTopLevels();
        Globals::SocketForm = nullptr;
        MsgBoxSeam::Enable(false);
        LinkFixture::TearDown();
    }

    static void CloseTopLevels()
    {
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() || w->inherits("frmPrint"))
                open << w;
        for (const QPointer<QWidget>& w : open)
            if (w)
                delete w.data();
        QApplication::processEvents();
    }

    template <typename T = QWidget>
    static T* Control(QWidget* window, const char* name)
    {
        T* c = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void Click(QWidget* window, const char* name)
    {
        auto* b = Control<QAbstractButton>(window, name);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible()) << name << " is hidden";
        // A radio button takes clicks on its mark and caption only.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    // Chooses the combo entry with this text as a click on it would.
    static void Choose(QWidget* window, const char* name, const QString& entry)
    {
        auto* c = Control<QComboBox>(window, name);
        ASSERT_NE(c, nullptr);
        const int i = c->findText(entry);
        ASSERT_GE(i, 0) << name << ": no entry " << entry.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // The texts of one column of a list, in list order.
    static QStringList Column(QWidget* window, const char* list, int column)
    {
        QStringList out;
        auto* l = Control<QTreeWidget>(window, list);
        if (!l)
            return out;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(column);
        return out;
    }
    static QTreeWidgetItem* Row(QWidget* window, const char* list, int column, const QString& text)
    {
        auto* l = Control<QTreeWidget>(window, list);
        if (!l)
            return nullptr;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(column) == text)
                return l->topLevelItem(i);
        ADD_FAILURE() << list << ": no row " << text.toStdString();
        return nullptr;
    }
    // Clicks a list row (selecting it alone).
    static void ClickRow(QWidget* window, const char* list, int column, const QString& text)
    {
        QTreeWidgetItem* item = Row(window, list, column, text);
        ASSERT_NE(item, nullptr);
        auto* l = item->treeWidget();
        // The cell of the column named: a wide row's middle may lie beyond the list's view.
        const QModelIndex cell = l->model()->index(l->indexOfTopLevelItem(item), column);
        l->scrollTo(cell);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(cell).center());
    }

    // Runs a statement on a connection of its own (another station's write), on the road's
    // database.
    void Direct(const QString& sql)
    {
        const QString why = Roads::RunElsewhere(road_, dbFile_, sql);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    // A trigger that makes the database refuse the statement when a row meets the condition
    // (NEW.x / OLD.x), on the road's database.
    void Trap(const QString& name, const QString& event, const QString& table, const QString& condition)
    {
        if (road_ == Roads::Road::Odbc) {
            const QString why = PgTestDb::RunScript(
                QStringLiteral("CREATE OR REPLACE FUNCTION dbo.olv_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ "
                               "BEGIN RAISE EXCEPTION 'refused by the test'; END $$;\n"
                               "CREATE TRIGGER %1 BEFORE %2 ON dbo.%3 FOR EACH ROW WHEN (%4) EXECUTE FUNCTION "
                               "dbo.olv_refuse();\n")
                    .arg(name, event, table, condition));
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            return;
        }
        Direct(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW WHEN %4 BEGIN SELECT RAISE(ABORT, "
                              "'refused by the test'); END")
                   .arg(name, event, table, condition));
    }
    void Untrap(const QString& name, const QString& table)
    {
        Direct(road_ == Roads::Road::Odbc ? QStringLiteral("DROP TRIGGER %1 ON dbo.%2").arg(name, table)
                                          : QStringLiteral("DROP TRIGGER %1").arg(name));
    }

    // Pastes the text into a line edit (or an editable combo's) in place of what it held, as
    // an operator's Ctrl+V does: what no key can type (control characters) arrives too.
    static void Paste(QWidget* control, const QString& text)
    {
        QLineEdit* edit = qobject_cast<QLineEdit*>(control);
        if (!edit)
            if (auto* combo = qobject_cast<QComboBox*>(control))
                edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr) << control->objectName().toStdString() << " takes no text";
        ASSERT_TRUE(Keyboard::Focus(control));
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(text);
        QTest::keySequence(Keyboard::Focused(), QKeySequence::Paste);
        if (edit->text() != text.left(edit->maxLength())) {
            // A platform without a clipboard: the same insertion a paste makes.
            edit->selectAll();
            edit->insert(text);
        }
    }

    QStringList Rows(const QString& sql)
    {
        return TestSupport::DbRows(sql);
    }

    // A supervisor's change of a paging directory entry: its row (by name) clicked in the
    // directory window, each box retyped, Update pressed; the window closed after.
    void UpdateInDirectory(const QString& name, const QList<QPair<const char*, QString>>& typed)
    {
        const QString user = Globals::User.UserID;
        Globals::User.UserID = QStringLiteral("admin"); // the directory's edit right
        {
            frmEscalation w;
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            ClickRow(&w, "lstGroupPage", 4, name);
            for (const auto& [box, text] : typed)
                Keyboard::Retype(Control<QLineEdit>(&w, box), text);
            Click(&w, "cmdUpdate");
        }
        Globals::User.UserID = user;
    }

    // The text of a print-out rendered to PDF, blanks squeezed ("" after a failure).
    QString PrintOutText(const Reports::PrintRequest& request)
    {
        const QString pdf = Path(QStringLiteral("printout.pdf"));
        QString err;
        EXPECT_TRUE(Reports::RenderPrintOutToPdf(request, pdf, err)) << err.toStdString();
        return PdfText(pdf);
    }
    QString NumberedReportText(const Reports::ReportRequest& request)
    {
        const QString pdf = Path(QStringLiteral("report.pdf"));
        QString err;
        EXPECT_TRUE(Reports::RenderNumberedReportToPdf(request, pdf, err)) << err.toStdString();
        return PdfText(pdf);
    }
    static QString PdfText(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QString();
        static const QRegularExpression space(QStringLiteral("\\s+"));
        return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC)
            .replace(space, QStringLiteral(" "));
    }

    // Saves the window's picture when OLV_SCREENSHOT_DIR names a folder.
    static void Screenshot(QWidget* w, const QString& file)
    {
        const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
        if (folder.isEmpty())
            GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + file));
    }

    QString Today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    // Opens a window as its menu entry does and waits until it is shown (null when none came).
    template <typename W>
    static W* OpenShown(void (*open)(), W* (*get)())
    {
        open();
        W* w = get();
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    HttpEndpoint web_;
    QStringList frames_;
};

// A housekeeping fixture on the road of its test parameter.
class HousekeepingRoadFixture : public HousekeepingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        HousekeepingFixture::SetUp();
    }
};

// The texts an operator may type or paste into any text control of the housekeeping windows:
// quotes, the frame separator, the protocol's control characters, SQL fragments and pattern
// characters, a text of 1,000 characters, a date in the desktop database's literal form and
// Chinese text. None starts or ends with a blank (the windows trim what they store).
struct HostileText {
    const char* name;
    QString text;
};
inline QList<HostileText> HostileTexts()
{
    QString control;
    for (char16_t c = 2; c <= 6; ++c)
        control += QStringLiteral("x") + QChar(c);
    control += QStringLiteral("x");
    QString thousand;
    for (int i = 0; thousand.size() < 1000; ++i)
        thousand += QStringLiteral("Ward%1'\"-").arg(i % 10);
    thousand.truncate(1000);
    thousand[999] = QLatin1Char('Z');
    return {{"Quotes", QStringLiteral("O'Brien's \"quiet\" room")},
            {"Bar", QStringLiteral("left|right")},
            {"ControlCharacters", control},
            {"DropTable", QStringLiteral("'; DROP TABLE Room; --")},
            {"Percent", QStringLiteral("50% off")},
            {"Underscore", QStringLiteral("a_b")},
            {"Brackets", QStringLiteral("[a]")},
            {"ThousandCharacters", thousand},
            {"DesktopDate", QStringLiteral("#01/02/2024#")},
            {"Chinese", QStringLiteral("客房清洁")}};
}
