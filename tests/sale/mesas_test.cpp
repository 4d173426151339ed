// The table map: its tiles and totals, reservations made and cancelled,
// a table opened and a table closed with service and cover on the real
// sale screen, on SQLite and PostgreSQL.

#include "sale/ctlmesa.h"
#include "sale/fecharmesa.h"
#include "sale/m_mesa.h"
#include "sale/mapamesas.h"

#include "comandostest.h"
#include "modal.h"

#include <QLabel>
#include <QTabWidget>

using namespace pdv;
using namespace pdv::sale;
using pdv::test::child;

namespace {

// Fixture for the table tests. It adds table switches to the configuration, opens a cash session
// and inserts the service product 900 (10% in Preco_Porcentagem) and the cover product 901
// (15.00).
class MesasTest : public pdv::test::ComandosTest {
protected:
    void SetUp() override
    {
        ComandosTest::SetUp();
        // The base setup may skip the test or fail fatally; the inserts must not run against a
        // database that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        definir("Usar_Comanda", "S");
        definir("Usar_Mesa", "S");
        definir("Texto_Venda_Espera", "Mesa");
        run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, 12, 12, ?)"),
            {QDateTime(QDate(2025, 6, 2), QTime(8, 0))});
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Codigo_Barra,"
                           " Taxa_Tributaria, Inativo, Balanca, Preco_Porcentagem) VALUES"
                           " (900, 'TAXA SERVICO', 'UN', 0, 0, '', 'F', 'N', 0, 10),"
                           " (901, 'COVER', 'UN', 15, 0, '', 'F', 'N', 0, 0)"));
    }

    void TearDown() override
    {
        // mapa is a QPointer, so it is already null if the map deleted itself on closing, and the
        // delete then does nothing.
        delete mapa.data();
        ComandosTest::TearDown();
    }

    // Creates tables 1 to quantas, each described as "Mesa N", which is the text the reservation
    // dialog title shows.
    void mesas(int quantas)
    {
        for (int m = 1; m <= quantas; ++m)
            run(QStringLiteral("INSERT INTO Mesa (Codigo, Descricao) VALUES (?, ?)"),
                {m, QStringLiteral("Mesa %1").arg(m)});
    }

    // Adds one held-sale line for the table: item 1, quantity 1, unit price and total both equal
    // to total. The held-sale Codigo is the table number as text.
    void held(int mesa, qint64 produto, double total, const char *cancelado = "N")
    {
        run(QStringLiteral("INSERT INTO Venda_Espera (Codigo, Item, Produto, Quantidade, Unitario, Total, Cancelado,"
                           " Mesa, Vendedor) VALUES (?, 1, ?, 1, ?, ?, ?, ?, 12)"),
            {QString::number(mesa), produto, total, total, QString::fromLatin1(cancelado), mesa});
    }

    M_Mesa *abrirMapa()
    {
        ServicosMesas s;
        // The map opens the sale screen through this service, and the screen is created only on
        // first use so that tests can open it earlier themselves.
        s.abrirVenda = [this](shell::AppContext &) -> Venda * {
            if (!venda)
                abrir();
            return venda.data();
        };
        mapa = new M_Mesa(ctx, s);
        mapa->Preparar_Tela();
        mapa->show();
        // Waits up to 5000 ms until the tiles are loaded, or the map has closed or been destroyed,
        // as it is when there are no tables.
        EXPECT_TRUE(test::girarAte([this] { return !mapa || !mapa->mesas().isEmpty() || !mapa->isVisible(); }, 5000));
        return mapa.data();
    }

    QPointer<M_Mesa> mapa;
};

} // namespace

