// One whole sale as a cashier makes it, on SQLite and PostgreSQL: the
// program's own registrations and main window, the register opened, items
// typed, scanned and weighed, one cancelled, the payment in cash and a
// cheque, the recording, the fiscal tape or the printed receipt, and the
// register's report. Then a recording that fails and is tried again.

#include "cashregister/fechamento.h"
#include "cashregister/relatorio.h"
#include "sale/comandos.h"
#include "sale/v_precos.h"

#include "e2etest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace pdv;
using pdv::test::girarAte;
using pdv::test::teclar;

namespace {

class VendaE2e : public pdv::test::VendaE2eTest {
protected:
    // 123 typed (10,00), 7891000200200 scanned (7,50, cancelled with F8),
    // the label 2001234012345 (1,234 kg of 10,00 = 12,34): 22,34.
    void registrarItens()
    {
        registrar(QStringLiteral("123"));
        venda->codigoLido(QStringLiteral("7891000200200"));
        ASSERT_TRUE(girarAte([this] { return venda->itensVivos() == 2; }));
        registrar(QStringLiteral("2001234012345"));
        ASSERT_EQ(venda->itensVivos(), 3) << prompter.texts().join(" | ").toStdString();

        prompter.textAnswers << QStringLiteral("2");
        teclar(Qt::Key_F8);
        ASSERT_EQ(venda->itensVivos(), 2) << prompter.texts().join(" | ").toStdString();
        EXPECT_DOUBLE_EQ(venda->totalVenda(), 22.34);
        EXPECT_TRUE(prompter.texts().contains(sale::kInformeItem));
    }

    qint64 codigoVenda() { return texto(QStringLiteral("SELECT Codigo FROM Venda")).toLongLong(); }

