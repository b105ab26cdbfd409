// The query window's list boxes at a location search, driven by keys and the clipboard as a
// person does: a property or floor typed that begins an entry completes to it (Enter chooses it
// and lists its floors and locations) and the search runs for what the boxes show; a property or
// floor that names no entry is refused in words naming the box, and no query is sent (the text
// stays in the box with the keyboard). The location is a typed box: a text that begins a location
// completes to it, and any other text is searched as typed. On both database roads.
#include "keyboard.h"
#include "listboxkeys.h"
#include "lookupfixture.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/sharedwindows.h"
#include "joblookup/frmquery.h"

#include <QToolButton>

namespace e2e_querylistboxes {

using ListBoxKeys::By;

using ListBoxKeys::Typed;

struct Case {
    const char* name;
    Typed property;
    Typed floor;
    Typed location;
    const char* label;    // the box refused by name; nullptr: the search runs
    const char* searched; // what the query sent holds
};

const Case kCases[] = {
    {"all three typed", {"cboChooseProperty", "har", By::Keys, "Harbour Tower"}, {"cboFloor", "g", By::Keys, "G"},
     {"cboLocation", "1l01", By::Keys, "1L01-Main Lobby"}, nullptr, "1L01"},
    {"property and location pasted in small letters", {"cboChooseProperty", "garden", By::Paste, "Garden Wing"},
     {"cboFloor", "*", By::Keys, "*"}, {"cboLocation", "2l02", By::Paste, "2L02-Spa Reception"}, nullptr, "2L02"},
    {"location not listed, searched as typed", {"cboChooseProperty", "h", By::Keys, "Harbour Tower"},
     {"cboFloor", "1", By::Keys, "1"}, {"cboLocation", "Xcafe", By::Keys, "Xcafe"}, nullptr, "Xcafe"},
    {"property no entry names", {"cboChooseProperty", "Nowhere", By::Keys, "Nowhere"}, {}, {}, "Property",
     nullptr},
    {"floor no entry names", {"cboChooseProperty", "har", By::Keys, "Harbour Tower"},
     {"cboFloor", "Q9", By::Paste, "Q9"}, {"cboLocation", "1l01", By::Keys, "1L01-Main Lobby"}, "Floor", nullptr},
};

class QueryListBoxes : public RoadLookupFixture {
protected:
    // Select all, then the text typed or pasted; Enter when the box then shows one of its
    // entries, as a person chooses it.
    static void Put(QWidget* w, const Typed& t)
    {
        if (!t.box)
            return;
        auto* box = Control<QComboBox>(w, t.box);
        ASSERT_NE(box, nullptr);
        ListBoxKeys::Put(box, QLatin1String(t.text), t.by);
        EXPECT_EQ(box->currentText(), QLatin1String(t.shown)) << t.box;
        if (box->findText(box->currentText()) >= 0 && QLatin1String(t.box) != QLatin1String("cboLocation"))
            Keyboard::Enter();
    }
    QStringList QueriesSent() const
    {
        QStringList out;
        for (const clsMsgFmt& m : Frames(QStringLiteral("MSGQ")))
            out << m.GetField(QStringLiteral("QRY"));
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, QueryListBoxes, Roads::Both(), Roads::Name);

TEST_P(QueryListBoxes, ALocationSearchRunsForWhatTheBoxesShowAndRefusesABoxNamingNoEntryByItsName)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        frmQuery* w = JobLookupWindows::OpenQueryWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Its lists are read on the station's worker as it opens.
        ASSERT_TRUE(TestSupport::SettleWindowWorks(w));
        auto* type = Control<QComboBox>(w, "cboSearchType");
        const int location = type->findText(QStringLiteral("Location"));
        type->setCurrentIndex(location);
        emit type->activated(location);
        Put(w, c.property);
        Put(w, c.floor);
        Put(w, c.location);
        const qsizetype before = QueriesSent().size();
        MsgBoxSeam::Clear();
        QTest::mouseClick(Control<QToolButton>(w, "Picture1"), Qt::LeftButton);
        if (c.label) {
            const Typed& refused = QLatin1String(c.label) == QLatin1String("Property") ? c.property : c.floor;
            EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                      QStringList{ListBoxes::UnmatchedText(QLatin1String(refused.text), QLatin1String(c.label))});
            EXPECT_EQ(QueriesSent().size(), before);
            auto* box = Control<QComboBox>(w, refused.box);
            EXPECT_EQ(box->currentText(), QLatin1String(refused.text));
            EXPECT_TRUE(TestSupport::WaitFor([box] { return box->hasFocus(); }));
        } else {
            EXPECT_TRUE(TestSupport::WaitFor([&] { return QueriesSent().size() > before; }))
                << MsgBoxSeam::ShownTexts().join('\n').toStdString();
            EXPECT_TRUE(QueriesSent().value(before).contains(QLatin1String(c.searched)))
                << QueriesSent().value(before).toStdString();
        }
        delete w;
    }
}

} // namespace e2e_querylistboxes
