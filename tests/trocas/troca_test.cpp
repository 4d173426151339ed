/*
 * Tests the exchange rules. gravarTroca records goods returned against a sale, or against no sale,
 * plus goods taken in their place; it moves stock and numbers the exchange from the terminal's
 * sequence. finalizarTroca then settles the difference by payment, store-credit installments,
 * customer credit, cash refund or voucher. A voucher is spent later by a sale through
 * Finalizar_Venda, including one run from two threads at once. Refusals are checked by comparing
 * the escrito dump before and after, and router mode is checked through its journal files.
 */
#include "trocastest.h"

#include "data/values.h"
#include "payment/pagamentodados.h"
#include "sale/gravacao.h"
#include "sale/tabelavenda.h"
#include "shell/tabelastrabalho.h"
#include "trocas/finalizacao.h"
#include "trocas/troca.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

using namespace pdv;
using namespace pdv::trocas;

namespace {

class TrocaRegrasTest : public test::TrocaTest {
protected:
    // Builds an exchange for terminal 1, operator 3 and seller 5, with register {1, false, 3},
    // dated by the fake clock, and with journals written to the fixture's folder. A venda of 0 is
    // used for an exchange with no sale.
    TrocaParaGravar troca(qint64 venda, QList<LinhaTroca> devolvidos, QList<LinhaTroca> levados = {})
    {
        TrocaParaGravar t;
        t.terminal = 1;
        t.data = clock.today();
        t.agora = clock.now();
        t.venda = venda;
        t.operador = 3;
        t.vendedor = 5;
        t.caixa = {1, false, 3};
        t.devolvidos = std::move(devolvidos);
        t.levados = std::move(levados);
        t.pastaJournal = pasta.path();
        return t;
    }
    // Builds the settlement of exchange codigo with the same terminal, register and operator,
    // choosing where the difference goes.
    FinalizacaoTroca finalizacao(qint64 codigo, DestinoDiferenca destino)
    {
        FinalizacaoTroca f;
        f.codigo = codigo;
        f.terminal = 1;
        f.caixa = {1, false, 3};
        f.operador = 3;
        f.agora = clock.now();
        f.destino = destino;
        f.pastaJournal = pasta.path();
        return f;
    }
    // Returns the new or edited code, or 0 after flagging a failed save.
    qint64 gravar(const TrocaParaGravar &t)
    {
        Result<TrocaGravada> g = gravarTroca(db(), t);
        EXPECT_TRUE(g.ok()) << g.message().toStdString();
        return g ? g->codigo : 0;
    }
    // Every table an exchange writes, as text.
    QStringList escrito()
    {
        QStringList tudo;
        tudo << linhas(QStringLiteral("SELECT Codigo, Venda, Finalizada, Total_Diferenca FROM Troca ORDER BY Codigo"));
        tudo << linhas(QStringLiteral("SELECT Troca, Produto, Qtde, Tipo FROM Troca_Item ORDER BY Troca, Tipo"));
        tudo << linhas(QStringLiteral("SELECT Produto, Qtde FROM Estoque ORDER BY Produto"));
        tudo << linhas(QStringLiteral("SELECT Produto, Tipo, Qtde FROM Kardex ORDER BY Codigo"));
        tudo << linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV ORDER BY Tipo"));
        tudo << linhas(QStringLiteral("SELECT Codigo, Valor_Credito FROM Cliente ORDER BY Codigo"));
        tudo << linhas(QStringLiteral("SELECT Ultima_Troca FROM Configuracoes_PDV"));
        return tudo;
    }