    // The rows of the recorded sale, whatever its document.
    void conferirLinhasDaVenda(const QString &documento)
    {
        ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
        const qint64 codigo = codigoVenda();
        EXPECT_EQ(codigo, 142); // terminal 1, sale 42
        EXPECT_EQ(texto(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")).toInt(), 42);
        auto linha = db().select(QStringLiteral(
            "SELECT Valor, Desconto, Valor_Final, Valor_Dinheiro, Valor_Cheque_Vista, Valor_Cheque_Prazo,"
            " Valor_Cartao, Valor_Troco, Itens, Caixa, Operador, Vendedor, PDV, Cupom_Fiscal,"
            " Tipo_Impressao, Cancelada FROM Venda"));
        ASSERT_TRUE(linha.ok() && linha->next());
        EXPECT_DOUBLE_EQ(linha->number(0), 22.34);
        EXPECT_DOUBLE_EQ(linha->number(1), 0);
        EXPECT_DOUBLE_EQ(linha->number(2), 22.34);
        EXPECT_DOUBLE_EQ(linha->number(3), 10);
        EXPECT_DOUBLE_EQ(linha->number(4), 12.34);
        EXPECT_DOUBLE_EQ(linha->number(5), 0);
        EXPECT_DOUBLE_EQ(linha->number(6), 0);
        EXPECT_DOUBLE_EQ(linha->number(7), 0);
        EXPECT_EQ(linha->integer(8), 2);
        EXPECT_EQ(linha->integer(9), caixa);
        EXPECT_EQ(linha->integer(10), 1);
        EXPECT_EQ(linha->integer(11), 1);
        EXPECT_EQ(linha->integer(12), 1);
        EXPECT_EQ(linha->text(13), documento == QLatin1String("F") ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(linha->text(14), documento);
        EXPECT_EQ(linha->text(15), QStringLiteral("N"));

        // The cancelled item leaves no gap.
        auto itens = db().select(QStringLiteral("SELECT Item, Produto, Quantidade, Valor_Total FROM Venda_Item"
                                                " WHERE Venda = ? ORDER BY Item"),
                                 {codigo});
        ASSERT_TRUE(itens.ok());
        QList<std::tuple<qint64, qint64, double, double>> lidos;
        while (itens->next())
            lidos << std::tuple{itens->integer(0), itens->integer(1), itens->number(2), itens->number(3)};
        const QList<std::tuple<qint64, qint64, double, double>> esperados{{1, 123, 1, 10}, {2, 200, 1.234, 12.34}};
        EXPECT_EQ(lidos, esperados);

        // Stock and its history: nothing for the cancelled beans.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Kardex")), 2);
        EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 123")), 49);
        EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 124")), 40);
        EXPECT_NEAR(somar(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 200")), 18.766, 1e-9);
        EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Anterior FROM Kardex WHERE Produto = 123")), 50);

        // The register's ledger: cash (form 1) and the cheque due today (form 2).
        auto mov = db().select(QStringLiteral("SELECT Tipo, Forma, Valor, Caixa FROM Caixa_Movimentacao_PDV"
                                              " WHERE Venda = ? ORDER BY Forma"),
                               {codigo});
        ASSERT_TRUE(mov.ok());
        QStringList movimentos;
        while (mov->next())
            movimentos << QStringLiteral("%1 %2 %3 %4")
                              .arg(mov->text(0))
                              .arg(mov->integer(1))
                              .arg(mov->number(2), 0, 'f', 2)
                              .arg(mov->integer(3) == caixa);
        EXPECT_EQ(movimentos, (QStringList{QStringLiteral("V 1 10.00 1"), QStringLiteral("V 2 12.34 1")}));

        // The cheque and its first state.
        auto cheque = db().select(QStringLiteral("SELECT Valor_Cheque, Banco, Conta, Cheque, Nome_Cliente, Pessoa"
                                                 " FROM Cheques WHERE Venda = ?"),
                                  {codigo});
        ASSERT_TRUE(cheque.ok() && cheque->next());
        EXPECT_DOUBLE_EQ(cheque->number(0), 12.34);
        EXPECT_EQ(cheque->integer(1), 1);
        EXPECT_EQ(cheque->integer(2), 56789);
        EXPECT_EQ(cheque->integer(3), 321);
        EXPECT_EQ(cheque->text(4), QStringLiteral("CARLOS PEREIRA"));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cheque_Situacao")), 1);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Contas_Receber")), 0);

        // A new sale is on screen.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sessao.tabelaVenda)), 0);
        EXPECT_FALSE(sessao.vendaEmAndamento);
        EXPECT_DOUBLE_EQ(venda->totalVenda(), 0);
    }

    // Closing the register reports the sale.
    void conferirFechamento()
    {
        auto relatorio = cashregister::Preencher_Caixa(db(), sessao.terminal, caixa,
                                                       cashregister::OpcoesRelatorio::de(sessao.config), clock.now());
        ASSERT_TRUE(relatorio.ok()) << relatorio.message().toStdString();
        EXPECT_EQ(relatorio->vendas, 1);
        EXPECT_DOUBLE_EQ(relatorio->totalPorForma.value(1), 110); // the opening 100,00 and the sale's 10,00
        EXPECT_DOUBLE_EQ(relatorio->totalPorForma.value(2), 12.34);
        cashregister::PedidoFechamento f;
        f.alvo = cashregister::AlvoCaixa{sessao.terminal, false, sessao.operadorNumero};
        f.operador = sessao.operadorNumero;
        f.valores = {110, 12.34, 0, 0, 0, 0};
        f.agora = clock.now();
        auto fechado = cashregister::Fechar_Caixa(db(), f);
        ASSERT_TRUE(fechado.ok()) << fechado.message().toStdString();
        EXPECT_EQ(fechado->caixa, caixa);
    }
};

} // namespace

TEST_P(VendaE2e, AFiscalSaleFromTheFirstKeyToTheRegistersReport)
{
    terminalFiscal();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    registrarItens();
    ASSERT_FALSE(HasFatalFailure());

    pagarDinheiroECheque(QStringLiteral("10"), QStringLiteral("12,34"));
    EXPECT_EQ(prompter.texts().filter(QStringLiteral("não foi gravada")), QStringList())
        << prompter.texts().join(" | ").toStdString();
    conferirLinhasDaVenda(QStringLiteral("F"));
    EXPECT_GT(texto(QStringLiteral("SELECT Codigo_Cupom_Fiscal FROM Venda")).toLongLong(), 0);

    // The fiscal tape: the three items, the cancellation, the payments.
    const QString f = fita();
    EXPECT_TRUE(f.contains(QStringLiteral("ARROZ 5KG"))) << f.toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("FEIJAO 1KG")));
    EXPECT_TRUE(f.contains(QStringLiteral("QUEIJO MINAS")));
    EXPECT_TRUE(f.contains(QStringLiteral("CANCELADO ITEM 002")));
    EXPECT_TRUE(f.contains(QRegularExpression(QStringLiteral("TOTAL +22,34"))));
    EXPECT_EQ(f.count(QStringLiteral("FIM COO")), 1);

