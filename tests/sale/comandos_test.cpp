// The sale screen's command keys: their rules, and the keys pressed on the
// real screen over the emulated fiscal printer, on SQLite and PostgreSQL.

#include "sale/comandos.h"
#include "sale/comandosregras.h"
#include "sale/comandosultimavenda.h"

#include "data/configuracao.h"
#include "data/passwords.h"
#include "data/terminalsettings.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/ecfemulator.h"
#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "sale/recuperacaovendapaga.h"
#include "sale/venda.h"
#include "sale/vendapaga.h"
#include "shell/permissions.h"
#include "shell/shellhooks.h"
#include "shell/tabelastrabalho.h"

#include "fixedclock.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "schemadbtest.h"
#include "widgettest.h"

#include "comandostest.h"
#include "sale/orcamentolargo.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace pdv;
using namespace pdv::sale;
using pdv::test::child;
using pdv::test::SchemaDbTest;

// --- the rules ----------------------------------------------------------------

TEST(ComandosRegras, TheDocumentCycleSkipsTheSwitchesNotAllowed)
{
    // Each case gives the current document, the three allowed switches in TrocasDocumento's order
    // (fiscal, matricial, nenhuma) and the document expected next.
    struct Caso {
        const char *atual;
        bool f, m, x;
        const char *proximo;
    };
    // The cycle runs X, F, M and back to X, skipping any switch not allowed. From X with only M
    // allowed the next is M; from F with nothing allowed it stays F; from X with only X allowed it
    // stays X.
    const Caso casos[] = {
        {"X", true, true, true, "F"},   {"F", true, true, true, "M"},   {"M", true, true, true, "X"},
        {"X", false, true, false, "M"}, {"M", false, true, false, "M"}, // only the text printer: it stays
        {"M", true, false, false, "F"}, {"F", false, false, true, "X"}, {"F", false, false, false, "F"},
        {"X", false, false, true, "X"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(proximoDocumento(QString::fromLatin1(c.atual), TrocasDocumento{c.f, c.m, c.x}),
                  QString::fromLatin1(c.proximo))
            << c.atual << " " << c.f << c.m << c.x;

    data::Configuracao config;
    config.set(QStringLiteral("Alterar_Fiscal"), QStringLiteral("S"));
    config.set(QStringLiteral("Alterar_Matricial"), QStringLiteral("S"));
    EXPECT_FALSE(TrocasDocumento::from(config).fiscal); // Alterar_Impressora_Venda not "S"
    config.set(QStringLiteral("Alterar_Impressora_Venda"), QStringLiteral("S"));
    EXPECT_TRUE(TrocasDocumento::from(config).fiscal);
    EXPECT_TRUE(TrocasDocumento::from(config).matricial);
    // Alterar_Nenhuma is never set here, so nenhuma comes out false.
    EXPECT_FALSE(TrocasDocumento::from(config).nenhuma);
}

TEST(ComandosRegras, OnlyAWholeNumberAboveZeroIsAnItem)
{
    // Only plain positive digit strings, optionally surrounded by spaces, are accepted. The list
    // rejects empty text, zero, signs, separators, letters, inner spaces and a thirteen-character
    // zero-padded number.
    EXPECT_EQ(numeroItemDigitado(QStringLiteral("3")), 3);
    EXPECT_EQ(numeroItemDigitado(QStringLiteral(" 12 ")), 12);
    for (const char *t : {"", "0", "-1", "abc", "1.5", "1,0", "3a", "+2", "1 2", "0000000000001"})
        EXPECT_EQ(numeroItemDigitado(QString::fromLatin1(t)), std::nullopt) << t;
}

TEST(ComandosRegras, TheCancelledItemsTwoLinesLeaveTheCoupon)
{
    // On this wide layout each item's description line comes before its numbered line, so item 1
    // takes indexes 3 and 4 with it and item 2 takes 5 and 6.
    const QStringList largo{QStringLiteral("MERCADO"),
                            QStringLiteral("DESCRICAO---------"),
                            QStringLiteral("ITEM---COD----QUANT---UNITARIO------TOTAL-"),
                            QStringLiteral("1 LITRO LEITE"),
                            QStringLiteral("1      123    1,000      5,00       5,00"),
                            QStringLiteral("ARROZ"),
                            QStringLiteral("2      124    1,000     10,00      10,00")};
    EXPECT_EQ(cupomSemItem(largo, 1), (QStringList{largo[0], largo[1], largo[2], largo[5], largo[6]}));
    EXPECT_EQ(cupomSemItem(largo, 2), largo.mid(0, 5));
    // An item number not on the coupon returns the lines unchanged.
    EXPECT_EQ(cupomSemItem(largo, 3), largo);

    // On 38 columns the number opens the item and its code line follows.
    const QStringList estreito{QStringLiteral("MERCADO"),
                               QStringLiteral("ITEM-DESCRICAO------------------------"),
                               QStringLiteral("---COD-----QUANT---UNITARIO------TOTAL"),
                               QStringLiteral("   1 ARROZ"),
                               QStringLiteral("   123     1,000     10,00     10,00"),
                               QStringLiteral("   2 FEIJAO"),
                               QStringLiteral("   124     1,000      7,50      7,50")};
    // On 38 columns item 1 again drops indexes 3 and 4, here its numbered line and the code line
    // after it; a coupon without the column header is returned as it is.
    EXPECT_EQ(cupomSemItem(estreito, 1),
              (QStringList{estreito[0], estreito[1], estreito[2], estreito[5], estreito[6]}));
    EXPECT_EQ(cupomSemItem(QStringList{QStringLiteral("sem cabecalho")}, 1),
              QStringList{QStringLiteral("sem cabecalho")});
}

TEST(ComandosRegras, AltKeysPreselectTheirPaymentField)
{
    // F6, F7, F9, F10 and F11 each map to one payment field, while F8 has none.
    EXPECT_EQ(campoTeclaRapida(Qt::Key_F6), payment::Campo::Dinheiro);
    EXPECT_EQ(campoTeclaRapida(Qt::Key_F7), payment::Campo::Cheque);
    EXPECT_EQ(campoTeclaRapida(Qt::Key_F9), payment::Campo::Cartao);
    EXPECT_EQ(campoTeclaRapida(Qt::Key_F10), payment::Campo::Ticket);
    EXPECT_EQ(campoTeclaRapida(Qt::Key_F11), payment::Campo::Crediario);
    EXPECT_EQ(campoTeclaRapida(Qt::Key_F8), std::nullopt);
}

TEST(ComandosRegras, TheLastSalesTaxCodesPerModel)
{
    struct Caso {
        const char *modelo, *taxa, *enviada;
    };
    const Caso casos[] = {
        {"bematech", "", "I1"},       {"bematech", "F", "I1"},         {"bematech térmica", "II", "I1"},
        {"bematech", "T18", "T18"},   {"daruma fs345", "I", "II"},     {"daruma fs345", "", "II"},
        {"daruma fs345", "F1", "F1"}, {"elgin térmica", "i", "-3"},    {"elgin térmica", "f", "-2"},
        {"elgin térmica", "N", "-4"}, {"elgin térmica", "t18", "T18"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(taxaUltimaVenda(QString::fromUtf8(c.modelo), QString::fromLatin1(c.taxa)),
                  QString::fromLatin1(c.enviada))
            << c.modelo << " " << c.taxa;
}

// --- the keys on the screen -------------------------------------------------------

using pdv::test::ComandosTest;

TEST_P(ComandosTest, F8CancelsAnItemOnThePrinterAndTheCouponOnlyWithTheRight)
{
    fiscalDuranteAVenda();
    // With Remover_Item_Cancelado "S" a cancelled item's lines leave the coupon; after restringir
    // the operator lacks CancelarItem, and a supervisor is asked, as the refusal below shows.
    definir("Remover_Item_Cancelado", "S");
    restringir(shell::operacao::CancelarItem);
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("124"));
    ASSERT_EQ(v.itensVivos(), 2) << prompter.texts().join(" | ").toStdString();
    // Counted before any cancel, so the check further down sees exactly two lines leave.
    const int linhasCupom = int(v.cupom().size());

    // Refused: neither the operator nor the supervisor asked has the right.
    prompter.clear();
    // No grant exists yet, so the single supervisor prompt is followed by the refusal and the item
    // number is never asked.
    tecla(Qt::Key_F8);
    EXPECT_EQ(supervisor.legendas.size(), 1);
    EXPECT_EQ(prompter.texts().last(), kSemPermissaoItem);
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Aviso"));
    EXPECT_FALSE(prompter.texts().contains(kInformeItem));

    // Granted by the supervisor from now on.
    autorizar(shell::operacao::CancelarItem, 1);
    // Each case scripts one answer to the item question: nullopt cancels the question, "abc" and
    // "0" end silently, "9" is not on the sale, the first "1" cancels item 1 and the second finds
    // it already cancelled.
    struct Caso {
        std::optional<QString> resposta;
        QString mensagem; // "" = nothing shown after the question
        int vivos;
    };
    const QList<Caso> casos{
        {std::nullopt, QString(), 2},        {QStringLiteral("abc"), QString(), 2},
        {QStringLiteral("0"), QString(), 2}, {QStringLiteral("9"), kItemNaoEncontrado, 2},
        {QStringLiteral("1"), QString(), 1}, {QStringLiteral("1"), kItemJaCancelado, 1},
    };
    for (const Caso &c : casos) {
        prompter.clear();
        // The supervisor answers "1", the user just authorised, so every press passes the right
        // check and reaches the question.
        supervisor.respostas << QStringLiteral("1");
        prompter.textAnswers << c.resposta;
        tecla(Qt::Key_F8);
        const QStringList t = prompter.texts();
        ASSERT_FALSE(t.isEmpty());
        EXPECT_EQ(t.first(), kInformeItem);
        EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Cancelar Item"));
        // Each press starts with kInformeItem under "Cancelar Item"; the second text, when there
        // is one, must match the case.
        EXPECT_EQ(t.size() > 1 ? t.at(1) : QString(), c.mensagem) << c.resposta.value_or("(cancelado)").toStdString();
        EXPECT_EQ(v.itensVivos(), c.vivos) << c.resposta.value_or("(cancelado)").toStdString();
        // Whatever the outcome, the focus returns to the product field.
        EXPECT_TRUE(produto->hasFocus());
    }
    // The item's two lines left the coupon; the printer cancelled it too.
    EXPECT_EQ(v.cupom().size(), linhasCupom - 2) << v.cupom().join(QStringLiteral("|\n")).toStdString();
    EXPECT_FALSE(v.cupom().contains(QStringLiteral("ARROZ 5KG")));
    // With item 1 (10) cancelled, the 17.5 total drops to 7.5.
    EXPECT_DOUBLE_EQ(v.totalVenda(), 7.5);
    EXPECT_TRUE(ecf->tape().contains(QStringLiteral("CANCELADO ITEM 001")));

    // A cancellation the printer refuses leaves the item in the sale.
    prompter.clear();
    supervisor.respostas << QStringLiteral("1");
    prompter.textAnswers << QStringLiteral("2");
    // failNext makes the next printer command fail with PaperOut; the cancel is refused, a
    // critical message shows, and item 2 stays live and not marked cancelled.
    ecf->failNext(fiscal::EcfError::PaperOut);
    tecla(Qt::Key_F8);
    EXPECT_EQ(prompter.shown.last().icon, Icon::Critical);
    EXPECT_EQ(v.itensVivos(), 1);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 7.5);
    EXPECT_FALSE(linhas().last().cancelado);
}

TEST_P(ComandosTest, F8KeepsACancelledLineWhenTheShopWantsIt)
{
    // With "N" the cancelled item's lines stay and "CANCELADO ITEM: 2" is appended; the total
    // falls from 17.5 to 10.
    definir("Remover_Item_Cancelado", "N");
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("124"));
    prompter.textAnswers << QStringLiteral("2");
    tecla(Qt::Key_F8);
    EXPECT_EQ(v.cupom().last(), QStringLiteral("CANCELADO ITEM: 2"));
    EXPECT_TRUE(v.cupom().contains(QStringLiteral("FEIJAO")));
    EXPECT_DOUBLE_EQ(v.totalVenda(), 10);
    // Nothing to cancel when the total is 0: the key does nothing.
    prompter.textAnswers << QStringLiteral("1");
    // Cancelling item 1 brings the total to 0; the next F8 shows nothing at all, not even the
    // question.
    tecla(Qt::Key_F8);
    prompter.clear();
    tecla(Qt::Key_F8);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_P(ComandosTest, F6AsksForTheRightOnceAndThenFollowsTheCycle)
{
    // Only the switch to the text printer is allowed, and the right to switch is restricted and
    // granted to user 1.
    definir("Alterar_Impressora_Venda", "S");
    definir("Alterar_Matricial", "S");
    definir("Alterar_Fiscal", "N");
    definir("Alterar_Nenhuma", "N");
    definir("Alterar_Padrao", "N");
    restringir(shell::operacao::AlterarImpressora);
    autorizar(shell::operacao::AlterarImpressora, 1);
    Venda &v = abrir();
    ASSERT_EQ(v.tipoDocumento(), QStringLiteral("X"));

    supervisor.respostas << QStringLiteral("1");
    // The first press asks the supervisor and ends on the grant without switching; the next press
    // moves X to M without asking again, and a third stays on M because F is not allowed.
    tecla(Qt::Key_F6);
    EXPECT_EQ(supervisor.legendas.size(), 1);
    EXPECT_EQ(v.tipoDocumento(), QStringLiteral("X")); // granted, but this press ends there
    tecla(Qt::Key_F6);
    EXPECT_EQ(v.tipoDocumento(), QStringLiteral("M"));
    tecla(Qt::Key_F6);
    EXPECT_EQ(v.tipoDocumento(), QStringLiteral("M")); // no other switch allowed
    EXPECT_EQ(supervisor.legendas.size(), 1);
    EXPECT_EQ(child<QLabel>(&v, "lblTipo")->text(), QStringLiteral("M"));

    // Items already printed on the ticket keep their document.
    definir("Alterar_Nenhuma", "S");
    // With Alterar_Nenhuma now allowed and items already printed on the ticket, F6 still keeps M.
    definir("Impressao_Ticket", "1");
    registrar(QStringLiteral("123"));
    tecla(Qt::Key_F6);
    EXPECT_EQ(v.tipoDocumento(), QStringLiteral("M"));
}

TEST_P(ComandosTest, F11CancelsTheSaleAfterTheQuestionAndTheRight)
{
    fiscalDuranteAVenda();
    definir("Voltar_Impressora_Padrao", "S");
    restringir(shell::operacao::CancelarVenda);
    Venda &v = abrir();
    prompter.clear();
    tecla(Qt::Key_F11); // nothing rung up: nothing asked
    EXPECT_TRUE(prompter.texts().isEmpty());
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("124"));
    ASSERT_TRUE(ecf->couponOpen());

    prompter.clear();
    // Answering No to kDesejaCancelar, whose default is No, leaves both items in place.
    prompter.answers << Answer::No;
    tecla(Qt::Key_F11);
    EXPECT_EQ(prompter.texts(), QStringList{kDesejaCancelar});
    EXPECT_EQ(prompter.shown.first().defaultAnswer, Answer::No);
    EXPECT_EQ(v.itensVivos(), 2);

    prompter.clear();
    // Yes, but the right is refused: the items stay and the printer's coupon remains open.
    prompter.answers << Answer::Yes;
    tecla(Qt::Key_F11);
    EXPECT_EQ(prompter.texts().last(), kSemPermissaoVenda);
    EXPECT_EQ(v.itensVivos(), 2);
    EXPECT_TRUE(ecf->couponOpen());

    autorizar(shell::operacao::CancelarVenda, 1);
    prompter.clear();
    prompter.answers << Answer::Yes;
    supervisor.respostas << QStringLiteral("1");
    // Set to F before the cancel, so the last check shows the document the screen holds
    // afterwards.
    v.setTipoDocumento(QStringLiteral("F"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(prompter.texts(), QStringList{kDesejaCancelar}) << prompter.texts().join(" | ").toStdString();
    // The granted cancel closes the printer's coupon as cancelled, empties the session's sale
    // table, writes one cancellation row, zeroes the total and clears the in-progress flag.
    EXPECT_FALSE(ecf->couponOpen());
    EXPECT_TRUE(ecf->tape().contains(QStringLiteral("CUPOM CANCELADO")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sessao.tabelaVenda)), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV_Cancelamentos")), 1);
    EXPECT_DOUBLE_EQ(v.totalVenda(), 0);
    EXPECT_FALSE(sessao.vendaEmAndamento);
    EXPECT_EQ(v.tipoDocumento(), QStringLiteral("F"));
}

TEST_P(ComandosTest, F5AndTheQuickKeysOpenThePaymentOnlyWithSomethingToPay)
{
    Venda &v = abrir();
    // Alt+F9 and F5 on an empty sale open no payment.
    tecla(Qt::Key_F9, Qt::AltModifier);
    tecla(Qt::Key_F5);
    EXPECT_TRUE(pagamentos.isEmpty());

    registrar(QStringLiteral("123"));
    // With an item rung up, Alt+F9 opens the payment with the card field chosen; the entry carries
    // the total of 10, the session's sale table and seller 12.
    tecla(Qt::Key_F9, Qt::AltModifier);
    ASSERT_EQ(pagamentos.size(), 1);
    EXPECT_EQ(teclasRapidas.last(), payment::Campo::Cartao);
    EXPECT_DOUBLE_EQ(pagamentos.last().totalVenda, 10);
    EXPECT_EQ(pagamentos.last().tabelaVenda, sessao.tabelaVenda);
    EXPECT_EQ(pagamentos.last().vendedor, 12);
    EXPECT_EQ(pagamentos.last().nomeVendedor, QStringLiteral("MARIA"));

    // A cancelled payment leaves the sale as it was; F5 opens it again.
    EXPECT_EQ(v.itensVivos(), 1);
    tecla(Qt::Key_F5);
    ASSERT_EQ(pagamentos.size(), 2);
    // Plain F5 records no quick-key field.
    EXPECT_EQ(teclasRapidas.last(), std::nullopt);
    // No Venda row exists, so the cancelled payment recorded nothing.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 0);
}

// The payment screen asks the sale to keep itself just before the coupon
// closes: the items and the payment go to this terminal's disk, marked as
// not known to be closed; a close that does not happen drops them.
TEST_P(ComandosTest, ThePaidSaleIsOnDiskBeforeItsCouponClosesAndGoneWhenNotPaid)
{
    // The file's path is taken first, so its presence can be checked after the discard.
    const QString caminho = arquivoVendaPaga(*settings, sessao.terminal).caminho();
    std::optional<VendaPaga> noDisco;
    bool existiaAposDescartar = true;
    // Replaces the payment screen: pays the whole total in cash, asks the sale to keep itself,
    // reads the file back, discards it as a failed close would, and returns nullopt as a cancelled
    // payment.
    servicosComandos.pagar = [&](const payment::ServicosPagamento &sp, payment::EstadoVendaPagamento &,
                                 const payment::EntradaPagamento &e,
                                 QWidget *) -> std::optional<payment::Resultado_Pagamento> {
        payment::Resultado_Pagamento r;
        r.total = r.aPagar = r.dinheiro = e.totalVenda;
        r.tipoImpressao = QStringLiteral("M");
        EXPECT_TRUE(sp.venda->guardarPaga(r).ok());
        auto lida = arquivoVendaPaga(*settings, sessao.terminal).ler();
        if (lida && lida->has_value())
            noDisco = **lida;
        sp.venda->descartarPaga(); // the printer did not close it
        existiaAposDescartar = QFile::exists(caminho);
        return std::nullopt;
    };
    abrir();
    registrar(QStringLiteral("123"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(noDisco.has_value()) << caminho.toStdString();
    // The kept copy is marked not closed and holds the one item, the 10 due and the seller.
    EXPECT_FALSE(noDisco->cupomFechado);
    ASSERT_EQ(noDisco->itens.size(), 1);
    EXPECT_EQ(noDisco->itens.first().produto, 123);
    EXPECT_DOUBLE_EQ(noDisco->venda.pagamento.aPagar, 10);
    EXPECT_EQ(noDisco->venda.vendedor, 12);
    // After descartarPaga the file is gone, and no Venda row was written.
    EXPECT_FALSE(existiaAposDescartar);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 0);
}

// A shop that sells on order forms gets the form of the recorded sale, as
// many copies as it asks, instead of the receipt's closing block.
TEST_P(ComandosTest, AnOrderFormShopPrintsTheFormOfTheRecordedSale)
{
    // "P" selects the order form and "2" the number of copies, and "M" makes the sale start on the
    // text printer, as asserted after abrir.
    definir("Tipo_Impressao_Venda", "P");
    definir("Vias_Cupom", "2");
    definir("Alterar_Padrao", "M");
    definir("Impressao_Ticket", "0");
    // The header file sits in the database folder, and its line must appear once per copy.
    QFile cabecalho(settings->pathBanco() + QStringLiteral("Cabecalho_Pedido.cfg"));
    ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
    cabecalho.write("LOJA DE PEDIDOS\r\n");
    cabecalho.close();
    // This stub pays the total in cash and returns a result, so the sale is recorded and printed.
    servicosComandos.pagar = [&](const payment::ServicosPagamento &, payment::EstadoVendaPagamento &,
                                 const payment::EntradaPagamento &e,
                                 QWidget *) -> std::optional<payment::Resultado_Pagamento> {
        payment::Resultado_Pagamento r;
        r.total = r.vista = r.aPagar = r.dinheiro = e.totalVenda;
        r.itens = 1;
        r.volumes = 1;
        r.tipoImpressao = QStringLiteral("M");
        return r;
    };
    Venda &v = abrir();
    ASSERT_EQ(v.tipoDocumento(), QStringLiteral("M"));
    registrar(QStringLiteral("123"));
    tecla(Qt::Key_F5);
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    // The sale port's device is a file, read back here to count what was printed.
    QFile papel(settings->deviceForPort(settings->Porta_Impressao(data::TerminalSettings::Sale)));
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(papel.readAll());
    // Two copies: the header and "Cod. Venda: " each appear twice, and "Pedido....:" appears
    // nowhere.
    EXPECT_EQ(texto.count(QStringLiteral("LOJA DE PEDIDOS")), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("Cod. Venda: ")), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("ARROZ 5KG")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Pedido....:")));
}

// F10 on a terminal without consignment rings up the sale file another
// system left and takes it to payment with the file's discount; a broken
// file changes nothing and stays for whoever must fix it.
TEST_P(ComandosTest, F10RingsUpASaleFileAndTakesItToPaymentWithItsDiscount)
{
    // Usar_Consignacao "N" lets F10 import the files found in the session's Caminho_txt folder.
    const QString pasta = tempPath(QStringLiteral("txt"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    definir("Usar_Consignacao", "N");
    sessao.config.set(QStringLiteral("Caminho_txt"), pasta);
    auto escrever = [&](const QString &nome, const QByteArray &conteudo) {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    // The same header record is used for every file here; its discount reaches the payment entry
    // as "1,50".
    const QByteArray cabecalho = "PEDIDO 001"
                                 "00000001"
                                 "50\r\n";
    // The first file by name is broken: a letter in the second item's price.
    escrever(QStringLiteral("a.zlt"),
             cabecalho + "0000000000123ARROZ 5KG                     UN 00000020000000010000T18   \r\n"
                 + "0000000000124FEIJAO 1KG                    KG 00000012500000007X90T18   \r\n");
    Venda &v = abrir();
    // The whole file is checked before any item goes in. The error names record 3, the second item
    // after the header and the first item, and sale, payment and file all stay as they were.
    tecla(Qt::Key_F10);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().contains(QStringLiteral("registro 3: preço unitário inválido")))
        << prompter.texts().first().toStdString();
    EXPECT_TRUE(linhas().isEmpty());
    EXPECT_TRUE(pagamentos.isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QStringLiteral("a.zlt"))));

    // Fixed: both items go in, numbered 1 and 2, exact to their decimals.
    escrever(QStringLiteral("a.zlt"),
             cabecalho + "0000000000123ARROZ 5KG                     UN 00000020000000010000T18   \r\n"
                 + "0000000000124FEIJAO 1KG                    KG 00000012500000007990T18   \r\n");
    prompter.clear();
    // The corrected file goes in completely and the sale goes straight to payment carrying the
    // file's discount; the file is renamed with the ".importado" suffix.
    tecla(Qt::Key_F10);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    const QList<LinhaVenda> l = linhas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].item, 1);
    EXPECT_EQ(l[0].produto, 123);
    EXPECT_DOUBLE_EQ(l[0].quantidade, 2);
    EXPECT_DOUBLE_EQ(l[0].total, 20);
    EXPECT_EQ(l[1].item, 2);
    EXPECT_EQ(l[1].nome, QStringLiteral("FEIJAO 1KG"));
    EXPECT_EQ(l[1].unidade, QStringLiteral("KG"));
    EXPECT_DOUBLE_EQ(l[1].quantidade, 1.25);
    EXPECT_DOUBLE_EQ(l[1].unitario, 7.99);
    // 2 × 10 = 20 plus 1.25 × 7.99 = 9.9875, which counts as 9.99, so the total is 29.99.
    EXPECT_DOUBLE_EQ(v.totalVenda(), 29.99);
    ASSERT_EQ(pagamentos.size(), 1);
    EXPECT_EQ(pagamentos.last().descontoR, QStringLiteral("1,50"));
    EXPECT_DOUBLE_EQ(pagamentos.last().totalVenda, 29.99);
    EXPECT_FALSE(QFile::exists(QDir(pasta).filePath(QStringLiteral("a.zlt"))));
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QStringLiteral("a.zlt.importado"))));

    // The payment was cancelled: the sale stays, and a second file waits
    // until this sale is finished.
    escrever(QStringLiteral("b.zlt"),
             cabecalho + "0000000000123ARROZ 5KG                     UN 00000010000000010000T18   \r\n");
    prompter.clear();
    // A second file while this sale is open is refused with kTermineOuCancele, no line is added,
    // and the file stays in the folder.
    tecla(Qt::Key_F10);
    EXPECT_EQ(prompter.texts(), QStringList{kTermineOuCancele});
    EXPECT_EQ(linhas().size(), 2);
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(QStringLiteral("b.zlt"))));
    // F5 again keeps the file's discount.
    tecla(Qt::Key_F5);
    ASSERT_EQ(pagamentos.size(), 2);
    // The discount is still "1,50" on the second payment entry.
    EXPECT_EQ(pagamentos.last().descontoR, QStringLiteral("1,50"));
}

