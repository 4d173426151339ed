// The sale screen's keys that bring documents into the sale, driven by
// keys on SQLite and PostgreSQL: Shift+F3 (a quote), Shift+F6 (a service
// order); and the recording that marks each sold once only.

#include "orcamentos/comandosdocumentos.h"
#include "orcamentos/documentos.h"

#include "comandostest.h"
#include "modal.h"

#include <QPushButton>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::sale;
using namespace pdv::orcamentos;

namespace {

class ImportacaoTest : public pdv::test::ComandosTest {
protected:
    void SetUp() override
    {
        ComandosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, 12, 12, ?)"),
            {QDateTime(QDate(2025, 6, 2), QTime(8, 0))});
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Codigo_Barra,"
                           " Taxa_Tributaria, Inativo, Balanca) VALUES (125, 'OLEO', 'UN', 5, 3, '', 'F', 'N', 0),"
                           " (300, 'BANHO E TOSA', 'UN', 40, 0, '', 'F', 'N', 0)"));
        // Quote 900: three items, 10 % off, for a customer typed by name.
        run(QStringLiteral("INSERT INTO Orcamento (Codigo, Data, Nome_Cliente, Vendedor, Valor_Total, Desconto,"
                           " DescontoP, Total_Produtos) VALUES (900, ?, 'JOSÉ DA CONCEIÇÃO', 12, 38.25, 4.25, 10,"
                           " 42.5)"),
            {QDateTime(QDate(2025, 6, 1), QTime(9, 0))});
        run(QStringLiteral("INSERT INTO Orcamento_Item (Orcamento, Produto, Quantidade, Valor, Valor_Total, Fator)"
                           " VALUES (900, 123, 2, 10, 20, 1), (900, 124, 1, 7.5, 7.5, 1), (900, 125, 3, 5, 15, 1)"));
    }

    Venda &abrirComDocumentos()
    {
        auto finalizar = comandosVenda(ctx, servicosComandos);
        VendaServicos s;
        s.fiscal = impressora.get();
        s.comandos = [this, finalizar](ComandosVenda &c) {
            finalizar(c);
            registrarComandos(ctx, c);
        };
        venda = new Venda(ctx, s);
        venda->Preparar_Tela();
        test::showActive(*venda);
        produto = test::child<QLineEdit>(venda, "txtProduto");
        EXPECT_TRUE(QTest::qWaitFor([&] { return produto->hasFocus(); }, 2000));
        return *venda;
    }

    // Shift+F3 or Shift+F6 with the window answered by `acao`.
    void importar(int tecla, const QString &janela, std::function<void(QWidget *)> acao)
    {
        test::quandoModal(janela, std::move(acao));
        this->tecla(tecla, Qt::ShiftModifier);
    }

    // Types the number into the window's number field, leaves it and
    // presses "&OK".
    static std::function<void(QWidget *)> digitarNumero(const char *campo, const QString &numero)
    {
        return [campo, numero](QWidget *w) {
            auto *txt = w->findChild<QLineEdit *>(QLatin1String(campo));
            ASSERT_NE(txt, nullptr);
            txt->setFocus();
            QTest::keyClicks(txt, numero);
            QTest::keyClick(txt, Qt::Key_Tab);
            if (w->isVisible())
                w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        };
    }

    QStringList consulta(const QString &sql) { return pdv::test::DbTest::linhas(sql); }

    payment::Resultado_Pagamento pagoEmDinheiro(double total)
    {
        payment::Resultado_Pagamento pago;
        pago.total = pago.vista = pago.aPagar = pago.dinheiro = total;
        pago.itens = pago.volumes = 1;
        pago.tipoImpressao = QStringLiteral("X");
        return pago;
    }
};

} // namespace

