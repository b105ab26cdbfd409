/*
 * Runs the FTP service and talks to it with libcurl as the client, judging it by curl's result
 * codes, the files under its root and its log. The fixture starts the service in SetUp. Put then
 * uploads bytes from memory through Supply, and List gathers a folder listing through Collect.
 * Both build their address from service_.Url(), so they need a started service. A second fixture
 * without a running service covers a start that has to fail.
 */
#include "standins/ftpserviceprocess.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <curl/curl.h>

namespace test_ftpservice {

// Write callback for libcurl. The data has no terminating zero, so the length is passed on, and
// returning less than size * count would make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

struct Upload {
    // Borrowed, so the bytes must outlive the transfer; in Put they do, because curl_easy_perform
    // returns only when the transfer is over.
    const QByteArray* data;
    qsizetype at = 0;
};

size_t Supply(char* buffer, size_t size, size_t count, void* in)
{
    auto* up = static_cast<Upload*>(in);
    // Never hands out more than is left. The 9 bytes of "jpegbytes" go out in one call if the
    // buffer holds them; a further call gets n = 0, which curl takes as the end of the data.
    const qsizetype n = qMin<qsizetype>(qsizetype(size * count), up->data->size() - up->at);
    memcpy(buffer, up->data->constData() + up->at, size_t(n));
    up->at += n;
    return size_t(n);
}

class FtpServiceTest : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        options_.root = Path(QStringLiteral("ftproot"));
        options_.user = QStringLiteral("olvftp");
        // The @ and the space would need escaping inside an address, so Put and List pass the
        // credentials as separate options.
        options_.password = QStringLiteral("p@ss word");
        options_.logFile = Path(QStringLiteral("ftp.log"));
        // A fatal failure in SetUp keeps the test body from running, so no test talks to a service
        // that did not start.
        ASSERT_TRUE(service_.Start(options_)) << TodaysLog().toStdString();
        ASSERT_NE(service_.Port(), 0);
    }
    CURLcode Put(const QString& remote, const QByteArray& bytes, const QString& password)
    {
        CURL* curl = curl_easy_init();
        Upload up{&bytes};
        const QByteArray url = (service_.Url() + remote).toUtf8();
        const QByteArray user = options_.user.toUtf8(), pass = password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        // Lets curl create folders that it cannot change into, which the upload to /message/42/
        // depends on.
        curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, Supply);
        curl_easy_setopt(curl, CURLOPT_READDATA, &up);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
        const CURLcode rc = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        return rc;
    }
    QByteArray List(const QString& folder)
    {
        CURL* curl = curl_easy_init();
        QByteArray out;
        // The folder has to end in a slash: curl lists such an address, but would try to download
        // a file without it.
        const QByteArray url = (service_.Url() + folder).toUtf8();
        const QByteArray user = options_.user.toUtf8(), pass = options_.password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
        // Asks for names only, so one uploaded file gives just its name and a line ending, which
        // the caller trims.
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
        EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
        curl_easy_cleanup(curl);
        return out;
    }

    FtpServiceProcess::Options options_;
    FtpServiceProcess service_;
};

TEST_F(FtpServiceTest, UploadsIntoANewFolderAndLists)
{
    EXPECT_EQ(Put(QStringLiteral("/message/42/photo1.jpg"), "jpegbytes", options_.password), CURLE_OK);
    EXPECT_EQ(List(QStringLiteral("/message/42/")).trimmed(), QByteArray("photo1.jpg"));
    EXPECT_EQ(TestSupport::ReadFile(options_.root + QStringLiteral("/message/42/photo1.jpg")),
              QStringLiteral("jpegbytes"));
}

TEST_F(FtpServiceTest, WrongPasswordIsRefusedAndNeverLogged)
{
    EXPECT_EQ(Put(QStringLiteral("/x.txt"), "x", QStringLiteral("wrong")), CURLE_LOGIN_DENIED);
    EXPECT_FALSE(QFile::exists(options_.root + QStringLiteral("/x.txt")));
    const QString log = TestSupport::ReadFile(options_.logFile);
    EXPECT_FALSE(log.contains(options_.password));
}

TEST_F(FtpServiceTest, StopEndsTheService)
{
    // Read while the service still runs, because the connection attempt below needs the port it
    // was using.
    const quint16 port = service_.Port();
    service_.Stop();
    EXPECT_FALSE(service_.IsRunning());
    CURL* curl = curl_easy_init();
    const QByteArray url = QStringLiteral("ftp://127.0.0.1:%1/").arg(port).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 3L);
    // A refused connection is expected here; running into the timeout would give a different code
    // and fail the test.
    EXPECT_EQ(curl_easy_perform(curl), CURLE_COULDNT_CONNECT);
    curl_easy_cleanup(curl);
}

class FtpServiceStart : public TestSupport::ProgramFolderFixture {};

TEST_F(FtpServiceStart, WithoutUserFailsAndReports)
{
    FtpServiceProcess service;
    FtpServiceProcess::Options options;
    // Only the root is set, so the user stays at its default; Start must return false and leave a
    // line in the day's log.
    options.root = Path(QStringLiteral("r"));
    EXPECT_FALSE(service.Start(options));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("FtpServiceProcess.Start : ")));
}

} // namespace test_ftpservice
