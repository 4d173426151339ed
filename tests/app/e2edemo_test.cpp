// The demo shop as a newcomer meets it, on SQLite and PostgreSQL: the shop
// made by "pdv-admin demo", the card client simulator beside it (what
// scripts/run.sh does), and the walk-through of README's first section by
// keys: the login, the register opened, a sale of a typed code, a bar code
// and a weighed label paid in cash, a sale paid by card, the coupons, the
// card receipt and the tape, the register closed. No error box on the way.
// Then a terminal that cannot close a fiscal coupon: its card payment never
// reaches the card client.

#include "admin/admintool.h"
#include "admin/codes.h"
#include "admin/demo.h"
#include "card/sim/tefsimulator.h"
#include "documents/cupomtexto.h"
#include "fiscal/fiscalsettings.h"
#include "payment/pagamentomodelo.h"
#include "ui/fields.h"

#include "e2etest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace pdv;
using card::sim::SimMode;
using card::sim::TefSimulator;
using pdv::test::digitarNoFoco;
using pdv::test::girarAte;
using pdv::test::quandoModal;
using pdv::test::teclar;

namespace {

// What README's first section has the newcomer type.
const QString kUsuario = QStringLiteral("ADMIN");
const QString kSenha = QStringLiteral("123456");
const QString kCodigo = QStringLiteral("6"); // Macarrão Espaguete 500g, 3,99
const QString kCodigoBarras = QStringLiteral("7891234000231"); // Leite Integral 1L, 5,49
const QString kEtiqueta = QStringLiteral("2000107007450"); // Pão Francês, 7,45 on the scale's label
const QString kCodigoCartao = QStringLiteral("16"); // Refrigerante Cola 2L, 9,49

class DemoE2e : public pdv::test::VendaE2eTest {
protected:
    // The shop of scripts/run.sh: "pdv-admin demo" on this terminal's
    // settings (its own file locations: the fiscal printer's tape and state
    // in their default places), then the card client switched on.
    void prepararLoja() override
    {
        store->remove(QStringLiteral("ECF_Estado"));
        store->remove(QStringLiteral("ECF_Fita"));
        QString local = localizacao();
        if (engine() == data::Engine::PostgreSQL)
            local += QStringLiteral("?schema=") + config().schema;
        settings->setValue(QStringLiteral("N_Banco"), local);
        settings->setValue(QStringLiteral("N_Banco_Servidor"), local);
        ASSERT_TRUE(settings->sync());

        QString saida;
        QString erros;
        QTextStream out(&saida);
        QTextStream err(&erros);
        ASSERT_EQ(admin::runAdmin({QStringLiteral("--settings"), tempPath(QStringLiteral("pdv.ini")),
                                   QStringLiteral("--base"), tempPath(QStringLiteral("base")), QStringLiteral("demo")},
                                  out, err, clock),
                  admin::Ok)
            << erros.toStdString();
        out.flush();
        relatorioDemo = saida;
        ASSERT_TRUE(settings->sync());
        settings->setValue(QStringLiteral("Usar_TEF"), QStringLiteral("1"));
        ASSERT_TRUE(settings->sync());
    }

    void TearDown() override
    {
        VendaE2eTest::TearDown();
        simulador.reset();
    }

    TefSimulator &cliente()
    {
        card::sim::SimOptions o;
        o.modes = {SimMode::Approve};
        o.pollMs = 2;
        simulador = std::make_unique<TefSimulator>(settings->cardClientFolder(), o);
        QString erro;
        EXPECT_TRUE(simulador->start(&erro)) << erro.toStdString();
        return *simulador;
    }

