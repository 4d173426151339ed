// The client's record format, the requests byte for byte, identifications,
// values, the answer reading rules, and the waits read from the settings.
#include "card/answer.h"
#include "card/cardtimings.h"
#include "card/receipt.h"
#include "card/record.h"
#include "card/requests.h"
#include "data/terminalsettings.h"
#include "platform/settingsstore.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace pdv::card;

// Every request is written as "key = value" lines ending in CR LF and closed by "999-999 = 0". The
// cases show where the formats differ. A sale request writes the identification without its
// leading zeros (0000004321 becomes 4321), while the activity check and the receivable request
// keep it as given. The true flag adds the 777-777 line. The admin request keeps the 14 blanks
// untouched. A non-confirmation omits the 002-000 line that a confirmation carries.
TEST(CardRequests, AreWrittenByteForByte)
{
    // Only these four fields feed the confirmation and non-confirmation cases below.
    CardTransaction t;
    t.identification = QStringLiteral("0000004321");
    t.network = QStringLiteral("REDECARD");
    t.nsu = QStringLiteral("000777");
    t.finalisation = QStringLiteral("0123456789");

    const struct {
        CardRecord record;
        QByteArray bytes;
    } cases[] = {
        {activityCheck(QStringLiteral("0000004321")), "000-000 = ATV\r\n001-000 = 0000004321\r\n999-999 = 0\r\n"},
        {saleRequest(QStringLiteral("0000004321"), QStringLiteral("123456"), true),
         "000-000 = CRT\r\n001-000 = 4321\r\n003-000 = 123456\r\n777-777 = TESTE TECBAN\r\n999-999 = 0\r\n"},
        {saleRequest(QStringLiteral("000124"), QStringLiteral("50"), false),
         "000-000 = CRT\r\n001-000 = 124\r\n003-000 = 50\r\n999-999 = 0\r\n"},
        {receivableRequest(QStringLiteral("0000004321"), QStringLiteral("1000")),
         "000-000 = CRT\r\n001-000 = 0000004321\r\n002-000 = 12345\r\n003-000 = 1000\r\n999-999 = 0\r\n"},
        {adminRequest(QString(14, QLatin1Char(' '))),
         "000-000 = ADM\r\n001-000 =               \r\n011-000 = 00\r\n999-999 = 0\r\n"},
        {confirmation(t),
         "000-000 = CNF\r\n001-000 = 0000004321\r\n002-000 = 12345\r\n010-000 = REDECARD\r\n012-000 = 000777\r\n"
         "027-000 = 0123456789\r\n999-999 = 0\r\n"},
        {nonConfirmation(t),
         "000-000 = NCN\r\n001-000 = 0000004321\r\n010-000 = REDECARD\r\n012-000 = 000777\r\n027-000 = 0123456789\r\n"
         "999-999 = 0\r\n"},
    };
    // Comparing the whole QByteArray catches any stray space, missing CR or reordered line, not
    // just the values.
    for (const auto &c : cases)
        EXPECT_EQ(c.record.toBytes(), c.bytes);
}

// The values below copy what an answer might carry, so each one hides a line break or a key of its
// own.
TEST(CardRequests, ValuesCopiedFromAnAnswerCannotAddLines)
{
    CardTransaction t;
    t.identification = QStringLiteral("1");
    t.network = QStringLiteral("REDE\r\n000-000 = CNF");
    t.nsu = QStringLiteral("12\n999-999 = 0");
    t.finalisation = QString(QChar(0)) + QStringLiteral("X");
    const QByteArray bytes = nonConfirmation(t).toBytes();
    EXPECT_EQ(bytes.count("\r\n"), 6);
    EXPECT_TRUE(bytes.contains("010-000 = REDE000-000 = CNF\r\n"));
    EXPECT_TRUE(bytes.contains("027-000 = X\r\n"));
}

// centsText rounds to whole cents and keeps at least three digits. For example, 0.5 gives "050"
// and 19.999 rounds up to 2000 cents.
TEST(CardRequests, ValueInCents)
{
    const struct {
        double value;
        const char *cents;
    } cases[] = {{1234.56, "123456"}, {12.34, "1234"}, {0.5, "050"}, {1000000, "100000000"}, {19.999, "2000"}};
    for (const auto &c : cases)
        EXPECT_EQ(centsText(c.value), QLatin1String(c.cents)) << c.value;
}

