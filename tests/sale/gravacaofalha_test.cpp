// A paid sale is never lost nor recorded twice: a failing statement leaves
// nothing written and the retry records it once; the router journal is
// written only after the commit; two terminals sharing one database record
// at the same time without clashing numbers.

#include "data/journal.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "gravacaotest.h"

#include <QFile>
#include <QSqlQuery>

#include <atomic>
#include <thread>

using namespace pdv;
using namespace pdv::sale;

namespace {

// Each test starts from the shared fixture's data, with terminal 1's Ultima_Venda at 244 and 100
// of product 10 in stock; the helpers inject failures and prove that nothing was written.
class GravacaoFalhaTest : public pdv::test::GravacaoTest {
protected:
    // Every statement whose SQL starts with inicio fails with "falha de teste" while the rest run;
    // the injector stays until setFaultInjector({}) clears it, so each test clears it before its
    // retry.
    void falharEm(const QString &inicio)
    {
        db().setFaultInjector([inicio](const QString &sql) -> std::optional<QString> {
            if (sql.startsWith(inicio))
                return QStringLiteral("falha de teste");
            return std::nullopt;
        });
    }

    // Only files directly in the test folder; the router tests' journals, such as 1245.pdv, land
    // here when cfg.pastaVendas is left as the fixture sets it.
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files); }

    // Proves that a failed recording rolled back whole: the sale tables are empty, the sequence
    // and stock hold their starting values, and exchange 77 is still open with no sale.
    void nadaGravado()
    {
        for (const char *t : {"Venda", "Venda_Item", "Kardex", "Caixa_Movimentacao_PDV", "Contas_Receber",
                              "Venda_Pagamento", "Cheques", "Cheque_Situacao"})
            EXPECT_EQ(contar(QLatin1String(t)), 0) << t;
        // Sale codes here follow terminal × 1000 + the next sequence value: 1 × 1000 + 245 = 1245,
        // and for terminal 2 starting at 500, 2 × 1000 + 501 = 2501.
        EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 244);
        EXPECT_EQ(numero(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 10")), 100);
        EXPECT_EQ(linhas(QStringLiteral("SELECT Finalizada, Venda FROM Troca")), QStringList{QStringLiteral("N|NULL")});
    }

    // Inserts exchange 77 and two items worth 2 × 5 + 1 × 40 = 50, paid as 50 in cash plus the
    // exchange; because it inserts into Troca, a loop that calls it again deletes Troca first.
    VendaParaGravar vendaComTroca()
    {
        run(QStringLiteral("INSERT INTO Troca (Codigo, Finalizada) VALUES (77, 'N')"));
        item(10, 2, 5);
        item(30, 1, 40);
        VendaParaGravar v = vendaDinheiro(50, 50);
        v.pagamento.troca = 77;
        return v;
    }
};