    QString arquivo(const QString &caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString fitaDemo() const { return arquivo(fiscal::ecfFilesFrom(*settings).tape); }

    // F3 from the main menu: the sale screen with the focus on the product.
    void abrirVenda()
    {
        teclar(Qt::Key_F3);
        venda = janela->findChild<sale::Venda *>();
        ASSERT_NE(venda, nullptr) << prompter.texts().join(" | ").toStdString();
        auto *produto = venda->findChild<QLineEdit *>(QStringLiteral("txtProduto"));
        ASSERT_TRUE(girarAte([produto] { return produto->hasFocus(); }, 5000));
    }

    // F5, then on the payment screen the keys given (the form's key, the
    // value), F5 there; the payment screen is left to close by itself.
    void pagar(int teclaForma, const QString &valor, bool cartao)
    {
        quandoModal(QStringLiteral("Pagto2"), [this, teclaForma, valor, cartao](QWidget *pagto) {
            teclar(teclaForma);
            digitarNoFoco(valor);
            if (cartao)
                quandoModal(QStringLiteral("Bandeira"), [](QWidget *b) { QTest::keyClick(b, Qt::Key_1); });
            teclar(Qt::Key_F5);
            EXPECT_TRUE(girarAte([pagto] { return !pagto->isVisible(); }))
                << prompter.texts().join(" | ").toStdString();
        });
        teclar(Qt::Key_F5);
    }

    // No message was an error box.
    void semErros(const char *momento)
    {
        for (const Message &m : prompter.shown) {
            EXPECT_NE(m.icon, Icon::Critical) << momento << ": " << m.text.toStdString();
            EXPECT_NE(m.text, documents::kErroCabecalho) << momento;
        }
    }

    QString relatorioDemo;
    std::unique_ptr<TefSimulator> simulador;
};

} // namespace

TEST_P(DemoE2e, TheReadmeWalkThroughOnTheDemoShop)
{
    // The shop's heading and footer beside its database; the emulated fiscal
    // printer with its tape where README says.
    const QString banco = settings->pathBanco();
    EXPECT_EQ(arquivo(banco + QStringLiteral("imp_cabe.cfg")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              admin::demoReceiptHeading());
    EXPECT_TRUE(QFile::exists(banco + QStringLiteral("imp_roda.cfg")));
    EXPECT_EQ(QDir::cleanPath(fiscal::ecfFilesFrom(*settings).tape),
              QDir::cleanPath(tempPath(QStringLiteral("base/fiscal/fita-ecf.txt"))));
    EXPECT_TRUE(relatorioDemo.contains(fiscal::ecfFilesFrom(*settings).tape)) << relatorioDemo.toStdString();
    // The codes README gives are the demo's.
    EXPECT_EQ(kCodigoBarras, admin::ean13(QStringLiteral("789123400023")));
    EXPECT_EQ(kEtiqueta.left(7), texto(QStringLiteral("SELECT Codigo_Barra FROM Produto WHERE Codigo = 107")));
    TefSimulator &c = cliente();

    // --- log in, open the register with 100,00 ------------------------------
    iniciarPeloLogin(kUsuario, kSenha);
    ASSERT_FALSE(HasFatalFailure());
    escolherNoCaixa(QStringLiteral("Abertura do Caixa"));
    ASSERT_FALSE(HasFatalFailure());
    teclar(Qt::Key_Tab);
    digitarValor(telaCaixa(), 1, QStringLiteral("100"));
    ASSERT_FALSE(HasFatalFailure());
    quandoModal(QStringLiteral("Confirma_Data"), [](QWidget *) { teclar(Qt::Key_Return); });
    okNoCaixa();
    ASSERT_EQ(telaCaixa(), nullptr) << prompter.texts().join(" | ").toStdString();
    caixa = texto(QStringLiteral("SELECT Caixa FROM Caixa_PDV WHERE Data_Fechamento IS NULL")).toLongLong();
    ASSERT_GT(caixa, 0) << prompter.texts().join(" | ").toStdString();

    // --- a typed code, a bar code and a weighed label, paid in cash ---------
    abrirVenda();
    ASSERT_FALSE(HasFatalFailure());
    registrar(kCodigo);
    registrar(kCodigoBarras);
    registrar(kEtiqueta);
    ASSERT_EQ(venda->itensVivos(), 3) << prompter.texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(venda->totalVenda(), 16.93);
    EXPECT_EQ(venda->tipoDocumento(), QStringLiteral("F"));
    // The on-screen coupon opens with the shop's heading.
    const QStringList cupom = venda->cupom();
    ASSERT_FALSE(cupom.isEmpty());
    EXPECT_EQ(cupom.first().trimmed(), admin::demoReceiptHeading().first());
    EXPECT_TRUE(cupom.contains(QStringLiteral("Pão Francês"))) << cupom.join('\n').toStdString();
    semErros("items");

    pagar(Qt::Key_F6, QStringLiteral("20"), false);
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT Tipo_Impressao FROM Venda")), QStringLiteral("F"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Cupom_Fiscal FROM Venda")), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Valor_Troco FROM Venda")), 3.07);
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT Quantidade FROM Venda_Item WHERE Produto = 107")), 0.5);
    QString f = fitaDemo();
    for (const char *linha : {"MACARRAO ESPAGUETE", "LEITE INTEGRAL 1L", "PAO FRANCES"})
        EXPECT_TRUE(ui::Remover_Acentos(f).toUpper().contains(QLatin1String(linha))) << linha << "\n"
                                                                                     << f.toStdString();
    EXPECT_TRUE(f.contains(QRegularExpression(QStringLiteral("TOTAL +16,93")))) << f.toStdString();
    EXPECT_EQ(f.count(QStringLiteral("FIM COO")), 1);
    EXPECT_TRUE(c.requests().isEmpty()); // cash never reaches the card client
    semErros("cash sale");