TEST(CardRequests, SaleIdentificationByPrinterModel)
{
    // A fixed seed keeps the drawn identification the same on every run.
    QRandomGenerator rng(7);
    // Each call builds a reader that returns the given coupon number and return code, with 0 as
    // the default code.
    auto coupon = [](const char *number, int code = 0) {
        return CouponReader([=]() { return CouponReading{QLatin1String(number), code}; });
    };
    // What the models tell (fiscal::Capabilities): Bematech, Daruma, the others.
    const CouponIdentification required{true, true}, byCoupon{true, false}, random{false, false};
    // With the coupon printed at the end: the number the coupon will get.
    EXPECT_EQ(saleIdentification(required, coupon("000123"), true, rng).value(), QStringLiteral("000124"));
    // Without the coupon printed at the end, the current number is used as read, with no
    // increment.
    EXPECT_EQ(saleIdentification(required, coupon("000123"), false, rng).value(), QStringLiteral("000123"));
    // The increment keeps the width of the number read, so 004567 becomes 004568.
    EXPECT_EQ(saleIdentification(byCoupon, coupon("004567"), true, rng).value(), QStringLiteral("004568"));
    // A model that does not require the number goes on without it.
    EXPECT_EQ(saleIdentification(byCoupon, coupon("", -27), true, rng).value(), QStringLiteral("000001"));
    // When the model requires the number, a failed reading stops the sale. The message carries the
    // reader's return code.
    const auto failed = saleIdentification(required, coupon("", -27), false, rng);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.message(), QStringLiteral("Erro no Código de Retorno: -27"));
    // When a number is neither required nor taken from the coupon, the coupon is ignored and a
    // 10-character positive number is drawn.
    const auto drawn = saleIdentification(random, coupon("000123"), false, rng);
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(drawn->size(), 10);
    EXPECT_GT(drawn->toInt(), 0);
    // Admin identifications are never incremented: the random model gets 14 blanks, and the
    // required model gets the coupon number as read.
    EXPECT_EQ(adminIdentification(random, coupon("1")), QString(14, QLatin1Char(' ')));
    EXPECT_EQ(adminIdentification(required, coupon("000321")), QStringLiteral("000321"));
}

// Leading zeros and trailing blanks do not matter, and empty text matches blanks. Text with any
// non-digit never matches, not even "0".
TEST(CardAnswers, IdentificationsCompareByNumericValue)
{
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {{"0000004321", "4321", true},
                 {"000124", "124 ", true},
                 {"", "              ", true},
                 {"0000004321", "4322", false},
                 {"12a", "12", false},
                 {"abc", "0", false},
                 {"", "1", false}};
    for (const auto &c : cases)
        EXPECT_EQ(sameIdentification(QLatin1String(c.a), QLatin1String(c.b)), c.same) << c.a << " / " << c.b;
}

// Doubled quotes inside a receipt line stay doubled. Only the outer pair is stripped, and an
// unquoted line is kept as is. The 028-000 count of 3 agrees with the three 029 lines.
TEST(CardAnswers, AreReadOnlyWhenWhole)
{
    const QByteArray whole = "000-000 = CRT\r\n001-000 = 4321\r\n003-000 = 1234\r\n009-000 = 0\r\n010-000 = REDE X\r\n"
                             "012-000 = 000777\r\n027-000 = FIN\r\n028-000 = 3\r\n029-001 = \"LINHA \"\"1\"\"\"\r\n"
                             "029-002 = \"\"\r\n029-003 = SEM ASPAS\r\n030-000 = APROVADA\r\n999-999 = 0\r\n";
    const AnswerRead read = readAnswer(whole);
    ASSERT_EQ(read.state, AnswerRead::State::Ready);
    EXPECT_TRUE(read.answer.approved());
    EXPECT_TRUE(read.answer.hasReceipt());
    EXPECT_EQ(read.answer.network, QStringLiteral("REDE X"));
    EXPECT_EQ(read.answer.receiptLines,
              (QStringList{QStringLiteral("LINHA \"\"1\"\""), QString(), QStringLiteral("SEM ASPAS")}));
    EXPECT_EQ(read.answer.message, QStringLiteral("APROVADA"));

    // The same answer with LF only reads the same.
    QByteArray lf = whole;
    // Replacing CR LF with LF tests the reader on answers that use bare line feeds.
    lf.replace("\r\n", "\n");
    EXPECT_EQ(readAnswer(lf).answer.receiptLines, read.answer.receiptLines);

    // Cut anywhere before its last line, it is not read.
    for (int cut : {10, 60, int(whole.size()) - 5})
        EXPECT_EQ(readAnswer(whole.left(cut)).state, AnswerRead::State::Incomplete) << cut;
    // No file at all is reported as Missing, which is a different state from a partly written one.
    EXPECT_EQ(readAnswer(std::nullopt).state, AnswerRead::State::Missing);
    // Whole but without kind and identification: not an answer.
    EXPECT_EQ(readAnswer(QByteArray("\x01\x02junk\r\n??? = x\r\n999-999 = 0\r\n")).state,
              AnswerRead::State::Unreadable);
}

