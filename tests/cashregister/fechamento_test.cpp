/*
 * Exercises Fechar_Caixa, the register closing, against a database through the CaixaTest fixture.
 * Each test opens a register, gives it sales and movements, closes it with counted values per
 * form, and checks the rows written, the stamp on the register and the carried cash. The six
 * values of every request follow the report's form order: Dinheiro, Cheque à Vista, Cartão,
 * Crediário, Ticket, Cheque à Prazo. PedidoFechamento flags switch the treasury entries
 * (lancamentoCartao, usarTef, cartaoTef) and router mode (roteador, pastaVendas). In router mode
 * the closing goes to a journal file, and the register's local rows are deleted only once no
 * journal of the terminal is still pending. A fault injector on db() fails chosen statements to
 * show that a failed closing leaves the counted tables as they were.
 */
#include "caixatest.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace pdv;
using namespace pdv::cashregister;
using pdv::test::CaixaTest;

class FechamentoTest : public CaixaTest {
protected:
    // Opens a register with 100 in cash, records three sales and a withdrawal (operation 5) of 30
    // in cash. The expected cash is 100 + 70 - 5 change - 30 = 135, with cheque 20, card 80 and
    // ticket 12.3. The tests count these same {135, 20, 80, 0, 12.3, 0}.
    qint64 caixaComMovimento()
    {
        const qint64 caixa = abrir({100, 0, 0, 0, 0, 0});
        venda(1001, caixa, {{forma::Dinheiro, 70}}, 5);
        venda(1002, caixa, {{forma::Cartao, 80}, {forma::Ticket, 12.3}}, 0, 1);
        venda(1003, caixa, {{forma::ChequeVista, 20}});
        mover(5, forma::Dinheiro, 30);
        return caixa;
    }

    // Snapshot of what a closing touches: open registers, movement rows, ledger rows, treasury
    // rows, carried cash rows and their sum. The defaulted == compares a snapshot taken before a
    // failed closing with one taken after it.
    struct Contagem {
        int caixaPdvAbertos, movimentacao, ledger, tesouraria, aberturaCaixa;
        double aberturaValor;
        bool operator==(const Contagem &) const = default;
    };
    Contagem contagem()
    {
        return Contagem{
            contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Data_Fechamento IS NULL")),
            contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV")),
            contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV")),
            contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao")),
            contar(QStringLiteral("SELECT COUNT(*) FROM Abertura_Caixa")),
            somar(QStringLiteral("SELECT SUM(Valor) FROM Abertura_Caixa")),
        };
    }
};

