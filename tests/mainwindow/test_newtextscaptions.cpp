// The words the program says in boxes and status lines, in the chosen language: with Chinese
// chosen, the list boxes' refusals, the job-entry forms' "no item" and code and runner words, the
// follow-up's waiting line, its lock-wait words and a job changed at another station are Chinese;
// with English chosen they read as before.
#include "foundation/captions.h"
#include "foundation/globals.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/typeahead.h"
#include "jobentry/newjobrules.h"
#include "joblookup/jobchangecheck.h"
#include "keyboard.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace test_newtextscaptions {

bool HasHan(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

class WordsInTheChosenLanguage : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        QDir().mkpath(Path(QStringLiteral("Lang")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"),
                                Path(QStringLiteral("Lang/captions.txt"))));
        Module_Main::ReleaseLangObject();
        ASSERT_TRUE(Module_Main::CreateLangObject());
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
    }
    void TearDown() override
    {
        Globals::Workstation.Language = 0;
        MsgBoxSeam::Enable(false);
        Module_Main::ReleaseLangObject();
        ProgramFolderFixture::TearDown();
    }

    struct Said {
        const char* what;
        std::function<QString()> text;
        const char* english; // how the English reading begins
    };
    static std::vector<Said> Words()
    {
        JobChangeCheck::State seen;
        seen.read = true;
        seen.found = true;
        JobChangeCheck::State now = seen;
        now.found = false;
        return {
            {"a text no entry names, at a save", [] { return ListBoxes::UnmatchedText(QStringLiteral("Zed")); },
             "No entry of the list begins with \"Zed\", so nothing was saved."},
            {"Enter on an empty box", [] { return ListTypeAhead::NobodyChosenText(QString()); },
             "The box is empty, so nothing was chosen."},
            {"Enter on a box no entry continues", [] { return ListTypeAhead::NobodyChosenText(QStringLiteral("Zed")); },
             "No entry begins with \"Zed\", so nothing was chosen."},
            {"Send with no item", [] { return NewJobRules::NoItemText(); }, "No item is in the list yet"},
            {"the code box names no code", [] { return NewJobRules::MatchesNoEntryText(true, QStringLiteral("9x")); },
             "No job code begins with \"9x\""},
            {"the runner box names nobody", [] { return NewJobRules::MatchesNoEntryText(false, QStringLiteral("Zed")); },
             "No runner's name begins with \"Zed\""},
            {"the follow-up's waiting line", [] { return JobChangeCheck::WaitingText(); }, "Waiting for another station"},
            {"a job changed at another station",
             [seen, now] { return JobChangeCheck::Describe(10001, seen, now, {}); },
             "Job 10001 was changed at another station after this window opened: the job is no longer there."},
        };
    }
};

TEST_F(WordsInTheChosenLanguage, EveryNewTextIsChineseInChinese)
{
    for (const Said& s : Words()) {
        SCOPED_TRACE(s.what);
        Globals::Workstation.Language = 0;
        const QString english = s.text();
        EXPECT_TRUE(english.startsWith(QString::fromUtf8(s.english))) << english.toStdString();
        Globals::Workstation.Language = 10000;
        const QString chinese = s.text();
        EXPECT_TRUE(HasHan(chinese)) << chinese.toStdString();
    }
}

// Enter on an emptied list box, at the keyboard, in Chinese: the box says so in Chinese.
TEST_F(WordsInTheChosenLanguage, EnterOnAnEmptiedListBoxSaysSoInChinese)
{
    Globals::Workstation.Language = 10000;
    QWidget window;
    auto* box = new QComboBox(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    box->addItems({QStringLiteral("Aisha Rahman"), QStringLiteral("Chloe Lim")});
    ListBoxes::Fit({box}, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(Keyboard::Focus(box));
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Type(QStringLiteral("c"));
    ASSERT_EQ(box->currentText(), QStringLiteral("Chloe Lim"));
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_Backspace);
    Keyboard::Enter();
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(HasHan(MsgBoxSeam::ShownTexts().first())) << MsgBoxSeam::ShownTexts().first().toStdString();
}

} // namespace test_newtextscaptions