// What the sale spends (the exchange, the fuelling, points, customer
// credit) may have been spent by another terminal since the payment screen
// read it: the recording is refused whole, with the reason, and goes
// through once it is there again.
TEST_P(GravacaoFalhaTest, OQueOutroTerminalJaGastouRecusaAVendaInteira)
{
    // The setup holds everything the sale spends: customer 55 with 250 points and 40 of credit,
    // pump 1 on tank 2, and an unsold fuelling at a fixed time.
    cfg.postoCombustivel = true;
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Pontos_Fidelidade, Valor_Credito) VALUES "
                       "(55, 'MARIA', 250, 40)"));
    run(QStringLiteral("INSERT INTO Posto_Tanque (Codigo, Estoque) VALUES (2, 1000)"));
    run(QStringLiteral("INSERT INTO Posto_Bomba (Codigo, Tanque) VALUES (1, 2)"));
    const QDateTime quando(hoje(), QTime(9, 15, 42));
    run(QStringLiteral("INSERT INTO Posto_Bomba_Abastecimento (Codigo, Bomba, Data, Litros, Valor, Venda) VALUES "
                       "(1, 1, ?, 20.5, 123, 'N')"),
        {quando});
    VendaParaGravar v = vendaComTroca();
    v.pagamento.clienteCupom.codigo = 55;
    // Besides exchange 77, the sale redeems 100 points, uses 15 of credit and takes that fuelling.
    v.pagamento.fidelidade = payment::Fidelidade{55, QStringLiteral("MARIA"), 100, 5};
    payment::ResultadoCrediario credito;
    credito.cliente = 55;
    credito.creditoUsado = 15;
    v.pagamento.crediarioDetalhe = credito;
    v.abastecimentos = {{1, quando, 10}};

    struct Caso {
        const char *gasto;
        const char *devolvido;
        const char *mensagem;
    };
    // Each spending statement leaves just less than the sale needs (99.99 of 100 points, 14.99 of
    // 15 credit) or marks the exchange or fuelling as used, and its pair restores the value.
    const Caso casos[] = {
        {"UPDATE Troca SET Finalizada = 'S', Venda = 9001", "UPDATE Troca SET Finalizada = 'N', Venda = NULL",
         "A troca 77 não existe ou já foi usada em outra venda. A venda não foi gravada."},
        {"UPDATE Posto_Bomba_Abastecimento SET Venda = 'S'", "UPDATE Posto_Bomba_Abastecimento SET Venda = 'N'",
         "O abastecimento da bomba 1 de 01/03/2025 09:15:42 não existe ou já foi vendido. A venda não foi gravada."},
        {"UPDATE Cliente SET Pontos_Fidelidade = 99.99", "UPDATE Cliente SET Pontos_Fidelidade = 250",
         "O cliente 55 não tem mais os 100 pontos resgatados. A venda não foi gravada."},
        {"UPDATE Cliente SET Valor_Credito = 14.99", "UPDATE Cliente SET Valor_Credito = 40",
         "O cliente 55 não tem mais o crédito de R$ 15,00 usado nesta venda. A venda não foi gravada."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.gasto);
        run(QLatin1String(c.gasto));
        Result<VendaGravada> falhou = gravar(v);
        // Each case is refused as a Conflict with its exact message and v.gravada stays empty;
        // once the value is restored every table is as before, so the same v can be tried again.
        ASSERT_FALSE(falhou.ok());
        EXPECT_EQ(falhou.error().kind, Error::Kind::Conflict);
        EXPECT_EQ(falhou.message(), QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(v.gravada.has_value());
        run(QLatin1String(c.devolvido));
        nadaGravado();
        EXPECT_EQ(linhas(QStringLiteral("SELECT Pontos_Fidelidade, Valor_Credito FROM Cliente")),
                  QStringList{QStringLiteral("250|40")});
        EXPECT_EQ(linhas(QStringLiteral("SELECT Venda FROM Posto_Bomba_Abastecimento")),
                  QStringList{QStringLiteral("N")});
    }

    // With all four restored the same sale goes through: 250 − 100 = 150 points, 40 − 15 = 25 of
    // credit, and the exchange closed with sale 1245.
    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT Finalizada, Venda FROM Troca")), QStringList{QStringLiteral("S|1245")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda FROM Posto_Bomba_Abastecimento")), QStringList{QStringLiteral("S")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Pontos_Fidelidade, Valor_Credito FROM Cliente")),
              QStringList{QStringLiteral("150|25")});
}

