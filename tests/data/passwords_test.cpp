/*
 * Tests the password helpers: salted argon2id hashing and its check, the back office's six-digit
 * encoding with per-shop offsets, and the daily maintenance code. verifyPassword reads the offsets
 * from process-wide state, so the offsets test sets them and puts back the ones it found, and
 * later tests see what they started with.
 */
#include "data/passwords.h"

#include <gtest/gtest.h>

using namespace pdv::data;

TEST(Passwords, HashVerifiesOnlyTheSamePasswordAndIsSaltedEachTime)
{
    // Hashing the same password twice must give two different strings, so each call salts afresh,
    // yet both must verify.
    const QString first = hashPassword(QStringLiteral("123456"));
    const QString second = hashPassword(QStringLiteral("123456"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(first.contains(QStringLiteral("123456")));
    EXPECT_NE(first, second);
    EXPECT_LE(first.size(), 255); // fits Usuario.Senha
    EXPECT_TRUE(verifyPassword(first, QStringLiteral("123456")));
    EXPECT_TRUE(verifyPassword(second, QStringLiteral("123456")));
    EXPECT_FALSE(verifyPassword(first, QStringLiteral("123457")));
    // An empty password fails even against a real hash of this program.
    EXPECT_FALSE(verifyPassword(first, QString()));
}

TEST(Passwords, AnythingButOurHashMatchesNothing)
{
    // Each stored text is also offered as its own password, so a plain-text column, a bare prefix
    // or a hash of another scheme never verifies as itself.
    for (const char *stored : {"", "123456", "$argon2id$", "garbage", "$2y$10$abcdefghijklmnopqrstuv"})
        EXPECT_FALSE(verifyPassword(QLatin1String(stored), QLatin1String(stored))) << stored;
}

TEST(Passwords, TheBackOfficesEncodingUsesTheShopsOffsetsAndSixDigitsOnly)
{
    const PasswordOffsets shop{40, 50, 60, 70, 80, 90};
    EXPECT_EQ(Codificar_Senha(QStringLiteral("012345"), shop), QStringLiteral("(3>IT_"));
    // Anything but exactly six ASCII digits encodes to an empty string; the Arabic-Indic digits
    // show that other Unicode digits do not count.
    for (const char *bad : {"", "12345", "1234567", "12345x", "12 456", "١٢٣٤٥٦"})
        EXPECT_TRUE(Codificar_Senha(QString::fromUtf8(bad), shop).isEmpty()) << bad;

    const PasswordOffsets before = passwordOffsets();
    setPasswordOffsets(shop);
    // The encoded text, not a hash, is what gets stored, and verifyPassword must accept it under
    // the current offsets.
    const QString stored = Codificar_Senha(QStringLiteral("987654"), shop);
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("987654")));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("987655")));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("98765")));
    // Another shop's offsets read the same text as another password.
    setPasswordOffsets(kDefaultPasswordOffsets);
    // Under the default offsets the same stored text stands for another password, so the match
    // fails.
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("987654")));
    setPasswordOffsets(before);
}

TEST(MaintenanceCode, SixDigitsStablePerDayAndSecret)
{
    const QDate day(2024, 3, 15);
    const QString code = maintenanceCode(QStringLiteral("segredo-da-loja"), day);
    ASSERT_EQ(code.size(), 6);
    for (QChar c : code)
        EXPECT_TRUE(c.isDigit());
    EXPECT_EQ(maintenanceCode(QStringLiteral("segredo-da-loja"), day), code);

    // Another secret or another day gives other codes (over a month, at
    // most a chance collision or two).
    int sameOtherSecret = 0;
    int sameNextDay = 0;
    QSet<QString> codes;
    for (int i = 0; i < 30; ++i) {
        const QDate d = day.addDays(i);
        const QString c = maintenanceCode(QStringLiteral("segredo-da-loja"), d);
        codes.insert(c);
        sameOtherSecret += c == maintenanceCode(QStringLiteral("outro-segredo"), d);
        sameNextDay += c == maintenanceCode(QStringLiteral("segredo-da-loja"), d.addDays(1));
    }
    EXPECT_LE(sameOtherSecret, 1);
    EXPECT_LE(sameNextDay, 1);
    // Thirty consecutive days must give at least 29 distinct codes, leaving room for one chance
    // repeat.
    EXPECT_GE(codes.size(), 29);
}

TEST(MaintenanceCode, NoSecretNoCode)
{
    // A null secret or an invalid date yields a null string instead of a code.
    EXPECT_EQ(maintenanceCode(QString(), QDate(2024, 3, 15)), QString());
    EXPECT_EQ(maintenanceCode(QStringLiteral("x"), QDate()), QString());
}