TEST_P(FechamentoTest, ClosingWritesTheCountedValuesAndStampsTheRegister)
{
    const qint64 caixa = caixaComMovimento();
    // Maps an accounting account to a payment form. In the expected rows below, only the cash
    // entry carries account 11 and the others get 1.
    run(QStringLiteral(
        "INSERT INTO Configuracao_Contabil_Venda_Pagamento (Conta_Contabil, Forma_Pagamento) VALUES (11, 0)"));
    // The counted values equal the expected ones from caixaComMovimento, and lancamentoCartao
    // turns on the treasury entries checked below.
    PedidoFechamento p = fechamento({135, 20, 80, 0, 12.3, 0});
    p.lancamentoCartao = true;
    auto f = Fechar_Caixa(db(), p);
    ASSERT_TRUE(f.ok()) << f.message().toStdString();
    EXPECT_EQ(f->caixa, caixa);
    // Caixa_Aberto gives 0 once the target has no open register.
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 0);

    auto fechado = db().select(QStringLiteral("SELECT Data_Fechamento FROM Caixa_PDV WHERE Caixa = ?"), {caixa});
    ASSERT_TRUE(fechado.ok() && fechado->next());
    // The stamp is the time carried by the request that fechamento() builds, here 22:00.
    EXPECT_EQ(fechado->dateTime(QStringLiteral("Data_Fechamento")), quando(22, 0));

    // Every form gets its closing rows, zero values included.
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Caixa = ? AND Operacao = 2 AND E_S = 'S'"),
               {caixa}),
        6);
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Caixa = ? AND Tipo = 'F'"), {caixa}),
        6);
    // The closing rows add up the six counted values: 135 + 20 + 80 + 0 + 12.3 + 0 = 247.3.
    EXPECT_DOUBLE_EQ(
        somar(QStringLiteral("SELECT SUM(Valor) FROM Caixa_Movimentacao_PDV WHERE Caixa = ? AND Tipo = 'F'"), {caixa}),
        247.3);
    // The counted cash becomes the carried cash that the next opening reads.
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Valor FROM Abertura_Caixa WHERE Forma = 1")), 135);

    // Treasury entries for the forms with a value; the card form belongs to
    // the card client here (Usar_TEF off), so it gets none.
    auto rows = db().select(QStringLiteral("SELECT Numero_Documento, Descricao, Valor, Conta_Contabil, Entrada_Saida, "
                                           "Cod_Movimentacao, Conta_Corrente, Tipo, Bloqueado, Operador "
                                           "FROM Caixa_Movimentacao ORDER BY Numero_Documento"));
    ASSERT_TRUE(rows.ok());
    QStringList got;
    while (rows->next())
        got << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                   .arg(rows->integer(0))
                   .arg(rows->text(1))
                   .arg(rows->number(2))
                   .arg(rows->integer(3))
                   .arg(rows->text(4))
                   .arg(rows->integer(5))
                   .arg(rows->text(6), rows->text(7), rows->text(8))
                   .arg(rows->integer(9));
    // Entries are numbered 1, 2, 3 in form order and skip the zero forms and the card. All are
    // incoming ('E') and not blocked ('N').
    EXPECT_EQ(got,
              (QStringList{
                  QStringLiteral("1|Fechamento Dinheiro|135|11|E|1|1|1|N|1"),
                  QStringLiteral("2|Fechamento Cheque à Vista|20|1|E|2|1|1|N|1"),
                  QStringLiteral("3|Fechamento Ticket|12.3|1|E|3|1|1|N|1"),
              }));
}

TEST_P(FechamentoTest, CardTreasuryEntryOnlyWhenCardsAreTypedByHand)
{
    // Only the card has a counted value, so the single treasury entry must be the card's; usarTef
    // on with cartaoTef off is the case that lets it through.
    caixaComMovimento();
    PedidoFechamento p = fechamento({0, 0, 80, 0, 0, 0});
    p.lancamentoCartao = true;
    p.usarTef = true;
    p.cartaoTef = false;
    ASSERT_TRUE(Fechar_Caixa(db(), p).ok());
    EXPECT_EQ(texto(QStringLiteral("SELECT Descricao FROM Caixa_Movimentacao")), QStringLiteral("Fechamento Cartão"));
}

TEST_P(FechamentoTest, WithoutCardAccountingNoTreasuryEntryIsWritten)
{
    caixaComMovimento();
    // fechamento() leaves lancamentoCartao off, so no treasury entry is written even though four
    // forms have values.
    ASSERT_TRUE(Fechar_Caixa(db(), fechamento({135, 20, 80, 0, 12.3, 0})).ok());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao")), 0);
}