// Another terminal holds the row of this terminal's numbers, the stock row
// of a product this sale takes, or the lock of a table whose codes it takes
// (receivables, for a sale on store credit): the recording waits no longer
// than the limit, fails whole with a message to try again, and the retry
// records the sale once.
TEST_P(GravacaoFalhaTest, BloqueioDeOutroTerminalFalhaNoLimiteEARepeticaoGrava)
{
    // This connection has a 300 ms lock limit, so each blocked attempt ends quickly; the other
    // connection holds the locks.
    data::DbConfig curto = config();
    curto.limits.lockMs = 300;
    auto aberto = data::Database::open(curto);
    ASSERT_TRUE(aberto.ok()) << aberto.message().toStdString();
    data::Database &meu = **aberto;
    auto outro = openAnother();
    ASSERT_TRUE(outro);
    VendaParaGravar v = vendaComTroca();
    // A copy of the sale on store credit, one installment of 50 in 30 days, so recording it needs
    // receivable codes and meets the Contas_Receber lock.
    VendaParaGravar aPrazo = v;
    payment::ResultadoCrediario crediario;
    crediario.cliente = 55;
    crediario.parcelas = {{1, hoje().addDays(30), 50}};
    aPrazo.pagamento.dinheiro = 0;
    aPrazo.pagamento.crediario = 50;
    aPrazo.pagamento.crediarioDetalhe = crediario;
    enum class Trava { Numeros, Estoque, Receber };
    for (Trava trava : {Trava::Numeros, Trava::Estoque, Trava::Receber}) {
        SCOPED_TRACE(int(trava));
        // The locks last for one pass only, held by segura's transaction on the other connection;
        // the retry after the loop needs none of them left.
        data::Transaction segura(*outro);
        ASSERT_TRUE(segura.active());
        // An UPDATE that sets a value to itself takes the row lock without changing data; the
        // third case locks the receivables table instead.
        const Status segurou = trava == Trava::Numeros ? outro->exec(QStringLiteral(
                                   "UPDATE Configuracoes_PDV SET Ultima_Venda = Ultima_Venda WHERE Numero_PDV = 1"))
            : trava == Trava::Estoque ? outro->exec(QStringLiteral("UPDATE Estoque SET Qtde = Qtde WHERE Produto = 10"))
                                      : segura.lock(QStringLiteral("Contas_Receber"));
        ASSERT_TRUE(segurou.ok()) << segurou.message().toStdString();
        VendaParaGravar &venda = trava == Trava::Receber ? aPrazo : v;
        Result<VendaGravada> falhou = Finalizar_Venda(meu, venda, cfg, clock);
        ASSERT_FALSE(falhou.ok());
        // Each of the three locks gives a Timeout with data::kBancoOcupado, the message asking the
        // operator to try again.
        EXPECT_EQ(falhou.error().kind, Error::Kind::Timeout);
        EXPECT_EQ(falhou.message(), data::kBancoOcupado);
        EXPECT_FALSE(venda.gravada.has_value());
    }
    nadaGravado();
    Result<VendaGravada> g = Finalizar_Venda(meu, v, cfg, clock);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // 1245 again: the timed-out attempts took no number.
    EXPECT_EQ(g->codigo, 1245);
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
}

TEST_P(GravacaoFalhaTest, UmaInstrucaoQueFalhaNaoDeixaNadaEARepeticaoGravaUmaVez)
{
    // Failures at three points of the recording: the Kardex row, the cash movement and the stock
    // update.
    for (const QString &instrucao :
         {QStringLiteral("INSERT INTO Kardex"), QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV"),
          QStringLiteral("UPDATE Estoque")}) {
        SCOPED_TRACE(instrucao.toStdString());
        // vendaComTroca inserts exchange 77 and the items again, so both are cleared first.
        run(QStringLiteral("DELETE FROM Troca"));
        run(QStringLiteral("DELETE FROM %1").arg(tabelas.venda));
        VendaParaGravar v = vendaComTroca();
        falharEm(instrucao);
        Result<VendaGravada> falhou = gravar(v);
        ASSERT_FALSE(falhou.ok());
        // The injected text comes back unchanged as the failure's message.
        EXPECT_EQ(falhou.message(), QStringLiteral("falha de teste"));
        EXPECT_FALSE(v.gravada.has_value());
        nadaGravado();

        // The operator tries again once the cause is gone.
        db().setFaultInjector({});
        Result<VendaGravada> g = gravar(v);
        ASSERT_TRUE(g.ok()) << g.message().toStdString();
        // The failed attempt used no number, so the retry still gets 1245 and writes both items.
        EXPECT_EQ(g->codigo, 1245);
        EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
        EXPECT_EQ(contar(QStringLiteral("Venda_Item")), 2);
        EXPECT_EQ(linhas(QStringLiteral("SELECT Finalizada, Venda FROM Troca")), QStringList{QStringLiteral("S|1245")});

        // And once more: the same sale, nothing new.
        ASSERT_TRUE(gravar(v).ok());
        EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
        EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 245);

        // This puts back the starting state for the next statement; products 31 and 32 move when
        // product 30 is sold, as the journal test shows, so their stock is reset too.
        run(QStringLiteral("DELETE FROM Venda"));
        run(QStringLiteral("DELETE FROM Venda_Item"));
        run(QStringLiteral("DELETE FROM Kardex"));
        run(QStringLiteral("DELETE FROM Caixa_Movimentacao_PDV"));
        run(QStringLiteral("UPDATE Estoque SET Qtde = 100 WHERE Produto = 10"));
        run(QStringLiteral("UPDATE Estoque SET Qtde = 40 WHERE Produto = 31"));
        run(QStringLiteral("UPDATE Estoque SET Qtde = 60 WHERE Produto = 32"));
        run(QStringLiteral("UPDATE Configuracoes_PDV SET Ultima_Venda = 244 WHERE Numero_PDV = 1"));
    }
}

