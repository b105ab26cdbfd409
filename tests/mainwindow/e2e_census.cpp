// The census of every window of the running program, in English and in Chinese: every editable
// box that chooses from a list takes the one type-ahead (or says why its text is typed), every
// box with a length limit keeps whole characters, and in Chinese no caption or tool-tip that has a
// Chinese text is left showing its English one. Each window is looked at on every page of its tab boxes.
#include "everywindow.h"
#include "ownwords.h"

#include "foundation/captions.h"
#include "foundation/settings.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/textboxes.h"
#include "foundation/widgets/typeahead.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <map>

namespace e2e_census {

using EveryWindow::Opening;

// The numbered texts of a caption file.
QMap<qint32, QString> CaptionFile(const QString& path)
{
    QMap<qint32, QString> texts;
    for (QString line : TestSupport::ReadFile(path).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        const qint32 n = tab > 0 && !line.startsWith(QLatin1Char('#')) ? line.left(tab).toInt(&ok) : 0;
        if (ok)
            texts.insert(n, line.mid(tab + 1));
    }
    return texts;
}

// A caption as compared: its access-key mark and the blanks around it taken off.
QString Bare(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QRegularExpression(QStringLiteral(" ?\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

// The Chinese texts of the captions, bare (a caption whose English reads the same in Chinese has
// that text in the Chinese file too).
QSet<QString> ChineseTexts()
{
    const QMap<qint32, QString> chinese =
        CaptionFile(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"));
    QSet<QString> texts;
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it)
        texts.insert(Bare(it.value()));
    return texts;
}

// Every text the database holds, trimmed: names, codes and descriptions a window shows as stored
// (read on the station's worker, as the program reads).
QSet<QString> StoredTexts()
{
    QSet<QString> texts;
    QString why;
    const bool read = TestSupport::OnStationWorker(
        [&texts](QSqlDatabase& db, QString&) {
            for (const QString& table : db.tables()) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("select * from ") + table))
                    continue;
                while (q.next())
                    for (int c = 0; c < q.record().count(); ++c)
                        if (q.value(c).typeId() == QMetaType::QString &&
                            !q.value(c).toString().trimmed().isEmpty())
                            texts.insert(q.value(c).toString().trimmed());
            }
            return true;
        },
        &why);
    EXPECT_TRUE(read) << why.toStdString();
    return texts;
}

using OwnWords::IsWords;

// The texts a person reads on the window, each named by its control.
std::vector<std::pair<QString, QString>> VisibleTexts(QWidget* window)
{
    std::vector<std::pair<QString, QString>> texts;
    auto name = [](const QObject* o) { return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName(); };
    texts.emplace_back(QStringLiteral("the title"), window->windowTitle());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisible())
            texts.emplace_back(name(l), l->text());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible())
            texts.emplace_back(name(b), b->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (g->isVisible())
            texts.emplace_back(name(g), g->title());
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        if (t->isVisible())
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    texts.emplace_back(name(t) + QStringLiteral(" tab ") + QString::number(i), t->tabText(i));
    for (QTreeWidget* list : window->findChildren<QTreeWidget*>())
        if (list->isVisible() && !list->isHeaderHidden())
            for (int c = 0; c < list->columnCount(); ++c)
                if (!list->isColumnHidden(c) && list->columnWidth(c) > 0)
                    texts.emplace_back(name(list) + QStringLiteral(" column ") + QString::number(c),
                                       list->headerItem()->text(c));
    return texts;
}

// The tool-tips a person can bring up on the window, each named by its control: those of the
// controls the window shows now and of those it shows at other times (a list behind a tab of its
// own, a button of a mode).
std::vector<std::pair<QString, QString>> ToolTips(QWidget* window)
{
    std::vector<std::pair<QString, QString>> tips;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && !w->toolTip().isEmpty())
            tips.emplace_back((w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName()) +
                                  QStringLiteral(" tool-tip"),
                              w->toolTip());
    return tips;
}