TEST_P(FechamentoTest, AFailureInTheMiddleLeavesTheRegisterOpenAndUnchanged)
{
    const qint64 caixa = caixaComMovimento();
    // An existing carried cash row of 99 lets the snapshot show whether the closing's replacement
    // of that row was undone.
    run(QStringLiteral("INSERT INTO Abertura_Caixa (Forma, Valor) VALUES (1, 99)"));
    const Contagem antes = contagem();

    // The fourth closing row of the ledger fails (after three forms, their
    // treasury entries, the carried cash...).
    int vistos = 0;
    // The match works on the statement text, so it relies on the closing row's type appearing in
    // the SQL as the literal 'F'. vistos keeps counting, so on the retry below it passes 4 and the
    // injector no longer fails anything.
    db().setFaultInjector([&](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QLatin1String("INSERT INTO Caixa_Movimentacao_PDV")) && sql.contains(QLatin1String("'F'"))
            && ++vistos == 4)
            return QStringLiteral("disk I/O error");
        return std::nullopt;
    });
    PedidoFechamento p = fechamento({135, 20, 80, 0, 12.3, 0});
    p.lancamentoCartao = true;
    auto falhou = Fechar_Caixa(db(), p);
    ASSERT_FALSE(falhou.ok());
    EXPECT_EQ(vistos, 4);
    // The open register, movements, ledger, treasury rows and the 99 carried row are all as
    // before: the writes made ahead of the failing row were undone with it.
    EXPECT_EQ(contagem(), antes);
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), caixa);

    // Trying again closes it once.
    auto ok = Fechar_Caixa(db(), p);
    ASSERT_TRUE(ok.ok()) << ok.message().toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'F'")), 6);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Operacao = 2")), 6);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao")), 3);
    // The 99 row was replaced by the counted 135 rather than kept next to it.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Abertura_Caixa")), 1);
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 0);

    // Nothing left to close.
    EXPECT_EQ(Fechar_Caixa(db(), p).message(), kCaixaNaoAberto);
    // The refused third call added no closing rows.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'F'")), 6);
}

TEST_P(FechamentoTest, RouterModeJournalsTheClosingThenRemovesTheLocalRows)
{
    const qint64 caixa = caixaComMovimento();
    // Another register's sale stays.
    venda(2001, caixa + 100, {{forma::Dinheiro, 9}});
    PedidoFechamento p = fechamento({135, 20, 80, 0, 12.3, 0});
    p.roteador = true;
    p.lancamentoCartao = true;
    p.pastaVendas = tempPath(QStringLiteral("vendas"));
    auto f = Fechar_Caixa(db(), p);
    ASSERT_TRUE(f.ok()) << f.message().toStdString();
    EXPECT_TRUE(f->dadosLocaisRemovidos);
    EXPECT_EQ(QFileInfo(f->journal).fileName(), QStringLiteral("f06032200.pdv"));

    const QStringList linhas = pdv::test::lerArquivo(f->journal).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    // The journal opens with the register marker and ends with the closing stamp, which comes
    // after all the inserts.
    EXPECT_EQ(linhas.first(), kMarcadorJournalCaixa);
    EXPECT_TRUE(
        linhas.last().startsWith(QStringLiteral("UPDATE Caixa_PDV SET Data_Fechamento = '2007-03-06 22:00:00'")))
        << linhas.last().toStdString();
    int tesouraria = 0, movimentos = 0, ledger = 0;
    for (const QString &l : linhas) {
        if (l.startsWith(QLatin1String("INSERT INTO Caixa_Movimentacao ("))) {
            ++tesouraria;
            // Each treasury insert has the character with code 2 as its first value rather than a
            // local number.
            EXPECT_TRUE(l.contains(QStringLiteral("VALUES (") + QChar(2) + QLatin1Char(','))) << l.toStdString();
        }
        movimentos += l.startsWith(QLatin1String("INSERT INTO Movimentacao_PDV"));
        ledger += l.startsWith(QLatin1String("INSERT INTO Caixa_Movimentacao_PDV"));
    }
    // Three treasury entries (the valued forms, card excluded), plus six movement rows and six
    // ledger rows, one of each per form.
    EXPECT_EQ(tesouraria, 3);
    EXPECT_EQ(movimentos, 6);
    EXPECT_EQ(ledger, 6);
    // The back office numbers the treasury entries: none is written here.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao")), 0);

    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Caixa = ?"), {caixa}), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Caixa = ?"), {caixa}), 0);
    // This register's sales, items, movements and ledger rows are gone. The other register's sale
    // item stays, and the Caixa_PDV row itself is kept with its closing stamp.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Caixa = ?"), {caixa}), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Item WHERE Venda IN (1001, 1002, 1003)")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Item WHERE Venda = 2001")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Caixa = ? AND Data_Fechamento IS NOT NULL"),
                     {caixa}),
              1);
}

