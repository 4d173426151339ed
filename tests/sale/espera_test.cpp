// Held sales: F3 holds the sale under a table, F9 brings it back, on the
// real sale screen driven by keys, and two terminals reaching for one
// table at the same moment, on SQLite and PostgreSQL.

#include "sale/p_venda.h"
#include "sale/vendaespera.h"

#include "data/schema.h"

#include "comandostest.h"
#include "modal.h"

#include <QListWidget>

#include <latch>
#include <thread>

using namespace pdv;
using namespace pdv::sale;

namespace {

// Sale-screen fixture with orders and tables turned on; the inherited helpers open the sale, ring
// up codes, press keys and answer prompts through prompter.
class EsperaTest : public pdv::test::ComandosTest {
protected:
    void SetUp() override
    {
        ComandosTest::SetUp();
        // A skipped or failed base setup has no ready database, so the settings and inserts below
        // are not attempted.
        if (IsSkipped() || HasFatalFailure())
            return;
        definir("Usar_Comanda", "S");
        definir("Usar_Mesa", "S");
        // Held sales are called Mesa in the screen's messages, as the recall message in a later
        // test shows.
        definir("Texto_Venda_Espera", "Mesa");
        // Tables 1 to 10 form the map; any other number typed into the list is refused.
        for (int m = 1; m <= 10; ++m)
            run(QStringLiteral("INSERT INTO Mesa (Codigo, Descricao) VALUES (?, ?)"),
                {m, QStringLiteral("Mesa %1").arg(m)});
        // An open register 12 for terminal 1, under which the sales below are made.
        run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, 12, 12, ?)"),
            {QDateTime(QDate(2025, 6, 2), QTime(8, 0))});
    }

    // Types each number into the open-comanda list in turn and presses
    // Enter; what the list said about each is kept.
    void digitarNaLista(const QStringList &numeros)
    {
        // The handler is set up before the key press that opens the list; each number replaces the
        // field's text, and once one is accepted the dialog hides and the remaining numbers are
        // not typed.
        test::quandoModal(QStringLiteral("P_Venda"), [this, numeros](QWidget *w) {
            auto *campo = w->findChild<QLineEdit *>(QStringLiteral("txtComanda"));
            // A failed ASSERT here only leaves the lambda; the test goes on and fails on its later
            // checks.
            ASSERT_NE(campo, nullptr);
            for (const QString &n : numeros) {
                campo->clear();
                QTest::keyClicks(campo, n);
                QTest::keyClick(campo, Qt::Key_Return);
                if (!w->isVisible())
                    return;
            }
        });
    }

    // One Venda_Espera row is kept per held item, so a three-item table counts 3.
    int espera(const QString &codigo)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera WHERE Codigo = ?"), {codigo});
    }
};

} // namespace