// Table 3's consumption is 100 because the service-charge line and the cancelled line are both
// excluded. Table 4 has both a held item and a reservation.
TEST_P(MesasTest, TheMapShowsEachTableOnItsTabWithItsStateAndConsumption)
{
    mesas(50);
    held(3, 123, 100);
    held(3, 900, 10); // the service charge is not consumption
    held(3, 124, 30, "S"); // nor a cancelled item
    held(4, 123, 20);
    run(QStringLiteral("INSERT INTO Mesa_Reserva (Mesa, Cliente) VALUES (4, 'ANA'), (5, 'RUI')"));
    M_Mesa &m = *abrirMapa();
    ASSERT_EQ(m.mesas().size(), 50);
    auto *abas = m.findChild<QTabWidget *>(QStringLiteral("tabMesas"));
    ASSERT_NE(abas, nullptr);
    EXPECT_TRUE(abas->isTabEnabled(1));
    EXPECT_EQ(abas->currentIndex(), 0);
    // Fifty tables are split across the tabs: 45 tiles on the first tab and the remaining 5 on the
    // second.
    EXPECT_EQ(abas->widget(0)->findChildren<CtlMesa *>().size(), 45);
    EXPECT_EQ(abas->widget(1)->findChildren<CtlMesa *>().size(), 5);

    struct Caso {
        qint64 mesa;
        EstadoMesa estado;
        const char *valor;
        const char *dica;
    };
    const Caso casos[] = {
        {1, EstadoMesa::Livre, "R$ 0,00", "Clique duas vezes para abrir uma reserva para esta mesa"},
        {3, EstadoMesa::Ocupada, "R$ 100,00", "Clique duas vezes para abrir a venda desta mesa"},
        {4, EstadoMesa::Reservada, "R$ 20,00", "Clique duas vezes para cancelar esta reserva"}, // reservation wins
        {5, EstadoMesa::Reservada, "R$ 0,00", "Clique duas vezes para cancelar esta reserva"},
    };
    for (const Caso &c : casos) {
        CtlMesa *t = m.mesa(c.mesa);
        ASSERT_NE(t, nullptr) << c.mesa;
        EXPECT_EQ(t->estado(), c.estado) << c.mesa;
        EXPECT_EQ(t->textoValor(), QString::fromUtf8(c.valor)) << c.mesa;
        EXPECT_EQ(t->toolTip(), QString::fromUtf8(c.dica)) << c.mesa;
        // Each tile's background is the colour corDoStatus gives for its state's integer value.
        EXPECT_EQ(t->palette().color(QPalette::Window), CtlMesa::corDoStatus(int(c.estado))) << c.mesa;
        // The close button is visible only on an occupied tile.
        EXPECT_EQ(t->findChild<QPushButton *>(QStringLiteral("cmdFechar"))->isVisibleTo(t),
                  c.estado == EstadoMesa::Ocupada);
    }
    EXPECT_EQ(CtlMesa::corDoStatus(1), QColor(0xC0, 0xFF, 0xC0));

    // The refresh changes values only, in one statement for every table.
    held(1, 123, 12.5);
    // statementCount is sampled before and after the refresh, so the difference is exactly the
    // statements atualizarValores issued.
    const qint64 antes = db().statementCount();
    m.atualizarValores();
    EXPECT_EQ(db().statementCount() - antes, 1);
    EXPECT_EQ(m.mesa(1)->textoValor(), QStringLiteral("R$ 12,50"));
    // The refresh changes only values: table 1 now has consumption but stays Livre until the map
    // is rebuilt.
    EXPECT_EQ(m.mesa(1)->estado(), EstadoMesa::Livre);
}

TEST_P(MesasTest, WithoutTablesTheMapSaysSoAndCloses)
{
    QPointer<M_Mesa> m = abrirMapa();
    // With no Mesa rows the map shows kNenhumaMesa once and either hides or is destroyed, which is
    // why the test keeps it in a QPointer.
    EXPECT_EQ(prompter.texts(), QStringList{M_Mesa::kNenhumaMesa});
    EXPECT_TRUE(!m || !m->isVisible());
}

TEST_P(MesasTest, AFreeTableIsReservedAndTheReservationCancelled)
{
    mesas(10);
    M_Mesa &m = *abrirMapa();
    CtlMesa *dois = m.mesa(2);
    ASSERT_NE(dois, nullptr);

    // No: nothing happens.
    prompter.answers << Answer::No;
    // Double-clicking a free tile asks whether to reserve it; answering No must leave Mesa_Reserva
    // empty.
    QTest::mouseDClick(dois, Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Deseja RESERVAR esta mesa?")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Mesa_Reserva")), 0);

    // Yes: the dialog, with a name that is not SQL.
    prompter.clear();
    prompter.answers << Answer::Yes;
    QString titulo;
    test::quandoModal(QStringLiteral("frmReserva"), [&titulo](QWidget *w) {
        titulo = w->windowTitle();
        // The client name is typed with quotes and SQL text. It is stored as data: upper-cased,
        // with each apostrophe replaced by U+2018, and the Mesa rows remain intact.
        QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtCliente")),
                         QStringLiteral("d'avila'); delete from mesa;--"));
        w->findChild<QLineEdit *>(QStringLiteral("txtFone"))->setText(QStringLiteral("(11)3333-4444"));
        w->findChild<QPushButton *>(QStringLiteral("cmdConfirmar"))->click();
    });
    QTest::mouseDClick(dois, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Confirmar reserva da mesa: Mesa 2"));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Reserva confirmada com sucesso !"));
    EXPECT_EQ(dois->estado(), EstadoMesa::Reservada);
    {
        auto r = db().select(QStringLiteral("SELECT Cliente, Fone, Operador FROM Mesa_Reserva WHERE Mesa = 2"));
        ASSERT_TRUE(r.ok() && r->next());
        EXPECT_EQ(r->text(0), QStringLiteral("D\u2018AVILA\u2018); DELETE FROM MESA;--"));
        EXPECT_EQ(r->text(1), QStringLiteral("(11)3333-4444"));
        EXPECT_EQ(r->integer(2), 12);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Mesa")), 10);

    // Another terminal took table 3 since the map was read: refused, and
    // the tile shows it.
    auto outra = openAnother();
    // A second connection reserves table 3 behind the map's back, so the tile still shows it as
    // free. Confirming must be refused with kMesaJaReservada, the tile must switch to Reservada,
    // and only one reservation row may exist.
    ASSERT_TRUE(reservarMesa(*outra, Reserva{3, QStringLiteral("RUI"), {}, {}, 1}).ok());
    prompter.clear();
    prompter.answers << Answer::Yes;
    test::quandoModal(QStringLiteral("frmReserva"),
                      [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmdConfirmar"))->click(); });
    QTest::mouseDClick(m.mesa(3), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), kMesaJaReservada);
    EXPECT_EQ(m.mesa(3)->estado(), EstadoMesa::Reservada);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Mesa_Reserva WHERE Mesa = 3")), 1);

    // Cancelling: the question, then the row goes.
    prompter.clear();
    prompter.answers << Answer::Yes;
    // Double-clicking a reserved tile asks for confirmation and then deletes its row, returning
    // the tile to Livre.
    QTest::mouseDClick(dois, Qt::LeftButton);
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Deseja mesmo CANCELAR esta reserva?"),
                           QStringLiteral("Reserva cancelada com sucesso !")}));
    EXPECT_EQ(dois->estado(), EstadoMesa::Livre);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Mesa_Reserva WHERE Mesa = 2")), 0);
}

