// A day of one register driven only by a person's keys, on SQLite and
// PostgreSQL: the login window, the register opened on its screen, a fiscal
// sale with items typed, scanned and weighed, one cancelled, paid in cash
// and a cheque, and the register closed on its screen with the sale in its
// report. Nothing of the session or the register is filled by the test.

#include "cashregister/abertura.h"
#include "cashregister/f_caixa.h"
#include "cashregister/fechamento.h"
#include "cashregister/saida.h"

#include "e2etest.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include <memory>

using namespace pdv;
using pdv::test::digitarNoFoco;
using pdv::test::girarAte;
using pdv::test::quandoModal;
using pdv::test::teclar;

namespace {

class VendaPorTeclas : public pdv::test::VendaE2eTest {
protected:
    // The lines of the report panel as the screen shows them.
    QStringList relatorioNaTela(cashregister::F_Caixa *tela) const
    {
        QStringList linhas;
        for (const char *nome : {"lstCaixa", "lstCaixa2"})
            if (auto *lista = tela->findChild<QListWidget *>(QLatin1String(nome)))
                for (int i = 0; i < lista->count(); ++i)
                    linhas << lista->item(i)->text();
        return linhas;
    }

    // Rows of a query, each one's columns joined by spaces; numbers the
    // same on both engines (10, 12.34), text trimmed.
    QStringList linhas(const QString &sql, const QVariantList &valores = {})
    {
        auto r = db().select(sql, valores);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        QStringList out;
        while (r.ok() && r->next()) {
            QStringList colunas;
            for (int i = 0; i < r->columnCount(); ++i) {
                bool numero = false;
                const double v = r->text(i).toDouble(&numero);
                colunas << (numero ? QString::number(v, 'g', 12) : r->text(i).trimmed());
            }
            out << colunas.join(QLatin1Char(' '));
        }
        return out;
    }
};

} // namespace

