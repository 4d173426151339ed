// What a sale's payment leaves: cheques with their first situation, the
// receivables and installments of a store-credit sale, card receipts, the
// credit voucher instead of change, and loyalty points.

#include "gravacaotest.h"

#include <QRegularExpression>

using namespace pdv;
using namespace pdv::sale;

namespace {

// Fixture that adds customer 55 with 250 points and 40 of credit, and customer 56 whose points and
// credit are NULL, so tests can check both a set balance and one never set.
class GravacaoPagamentoTest : public pdv::test::GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        // Stops when the base setup skipped or failed, since the inserts below need the schema it
        // builds.
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Pontos_Fidelidade, Valor_Credito) VALUES "
                           "(55, 'MARIA', 250, 40), (56, 'JOSE', NULL, NULL)"));
    }
};

TEST_P(GravacaoPagamentoTest, ChequesLigamASituacaoAoProprioChequeESeparamAVistaEAPrazo)
{
    cfg.controlarCheque = true;
    cfg.gravarCheques = true;
    // Another terminal's cheque with a high code: the situation of ours must
    // not point at it.
    run(QStringLiteral("INSERT INTO Cheques (Codigo, Venda, Valor_Cheque) VALUES (500, 2001, 99)"));
    // 14 units at 5 make the 70 of the sale, paid as 20 in cash plus 50 in cheques.
    item(10, 14, 5);
    VendaParaGravar v = vendaDinheiro(70, 20);
    payment::ChequeLinha hoje1;
    hoje1.vencimento = hoje();
    hoje1.valor = 30;
    hoje1.cpf = QStringLiteral("123.456.789-09");
    hoje1.banco = 1;
    hoje1.agencia = 1234;
    hoje1.conta = 56789;
    hoje1.cheque = 850001;
    hoje1.cliente = 55;
    hoje1.nome = QStringLiteral("MARIA");
    hoje1.fone = QStringLiteral("3333-4444");
    hoje1.endereco = QStringLiteral("RUA A, 1");
    // Copied from the first cheque so bank, agency, account and contact fields are shared; only
    // due date, value, document, number and customer differ.
    payment::ChequeLinha prazo = hoje1;
    prazo.vencimento = hoje().addDays(7);
    prazo.valor = 20;
    // A document with a slash, expected as Pessoa 'J', against 'F' for the dotted one above.
    prazo.cpf = QStringLiteral("12.345.678/0001-95");
    prazo.cheque = 850002;
    // Customer 0 is expected as NULL in the Cliente column, while the copied name, phone and
    // address are still written.
    prazo.cliente = 0;
    // The cheque total equals the list's sum, 30 + 20 = 50.
    v.pagamento.cheques = 50;
    v.pagamento.listaCheques = {hoje1, prazo};

    ASSERT_TRUE(gravar(v).ok());

    // The cheque due today counts as cash-now (30); the one due in seven days counts as deferred
    // (20).
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor_Dinheiro, Valor_Cheque_Vista, Valor_Cheque_Prazo FROM Venda")),
              QStringList{QStringLiteral("20|30|20")});
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Venda, Valor_Cheque, Vencimento, Pessoa, CPF, Banco, Agencia, Conta, Cheque,"
                              " Situacao_Atual, Data_Situacao_Atual, Cliente, Nome_Cliente, Fone_Cliente,"
                              " Endereco_Cliente FROM Cheques WHERE Venda = 1245 ORDER BY Cheque")),
        (QStringList{QStringLiteral("1245|30|2025-03-01|F|123.456.789-09|1|1234|56789|850001|1|2025-03-01|55|"
                                    "MARIA|3333-4444|RUA A, 1"),
                     QStringLiteral("1245|20|2025-03-08|J|12.345.678/0001-95|1|1234|56789|850002|1|2025-03-01|"
                                    "NULL|MARIA|3333-4444|RUA A, 1")}));
    // Joining on Cheques.Codigo shows each situation row points at its own cheque and none at the
    // foreign cheque 500, though that one has the highest code.
    EXPECT_EQ(linhas(QStringLiteral("SELECT C.Cheque, S.Situacao, S.Data, S.Motivo FROM Cheque_Situacao S"
                                    " INNER JOIN Cheques C ON C.Codigo = S.Cheque ORDER BY C.Cheque")),
              (QStringList{QStringLiteral("850001|1|2025-03-01 10:20:30| RECEBIDO NA VENDA Nº 1245"),
                           QStringLiteral("850002|1|2025-03-01 10:20:30| RECEBIDO NA VENDA Nº 1245")}));
    // Exactly two situation rows, one per cheque of this sale.
    EXPECT_EQ(contar(QStringLiteral("Cheque_Situacao")), 2);
    // One ledger row per form: the cash 20, the 30 due today and the 20 due later, each under its
    // own form code.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV ORDER BY Forma")),
              (QStringList{QStringLiteral("V|20|1"), QStringLiteral("V|30|2"), QStringLiteral("V|20|6")}));
}