TEST_P(FechamentoTest, LocalRowsStayWhenTheJournalCannotBeWritten)
{
    const qint64 caixa = caixaComMovimento();
    // The sales folder cannot be made: a file is in its way.
    QFile bloqueio(tempPath(QStringLiteral("bloqueio")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    PedidoFechamento p = fechamento({135, 20, 80, 0, 12.3, 0});
    p.roteador = true;
    // A folder below an existing regular file cannot be created, so the journal cannot be written.
    p.pastaVendas = tempPath(QStringLiteral("bloqueio/vendas"));
    const int linhasAntes =
        contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Caixa = ?"), {caixa});
    auto f = Fechar_Caixa(db(), p);
    // The closing still succeeds: the failed journal only sets a warning and keeps the local rows.
    ASSERT_TRUE(f.ok()) << f.message().toStdString();
    EXPECT_FALSE(f->avisoJournal.isEmpty());
    EXPECT_FALSE(f->dadosLocaisRemovidos);
    // The six closing ledger rows are still written locally, the sales stay, and the register is
    // closed.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Caixa = ?"), {caixa}),
              linhasAntes + 6);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Caixa = ?"), {caixa}), 3);
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 0);
}

// A sale or movement whose journal never reached the folder exists only in
// the terminal's rows: the closing sends it first and removes nothing while
// any journal of the terminal is still kept.
TEST_P(FechamentoTest, LocalRowsStayWhileAnEarlierJournalIsStillKept)
{
    const qint64 caixa = caixaComMovimento();
    PedidoFechamento p = fechamento({135, 20, 80, 0, 12.3, 0});
    p.roteador = true;
    p.pastaVendas = tempPath(QStringLiteral("vendas"));
    {
        // Stores an earlier sale's journal for terminal 1 in Journal_Pendente, in its own
        // committed transaction, as an unsent document would leave it.
        data::Transaction tx(db());
        ASSERT_TRUE(data::JournalOutbox(db(), 1, p.pastaVendas).keep(QStringLiteral("1001.pdv"), "V\r\n").ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    // The first send (the sale's journal) fails; the closing's own works.
    int envios = 0;
    // Sending a pending journal deletes its Journal_Pendente row, so failing the first such delete
    // makes the earlier sale's send fail while later statements run normally.
    db().setFaultInjector([&](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("DELETE FROM Journal_Pendente")) && ++envios == 1)
            return QStringLiteral("disk I/O error");
        return std::nullopt;
    });
    auto f = Fechar_Caixa(db(), p);
    ASSERT_TRUE(f.ok()) << f.message().toStdString();
    EXPECT_EQ(QFileInfo(f->journal).fileName(), QStringLiteral("f06032200.pdv"));
    EXPECT_FALSE(f->dadosLocaisRemovidos);
    // The warning counts one journal still pending. That journal's row stays and its file is not
    // left in the folder.
    EXPECT_EQ(f->avisoJournal, kJournaisPendentes.arg(1));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Caixa = ?"), {caixa}), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Item WHERE Venda IN (1001, 1002, 1003)")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Journal_Pendente")), 1);
    EXPECT_FALSE(QFile::exists(QDir(p.pastaVendas).filePath(QStringLiteral("1001.pdv"))));

    // The next register's closing finds the folder back: the journal goes,
    // and the rows the earlier closing kept go with the new register's.
    db().setFaultInjector({});
    // The next register is opened at 22:30 with 50 in cash and closed at 23:00 with the injector
    // removed; 50 + 10 = 60 is counted.
    const qint64 seguinte = abrir({50, 0, 0, 0, 0, 0}, quando(22, 30));
    venda(1004, seguinte, {{forma::Dinheiro, 10}});
    PedidoFechamento q = fechamento({60, 0, 0, 0, 0, 0}, quando(23, 0));
    q.roteador = true;
    q.pastaVendas = p.pastaVendas;
    auto g = Fechar_Caixa(db(), q);
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    EXPECT_TRUE(g->dadosLocaisRemovidos) << g->avisoJournal.toStdString();
    // This time the pending file reaches the folder, and every local row is deleted, this
    // register's and those the earlier closing kept.
    EXPECT_TRUE(QFile::exists(QDir(p.pastaVendas).filePath(QStringLiteral("1001.pdv"))));
    for (const char *tabela : {"Venda", "Venda_Item", "Movimentacao_PDV", "Caixa_Movimentacao_PDV"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0) << tabela;
}

