// The link and the call-center stand-in on a wire encoding other than UTF-8.
#include "foundation/clsrsformat.h"
#include "linkfixture.h"

namespace e2e_wireencoding {

class WireEncodingLink : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // Both ends move to Latin-1: the server from its option, the client from its setting.
        CallCenterServer::Options options;
        options.encoding = QStringConverter::Latin1;
        StartLink(options, QStringLiteral("WireEncoding=ISO-8859-1\r\n"));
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

} // namespace e2e_wireencoding