TEST_P(MesasTest, TheClosingScreenChecksItsProductsAndSplitsTheBill)
{
    const search::SearchEnvironment ambiente{&db(), &sessao.config, {}, 1};
    // The closing screen opens for 100.00 consumed. Each refused code below must give exactly one
    // message, clear the field and keep focus on it.
    FecharMesa f(QStringLiteral("Mesa 7"), 100, ambiente, prompter);
    test::showActive(f);
    auto *servico = child<QLineEdit>(&f, "txtServico");
    auto *cover = child<QLineEdit>(&f, "txtCover");
    auto *pessoas = child<QLineEdit>(&f, "txtPessoas");
    auto *porPessoa = child<QLineEdit>(&f, "txtPorPessoa");
    auto *total = child<QLineEdit>(&f, "txtTotal");

    struct Caso {
        QLineEdit *campo;
        const char *codigo;
        QString mensagem;
    };
    const Caso recusados[] = {
        {servico, "999", FecharMesa::kServicoNaoEncontrado},
        {servico, "124", FecharMesa::kServicoSemPorcentagem},
        {cover, "998", FecharMesa::kProdutoNaoEncontrado},
    };
    for (const Caso &c : recusados) {
        prompter.clear();
        c.campo->setFocus();
        QTest::keyClicks(c.campo, QString::fromLatin1(c.codigo));
        QTest::keyClick(c.campo, Qt::Key_Tab);
        test::settle();
        EXPECT_EQ(prompter.texts(), QStringList{c.mensagem}) << c.codigo;
        EXPECT_TRUE(c.campo->text().isEmpty()) << c.codigo;
        EXPECT_TRUE(c.campo->hasFocus()) << c.codigo;
    }

    // Cover first, then the service: both stay in the total.
    cover->setFocus();
    QTest::keyClicks(cover, QStringLiteral("901"));
    servico->setFocus();
    QTest::keyClicks(servico, QStringLiteral("900"));
    pessoas->setFocus();
    EXPECT_EQ(child<QLabel>(&f, "lblServico")->text(), QStringLiteral("TAXA SERVICO (10.00%)"));
    EXPECT_EQ(child<QLineEdit>(&f, "txtValorServico")->text(), QStringLiteral("10,00"));
    EXPECT_EQ(child<QLineEdit>(&f, "txtValorCover")->text(), QStringLiteral("15,00"));
    EXPECT_EQ(total->text(), QStringLiteral("125,00"));
    pessoas->selectAll();
    QTest::keyClicks(pessoas, QStringLiteral("4"));
    EXPECT_EQ(porPessoa->text(), QStringLiteral("31,25"));
    pessoas->clear();
    EXPECT_EQ(porPessoa->text(), QStringLiteral("0,00"));
    // Escape leaves the screen marked as cancelled.
    QTest::keyClick(pessoas, Qt::Key_Escape);
    EXPECT_TRUE(f.cancelou());
}

