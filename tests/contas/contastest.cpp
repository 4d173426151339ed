/*
 * Fixture helpers that fill the test database for the collection tests. SetUp fixes a session on
 * terminal 1 with operator 3 and loads that terminal's configuration. The other helpers insert
 * customers, open receivables, interest settings and an open cash register through run. escrito
 * reads back every table the collection writes, each query ordered so the text compares equal from
 * run to run.
 */
#include "contastest.h"

#include "data/configuracao.h"

#include <QDateTime>

namespace pdv::test {

void ContasTest::SetUp()
{
    TerminalTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    sessao.terminal = 1;
    sessao.operador = QStringLiteral("3");
    sessao.operadorNumero = 3;
    sessao.abreviacao = QStringLiteral("ANA");
    // An empty list updates nothing and only loads the configuration into the session.
    configurar({});
}

void ContasTest::configurar(const QList<QPair<QString, QString>> &valores)
{
    // The column name is pasted into the SQL text while the value is bound; the row updated is
    // terminal 1, matching sessao.terminal.
    for (const auto &[coluna, valor] : valores)
        run(QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = 1").arg(coluna), {valor});
    auto c = data::Carregar_Configuracao(db(), *settings);
    ASSERT_TRUE(c.ok()) << c.message().toStdString();
    sessao.config = *c;
}

void ContasTest::cliente(qint64 codigo, const QString &nome, const QVariant &pontos)
{
    // Every customer gets payment day 10; points default to a null QVariant.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Dia_Pgto, Pontos_Fidelidade) VALUES (?, ?, 10, ?)"),
        {codigo, nome, pontos});
}

void ContasTest::conta(qint64 codigo, qint64 cliente, const QVariant &venda, const QDate &emissao,
                       const QDate &vencimento, double valor, int parcela)
{
    // Baixa 'N' leaves the row open, and venda may be a null QVariant for a row with no document
    // number.
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Numero_Documento, Parcela, Data_Emissao,"
                       " Data_Vencimento, Valor, Baixa) VALUES (?, ?, ?, ?, ?, ?, ?, 'N')"),
        {codigo, cliente, venda, parcela, emissao, vencimento, valor});
}

void ContasTest::juros(double mensal, double carencia)
{
    // Deleting first keeps a single settings row, whatever was there before.
    run(QStringLiteral("DELETE FROM Configuracoes_Vevizeruda"));
    run(QStringLiteral("INSERT INTO Configuracoes_Vevizeruda (Juros, Carencia) VALUES (?, ?)"), {mensal, carencia});
}

void ContasTest::abrirCaixa(qint64 caixa)
{
    // User 3 is the session's operator, and the register opens at 08:00 on the fixture's today.
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, ?, 3, ?)"),
        {caixa, QDateTime(hoje(), QTime(8, 0))});
}

void ContasTest::tresParcelas(const QString &nome)
{
    juros(3, 5);
    cliente(55, nome);
    conta(11, 55, 1201, QDate(2026, 1, 7), QDate(2026, 3, 7), 100);
    conta(12, 55, 1202, QDate(2026, 1, 28), QDate(2026, 2, 28), 100);
    conta(13, 55, 1203, QDate(2026, 3, 1), QDate(2026, 4, 10), 50);
}

QStringList ContasTest::escrito()
{
    QStringList tudo;
    tudo << linhas(QStringLiteral("SELECT Codigo, Codigo_Cliente, Baixa, Valor, Valor_Recebido, Valor_Abatimento,"
                                  " Valor_Juros, Data_Baixa FROM Contas_Receber ORDER BY Codigo"));
    tudo << linhas(QStringLiteral("SELECT PDV, Caixa, Tipo, Valor, Forma FROM Caixa_Movimentacao_PDV"
                                  " ORDER BY Tipo, Forma, Valor"));
    tudo << linhas(QStringLiteral("SELECT Valor_Cheque, Nome_Cliente FROM Cheques ORDER BY Codigo"));
    tudo << linhas(QStringLiteral("SELECT Cheque, Motivo FROM Cheque_Situacao ORDER BY Cheque"));
    return tudo;
}

} // namespace pdv::test