// In router mode the back-office writes the cheques: no local row, and no
// local situation pointing at a cheque that is not here.
TEST_P(GravacaoPagamentoTest, ChequesNoModoRoteadorSoVaoParaOJournal)
{
    cfg.controlarCheque = true;
    cfg.gravarCheques = true;
    cfg.roteador = true;
    item(10, 10, 5);
    VendaParaGravar v = vendaDinheiro(50, 0);
    payment::ChequeLinha c;
    c.vencimento = hoje();
    c.valor = 50;
    // The apostrophe in the name is expected in the journal below as a U+2018 quote, not as a
    // doubled quote.
    c.nome = QStringLiteral("SANT'ANA");
    v.pagamento.cheques = 50;
    v.pagamento.listaCheques = {c};
    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    EXPECT_EQ(contar(QStringLiteral("Cheques")), 0);
    EXPECT_EQ(contar(QStringLiteral("Cheque_Situacao")), 0);
    // The journal is CRLF-separated; empty parts are dropped so indexes count statements only.
    const QStringList l = g->journal.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const qsizetype cheque = l.indexOf(QRegularExpression(QStringLiteral("^INSERT INTO Cheques .*'SANT\u2018ANA'.*")));
    ASSERT_GE(cheque, 0) << g->journal.toStdString();
    // The situation must be the line right after its cheque, because it finds the cheque by
    // MAX(Codigo) on the side that replays the journal.
    EXPECT_EQ(l.value(cheque + 1),
              QStringLiteral("INSERT INTO Cheque_Situacao (Cheque, Situacao, Data, Motivo) SELECT"
                             " MAX(Codigo), 1, '2025-03-01 10:20:30', ' RECEBIDO NA VENDA Nº 1245'"
                             " FROM Cheques"));
    // The register's ledger is this terminal's: written here and journaled.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("V|50|2")});
}

TEST_P(GravacaoPagamentoTest, SemControleDeChequesUmMovimentoDoTotalESemLinhasDeCheque)
{
    item(10, 10, 5);
    VendaParaGravar v = vendaDinheiro(50, 0);
    payment::ChequeLinha c;
    // Due in 30 days, yet without cheque control the whole 50 is expected as cash-now and nothing
    // as deferred.
    c.vencimento = hoje().addDays(30);
    c.valor = 50;
    v.pagamento.cheques = 50;
    v.pagamento.listaCheques = {c};
    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor_Cheque_Vista, Valor_Cheque_Prazo FROM Venda")),
              QStringList{QStringLiteral("50|0")});
    EXPECT_EQ(contar(QStringLiteral("Cheques")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("V|50|2")});
}