TEST_P(ImportacaoTest, AQuoteFoundByTheNameWithoutAccentsBecomesASaleAndCannotBeSoldAgain)
{
    definir("Sempre_Mostrar_Desconto", "S");
    Venda &v = abrirComDocumentos();
    int linhasListadas = -1;
    importar(Qt::Key_F3, QStringLiteral("P_Orcame"), [&](QWidget *w) {
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        cliente->setFocus();
        QTest::keyClicks(cliente, QStringLiteral("jose da conceicao"));
        w->findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
        auto *grade = w->findChild<QTableWidget *>(QStringLiteral("grdDocumentos"));
        linhasListadas = grade->rowCount();
        ASSERT_TRUE(grade->hasFocus());
        // "d" shows the quote's items under it, and hides them again.
        QTest::keyClick(grade, Qt::Key_D);
        auto *detalhe = w->findChild<QTableWidget *>(QStringLiteral("grdDetalhe"));
        EXPECT_TRUE(detalhe->isVisible());
        EXPECT_EQ(detalhe->rowCount(), 3);
        QTest::keyClick(detalhe, Qt::Key_D);
        EXPECT_FALSE(detalhe->isVisible());
        QTest::keyClick(grade, Qt::Key_Return);
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtOrcamento"))->text(), QStringLiteral("900"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblVendedor"))->text(), QStringLiteral("MARIA"));
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(linhasListadas, 1);
    EXPECT_EQ(sessao.orcamento, QStringLiteral("900"));
    ASSERT_EQ(linhas().size(), 3) << prompter.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(v.totalVenda(), 42.5);
    EXPECT_EQ(linhas()[2].produto, 125);
    EXPECT_DOUBLE_EQ(linhas()[2].quantidade, 3);

    // A second quote in the same sale is refused.
    prompter.clear();
    tecla(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(prompter.texts(), QStringList{kOrcamentoJaImportado});

    // F5 offers the quote's discount; the recording links the quote.
    respostaPagamento = pagoEmDinheiro(38.25);
    prompter.clear();
    tecla(Qt::Key_F5);
    ASSERT_FALSE(pagamentos.isEmpty());
    EXPECT_EQ(pagamentos.last().descontoP, QStringLiteral("10,00"));
    EXPECT_EQ(pagamentos.last().descontoR, QStringLiteral("4,25"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT O.Venda FROM Orcamento O INNER JOIN Venda V ON V.Codigo = O.Venda")),
              QStringList{QStringLiteral("11")})
        << prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(sessao.orcamento.isEmpty());

    // Sold: the list no longer shows it, and typed by number it is refused.
    prompter.clear();
    int listadas = -1;
    importar(Qt::Key_F3, QStringLiteral("P_Orcame"), [&](QWidget *w) {
        w->findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
        listadas = w->findChild<QTableWidget *>(QStringLiteral("grdDocumentos"))->rowCount();
        digitarNumero("txtOrcamento", QStringLiteral("900"))(w);
    });
    EXPECT_EQ(listadas, 0);
    EXPECT_EQ(prompter.texts(),
              (QStringList{textosDe(TipoDocumento::Orcamento).listaVazia, kOrcamentoVendido,
                           textosDe(TipoDocumento::Orcamento).selecione}));
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(sessao.orcamento.isEmpty());
}

TEST_P(ImportacaoTest, BadInputInTheQuoteWindowIsRefusedWithItsMessageAndNothingIsImported)
{
    run(QStringLiteral("INSERT INTO Orcamento (Codigo, Data, Nome_Cliente, Valor_Total) VALUES"
                       " (901, '2025-06-01 10:00:00', 'ANA', 10), (902, '2025-06-01 10:00:00', 'ANA', 10)"));
    run(QStringLiteral("INSERT INTO Orcamento_Item (Orcamento, Produto, Nome_Produto, Quantidade, Valor) VALUES"
                       " (901, 123, 'ARROZ', 1, 10), (901, 777, 'CAFE', 1, 10), (902, 124, 'FEIJAO', 1, 10)"));
    run(QStringLiteral("UPDATE Produto SET Inativo = 'S' WHERE Codigo = 124"));
    abrirComDocumentos();

    struct Caso {
        const char *descricao;
        std::function<void(QWidget *)> acao;
        QStringList mensagens;
    } casos[] = {
        {"dates reversed",
         [](QWidget *w) {
             w->findChild<QWidget *>(QStringLiteral("txtDataInicial"))->setProperty("text", "30/06/2025");
             w->findChild<QWidget *>(QStringLiteral("txtDataFinal"))->setProperty("text", "01/06/2025");
             w->findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
         },
         {kDataInicialMaior}},
        {"initial date not a date",
         [](QWidget *w) {
             w->findChild<QWidget *>(QStringLiteral("txtDataInicial"))->setProperty("text", "31/02/2025");
             w->findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
         },
         {kDataInicialErrada}},
        {"SQL in the name",
         [](QWidget *w) {
             auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
             cliente->setText(QStringLiteral("x' OR '1'='1"));
             w->findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
         },
         {textosDe(TipoDocumento::Orcamento).listaVazia}},
        // Letters are not typed: "9a9b9" is 999, which does not exist.
        {"letters in the number",
         digitarNumero("txtOrcamento", QStringLiteral("9a9b9")),
         {textosDe(TipoDocumento::Orcamento).naoCadastrado, textosDe(TipoDocumento::Orcamento).selecione}},
        {"OK with no number",
         [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click(); },
         {textosDe(TipoDocumento::Orcamento).selecione}},
        {"product deleted",
         digitarNumero("txtOrcamento", QStringLiteral("901")),
         {kProdutoNaoCadastrado.arg(777).arg(QStringLiteral("CAFE"))}},
        {"product deactivated",
         digitarNumero("txtOrcamento", QStringLiteral("902")),
         {kProdutoInativo.arg(124).arg(QStringLiteral("FEIJAO"))}},
    };
    for (Caso &c : casos) {
        prompter.clear();
        importar(Qt::Key_F3, QStringLiteral("P_Orcame"), c.acao);
        EXPECT_EQ(prompter.texts(), c.mensagens) << c.descricao;
        EXPECT_TRUE(linhas().isEmpty()) << c.descricao;
        EXPECT_TRUE(sessao.orcamento.isEmpty()) << c.descricao;
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Orcamento")), 3);
}

TEST_P(ImportacaoTest, AnOrderWithAServiceWithoutItsResponsiblePersonIsRefusedUnderTheSetting)
{
    definir("Importar_OS", "S");
    run(QStringLiteral("INSERT INTO Configuracoes_OS (Resp_Serv_Obrigar_Finalizar_Venda) VALUES ('S')"));
    run(QStringLiteral("INSERT INTO OS (Codigo, Data, Vendedor, Codigo_Cliente, Nome_Cliente, Valor_Total, Venda)"
                       " VALUES (800, '2025-06-02 08:30:00', 1, 0, 'ANA', 50, 0)"));
    run(QStringLiteral("INSERT INTO OS_Item (OS, Produto, Quantidade, Valor, Total) VALUES (800, 123, 1, 10, 10)"));
    run(QStringLiteral("INSERT INTO OS_Servico (OS, Servico, Quantidade, Valor, Total, Vendedor) VALUES"
                       " (800, 300, 1, 40, 40, 0)"));
    Venda &v = abrirComDocumentos();

    bool okHabilitado = true;
    importar(Qt::Key_F6, QStringLiteral("P_OS"), [&](QWidget *w) {
        digitarNumero("txtOS", QStringLiteral("800"))(w);
        okHabilitado = w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled();
    });
    EXPECT_FALSE(okHabilitado);
    EXPECT_EQ(prompter.texts(), QStringList{kOSSemResponsavel});
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(sessao.ordemServico.isEmpty());

    // With the responsible person given, the order comes whole with its seller.
    run(QStringLiteral("UPDATE OS_Servico SET Vendedor = 12"));
    prompter.clear();
    importar(Qt::Key_F6, QStringLiteral("P_OS"), digitarNumero("txtOS", QStringLiteral("800")));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    ASSERT_EQ(linhas().size(), 2);
    EXPECT_EQ(linhas()[1].produto, 300);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 50);
    EXPECT_EQ(sessao.ordemServico, QStringLiteral("800"));
    EXPECT_EQ(test::child<QLineEdit>(venda, "txtVendedor")->text(), QStringLiteral("1"));

    prompter.clear();
    tecla(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(prompter.texts(), QStringList{kOSJaImportada});
}

PDV_DB_TEST_SUITE(ImportacaoTest);
