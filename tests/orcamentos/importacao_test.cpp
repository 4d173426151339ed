// The sale screen's keys that bring documents into the sale, driven by
// keys on SQLite and PostgreSQL: Shift+F3 (a quote), Shift+F6 (a service
// order); and the recording that marks each sold once only.

#include "orcamentos/atendimentos.h"
#include "orcamentos/comandosdocumentos.h"
#include "orcamentos/documentos.h"
#include "orcamentos/p_atend.h"
#include "orcamentos/procurarvenda.h"

#include "comandostest.h"
#include "modal.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::sale;
using namespace pdv::orcamentos;

namespace {

// Sale-screen fixture on top of ComandosTest. It opens a till for user 12 on 2 June 2025 and adds
// products 125 and 300. It also adds quote 900, whose three items come to 42,50; its 10 % discount
// is 4,25, leaving 38,25.
class ImportacaoTest : public pdv::test::ComandosTest {
protected:
    void SetUp() override
    {
        ComandosTest::SetUp();
        // Nothing can be inserted after a skipped or failed base setup.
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

    // Builds the sale window with the standard sale commands and registers the document commands
    // on the same ComandosVenda, using servicosDocumentos. The window is shown active. The test
    // then waits up to two seconds for the product field to take focus, because the key presses
    // that follow go to the focused widget.
    Venda &abrirComDocumentos()
    {
        auto finalizar = comandosVenda(ctx, servicosComandos);
        VendaServicos s;
        s.fiscal = impressora.get();
        // Holds its own copy of finalizar and calls it first, so the base commands are in place
        // before the document keys are added.
        s.comandos = [this, finalizar](ComandosVenda &c) {
            finalizar(c);
            registrarComandos(ctx, c, servicosDocumentos);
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
        // The handler is armed before the key is sent, because the named window opens during the
        // key press; acao then answers it.
        test::quandoModal(janela, std::move(acao));
        this->tecla(tecla, Qt::ShiftModifier);
    }

    // Types the number into the window's number field, leaves it and
    // presses "&OK".
    static std::function<void(QWidget *)> digitarNumero(const char *campo, const QString &numero)
    {
        // Tab leaves the field and triggers its check. The window may already be gone after Tab,
        // so OK is clicked only while it is still visible.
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

    // Callbacks passed to registrarComandos; a test can replace a member, such as
    // imprimirOrcamentoCliente, before opening the sale.
    ServicosDocumentos servicosDocumentos;

    // Each row comes back as one string with its columns joined by '|', as the expectations below
    // show.
    QStringList consulta(const QString &sql) { return pdv::test::DbTest::linhas(sql); }

    // A payment answer that settles the whole total in cash, with one item, one volume and print
    // type X, for the F5 finish to record.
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
    // Stays -1 unless the window callback runs, so a window that never opened fails the count
    // check.
    int linhasListadas = -1;
    importar(Qt::Key_F3, QStringLiteral("P_Orcame"), [&](QWidget *w) {
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        cliente->setFocus();
        // Typed without accents, yet it must match the stored name JOSÉ DA CONCEIÇÃO.
        QTest::keyClicks(cliente, QStringLiteral("jose da conceicao"));
        w->findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
        auto *grade = w->findChild<QTableWidget *>(QStringLiteral("grdDocumentos"));
        linhasListadas = grade->rowCount();
        // After Gerar the grid holds focus, so the keys below act on it without clicking.
        ASSERT_TRUE(grade->hasFocus());
        // "d" shows the quote's items under it, and hides them again.
        QTest::keyClick(grade, Qt::Key_D);
        auto *detalhe = w->findChild<QTableWidget *>(QStringLiteral("grdDetalhe"));
        EXPECT_TRUE(detalhe->isVisible());
        EXPECT_EQ(detalhe->rowCount(), 3);
        QTest::keyClick(detalhe, Qt::Key_D);
        EXPECT_FALSE(detalhe->isVisible());
        // Return on the listed row fills the number and the seller's abbreviation into the window.
        QTest::keyClick(grade, Qt::Key_Return);
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtOrcamento"))->text(), QStringLiteral("900"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblVendedor"))->text(), QStringLiteral("MARIA"));
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    // Only one quote exists in the fixture, so the unaccented name lists exactly one row.
    EXPECT_EQ(linhasListadas, 1);
    EXPECT_EQ(sessao.orcamento, QStringLiteral("900"));
    ASSERT_EQ(linhas().size(), 3) << prompter.texts().join(" | ").toStdString();
    // Lines come in at their item values, 2×10 + 7,5 + 3×5 = 42,50; the quote's discount is not
    // taken off here.
    EXPECT_DOUBLE_EQ(v.totalVenda(), 42.5);
    EXPECT_EQ(linhas()[2].produto, 125);
    EXPECT_DOUBLE_EQ(linhas()[2].quantidade, 3);

    // A second quote in the same sale is refused.
    prompter.clear();
    // The session still holds quote 900, so the key is refused with this one message and nothing
    // is imported.
    tecla(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(prompter.texts(), QStringList{kOrcamentoJaImportado});

    // F5 offers the quote's discount; the recording links the quote.
    respostaPagamento = pagoEmDinheiro(38.25);
    prompter.clear();
    tecla(Qt::Key_F5);
    ASSERT_FALSE(pagamentos.isEmpty());
    // Percent and amount come with comma decimals: 10,00 % and 4,25.
    EXPECT_EQ(pagamentos.last().descontoP, QStringLiteral("10,00"));
    EXPECT_EQ(pagamentos.last().descontoR, QStringLiteral("4,25"));
    // The join only matches when the quote's Venda points at an existing sale row; exactly one
    // such row is expected.
    EXPECT_EQ(consulta(QStringLiteral("SELECT O.Venda FROM Orcamento O INNER JOIN Venda V ON V.Codigo = O.Venda")),
              QStringList{QStringLiteral("11")})
        << prompter.texts().join(" | ").toStdString();
    // Recording the sale clears the session's quote.
    EXPECT_TRUE(sessao.orcamento.isEmpty());

    // Sold: the list no longer shows it, and typed by number it is refused.
    prompter.clear();
    int listadas = -1;
    // Gerar with the default filters now lists nothing. 900 typed by number is refused as sold,
    // and OK with the cleared field asks for a selection, giving three messages in order.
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

TEST_P(ImportacaoTest, ACustomerTypedByCodeFiltersByCodeUntilTheTextIsTypedAgain)
{
    // Customer 55 is MARIA JOSE, while quote 905 stored the name NOME ANTIGO, so only a search by
    // code can find it.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (55, 'MARIA JOSE')"));
    run(QStringLiteral("INSERT INTO Orcamento (Codigo, Data, Codigo_Cliente, Nome_Cliente, Valor_Total) VALUES"
                       " (905, '2025-06-01 10:00:00', 55, 'NOME ANTIGO', 10)"));
    abrirComDocumentos();
    QList<int> listadas;
    QString mostrado;
    importar(Qt::Key_F3, QStringLiteral("P_Orcame"), [&](QWidget *w) {
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        auto *grade = w->findChild<QTableWidget *>(QStringLiteral("grdDocumentos"));
        auto *gerar = w->findChild<QPushButton *>(QStringLiteral("cmdGerar"));
        cliente->setFocus();
        QTest::keyClicks(cliente, QStringLiteral("55"));
        QTest::keyClick(cliente, Qt::Key_Tab);
        // Tab on a code shows the customer's name but the filter stays the code; that is why the
        // quote with a different stored name is listed.
        mostrado = cliente->text();
        gerar->click();
        listadas << grade->rowCount();
        // Typing again makes the text a name: "MARIA JOSEX" matches no quote.
        cliente->setFocus();
        // end(false) puts the cursor at the end without selecting, so X is appended rather than
        // replacing the name.
        cliente->end(false);
        QTest::keyClicks(cliente, QStringLiteral("X"));
        gerar->click();
        listadas << grade->rowCount();
    });
    EXPECT_EQ(mostrado, QStringLiteral("MARIA JOSE"));
    // One row while the code filters, none once the edited text becomes a name search.
    EXPECT_EQ(listadas, (QList<int>{1, 0}));
}

TEST_P(ImportacaoTest, BadInputInTheQuoteWindowIsRefusedWithItsMessageAndNothingIsImported)
{
    // Quote 901 has item 777, which does not exist; 902 has product 124, which the update below
    // deactivates.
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
             // Date fields are set through their text property instead of key clicks.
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
             // SQL text as a customer name only lists nothing.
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
    // Each case opens the window again and runs its action. It checks the exact messages in order,
    // and that no line and no quote reached the sale.
    for (Caso &c : casos) {
        prompter.clear();
        importar(Qt::Key_F3, QStringLiteral("P_Orcame"), c.acao);
        EXPECT_EQ(prompter.texts(), c.mensagens) << c.descricao;
        EXPECT_TRUE(linhas().isEmpty()) << c.descricao;
        EXPECT_TRUE(sessao.orcamento.isEmpty()) << c.descricao;
    }
    // Still 900, 901 and 902, so no case wrote to or deleted from Orcamento.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Orcamento")), 3);
}

TEST_P(ImportacaoTest, AnOrderWithAServiceWithoutItsResponsiblePersonIsRefusedUnderTheSetting)
{
    // Importar_OS and the Configuracoes_OS flag are both set. The order's only service has
    // Vendedor 0, which is refused like NULL.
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
        // Read inside the callback while the window still exists; a disabled OK shows the refusal
        // kept the order out.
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
    // Product 123 first, then service 300, for 10 + 40 = 50.
    ASSERT_EQ(linhas().size(), 2);
    EXPECT_EQ(linhas()[1].produto, 300);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 50);
    EXPECT_EQ(sessao.ordemServico, QStringLiteral("800"));
    // The sale's seller field takes the order's seller, 1.
    EXPECT_EQ(test::child<QLineEdit>(venda, "txtVendedor")->text(), QStringLiteral("1"));

    prompter.clear();
    // A second order in the same sale is refused with a single message.
    tecla(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(prompter.texts(), QStringList{kOSJaImportada});
}

TEST_P(ImportacaoTest, TheNewestUnsoldOrderComesInAsTheSaleScreenOpens)
{
    definir("Importar_Ultima_OS", "S");
    // Order 801 is the later of the two, at 09:30, with Venda NULL; it is the one brought in as
    // the window opens.
    run(QStringLiteral("INSERT INTO OS (Codigo, Data, Vendedor, Valor_Total, Venda) VALUES"
                       " (800, '2025-06-02 08:30:00', 1, 10, 0), (801, '2025-06-02 09:30:00', 1, 15, NULL)"));
    run(QStringLiteral("INSERT INTO OS_Item (OS, Produto, Quantidade, Valor, Total) VALUES (800, 123, 1, 10, 10),"
                       " (801, 124, 2, 7.5, 15)"));
    Venda &v = abrirComDocumentos();
    ASSERT_EQ(linhas().size(), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(linhas()[0].produto, 124);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 15);
    EXPECT_EQ(sessao.ordemServico, QStringLiteral("801"));
    // Nothing is asked: the order comes in without any question.
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_P(ImportacaoTest, AnAttendanceMarkedInTheListIsPaidInTheSaleWithItsServices)
{
    definir("Informar_Atendimento_PET", "S");
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (55, 'ANA'), (56, 'BIA')"));
    run(QStringLiteral("INSERT INTO Animais_Cadastro (Codigo, Nome_Animal, Cod_Proprietario) VALUES (7, 'REX', 55),"
                       " (8, 'MIA', 56)"));
    // Attendance 66 is REX, owned by ANA, with two finished services. Attendance 67 is MIA, owned
    // by BIA, with one unfinished service. Product 301 shares its code and name with service TOSA
    // and is priced at 8.
    run(QStringLiteral("INSERT INTO Animais_Atendimento (Codigo, Cod_Animal, Cod_Proprietario, Valor_Total) VALUES"
                       " (66, 7, 55, 48), (67, 8, 56, 40)"));
    run(QStringLiteral("INSERT INTO Servico (Codigo, Nome) VALUES (300, 'BANHO'), (301, 'TOSA')"));
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Inativo) VALUES"
                       " (301, 'TOSA', 'UN', 8, 'N')"));
    run(QStringLiteral("INSERT INTO Animais_Veterinario (Codigo, Nome) VALUES (1, 'DRA. LIA'), (2, 'DR. JOAO')"));
    run(QStringLiteral("INSERT INTO Animais_Servicos (Codigo, Atendimento, Servico, Qtde, Valor, Data, Profi1,"
                       " Finalizado) VALUES (1, 66, 300, 1, 40, '2025-06-02 00:00:00', 1, 'S'),"
                       " (2, 66, 301, 1, 8, '2025-06-02 00:00:00', 1, 'S'),"
                       " (3, 67, 300, 1, 40, '2025-06-01 00:00:00', 1, 'N')"));
    Venda &v = abrirComDocumentos();

    QStringList proprietarios;
    bool numeroTravado = false;
    importar(Qt::Key_F7, QStringLiteral("P_Atend"), [&](QWidget *w) {
        auto *grade = w->findChild<QTableWidget *>(QStringLiteral("grdServicos"));
        w->findChild<QPushButton *>(QStringLiteral("cmdGerar"))->click();
        // All three services are listed, each with its owner's name from Cliente.
        ASSERT_EQ(grade->rowCount(), 3);
        for (int l = 0; l < 3; ++l)
            proprietarios << grade->item(l, P_Atend::Proprietario)->text();
        // The professional of attendance 66's second service is changed.
        emit grade->cellClicked(1, P_Atend::ColProfissional);
        auto *lista = w->findChild<QComboBox *>(QStringLiteral("lstProfissional"));
        ASSERT_TRUE(lista->isVisible());
        lista->setCurrentIndex(lista->findData(2));
        // activated is emitted by hand because setCurrentIndex alone does not emit it. Choosing
        // code 2 changes the cell now and Profi1 of service 2 later.
        emit lista->activated(lista->currentIndex());
        EXPECT_EQ(grade->item(1, P_Atend::ColProfissional)->text(), QStringLiteral("DR. JOAO"));
        // One service marked marks the whole attendance.
        grade->setCurrentCell(0, 0);
        // Space on row 0 marks all of attendance 66, so row 1 turns bold too while row 2, from
        // attendance 67, stays plain. Marking also disables the number field.
        QTest::keyClick(grade, Qt::Key_Space);
        EXPECT_TRUE(grade->item(1, 0)->font().bold());
        EXPECT_FALSE(grade->item(2, 0)->font().bold());
        numeroTravado = !w->findChild<QLineEdit *>(QStringLiteral("txtAtendimento"))->isEnabled();
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(proprietarios, (QStringList{QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("BIA")}));
    EXPECT_TRUE(numeroTravado);
    EXPECT_EQ(consulta(QStringLiteral("SELECT Profi1 FROM Animais_Servicos ORDER BY Codigo")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
    // Both services of 66 come in, 40 + 8 = 48. The first line carries the service name BANHO, not
    // the name of product 300.
    ASSERT_EQ(linhas().size(), 2) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(linhas()[0].nome, QStringLiteral("BANHO"));
    EXPECT_EQ(linhas()[1].atendimento, 66);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 48);

    // Brought in once: the same attendance again is refused.
    prompter.clear();
    // 66 is already in the sale, so typing it is refused with its number in the message and the
    // lines stay at two.
    importar(Qt::Key_F7, QStringLiteral("P_Atend"), digitarNumero("txtAtendimento", QStringLiteral("66")));
    EXPECT_EQ(prompter.texts(), QStringList{kAtendimentoNaVenda.arg(66)});
    EXPECT_EQ(linhas().size(), 2);

    respostaPagamento = pagoEmDinheiro(48);
    tecla(Qt::Key_F5);
    // Paying links both services of 66 to the new sale and leaves them marked S.
    EXPECT_EQ(consulta(QStringLiteral("SELECT S.Codigo, S.Finalizado FROM Animais_Servicos S"
                                      " INNER JOIN Venda V ON V.Codigo = S.Venda ORDER BY S.Codigo")),
              (QStringList{QStringLiteral("1|S"), QStringLiteral("2|S")}))
        << prompter.texts().join(" | ").toStdString();

    // Paid: typed by number it is refused; one not finished asks first.
    struct Caso {
        const char *numero;
        QList<Answer> respostas;
        QStringList mensagens;
    } casos[] = {
        {"66", {}, {kAtendimentoJaPagoJanela}},
        {"99", {}, {kAtendimentoNaoCadastradoJanela}},
        {"67", {Answer::No}, {kAtendimentoNaoConcluido}},
    };
    // Each typed number is refused and the field cleared. 66 is already paid and 99 is unknown. 67
    // has an unfinished service, so the window asks first, and No refuses it.
    for (const Caso &c : casos) {
        prompter.clear();
        prompter.answers = c.respostas;
        QString tag = QStringLiteral("?");
        test::quandoModal(QStringLiteral("P_Atend"), [&](QWidget *w) {
            auto *numero = w->findChild<QLineEdit *>(QStringLiteral("txtAtendimento"));
            numero->setFocus();
            QTest::keyClicks(numero, QString::fromLatin1(c.numero));
            QTest::keyClick(numero, Qt::Key_Tab);
            EXPECT_TRUE(numero->text().isEmpty()) << c.numero;
        });
        // With only quandoModal armed, Shift+F7 opens the window and the callback types into it.
        tecla(Qt::Key_F7, Qt::ShiftModifier);
        EXPECT_EQ(prompter.texts(), c.mensagens) << c.numero;
        EXPECT_TRUE(linhas().isEmpty()) << c.numero;
    }
}

// Without a printout of its own, "&Imprimir" prints the wide quote of the
// sale on screen, for the customer and plan chosen, on the sale port.
TEST_P(ImportacaoTest, F4PrintsTheWideQuoteForTheCustomerAndPlanChosen)
{
    // Tipo_Impressao_Venda P and Mesmo_Dia N are set, and the header file is written into the
    // database directory before the sale opens.
    definir("Tipo_Impressao_Venda", "P");
    definir("Mesmo_Dia", "N");
    QFile cabecalho(settings->pathBanco() + QStringLiteral("Cabecalho_Pedido.cfg"));
    ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
    cabecalho.write("LOJA DE PEDIDOS\r\n");
    cabecalho.close();
    run(QStringLiteral(
        "INSERT INTO Cliente (Codigo, Nome, Tipo, CPF, Inativo) VALUES (55, 'ANA SOUZA', 'F', '1', 'N')"));
    run(QStringLiteral("INSERT INTO Forma_Pagamento (Codigo, Descricao) VALUES (5, '2X')"));
    // Plan 5 pays 50 % at 30 days and 50 % at 60 days. On a sale of 10,00 the first installment is
    // 5,00, due 30 days after the test clock's date.
    run(QStringLiteral("INSERT INTO Forma_Pagamento_Dias (Codigo, Dias, Porcentagem) VALUES (5, 30, 50), (5, 60, 50)"));
    abrirComDocumentos();
    registrar(QStringLiteral("123"));
    // In OrcCli the customer is picked by code and the plan by its data. Imprimir then prints, and
    // F4 is what opens the window.
    test::quandoModal(QStringLiteral("OrcCli"), [&](QWidget *w) {
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        cliente->setFocus();
        QTest::keyClicks(cliente, QStringLiteral("55"));
        QTest::keyClick(cliente, Qt::Key_Tab);
        auto *plano = w->findChild<QComboBox *>(QStringLiteral("cboPlano"));
        plano->setCurrentIndex(plano->findData(5));
        emit plano->activated(plano->currentIndex());
        w->findChild<QPushButton *>(QStringLiteral("cmdImprimir"))->click();
    });
    tecla(Qt::Key_F4);
    EXPECT_TRUE(prompter.texts().filter(QStringLiteral("Erro")).isEmpty())
        << prompter.texts().join(" | ").toStdString();
    // The printout is read back, as Latin-1, from the device file behind the sale printer port.
    QFile papel(settings->deviceForPort(settings->Porta_Impressao(data::TerminalSettings::Sale)));
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(papel.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("ORCAMENTO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: ANA SOUZA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ARROZ 5KG")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: 10,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Crediario: ")
                               + clock.now().date().addDays(30).toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(" R$ 5,00-")));
}

TEST_P(ImportacaoTest, TheSaleIsSavedAsAQuoteForACustomerWithAThreeInstallmentPlan)
{
    definir("Tipo_Impressao_Venda", "P");
    definir("Mesmo_Dia", "N");
    // This text must end up as the quote's Observacao.
    definir("Mensagem_Orcamento", "Validade: 10 dias");
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Classe, Informativo, Inativo) VALUES"
                       " (55, 'ANA SOUZA', 'A', 'BOM', 'N'), (56, 'RUI', 'B', '', 'S')"));
    run(QStringLiteral("INSERT INTO Forma_Pagamento (Codigo, Descricao) VALUES (5, '3X SEM JUROS'), (6, 'A VISTA')"));
    run(QStringLiteral("INSERT INTO Forma_Pagamento_Dias (Codigo, Dias, Porcentagem) VALUES"
                       " (5, 30, 33.33), (5, 60, 33.33), (5, 90, 33.33)"));
    std::optional<OrcamentoParaImprimir> impresso;
    // Replaces the customer-quote printout, so the data handed to it can be checked instead of
    // printed.
    servicosDocumentos.imprimirOrcamentoCliente = [&](Venda &, const OrcamentoParaImprimir &o) {
        impresso = o;
        return Status{};
    };
    abrirComDocumentos();
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("124"));
    for (int i = 0; i < 10; ++i)
        registrar(QStringLiteral("124"));
    // 2×10 + 11×7,5 = 102,50.
    ASSERT_DOUBLE_EQ(venda->totalVenda(), 102.5);

