/*
 * Tests the coupon reprint screen R_Cupom on terminal 1. The fixture fixes the clock at 13/12/2026
 * 18:00, seeds five sales, and puts an EcfEmulator behind a BematechPrinter into ctx.fiscal, so
 * fiscal coupons land in the emulator. Each test opens the screen with abrir, which waits until
 * the grid Sp has focus on its first row, then presses keys on the focused widget. F10 prints a
 * fiscal coupon and marks Cupom_Fiscal. F9 prints the order form or the reprint to a port file
 * that impresso reads back. On a router terminal, F4 searches the back office through the injected
 * PesquisarVenda.
 */
#include "reimpressao/r_cupom.h"

#include "data/configuracao.h"
#include "documents/pedidotexto.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/ecfemulator.h"

#include "shell/terminaltest.h"
#include "widgettest.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

using namespace pdv;
using namespace pdv::reimpressao;

// The reprint screen of terminal 1 on a day with sales, over the emulated
// fiscal printer and the printer files of the base folder.
class R_CupomTest : public pdv::test::TerminalTest {
protected:
    void SetUp() override
    {
        TerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 18:00 on 13/12/2026 makes sales 41 to 44 fall on today and leaves 40 on the day before.
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(18, 0)));
        QDir().mkpath(settings->pathBanco());
        escrever(QStringLiteral("imp_cabe.cfg"), "LOJA TESTE\r\n");
        escrever(documents::kArquivoCabecalhoPedido, "LOJA TESTE\r\n");
        auto config = data::Carregar_Configuracao(db(), *settings);
        ASSERT_TRUE(config.ok()) << config.message().toStdString();
        sessao.config = *config;
        sessao.terminal = 1;
        sessao.abreviacao = QStringLiteral("ANA");
        // Bematech is a model that has the fiscal-coupon routine; the F10 test later switches the
        // name to check the other case.
        definir("Impressora_Fiscal", "Bematech");

        // ecf is declared before impressora, so the printer, which gets the emulator through fs,
        // is destroyed first.
        ecf = std::make_unique<fiscal::EcfEmulator>(clock, QString(), QString());
        // fs points at fixture members (waiter, prompter, clock and database), which are destroyed
        // only after the printer.
        fiscal::FiscalServices fs;
        fs.ecf = ecf.get();
        fs.waiter = &waiter;
        fs.prompter = &prompter;
        fs.clock = &clock;
        fs.db = &db();
        impressora = std::make_unique<fiscal::BematechPrinter>(fiscal::fiscalModelOf(QStringLiteral("Bematech")), fs,
                                                               fiscal::FiscalConfig{});
        ctx.fiscal = impressora.get();

        // User 3 is the seller recorded on every seeded sale.
        run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao) VALUES (3, 'BIA')"));
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Taxa_Tributaria) VALUES"
                           " (10, 'CAFE', 'UN', 'F'), (11, 'ACUCAR', 'KG', 'F')"));
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Tipo, CPF) VALUES (7, 'JOSE', 'F', '')"));
        // Today: 41 and 42 of this terminal, 43 cancelled, 44 of terminal 2;
        // 40 of yesterday.
        venda(40, "2026-12-12 10:00:00", 1, "N", 10);
        venda(41, "2026-12-13 09:15:00", 1, "N", 20);
        venda(42, "2026-12-13 11:45:00", 1, "N", 30);
        venda(43, "2026-12-13 12:00:00", 1, "S", 40);
        venda(44, "2026-12-13 12:30:00", 2, "N", 50);
    }

    void escrever(const QString &nome, const QByteArray &bytes)
    {
        QFile f(settings->pathBanco() + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Each sale gets one line of product 10 at 5 each, so its quantity is total / 5, e.g. 6 for
    // sale 42's 30; seller 3, customer 0, coupon not yet printed, no discount or surcharge.
    void venda(int codigo, const char *data, int pdv, const char *cancelada, double total)
    {
        run(QStringLiteral("INSERT INTO Venda (Codigo, Data, PDV, Cancelada, Valor, Valor_Final, Valor_Dinheiro,"
                           " Vendedor, Cliente, Cupom_Fiscal, Desconto, Acrescimo) VALUES (?, ?, ?, ?, ?, ?, ?, 3, 0,"
                           " 'N', 0, 0)"),
            {codigo, QString::fromLatin1(data), pdv, QString::fromLatin1(cancelada), total, total, total});
        run(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total)"
                           " VALUES (?, 1, 10, ?, 5, ?)"),
            {codigo, total / 5, total});
    }

    void definir(const char *coluna, const char *valor)
    {
        sessao.config.set(QString::fromLatin1(coluna), QString::fromLatin1(valor));
    }

    // WA_DeleteOnClose frees the screen when it closes, so the test holds no ownership; waiting
    // for focus on row 0 makes the keys from tecla reach the grid's first sale.
    R_Cupom *abrir(PesquisarVenda pesquisar = {})
    {
        auto *tela = new R_Cupom(ctx, {std::move(pesquisar), {}});
        tela->setAttribute(Qt::WA_DeleteOnClose);
        tela->Preparar_Tela();
        tela->show();
        grade = tela->findChild<QTableWidget *>(QStringLiteral("Sp"));
        EXPECT_TRUE(pdv::test::girarAte([this] { return grade->hasFocus() && grade->currentRow() == 0; }));
        return tela;
    }

    // Sends the key to whatever widget has focus, as a real key press would.
    void tecla(int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); }

    // Reads back the device file mapped to the printer port of the given type; an empty string if
    // nothing was printed there.
    QString impresso(int tipo) const
    {
        QFile f(settings->deviceForPort(settings->Porta_Impressao(tipo)));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    int fiscais()
    {
        return int(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Cupom_Fiscal = 'S'"))->toInt());
    }

    std::unique_ptr<fiscal::EcfEmulator> ecf;
    std::unique_ptr<fiscal::FiscalPrinter> impressora;
    QTableWidget *grade = nullptr;
};

TEST_P(R_CupomTest, TheDaysSalesOfThisTerminalLatestFirst)
{
    // Only 42 and 41 remain, since 40 is from the day before, 43 is cancelled and 44 belongs to
    // terminal 2; the later one, 42 at 11:45, comes first.
    abrir();
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("42"));
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("11:45"));
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("30,00"));
    EXPECT_EQ(grade->item(1, 0)->text(), QStringLiteral("41"));
}

