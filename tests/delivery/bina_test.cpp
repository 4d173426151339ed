#include "delivery/bina.h"

#include <gtest/gtest.h>

using namespace pdv::delivery;

// What the caller-id device sends, line by line, and the phone it gives.
TEST(Bina, FormatsTheNumbersTheDevicesSend)
{
    struct Caso {
        const char *linha;
        const char *fone; // nullptr: nothing to look up
    };
    const Caso casos[] = {
        {"01133334444", "(11)3333-4444"}, // 0AANNNNMMMM
        {"03432101234", "(34)3210-1234"},
        {"033332222", "(16)3333-2222"}, // XNNNNMMMM with DDD_Bina 16
        {"3333444455", "3333444455"}, // other lengths as they came
        {"RING", nullptr},
        {"ring ring", nullptr},
        {"  ", nullptr},
        {"\x01\x02", nullptr},
        {"0AB33334444", "(00)3333-4444"}, // Val() of a garbled area code
        {"x'; DROP TABLE Cliente; --", "x'; DROP TABLE Cliente; --"}, // only ever a value
        {"011\t3333\x1b"
         "4444",
         "(11)3333-4444"}, // control characters go
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linha);
        const std::optional<QString> fone = Formatar_Bina(QByteArray(c.linha), 16);
        if (!c.fone) {
            EXPECT_FALSE(fone.has_value());
            continue;
        }
        ASSERT_TRUE(fone.has_value());
        EXPECT_EQ(*fone, QString::fromLatin1(c.fone));
    }
    EXPECT_EQ(Formatar_Bina("033332222", 5), QStringLiteral("(05)3333-2222"));
}

// Lines come whole, however the bytes are split; an endless line is
// dropped up to its end and the next one still arrives.
TEST(Bina, LinesAreFramedAndAnEndlessOneIsDropped)
{
    QuadroBina q;
    EXPECT_TRUE(q.receber("RI").isEmpty());
    EXPECT_EQ(q.receber("NG\r\n0113333"), (QList<QByteArray>{"RING"}));
    EXPECT_EQ(q.receber("4444\r\n\r\n"), (QList<QByteArray>{"01133334444"}));
    EXPECT_TRUE(q.receber(QByteArray(10000, '7')).isEmpty());
    EXPECT_TRUE(q.receber(QByteArray(500, 'x')).isEmpty());
    EXPECT_EQ(q.receber("\n01122223333\n"), (QList<QByteArray>{"01122223333"}));
    EXPECT_EQ(q.receber(QByteArray(QuadroBina::kMaximoLinha, '9') + "\n").size(), 1);
}