TEST_P(MesasTest, ATableClosedWithServiceAndCoverIsPaidAndRecorded)
{
    mesas(10);
    // The held lines total 105, but 5 of that is the service product 900, so the closing screen
    // shows 100,00 consumed and proposes 900 as the service code.
    run(QStringLiteral("INSERT INTO Venda_Espera (Codigo, Item, Produto, Quantidade, Unitario, Total, Cancelado,"
                       " Mesa, Vendedor) VALUES ('7', 1, 123, 8, 10, 80, 'N', 7, 12),"
                       " ('7', 2, 124, 2, 10, 20, 'N', 7, 12), ('7', 3, 900, 1, 5, 5, 'N', 7, 12)"));
    M_Mesa &m = *abrirMapa();
    CtlMesa *sete = m.mesa(7);
    ASSERT_NE(sete, nullptr);
    ASSERT_EQ(sete->estado(), EstadoMesa::Ocupada);

    QString porPessoa;
    test::quandoModal(QStringLiteral("F_Mesa"), [&porPessoa](QWidget *w) {
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtServico"))->text(), QStringLiteral("900"));
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("txtConsumido"))->text(), QStringLiteral("100,00"));
        auto *cover = w->findChild<QLineEdit *>(QStringLiteral("txtCover"));
        cover->setFocus();
        QTest::keyClicks(cover, QStringLiteral("901"));
        auto *pessoas = w->findChild<QLineEdit *>(QStringLiteral("txtPessoas"));
        pessoas->setFocus();
        pessoas->selectAll();
        // 125 / 3 = 41.666…, shown as 41,67. F5 then confirms the closing.
        QTest::keyClicks(pessoas, QStringLiteral("3"));
        porPessoa = w->findChild<QLineEdit *>(QStringLiteral("txtPorPessoa"))->text();
        QTest::keyClick(pessoas, Qt::Key_F5);
    });
    payment::Resultado_Pagamento pago;
    // The payment dialog's answer is prepared in advance: 125 in cash, covering the 100 consumed
    // plus 10 service and 15 cover.
    pago.total = pago.vista = pago.aPagar = pago.dinheiro = 125;
    pago.itens = pago.volumes = 4;
    pago.tipoImpressao = QStringLiteral("X");
    respostaPagamento = pago;
    prompter.answers << Answer::No; // "Imprime orçamento ?": to the payment
    sete->findChild<QPushButton *>(QStringLiteral("cmdFechar"))->click();

    EXPECT_EQ(porPessoa, QStringLiteral("41,67"));
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral("Imprime orçamento ?")))
        << prompter.texts().join(" | ").toStdString();
    ASSERT_EQ(pagamentos.size(), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(pagamentos.first().totalVenda, 125);
    EXPECT_TRUE(pagamentos.first().comanda);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Valor = 125")), 1);
    auto itens = db().select(QStringLiteral("SELECT Item, Produto, Valor_Total FROM Venda_Item ORDER BY Item"));
    ASSERT_TRUE(itens.ok());
    QStringList gravados;
    while (itens->next())
        gravados << QStringLiteral("%1:%2:%3").arg(itens->integer(0)).arg(itens->integer(1)).arg(itens->number(2));
    // The held service line of 5 is recorded at the recomputed 10, and the cover is appended as
    // item 4. The held lines are then deleted.
    EXPECT_EQ(gravados,
              (QStringList{QStringLiteral("1:123:80"), QStringLiteral("2:124:20"), QStringLiteral("3:900:10"),
                           QStringLiteral("4:901:15")}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera")), 0);
}

TEST_P(MesasTest, AnOccupiedTableOpensOnTheSaleScreenUnlessASaleIsInProgress)
{
    mesas(10);
    held(6, 123, 10);
    M_Mesa &m = *abrirMapa();
    Venda &v = abrir();
    // A sale already holding an item blocks opening the table: the map warns with
    // kVendaEmAndamento and leaves both the sale and table 6's held line untouched.
    registrar(QStringLiteral("124"));
    prompter.clear();
    QTest::mouseDClick(m.mesa(6), Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{M_Mesa::kVendaEmAndamento});
    EXPECT_EQ(v.itensVivos(), 1);
    EXPECT_TRUE(v.mesa().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera")), 1);

    // With the sale gone the table comes to the sale screen.
    prompter.answers << Answer::Yes;
    // F11 with a Yes answer empties the sale. After that, the same double-click loads table 6's
    // held item into the sale, sets the sale's table to "6" and removes the held line.
    tecla(Qt::Key_F11);
    ASSERT_EQ(v.itensVivos(), 0) << prompter.texts().join(" | ").toStdString();
    prompter.clear();
    QTest::mouseDClick(m.mesa(6), Qt::LeftButton);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(v.itensVivos(), 1);
    EXPECT_EQ(v.mesa(), QStringLiteral("6"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera")), 0);
}

PDV_DB_TEST_SUITE(MesasTest);