TEST_P(FechamentoTest, ClosingSendsWhatEarlierDocumentsLeftThenRemovesTheLocalRows)
{
    const qint64 caixa = caixaComMovimento();
    PedidoFechamento p = fechamento({135, 20, 80, 0, 12.3, 0});
    p.roteador = true;
    p.pastaVendas = tempPath(QStringLiteral("vendas"));
    {
        data::Transaction tx(db());
        ASSERT_TRUE(data::JournalOutbox(db(), 1, p.pastaVendas).keep(QStringLiteral("1001.pdv"), "V\r\n").ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    auto f = Fechar_Caixa(db(), p);
    ASSERT_TRUE(f.ok()) << f.message().toStdString();
    EXPECT_TRUE(f->dadosLocaisRemovidos);
    EXPECT_TRUE(f->avisoJournal.isEmpty());
    // The pending journal is written to the folder with the exact bytes it was kept with, and its
    // pending row is removed, so nothing holds back deleting the local rows.
    EXPECT_EQ(pdv::test::lerArquivo(QDir(p.pastaVendas).filePath(QStringLiteral("1001.pdv"))), QStringLiteral("V\r\n"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Journal_Pendente")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Caixa = ?"), {caixa}), 0);
}

// Two terminals on one database each carry their own cash over; a row from
// before the table had a terminal counts for whoever reads it until a
// closing replaces it.
TEST_P(FechamentoTest, EachTerminalCarriesItsOwnCashOver)
{
    // A carried cash row with no terminal, which terminal 2 reads as its own before any closing.
    run(QStringLiteral("INSERT INTO Abertura_Caixa (Forma, Valor) VALUES (1, 99)"));
    EXPECT_DOUBLE_EQ(Get_Valores_Abertura(db(), 2).value()[0], 99);

    abrir({100, 0, 0, 0, 0, 0});
    PedidoAbertura a2;
    // Terminal 2 opens a register of its own with 40 in cash while terminal 1's register is open.
    a2.alvo = alvo(1, false, 2);
    a2.operador = 1;
    a2.valores = {40, 0, 0, 0, 0, 0};
    a2.agora = quando(8, 5);
    ASSERT_TRUE(Abrir_Caixa(db(), a2).ok());

    // Terminal 1 counts 135 and terminal 2 counts 50; each closing writes its own terminal's
    // carried row, and the row without a terminal is gone afterwards.
    ASSERT_TRUE(Fechar_Caixa(db(), fechamento({135, 0, 0, 0, 0, 0})).ok());
    PedidoFechamento f2 = fechamento({50, 0, 0, 0, 0, 0}, quando(22, 30));
    f2.alvo = alvo(1, false, 2);
    ASSERT_TRUE(Fechar_Caixa(db(), f2).ok());

    EXPECT_DOUBLE_EQ(Get_Valores_Abertura(db(), 1).value()[0], 135);
    EXPECT_DOUBLE_EQ(Get_Valores_Abertura(db(), 2).value()[0], 50);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Abertura_Caixa WHERE PDV IS NULL")), 0);

    // Terminal 2's opening spends its own carried cash only.
    a2.agora = quando(23, 0);
    // Reopening terminal 2 uses up its carried 50, leaving 0 for it and 135 for terminal 1.
    ASSERT_TRUE(Abrir_Caixa(db(), a2).ok());
    EXPECT_DOUBLE_EQ(Get_Valores_Abertura(db(), 1).value()[0], 135);
    EXPECT_DOUBLE_EQ(Get_Valores_Abertura(db(), 2).value()[0], 0);
}

PDV_DB_TEST_SUITE(FechamentoTest);