TEST_P(R_CupomTest, F10PrintsAFiscalCouponOnceAndOnlyOnAModelThatCan)
{
    abrir();
    // F10 on row 0, sale 42, prints its 30 coupon and sets Cupom_Fiscal to S without any prompt.
    tecla(Qt::Key_F10);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(ecf->lastCoupon().total, 30);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Cupom_Fiscal FROM Venda WHERE Codigo = 42"))->toString(),
              QStringLiteral("S"));

    // A second F10 on the same sale is refused with kFiscalJaImpressa, and the fiscal count stays
    // at one.
    tecla(Qt::Key_F10);
    EXPECT_EQ(prompter.texts(), QStringList{kFiscalJaImpressa});
    EXPECT_EQ(fiscais(), 1);

    // A model with no such routine prints nothing and marks nothing.
    prompter.clear();
    definir("Impressora_Fiscal", "schalter");
    // Down moves to sale 41, still unprinted, so the refusal that follows comes from the model and
    // not from an earlier mark.
    tecla(Qt::Key_Down);
    tecla(Qt::Key_F10);
    EXPECT_EQ(prompter.texts(), QStringList{kFiscalSemSuporte});
    EXPECT_EQ(fiscais(), 1);
}

TEST_P(R_CupomTest, F9PrintsTheOrderFormAsManyTimesAsTheCopiesSetting)
{
    // Order-form printing with two copies must put sale 42's header twice on the sale port.
    definir("Tipo_Impressao_Venda", "P");
    definir("Vias_Cupom", "2");
    abrir();
    tecla(Qt::Key_F9);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    const QString papel = impresso(data::TerminalSettings::Sale);
    EXPECT_EQ(papel.count(QStringLiteral("Cod. Venda: 000042")), 2) << papel.toStdString();
}