TEST_P(GravacaoPagamentoTest, CrediarioComEntradaHojeEDuasParcelas)
{
    // A receivable of another customer with code 40, so the new ones are expected to continue at
    // 41, 42 and 43.
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Baixa) VALUES (40, 9, 'N')"));
    // 60 units at 5 make the 300 financed.
    item(10, 60, 5);
    VendaParaGravar v = vendaDinheiro(300, 0);
    payment::ResultadoCrediario c;
    c.cliente = 55;
    // The first installment, due today, is the down payment taken with form 5: it is expected
    // settled (Baixa S, received 100, register 12, terminal 1) while the other two stay open.
    c.formaEntrada = 5;
    c.parcelas = {{1, hoje(), 100}, {2, hoje().addDays(30), 100}, {3, hoje().addDays(60), 100}};
    v.pagamento.crediario = 300;
    v.pagamento.crediarioDetalhe = c;

    ASSERT_TRUE(gravar(v).ok());

    EXPECT_EQ(linhas(QStringLiteral("SELECT Cliente, Valor_Cliente FROM Venda")),
              QStringList{QStringLiteral("55|300")});
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT Codigo, Codigo_Cliente, Numero_Documento, Parcela, Conta_Contabil, Data_Emissao,"
                  " Data_Vencimento, Valor, Baixa, Operador, Doc_Merc, Conta_Corrente, Data_Baixa, Valor_Recebido,"
                  " Caixa, PDV FROM Contas_Receber WHERE Numero_Documento = 1245 ORDER BY Parcela")),
              (QStringList{QStringLiteral("41|55|1245|1|1|2025-03-01|2025-03-01|100|S|7|2|1|2025-03-01|100|12|1"),
                           QStringLiteral("42|55|1245|2|1|2025-03-01|2025-03-31|100|N|7|2|1|NULL|NULL|NULL|NULL"),
                           QStringLiteral("43|55|1245|3|1|2025-03-01|2025-04-30|100|N|7|2|1|NULL|NULL|NULL|NULL")}));
    // Every installment is also copied to Venda_Pagamento, down payment included.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Parcela, Data_Vencimento, Valor FROM Venda_Pagamento"
                                    " ORDER BY Parcela")),
              (QStringList{QStringLiteral("1245|1|2025-03-01|100"), QStringLiteral("1245|2|2025-03-31|100"),
                           QStringLiteral("1245|3|2025-04-30|100")}));
    // The down payment with its form, the rest as store credit.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV ORDER BY Forma")),
              (QStringList{QStringLiteral("V|200|4"), QStringLiteral("V|100|5")}));
}

TEST_P(GravacaoPagamentoTest, CdcGravaAsParcelasEUmRecebivelPagoDaFinanceira)
{
    // Dias_Debito 30 puts the single receivable 30 days after the sale, where the expected row
    // also shows it settled.
    run(QStringLiteral("INSERT INTO CDC (Codigo, Descricao, Dias_Debito, Descontado) VALUES (2, 'FINANCEIRA', 30, 0)"));
    run(QStringLiteral("INSERT INTO CDC_Dia (CDC, Dias, Fator) VALUES (2, 2, 0.5)"));
    item(10, 20, 5);
    VendaParaGravar v = vendaDinheiro(100, 0);
    payment::ResultadoCrediario c;
    c.cliente = 55;
    c.cdc = 2;
    c.cdcDias = 2;
    // Two monthly installments of 50; at factor 0.5 for 2 days, 50 / 0.5 gives the 100 financed.
    c.parcelasCdc = {{1, hoje().addMonths(1), 50}, {2, hoje().addMonths(2), 50}};
    v.pagamento.crediario = 100;
    v.pagamento.crediarioDetalhe = c;

    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(linhas(QStringLiteral("SELECT CDC, CDC_Dias FROM Venda")), QStringList{QStringLiteral("2|2")});
    // The CDC installments go to Venda_Pagamento only; Contas_Receber gets just the finance
    // company's receivable.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Parcela, Data_Vencimento, Valor FROM Venda_Pagamento ORDER BY Parcela")),
              (QStringList{QStringLiteral("1|2025-04-01|50"), QStringLiteral("2|2025-05-01|50")}));
    // The finance company pays the financed value once (installment /
    // factor = 100), less its discount (0 here).
    EXPECT_EQ(linhas(QStringLiteral("SELECT Parcela, Data_Vencimento, Valor, Baixa, Data_Baixa, Valor_Recebido"
                                    " FROM Contas_Receber")),
              QStringList{QStringLiteral("1|2025-03-31|100|S|2025-03-31|100")});
    // The financed 100 is one ledger row, with no down payment split off.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("V|100|4")});
}

