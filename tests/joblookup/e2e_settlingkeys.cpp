// The settling windows at the keyboard alone: Alt+S, typed while a text box has the focus, sends
// the follow-up, the re-assignment and the courtesy call (the key is no letter typed into the box),
// and each window's button shows its key underlined.
#include "settlingforms.h"

#include <QToolBar>
#include <QToolButton>

namespace {

using TestSupport::WaitFor;

class SettlingKeys : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
    }
    // The caption the window's one command shows.
    static QString ButtonCaption(Form f, QWidget* w)
    {
        if (f == Form::FollowUp) {
            auto* toolbar = Control<QToolBar>(w, "Toolbar1");
            auto* button = qobject_cast<QToolButton*>(
                toolbar->widgetForAction(w->findChild<QAction*>(QStringLiteral("Toolbar1_1"))));
            return button ? button->text() : QString();
        }
        return Control<QPushButton>(w, f == Form::Assign ? "cmdUpdate" : "cmdSave")->text();
    }
};

TEST_P(SettlingKeys, AltSSendsEachSettlingWindowFromItsTextBox)
{
    const struct {
        Form form;
        const char* job;
        const char* box; // where the focus is
        const char* caption;
        const char* storedSql;
        const char* stored;
    } cases[] = {
        {Form::FollowUp, "10003", "txtMessage", "&Send",
         "select nStatus from tbJobMaster where nJobID = 10003", "0"},
        {Form::Assign, "10001", "cboIndv", "Update (&S)",
         "select sAssignToDept from tbJobMaster where nJobID = 10001", "Ben Tan"},
        {Form::Courtesy, "10002", "txtComment", "&Save",
         "select Agent from tbCourtesy where JobID = 10002 and Agent = 'Mary'", "Mary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenShown(c.form, QLatin1String(c.job));
        ASSERT_FALSE(alive.isNull());
        EXPECT_EQ(ButtonCaption(c.form, alive), QLatin1String(c.caption));
        ASSERT_TRUE(Keyboard::Focus(Control(alive, c.box)));
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(Rows(QLatin1String(c.storedSql)), QStringList{QLatin1String(c.stored)});
    }
    // The follow-up's remark is what was typed: Alt+S added no "s" to it.
    const QStringList remark = Rows(
        QStringLiteral("select sRemarks from tbJobFollowUp where nJobID = 10003 order by FollowUpIdx desc"));
    ASSERT_FALSE(remark.isEmpty());
    EXPECT_TRUE(remark.first().endsWith(QStringLiteral("Air-con fixed"))) << remark.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingKeys, Roads::Both(), Roads::Name);

} // namespace