    // A sale of one sock recorded on a terminal's own connection, paying
    // with the exchange's credit.
    Result<sale::VendaGravada> venderComTroca(data::Database &conexao, qint64 codigoTroca, const QString &host,
                                              int terminal = 1)
    {
        // Each host gets its own work tables, named from the host and "3" and recreated empty
        // before the sale line goes in, so the two threaded terminals below each write to their
        // own tables.
        const shell::TabelasTrabalho tabelas = shell::nomesTabelasTrabalho(host, QStringLiteral("3"));
        if (Status s = shell::recriarTabelasTrabalho(conexao, tabelas); !s)
            return s.error();
        sale::LinhaVenda l;
        l.produto = 102;
        l.nome = QStringLiteral("CALCA");
        l.quantidade = 1;
        l.unitario = 80;
        l.total = 80;
        l.vendedor = 5;
        l.precoDesconto = 80;
        if (Status s = sale::TabelaVenda(conexao, tabelas.venda).inserir(l); !s)
            return s.error();
        sale::VendaParaGravar v;
        v.terminal = terminal;
        v.operador = 3;
        v.vendedor = 5;
        v.tabelaVenda = tabelas.venda;
        v.tipoDocumento = QStringLiteral("X");
        // An 80 sale with a 40 discount, where p.troca ties the discount to the voucher, and the
        // remaining 40 paid in cash.
        payment::Resultado_Pagamento &p = v.pagamento;
        p.total = 80;
        p.vista = 80;
        p.desconto = 40;
        p.aPagar = 40;
        p.dinheiro = 40;
        p.itens = 1;
        p.volumes = 1;
        p.troca = codigoTroca;
        p.tipoImpressao = QStringLiteral("X");
        sale::ConfigGravacao cfg;
        cfg.pastaVendas = pasta.path();
        return sale::Finalizar_Venda(conexao, v, cfg, clock);
    }

    // Holds the journals and sale files, and is removed along with the fixture.
    QTemporaryDir pasta;
};

TEST_P(TrocaRegrasTest, SavingMovesTheStockAndNumbersFromTheTerminalSequence)
{
    const qint64 codigo = gravar(troca(1001, {{101, {}, {}, 1, 50}}, {{104, {}, {}, 1, 80}}));
    // The schema's Ultima_Troca is 9: terminal 1, sequence 10.
    EXPECT_EQ(codigo, 110);
    EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Troca FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 10);
    // Returning a 101 adds one to stock (10 → 11) and taking a 104 removes one (5 → 4). The
    // customer owes 80 − 50 = 30.
    EXPECT_DOUBLE_EQ(estoque(101), 11);
    EXPECT_DOUBLE_EQ(estoque(104), 4);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Vendedor, Operador, Total_Devolvido, Total_Levado, Total_Diferenca,"
                                    " Finalizada FROM Troca")),
              QStringList{QStringLiteral("1001|5|3|50|80|30|N")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Anterior, Qtde, Tipo, Origem, Tela FROM Kardex ORDER BY Codigo")),
              (QStringList{QStringLiteral("101|10|1|E|8|C_Troca"), QStringLiteral("104|5|1|S|8|C_Troca")}));

    // Edited: the old lines' stock comes back first, so the stock is as if
    // only the new lines had ever been saved.
    TrocaParaGravar editada = troca(1001, {{103, {}, {}, 2, 10}});
    editada.codigo = codigo;
    // Editing keeps the exchange code.
    EXPECT_EQ(gravar(editada), codigo);
    EXPECT_DOUBLE_EQ(estoque(101), 10);
    EXPECT_DOUBLE_EQ(estoque(104), 5);
    // 103 goes from 20 to 22, while 101 and 104 are back to their first values.
    EXPECT_DOUBLE_EQ(estoque(103), 22);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Qtde, Tipo FROM Troca_Item")),
              QStringList{QStringLiteral("103|2|E")});
    // A new exchange without a sale takes the next sequence number, 111.
    EXPECT_EQ(gravar(troca(0, {{101, {}, {}, 1, 50}})), 111);
}