TEST_P(GravacaoFalhaTest, JournalSoDepoisDoCommit)
{
    // Router mode; the customer's name holds an apostrophe, and 30 in cash plus 20 in two
    // store-credit installments of 10 put receivables into the journal.
    cfg.roteador = true;
    VendaParaGravar v = vendaComTroca();
    v.pagamento.clienteCupom.nome = QStringLiteral("JOANA D'ARC");
    payment::ResultadoCrediario c;
    c.cliente = 55;
    c.parcelas = {{1, hoje(), 10}, {2, hoje().addDays(30), 10}};
    v.pagamento.dinheiro = 30;
    v.pagamento.crediario = 20;
    v.pagamento.crediarioDetalhe = c;

    // The commit itself fails: nothing is written, no journal appears.
    falharEm(QStringLiteral("COMMIT"));
    ASSERT_FALSE(gravar(v).ok());
    db().setFaultInjector({});
    nadaGravado();
    EXPECT_TRUE(arquivos().isEmpty()) << arquivos().join(QLatin1Char(',')).toStdString();

    // Once COMMIT is allowed, one journal named after the sale code appears in the folder; its
    // path is returned and no warning is given.
    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    EXPECT_TRUE(g->avisoJournal.isEmpty());
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("1245.pdv")});
    EXPECT_EQ(g->arquivoJournal, QDir(pasta.path()).filePath(QStringLiteral("1245.pdv")));

    QFile f(g->arquivoJournal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The file holds exactly the text the result returns, split below on CRLF.
    EXPECT_EQ(texto, g->journal);
    const QStringList l = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(l.isEmpty());
    // First the marker line, then the Venda insert.
    EXPECT_EQ(l.first(), QString::number(data::journalMarker()));
    EXPECT_TRUE(l.at(1).startsWith(QStringLiteral("INSERT INTO Venda (Codigo, Data,"))) << l.at(1).toStdString();
    // In the journal the apostrophe becomes U+2018, and no plain "D'ARC" is left anywhere in the
    // text.
    EXPECT_TRUE(l.at(1).contains(QStringLiteral("'JOANA D\u2018ARC'")));
    EXPECT_FALSE(texto.contains(QStringLiteral("D'ARC")));

    // The sold product's previous stock is the back-office's to fill (chr 4),
    // and so is its stock; a component's stock moves here and there.
    EXPECT_TRUE(
        l.contains(QStringLiteral("INSERT INTO Kardex (Produto, Deposito, Anterior, Qtde, Tipo, Data, Origem, Tela)"
                                  " VALUES (10, 1, \u0004, 2, 'S', '2025-03-01 10:20:30', '2', 'Venda')")))
        << texto.toStdString();
    // Component 31's row carries its real previous stock, 40.
    EXPECT_TRUE(
        l.contains(QStringLiteral("INSERT INTO Kardex (Produto, Deposito, Anterior, Qtde, Tipo, Data, Origem, Tela)"
                                  " VALUES (31, 1, 40, 0.5, 'S', '2025-03-01 10:20:30', '2', 'Venda')")));
    EXPECT_TRUE(l.contains(QStringLiteral("UPDATE Estoque SET Qtde = Qtde - 2 WHERE Produto = 10 AND Deposito = 1")));
    EXPECT_TRUE(l.contains(QStringLiteral("UPDATE Estoque SET Qtde = Qtde - 2 WHERE Produto = 32 AND Deposito = 1")));
    // Product 10's decrease travels in the journal only, so its local stock stays 100, while
    // product 32 also drops here: 60 − 2 = 58.
    EXPECT_EQ(numero(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 10")), 100);
    EXPECT_EQ(numero(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 32")), 58);

    // Receivables are numbered where the journal is replayed (chr 15).
    int receber = 0;
    for (const QString &s : l)
        if (s.startsWith(QStringLiteral("INSERT INTO Contas_Receber"))) {
            ++receber;
            EXPECT_TRUE(s.contains(QStringLiteral("VALUES (\u000f, 55, 1245, "))) << s.toStdString();
        }
    EXPECT_EQ(receber, 2);
    EXPECT_EQ(contar(QStringLiteral("Contas_Receber")), 0);
    EXPECT_EQ(contar(QStringLiteral("Venda_Pagamento")), 2);
    // The cash movement has terminal 1, till 12, the fixed clock's time and the 30 paid in cash.
    EXPECT_TRUE(
        l.contains(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma)"
                                  " VALUES (1, 12, '2025-03-01 10:20:30', 'V', 1245, 30, 1)")));
}

TEST_P(GravacaoFalhaTest, JournalQueNaoPodeSerEscritoNaoDesfazAVenda)
{
    cfg.roteador = true;
    // A plain file takes the sale folder's path, so the journal cannot be written after the
    // commit.
    cfg.pastaVendas = pasta.filePath(QStringLiteral("arquivo"));
    QFile bloqueio(cfg.pastaVendas);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly)); // a file where the folder should be
    bloqueio.close();
    item(10, 1, 5);
    VendaParaGravar v = vendaDinheiro(5, 5);
    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // The sale stands with only a warning, and the rendered journal stays in the result.
    EXPECT_FALSE(g->avisoJournal.isEmpty());
    EXPECT_FALSE(g->journal.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
    // The journal is kept with the sale, not only in memory.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PDV, Arquivo FROM Journal_Pendente")),
              QStringList{QStringLiteral("1|1245.pdv")});

    VendaGravada pendente = *g;
    cfg.pastaVendas = pasta.filePath(QStringLiteral("vendas"));
    // Pointed at a writable folder, gravarJournalPendente writes the file, clears the warning and
    // deletes the pending row.
    ASSERT_TRUE(gravarJournalPendente(db(), pendente, cfg).ok());
    EXPECT_TRUE(pendente.avisoJournal.isEmpty());
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("vendas/1245.pdv"))));
    EXPECT_EQ(contar(QStringLiteral("Journal_Pendente")), 0);
    // Sent: asking again writes no second file.
    ASSERT_TRUE(gravarJournalPendente(db(), pendente, cfg).ok());
    EXPECT_EQ(QDir(cfg.pastaVendas).entryList(QDir::Files), QStringList{QStringLiteral("1245.pdv")});
}

