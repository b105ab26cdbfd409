/*
 * Checks that passwords are masked in traffic lines while the rest stays readable. Line() handles
 * whole lines, both replies carrying a record set and queries carrying a statement; RecordSet()
 * and Sql() are also tried on their own parts. Text without a password must come back unchanged.
 */
#include "foundation/secretmask.h"

#include <gtest/gtest.h>

namespace test_secretmask {

// As used below, F stands between fields and R ends each record, the heading record included; STX
// and ETX frame a reply.
const QChar F(5), R(4), STX(2), ETX(3);

TEST(SecretMask, RowsOfARecordSetWithAPasswordColumnAreWithheld)
{
    // One heading and two data records, hence "2 row(s)" in the result. The second has an empty
    // password and is withheld too, since the column's name decides.
    const QString rows = QString("sUserID") + F + "sUserPassword" + F + "sDept" + R + "op1" + F + "s3cret!x" +
                         F + "FO" + R + "op2" + F + "" + F + "HK" + R;
    const QString reply = STX + QString("MSGR|CNT12|RET1|DTA") + rows + "|" + ETX;
    const QString masked = SecretMask::Line(QStringLiteral("<< ") + reply);
    EXPECT_FALSE(masked.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(masked, QStringLiteral("<< ") + STX + "MSGR|CNT12|RET1|DTAsUserID" + F + "sUserPassword" + F +
                          "sDept" + R + "(2 row(s) withheld: they carry a password)|" + ETX);
    // Record sets without a password column, and lines without one, pass unchanged.
    const QString plain = QString("a") + F + "b" + R + "1" + F + "2" + R;
    EXPECT_EQ(SecretMask::RecordSet(plain), plain);
    EXPECT_EQ(SecretMask::Line(QStringLiteral(">> TEST|MSGU There?|")),
              QStringLiteral(">> TEST|MSGU There?|"));
}

TEST(SecretMask, PasswordLiteralsOfStatementsAreWithheld)
{
    // The doubled quote in 'it''s' belongs to the literal, so all of it is replaced. An N prefix
    // goes with its literal, and a statement after a QChar(6) is masked as well.
    const struct {
        QString sql, expected;
    } cases[] = {
        {"select * from tbSecurityUser where sUserId = 'op1' and sUserPassword = 'it''s'",
         "select * from tbSecurityUser where sUserId = 'op1' and sUserPassword = '***'"},
        {"update tbSecurityUser set sUserPassword = N'n3w' WHERE sUserId = 'op1'",
         "update tbSecurityUser set sUserPassword = '***' WHERE sUserId = 'op1'"},
        {"select 1" + QString(QChar(6)) + "update t set Password='x'",
         "select 1" + QString(QChar(6)) + "update t set Password='***'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretMask::Sql(c.sql), c.expected);
        EXPECT_EQ(SecretMask::Line(">> MSGQ|QRY" + c.sql + "|CNT3|"), ">> MSGQ|QRY" + c.expected + "|CNT3|");
    }
}

} // namespace test_secretmask