TEST_P(EsperaTest, ATableHeldRecalledAddedToAndPaidIsRecordedWhole)
{
    Venda &v = abrir();
    // Product 123 sells at 10 and 124 at 7.50, so these three items make 10 + 7.50 + 10 = 27.50.
    for (const char *c : {"123", "124", "123"})
        registrar(QString::fromLatin1(c));
    ASSERT_EQ(v.itensVivos(), 3) << prompter.texts().join(" | ").toStdString();

    // F3: a table that is not on the map is refused in words, then 5 goes.
    prompter.clear();
    // abc, 0, -1 and 11 are each refused, giving the 4 messages counted below; 5 is accepted and
    // closes the list.
    digitarNaLista(
        {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("11"), QStringLiteral("5")});
    tecla(Qt::Key_F3);
    EXPECT_EQ(prompter.texts().count(QStringLiteral("Mesa não encontrada !")), 4)
        << prompter.texts().join(" | ").toStdString();
    // Three rows for code 5, all on table 5 and not cancelled, and the screen is left empty with
    // no table.
    EXPECT_EQ(espera(QStringLiteral("5")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera WHERE Mesa = 5 AND Cancelado = 'N'")), 3);
    EXPECT_EQ(v.itensVivos(), 0);
    EXPECT_TRUE(v.cupom().isEmpty());
    EXPECT_TRUE(v.mesa().isEmpty());

    // F9: the table comes back whole and becomes the sale's table.
    prompter.clear();
    // The same list picks table 5 for F9; recalling removes its held rows, so the count drops to
    // 0.
    digitarNaLista({QStringLiteral("5")});
    tecla(Qt::Key_F9);
    ASSERT_EQ(v.itensVivos(), 3) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(v.mesa(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(v.totalVenda(), 27.5);
    EXPECT_EQ(espera(QStringLiteral("5")), 0);
    EXPECT_TRUE(v.cupom().contains(QStringLiteral("FEIJAO")));

    // One more item, then item 2 cancelled: exactly one row.
    registrar(QStringLiteral("124"));
    // The recalled items keep numbers 1 to 3 and the new one becomes 4.
    QList<int> numeros;
    for (const LinhaVenda &l : linhas())
        numeros << l.item;
    EXPECT_EQ(numeros, (QList<int>{1, 2, 3, 4}));
    prompter.clear();
    // F8 asks which item to cancel; answering 2 cancels one 124 at 7.50, leaving 10 + 10 + 7.50 =
    // 27.50 over three live items.
    prompter.textAnswers << QStringLiteral("2");
    tecla(Qt::Key_F8);
    EXPECT_EQ(v.itensVivos(), 3);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 27.5);

    // F11 names the table; No keeps everything.
    prompter.clear();
    // Answering No to the F11 question leaves all three items on the sale.
    prompter.answers << Answer::No;
    tecla(Qt::Key_F11);
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("Essa operação cancelará o consumo da MESA 5. Deseja continuar?"));
    EXPECT_EQ(v.itensVivos(), 3);

    // F5: paid in cash and recorded with its items numbered 1..n.
    payment::Resultado_Pagamento pago;
    // A cash payment matching the 27.50 total is handed back as the payment result when F5 runs.
    pago.total = pago.vista = pago.aPagar = pago.dinheiro = 27.5;
    pago.itens = pago.volumes = 3;
    pago.tipoImpressao = QStringLiteral("X");
    respostaPagamento = pago;
    prompter.clear();
    tecla(Qt::Key_F5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Valor = 27.5")), 1)
        << prompter.texts().join(" | ").toStdString();
    // Cancelled item 2 is not recorded and the rest are renumbered: 123, 123 and 124 as items 1, 2
    // and 3.
    auto itens = db().select(QStringLiteral("SELECT Item, Produto FROM Venda_Item ORDER BY Item"));
    ASSERT_TRUE(itens.ok());
    QList<int> gravados;
    QList<qint64> produtos;
    while (itens->next()) {
        gravados << int(itens->integer(0));
        produtos << itens->integer(1);
    }
    EXPECT_EQ(gravados, (QList<int>{1, 2, 3}));
    EXPECT_EQ(produtos, (QList<qint64>{123, 123, 124}));
    // Recording the recalled table leaves nothing held and clears the sale's table.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera")), 0);
    EXPECT_TRUE(v.mesa().isEmpty());
}

TEST_P(EsperaTest, AHoldThatCannotBeWrittenKeepsTheSaleOnScreen)
{
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("124"));
    const QStringList cupom = v.cupom();
    // Every INSERT into Venda_Espera fails with this text while the injector is set; other
    // statements run normally.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QLatin1String("INSERT INTO Venda_Espera")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    prompter.clear();
    digitarNaLista({QStringLiteral("5")});
    tecla(Qt::Key_F3);
    // Cleared straight after F3 so the second hold below reaches the database.
    db().setFaultInjector({});
    // The failure shows as a critical message carrying the database's text, and the sale, its
    // coupon and its two work rows stay as they were.
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().icon, Icon::Critical);
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("disco cheio")));
    EXPECT_EQ(v.itensVivos(), 2);
    EXPECT_EQ(v.cupom(), cupom);
    EXPECT_EQ(linhas().size(), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera")), 0);
    // No Mesa_Reserva row is left behind either.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Mesa_Reserva")), 0);
    // After the message the screen returns to the product field, ready to keep selling.
    voltarAVenda();
    EXPECT_TRUE(produto->hasFocus());

    // Nothing half done: the next hold goes through.
    digitarNaLista({QStringLiteral("5")});
    // With the injector gone the same hold writes both rows and empties the screen.
    tecla(Qt::Key_F3);
    EXPECT_EQ(espera(QStringLiteral("5")), 2);
    EXPECT_EQ(v.itensVivos(), 0);
}

