// The documents a sale settles: the quote, the service order, the pet-care
// attendance (and the products its services used), the exchange, the pump
// fuellings; and the delivery customer.

#include "gravacaotest.h"

#include <latch>
#include <thread>

using namespace pdv;
using namespace pdv::sale;

namespace {

// Adds nothing to GravacaoTest; each test builds its documents with run, records through gravar or
// Finalizar_Venda, and reads the linked tables back.
class GravacaoVinculosTest : public pdv::test::GravacaoTest {};

// One cash sale settles quote 900, order 800, exchange 77, attendance 66 and fuelling 1 together,
// while quote 901, attendance 67 and fuelling 2 must stay as inserted, so each assertion also
// proves that only the named document was touched.
TEST_P(GravacaoVinculosTest, OrcamentoOsAtendimentoTrocaEAbastecimentos)
{
    cfg.postoCombustivel = true;
    run(QStringLiteral("INSERT INTO Orcamento (Codigo, Venda) VALUES (900, 0), (901, 0)"));
    run(QStringLiteral("INSERT INTO OS (Codigo, Venda, Situacao) VALUES (800, 0, 1)"));
    // The sold order is moved to this configured state, so the OS row reads 4 afterwards; in the
    // next test, with no such row, the state stays 1.
    run(QStringLiteral("INSERT INTO Configuracoes_OS (Situacao_OS_Finalizada) VALUES (4)"));
    run(QStringLiteral("INSERT INTO Troca (Codigo, Finalizada) VALUES (77, 'N')"));
    // Attendance 66 has two services and 67 has one; only 66 is named by an item, so services 1
    // and 2 get the sale and 'S' while service 3 keeps NULL and 'N'.
    run(QStringLiteral("INSERT INTO Animais_Servicos (Codigo, Atendimento, Servico, Qtde, Finalizado) VALUES "
                       "(1, 66, 5, 3, 'N'), (2, 66, 6, 1, 'N'), (3, 67, 5, 1, 'N')"));
    // Products used per service: 2 of product 32 for service 1 (Qtde 3) and 0.5 of product 31 for
    // service 2 (Qtde 1), which the Kardex check below expects as 2 x 3 = 6 and 0.5 x 1 = 0.5.
    run(QStringLiteral("INSERT INTO Animais_Atendimento_Servico_Produto (Atendimento, Servico_Atendimento, Produto,"
                       " Quantidade) VALUES (66, 1, 32, 2), (66, 2, 31, 0.5)"));
    run(QStringLiteral("INSERT INTO Posto_Tanque (Codigo, Estoque) VALUES (2, 1000)"));
    run(QStringLiteral("INSERT INTO Posto_Bomba (Codigo, Tanque) VALUES (1, 2)"));
    // Fuelling 1 is at this moment and fuelling 2 one second later; the sale names only this
    // moment, so matching must hold to the second.
    const QDateTime quando(hoje(), QTime(9, 15, 42));
    run(QStringLiteral("INSERT INTO Posto_Bomba_Abastecimento (Codigo, Bomba, Data, Litros, Valor, Venda) VALUES "
                       "(1, 1, ?, 20.5, 123, 'N'), (2, 1, ?, 10, 60, 'N')"),
        {quando, quando.addSecs(1)});

    item(20, 1, 8, 66); // a service of attendance 66
    item(10, 20.5, 6); // the fuelling's litres
    // 131 = 8 for the service plus 20.5 x 6 = 123 for the fuel, paid exactly in cash.
    VendaParaGravar v = vendaDinheiro(131, 131);
    v.orcamento = 900;
    v.ordemServico = 800;
    v.pagamento.troca = 77;
    v.clienteDelivery = 55;
    v.numeroEntrega = 12;
    v.abastecimentos = {{1, quando, 10}};

    ASSERT_TRUE(gravar(v).ok());

    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Venda FROM Orcamento ORDER BY Codigo")),
              (QStringList{QStringLiteral("900|1245"), QStringLiteral("901|0")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Situacao FROM OS")), QStringList{QStringLiteral("1245|4")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Finalizada, Venda FROM Troca")), QStringList{QStringLiteral("S|1245")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Venda, Finalizado FROM Animais_Servicos ORDER BY Codigo")),
              (QStringList{QStringLiteral("1|1245|S"), QStringLiteral("2|1245|S"), QStringLiteral("3|NULL|N")}));
    // The services' products: 2 x 3 and 0.5 x 1.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Anterior, Qtde FROM Kardex WHERE Produto IN (31, 32)"
                                    " ORDER BY Produto")),
              (QStringList{QStringLiteral("31|40|0.5"), QStringLiteral("32|60|6")}));
    // Only the fuelling sold, matched to the second; its stored litres leave the tank.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Venda FROM Posto_Bomba_Abastecimento ORDER BY Codigo")),
              (QStringList{QStringLiteral("1|S"), QStringLiteral("2|N")}));
    // The tank loses the stored litres of the matched fuelling: 1000 - 20.5 = 979.5.
    EXPECT_EQ(numero(QStringLiteral("SELECT Estoque FROM Posto_Tanque WHERE Codigo = 2")), 979.5);
    // The service row keeps attendance 66 and no pump; the fuel row gets pump 1 from the matched
    // fuelling and no attendance.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Item, Produto, Atendimento, Bomba FROM Venda_Item ORDER BY Item")),
              (QStringList{QStringLiteral("1|20|66|0"), QStringLiteral("2|10|0|1")}));
    // The delivery customer is the sale's customer.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cliente, Cliente_Delivery, Numero_Entrega FROM Venda")),
              QStringList{QStringLiteral("55|55|12")});
}