// The operator answered "No" to trying again, or the program ended right
// after the commit: the journal stays in the database and the next send
// (start-up, closing) writes it exactly as it was rendered.
TEST_P(GravacaoFalhaTest, JournalDeVendaAbandonadaEGravadoNoProximoEnvio)
{
    cfg.roteador = true;
    // The sales folder is blocked by a file only during the recording; that file is then removed,
    // so sendAll writes into a folder that does not yet exist.
    const QString vendas = pasta.filePath(QStringLiteral("vendas"));
    cfg.pastaVendas = vendas;
    QFile bloqueio(vendas);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    item(10, 1, 5);
    QString texto;
    {
        VendaParaGravar v = vendaDinheiro(5, 5);
        Result<VendaGravada> g = gravar(v);
        ASSERT_TRUE(g.ok()) << g.message().toStdString();
        texto = g->journal;
    } // everything in memory is gone

    ASSERT_TRUE(QFile::remove(vendas));
    // Terminal 1's outbox sends the one pending journal, and the file matches the text rendered at
    // recording exactly.
    auto enviados = data::JournalOutbox(db(), 1, vendas).sendAll();
    ASSERT_TRUE(enviados.ok()) << enviados.message().toStdString();
    EXPECT_EQ(enviados->sent, 1);
    QFile arquivo(QDir(vendas).filePath(QStringLiteral("1245.pdv")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arquivo.readAll()), texto);
    EXPECT_TRUE(texto.startsWith(QString::number(data::journalMarker())));
    EXPECT_EQ(contar(QStringLiteral("Journal_Pendente")), 0);
}