// An editable box that chooses from a list takes the type-ahead, or carries why its text is typed.
void LookAtListBoxes(QWidget* window, QStringList& found)
{
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isVisible() && box->isEditable() && !ListBoxes::HasTypeAhead(box) &&
            ListBoxes::TypedWhy(box).isEmpty())
            found << box->objectName();
}

// The boxes that carry a length limit, by window class: the length of the column each stores
// into (UTF-16 units), kept in whole characters (TextBoxes::SetWholeCharacterLimit). A box whose
// limit is taken away, or given Qt's own (maxLength, which counts units and cuts an emoji in two)
// in its place, is found by this table; a box given a limit the table does not know is found too,
// so that the table stays the list of every limited box.
const std::map<QString, std::map<QString, int>>& LimitedBoxes()
{
    static const std::map<QString, std::map<QString, int>> boxes = {
        {QStringLiteral("frmLogin"), {{QStringLiteral("txtPassword"), 20}}},
        {QStringLiteral("frmChangePassword"), {{QStringLiteral("txtNewPW"), 20}, {QStringLiteral("txtVerifyPW"), 20}}},
        {QStringLiteral("frmNewJob"), {{QStringLiteral("txtRequest"), 50}, {QStringLiteral("txtAssign"), 50}}},
        {QStringLiteral("frmNewJob2"), {{QStringLiteral("txtRequest"), 50}}},
        {QStringLiteral("frmDM"),
         {{QStringLiteral("txtRoomNo"), 50}, {QStringLiteral("txtGuestName"), 50}, {QStringLiteral("txtCheckedIn"), 50},
          {QStringLiteral("txtLanguage"), 10}, {QStringLiteral("txtLocation"), 50}, {QStringLiteral("txtLocation1"), 50}}},
        {QStringLiteral("frmEditJob"), {{QStringLiteral("txtCode"), 5}, {QStringLiteral("txtGroup"), 50}}},
        {QStringLiteral("frmEmployeeInfoMaintain"),
         {{QStringLiteral("txtFirstName"), 50}, {QStringLiteral("txtMiddleInitial"), 50},
          {QStringLiteral("txtLastName"), 50}, {QStringLiteral("txtOtherName"), 150}}},
        {QStringLiteral("frmEscalation"),
         {{QStringLiteral("txtPagerNo"), 30}, {QStringLiteral("txtPagingNumber"), 30},
          {QStringLiteral("txtDescription"), 40}, {QStringLiteral("txtGroupName"), 30},
          {QStringLiteral("txtPagingNo"), 30}, {QStringLiteral("txtPagerNo1"), 30},
          {QStringLiteral("txtStartTime1"), 6}, {QStringLiteral("txtEndTime1"), 6}, {QStringLiteral("txtStartTime"), 6},
          {QStringLiteral("txtEndTime"), 6}, {QStringLiteral("txtStartTime2"), 6}, {QStringLiteral("txtEndTime2"), 6},
          {QStringLiteral("txtJobStartTime"), 6}, {QStringLiteral("TxtJobEndTime"), 6}}},
    };
    return boxes;
}