// Each refusal writes nothing at all.
TEST_P(TrocaRegrasTest, RefusalsWriteNothing)
{
    // Each case may prepare the database, then builds the exchange and names the text the refusal
    // message must start with.
    struct Caso {
        const char *nome;
        std::function<void()> antes;
        std::function<TrocaParaGravar()> troca;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {"more returned than sold",
         {},
         [&] {
             // Sale 1001 holds 2 of product 103. So 3 is too many, 1 more after an earlier return
             // of 2 is too many, and 2 + 1 spread over two lines is too many.
             return troca(1001, {{103, {}, {}, 3, 10}});
         },
         kMaiorQueVendida},
        {"the rest of an earlier return",
         [&] {
             gravar(troca(1001, {{103, {}, {}, 2, 10}}));
         },
         [&] {
             return troca(1001, {{103, {}, {}, 1, 10}});
         },
         kMaiorQueVendida},
        {"two lines adding up to more than sold",
         {},
         [&] {
             return troca(1001, {{103, {}, {}, 2, 10}, {103, {}, {}, 1, 10}});
         },
         kMaiorQueVendida},
        {"a cancelled sale",
         {},
         [&] {
             return troca(1002, {{101, {}, {}, 1, 50}});
         },
         kVendaCancelada},
        {"a product the sale does not hold",
         {},
         [&] {
             return troca(1001, {{104, {}, {}, 1, 80}});
         },
         kNaoPertence},
        {"a sale that does not exist",
         {},
         [&] {
             return troca(9999, {{101, {}, {}, 1, 50}});
         },
         kVendaNaoEncontrada},
        {"taking more than the stock",
         [&] {
             configurar({{QStringLiteral("Vender_Sem_Estoque"), QStringLiteral("N")}});
         },
         [&] {
             // Product 104 has 5 in stock, so taking 6 is refused and the message carries the
             // available 5,000.
             TrocaParaGravar t = troca(1001, {{101, {}, {}, 1, 50}}, {{104, {}, {}, 6, 80}});
             t.venderSemEstoque = false;
             return t;
         },
         kSemEstoque.arg(QStringLiteral("5,000"))},
        {"no seller",
         {},
         [&] {
             TrocaParaGravar t = troca(0, {{101, {}, {}, 1, 50}});
             t.vendedor = 0;
             return t;
         },
         kInformeVendedor},
        {"nothing returned",
         {},
         [&] {
             return troca(0, {}, {{104, {}, {}, 1, 80}});
         },
         kInformeDevolvido},
        {"the register closed meanwhile",
         [&] { run(QStringLiteral("UPDATE Caixa_PDV SET Data_Fechamento = ?"), {clock.now()}); },
         [&] {
             // The preparation step closed the register, so even a plain return is refused.
             return troca(0, {{101, {}, {}, 1, 50}});
         },
         kCaixaFechado},
    };
    // Exchanges and the register's closing are reset before each case, so no case sees another's
    // writes. The dump is taken after the preparation, so any change it shows comes from
    // gravarTroca alone.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        run(QStringLiteral("DELETE FROM Troca"));
        run(QStringLiteral("DELETE FROM Troca_Item"));
        run(QStringLiteral("UPDATE Caixa_PDV SET Data_Fechamento = NULL"));
        if (c.antes)
            c.antes();
        const QStringList antes = escrito();
        Result<TrocaGravada> g = gravarTroca(db(), c.troca());
        ASSERT_FALSE(g.ok());
        EXPECT_TRUE(g.message().startsWith(c.mensagem)) << g.message().toStdString();
        EXPECT_EQ(escrito(), antes);
    }
}