// A failed recording keeps no journal: the back office never replays a
// sale that does not exist.
TEST_P(GravacaoFalhaTest, GravacaoQueFalhaNaoGuardaJournal)
{
    cfg.roteador = true;
    item(10, 1, 5);
    // A failure on the pending-journal insert fails the whole recording: no sale, the sequence
    // still at 244 and no file.
    falharEm(QStringLiteral("INSERT INTO Journal_Pendente"));
    VendaParaGravar v = vendaDinheiro(5, 5);
    EXPECT_FALSE(gravar(v).ok());
    EXPECT_EQ(contar(QStringLiteral("Venda")), 0);
    EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 244);
    EXPECT_TRUE(arquivos().isEmpty());
    db().setFaultInjector({});
    // The retry writes the one file and removes the pending row once the file is written.
    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("1245.pdv")});
    EXPECT_EQ(contar(QStringLiteral("Journal_Pendente")), 0);
}

TEST_P(GravacaoFalhaTest, CommitDuvidosoQueChegouAoBancoNaoGravaDeNovo)
{
    item(10, 1, 5);
    VendaParaGravar v = vendaDinheiro(5, 5);
    ASSERT_TRUE(gravar(v).ok());
    // As if the answer to the commit had been lost: the next call looks first.
    VendaParaGravar::Tentativa t{v.gravada->codigo, v.gravada->data, *v.gravada};
    v.gravada.reset();
    v.tentativaIncerta = t;
    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g->codigo, 1245);
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 245);
}

// The commit reached the database but its answer was lost, and so was the
// look that followed: the retry finds the sale and still writes its journal.
TEST_P(GravacaoFalhaTest, CommitDuvidosoQueChegouAoBancoGravaOJournal)
{
    cfg.roteador = true;
    item(10, 1, 5);
    bool commitPerdido = false, consultaPerdida = false;
    // The first COMMIT really runs on the raw connection, outside the injector, and is then
    // reported as lost; the next "SELECT 1 FROM Venda" check fails once too, so the first call
    // cannot tell whether the sale was saved.
    db().setFaultInjector([&](const QString &sql) -> std::optional<QString> {
        if (sql == QLatin1String("COMMIT") && !commitPerdido) {
            commitPerdido = true;
            QSqlQuery(db().connection()).exec(QStringLiteral("COMMIT"));
            return QStringLiteral("conexão perdida");
        }
        if (commitPerdido && !consultaPerdida && sql.startsWith(QLatin1String("SELECT 1 FROM Venda"))) {
            consultaPerdida = true;
            return QStringLiteral("conexão perdida");
        }
        return std::nullopt;
    });
    VendaParaGravar v = vendaDinheiro(5, 5);
    EXPECT_FALSE(gravar(v).ok());
    // That call fails but keeps tentativaIncerta, and writes no journal for a sale it could not
    // confirm.
    ASSERT_TRUE(v.tentativaIncerta.has_value());
    EXPECT_TRUE(arquivos().isEmpty());

    // The retry finds the committed sale, returns 1245 without a second row, and still writes the
    // journal, leaving no pending row.
    Result<VendaGravada> g = gravar(v);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    EXPECT_EQ(g->codigo, 1245);
    EXPECT_EQ(contar(QStringLiteral("Venda")), 1);
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("1245.pdv")});
    EXPECT_EQ(contar(QStringLiteral("Journal_Pendente")), 0);
}