// A limited box's limit as a person meets it: the box takes the keyboard, its text is selected
// and a paste of one letter short of the limit and an emoji goes over it; the letters stay and
// the emoji is refused whole. Ctrl+Z then gives the box back its text.
QString PasteOverTheLimit(QLineEdit* box, int units)
{
    if (!Keyboard::Focus(box))
        return QStringLiteral("cannot take the keyboard");
    const QString before = box->text();
    const QString letters(units - 1, QLatin1Char('a'));
    QApplication::clipboard()->setText(letters + QString::fromUtf8("\xF0\x9F\x98\x80"));
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
    const QString pasted = box->text();
    Keyboard::Key(Qt::Key_Z, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    if (pasted != letters)
        return QStringLiteral("a paste over the limit kept %1 of its %2 units").arg(pasted.size()).arg(units + 1);
    if (box->text() != before)
        return QStringLiteral("Ctrl+Z after the paste did not give the box back its text");
    return QString();
}

// Every single-line box of the window (shown or not): none carries Qt's own limit; a box of the
// table carries its column's length in whole characters, and keeps it when a paste goes over it
// (those shown); a box with a limit is in the table.
void LookAtLimitedBoxes(QWidget* window, QStringList& found)
{
    const auto table = LimitedBoxes().find(QString::fromLatin1(window->metaObject()->className()));
    const std::map<QString, int> limited = table == LimitedBoxes().end() ? std::map<QString, int>{} : table->second;
    for (const auto& [name, units] : limited) {
        auto* box = window->findChild<QLineEdit*>(name);
        if (!box) {
            found << name + QStringLiteral(" (not on the window)");
            continue;
        }
        if (TextBoxes::WholeCharacterLimit(box) != units)
            found << name + QStringLiteral(" (whole-character limit %1, not %2)")
                                .arg(TextBoxes::WholeCharacterLimit(box))
                                .arg(units);
        else if (box->isVisible() && box->isEnabled() && !box->isReadOnly())
            if (const QString fault = PasteOverTheLimit(box, units); !fault.isEmpty())
                found << name + QStringLiteral(" (") + fault + QLatin1Char(')');
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // A combo's own line edit is the combo's: its text is an entry of the list.
        if (qobject_cast<QComboBox*>(box->parentWidget()))
            continue;
        if (box->maxLength() < 32767)
            found << box->objectName() + QStringLiteral(" (Qt's limit of %1 units)").arg(box->maxLength());
        if (TextBoxes::WholeCharacterLimit(box) > 0 && !limited.count(box->objectName()))
            found << box->objectName() + QStringLiteral(" (a limit the census does not know)");
    }
}

// The texts a window shows as they are, which are names, not words of a language: the names the
// program's version information carries (its product and company names, shown by the splash and
// About), and the values of the station's settings file (the hotel's name on the main window's
// banner, a station's name).
QSet<QString> Names(const QString& settingsFile)
{
    const Module_Main::VersionInfo info = Module_Main::ProgramVersion();
    QSet<QString> names{info.ProductName, info.CompanyName};
    for (const QString& line : TestSupport::ReadFile(settingsFile).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !line.trimmed().startsWith(QLatin1Char('[')))
            names.insert(line.mid(equals + 1).trimmed());
    }
    names.remove(QString());
    return names;
}

// The texts the census lets through in Chinese: the captions' Chinese texts, the texts the
// database holds, and names (Names).
struct NotEnglish {
    QSet<QString> captions;
    QSet<QString> stored;
    QSet<QString> names;
};

// Whether a text is a version title: the program's name and version ("<major.minor.revision>"),
// and the station's name after it, which the main window and the report menu set as they load,
// in English in either language (the language library has no text of its own for it).
bool IsVersionTitle(const QString& bare)
{
    static const QRegularExpression version(
        QStringLiteral("^\\S+ .* version  <\\d+\\.\\d+\\.\\d+>( - Station .+)?$"));
    return version.match(bare).hasMatch();
}

// Whether a text is a path of a file or folder that is there (a folder chosen to pick pictures
// from): a name of the file system, shown as it is.
bool IsPath(const QString& bare) { return QDir::isAbsolutePath(bare) && QFileInfo::exists(bare); }

// Whether a text is stored data: a text the database holds, or stored texts and numbers joined
// by hyphens ("001 - Housekeeping", "G20000 - John Smith"), each "&" of a name shown as "&&".
bool IsStored(const QString& bare, const QSet<QString>& stored)
{
    static const QRegularExpression hyphen(QStringLiteral("\\s*-\\s*"));
    if (stored.contains(bare))
        return true;
    const QStringList parts = bare.split(hyphen, Qt::SkipEmptyParts);
    return parts.size() > 1 && std::all_of(parts.cbegin(), parts.cend(), [&stored](const QString& part) {
               return stored.contains(part) || !IsWords(part);
           });
}

