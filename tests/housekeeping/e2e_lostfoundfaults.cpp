// Lost and found as a person meets it, on both database roads: the item marked as claimed is
// the one the arrow keys reached, a search that finds nothing takes the photos of the item it
// no longer lists away, and the photos fit their boxes without squeezing the list.
#include "housekeepingfixture.h"

#include "housekeeping/frmlostandfound.h"
#include "housekeeping/housekeepingwindows.h"

#include <QImage>

namespace e2e_lostfoundfaults {

using TestSupport::WaitFor;

enum Column { ColId = 1 };

// Sets up its own two photos for item 904. They are plain colour, since these tests look only at
// whether a photo is shown and at its size.
class LostFoundFaults : public HousekeepingRoadFixture {
protected:
    void SetUp() override
    {
        HousekeepingFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* name : {"IMG_904_1.jpg", "IMG_904_2.jpg"}) {
            // 240 by 160 is 3:2, the proportion the last test expects the shown photo to keep.
            QImage image(240, 160, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            const QString file = Path(QStringLiteral("www/uploads/lost/904/") + QLatin1String(name));
            QDir().mkpath(QFileInfo(file).path());
            ASSERT_TRUE(image.save(file, "JPG"));
        }
    }
    frmLostAndFound* Open()
    {
        return OpenShown(&HousekeepingWindows::OpenLostAndFound, &HousekeepingWindows::LostAndFound);
    }
    // Returns the outcome instead of asserting it, so that the ASSERT stands in the test and ends
    // the test itself.
    static bool PhotosIn(frmLostAndFound* w)
    {
        return WaitFor([w] { return !w->PhotosLoading(); }, 10000);
    }
};

TEST_P(LostFoundFaults, MarkAsClaimedActsOnTheItemTheArrowKeysReached)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    const QStringList ids = Column(w, "lstJobs", ColId);
    // The Down key needs a second row to go to, and ids.at(1) is read below.
    ASSERT_GE(ids.size(), 2);
    // A real click chooses the first row and puts the keyboard on the list, so the key press that
    // follows goes there.
    ClickRow(w, "lstJobs", ColId, ids.at(0));
    ASSERT_TRUE(PhotosIn(w));
    Keyboard::Key(Qt::Key_Down);
    ASSERT_TRUE(PhotosIn(w));
    MsgBoxSeam::Clear();
    // Answered with No: the wording of the question is enough to tell which item is meant, and
    // nothing needs to be marked.
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    Click(w, "Command2");
    ASSERT_FALSE(MsgBoxSeam::ShownTexts().isEmpty());
    // With 904, 905 and 906 listed, the click chooses 904 and Down reaches 905, so the box must
    // say "id: 905". A window that only remembered clicks would ask about 904.
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().constFirst().contains(QStringLiteral("id: ") + ids.at(1)))
        << MsgBoxSeam::ShownTexts().constFirst().toStdString();
}

TEST_P(LostFoundFaults, ASearchThatNoLongerListsTheItemTakesItsPhotosAway)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    ClickRow(w, "lstJobs", ColId, QStringLiteral("904"));
    ASSERT_TRUE(PhotosIn(w));
    // A photo has to be there first, otherwise the empty boxes after the search would prove
    // nothing.
    ASSERT_FALSE(Control<QLabel>(w, "Image1")->pixmap().isNull());
    Keyboard::TypeInto(Control<QLineEdit>(w, "txtSearch"), QStringLiteral("nothing is called so"));
    Keyboard::Enter();
    EXPECT_TRUE(Column(w, "lstJobs", ColId).isEmpty());
    // Image3 had no photo to begin with; it is checked along with the others so that the search
    // leaves no box filled.
    for (const char* box : {"Image1", "Image2", "Image3"})
        EXPECT_TRUE(Control<QLabel>(w, box)->pixmap().isNull()) << box;
    for (const char* caption : {"lblPic1", "lblPic2", "lblPic3"})
        EXPECT_TRUE(Control<QLabel>(w, caption)->text().isEmpty()) << caption;
    // Nothing chosen any more: Mark As Claimed asks for an item.
    MsgBoxSeam::Clear();
    Click(w, "Command2");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Please choose an item of the list first.")});
}

TEST_P(LostFoundFaults, PhotosFitTheirBoxesAndTheListKeepsItsRows)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    auto* list = Control<QTreeWidget>(w, "lstJobs");
    // Lets pending layout work finish, so the sizes taken next are those of the settled window and
    // can be compared later.
    QApplication::processEvents();
    const int listHeight = list->height();
    const QSize boxSize = Control<QLabel>(w, "Image1")->size();
    ClickRow(w, "lstJobs", ColId, QStringLiteral("904"));
    ASSERT_TRUE(PhotosIn(w));
    // A new pixmap can change a label's size hint and set off a new layout. That has to happen
    // before measuring, or a squeezed list would go unseen.
    QApplication::processEvents();
    EXPECT_EQ(list->height(), listHeight);
    auto* box = Control<QLabel>(w, "Image1");
    EXPECT_EQ(box->size(), boxSize);
    // The size limits alone would let a stretched photo pass, so its proportion is checked as
    // well: 240 / 160 is 1.5, with 0.05 allowed for rounding to whole pixels.
    const QPixmap shown = box->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), box->width());
    EXPECT_LE(shown.height(), box->height());
    // The photo's proportions (3:2) are kept.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1.5, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Roads, LostFoundFaults, Roads::Both(), Roads::Name);

} // namespace e2e_lostfoundfaults