TEST_P(GravacaoPagamentoTest, CdcDaFinanceiraDescontaUmaVez)
{
    // Dias_Debito 0 and a discount of 12.5 that is taken off the financed value once, not per
    // installment.
    run(QStringLiteral(
        "INSERT INTO CDC (Codigo, Descricao, Dias_Debito, Descontado) VALUES (3, 'FINANCEIRA', 0, 12.5)"));
    run(QStringLiteral("INSERT INTO CDC_Dia (CDC, Dias, Fator) VALUES (3, 12, 0.1)"));
    item(10, 1000, 1);
    VendaParaGravar v = vendaDinheiro(1000, 0);
    payment::ResultadoCrediario c;
    c.cliente = 55;
    c.cdc = 3;
    c.cdcDias = 12;
    // Twelve monthly installments of 100; the financed value still comes from one installment over
    // the factor, 100 / 0.1 = 1000, not from their sum of 1200.
    for (int k = 1; k <= 12; ++k)
        c.parcelasCdc.append({k, hoje().addMonths(k), 100});
    v.pagamento.crediario = 1000;
    v.pagamento.crediarioDetalhe = c;

    ASSERT_TRUE(gravar(v).ok());
    // One Venda_Pagamento row per installment.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Venda_Pagamento")), QStringList{QStringLiteral("12")});
    // 12 x 100,00 at factor 0,1 finance 1.000,00; the company keeps 12,50.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor FROM Contas_Receber")), QStringList{QStringLiteral("987.5")});
}

TEST_P(GravacaoPagamentoTest, CartoesSemOClienteDeCartaoGravamOsRecebimentos)
{
    run(QStringLiteral("INSERT INTO Cartao (Codigo, Descricao, Descontado, Tipo) VALUES (5, 'VISA', 3, 'C')"));
    // Two terms of 50% each: the 300 becomes two receipts of 150 due in 30 and 60 days, each net
    // of the 3% discount, 150 - 4.5 = 145.5.
    run(QStringLiteral(
        "INSERT INTO Cartao_Dias (Cartao, Dias, Porcentagem, Juros) VALUES (5, 30, 50, 0), (5, 60, 50, 0)"));
    item(10, 60, 5);
    VendaParaGravar v = vendaDinheiro(300, 0);
    v.pagamento.cartoes = 300;
    v.pagamento.listaCartoes = {{5, QStringLiteral("VISA"), 300}};

    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Cartao, Venda, Vencimento, Valor, Valor_Final FROM Cartao_Recebido"
                              " ORDER BY Vencimento")),
        (QStringList{QStringLiteral("5|1245|2025-03-31|150|145.5"), QStringLiteral("5|1245|2025-04-30|150|145.5")}));
    // The card sale is still one ledger row for the whole 300, tagged with card 5.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Venda, Valor, Forma, Codigo_Cartao FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("V|1245|300|3|5")});
    EXPECT_EQ(numero(QStringLiteral("SELECT Valor_Cartao FROM Venda")), 300);
}