TEST_P(EsperaTest, ARecalledTableIsHeldAgainUnderItsNumberAndOrdersAskBeforeJoining)
{
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    digitarNaLista({QStringLiteral("7")});
    tecla(Qt::Key_F3);
    // F9 reads the number from the session here rather than from the list.
    sessao.mesaOuPedido = QStringLiteral("7"); // as the table map hands it over
    tecla(Qt::Key_F9);
    ASSERT_EQ(v.mesa(), QStringLiteral("7"));
    registrar(QStringLiteral("124"));
    prompter.clear();
    tecla(Qt::Key_F3); // no list: the table's own number
    // No prompt at all: the recalled table is held again under 7, now with 2 rows.
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(espera(QStringLiteral("7")), 2);

    // Without tables an order number already held asks first.
    definir("Usar_Mesa", "N");
    // The last hold emptied the sale, so this 124 is its only item.
    registrar(QStringLiteral("124"));
    prompter.clear();
    // Answering No writes nothing and the item stays on screen.
    prompter.answers << Answer::No;
    digitarNaLista({QStringLiteral("7")});
    tecla(Qt::Key_F3);
    EXPECT_EQ(prompter.texts().value(0), QStringLiteral("Comanda já cadastrada com este código, deseja continuar?"));
    EXPECT_EQ(espera(QStringLiteral("7")), 2);
    EXPECT_EQ(v.itensVivos(), 1);
    // Answering Yes joins code 7 as its third row, written with no table because tables are off.
    prompter.answers << Answer::Yes;
    digitarNaLista({QStringLiteral("7")});
    tecla(Qt::Key_F3);
    EXPECT_EQ(espera(QStringLiteral("7")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera WHERE Mesa IS NULL")), 1);
}

TEST_P(EsperaTest, TwoTerminalsRecallingOneTableAtOnceNeverBothGetIt)
{
    // Table 7 is held with three items, again and again; each round two
    // terminals recall it at the same moment.
    auto outra = openAnother();
    // Each terminal recovers into its own work tables, A and B; B's are made through a second
    // connection, which is then closed.
    ASSERT_TRUE(
        shell::recriarTabelasTrabalho(*outra, {QStringLiteral("Temp_Venda_B"), QStringLiteral("Temp_B_I")}).ok());
    ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), {QStringLiteral("Temp_Venda_A"), QStringLiteral("Temp_A_I")}).ok());
    outra.reset();
    const data::DbConfig cfg = config();
    // Eight rounds give the two recalls several chances to overlap.
    for (int rodada = 0; rodada < 8; ++rodada) {
        // Both work tables are emptied each round so the counts below see only this round's
        // recall.
        run(QStringLiteral("DELETE FROM Temp_Venda_A"));
        run(QStringLiteral("DELETE FROM Temp_Venda_B"));
        // Three held items for code 7 on table 7, each at 10.
        for (int i = 1; i <= 3; ++i)
            run(QStringLiteral("INSERT INTO Venda_Espera (Codigo, Item, Produto, Quantidade, Unitario, Total,"
                               " Cancelado, Mesa) VALUES ('7', ?, 123, 1, 10, 10, 'N', 7)"),
                {i});
        // Both threads wait here until each has its own connection, so the two recalls start
        // together.
        std::latch largada(2);
        int recebidos[2] = {-1, -1};
        QString erros[2];
        auto terminal = [&](int n, const QString &tabela) {
            auto aberto = data::Database::open(cfg);
            // A thread that cannot open still counts down, so the other thread's arrive_and_wait
            // does not block forever; its message then fails the round.
            if (!aberto) {
                erros[n] = aberto.message();
                largada.count_down();
                return;
            }
            largada.arrive_and_wait();
            // Each thread passes its own connection for both database arguments and its own work
            // table.
            auto r = recuperarVenda(**aberto, **aberto, tabela, QStringLiteral("7"), 0, 2);
            if (r)
                recebidos[n] = int(r->size());
            else
                erros[n] = r.message();
        };
        std::thread a(terminal, 0, QStringLiteral("Temp_Venda_A"));
        std::thread b(terminal, 1, QStringLiteral("Temp_Venda_B"));
        a.join();
        b.join();
        ASSERT_TRUE(erros[0].isEmpty() && erros[1].isEmpty())
            << erros[0].toStdString() << " / " << erros[1].toStdString();
        // One terminal gets all three items and the other gets none: never a split and never both.
        EXPECT_EQ(recebidos[0] + recebidos[1], 3) << rodada;
        EXPECT_TRUE(recebidos[0] == 0 || recebidos[1] == 0) << rodada;
        // The items are moved, not copied: three rows across the two work tables and none left
        // held.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Temp_Venda_A"))
                      + contar(QStringLiteral("SELECT COUNT(*) FROM Temp_Venda_B")),
                  3);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera")), 0);
    }
}