    // The last sale's label follows.
    EXPECT_EQ(venda->findChild<QLabel *>(QStringLiteral("lblUltima_Venda"))->text(), QStringLiteral("142"));
    conferirFechamento();
}

TEST_P(VendaE2e, ATextPrinterSalePrintsItsReceiptWithTheSaleNumber)
{
    terminalMatricial();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(venda->tipoDocumento(), QStringLiteral("M"));
    registrarItens();
    ASSERT_FALSE(HasFatalFailure());

    pagarDinheiroECheque(QStringLiteral("10"), QStringLiteral("12,34"));
    conferirLinhasDaVenda(QStringLiteral("M"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Codigo_Cupom_Fiscal IS NULL")), 1);
    EXPECT_TRUE(fita().isEmpty());

    // Heading and items as they were rung up, the cancelled item's two
    // lines gone from the screen but the printed ones stay on paper; then
    // the closing block with the sale's number.
    const QString papel = impressoSaida();
    EXPECT_TRUE(papel.contains(QStringLiteral("MERCADO BOA COMPRA"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("ARROZ 5KG")));
    EXPECT_TRUE(papel.contains(QStringLiteral("QUEIJO MINAS")));
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("TOTAL: +22,34"))));
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("DINHEIRO: +10,00"))));
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("CHEQUE: +12,34"))));
    EXPECT_TRUE(papel.contains(QStringLiteral("Pedido....: 142"))) << papel.toStdString();
    // Printed once: the items as they were rung up, the closing after the recording.
    EXPECT_EQ(papel.count(QStringLiteral("ARROZ 5KG")), 1);
    EXPECT_LT(papel.indexOf(QStringLiteral("QUEIJO MINAS")), papel.indexOf(QStringLiteral("Pedido....: 142")));
    EXPECT_TRUE(papel.contains(QStringLiteral("\r\n")));
    conferirFechamento();
}

TEST_P(VendaE2e, ARecordingThatFailsKeepsThePaidSaleAndTheRetryRecordsItOnce)
{
    terminalFiscal();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    registrarItens();
    ASSERT_FALSE(HasFatalFailure());

    // The second item's statement fails: nothing of the sale may remain.
    int falhas = 0;
    db().setFaultInjector([&falhas](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QStringLiteral("INSERT INTO Venda_Item"), Qt::CaseInsensitive) && falhas++ == 1)
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    prompter.answers << Answer::No; // not now
    pagarDinheiroECheque(QStringLiteral("10"), QStringLiteral("12,34"));
    db().setFaultInjector({});

    const QStringList falhou = prompter.texts().filter(QStringLiteral("A venda não foi gravada"));
    ASSERT_EQ(falhou.size(), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(falhou.first().contains(QStringLiteral("disco cheio")));
    for (const char *tabela : {"Venda", "Venda_Item", "Kardex", "Cheques", "Cheque_Situacao"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0) << tabela;
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Venda IS NOT NULL AND Venda > 0")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = 1")).toInt(), 41);
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 123")), 50);

    // The paid sale stays on screen, and nothing else can change it.
    EXPECT_DOUBLE_EQ(venda->totalVenda(), 22.34);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sessao.tabelaVenda)), 3);
    EXPECT_FALSE(venda->findChild<QLineEdit *>(QStringLiteral("txtProduto"))->isEnabled());
    prompter.clear();
    teclar(Qt::Key_F11);
    EXPECT_EQ(prompter.texts(), QStringList{sale::kVendaPaga});
    teclar(Qt::Key_Escape);
    EXPECT_TRUE(venda->isVisible());
    const int cupons = fita().count(QStringLiteral("FIM COO"));
    EXPECT_EQ(cupons, 1);

    // F5 records it: once, without a second coupon or payment.
    prompter.clear();
    teclar(Qt::Key_F5);
    EXPECT_TRUE(prompter.texts().filter(QStringLiteral("não foi gravada")).isEmpty())
        << prompter.texts().join(" | ").toStdString();
    conferirLinhasDaVenda(QStringLiteral("F"));
    EXPECT_EQ(fita().count(QStringLiteral("FIM COO")), cupons);
    EXPECT_TRUE(venda->findChild<QLineEdit *>(QStringLiteral("txtProduto"))->isEnabled());
    teclar(Qt::Key_F5); // nothing left to record
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
    conferirFechamento();
}