TEST_P(GravacaoPagamentoTest, CartaoPeloClienteDeCartaoSoDeixaOMovimento)
{
    cfg.usarTef = true;
    item(10, 60, 5);
    VendaParaGravar v = vendaDinheiro(300, 0);
    v.pagamento.cartoes = 300;
    // Paid through TEF, so no card list is given and no receipt rows are expected.
    v.pagamento.cartaoPeloTef = true;
    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(contar(QStringLiteral("Cartao_Recebido")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma, Codigo_Cartao FROM Caixa_Movimentacao_PDV")),
              QStringList{QStringLiteral("V|300|3|1")});
}

// The sale records the voucher that was printed; the change it replaced
// leaves no ledger row.
TEST_P(GravacaoPagamentoTest, ContraValeEOValorImpressoNoLugarDoTroco)
{
    // One scenario: config flags, how the 42.5 was paid, and the voucher, change and ledger rows
    // expected.
    struct Caso {
        const char *nome;
        bool contraVale, contraTicket;
        double dinheiro, ticket;
        double valorContraVale, valorTroco;
        QStringList movimentos;
    };
    // Case 1 gives change in cash; case 2 turns it into a voucher; case 3 pays with a ticket above
    // the sale; case 4 mixes 30 cash with a 20 ticket below it, so change stays cash.
    const QList<Caso> casos{
        {"sem contra vale", false, false, 50, 0, 0, 7.5, {QStringLiteral("T|7.5|1"), QStringLiteral("V|50|1")}},
        {"contra vale do troco", true, false, 50, 0, 7.5, 0, {QStringLiteral("V|50|1")}},
        {"ticket maior que a venda", true, true, 0, 50, 7.5, 0, {QStringLiteral("V|50|5")}},
        {"ticket menor que a venda",
         true,
         true,
         30,
         20,
         0,
         7.5,
         {QStringLiteral("T|7.5|1"), QStringLiteral("V|30|1"), QStringLiteral("V|20|5")}},
    };
    // 8.5 units at 5 make the 42.5 of every case.
    item(10, 8.5, 5);
    for (const Caso &c : casos) {
        // Each case records a fresh sale, so both tables are cleared for the single-row checks
        // below to see only it.
        run(QStringLiteral("DELETE FROM Venda"));
        run(QStringLiteral("DELETE FROM Caixa_Movimentacao_PDV"));
        cfg.contraVale = c.contraVale;
        cfg.contraTicket = c.contraTicket;
        VendaParaGravar v = vendaDinheiro(42.5, c.dinheiro);
        v.pagamento.tickets = c.ticket;
        // vendaDinheiro derives change from cash alone, which is 0 in cases 3 and 4, so every case
        // sets 7.5: 50 - 42.5, or 30 + 20 - 42.5 in case 4.
        v.pagamento.troco = 7.5;
        Result<VendaGravada> g = gravar(v);
        ASSERT_TRUE(g.ok()) << c.nome << g.message().toStdString();
        EXPECT_EQ(g->valorContraVale, c.valorContraVale) << c.nome;
        // arg(double) writes 7.5 and 0 as the query returns them.
        EXPECT_EQ(linhas(QStringLiteral("SELECT Valor_Contra_Vale, Valor_Troco FROM Venda")),
                  QStringList{QStringLiteral("%1|%2").arg(c.valorContraVale).arg(c.valorTroco)})
            << c.nome;
        EXPECT_EQ(linhas(QStringLiteral("SELECT Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV ORDER BY Tipo, Forma")),
                  c.movimentos)
            << c.nome;
    }
}

TEST_P(GravacaoPagamentoTest, PontosDeFidelidadeGanhosEResgatados)
{
    // One point per 10 spent, each worth 0.05.
    run(QStringLiteral(
        "INSERT INTO Configuracao_Ponto (Tipo_Ponto, Qtde_1Ponto, Valor_Real_Ponto) VALUES ('v', 10, 0.05)"));
    item(10, 20, 5);
    VendaParaGravar v = vendaDinheiro(100, 100);
    v.pagamento.clienteCupom.codigo = 55;
    // Redeems 100 of customer 55's points, worth 5 at 0.05 each.
    v.pagamento.fidelidade = payment::Fidelidade{55, QStringLiteral("MARIA"), 100, 5};
    ASSERT_TRUE(gravar(v).ok());
    // A sale of 100 earns 10 points; Valor_Ponto 0.5 is those 10 at 0.05.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cliente, Qtde_Ponto, Valor_Ponto FROM Venda")),
              QStringList{QStringLiteral("55|10|0.5")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cliente, Venda_Origem, Pontos, Valor_Ponto, Data_Venda FROM Venda_Ponto")),
              QStringList{QStringLiteral("55|1245|10|0.5|2025-03-01 10:20:30")});
    // 250 - 100 redeemed + 10 earned = 160.
    EXPECT_EQ(numero(QStringLiteral("SELECT Pontos_Fidelidade FROM Cliente WHERE Codigo = 55")), 160);

    // A customer whose balance was never set has no points to redeem: the
    // sale is refused whole; without the redemption it earns from 0.
    VendaParaGravar w = vendaDinheiro(100, 100);
    w.pagamento.clienteCupom.codigo = 56;
    w.pagamento.fidelidade = payment::Fidelidade{56, QStringLiteral("JOSE"), 4, 0.2};
    Result<VendaGravada> recusada = gravar(w);
    ASSERT_FALSE(recusada.ok());
    EXPECT_EQ(recusada.message(),
              QStringLiteral("O cliente 56 não tem mais os 4 pontos resgatados. A venda não foi gravada."));
    // The refusal leaves the NULL balance as it was, not 0 or negative.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Pontos_Fidelidade FROM Cliente WHERE Codigo = 56")),
              QStringList{QStringLiteral("NULL")});
    // Without the redemption the same sale goes through and earns 10 points, counted from a NULL
    // balance as from 0.
    w.pagamento.fidelidade.reset();
    ASSERT_TRUE(gravar(w).ok());
    EXPECT_EQ(numero(QStringLiteral("SELECT Pontos_Fidelidade FROM Cliente WHERE Codigo = 56")), 10);
}

