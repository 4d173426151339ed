// The customer history and record windows: what they read, how the
// receivables are marked, the photo, and the windows themselves.

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "reports/cadastrocliente.h"
#include "reports/historicocliente.h"
#include "reports/janelascliente.h"
#include "reports/r_c_clie.h"
#include "reports/r_hist_c.h"
#include "shell/appcontext.h"

#include "fixedclock.h"
#include "scriptedprompter.h"

#include "modal.h"
#include "schemadbtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace pdv;
using namespace pdv::reports;

namespace {

// Takes day, month, year in that order, so d(10, 1, 2025) is 10 January 2025.
QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

class ClientesTest : public pdv::test::SchemaDbTest {
protected:
    // Builds the AppContext by hand from the fixture's settings store, session, scripted prompter
    // and fixed clock, then seeds customer 12 with city 3 and agreement 4 so the record can show
    // their names.
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QStringLiteral("base")));
        ctx.db = &db();
        ctx.settings = settings.get();
        ctx.sessao = &sessao;
        ctx.prompter = &prompter;
        ctx.clock = &clock;
        run(QStringLiteral("INSERT INTO Cidade (Codigo, Cidade, Estado) VALUES (3, 'CAMPINAS', 'SP')"));
        run(QStringLiteral("INSERT INTO Convenio (Codigo, Descricao) VALUES (4, 'SINDICATO')"));
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Endereco, Cidade, Convenio, CPF, Fone, Data_Nasc, "
                           "Renda, Limite_Credito, Inativo, Obs, Referencia1) VALUES (12, 'JOSE DA SILVA', "
                           "'RUA A, 10', 3, 4, '123.456.789-09', '3333-4444', ?, 2500.5, 1000, 'N', 'BOM PAGADOR', "
                           "'PADARIA')"),
            {d(5, 7, 1980)});
    }

    void conta(qint64 codigo, const QDate &vencimento, const QDate &baixa,
               const QString &impagavel = QStringLiteral("N"))
    {
        // A receivable of 150.25 for customer 12, issued one month before its due date (due
        // 10/01/2025 gives issue 10/12/2024); a valid baixa date also sets Baixa to S, while an
        // invalid one stores Null and N.
        run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Parcela, Data_Emissao, "
                           "Data_Vencimento, Data_Baixa, Valor, Baixa, Impagavel) VALUES (?, 12, 1, ?, ?, ?, 150.25, "
                           "?, ?)"),
            {codigo, vencimento.addMonths(-1), vencimento, baixa.isValid() ? QVariant(baixa) : QVariant(),
             baixa.isValid() ? QStringLiteral("S") : QStringLiteral("N"), impagavel});
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    data::Sessao sessao;
    ScriptedPrompter prompter;
    // Today is 1 March 2025, so a receivable due 10 February is overdue and one due 10 March is
    // not yet due.
    FixedClock clock{QDateTime(d(1, 3, 2025), QTime(10, 0))};
    shell::AppContext ctx;
};

} // namespace

TEST_P(ClientesTest, HistoryMarksEveryReceivableByHowItWasPaid)
{
    const QDate hoje = clock.today();
    conta(1, d(10, 1, 2025), d(10, 1, 2025)); // paid on its due date
    conta(2, d(10, 1, 2025), d(11, 1, 2025)); // paid a day late
    conta(3, d(10, 1, 2025), d(5, 1, 2025), QStringLiteral("S")); // unpayable, even paid on time
    conta(4, d(10, 2, 2025), QDate()); // open and overdue
    conta(5, d(10, 3, 2025), QDate()); // open, not yet due
    // Row 6 has only its keys, to check that Nulls read as an open receivable and show as empty
    // cells.
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente) VALUES (6, 12)")); // nothing but Nulls
    // This row belongs to customer 99, so customer 12's history has six rows, not seven.
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Valor) VALUES (7, 99, 1)"));

    auto h = lerHistoricoCliente(db(), 12);
    ASSERT_TRUE(h.ok()) << h.message().toStdString();
    EXPECT_EQ(h->nome, QStringLiteral("JOSE DA SILVA"));
    ASSERT_EQ(h->contas.size(), 6);
    // Row 3 is Impagavel even though it was paid before its due date; row 6, with no due date,
    // counts as Aberta.
    const QList<SituacaoConta> esperadas = {SituacaoConta::PagaEmDia, SituacaoConta::Atrasada, SituacaoConta::Impagavel,
                                            SituacaoConta::Atrasada,  SituacaoConta::Aberta,   SituacaoConta::Aberta};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(h->contas[i].situacao(hoje), esperadas[i]) << "row " << i + 1;
    EXPECT_FALSE(h->contas[0].pagaComAtraso());
    EXPECT_TRUE(h->contas[1].pagaComAtraso());

    R_Hist_C janela(*h, hoje);
    auto *sp = janela.findChild<QTableWidget *>(QStringLiteral("sp"));
    ASSERT_NE(sp, nullptr);
    ASSERT_EQ(sp->rowCount(), 6);
    // Column 0 is hidden, so row 2 is read from column 1 on: code 2, installment 1, issue, due,
    // paid and value.
    EXPECT_TRUE(sp->isColumnHidden(0));
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("lblCliente"))->text(), QStringLiteral("JOSE DA SILVA"));
    const QStringList linha2 = {QString(), "2", "1", "10/12/2024", "10/01/2025", "11/01/2025", "150,25"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(sp->item(1, c)->text(), linha2[c]) << c;
    // Blue for paid on time, dark green for late or overdue, red for unpayable, black for open;
    // every column from 1 to 6 of a row carries its colour.
    const QList<QColor> cores = {Qt::blue, QColor(0, 0x80, 0), Qt::red, QColor(0, 0x80, 0), Qt::black, Qt::black};
    for (int r = 0; r < 6; ++r)
        for (int c = 1; c < 7; ++c)
            EXPECT_EQ(sp->item(r, c)->foreground().color(), cores[r]) << "row " << r + 1 << " col " << c;
    // Nulls show as empty cells.
    for (int c = 2; c < 7; ++c)
        EXPECT_TRUE(sp->item(5, c)->text().isEmpty()) << c;

    // An unknown customer: no name, no rows.
    auto vazio = lerHistoricoCliente(db(), 55);
    ASSERT_TRUE(vazio.ok());
    EXPECT_TRUE(vazio->nome.isEmpty());
    EXPECT_TRUE(vazio->contas.isEmpty());
}

