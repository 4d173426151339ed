/*
 * Checks that TextoCupomRecibo, given a config and a fixed clock, returns exactly the header and
 * item lines that the documents receipt builders produce for the same input, and that a configured
 * header is centred within the set width.
 */
#include "sale/textocupomrecibo.h"

#include "platform/clock.h"

#include "fixedclock.h"

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::sale;

// The sale screen's coupon lines are the printed receipt's lines.
TEST(TextoCupomReciboTest, SameLinesAsTheReceipt)
{
    FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)));
    documents::CupomConfig cfg;
    cfg.largura = 38;
    TextoCupomRecibo texto(cfg, clock);
    const QStringList heading = texto.cabecalho({0, QStringLiteral("ANA"), {}, {}});
    EXPECT_TRUE(texto.faltouCabecalho());
    EXPECT_EQ(heading, documents::Montar_Cabecalho_Cupom(cfg, {0, QStringLiteral("ANA"), {}, {}}, clock.now()).linhas);
    // 15 characters of date plus 13 of time in a 38-wide line leave 10 spaces between them.
    EXPECT_EQ(heading.value(1), QStringLiteral("Data:15/03/2024          Hora:09:05:07"));
    EXPECT_EQ(texto.item(1, 123, QStringLiteral("CAFÉ"), 12.9, 2, {}),
              documents::Montar_Item_Cupom(cfg, {1, 123, QStringLiteral("CAFÉ"), 12.9, 2, {}}));

    cfg.cabecalho = QStringList{QStringLiteral("LOJA")};
    TextoCupomRecibo comArquivo(cfg, clock);
    // Width 38 less the 4 letters of LOJA leaves 34, so 17 spaces come first; a configured header
    // also clears the missing-header flag.
    EXPECT_EQ(comArquivo.cabecalho({}).value(0), QString(17, QLatin1Char(' ')) + QStringLiteral("LOJA"));
    EXPECT_FALSE(comArquivo.faltouCabecalho());
}