TEST_P(GravacaoPagamentoTest, OsMesmosPontosResgatadosEmDoisTerminaisBaixamUmaVez)
{
    // The same rule with an upper-case type, one point per 10 spent.
    run(QStringLiteral(
        "INSERT INTO Configuracao_Ponto (Tipo_Ponto, Qtde_1Ponto, Valor_Real_Ponto) VALUES ('V', 10, 0.05)"));
    // Both payment screens read the balance of 250 and redeem 200 of it.
    std::unique_ptr<data::Database> outro = openAnother();
    // A second connection to the same database stands for the other terminal.
    ASSERT_TRUE(outro);
    item(10, 20, 5);
    // A sale of 90 earns 9 points.
    VendaParaGravar daqui = vendaDinheiro(90, 90);
    daqui.pagamento.clienteCupom.codigo = 55;
    daqui.pagamento.fidelidade = payment::Fidelidade{55, QStringLiteral("MARIA"), 200, 10};
    // Copied, so both terminals carry the same redemption of 200 from a balance of 250.
    VendaParaGravar dali = daqui;
    // The other terminal records first, with the same config and clock.
    ASSERT_TRUE(Finalizar_Venda(*outro, dali, cfg, clock).ok());
    Result<VendaGravada> recusada = gravar(daqui);
    ASSERT_FALSE(recusada.ok());
    EXPECT_EQ(recusada.message(),
              QStringLiteral("O cliente 55 não tem mais os 200 pontos resgatados. A venda não foi gravada."));
    // 250 - 200 spent + 9 earned, once.
    EXPECT_EQ(numero(QStringLiteral("SELECT Pontos_Fidelidade FROM Cliente WHERE Codigo = 55")), 59);
    // The refused sale leaves no Venda row.
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
}

TEST_P(GravacaoPagamentoTest, CreditoDoClienteUsadoComoDesconto)
{
    item(10, 20, 5);
    VendaParaGravar v = vendaDinheiro(85, 85);
    payment::ResultadoCrediario c;
    c.cliente = 55;
    // 15 of customer 55's credit of 40 used, leaving 25.
    c.creditoUsado = 15;
    v.pagamento.crediarioDetalhe = c;
    v.pagamento.clienteCupom.codigo = 55;
    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(numero(QStringLiteral("SELECT Valor_Credito FROM Cliente WHERE Codigo = 55")), 25);

    // No credit to spend (never set, or less than was used): refused whole.
    VendaParaGravar w = vendaDinheiro(85, 85);
    // Same 15 of credit, now for customer 56, whose credit is NULL.
    c.cliente = 56;
    w.pagamento.crediarioDetalhe = c;
    Result<VendaGravada> recusada = gravar(w);
    ASSERT_FALSE(recusada.ok());
    EXPECT_EQ(
        recusada.message(),
        QStringLiteral("O cliente 56 não tem mais o crédito de R$ 15,00 usado nesta venda. A venda não foi gravada."));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Valor_Credito FROM Cliente WHERE Codigo = 56")),
              QStringList{QStringLiteral("NULL")});
    // Only the first sale exists after the refusal.
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
}

PDV_DB_TEST_SUITE(GravacaoPagamentoTest);

} // namespace