// Control bytes are removed one by one rather than as printer sequences. So "ESC @" leaves "@",
// and the text after ESC in "A ESC .13S}" survives. FF, DEL and BEL vanish too.
TEST(CardAnswers, ControlCharactersNeverReachTheReceipt)
{
    const QByteArray bytes = "000-000 = CRT\r\n001-000 = 1\r\n009-000 = 0\r\n028-000 = 2\r\n"
                             "029-001 = \"\x1b@REDE\x07\"\r\n029-002 = \"A\x1b.13S}\x0c\x7f"
                             "B\"\r\n"
                             "030-000 = OK\x1b!\r\n999-999 = 0\r\n";
    const AnswerRead read = readAnswer(bytes);
    ASSERT_EQ(read.state, AnswerRead::State::Ready);
    EXPECT_EQ(read.answer.receiptLines, (QStringList{QStringLiteral("@REDE"), QStringLiteral("A.13S}B")}));
    EXPECT_EQ(read.answer.message, QStringLiteral("OK!"));
}

// hasReceipt needs both a nonzero announced count and at least one line. The counts need not be
// equal: an announced 2 with a single line still passes.
TEST(CardAnswers, ReceiptCountsMustAgree)
{
    CardAnswer a;
    a.status = QStringLiteral("0");
    a.lineCount = 2;
    EXPECT_FALSE(a.hasReceipt()); // announced, but no line came
    a.receiptLines << QStringLiteral("X");
    EXPECT_TRUE(a.hasReceipt());
    a.lineCount = 0;
    EXPECT_FALSE(a.hasReceipt()); // lines the count denies
}

// Sixteen digits that pass the Luhn check keep their first six and last four digits, with the six
// between masked.
TEST(CardRecords, CardNumbersAreMaskedWhereKept)
{
    EXPECT_EQ(maskCardNumbers(QStringLiteral("CARTAO 4111111111111111 OK")),
              QStringLiteral("CARTAO 411111******1111 OK"));
    // Not a card number (check digit), too short, too long: left alone.
    EXPECT_EQ(maskCardNumbers(QStringLiteral("4111111111111112")), QStringLiteral("4111111111111112"));
    EXPECT_EQ(maskCardNumbers(QStringLiteral("NSU 000777")), QStringLiteral("NSU 000777"));
    EXPECT_EQ(maskCardNumbers(QStringLiteral("41111111111111110000")), QStringLiteral("41111111111111110000"));
}

// Empty receipt lines are printed as the filler text. Between copies come three fillers, the
// separator and two fillers, which makes six lines after "B" before the second "A".
TEST(CardReceipts, CopiesAreSeparatedByTheTearOffLine)
{
    CardReceipt r;
    r.lines = QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")};
    r.copies = 2;
    EXPECT_EQ(r.printLines(CardReceipt::tearOffSeparator(), QStringLiteral(" ")),
              (QStringList{QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("B"), QStringLiteral(" "),
                           QStringLiteral(" "), QStringLiteral(" "),
                           QStringLiteral("----------- DESTAQUE AQUI -----------"), QStringLiteral(" "),
                           QStringLiteral(" "), QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("B")}));
    r.copies = 0; // Vias_TEF 0 prints two
    // A copy count of 0 still prints two copies. Here the blank separator puts five lines between
    // two 3-line copies, giving 11 lines.
    EXPECT_EQ(r.printLines(CardReceipt::blankSeparator(), QStringLiteral("  ")).size(), 3 + 5 + 3);
    r.copies = 3;
    // With three copies, "A" appears once in each copy.
    EXPECT_EQ(r.printLines(CardReceipt::blankSeparator(), QStringLiteral("  ")).count(QStringLiteral("A")), 3);
}