// The program stops (a crash, a power cut) while a paid sale could not be
// recorded: the sale was kept on the terminal's disk, and the next start
// offers it and records it - once; the start after that finds nothing.
TEST_P(VendaE2e, APaidSaleLeftByACrashIsRecordedOnceAtTheNextStart)
{
    terminalFiscal();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    registrarItens();
    ASSERT_FALSE(HasFatalFailure());
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QStringLiteral("INSERT INTO Venda_Item"), Qt::CaseInsensitive))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    prompter.answers << Answer::No; // not now
    pagarDinheiroECheque(QStringLiteral("10"), QStringLiteral("12,34"));
    db().setFaultInjector({});
    const QString arquivo = QDir(settings->baseDir()).filePath(QStringLiteral("Vendas_Pagas/venda_paga_1.json"));
    ASSERT_TRUE(QFile::exists(arquivo));
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 0);

    // The program gone without recording; the next start makes the work
    // tables anew and finds the paid sale.
    janela.reset();
    sessao.vendaEmAndamento = false; // a new session
    prompter.clear();
    prompter.answers << Answer::Yes;
    mostrarJanelaPrincipal();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList perguntas = prompter.texts().filter(QStringLiteral("Há uma venda paga e não gravada"));
    ASSERT_EQ(perguntas.size(), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(perguntas.first().contains(QStringLiteral("R$ 22,34, 3 itens"))) << perguntas.first().toStdString();
    // Recorded as the screen would have: the cancelled beans left out.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Valor_Final = 22.34 AND Cupom_Fiscal = 'S'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Item")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Item WHERE Produto = 124")), 0);
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 124")), 40);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 1);
    EXPECT_FALSE(prompter.texts().filter(QStringLiteral("gravada.")).isEmpty());
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sessao.tabelaVenda)), 0);
    EXPECT_EQ(fita().count(QStringLiteral("FIM COO")), 1);

    janela.reset();
    prompter.clear();
    mostrarJanelaPrincipal();
    EXPECT_TRUE(prompter.texts().filter(QStringLiteral("venda paga")).isEmpty())
        << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
}

// The register closed elsewhere (another terminal of the same operator, or
// the register screen) while a sale was on screen: the paid sale is still
// recorded, then the operator is told and every screen closes, so nothing
// more is sold on a closed register.
TEST_P(VendaE2e, ARegisterClosedUnderTheSaleRecordsItThenClosesEveryScreen)
{
    terminalMatricial();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());

    // The price check open beside the sale; the sale screen active again.
    ASSERT_TRUE(janela->executarMenu(QStringLiteral("mnuV_Precos")));
    ASSERT_EQ(janela->telas().size(), 2);
    auto *sub = qobject_cast<QMdiSubWindow *>(venda->parentWidget());
    ASSERT_NE(sub, nullptr);
    janela->area()->setActiveSubWindow(sub);
    auto *produto = venda->findChild<QLineEdit *>(QStringLiteral("txtProduto"));
    produto->setFocus();
    ASSERT_TRUE(girarAte([produto] { return produto->hasFocus(); }, 5000));
    registrar(QStringLiteral("123"));
    ASSERT_EQ(venda->itensVivos(), 1) << prompter.texts().join(" | ").toStdString();

    cashregister::PedidoFechamento f;
    f.alvo = cashregister::AlvoCaixa{sessao.terminal, false, sessao.operadorNumero};
    f.operador = sessao.operadorNumero;
    f.valores = {100, 0, 0, 0, 0, 0};
    f.agora = clock.now();
    ASSERT_TRUE(cashregister::Fechar_Caixa(db(), f).ok());

    pdv::test::quandoModal(QStringLiteral("Pagto2"), [](QWidget *pagto) {
        pdv::test::digitarCampo(pagto, "txtDinheiro", QStringLiteral("10"));
        teclar(Qt::Key_F5);
    });
    teclar(Qt::Key_F5);

    ASSERT_TRUE(girarAte([this] { return janela->telas().isEmpty(); }, 10000))
        << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(prompter.texts().filter(QStringLiteral("O Caixa foi fechado. Impossível prosseguir !")).size(), 1)
        << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Item")), 1);
    EXPECT_FALSE(sessao.vendaEmAndamento);
}