TEST_P(EsperaTest, TheTerminalThatComesSecondIsToldAndCarriesOn)
{
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    digitarNaLista({QStringLiteral("7")});
    tecla(Qt::Key_F3);
    // Another terminal opened table 7 a moment ago.
    auto outra = openAnother();
    ASSERT_TRUE(
        shell::recriarTabelasTrabalho(*outra, {QStringLiteral("Temp_Venda_B"), QStringLiteral("Temp_B_I")}).ok());
    // The second connection recovers table 7's single held item first, leaving nothing for this
    // screen's F9.
    auto levada = recuperarVenda(*outra, *outra, QStringLiteral("Temp_Venda_B"), QStringLiteral("7"), 0, 2);
    ASSERT_TRUE(levada.ok());
    ASSERT_EQ(levada->size(), 1);

    prompter.clear();
    sessao.mesaOuPedido = QStringLiteral("7");
    tecla(Qt::Key_F9);
    // Exactly one message, naming held sales as Mesa and giving the table number.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.lastText(),
              QStringLiteral("Não há itens em espera em Mesa 7. Ela pode ter sido aberta em outro terminal."));
    // The screen takes no table and no items, and still sells once back at the product field.
    EXPECT_TRUE(v.mesa().isEmpty());
    EXPECT_EQ(v.itensVivos(), 0);
    voltarAVenda();
    EXPECT_TRUE(produto->hasFocus());
    registrar(QStringLiteral("124"));
    EXPECT_EQ(v.itensVivos(), 1);
}