TEST_P(R_CupomTest, TheReprintKeepsTheInstallmentsAndASurcharge)
{
    // 42: 31,50 with a 1,50 surcharge, 10,00 down today and two more on
    // credit to the customer.
    run(QStringLiteral("UPDATE Venda SET Cliente = 7, Acrescimo = 1.5, Valor_Final = 31.5, Valor_Dinheiro = 0,"
                       " Valor_Cliente = 31.5 WHERE Codigo = 42"));
    run(QStringLiteral("INSERT INTO Venda_Pagamento (Venda, Parcela, Data_Vencimento, Valor) VALUES"
                       " (42, 1, ?, 10), (42, 2, ?, 10.75), (42, 3, ?, 10.75)"),
        {QStringLiteral("2026-12-13"), QStringLiteral("2027-01-13"), QStringLiteral("2027-02-13")});
    // Gives the reprint its own port, LPT2:, so the final check can tell it apart from the sale
    // port.
    settings->setValue(QStringLiteral("Porta_reimpressao"), QStringLiteral("LPT2:"));
    abrir();
    tecla(Qt::Key_F9);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    const QString papel = impresso(data::TerminalSettings::Reprint);
    EXPECT_TRUE(papel.contains(QStringLiteral("Data:13/12/2026"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QStringLiteral("Hora:11:45")));
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("SUBTOTAL: +30,00"))));
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("ACRESCIMO: +1,50"))));
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("TOTAL: +31,50"))));
    // Only the first installment, due today, is printed as ENTRADA; the other two show by their
    // due dates.
    EXPECT_EQ(papel.count(QStringLiteral("ENTRADA")), 1);
    EXPECT_TRUE(papel.contains(QStringLiteral("13/01/2027")));
    EXPECT_TRUE(papel.contains(QStringLiteral("13/02/2027")));
    EXPECT_TRUE(impresso(data::TerminalSettings::Sale).isEmpty());
}

TEST_P(R_CupomTest, ARouterTerminalReadsTheBackOfficeAndSendsTheFiscalMarkInAJournal)
{
    // Roteador S together with the server settings makes the F4 key appear.
    definir("Roteador", "S");
    ctx.servidor = config();
    const data::Database *pesquisado = nullptr;
    // The injected search records which database it was handed and returns sale 40, which the
    // local list does not show.
    R_Cupom *tela = abrir([&](shell::AppContext &, const data::Database &origem, QWidget *) {
        pesquisado = &origem;
        return std::optional<VendaEscolhida>(VendaEscolhida{40, 10, true});
    });
    ASSERT_TRUE(tela->findChild<QWidget *>(QStringLiteral("lblF4"))->isVisible());
    tecla(Qt::Key_F4);
    EXPECT_NE(pesquisado, nullptr);
    EXPECT_NE(pesquisado, ctx.db) << "the screen's own connection, not the program's";
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(ecf->lastCoupon().total, 10);
    // The fiscal mark for sale 40 must appear in a single journal file in the sales folder.
    QDir vendas(settings->pathVendas());
    const QStringList journais = vendas.entryList(QDir::Files);
    ASSERT_EQ(journais.size(), 1);
    QFile journal(vendas.filePath(journais.first()));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(journal.readAll()).contains(QStringLiteral("Cupom_Fiscal = 'S' WHERE Codigo = 40")));

    // A back office out of reach: the keys say so and print nothing.
    tela->close();
    // Points the server at a SQLite file in a folder that does not exist, so the screen cannot
    // open its connection.
    ctx.servidor.file = tempPath(QStringLiteral("longe/nada.db"));
    ctx.servidor.location = ctx.servidor.file;
    ctx.servidor.engine = data::Engine::SQLite;
    prompter.clear();
    abrir([](shell::AppContext &, const data::Database &, QWidget *) { return std::optional<VendaEscolhida>(); });
    // F10 then answers kServidorOffline, and the fiscal count stays at one.
    tecla(Qt::Key_F10);
    EXPECT_EQ(prompter.texts(), QStringList{kServidorOffline});
    EXPECT_EQ(fiscais(), 1);
}

PDV_DB_TEST_SUITE(R_CupomTest);