// The price check's F5 on a register just opened: the sale screen opens,
// its seller passes with the default and the product is rung up.
TEST_P(VendaE2e, ThePriceCheckTakesItsProductToANewSaleScreen)
{
    terminalMatricial();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    venda->Fechar_Tela();
    ASSERT_TRUE(girarAte([this] { return janela->telas().isEmpty(); }, 5000));

    ASSERT_TRUE(janela->executarMenu(QStringLiteral("mnuV_Precos")));
    ASSERT_EQ(janela->telas().size(), 1);
    auto *consulta = janela->findChild<sale::V_Precos *>();
    ASSERT_NE(consulta, nullptr);
    auto *produto = consulta->findChild<QLineEdit *>(QStringLiteral("txtProduto"));
    ASSERT_NE(produto, nullptr);
    produto->setFocus();
    ASSERT_TRUE(girarAte([produto] { return produto->hasFocus(); }, 5000));
    registrar(QStringLiteral("123"));
    teclar(Qt::Key_F5);

    ASSERT_TRUE(girarAte(
        [this] {
            venda = qobject_cast<sale::Venda *>(janela->telaAberta(QStringLiteral("Venda")));
            return venda && venda->itensVivos() == 1;
        },
        5000))
        << prompter.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(venda->totalVenda(), 10);
    EXPECT_EQ(janela->telas().size(), 1); // the price check closed
    QPointer<QLineEdit> txtProduto = venda->findChild<QLineEdit *>(QStringLiteral("txtProduto"));
    EXPECT_TRUE(girarAte([txtProduto] { return txtProduto && txtProduto->hasFocus(); }, 5000))
        << prompter.texts().join(" | ").toStdString() << " alive=" << !txtProduto.isNull()
        << " telas=" << janela->telas().size();
}

// A router terminal whose sales folder cannot be written: the sale is
// recorded all the same, and the operator may try the back office's file
// again as often as she likes before giving up.
TEST_P(VendaE2e, ARouterTerminalOffersToWriteTheBackOfficeFileAgain)
{
    terminalMatricial();
    configurar({{QStringLiteral("Roteador"), QStringLiteral("S")}});
    // A file where the sales folder should be: nothing can be written there.
    const QString pasta = tempPath(QStringLiteral("vendas-servidor"));
    QFile bloqueio(pasta);
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    settings->setValue(QStringLiteral("PathVendas"), pasta + QLatin1Char('/'));
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    registrar(QStringLiteral("123"));
    ASSERT_EQ(venda->itensVivos(), 1) << prompter.texts().join(" | ").toStdString();

    prompter.answers << Answer::Yes << Answer::No; // try again once, then give up
    pdv::test::quandoModal(QStringLiteral("Pagto2"), [](QWidget *pagto) {
        pdv::test::digitarCampo(pagto, "txtDinheiro", QStringLiteral("10"));
        teclar(Qt::Key_F5);
    });
    teclar(Qt::Key_F5);

    const QStringList perguntas = prompter.texts().filter(QStringLiteral("Tentar gravar o arquivo novamente?"));
    EXPECT_EQ(perguntas.size(), 2) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1);
    EXPECT_FALSE(sessao.vendaEmAndamento);
    EXPECT_EQ(venda->itensVivos(), 0);
}

PDV_DB_TEST_SUITE(VendaE2e);