TEST_P(TrocaRegrasTest, PayingTheDifferenceBooksEachFormAndTheChange)
{
    const qint64 codigo = gravar(troca(1001, {{101, {}, {}, 1, 50}}, {{104, {}, {}, 1, 80}}));
    // The customer owes 30, pays 50 in cash and gets 20 in change.
    FinalizacaoTroca f = finalizacao(codigo, DestinoDiferenca::Pagamento);
    f.pagamento.dinheiro = 50;
    f.pagamento.troco = 20;
    Result<TrocaFinalizada> r = finalizarTroca(db(), f);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_DOUBLE_EQ(r->diferenca, 30);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Finalizada, Valor_Dinheiro, Valor_Troco FROM Troca")),
              QStringList{QStringLiteral("S|50|20")});
    // The register gets an X row for the 50 in form 1 and a T row for the 20 change in form 10,
    // both under exchange 110 and register 7.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PDV, Caixa, Tipo, Codigo_Troca, Valor, Forma FROM Caixa_Movimentacao_PDV"
                                    " ORDER BY Tipo")),
              (QStringList{QStringLiteral("1|7|T|110|20|10"), QStringLiteral("1|7|X|110|50|1")}));

    // A second finalisation (another terminal, a double click) changes nothing.
    const QStringList antes = escrito();
    Result<TrocaFinalizada> outra = finalizarTroca(db(), f);
    ASSERT_FALSE(outra.ok());
    EXPECT_EQ(outra.message(), kTrocaNaoPendente.arg(codigo));
    EXPECT_EQ(escrito(), antes);
    // Nor can a finalised exchange be edited or deleted.
    TrocaParaGravar editada = troca(0, {{103, {}, {}, 1, 10}});
    editada.codigo = codigo;
    EXPECT_EQ(gravarTroca(db(), editada).message(), kJaFinalizada);
    EXPECT_EQ(excluirTroca(db(), codigo, clock.now()).message(), kJaFinalizada);
    EXPECT_EQ(escrito(), antes);
}

TEST_P(TrocaRegrasTest, APaymentThatDoesNotAddUpIsRefused)
{
    const qint64 codigo = gravar(troca(1001, {{101, {}, {}, 1, 50}}, {{104, {}, {}, 1, 80}}));
    const QStringList antes = escrito();
    FinalizacaoTroca f = finalizacao(codigo, DestinoDiferenca::Pagamento);
    // 20 in cash does not cover the 30 owed.
    f.pagamento.dinheiro = 20;
    EXPECT_EQ(finalizarTroca(db(), f).message(), kPagamentoNaoConfere);
    // The customer owes: no credit, refund or voucher.
    EXPECT_EQ(finalizarTroca(db(), finalizacao(codigo, DestinoDiferenca::ContraVale)).message(), kDestinoInvalido);
    EXPECT_EQ(escrito(), antes);
}

// The difference on store credit: the register sees it as form 4, and each
// installment becomes the customer's receivable tagged with the exchange,
// one due today already settled. Installments that do not add up, or no
// customer, are refused before anything is written.
TEST_P(TrocaRegrasTest, TheDifferenceOnStoreCreditBecomesTheCustomersInstallments)
{
    const qint64 codigo = gravar(troca(1001, {{101, {}, {}, 1, 50}}, {{104, {}, {}, 1, 80}}));
    const QDate hoje = clock.today();
    FinalizacaoTroca f = finalizacao(codigo, DestinoDiferenca::Pagamento);
    f.pagamento.dinheiro = 10;
    f.pagamento.crediario = 21; // 20,00 financed plus 1,00 of the plan's interest
    f.pagamento.jurosCrediario = 1;
    f.pagamento.clienteCrediario = 7;
    // Cash 10 plus credit 21 must equal the 30 owed plus 1 of interest, and the two installments
    // of 10.5 must add up to the 21.
    f.pagamento.parcelas = {{1, hoje, 10.5}, {2, hoje.addDays(30), 10.5}};

    const QStringList antes = escrito();
    // Each variant breaks one rule: an installment missing (10.5 ≠ 21), no customer, a negative
    // installment, or the interest dropped (31 ≠ 30). Every variant must be refused with nothing
    // written.
    for (auto estragar : std::initializer_list<std::function<void(contas::PagamentoCobranca &)>>{
             [](contas::PagamentoCobranca &p) { p.parcelas.removeLast(); },
             [](contas::PagamentoCobranca &p) { p.clienteCrediario = 0; },
             [](contas::PagamentoCobranca &p) { p.parcelas[1].valor = -10.5; },
             [](contas::PagamentoCobranca &p) { p.jurosCrediario = 0; }}) {
        FinalizacaoTroca errada = f;
        estragar(errada.pagamento);
        EXPECT_EQ(finalizarTroca(db(), errada).message(), kPagamentoNaoConfere);
    }
    EXPECT_EQ(escrito(), antes);
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Contas_Receber")), QStringList{QStringLiteral("0")});

    Result<TrocaFinalizada> r = finalizarTroca(db(), f);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor_Dinheiro, Valor_Cliente FROM Troca")),
              QStringList{QStringLiteral("10|21")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV ORDER BY Forma")),
              (QStringList{QStringLiteral("X|10|1"), QStringLiteral("X|21|4")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo_Cliente, Codigo_Troca, Parcela, Valor, Baixa, Doc_Merc,"
                                    " Conta_Contabil, Operador FROM Contas_Receber ORDER BY Parcela")),
              (QStringList{QStringLiteral("7|110|1|10.5|S|2|1|3"), QStringLiteral("7|110|2|10.5|N|2|1|3")}));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Parcela FROM Contas_Receber WHERE Data_Vencimento = ?"), {hoje.addDays(30)}),
        QStringList{QStringLiteral("2")});
}