TEST_P(GravacaoFalhaTest, DoisTerminaisGravamAoMesmoTempoSemRepetirNumeros)
{
    // Terminal 2 starts its sequence at 500, with till 20 opened by user 8.
    run(QStringLiteral("INSERT INTO Configuracoes_PDV (Numero_PDV, Ultima_Venda) VALUES (2, 500)"));
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (2, 20, 8, ?)"),
        {QDateTime(hoje(), QTime(8, 0))});
    // A second work table for terminal 2, filled with a copy of terminal 1's one row.
    const shell::TabelasTrabalho outra = shell::nomesTabelasTrabalho(QStringLiteral("CAIXA-02"), QStringLiteral("8"));
    ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), outra).ok());
    item(10, 1, 5);
    run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(outra.venda, tabelas.venda));

    constexpr int kVendas = 15;
    // Each thread opens its connection and then waits until both are open, so the two recording
    // loops overlap.
    std::atomic<int> prontos{0};
    // Each thread writes only to its own lists through the pointers, so no list is shared between
    // them.
    const auto terminal = [&](int numero, QString tabela, QStringList *codigos, QStringList *erros) {
        auto aberto = data::Database::open(config());
        if (!aberto) {
            *erros << aberto.message();
            return;
        }
        data::Database &conexao = **aberto;
        ++prontos;
        while (prontos.load() < 2)
            std::this_thread::yield();
        for (int i = 0; i < kVendas; ++i) {
            VendaParaGravar v = vendaDinheiro(5, 5);
            v.terminal = numero;
            // Operators 7 and 8; user 8 opened terminal 2's till above.
            v.operador = 6 + numero;
            v.tabelaVenda = tabela;
            Result<VendaGravada> g = Finalizar_Venda(conexao, v, cfg, clock);
            if (g)
                *codigos << QString::number(g->codigo);
            else
                *erros << g.message();
        }
    };
    QStringList codigos1, codigos2, erros1, erros2;
    std::thread t1(terminal, 1, tabelas.venda, &codigos1, &erros1);
    std::thread t2(terminal, 2, outra.venda, &codigos2, &erros2);
    t1.join();
    t2.join();

    EXPECT_TRUE(erros1.isEmpty()) << erros1.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(erros2.isEmpty()) << erros2.join(QLatin1Char('\n')).toStdString();
    QStringList esperados1, esperados2;
    // In order and without gaps: 1245 to 1259 for terminal 1 and 2501 to 2515 for terminal 2.
    for (int i = 1; i <= kVendas; ++i) {
        esperados1 << QString::number(1244 + i);
        esperados2 << QString::number(2500 + i);
    }
    EXPECT_EQ(codigos1, esperados1);
    EXPECT_EQ(codigos2, esperados2);
    EXPECT_EQ(contar(QStringLiteral("Venda")), 2 * kVendas);
    EXPECT_EQ(contar(QStringLiteral("Venda_Item")), 2 * kVendas);
    EXPECT_EQ(linhas(QStringLiteral("SELECT PDV, Caixa, COUNT(*) FROM Venda GROUP BY PDV, Caixa ORDER BY PDV")),
              (QStringList{QStringLiteral("1|12|%1").arg(kVendas), QStringLiteral("2|20|%1").arg(kVendas)}));
    // Each sale takes one unit of product 10: 100 − 2 × 15 = 70.
    EXPECT_EQ(numero(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 10")), 100 - 2 * kVendas);
}

// Instantiates this fixture's TEST_P cases.
PDV_DB_TEST_SUITE(GravacaoFalhaTest);

} // namespace
