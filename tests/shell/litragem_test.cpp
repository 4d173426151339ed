/*
 * Tests the fuel volume report: textoLitragem builds its text for one terminal and register from
 * the sales tables, and Litragem_do_Dia prints it through the hooks only when the session's
 * printer and the open register allow. SetUp seeds two fuel products and one non-fuel product,
 * sales spread over terminals, registers and cancellation flags, and items with one cancelled, so
 * each exclusion rule shows in the expected totals.
 */
#include "shell/litragem.h"

#include "shelltest.h"

using namespace pdv;
using namespace pdv::shell;

class LitragemTest : public pdv::test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A skipped engine or a failed base setup leaves no database to seed.
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral(
            "INSERT INTO Produto (Codigo, Nome, Combustivel) VALUES (10, 'GASOLINA COMUM ADITIVADA', 'S'), "
            "(11, 'ETANOL', 'S'), (20, 'OLEO 1L', 'N')"));
        // Register 3 of terminal 1: two sales, one cancelled; an item cancelled.
        run(QStringLiteral(
            "INSERT INTO Venda (Codigo, PDV, Caixa, Cancelada) VALUES (1001, 1, 3, 'N'), (1002, 1, 3, 'S'), "
            "(1003, 1, 2, 'N'), (2001, 2, 3, 'N')"));
        run(QStringLiteral(
            "INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Cancelado) VALUES "
            "(1001, 1, 10, 20.5, 'N'), (1001, 2, 11, 10, 'N'), (1001, 3, 11, 5, 'S'), (1001, 4, 20, 1, 'N'), "
            "(1002, 1, 10, 100, 'N'), (1003, 1, 10, 7, 'N'), (2001, 1, 10, 9, 'N')"));
        sessao.terminal = 1;
    }
};

TEST_P(LitragemTest, TheReportCountsOnlyWhatWasSoldOnTheOpenRegister)
{
    // Only sale 1001 qualifies: 1002 is cancelled, 1003 is on register 2 and 2001 on terminal 2.
    // ETANOL totals 10, not 15, because item 3 is cancelled, and the oil is left out as non-fuel.
    // Names are cut to 20 characters ("GASOLINA COMUM ADITI") and quantities use three decimals
    // with a comma.
    auto texto = textoLitragem(db(), 1, 3);
    ASSERT_TRUE(texto.ok()) << texto.message().toStdString();
    EXPECT_EQ(*texto,
              QStringLiteral("Relatório de Vendas\r\n\r\nProduto             Qtde    \r\n"
                             "----------------------------\r\n"
                             "GASOLINA COMUM ADITI20,500 L.\r\n"
                             "ETANOL              10,000 L."));
}

TEST_P(LitragemTest, PrintedOnlyOnABematechWithAnOpenRegister)
{
    QStringList impressos;
    // Records each printed text instead of printing; the report must go out with the tef flag set.
    hooks.imprimirGerencial = [&](AppContext &, const QString &t, bool tef) {
        EXPECT_TRUE(tef);
        impressos << t;
        return Status();
    };
    // A Sweda printer prints nothing even with register 3 open.
    sessao.impressoraFiscal = QStringLiteral("sweda");
    hooks.caixaAberto = [](AppContext &) { return qint64(3); };
    EXPECT_TRUE(Litragem_do_Dia(ctx).ok());
    EXPECT_TRUE(impressos.isEmpty());

    sessao.impressoraFiscal = QStringLiteral("bematech térmica");
    // Register number 0 means none is open.
    hooks.caixaAberto = [](AppContext &) { return qint64(0); };
    EXPECT_TRUE(Litragem_do_Dia(ctx).ok()); // no open register: nothing, and no broken statement
    EXPECT_TRUE(impressos.isEmpty());

    // Only the combination of "bematech térmica" and an open register prints, exactly once.
    hooks.caixaAberto = [](AppContext &) { return qint64(3); };
    EXPECT_TRUE(Litragem_do_Dia(ctx).ok());
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("ETANOL")));
}

PDV_DB_TEST_SUITE(LitragemTest);
