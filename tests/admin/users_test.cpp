/*
 * Tests addUser and changePassword on each database the suite runs on. Abbreviations are stored
 * upper-case and looked up without regard to case, passwords are kept as a hash that
 * data::verifyPassword accepts, and dismissal is stored as S or N. Every refused call must leave
 * the table as it was. Refusals are checked by a piece of their message, and an unknown user on a
 * password change is checked by the NotFound error kind.
 */
#include "admin/users.h"

#include "data/passwords.h"
#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::admin;

class UsersTest : public pdv::test::SchemaDbTest {
protected:
    // Returns the stored password hash for this abbreviation, or an empty QString when no row
    // matches.
    QString stored(const QString &abbrev)
    {
        auto v = db().scalar(QStringLiteral("SELECT Senha FROM Usuario WHERE Abreviacao = ?"), {abbrev});
        return v ? data::textOf(*v) : QString();
    }
};

TEST_P(UsersTest, AddedUserLogsInWithTheHashOfTheirPassword)
{
    // The name holds apostrophes and SQL text. The row read back expects each apostrophe turned
    // into U+2018 and the rest kept as typed, so the text is stored as data.
    NewUser u{7, QStringLiteral("ana"), QStringLiteral("123456"), QStringLiteral("Ana O'Neil'); DROP TABLE Usuario;--"),
              false};
    ASSERT_TRUE(addUser(db(), u).ok());
    auto row = db().select(QStringLiteral("SELECT Codigo, Abreviacao, Senha, Nome, Demitido FROM Usuario"));
    ASSERT_TRUE(row.ok());
    ASSERT_TRUE(row->next());
    EXPECT_EQ(row->integer(0), 7);
    EXPECT_EQ(row->text(1), QStringLiteral("ANA"));
    // The stored value differs from the typed password yet still verifies against it, so only a
    // hash is kept.
    EXPECT_NE(row->text(2), QStringLiteral("123456"));
    EXPECT_TRUE(data::verifyPassword(row->text(2), QStringLiteral("123456")));
    EXPECT_EQ(row->text(3), QStringLiteral("Ana O\u2018Neil\u2018); DROP TABLE Usuario;--"));
    EXPECT_EQ(row->text(4), QStringLiteral("N"));

    // With the dismissed flag set to true, Demitido is stored as S, and the empty name is still
    // accepted.
    ASSERT_TRUE(addUser(db(), NewUser{8, QStringLiteral("Bia"), QStringLiteral("000000"), {}, true}).ok());
    auto dismissed = db().scalar(QStringLiteral("SELECT Demitido FROM Usuario WHERE Codigo = 8"));
    EXPECT_EQ(data::textOf(dismissed.valueOr({})), QStringLiteral("S"));
}

TEST_P(UsersTest, RefusesBadPasswordsAndDuplicates)
{
    ASSERT_TRUE(addUser(db(), NewUser{1, QStringLiteral("ANA"), QStringLiteral("123456"), {}, false}).ok());
    // Every case must fail: passwords not exactly six digits, code 1 already taken, ana colliding
    // with the stored ANA, an empty or 16-letter abbreviation, and code 0.
    const struct {
        NewUser user;
        const char *reason;
    } cases[] = {
        {{2, QStringLiteral("BIA"), QStringLiteral("12345"), {}, false}, "6 dígitos"},
        {{2, QStringLiteral("BIA"), QStringLiteral("1234567"), {}, false}, "6 dígitos"},
        {{2, QStringLiteral("BIA"), QStringLiteral("12a456"), {}, false}, "6 dígitos"},
        {{2, QStringLiteral("BIA"), QStringLiteral("12 456"), {}, false}, "6 dígitos"},
        {{1, QStringLiteral("BIA"), QStringLiteral("123456"), {}, false}, "código 1"},
        {{2, QStringLiteral("ana"), QStringLiteral("123456"), {}, false}, "abreviação ANA"},
        {{2, QString(), QStringLiteral("123456"), {}, false}, "abreviação"},
        {{2, QStringLiteral("ABCDEFGHIJKLMNOP"), QStringLiteral("123456"), {}, false}, "abreviação"},
        {{0, QStringLiteral("BIA"), QStringLiteral("123456"), {}, false}, "código"},
    };
    for (const auto &c : cases) {
        Status s = addUser(db(), c.user);
        ASSERT_FALSE(s.ok()) << c.reason;
        EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.reason))) << s.message().toStdString();
    }
    // A count of one means no refused case wrote a row.
    auto n = db().scalar(QStringLiteral("SELECT count(*) FROM Usuario"));
    EXPECT_EQ(data::integerOf(n.valueOr({})), 1);
}

TEST_P(UsersTest, NewPasswordReplacesTheOld)
{
    ASSERT_TRUE(addUser(db(), NewUser{1, QStringLiteral("ANA"), QStringLiteral("123456"), {}, false}).ok());
    // The lower-case abbreviation still finds the user stored as ANA.
    ASSERT_TRUE(changePassword(db(), QStringLiteral("ana"), QStringLiteral("654321")).ok());
    EXPECT_TRUE(data::verifyPassword(stored(QStringLiteral("ANA")), QStringLiteral("654321")));
    EXPECT_FALSE(data::verifyPassword(stored(QStringLiteral("ANA")), QStringLiteral("123456")));

    Status unknown = changePassword(db(), QStringLiteral("ZE"), QStringLiteral("111111"));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().kind, Error::Kind::NotFound);
    // The three-letter password is refused, and the check after it shows the hash of 654321 is
    // kept.
    EXPECT_FALSE(changePassword(db(), QStringLiteral("ANA"), QStringLiteral("abc")).ok());
    EXPECT_TRUE(data::verifyPassword(stored(QStringLiteral("ANA")), QStringLiteral("654321")));
}

PDV_DB_TEST_SUITE(UsersTest);
