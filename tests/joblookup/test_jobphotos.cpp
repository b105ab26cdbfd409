// The job view's photo names, copies and print request.
#include "joblookup/jobphotos.h"

#include "foundation/programfolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace P = JobPhotos;

using JobPhotosFolder = TestSupport::ProgramFolderFixture;

// An empty expected name stands for a refused path. In the accepted rows the name is the tail of
// the path from IMG_ on, so uploads/job/10001/IMG_10001_1.png gives IMG_10001_1.png. A tail that
// holds a slash, a backslash, a colon, a line break or two dots gives nothing.
TEST(JobPhotos, CopyNamesStayInsideTheReportFolder)
{
    const struct {
        const char *path, *name;
    } cases[] = {
        {"uploads/job/10001/IMG_10001_1.png", "IMG_10001_1.png"},
        {"IMG_a.jpg", "IMG_a.jpg"},
        {"x/IMG_1/IMG_2.jpg", ""},        // a folder after IMG_
        {"x/IMG_/../../../evil.png", ""}, // climbs out
        {"x/IMG_..", ""},
        {"x\\IMG_a\\..\\b.png", ""},
        {"x/IMG_C:evil.png", ""},
        {"x/img_lower.png", ""}, // case-sensitive: no IMG_
        {"x/IMG_a\nb.png", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(P::PhotoCopyName(QString::fromUtf8(c.path)), QLatin1String(c.name)) << c.path;
    // The base address may end in a slash or not; one slash joins it to the stored path in both
    // cases.
    EXPECT_EQ(P::PhotoAddress(QStringLiteral("http://10.0.0.5/"), QStringLiteral("uploads/a.png")),
              QStringLiteral("http://10.0.0.5/uploads/a.png"));
    EXPECT_EQ(P::PhotoAddress(QStringLiteral("http://h:81"), QStringLiteral("u/IMG_1.png")),
              QStringLiteral("http://h:81/u/IMG_1.png"));
    EXPECT_EQ(P::PhotoRowsSql(10001), QStringLiteral("select * from tbMobilePhoto where nJobID=10001 AND nPhotoType='Job'"));
}

TEST_F(JobPhotosFolder, EachCopyHasANameOfItsOwnAndOnlyOwnCopiesAreDeleted)
{
    // The folder is made in lower case before ReportFolder(true) runs, so getting report_sql back
    // shows that a folder already there is reused under its own spelling.
    QDir(Module_Main::ProgramFolder()).mkdir(QStringLiteral("report_sql"));
    const QString folder = P::ReportFolder(true);
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("report_sql")) << "an existing folder in any case";
    QString error;
    const QString a = P::WriteOwnCopy(folder, QStringLiteral("IMG_1.png"), "AAA", &error);
    // Both calls ask for the same name. The part put in after IMG_1- must differ, or the second
    // write would replace the first and AAA could not be read back below.
    const QString b = P::WriteOwnCopy(folder, QStringLiteral("IMG_1.png"), "BBB", &error);
    ASSERT_FALSE(a.isEmpty()) << error.toStdString();
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("IMG_1-")) && a.endsWith(QStringLiteral(".png"))) << a.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(a)), QStringLiteral("AAA"));
    EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(b)), QStringLiteral("BBB"));

    // A name that leads out of the folder is refused with an empty result. The next check looks in
    // the program folder, where ../IMG_x.png would have landed.
    EXPECT_TRUE(P::WriteOwnCopy(folder, QStringLiteral("../IMG_x.png"), "X", &error).isEmpty());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("IMG_x.png"))));

    TestSupport::WriteFile(Path(QStringLiteral("keep.png")), "K");
    // True does not mean that a file was removed: keep.png lies outside the report folder and
    // stays, so the tests look at the files themselves too.
    EXPECT_TRUE(P::DeleteOwnCopy(folder, QStringLiteral("../keep.png")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("keep.png"))));
    EXPECT_TRUE(P::DeleteOwnCopy(folder, a));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(a)));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(b)));
    EXPECT_TRUE(P::DeleteOwnCopy(folder, QString()));
}

TEST_F(JobPhotosFolder, PrintRequestNamesTheJobAndTheWindowsOwnPhotos)
{
    const P::PrintRequest r = P::PrintRequestFor(QStringLiteral("10001"), {QStringLiteral("IMG_1-abc.png")});
    EXPECT_EQ(r.reportName, QStringLiteral("PrintJob"));
    EXPECT_EQ(r.jobId, QStringLiteral("10001"));
    EXPECT_EQ(r.selection, QStringLiteral("{tbJobMaster.nJobID} = 10001"));
    EXPECT_EQ(r.subreport, QStringLiteral("followup"));
    EXPECT_EQ(r.subreportSelection, QStringLiteral("{tbJobFollowUp.nJobID} = 10001"));
    EXPECT_EQ(r.reportFile, Path(QStringLiteral("Report_SQL/JobMasterClient.rpt")));
    EXPECT_EQ(r.photoFolder, Path(QStringLiteral("Report_SQL")));
    // One photo goes in and three entries come out, the free places filled with empty strings.
    EXPECT_EQ(r.photoFiles, (QStringList{QStringLiteral("IMG_1-abc.png"), QString(), QString()}));
    // A job id that is not a number becomes 0 in the selection instead of being pasted in as text.
    EXPECT_EQ(P::PrintRequestFor(QStringLiteral("1 or 1=1"), {}).selection, QStringLiteral("{tbJobMaster.nJobID} = 0"));
}