TEST_P(VendaPorTeclas, LoginRegisterOpenedOnItsScreenAFiscalSaleAndTheClosingThatReportsIt)
{
    terminalFiscal();
    // A fiscal-only terminal: the register's report goes to the fiscal printer too.
    configurar({{QStringLiteral("Alterar_Matricial"), QStringLiteral("N")}});
    clock.set(QDateTime(QDate(2025, 5, 20), QTime(8, 0, 0)));

    // --- the login -------------------------------------------------------
    iniciarPeloLogin(QStringLiteral("ana"), QStringLiteral("111111"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sessao.operador, QStringLiteral("1"));
    EXPECT_EQ(sessao.operadorNumero, 1);
    EXPECT_EQ(sessao.abreviacao, QStringLiteral("ANA"));
    EXPECT_FALSE(sessao.tabelaVenda.isEmpty());

    // --- the register opened with 100,00 -----------------------------------
    escolherNoCaixa(QStringLiteral("Abertura do Caixa"));
    ASSERT_FALSE(HasFatalFailure());
    teclar(Qt::Key_Tab);
    digitarValor(telaCaixa(), 1, QStringLiteral("100"));
    ASSERT_FALSE(HasFatalFailure());
    auto confirmada = std::make_shared<QStringList>();
    quandoModal(QStringLiteral("Confirma_Data"), [confirmada](QWidget *w) {
        *confirmada << w->windowTitle();
        teclar(Qt::Key_Return); // "&OK" has the focus
    });
    okNoCaixa();
    EXPECT_EQ(*confirmada, QStringList{QStringLiteral("Confirme a data e hora de abertura do caixa")});
    EXPECT_EQ(prompter.texts(), QStringList{cashregister::kCaixaAbertoOk});
    EXPECT_EQ(telaCaixa(), nullptr);
    caixa = texto(QStringLiteral("SELECT Caixa FROM Caixa_PDV WHERE PDV = ? AND Usuario = ?"
                                 " AND Data_Fechamento IS NULL"),
                  {sessao.terminal, sessao.operadorNumero})
                .toLongLong();
    ASSERT_GT(caixa, 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Forma, Valor FROM Caixa_Movimentacao_PDV WHERE Tipo = 'A' AND Valor <> 0"
                                    " AND Caixa = ?"),
                     {caixa}),
              QStringList{QStringLiteral("1 100")});

    // --- the sale: typed, scanned, weighed, one cancelled -------------------
    clock.set(QDateTime(QDate(2025, 5, 20), QTime(14, 30, 0)));
    prompter.clear();
    teclar(Qt::Key_F3);
    venda = janela->findChild<sale::Venda *>();
    ASSERT_NE(venda, nullptr) << prompter.texts().join(" | ").toStdString();
    auto *produto = venda->findChild<QLineEdit *>(QStringLiteral("txtProduto"));
    ASSERT_TRUE(girarAte([produto] { return produto->hasFocus(); }, 5000));
    registrar(QStringLiteral("123")); // 10,00
    venda->codigoLido(QStringLiteral("7891000200200")); // 7,50, the scanner's reading
    ASSERT_TRUE(girarAte([this] { return venda->itensVivos() == 2; }));
    registrar(QStringLiteral("2001234012345")); // 1,234 kg of 10,00
    ASSERT_EQ(venda->itensVivos(), 3) << prompter.texts().join(" | ").toStdString();
    prompter.textAnswers << QStringLiteral("2");
    teclar(Qt::Key_F8);
    ASSERT_EQ(venda->itensVivos(), 2) << prompter.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(venda->totalVenda(), 22.34);

    pagarDinheiroECheque(QStringLiteral("10"), QStringLiteral("12,34"));
    EXPECT_EQ(prompter.texts().filter(QStringLiteral("não foi gravada")), QStringList())
        << prompter.texts().join(" | ").toStdString();

    // The rows of the sale and nothing else: the sale, its two items
    // renumbered, their stock history, the register's ledger and the cheque.
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Valor_Final, Valor_Dinheiro, Valor_Cheque_Vista, Valor_Troco,"
                                    " Itens, Caixa, Operador, Vendedor, PDV, Cupom_Fiscal, Tipo_Impressao, Cancelada"
                                    " FROM Venda")),
              QStringList{QStringLiteral("142 22.34 10 12.34 0 2 %1 1 1 1 S F N").arg(caixa)});
    EXPECT_GT(texto(QStringLiteral("SELECT Codigo_Cupom_Fiscal FROM Venda")).toLongLong(), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Item, Produto, Quantidade, Valor_Total FROM Venda_Item"
                                    " ORDER BY Item")),
              (QStringList{QStringLiteral("142 1 123 1 10"), QStringLiteral("142 2 200 1.234 12.34")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Anterior FROM Kardex ORDER BY Produto")),
              (QStringList{QStringLiteral("123 50"), QStringLiteral("200 20")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Qtde FROM Estoque ORDER BY Produto")),
              (QStringList{QStringLiteral("123 49"), QStringLiteral("124 40"), QStringLiteral("200 18.766")}));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT Tipo, Forma, Valor, COALESCE(Venda, 0) FROM Caixa_Movimentacao_PDV"
                              " WHERE Valor <> 0 ORDER BY Tipo, Forma")),
        (QStringList{QStringLiteral("A 1 100 0"), QStringLiteral("V 1 10 142"), QStringLiteral("V 2 12.34 142")}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV"
                                    " WHERE Caixa <> ? OR Tipo NOT IN ('A', 'V')"),
                     {caixa}),
              0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Valor_Cheque, Banco, Conta, Cheque, Nome_Cliente FROM Cheques")),
              QStringList{QStringLiteral("142 12.34 1 56789 321 CARLOS PEREIRA")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cheque_Situacao")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Contas_Receber")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sessao.tabelaVenda)), 0);

    // The coupon on the fiscal tape: the three items, the cancellation, the total.
    const QString cupom = fita();
    for (const char *linha : {"ARROZ 5KG", "FEIJAO 1KG", "QUEIJO MINAS", "CANCELADO ITEM 002"})
        EXPECT_TRUE(cupom.contains(QLatin1String(linha))) << linha << "\n" << cupom.toStdString();
    EXPECT_TRUE(cupom.contains(QRegularExpression(QStringLiteral("TOTAL +22,34"))));
    EXPECT_EQ(cupom.count(QStringLiteral("FIM COO")), 1);

    // --- the closing ----------------------------------------------------------
    clock.set(QDateTime(QDate(2025, 5, 20), QTime(22, 0, 0)));
    prompter.clear();
    escolherNoCaixa(QStringLiteral("Fechamento do Caixa"));
    ASSERT_FALSE(HasFatalFailure());
    cashregister::F_Caixa *tela = telaCaixa();
    const QStringList painel = relatorioNaTela(tela);
    EXPECT_TRUE(painel.contains(QStringLiteral("ABERTURA: 20/05/2025 08:00:00 ANA")))
        << painel.join('\n').toStdString();
    EXPECT_TRUE(painel.contains(QStringLiteral("No. de Vendas: 1")));
    // The drawer holds the opening and the sale's cash; the cheque is counted apart.
    EXPECT_EQ(tela->findChild<QLineEdit *>(QStringLiteral("txtCampo1"))->text(), QStringLiteral("110,00"));
    EXPECT_EQ(tela->findChild<QLineEdit *>(QStringLiteral("txtCampo2"))->text(), QStringLiteral("12,34"));
    digitarValor(tela, 1, QStringLiteral("110"));
    digitarValor(tela, 2, QStringLiteral("12,34"));
    ASSERT_FALSE(HasFatalFailure());
    prompter.answers = {Answer::Yes, Answer::Ok, Answer::Yes}; // close, closed, print the report
    okNoCaixa();
    EXPECT_EQ(prompter.texts(),
              (QStringList{cashregister::kDesejaEncerrar, cashregister::kCaixaFechadoOk,
                           QStringLiteral("Deseja imprimir o relatório?")}));
    EXPECT_EQ(telaCaixa(), nullptr);

    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Caixa = ? AND Data_Fechamento IS NOT NULL"),
                     {caixa}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Data_Fechamento IS NULL")), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Forma, Valor FROM Caixa_Movimentacao_PDV WHERE Tipo = 'F' AND Caixa = ?"
                                    " AND Valor <> 0 ORDER BY Forma"),
                     {caixa}),
              (QStringList{QStringLiteral("1 110"), QStringLiteral("2 12.34")}));
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Valor FROM Abertura_Caixa WHERE Forma = 1")), 110);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1); // the closing keeps the sale

    // The report of the closed register, kept and printed after the coupon.
    QFile copia(settings->pathBanco() + cashregister::kArquivoUltimoCaixa);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QStringList guardado = QString::fromLatin1(copia.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(guardado.contains(QStringLiteral("No. de Vendas: 1")));
    const QString dia = fita();
    const qsizetype relatorio = dia.indexOf(QStringLiteral("RELATORIO GERENCIAL"));
    ASSERT_GT(relatorio, dia.indexOf(QStringLiteral("FIM COO"))) << dia.toStdString();
    EXPECT_GT(dia.indexOf(QStringLiteral("No. de Vendas: 1")), relatorio) << dia.toStdString();
    EXPECT_GT(dia.indexOf(QRegularExpression(QStringLiteral("VENDAS\\r?\\n +Dinheiro +: +10,00 \\+\\r?\\n"
                                                            " +Cheque a Vista +: +12,34 \\+"))),
              relatorio);
    EXPECT_GT(dia.indexOf(QRegularExpression(QStringLiteral("TOTAL NO CAIXA +: +122,34 ="))), relatorio);
}

PDV_DB_TEST_SUITE(VendaPorTeclas);