// In Chinese, a visible text or tool-tip that is words (IsWords) is a caption's Chinese text, a text
// the designed window gives in English (OwnWords::IsDesigned), stored data (IsStored), a name
// (Names), a version title (IsVersionTitle) or a path (IsPath); else the window shows it in English.
void LookAtCaptions(QWidget* window, const NotEnglish& allowed, QStringList& found)
{
    std::vector<std::pair<QString, QString>> texts = VisibleTexts(window);
    for (auto& tip : ToolTips(window))
        texts.push_back(std::move(tip));
    for (const auto& [control, text] : texts) {
        const QString bare = Bare(text);
        if (OwnWords::EnglishOnly(bare) && !allowed.captions.contains(bare) && !IsStored(bare, allowed.stored) &&
            !allowed.names.contains(bare) && !IsVersionTitle(bare) && !IsPath(bare))
            found << control + QStringLiteral(" \"") + text + QLatin1Char('"');
    }
}

// The access keys a window offers as it stands: each control on show whose caption marks one (a
// button, a label that takes the keyboard to its box, a frame, a tab, a menu of the menu bar), by
// control, with the key.
std::vector<std::pair<QString, QKeySequence>> AccessKeysShown(QWidget* window)
{
    std::vector<std::pair<QString, QKeySequence>> keys;
    auto add = [&keys](const QString& control, const QString& caption) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            keys.emplace_back(control, key);
    };
    auto shown = [window](const QWidget* w) { return w->isVisible() && w->window() == window; };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shown(b))
            add(b->objectName(), b->text());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (shown(l) && l->buddy())
            add(l->objectName(), l->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (shown(g))
            add(g->objectName(), g->title());
    for (QTabBar* t : window->findChildren<QTabBar*>())
        if (shown(t))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i) && t->isTabEnabled(i))
                    add(t->objectName() + QStringLiteral(" tab ") + QString::number(i), t->tabText(i));
    for (QMenuBar* m : window->findChildren<QMenuBar*>())
        if (shown(m))
            for (QAction* a : m->actions())
                if (a->isVisible())
                    add(QStringLiteral("menu ") + a->text(), a->text());
    return keys;
}

// The editors: windows whose commands (Add, Update, Delete, Assign, Print ...) are buttons.
bool IsEditor(const QWidget* window)
{
    static const char* const editors[] = {"frmDivert",     "frmEscalation",     "frmAssignRoom",
                                          "frmEditJob",    "frmAdhocSpeedDial", "frmScheduleJob",
                                          "frmRADatabase", "frmItemCatalogue",  "frmDMCodeInput"};
    return std::any_of(std::begin(editors), std::end(editors),
                       [window](const char* name) { return window->inherits(name); });
}

// No two controls on show share an access key; in an editor every command button on show has one
// (*editors counts the editors' pages looked at).
void LookAtAccessKeys(QWidget* window, QStringList& found, int* editors)
{
    std::map<QKeySequence, QStringList> byKey;
    for (const auto& [control, key] : AccessKeysShown(window))
        byKey[key] << control;
    for (const auto& [key, controls] : byKey)
        if (controls.size() > 1)
            found << key.toString() + QStringLiteral(" for ") + controls.join(QStringLiteral(" and "));
    if (!IsEditor(window))
        return;
    ++*editors;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && QKeySequence::mnemonic(b->text()).isEmpty())
            found << b->objectName() + QStringLiteral(" \"") + b->text() +
                         QStringLiteral("\" has no access key");
}

// What a box shows (its text, its entry), for any box a person types into.
QString BoxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText() + QLatin1Char('#') + QString::number(combo->currentIndex());
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        return spin->text();
    return QString();
}

// The boxes of the window a person can type into now (the line edit of a combo or of a date box
// is that box's).
QList<QWidget*> TypedBoxes(QWidget* window)
{
    QList<QWidget*> boxes;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != window || w->focusPolicy() == Qt::NoFocus)
            continue;
        const bool inner =
            qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget());
        const bool editable =
            (qobject_cast<QLineEdit*>(w) && !inner && !static_cast<QLineEdit*>(w)->isReadOnly()) ||
            qobject_cast<QComboBox*>(w) ||
            (qobject_cast<QPlainTextEdit*>(w) && !static_cast<QPlainTextEdit*>(w)->isReadOnly()) ||
            (qobject_cast<QTextEdit*>(w) && !static_cast<QTextEdit*>(w)->isReadOnly()) ||
            (qobject_cast<QAbstractSpinBox*>(w) && !static_cast<QAbstractSpinBox*>(w)->isReadOnly());
        if (editable)
            boxes << w;
    }
    return boxes;
}