TEST_P(ComandosTest, F5AsksForTheSellerWhenTheShopWantsOne)
{
    // With Pedir_Vendedor "S" and the seller field emptied, F5 warns, opens no payment and moves
    // the focus to the seller field.
    definir("Pedir_Vendedor", "S");
    Venda &v = abrir();
    auto *vendedor = child<QLineEdit>(&v, "txtVendedor");
    vendedor->clear();
    produto->setFocus();
    registrar(QStringLiteral("123"));
    vendedor->clear();
    produto->setFocus();
    prompter.clear();
    tecla(Qt::Key_F5);
    EXPECT_EQ(prompter.texts(), QStringList{kInformeVendedor});
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Aviso"));
    EXPECT_TRUE(pagamentos.isEmpty());
    EXPECT_TRUE(vendedor->hasFocus());
}

TEST_P(ComandosTest, ASaleInProgressCannotBeLeftNorDifferentiated)
{
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    // Shift+F5 and Escape are both refused while items are rung up, with a critical message; the
    // screen stays and the focus returns to the product field.
    for (auto [tecla_, mods] : {std::pair{Qt::Key_F5, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                std::pair{Qt::Key_Escape, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        prompter.clear();
        tecla(tecla_, mods);
        EXPECT_EQ(prompter.texts(), QStringList{kTermineOuCancele});
        EXPECT_EQ(prompter.shown.last().icon, Icon::Critical);
        EXPECT_TRUE(v.isVisible());
        EXPECT_TRUE(produto->hasFocus());
    }
}

TEST_P(ComandosTest, F12PrintsTheLastSaleOnceAndMarksItOnlyWhenPrinted)
{
    fiscalDuranteAVenda();
    // Two sales of this terminal made on the text printer; the last one is printed.
    run(QStringLiteral(
        "INSERT INTO Venda (Codigo, PDV, Valor, Desconto, Acrescimo, Valor_Final, Valor_Dinheiro, "
        "Valor_Cheque_Vista, Valor_Cheque_Prazo, Valor_Cartao, Valor_Ticket, Valor_Cliente, Cupom_Fiscal, "
        "Vendedor, Cliente, Cancelada) VALUES "
        "(140, 1, 5, 0, 0, 5, 5, 0, 0, 0, 0, 0, 'N', 12, 0, 'N'), "
        "(141, 1, 17.5, 1, 0, 16.5, 20, 0, 0, 0, 0, 0, 'N', 12, 0, 'N')"));
    run(QStringLiteral(
        "INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total, Cancelado) "
        "VALUES (141, 1, 123, 1, 10, 10, 'N'), (141, 2, 999999, 1, 7.5, 7.5, 'N'), "
        "(140, 1, 124, 1, 5, 5, 'N')"));
    Venda &v = abrir();
    ASSERT_FALSE(child<QLabel>(&v, "lblAtalhoF12")->isHidden());

    // The coupon of a sale in progress must not receive the last sale.
    registrar(QStringLiteral("123"));
    prompter.clear();
    // F12 with a sale in progress is refused, then F11 cancels that sale so later presses start
    // with no sale open.
    tecla(Qt::Key_F12);
    EXPECT_EQ(prompter.texts(), QStringList{kTermineOuCancele});
    prompter.answers << Answer::Yes;
    tecla(Qt::Key_F11);
    ASSERT_FALSE(sessao.vendaEmAndamento);

    // A refused closing leaves the sale as it was recorded.
    const QString antes = ecf->tape();
    // failNext arms one failure for the next printer command.
    ecf->failNext(fiscal::EcfError::PaperOut);
    prompter.clear();
    // The direct call uses the fixture's printer and waiter; the empty last argument is the folder
    // given only in the router case below.
    ServicosUltimaVenda s{&db(), nullptr, impressora.get(), &sessao.config, &waiter, 1, QString()};
    // The open step fails: nothing printed, nothing marked.
    EXPECT_EQ(imprimirUltimaVenda(s).estado, CupomUltimaVenda::Estado::Falhou);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Cupom_Fiscal = 'S'")), 0);
    EXPECT_FALSE(ecf->couponOpen());

    prompter.clear();
    // The successful press prints and marks only sale 141, and the coupon total of 16.5 is its
    // final value after the discount.
    tecla(Qt::Key_F12);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Cupom_Fiscal = 'S'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Codigo = 141 AND Cupom_Fiscal = 'S'")), 1);
    const QString impresso = ecf->tape().mid(antes.size());
    EXPECT_TRUE(impresso.contains(QStringLiteral("ARROZ 5KG"))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("DIVERSOS")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("DESCONTO")));
    EXPECT_EQ(ecf->lastCoupon().total, 16.5);
    EXPECT_FALSE(ecf->couponOpen());

    // Never twice in the fiscal memory.
    prompter.clear();
    // A sale already marked is reported with kUltimaJaFiscal and not printed again.
    tecla(Qt::Key_F12);
    EXPECT_EQ(prompter.texts(), QStringList{kUltimaJaFiscal});

    // A router terminal: the mark goes to the back office in a journal and
    // the terminal's copy is marked as well, so it is not printed twice.
    run(QStringLiteral("UPDATE Venda SET Cupom_Fiscal = 'N'"));
    definir("Roteador", "S");
    QTemporaryDir vendas;
    ServicosUltimaVenda r{
        &db(), nullptr, impressora.get(), &sessao.config, &waiter, 1, vendas.path() + QLatin1Char('/')};
    // The journal named in the result must hold the update for sale 141, and the local row is
    // marked too, so a second call reports JaFiscal.
    const CupomUltimaVenda roteado = imprimirUltimaVenda(r);
    ASSERT_EQ(roteado.estado, CupomUltimaVenda::Estado::Impresso) << roteado.erro.toStdString();
    QFile journal(roteado.arquivoJournal);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << roteado.arquivoJournal.toStdString();
    EXPECT_TRUE(QString::fromUtf8(journal.readAll()).contains(QStringLiteral("Cupom_Fiscal = 'S' WHERE Codigo = 141")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Codigo = 141 AND Cupom_Fiscal = 'S'")), 1);
    EXPECT_EQ(imprimirUltimaVenda(r).estado, CupomUltimaVenda::Estado::JaFiscal);
    definir("Roteador", "N");

    // A model that cannot print it leaves the sale alone.
    run(QStringLiteral("UPDATE Venda SET Cupom_Fiscal = 'N'"));
    definir("Impressora_Fiscal", "elgin");
    s.config = &sessao.config;
    // With this model the service reports SemSuporte, and no sale is marked.
    EXPECT_EQ(imprimirUltimaVenda(s).estado, CupomUltimaVenda::Estado::SemSuporte);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Cupom_Fiscal = 'S'")), 0);

    // Any sale by its code (the reprint's fiscal coupon), never a cancelled
    // one nor one that is not there.
    definir("Impressora_Fiscal", "Bematech");
    s.config = &sessao.config;
    run(QStringLiteral("UPDATE Venda SET Cancelada = 'S' WHERE Codigo = 141"));
    // With 141 cancelled the last sale is reported Cancelada and nothing is printed instead of it.
    EXPECT_EQ(imprimirUltimaVenda(s).estado, CupomUltimaVenda::Estado::Cancelada);
    EXPECT_EQ(imprimirVendaFiscal(s, 999).estado, CupomUltimaVenda::Estado::SemVenda);
    // imprimirVendaFiscal prints the sale chosen by code: 140 prints with total 5 and is marked,
    // and a second call reports JaFiscal.
    const CupomUltimaVenda primeira = imprimirVendaFiscal(s, 140);
    ASSERT_EQ(primeira.estado, CupomUltimaVenda::Estado::Impresso) << primeira.erro.toStdString();
    EXPECT_EQ(ecf->lastCoupon().total, 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Cupom_Fiscal = 'S'")), 1);
    EXPECT_EQ(imprimirVendaFiscal(s, 140).estado, CupomUltimaVenda::Estado::JaFiscal);
}

TEST_P(ComandosTest, ShiftF5SellsToTheChosenCustomerAtCostWithTypedPrices)
{
    // Customer 2 sells at cost and has limit 0, so choosing it raises no limit message.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, CPF, Endereco, Fone, Inativo, Limite_Credito, "
                       "Vender_Preco_Custo) VALUES (2, 'MARIA CLARA', '', 'RUA B', '2222', 'N', 0, 'S')"));
    Venda &v = abrir();
    // quandoModal runs this callback once the V_Difere dialog is shown modally: it types code 2,
    // looks it up and presses OK.
    test::quandoModal(QStringLiteral("V_Difere"), [](QWidget *w) {
        auto *campo = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        QTest::keyClicks(campo, QStringLiteral("2"));
        QTest::keyClick(campo, Qt::Key_Return);
        QTest::keyClick(w->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::Key_Space);
    });
    tecla(Qt::Key_F5, Qt::ShiftModifier);
    // The chosen customer reaches the sale entry and the session's preset customer, and cost-price
    // mode is on.
    EXPECT_EQ(v.entrada().cliente, 2) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(sessao.clientePredefinido, 2);
    EXPECT_TRUE(v.entrada().precoCusto);

    // Every price is typed now: the item waits in the price field, at cost.
    test::showActive(v);
    ASSERT_TRUE(QTest::qWaitFor([&] { return produto->hasFocus(); }, 1000));
    registrar(QStringLiteral("123"));
    auto *unitario = child<QLineEdit>(&v, "txtUnitario");
    // At cost every price is typed, so ringing up stops at the unit price field; Return accepts
    // the value shown there, and the line's unit price is 6 rather than the 10 charged elsewhere.
    EXPECT_TRUE(QTest::qWaitFor([&] { return unitario->hasFocus(); }, 1000))
        << prompter.texts().join(" | ").toStdString();
    QTest::keyClick(unitario, Qt::Key_Return);
    ASSERT_EQ(v.itensVivos(), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(linhas().first().unitario, 6);

    // The payment screen gets the customer for the coupon.
    produto->setFocus();
    tecla(Qt::Key_F5);
    ASSERT_EQ(pagamentos.size(), 1);
    // The payment entry carries the differentiated customer's code and name.
    EXPECT_EQ(pagamentos.last().clienteDiferenciado.codigo, 2);
    EXPECT_EQ(pagamentos.last().clienteDiferenciado.nome, QStringLiteral("MARIA CLARA"));
}

// The wide quote of the sale in progress: the live items with their
// products, the customer chosen and the plan, on the sale port.
TEST_P(ComandosTest, TheWideQuoteListsTheLiveItemsAndThePlan)
{
    QFile cabecalho(settings->pathBanco() + QStringLiteral("Cabecalho_Pedido.cfg"));
    ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
    cabecalho.write("LOJA DE PEDIDOS\r\n");
    cabecalho.close();
    // The doubled quote stores a single apostrophe, which the quote prints unchanged.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Tipo, CPF) VALUES (2, 'O''HARA', 'F', '1')"));
    Venda &v = abrir();
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("124"));
    prompter.textAnswers << QStringLiteral("1");
    // Item 1 is cancelled through F8, so the quote must leave it out.
    tecla(Qt::Key_F8); // ARROZ cancelled
    ASSERT_EQ(v.itensVivos(), 1) << prompter.texts().join(" | ").toStdString();

    EscolhaOrcamento e;
    e.cliente = 2;
    // Two installments, one dated now and one a month later; the "Entrada:" line shows the first
    // date.
    e.parcelas << documents::ParcelaPedido{1, clock.now().date(), 2.5}
               << documents::ParcelaPedido{2, clock.now().date().addMonths(1), 5};
    e.mensagem = QStringLiteral("VALIDO POR 5 DIAS");
    ASSERT_TRUE(imprimirOrcamentoLargo(ctx, v, e).ok());
    QFile papel(settings->deviceForPort(settings->Porta_Impressao(data::TerminalSettings::Sale)));
    ASSERT_TRUE(papel.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(papel.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("ORCAMENTO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: O'HARA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("FEIJAO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ARROZ")));
    // Only the live item's 7,50 is totalled.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: 7,50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Entrada: ") + clock.now().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("VALIDO POR 5 DIAS")));
}

// A delivery's customer (handed over by the delivery screen) comes ready
// in the differentiated-sale window, looked up.
TEST_P(ComandosTest, ShiftF5StartsWithTheDeliveryCustomer)
{
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, CPF, Endereco, Fone, Inativo, Limite_Credito) VALUES"
                       " (2, 'MARIA CLARA', '', 'RUA B', '2222', 'N', 0)"));
    abrir();
    // Set after abrir, as the delivery screen would hand it over.
    sessao.clientePredefinido = 2;
    QString campo, nome;
    test::quandoModal(QStringLiteral("V_Difere"), [&](QWidget *w) {
        campo = w->findChild<QLineEdit *>(QStringLiteral("txtCliente"))->text();
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->text().contains(QStringLiteral("MARIA")))
                nome = l->text();
        // The callback reads the dialog's field and labels, then closes it with Escape.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    tecla(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(campo, QStringLiteral("2"));
    EXPECT_TRUE(nome.contains(QStringLiteral("MARIA CLARA"))) << nome.toStdString();
}

TEST_P(ComandosTest, F7OpensTheDrawerOnlyWhereThereIsOne)
{
    fiscalDuranteAVenda();
    // Gaveta "N" keeps F7 from opening the drawer, even though the printer's config declares one.
    definir("Gaveta", "N");
    impressora->setConfig([] {
        fiscal::FiscalConfig c;
        c.gaveta = true;
        c.modeloGaveta = QStringLiteral("ECF");
        return c;
    }());
    Venda &v = abrir();
    tecla(Qt::Key_F7);
    EXPECT_EQ(ecf->drawerOpenings(), 0);
    definir("Gaveta", "S");
    tecla(Qt::Key_F7);
    EXPECT_EQ(ecf->drawerOpenings(), 1);
    // Opening the drawer requests a wait of 1000 from the recording waiter, shows no message and
    // leaves the focus on the product field.
    EXPECT_TRUE(waiter.waits.contains(1000));
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_TRUE(produto->hasFocus());

    // Page Up and Page Down scroll the coupon and leave the focus where it was.
    for (int i = 0; i < 30; ++i)
        registrar(QStringLiteral("123"));
    auto *lista = child<QListWidget>(&v, "lstCupom");
    // Thirty items push the coupon list to its end; PageUp moves it up and PageDown brings it back
    // to that same end.
    const int fim = lista->verticalScrollBar()->value();
    tecla(Qt::Key_PageUp);
    EXPECT_LT(lista->verticalScrollBar()->value(), fim);
    tecla(Qt::Key_PageDown);
    EXPECT_EQ(lista->verticalScrollBar()->value(), fim);
    EXPECT_TRUE(produto->hasFocus());
}

PDV_DB_TEST_SUITE(ComandosTest);