    QStringList valores;
    QStringList inativo;
    test::quandoModal(QStringLiteral("OrcCli"), [&](QWidget *w) {
        auto *cliente = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        // An inactive customer is refused and cleared.
        cliente->setFocus();
        QTest::keyClicks(cliente, QStringLiteral("56"));
        QTest::keyClick(cliente, Qt::Key_Tab);
        // Captured right here, before the valid code, so the refusal for inactive customer 56 can
        // be checked after the window closes.
        inativo = prompter.texts();
        cliente->setFocus();
        QTest::keyClicks(cliente, QStringLiteral("55"));
        QTest::keyClick(cliente, Qt::Key_Tab);
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtNome_Cliente"))->text(), QStringLiteral("ANA SOUZA"));
        auto *plano = w->findChild<QComboBox *>(QStringLiteral("cboPlano"));
        // With no plan chosen, the combo shows kPersonalizar.
        EXPECT_EQ(plano->currentText(), kPersonalizar);
        plano->setCurrentIndex(plano->findData(5));
        // Emitted by hand, since setCurrentIndex does not emit activated.
        emit plano->activated(plano->currentIndex());
        auto *grade = w->findChild<QTableWidget *>(QStringLiteral("grdParcelas"));
        // Columns 1 and 2 hold the due date and the value; the last row is the totals row, with an
        // empty date.
        for (int l = 0; l < grade->rowCount(); ++l)
            valores << grade->item(l, 1)->text() + QLatin1Char(' ') + grade->item(l, 2)->text();
        // Gravar saves the quote and Imprimir passes it to the replaced printout.
        w->findChild<QPushButton *>(QStringLiteral("cmdGravar"))->click();
        w->findChild<QPushButton *>(QStringLiteral("cmdImprimir"))->click();
    });
    tecla(Qt::Key_F4);
    EXPECT_EQ(inativo, QStringList{kClienteInativo});
    // 33,33 % of 102,50 is 34,16 twice; the last takes what is left.
    EXPECT_EQ(valores,
              (QStringList{QStringLiteral("02/07/2025 34,16"), QStringLiteral("01/08/2025 34,16"),
                           QStringLiteral("31/08/2025 34,18"), QStringLiteral(" 102,50")}));
    // The next code after the fixture's quote 900.
    EXPECT_EQ(prompter.texts().value(1), kOrcamentoCadastrado.arg(901));
    // Condicao_Pagamento keeps plan 5 and Observacao keeps the Mensagem_Orcamento text.
    EXPECT_EQ(consulta(QStringLiteral("SELECT Codigo_Cliente, Nome_Cliente, Vendedor, Valor_Total, Total_Produtos,"
                                      " Condicao_Pagamento, Observacao FROM Orcamento WHERE Codigo = 901")),
              QStringList{QStringLiteral("55|ANA SOUZA|12|102.5|102.5|5|Validade: 10 dias")});
    // Each registered line is saved as its own item: two of 123 and eleven of 124.
    EXPECT_EQ(consulta(QStringLiteral("SELECT Produto, COUNT(*), SUM(Valor_Total) FROM Orcamento_Item"
                                      " WHERE Orcamento = 901 GROUP BY Produto ORDER BY Produto")),
              (QStringList{QStringLiteral("123|2|20"), QStringLiteral("124|11|82.5")}));
    EXPECT_EQ(consulta(QStringLiteral(
                  "SELECT Parcela, Valor FROM Orcamento_Pagamento WHERE Orcamento = 901 ORDER BY Parcela")),
              (QStringList{QStringLiteral("1|34.16"), QStringLiteral("2|34.16"), QStringLiteral("3|34.18")}));
    // Set by the replaced callback with customer 55 and the three installments.
    ASSERT_TRUE(impresso.has_value());
    EXPECT_EQ(impresso->cliente, 55);
    EXPECT_EQ(impresso->parcelas.size(), 3);
    // The sale stays on screen.
    EXPECT_EQ(venda->itensVivos(), 13);
}

TEST_P(ImportacaoTest, TypedInstallmentsGoWithoutAPlanAndTheTotalsRowStays)
{
    definir("Tipo_Impressao_Venda", "P");
    abrirComDocumentos();
    registrar(QStringLiteral("123"));
    QStringList grade;
    test::quandoModal(QStringLiteral("OrcCli"), [&](QWidget *w) {
        // The typed apostrophe must be stored turned, U+2018, as the query below shows.
        w->findChild<QLineEdit *>(QStringLiteral("txtNome_Cliente"))->setText(QStringLiteral("D'ÁVILA"));
        auto *parcela = w->findChild<QLineEdit *>(QStringLiteral("txtParcela"));
        auto *vencimento = w->findChild<QWidget *>(QStringLiteral("txtVencimento"));
        auto *valor = w->findChild<QLineEdit *>(QStringLiteral("txtValor"));
        // For each installment: type 0 into the number, set the date and the value, then return
        // focus to the number field. The grid ends up numbering them 1 and 2.
        for (auto [data, quanto] : {std::pair{"10/07/2025", "4,00"}, std::pair{"10/08/2025", "6,00"}}) {
            parcela->setFocus();
            QTest::keyClicks(parcela, QStringLiteral("0"));
            vencimento->setProperty("text", QString::fromLatin1(data));
            valor->setFocus();
            valor->setText(QString::fromLatin1(quanto));
            parcela->setFocus();
        }
        auto *tabela = w->findChild<QTableWidget *>(QStringLiteral("grdParcelas"));
        // Double-clicks: No keeps the installment; the totals row cannot go.
        prompter.answers << Answer::No;
        emit tabela->cellDoubleClicked(0, 0);
        emit tabela->cellDoubleClicked(2, 0);
        for (int l = 0; l < tabela->rowCount(); ++l)
            grade << tabela->item(l, 0)->text() + QLatin1Char(' ') + tabela->item(l, 2)->text();
        w->findChild<QPushButton *>(QStringLiteral("cmdGravar"))->click();
    });
    tecla(Qt::Key_F4);
    EXPECT_EQ(grade, (QStringList{QStringLiteral("1 4,00"), QStringLiteral("2 6,00"), QStringLiteral("Total 10,00")}));
    EXPECT_EQ(prompter.texts(), (QStringList{kExcluirParcela, kOrcamentoCadastrado.arg(901)}));
    // With no customer code and no plan, both columns are written as NULL.
    EXPECT_EQ(consulta(QStringLiteral("SELECT Codigo_Cliente, Nome_Cliente, Condicao_Pagamento FROM Orcamento"
                                      " WHERE Codigo = 901")),
              QStringList{QStringLiteral("NULL|D\u2018ÁVILA|NULL")});
    EXPECT_EQ(consulta(QStringLiteral("SELECT Parcela, Vencimento, Valor FROM Orcamento_Pagamento"
                                      " WHERE Orcamento = 901 ORDER BY Parcela"))
                  .size(),
              2);
}

TEST_P(ImportacaoTest, TheSaleSearchAnswersTheSaleItsValueAndThePrinterAndRefusesACancelledOne)
{
    // With Alterar_Padrao F, the printer combo is expected to start on "na Fiscal".
    definir("Alterar_Padrao", "F");
    run(QStringLiteral("INSERT INTO Venda (Codigo, Data, Valor_Final, Cancelada, Valor_Dinheiro) VALUES"
                       " (1245, '2025-06-02 10:00:00', 30, 'N', 30), (1246, '2025-06-02 11:00:00', 12, 'S', 12)"));
    QStringList pagamento;
    test::quandoModal(QStringLiteral("P_VenCLi"), [&](QWidget *w) {
        EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("cboImpressora"))->currentText(),
                  QStringLiteral("na Fiscal"));
        auto *numero = w->findChild<QLineEdit *>(QStringLiteral("txtVenda"));
        numero->setFocus();
        // Cancelled sale 1246 gives kVendaCancelada and the field is emptied before 1245 is typed.
        QTest::keyClicks(numero, QStringLiteral("1246"));
        QTest::keyClick(numero, Qt::Key_Tab);
        EXPECT_TRUE(numero->text().isEmpty());
        numero->setFocus();
        QTest::keyClicks(numero, QStringLiteral("1245"));
        QTest::keyClick(numero, Qt::Key_Tab);
        // The payment label shows the sale's cash amount with comma decimals.
        pagamento << w->findChild<QLabel *>(QStringLiteral("lblPagamento"))->text();
        // Index 0 must come back as the Matricial printer in the result.
        w->findChild<QComboBox *>(QStringLiteral("cboImpressora"))->setCurrentIndex(0);
        w->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    std::optional<VendaProcurada> v = procurarVenda(ctx);
    EXPECT_EQ(prompter.texts(), QStringList{kVendaCancelada});
    EXPECT_EQ(pagamento, QStringList{QStringLiteral("Dinheiro: 30,00")});
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->codigo, 1245);
    EXPECT_DOUBLE_EQ(v->valor, 30);
    EXPECT_EQ(v->impressora, VendaProcurada::Matricial);

    // Escape cancels the window, so procurarVenda gives no value.
    test::quandoModal(QStringLiteral("P_VenCLi"), [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_FALSE(procurarVenda(ctx).has_value());
}

PDV_DB_TEST_SUITE(ImportacaoTest);