// In every box a person types into, Alt and a letter that is no access key of the window leaves
// the box as it was (and rings the bell); *tried counts the boxes.
void LookAtAltChords(QWidget* window, QStringList& found, int* tried)
{
    QSet<int> taken;
    for (const auto& [control, key] : AccessKeysShown(window))
        taken.insert(key[0].key());
    int letter = 0;
    for (const char c : {'Q', 'J', 'K', 'Z', 'X', 'W', 'V', 'Y', 'G', 'B', 'H', 'O', 'I'})
        if (!taken.contains(c)) {
            letter = c;
            break;
        }
    if (letter == 0) {
        found << QStringLiteral("no letter is free of the window's access keys");
        return;
    }
    for (QWidget* box : TypedBoxes(window)) {
        if (!Keyboard::Focus(box))
            continue;
        ++*tried;
        QCoreApplication::processEvents();
        const QString before = BoxText(box);
        const int bells = ListTypeAhead::BellsRung();
        Keyboard::Key(Qt::Key(letter), Qt::AltModifier);
        QCoreApplication::processEvents();
        if (BoxText(box) != before)
            found << box->objectName() + QStringLiteral(" took Alt+") + QChar(letter) +
                         QStringLiteral(" as \"") + BoxText(box) + QLatin1Char('"');
        else if (ListTypeAhead::BellsRung() == bells)
            found << box->objectName() + QStringLiteral(" rang no bell for Alt+") + QChar(letter);
    }
}

std::string Joined(QStringList list)
{
    list.removeDuplicates();
    return list.join(QStringLiteral(", ")).toStdString();
}

class Census : public EveryWindow::RunningProgram {
protected:
    // The program starts in Chinese: the main window takes its tabs' captions as it loads, and a
    // language chosen later re-captions its menus and toolbar only (a window keeps what it loaded
    // with), so the main window is seen in Chinese as a station started in Chinese shows it.
    // The Chinese texts are the program folder's, as the demo supplies them.
    void AtLogin(QWidget* dialog) override
    {
        // The login's limited boxes, as it waits for the operator (no paste: the login types on).
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
            const auto limited = LimitedBoxes().at(QStringLiteral("frmLogin"));
            const int units = limited.count(box->objectName()) ? limited.at(box->objectName()) : 0;
            if (box->maxLength() < 32767 || TextBoxes::WholeCharacterLimit(box) != units)
                atLogin_ << box->objectName();
        }
        QDir().mkpath(Path(QStringLiteral("Lang")));
        EXPECT_TRUE(QFile::copy(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"),
                                Path(QStringLiteral("Lang/captions.txt"))));
        Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"),
                                     QStringLiteral("10000"));
    }

    void SetUp() override
    {
        RunningProgram::SetUp();
        if (HasFatalFailure())
            return;
        Module_Main::ReleaseLangObject();
        ASSERT_TRUE(Module_Main::CreateLangObject());
    }

    // Visits every window in English, then in Chinese, and looks at each page of each; what was
    // found, by language and window.
    std::map<std::string, QStringList> EveryWindowInBothLanguages(
        const std::function<void(QWidget*, bool chinese, QStringList&)>& look)
    {
        return EveryWindowIn({false, true}, look);
    }
    // The same in English only, for what does not depend on the language.
    std::map<std::string, QStringList> EveryWindowInOneLanguage(
        const std::function<void(QWidget*, bool chinese, QStringList&)>& look)
    {
        return EveryWindowIn({false}, look);
    }
    std::map<std::string, QStringList> EveryWindowIn(
        std::initializer_list<bool> languages, const std::function<void(QWidget*, bool chinese, QStringList&)>& look)
    {
        std::map<std::string, QStringList> found;
        for (const bool chinese : languages) {
            if (chinese)
                main_->mnuLangChinese->trigger();
            else
                main_->mnuLangEnglish->trigger();
            QApplication::processEvents();
            const std::string language = chinese ? "in Chinese, " : "in English, ";
            {
                QStringList here;
                EveryWindow::ForEachPage(main_, [&] { look(main_, chinese, here); });
                if (!here.isEmpty())
                    found[language + "main window"] = here;
            }
            for (const Opening& o : Openings()) {
                QStringList here;
                const bool shown =
                    Visit(o, [&](QWidget* w) { EveryWindow::ForEachPage(w, [&] { look(w, chinese, here); }); });
                if (!shown) {
                    ADD_FAILURE() << o.name << " never showed; boxes: "
                                  << MsgBoxSeam::ShownTexts().join(';').toStdString();
                    MsgBoxSeam::Clear();
                    continue;
                }
                if (!here.isEmpty())
                    found[language + o.name] = here;
            }
        }
        main_->mnuLangEnglish->trigger();
        return found;
    }
    static void ExpectNone(const std::map<std::string, QStringList>& found)
    {
        for (const auto& [window, controls] : found)
            ADD_FAILURE() << window << ": " << Joined(controls);
    }

    QStringList atLogin_; // the login's limited boxes not as the census expects them
};

