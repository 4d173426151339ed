/*
 * Checks Montar_Contra_Vale, which builds the voucher printout as a list of lines no wider than 42
 * columns. It places a trimmed, centred heading, the date and time, a centred title, a value line
 * filled with dots, the operator, and a signature line between star rules.
 */
#include "trocas/contravale.h"

#include <gtest/gtest.h>

using namespace pdv::trocas;

namespace {

const QDateTime kAgora(QDate(2026, 3, 10), QTime(9, 30, 5));

TEST(ContraVale, LinesOfFortyTwoColumns)
{
    const QStringList l = Montar_Contra_Vale(1234.5, QStringLiteral("5-JOAO"), {QStringLiteral(" LOJA ")}, kAgora, 2);
    const QString estrelas(42, QLatin1Char('*'));
    // The heading " LOJA " is trimmed and centred as 19 + 4 + 19 = 42 columns.
    const QStringList esperadas = {
        estrelas,
        QString(19, QLatin1Char(' ')) + QStringLiteral("LOJA") + QString(19, QLatin1Char(' ')),
        estrelas,
        QStringLiteral("Data:10/03/2026             Hora:09:30:05"),
        estrelas,
        // 16 spaces each side would make 43 columns: the line stops at 42.
        QString(16, QLatin1Char(' ')) + QStringLiteral("CONTRA VALE") + QString(15, QLatin1Char(' ')),
        estrelas,
        QStringLiteral("VALOR") + QString(27, QLatin1Char('.')) + QStringLiteral("  1.234,50"),
        QStringLiteral(" "),
        QStringLiteral("Operador(a): 5-JOAO"),
        QStringLiteral(" "),
        QString(32, QLatin1Char('-')),
        QStringLiteral("Assinatura"),
        QStringLiteral("  "),
        QStringLiteral("  "),
    };
    EXPECT_EQ(l, esperadas);
    for (const QString &linha : l)
        EXPECT_LE(linha.size(), 42) << linha.toStdString();
}

TEST(ContraVale, TheValueLineIsAlwaysFortyTwoWide)
{
    // Whatever the value's width, dots fill the VALOR line to exactly 42 columns.
    for (double v : {0.01, 9.99, 40.0, 1000000.0}) {
        const QStringList l = Montar_Contra_Vale(v, QStringLiteral("3-ANA"), {}, kAgora, 0);
        const QString valor = l.filter(QStringLiteral("VALOR")).value(0);
        EXPECT_EQ(valor.size(), 42) << valor.toStdString();
    }
}

} // namespace
