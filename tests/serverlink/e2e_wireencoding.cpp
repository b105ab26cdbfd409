// The link and the call-center stand-in on a wire encoding other than UTF-8.
#include "foundation/clsrsformat.h"
#include "linkfixture.h"

namespace {

class WireEncodingLink : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // Both ends move to Latin-1: the server from its option, the client from its setting.
        link_.reset();
        server_->Stop();
        CallCenterServer::Options options;
        options.port = 0;
        options.encoding = QStringConverter::Latin1;
        ASSERT_TRUE(server_->Start(options));
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n"
                           "WireEncoding=ISO-8859-1\r\n")
                .arg(server_->Port())
                .toUtf8());
        link_ = std::make_unique<frmSocket>();
        link_->ReplyTimeoutSec = 10;
        link_->Load();
        link_->Timer1()->stop();
        link_->Timer2()->stop();
        ASSERT_TRUE(QTest::qWaitFor([this] { return link_->Status() == 1; }, 5000));
    }
};

TEST_F(WireEncodingLink, NonAsciiTextTravelsBothWays)
{
    const QString name = QStringLiteral("Zo\u00eb M\u00fcller, caf\u00e9");
    // Client to server: the statement's text arrives as typed and is stored so.
    EXPECT_TRUE(link_->SendQueryWithoutRSCmd(QStringLiteral("x"),
                                             QStringLiteral("update tbSecurityUser set sDept = '") + name +
                                                 QStringLiteral("' where sUserID = 'operator'")));
    EXPECT_EQ(DbValue(QStringLiteral("select sDept from tbSecurityUser where sUserID = 'operator'")), name);
    // Server to client: the row comes back as stored.
    clsRSFormat rs;
    ASSERT_TRUE(link_->SendQueryWithRS(
        QStringLiteral("x"), QStringLiteral("select sDept from tbSecurityUser where sUserID = 'operator'"),
        rs));
    EXPECT_EQ(rs.GetData(0, 0), name);
}

} // namespace