TEST_P(TrocaRegrasTest, TheCustomerCreditOrTheCashRefund)
{
    // Two shirts of 50,00 back, a jacket of 80,00 taken: 20,00 for the customer.
    TrocaParaGravar comCliente = troca(0, {{101, {}, {}, 2, 50}}, {{104, {}, {}, 1, 80}});
    // With a customer, the 20 owed to the customer goes onto that customer's credit.
    comCliente.cliente = 55;
    const qint64 a = gravar(comCliente);
    ASSERT_TRUE(finalizarTroca(db(), finalizacao(a, DestinoDiferenca::CreditoCliente)).ok());
    EXPECT_DOUBLE_EQ(numero(QStringLiteral("SELECT Valor_Credito FROM Cliente WHERE Codigo = 55")), 20);

    const qint64 b = gravar(troca(0, {{101, {}, {}, 2, 50}}, {{104, {}, {}, 1, 80}}));
    // Without a customer, crediting is refused, while a cash refund books −20 in form 1 as a D
    // row.
    EXPECT_EQ(finalizarTroca(db(), finalizacao(b, DestinoDiferenca::CreditoCliente)).message(), kDestinoInvalido);
    ASSERT_TRUE(finalizarTroca(db(), finalizacao(b, DestinoDiferenca::Dinheiro)).ok());
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Codigo_Troca, Valor, Forma FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("D|%1|-20|1").arg(b)});
    // Both exchanges are finalised and keep the difference of −20.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Finalizada, Total_Diferenca FROM Troca ORDER BY Codigo")),
              (QStringList{QStringLiteral("%1|S|-20").arg(a), QStringLiteral("%1|S|-20").arg(b)}));
}

TEST_P(TrocaRegrasTest, AVoucherIsSpentInOneSaleOnly)
{
    // A shirt of 50,00 back, a pair of socks taken: a voucher of 40,00.
    const qint64 codigo = gravar(troca(1001, {{101, {}, {}, 1, 50}}, {{103, {}, {}, 1, 10}}));
    ASSERT_TRUE(finalizarTroca(db(), finalizacao(codigo, DestinoDiferenca::ContraVale)).ok());
    // Settling by voucher sets Finalizada to kContraVale instead of finalising, and books nothing
    // in the register.
    EXPECT_EQ(texto(QStringLiteral("SELECT Finalizada FROM Troca")), kContraVale);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV")), 0);
    // The payment screen's discount is the credit, not the whole return.
    Result<std::optional<double>> credito = payment::devolvidoNaTroca(db(), codigo);
    ASSERT_TRUE(credito.ok());
    // The credit is 50 returned − 10 taken = 40.
    EXPECT_EQ(*credito, std::optional<double>(40));

    Result<sale::VendaGravada> venda = venderComTroca(db(), codigo, QStringLiteral("CAIXA-01"));
    ASSERT_TRUE(venda.ok()) << venda.message().toStdString();
    // Spending the voucher finalises the exchange and records the sale that used it.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Finalizada, Venda FROM Troca")),
              QStringList{QStringLiteral("S|%1").arg(venda->codigo)});

    // Spent: the payment screen refuses it, and a sale that still holds it
    // is not recorded.
    EXPECT_EQ(payment::devolvidoNaTroca(db(), codigo).message(), payment::kTrocaJaUsada.arg(codigo));
    const QStringList antes = escrito();
    // A second sale with the same voucher is refused with a message naming the code, and only the
    // first sale exists beside 1001 and 1002.
    Result<sale::VendaGravada> outra = venderComTroca(db(), codigo, QStringLiteral("CAIXA-01"));
    ASSERT_FALSE(outra.ok());
    EXPECT_TRUE(outra.message().contains(QString::number(codigo))) << outra.message().toStdString();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Codigo <> 1001 AND Codigo <> 1002")), 1);
    EXPECT_EQ(escrito(), antes);
}