// The three limits are whole seconds and the scale a decimal; anything else
// leaves the default. Whatever is set, every limit stays a positive number
// of milliseconds: none ends the wait at once, wraps around or goes negative.
TEST(CardTimingsFromSettings, GiveTheLimitsOrTheirDefaults)
{
    // This is the ceiling a scaled limit is clamped to, as the 1e9 scale case expects.
    constexpr int kLongest = std::numeric_limits<int>::max();
    // The defaults are 7 s, 180 s and 30 s with a scale of 1. " 0,5 " shows that blanks are
    // trimmed and a decimal comma is accepted for the scale. "7,5" is refused as a limit because
    // limits must be whole seconds. 2147483 s still fits in an int of milliseconds, but 2147484 s
    // does not and falls back to the default. With a scale of 1e-9, 7000 ms rounds to 0, so the
    // scaled limit is raised to 1.
    const struct {
        const char *scale, *active, *answer, *settle; // nullptr: not set
        double expectedScale;
        int activeMs, answerMs, settleMs; // as read, before the scale
        int scaledActiveMs; // the activity limit a flow waits
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 1, 7000, 180000, 30000, 7000},
        {"", "", "", "", 1, 7000, 180000, 30000, 7000},
        {"1", "10", "240", "45", 1, 10000, 240000, 45000, 10000},
        {" 0,5 ", " 12 ", "+60", "1", 0.5, 12000, 60000, 1000, 6000},
        {"0.01", "2147483", "30", "30", 0.01, 2147483000, 30000, 30000, 21474830},
        {"abc", "abc", "3 min", "7,5", 1, 7000, 180000, 30000, 7000},
        {"-1", "-5", "0", "-30", 1, 7000, 180000, 30000, 7000},
        // More seconds than milliseconds can count.
        {"0", "2147484", "99999999999", "0x1E", 1, 7000, 180000, 30000, 7000},
        {"inf", "7", "180", "30", 1, 7000, 180000, 30000, 7000},
        {"nan", "7", "180", "30", 1, 7000, 180000, 30000, 7000},
        // A scale so small or so large that the limits would round to
        // nothing or overflow.
        {"1e-9", "7", "180", "30", 1e-9, 7000, 180000, 30000, 1},
        {"1e9", "7", "180", "30", 1e9, 7000, 180000, 30000, kLongest},
    };
    // Each case writes its own ini file in this directory, so a value set by one case cannot leak
    // into the next.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << (c.scale ? c.scale : "(none)") << ", limits " << (c.active ? c.active : "(none)")
                     << " / " << (c.answer ? c.answer : "(none)") << " / " << (c.settle ? c.settle : "(none)"));
        pdv::SettingsStore store(dir.filePath(QStringLiteral("pdv%1.ini").arg(++n)));
        pdv::data::TerminalSettings settings(store, dir.path());
        const std::pair<const char *, const char *> values[] = {{"TEF_Escala_Tempo", c.scale},
                                                                {"TEF_Limite_Ativo", c.active},
                                                                {"TEF_Limite_Resposta", c.answer},
                                                                {"TEF_Limite_Confirmacao", c.settle}};
        // Keys left as nullptr are never written, which distinguishes a missing key from the
        // empty-string case.
        for (const auto &[key, value] : values)
            if (value)
                settings.setValue(QLatin1String(key), QLatin1String(value));

        const CardTimings t = CardTimings::from(settings);
        EXPECT_DOUBLE_EQ(t.scale, c.expectedScale);
        EXPECT_EQ(t.activityLimitMs, c.activeMs);
        EXPECT_EQ(t.answerLimitMs, c.answerMs);
        EXPECT_EQ(t.settleLimitMs, c.settleMs);
        // ms applies the scale to a limit. With a scale of 0.5, for example, the 12000 ms activity
        // limit becomes 6000.
        EXPECT_EQ(t.ms(t.activityLimitMs), c.scaledActiveMs);
        // Every limit, not just the activity one, must stay positive once scaled.
        for (int limit : {t.activityLimitMs, t.answerLimitMs, t.settleLimitMs})
            EXPECT_GT(t.ms(limit), 0) << limit;
        // The polling interval is checked here for each case, alongside the limits.
        EXPECT_GE(t.poll(), 1);
    }
}