// Every editable box that chooses from a list, on every window, takes the one type-ahead, or is a
// box whose text is typed (and says why).
TEST_F(Census, EveryListBoxTakesTheTypeAhead)
{
    ExpectNone(
        EveryWindowInBothLanguages([](QWidget* w, bool, QStringList& found) { LookAtListBoxes(w, found); }));
}

// Every box with a length limit keeps whole characters: the login's, and each window's on every
// page (LookAtLimitedBoxes).
TEST_F(Census, EveryLimitedBoxKeepsWholeCharacters)
{
    QSet<QString> seen{QStringLiteral("frmLogin")};
    std::map<std::string, QStringList> found =
        EveryWindowInOneLanguage([&seen](QWidget* w, bool, QStringList& here) {
            seen.insert(QString::fromLatin1(w->metaObject()->className()));
            LookAtLimitedBoxes(w, here);
        });
    if (!atLogin_.isEmpty())
        found["login"] = atLogin_;
    ExpectNone(found);
    // A window of the table the walk never came to would pass unseen.
    for (const auto& [window, boxes] : LimitedBoxes())
        EXPECT_TRUE(seen.contains(window)) << window.toStdString() << " was never looked at";
}

// In Chinese, every visible text and tool-tip that is words is shown in Chinese (LookAtCaptions:
// numbers, dates, capital abbreviations, stored data, names, version titles and paths are not words
// of a language; the designed windows' English texts stay English).
TEST_F(Census, EveryCaptionIsShownInTheChosenLanguage)
{
    const NotEnglish allowed{ChineseTexts(), StoredTexts(), Names(Path(QStringLiteral("VADazuze.ini")))};
    ASSERT_FALSE(allowed.captions.isEmpty());
    ASSERT_FALSE(allowed.stored.isEmpty());
    ExpectNone(EveryWindowInBothLanguages([&allowed](QWidget* w, bool chinese, QStringList& found) {
        if (chinese)
            LookAtCaptions(w, allowed, found);
    }));
}

// Every control on show has an access key of its own in its window, in English and in Chinese,
// and every command button of an editor has one (Add, Update, Delete, Assign ...).
TEST_F(Census, EveryAccessKeyIsTheOnlyOneInItsWindow)
{
    int editors = 0;
    ExpectNone(EveryWindowInBothLanguages(
        [&editors](QWidget* w, bool, QStringList& found) { LookAtAccessKeys(w, found, &editors); }));
    // The nine editors, with the pages of Mobile and Assign Room, in both languages.
    EXPECT_GE(editors, 2 * 11);
}

// An Alt chord that is no access key of the window types nothing into any box of any window: the
// bell rings and the box stays as it was.
TEST_F(Census, AnAltChordTypesNothingInAnyBox)
{
    int tried = 0;
    ExpectNone(EveryWindowInOneLanguage(
        [&tried](QWidget* w, bool, QStringList& found) { LookAtAltChords(w, found, &tried); }));
    EXPECT_GT(tried, 200) << "the census reached too few boxes";
}

} // namespace e2e_census