    // --- paid by card ------------------------------------------------------
    prompter.clear();
    registrar(kCodigoCartao);
    ASSERT_EQ(venda->itensVivos(), 1) << prompter.texts().join(" | ").toStdString();
    pagar(Qt::Key_F9, QStringLiteral("="), true);
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 2) << prompter.texts().join(" | ").toStdString();
    auto v = db().select(QStringLiteral("SELECT Codigo, Valor_Cartao, Valor_Dinheiro, Cupom_Fiscal, Tipo_Impressao"
                                        " FROM Venda WHERE Valor_Cartao > 0"));
    ASSERT_TRUE(v.ok() && v->next());
    const qint64 vendaCartao = v->integer(0);
    EXPECT_DOUBLE_EQ(v->number(1), 9.49);
    EXPECT_DOUBLE_EQ(v->number(2), 0);
    EXPECT_EQ(v->text(3), QStringLiteral("S"));
    EXPECT_EQ(v->text(4), QStringLiteral("F"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Venda = ? AND Forma = 3"),
                     {vendaCartao}),
              1);
    ASSERT_EQ(c.transactions().size(), 1);
    EXPECT_EQ(c.transactions().first().valueCents, QStringLiteral("949"));
    EXPECT_TRUE(girarAte([&c] { return c.transactions().first().state == TefSimulator::TxState::Confirmed; }, 10000));
    // The card receipt follows its coupon on the tape.
    f = fitaDemo();
    EXPECT_EQ(f.count(QStringLiteral("COO VINCULADO")), 1) << f.toStdString();
    EXPECT_GE(f.count(QStringLiteral("COMPROVANTE DE PAGAMENTO")), 1);
    EXPECT_FALSE(f.contains(QStringLiteral("CANCELAD")));
    EXPECT_GT(f.indexOf(QStringLiteral("COO VINCULADO")), f.indexOf(QRegularExpression(QStringLiteral("TOTAL +9,49"))));
    semErros("card sale");

    // --- the register closed with what it expects ---------------------------
    venda->Fechar_Tela();
    ASSERT_TRUE(girarAte([this] { return janela->telas().isEmpty(); }, 5000));
    prompter.clear();
    escolherNoCaixa(QStringLiteral("Fechamento do Caixa"));
    ASSERT_FALSE(HasFatalFailure());
    cashregister::F_Caixa *tela = telaCaixa();
    EXPECT_EQ(tela->findChild<QLineEdit *>(QStringLiteral("txtCampo1"))->text(), QStringLiteral("116,93"));
    EXPECT_EQ(tela->findChild<QLineEdit *>(QStringLiteral("txtCampo3"))->text(), QStringLiteral("9,49"));
    prompter.answers = {Answer::Yes, Answer::Ok, Answer::Yes};
    okNoCaixa();
    EXPECT_EQ(telaCaixa(), nullptr) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Data_Fechamento IS NULL")), 0)
        << prompter.texts().join(" | ").toStdString();
    semErros("closing");
}

// A terminal without a fiscal printer: a card would turn the sale fiscal,
// and the coupon could not be closed. The operator is told before anything
// is asked of the card client; the sale is then paid in cash.
TEST_P(DemoE2e, ACardOnATerminalThatCannotCloseTheSaleNeverReachesTheCardClient)
{
    configurar({{QStringLiteral("Impressora_Fiscal"), QStringLiteral("<< Nenhuma >>")},
                {QStringLiteral("Alterar_Padrao"), QStringLiteral("M")}});
    TefSimulator &c = cliente();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    registrar(kCodigoCartao);
    ASSERT_EQ(venda->itensVivos(), 1) << prompter.texts().join(" | ").toStdString();
    ASSERT_EQ(venda->tipoDocumento(), QStringLiteral("M"));

    quandoModal(QStringLiteral("Pagto2"), [this](QWidget *pagto) {
        teclar(Qt::Key_F9);
        digitarNoFoco(QStringLiteral("="));
        teclar(Qt::Key_F5);
        EXPECT_TRUE(prompter.texts().contains(payment::PagamentoModelo::kCartaoSemImpressoraFiscal))
            << prompter.texts().join(" | ").toStdString();
        EXPECT_TRUE(pagto->isVisible());
        // Paid otherwise: the card emptied, cash instead.
        teclar(Qt::Key_F9);
        teclar(Qt::Key_End);
        for (int i = 0; i < 8; ++i)
            teclar(Qt::Key_Backspace);
        teclar(Qt::Key_F6);
        digitarNoFoco(QStringLiteral("10"));
        teclar(Qt::Key_F5);
        EXPECT_TRUE(girarAte([pagto] { return !pagto->isVisible(); })) << prompter.texts().join(" | ").toStdString();
    });
    teclar(Qt::Key_F5);

    // Nothing reached the card client: no request taken, none in its log.
    QTest::qWait(100);
    EXPECT_TRUE(c.requests().isEmpty());
    EXPECT_TRUE(c.transactions().isEmpty());
    EXPECT_TRUE(TefSimulator::readLog(c.logPath()).isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda WHERE Valor_Cartao = 0 AND Valor_Dinheiro > 0")), 1)
        << prompter.texts().join(" | ").toStdString();
    semErros("no printer");
}

PDV_DB_TEST_SUITE(DemoE2e);