TEST_P(TrocaRegrasTest, TwoTerminalsSpendingOneVoucherAtOnceSpendItOnce)
{
    // Terminal 2 gets its sale numbering and an open register 8, so it can record a sale.
    run(QStringLiteral("INSERT INTO Configuracoes_PDV (Numero_PDV, Ultima_Venda) VALUES (2, 500)"));
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (2, 8, 3, ?)"),
        {QDateTime(clock.today(), QTime(8, 0))});
    const qint64 codigo = gravar(troca(1001, {{101, {}, {}, 1, 50}}, {{103, {}, {}, 1, 10}}));
    ASSERT_TRUE(finalizarTroca(db(), finalizacao(codigo, DestinoDiferenca::ContraVale)).ok());

    std::atomic<int> prontos{0};
    QStringList resultados[2];
    // Each thread opens its own connection and then waits until both are open before recording, so
    // the two sales race for the same voucher.
    const auto terminal = [&](int numero) {
        auto aberto = data::Database::open(config());
        if (!aberto) {
            resultados[numero - 1] << aberto.message();
            return;
        }
        ++prontos;
        while (prontos.load() < 2)
            std::this_thread::yield();
        Result<sale::VendaGravada> g =
            venderComTroca(**aberto, codigo, QStringLiteral("CAIXA-0%1").arg(numero), numero);
        resultados[numero - 1] << (g ? QStringLiteral("ok") : g.message());
    };
    std::thread t1(terminal, 1);
    std::thread t2(terminal, 2);
    t1.join();
    t2.join();

    const QStringList todos = resultados[0] + resultados[1];
    // Exactly one sale succeeds, only one sale is stored, and the exchange ends up finalised.
    EXPECT_EQ(todos.count(QStringLiteral("ok")), 1) << todos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Codigo <> 1001 AND Codigo <> 1002")), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT Finalizada FROM Troca")), kFinalizada);
}

TEST_P(TrocaRegrasTest, RouterModeKeepsBothJournals)
{
    TrocaParaGravar t = troca(1001, {{101, {}, {}, 1, 50}}, {{104, {}, {}, 1, 80}});
    t.roteador = true;
    Result<TrocaGravada> g = gravarTroca(db(), t);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // The saving journal is named t followed by the exchange code.
    EXPECT_TRUE(g->journal.endsWith(QStringLiteral("t110.pdv"))) << g->journal.toStdString();
    // The back office writes the stock history when it replays the journal.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Kardex")), 0);
    QFile arquivo(g->journal);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO Troca (")));
    EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO Kardex")));

    // Paying exactly the 30 owed in cash also journals, under tcx followed by the code.
    FinalizacaoTroca f = finalizacao(110, DestinoDiferenca::Pagamento);
    f.roteador = true;
    f.pagamento.dinheiro = 30;
    Result<TrocaFinalizada> r = finalizarTroca(db(), f);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_TRUE(r->journal.endsWith(QStringLiteral("tcx110.pdv"))) << r->journal.toStdString();
    // The folder holds exactly these two journals.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("t110.pdv"), QStringLiteral("tcx110.pdv")}));
}

PDV_DB_TEST_SUITE(TrocaRegrasTest);

} // namespace