TEST_P(EsperaTest, TheOpenComandaListSumsEachNumberAndFindsAnyCase)
{
    // abc and ABC differ only in case; 9 is a separate code.
    run(QStringLiteral("INSERT INTO Venda_Espera (Codigo, Item, Produto, Quantidade, Unitario, Total, Cancelado, Data)"
                       " VALUES ('abc', 1, 123, 1, 10, 10, 'N', '2025-06-01 20:00:00'),"
                       " ('ABC', 2, 124, 2, 7.5, 15, 'N', '2025-06-02 21:30:00'),"
                       " ('9', 1, 124, 1, 7.5, 7.5, 'N', '2025-06-02 19:00:00')"));
    auto lista = comandasAbertas(db());
    ASSERT_TRUE(lista.ok()) << lista.message().toStdString();
    // abc and ABC become one entry: 10 + 15 = 25 over 2 items, with the later of the two dates,
    // listed after 9.
    ASSERT_EQ(lista->size(), 2);
    EXPECT_EQ(lista->at(0).codigo, QStringLiteral("9"));
    EXPECT_EQ(lista->at(1).codigo, QStringLiteral("ABC"));
    EXPECT_EQ(lista->at(1).itens, 2);
    EXPECT_DOUBLE_EQ(lista->at(1).valor, 25);
    EXPECT_EQ(lista->at(1).data, QDateTime(QDate(2025, 6, 2), QTime(21, 30)));

    ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), {QStringLiteral("Temp_Venda_A"), QStringLiteral("Temp_A_I")}).ok());
    // Recovering Abc takes both the abc and ABC rows; code 9's row stays held, leaving 1.
    auto r = recuperarVenda(db(), db(), QStringLiteral("Temp_Venda_A"), QStringLiteral("Abc"), 10, 2);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    ASSERT_EQ(r->size(), 2);
    EXPECT_EQ(r->at(0).nome, QStringLiteral("ARROZ 5KG"));
    EXPECT_DOUBLE_EQ(r->at(1).precoDesconto, 6.75); // 7,50 less the 10 % cash discount
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera")), 1);
}

TEST_P(EsperaTest, HeldSalesKeptInTheBackOfficeGoThereAndComeBackWhole)
{
    // The back office's database: another file with the whole schema.
    const data::DbConfig servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("retaguarda.db")));
    {
        // A separate database file created with the full schema and its own table 5, where the
        // hold is written instead of locally.
        auto aberto = data::Database::open(servidor, data::Database::OpenMode::Create);
        ASSERT_TRUE(aberto.ok()) << aberto.message().toStdString();
        ASSERT_TRUE(data::createSchema(**aberto, 1).ok());
        ASSERT_TRUE((*aberto)->exec(QStringLiteral("INSERT INTO Mesa (Codigo, Descricao) VALUES (5, 'Mesa 5')")).ok());
    }
    ctx.servidor = servidor;
    // Holds go to the database in ctx.servidor; Roteador is turned on as well.
    definir("Venda_Espera_Servidor", "S");
    definir("Roteador", "S");
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("124"));
    digitarNaLista({QStringLiteral("5")});
    tecla(Qt::Key_F3);
    ASSERT_EQ(v.itensVivos(), 0) << prompter.texts().join(" | ").toStdString();
    // Nothing lands in the local Venda_Espera; both rows are on the back office side.
    EXPECT_EQ(espera(QStringLiteral("5")), 0);
    auto retaguarda = data::Database::open(servidor);
    ASSERT_TRUE(retaguarda.ok());
    EXPECT_EQ((*retaguarda)->scalar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera WHERE Mesa = 5"))->toInt(), 2);

    sessao.mesaOuPedido = QStringLiteral("5");
    tecla(Qt::Key_F9);
    EXPECT_EQ(v.itensVivos(), 2);
    // 10 + 7.50 = 17.50 comes back to the screen and the back office rows are removed.
    EXPECT_DOUBLE_EQ(v.totalVenda(), 17.5);
    EXPECT_EQ((*retaguarda)->scalar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera"))->toInt(), 0);

    // Out of reach: the hold says so and keeps the sale; the recall too.
    ctx.servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("fora/do/ar.db")));
    prompter.clear();
    tecla(Qt::Key_F3);
    // The hold's message, and below the recall's, are the only ones shown, and the sale keeps both
    // items each time.
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Banco de dados do servidor OFF-LINE ! Não será possível gravar a comanda!")});
    EXPECT_EQ(v.itensVivos(), 2);
    prompter.clear();
    tecla(Qt::Key_F9);
    EXPECT_EQ(
        prompter.texts(),
        QStringList{QStringLiteral("Banco de dados do servidor OFF-LINE ! Não será possível verificar Comandas !")});
    EXPECT_EQ(v.itensVivos(), 2);
}

