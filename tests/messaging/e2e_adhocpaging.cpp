// What the pagers get of an ad-hoc message, on both database roads: the text as it was typed
// (quotes are doubled for the stored row's statement only), and each person once per send,
// however many of the chosen rows name them.
#include "messagingfixture.h"

#include "serverlink/adhocwindow.h"

#include <algorithm>

namespace e2e_adhocpaging {

// The ad-hoc window as the link sees it, without its controls.
class PlainAdhocWindow : public AdhocWindow {
public:
    QList<AdhocRecipient> SelectedRecipients() const override { return rows; }
    QString MessageText() const override { return message; }
    QString PhotoPath(int) const override { return QString(); }
    void SetSendingStatus(const QString&) override {}
    void KeepUnsentRecipients(const QList<AdhocRecipient>& unsent) override { kept = unsent; }
    void Tell(const QString& text) override { told << text; }
    QList<AdhocRecipient> rows;
    QString message;
    QList<AdhocRecipient> kept;
    QStringList told;
};

using AdhocPaging = MessagingRoadFixture;
INSTANTIATE_TEST_SUITE_P(Roads, AdhocPaging, Roads::Both(), Roads::Name);

TEST_P(AdhocPaging, EachPersonIsPagedOnceWithTheTextAsTyped)
{
    const AdhocRecipient aisha{QStringLiteral("3101"), QStringLiteral("60-3101")};
    const AdhocRecipient housekeeping{QStringLiteral("_HT Housekeeping"), QStringLiteral("_HT Housekeeping")};
    const AdhocRecipient ben{QStringLiteral("3102"), QStringLiteral("60-3102")};
    const QStringList members = Rows(QStringLiteral("select sCallingNo from tbPagingGroupDetail where "
                                                    "sGroupName = '_HT Housekeeping' order by sCallingNo"));
    ASSERT_TRUE(members.contains(QStringLiteral("60-3101")));
    ASSERT_TRUE(members.contains(QStringLiteral("60-3102")));
    struct Case {
        const char* name;
        QList<AdhocRecipient> rows;
    } cases[] = {
        {"person before the group", {aisha, housekeeping}},
        {"group before the person", {housekeeping, aisha}},
        {"two persons of the group, and the person twice", {aisha, ben, housekeeping, aisha}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype pagesBefore = server_->Pages().size();
        PlainAdhocWindow w;
        w.rows = c.rows;
        w.message = QStringLiteral("O'Neil in 1203 needs help");
        ASSERT_TRUE(link_->SendEmergencyCmd(w));
        EXPECT_TRUE(w.kept.isEmpty());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server_->Pages().size() >= pagesBefore + members.size(); }, 5000));
        QTest::qWait(100); // a second page of someone would come now
        const QList<CallCenterServer::Page> pages = server_->Pages().mid(pagesBefore);
        QStringList paged;
        for (const CallCenterServer::Page& p : pages) {
            paged << p.pgp;
            EXPECT_EQ(p.rem, w.message);
        }
        std::sort(paged.begin(), paged.end());
        EXPECT_EQ(paged, members);
        EXPECT_EQ(w.told, QStringList{QStringLiteral("%1 message(s) sent").arg(members.size())});
    }
    // The stored rows keep the quote as typed.
    const QStringList remarks =
        Rows(QStringLiteral("select sRemarks from tbGroupPaging where sRemarks like '%Neil%'"));
    ASSERT_FALSE(remarks.isEmpty());
    for (const QString& r : remarks)
        EXPECT_TRUE(r.contains(QStringLiteral("O'Neil in 1203 needs help"))) << r.toStdString();
}

} // namespace e2e_adhocpaging