// With no Configuracoes_OS row the order still receives the sale, but its Situacao stays at 1.
TEST_P(GravacaoVinculosTest, OsSemSituacaoConfiguradaSoRecebeAVenda)
{
    run(QStringLiteral("INSERT INTO OS (Codigo, Venda, Situacao) VALUES (800, 0, 1)"));
    item(10, 1, 5);
    VendaParaGravar v = vendaDinheiro(5, 5);
    v.ordemServico = 800;
    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Situacao FROM OS")), QStringList{QStringLiteral("1245|1")});
}

// Two terminals sell one quote (or one order) at the same moment: exactly
// one sale is recorded and holds it; the other is refused whole, keeps its
// number unused and may be recorded once the document is taken off it.
TEST_P(GravacaoVinculosTest, TwoTerminalsRecordingOneDocumentAtOnceOnlyOneSucceeds)
{
    // A second set of work tables under another terminal's names, so each thread records from a
    // table of its own.
    const shell::TabelasTrabalho outra = shell::nomesTabelasTrabalho(QStringLiteral("CAIXA-02"), QStringLiteral("7"));
    ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), outra).ok());
    // One item is rung into this terminal's table and copied into the other's, so both sales are
    // identical and neither is empty.
    item(10, 1, 5);
    {
        TabelaVenda segunda(db(), outra.venda);
        Result<QList<LinhaVenda>> l = trabalho->linhas();
        ASSERT_TRUE(l.ok() && !l->isEmpty());
        ASSERT_TRUE(segunda.inserir(l->first()).ok());
    }
    const data::DbConfig banco = config();
    // The first pass contests the quote, the second the service order.
    for (const bool ordem : {false, true}) {
        // Each pass starts from fresh documents; the quote starts with Venda NULL and the order
        // with Venda 0, and either must count as not yet sold.
        run(QStringLiteral("DELETE FROM Orcamento"));
        run(QStringLiteral("DELETE FROM OS"));
        run(QStringLiteral("INSERT INTO Orcamento (Codigo, Venda) VALUES (900, NULL)"));
        run(QStringLiteral("INSERT INTO OS (Codigo, Venda) VALUES (800, 0)"));
        const qint64 vendasAntes = contar(QStringLiteral("Venda"));
        // Both threads meet at the latch before recording, so the two Finalizar_Venda calls
        // overlap; a thread that cannot open its connection still counts down, so the other is not
        // left waiting.
        std::latch largada(2);
        QString erros[2];
        bool gravou[2] = {false, false};
        auto terminal = [&](int n, const QString &tabela) {
            // Each thread opens its own connection from the shared config, as a separate terminal
            // would.
            auto aberto = data::Database::open(banco);
            if (!aberto) {
                erros[n] = aberto.message();
                largada.count_down();
                return;
            }
            VendaParaGravar v = vendaDinheiro(5, 5);
            v.tabelaVenda = tabela;
            (ordem ? v.ordemServico : v.orcamento) = ordem ? 800 : 900;
            largada.arrive_and_wait();
            Result<VendaGravada> g = Finalizar_Venda(**aberto, v, cfg, clock);
            gravou[n] = g.ok();
            erros[n] = g.ok() ? QString() : g.message();
        };
        std::thread a(terminal, 0, tabelas.venda);
        std::thread b(terminal, 1, outra.venda);
        a.join();
        b.join();
        // Exactly one of the two must succeed; if not, both messages are printed.
        EXPECT_EQ(int(gravou[0]) + int(gravou[1]), 1) << erros[0].toStdString() << " / " << erros[1].toStdString();
        // The refusal is the message of whichever thread did not record.
        const QString recusa = gravou[0] ? erros[1] : erros[0];
        EXPECT_TRUE(recusa.contains(ordem ? QStringLiteral("A OS 800 já foi vendida")
                                          : QStringLiteral("O orçamento 900 já foi vendido")))
            << recusa.toStdString();
        // Only one Venda row is added, so the refused sale left no row behind.
        EXPECT_EQ(contar(QStringLiteral("Venda")), vendasAntes + 1);
        const QString tabela = ordem ? QStringLiteral("OS") : QStringLiteral("Orcamento");
        // Joining on an existing Venda row shows that the document points at the recorded sale,
        // and does so only once.
        EXPECT_EQ(
            linhas(QStringLiteral("SELECT D.Codigo FROM %1 D INNER JOIN Venda V ON V.Codigo = D.Venda").arg(tabela)),
            QStringList{ordem ? QStringLiteral("800") : QStringLiteral("900")});
    }
}

PDV_DB_TEST_SUITE(GravacaoVinculosTest);

} // namespace