PDV_DB_TEST_SUITE(EsperaTest);

// A delivery held under a table prints its quote with the table and a
// delivery number of the day; the number stays with the sale through the
// recall, a second quote and the recording.
TEST_P(EsperaTest, AHeldDeliveryPrintsItsQuoteAndKeepsItsDeliveryNumber)
{
    // With these settings the hold prints a quote, and the quote ends with VOLTE SEMPRE.
    definir("Imprimir_Orcamento_Comanda", "S");
    definir("Imprimir_N_Comanda", "S");
    definir("Mensagem_Orcamento", "VOLTE SEMPRE");
    // The payment stub pays the whole total in cash at once, so F5 records without a payment
    // dialog.
    servicosComandos.pagar = [](const payment::ServicosPagamento &, payment::EstadoVendaPagamento &,
                                const payment::EntradaPagamento &e,
                                QWidget *) -> std::optional<payment::Resultado_Pagamento> {
        payment::Resultado_Pagamento r;
        r.total = r.vista = r.aPagar = r.dinheiro = e.totalVenda;
        r.itens = r.volumes = 1;
        r.tipoImpressao = QStringLiteral("X");
        return r;
    };
    Venda &v = abrir();
    // Marks the sale as a delivery for JOSE before its item is rung up and held.
    v.mostrarDelivery(QStringLiteral("JOSE"));
    registrar(QStringLiteral("123"));
    digitarNaLista({QStringLiteral("5")});
    prompter.clear();
    tecla(Qt::Key_F3);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(espera(QStringLiteral("5")), 1);
    // The held row carries delivery number 1.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Espera WHERE Numero_Entrega = 1")), 1);

    // The quote is read back from the device file behind the sale printing port.
    QFile papel(settings->deviceForPort(settings->Porta_Impressao(data::TerminalSettings::Sale)));
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString quote = QString::fromLatin1(papel.readAll());
    papel.close();
    EXPECT_TRUE(quote.contains(QStringLiteral("ORCAMENTO"))) << quote.toStdString();
    // Mesa: 5 appears twice, one ARROZ 5KG at 10,00 makes the total, and the heading comes before
    // the item.
    EXPECT_EQ(quote.count(QStringLiteral("Mesa: 5")), 2);
    EXPECT_TRUE(quote.contains(QStringLiteral("ARROZ 5KG")));
    EXPECT_TRUE(quote.contains(QStringLiteral("TOTAL:        10,00")));
    EXPECT_TRUE(quote.contains(QStringLiteral("*** No de Entrega: 1")));
    EXPECT_TRUE(quote.contains(QStringLiteral("VOLTE SEMPRE")));
    EXPECT_LT(quote.indexOf(QStringLiteral("ORCAMENTO")), quote.indexOf(QStringLiteral("ARROZ 5KG")));

    // Recalled, quoted again with F4: the same number; recorded with it.
    sessao.mesaOuPedido = QStringLiteral("5");
    tecla(Qt::Key_F9);
    ASSERT_EQ(v.mesa(), QStringLiteral("5"));
    tecla(Qt::Key_F4);
    // The file holds both quotes; skipping the first quote's length leaves only what F4 printed.
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString segunda = QString::fromLatin1(papel.readAll()).mid(quote.size());
    EXPECT_TRUE(segunda.contains(QStringLiteral("*** No de Entrega: 1"))) << segunda.toStdString();
    // Still one Venda_Entrega row: the second quote reused number 1 rather than taking another.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda_Entrega")), 1);
    tecla(Qt::Key_F5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Numero_Entrega = 1")), 1)
        << prompter.texts().join(" | ").toStdString();
}