TEST_P(ClientesTest, TheRecordShowsTheCustomersDataWithCityAndAgreement)
{
    // A Result wrapping an optional: a read error fails ok(), and an unknown code gives an empty
    // optional.
    auto c = lerCadastroCliente(db(), 12);
    ASSERT_TRUE(c.ok()) << c.message().toStdString();
    ASSERT_TRUE(c->has_value());
    const QHash<QString, QString> &r = (*c)->rotulos;
    // The code is padded with zeros to six digits, money uses dot thousands and comma decimals,
    // and Inativo N shows as Não.
    EXPECT_EQ(r.value("lblCodigo"), QStringLiteral("000012"));
    EXPECT_EQ(r.value("lblNome"), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(r.value("lblCidade"), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(r.value("lblEstado"), QStringLiteral("SP"));
    EXPECT_EQ(r.value("lblConvenio"), QStringLiteral("SINDICATO"));
    EXPECT_EQ(r.value("lblDataNasc"), QStringLiteral("05/07/1980"));
    EXPECT_EQ(r.value("lblRenda"), QStringLiteral("2.500,50"));
    EXPECT_EQ(r.value("LBLLimiteCredito"), QStringLiteral("1.000,00"));
    EXPECT_EQ(r.value("lblInativo"), QStringLiteral("Não"));
    EXPECT_EQ(r.value("LblReferencia0"), QStringLiteral("PADARIA"));
    // Nulls show nothing.
    EXPECT_EQ(r.value("lblPai"), QString());
    EXPECT_EQ(r.value("lblDataAdm"), QString());
    // Every label listed by rotulosCadastro must be present, even those left empty.
    for (const QString &rotulo : rotulosCadastro())
        EXPECT_TRUE(r.contains(rotulo)) << rotulo.toStdString();

    auto ninguem = lerCadastroCliente(db(), 55);
    ASSERT_TRUE(ninguem.ok());
    EXPECT_FALSE(ninguem->has_value());
}

TEST_P(ClientesTest, TheRecordWindowFillsItsDataLabelsAndThePhoto)
{
    const QString pasta = tempPath(QStringLiteral("fotos"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    QImage foto(4, 4, QImage::Format_RGB32);
    foto.fill(Qt::green);
    // With 12.png, 12.bmp and 120.png in the folder, fotoCliente must pick 12.bmp and must not
    // match 120; a code with no file gives an empty string.
    ASSERT_TRUE(foto.save(pasta + QStringLiteral("/12.png")));
    ASSERT_TRUE(foto.save(pasta + QStringLiteral("/12.bmp")));
    ASSERT_TRUE(foto.save(pasta + QStringLiteral("/120.png")));
    EXPECT_EQ(fotoCliente(pasta, 12), pasta + QStringLiteral("/12.bmp"));
    EXPECT_EQ(fotoCliente(pasta, 7), QString());
    settings->setValue(QStringLiteral("PathFotoCliente"), pasta);

    pdv::test::quandoModal(QStringLiteral("R_C_Clie"), [](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Cliente"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblNome"))->text(), QStringLiteral("JOSE DA SILVA"));
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblCPF"))->text(), QStringLiteral("123.456.789-09"));
        EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("lblCargo"))->text().isEmpty());
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Código:"));
        EXPECT_FALSE(w->findChild<QLabel *>(QStringLiteral("imgCliente"))->pixmap().isNull());
        // Enter closes the record.
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    // For a known customer no prompt is shown.
    mostrarCadastroCliente(ctx, 12);
    EXPECT_TRUE(prompter.shown.isEmpty());

    // An unknown customer: said, and the window opens empty.
    pdv::test::quandoModal(QStringLiteral("R_C_Clie"), [](QWidget *w) {
        EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("lblNome"))->text().isEmpty());
        EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("imgCliente"))->pixmap().isNull());
    });
    // Customer 55 is unknown: the prompter gets kNaoCadastrado and the window still opens, with
    // empty labels and no photo.
    mostrarCadastroCliente(ctx, 55);
    EXPECT_EQ(prompter.texts(), QStringList{R_C_Clie::kNaoCadastrado});
}

TEST_P(ClientesTest, TheHistoryWindowOpensForTheCustomer)
{
    conta(1, d(10, 1, 2025), d(11, 1, 2025));
    pdv::test::quandoModal(QStringLiteral("R_Hist_C"), [](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Histórico do Cliente"));
        EXPECT_EQ(w->findChild<QTableWidget *>(QStringLiteral("sp"))->rowCount(), 1);
        // The print button is not visible in this window.
        EXPECT_FALSE(w->findChild<QPushButton *>(QStringLiteral("cmdImprimir"))->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    });
    mostrarHistoricoCliente(ctx, 12);
}

PDV_DB_TEST_SUITE(ClientesTest);
