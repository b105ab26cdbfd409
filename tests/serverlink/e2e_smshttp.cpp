// The web-endpoint notices of the paging-directory editor and the follow-up dialog, as the
// endpoint stand-in receives them.
#include "foundation/globals.h"
#include "foundation/smshttp.h"
#include "standins/httpendpoint.h"
#include "testsupport.h"

namespace {

// Points the workstation's URL setting at an endpoint listening on a local port, so the notices
// that SMSHttp sends are caught and can be read back. The base fixture's SetUp runs first. The old
// URL is saved before it is overwritten, and TearDown puts it back before the base fixture's own
// TearDown, because the setting is global and would outlive the test.
class SmsHttpEndpoint : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        port_ = endpoint_.Listen();
        ASSERT_NE(port_, 0);
        saved_ = Globals::Workstation.URL;
        Globals::Workstation.URL = QStringLiteral("http://localhost:%1").arg(port_);
    }
    void TearDown() override
    {
        Globals::Workstation.URL = saved_;
        ProgramFolderFixture::TearDown();
    }
    HttpEndpoint endpoint_;
    quint16 port_ = 0;
    QString saved_;
};

} // namespace

TEST_F(SmsHttpEndpoint, DirectoryAndFollowUpNoticesArriveDecoded)
{
    SMSHttp http;
    http.sendSMS(QStringLiteral("add"), QStringLiteral("1234"), QString());
    http.sendSMS(QStringLiteral("update"), QStringLiteral("1235"), QStringLiteral("1234"));
    // An ampersand and an equals sign would split a form body if sent raw, so this id comes back
    // whole only when it is encoded.
    http.sendSMS(QStringLiteral("delete"), QStringLiteral("9 & 10=x"), QString());
    http.sendSMS(QStringLiteral("completejob"), QStringLiteral("5001"), QString());

    const QList<HttpEndpoint::Post> posts = endpoint_.Posts();
    // Stops the test on a wrong count, since the loop below indexes four posts.
    ASSERT_EQ(posts.size(), 4);
    struct Expected {
        const char *action, *id, *old;
    } expected[] = {{"add", "1234", ""},
                    {"update", "1235", "1234"},
                    {"delete", "9 & 10=x", ""},
                    {"completejob", "5001", ""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(posts[i].path, QStringLiteral("/DERUdavaz.php"));
        EXPECT_EQ(posts[i].Field(QStringLiteral("action")), QString::fromUtf8(expected[i].action));
        EXPECT_EQ(posts[i].Field(QStringLiteral("maid_id")), QString::fromUtf8(expected[i].id));
        EXPECT_EQ(posts[i].Field(QStringLiteral("old_maid_id")), QString::fromUtf8(expected[i].old));
        // The Host header names the loopback address whatever host the URL setting names.
        EXPECT_EQ(posts[i].hostHeader, QByteArray("127.0.0.1"));
    }
    EXPECT_EQ(posts[1].body, QByteArray("maid_id=1235&old_maid_id=1234&action=update"));
    // An empty old number is left out of the body, not sent as an empty field: only maid_id and
    // action remain.
    EXPECT_EQ(posts[2].fields.size(), 2);
}
