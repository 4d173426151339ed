// Cancelling the sale in progress (the fiscal coupon, the text printer's
// line, the cancellation row, the emptied sale), the data side of a new
// sale and the payment-plan summary.

#include "fiscal/fiscalprinter.h"
#include "gravacaotest.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"

#include "recordingwaiter.h"

#include <QFile>

using namespace pdv;
using namespace pdv::sale;

namespace {

// A fiscal printer that answers the coupon cancellation as told.
class ImpressoraCancela final : public fiscal::FiscalPrinter {
public:
    // The base printer is built from three empty arguments; a cancellation reaches this override,
    // which records the request and answers with resposta.
    ImpressoraCancela() : FiscalPrinter({}, {}, {}) {}
    fiscal::FiscalResult Cancela_Cupom(fiscal::CancelScope scope) override
    {
        // Kept in call order, so a test can check that the coupon was cancelled and with which
        // scope; an empty list means the fiscal printer was never asked.
        chamadas << scope;
        return resposta;
    }
    fiscal::FiscalResult resposta = fiscal::FiscalResult::done();
    QList<fiscal::CancelScope> chamadas;
};

class CancelamentoTest : public pdv::test::GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        store = std::make_unique<SettingsStore>(pasta.filePath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<data::TerminalSettings>(*store, pasta.path());
        // With the sale port set to LPT1:, the text printer's output is expected in
        // Impressoras/LPT1.txt under the folder, which lido() reads back.
        settings->setValue(QStringLiteral("Porta_venda"), QStringLiteral("LPT1:"));
        impresso = pasta.filePath(QStringLiteral("Impressoras/LPT1.txt"));
        sessao.terminal = 1;
        sessao.tabelaVenda = tabelas.venda;
        sessao.tabelaImpressao = tabelas.impressao;
        // Every session field starts filled so the first test can see a cancellation clear each
        // one.
        sessao.vendaEmAndamento = true;
        sessao.mesaOuPedido = QStringLiteral("12");
        sessao.orcamento = QStringLiteral("900");
        sessao.ordemServico = QStringLiteral("800");
        sessao.clientePredefinido = 55;
        servicos.fiscal = &impressora;
        servicos.settings = settings.get();
        servicos.waiter = &waiter;
        servicos.clock = &clock;
        // Two work-table rows worth 2 × 5 + 1 × 8 = 18, the total cancelamento() declares;
        // contar(tabelas.venda) sees 2 until a cancellation empties the table.
        item(10, 2, 5);
        item(20, 1, 8);
    }

    // Terminal 1, operator 7, total 18, ticket printing on; in these tests tipo picks the path,
    // "M" for the text printer and "F" for the fiscal one.
    CancelamentoVenda cancelamento(const QString &tipo) const
    {
        CancelamentoVenda c;
        c.terminal = 1;
        c.operador = 7;
        c.total = 18;
        c.tipoDocumento = tipo;
        c.impressaoTicket = true;
        // A single 0x0F byte; the first test expects every line sent to the text printer to begin
        // with it.
        c.condensado = QByteArray(1, '\x0f');
        c.saltos = 2;
        return c;
    }

    // A missing or unreadable file gives an empty array, so "nothing printed" and "no file" read
    // the same.
    QByteArray lido() const
    {
        QFile f(impresso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    QString impresso;
    data::Sessao sessao;
    ImpressoraCancela impressora;
    RecordingWaiter waiter;
    ServicosCancelamento servicos;
};

TEST_P(CancelamentoTest, VendaEmImpressoraDeTextoImprimeALinhaDeCancelamento)
{
    Result<VendaCancelada> r = Cancelar_Venda(db(), sessao, cancelamento(QStringLiteral("M")), servicos);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_TRUE(r->aviso.isEmpty());
    // Three lines holding only the condensado byte, then the message line, then two bare line
    // ends, one for each of saltos = 2.
    EXPECT_EQ(lido(), QByteArray("\x0f\r\n\x0f\r\n\x0f\r\n\x0f***  CUPOM ACIMA CANCELADO ***\r\n\r\n\r\n"));
    EXPECT_TRUE(impressora.chamadas.isEmpty());
    // One cancellation row: terminal 1, till 12 from the shared fixture data, the fixed clock's
    // date and the 18 of the request.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PDV, Caixa, Data, Valor_Total FROM Caixa_Movimentacao_PDV_Cancelamentos")),
              QStringList{QStringLiteral("1|12|2025-03-01|18")});
    EXPECT_EQ(contar(tabelas.venda), 0);
    EXPECT_FALSE(sessao.vendaEmAndamento);
    EXPECT_TRUE(sessao.mesaOuPedido.isEmpty());
    EXPECT_TRUE(sessao.orcamento.isEmpty());
    EXPECT_TRUE(sessao.ordemServico.isEmpty());
    EXPECT_EQ(sessao.clientePredefinido, 0);
}

TEST_P(CancelamentoTest, CupomFiscalAbertoECanceladoNaImpressora)
{
    CancelamentoVenda c = cancelamento(QStringLiteral("F"));
    // With this fiscal model the coupon is cancelled with the DuringSale scope, and the
    // cancellation asks the waiter for one pause of 2000.
    c.modeloFiscal = QStringLiteral("daruma fs345");
    ASSERT_TRUE(Cancelar_Venda(db(), sessao, c, servicos).ok());
    EXPECT_EQ(impressora.chamadas, QList<fiscal::CancelScope>{fiscal::CancelScope::DuringSale});
    EXPECT_EQ(waiter.waits, QList<int>{2000});
    EXPECT_TRUE(lido().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("Caixa_Movimentacao_PDV_Cancelamentos")), 1);
}

TEST_P(CancelamentoTest, SemCupomAbertoNadaVaiAImpressoraFiscal)
{
    // A recalled table was never sold on the printer; printed at the end, neither.
    CancelamentoVenda mesa = cancelamento(QStringLiteral("F"));
    // temMesa marks the recalled-table case, so the fiscal printer must not be asked.
    mesa.temMesa = true;
    ASSERT_TRUE(Cancelar_Venda(db(), sessao, mesa, servicos).ok());
    // The first cancellation emptied the work table, so a row is added back before the second one.
    item(10, 1, 5);
    CancelamentoVenda noFim = cancelamento(QStringLiteral("F"));
    // With impressaoTicket off no coupon was opened, so again there is no fiscal call, yet a row
    // is still written.
    noFim.impressaoTicket = false;
    ASSERT_TRUE(Cancelar_Venda(db(), sessao, noFim, servicos).ok());
    EXPECT_TRUE(impressora.chamadas.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("Caixa_Movimentacao_PDV_Cancelamentos")), 2);
}

TEST_P(CancelamentoTest, ImpressoraFiscalQueRecusaMantemAVenda)
{
    // The printer's refusal becomes the failure's message and nothing is undone: both work rows
    // stay, no cancellation row is written and the sale is still in progress.
    impressora.resposta = fiscal::FiscalResult::trouble(QStringLiteral("Impressora sem papel"));
    Result<VendaCancelada> r = Cancelar_Venda(db(), sessao, cancelamento(QStringLiteral("F")), servicos);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.message(), QStringLiteral("Impressora sem papel"));
    EXPECT_EQ(contar(tabelas.venda), 2);
    EXPECT_EQ(contar(QStringLiteral("Caixa_Movimentacao_PDV_Cancelamentos")), 0);
    EXPECT_TRUE(sessao.vendaEmAndamento);
}

TEST_P(CancelamentoTest, ImpressoraDeTextoQueFalhaSoAvisa)
{
    // Port LPT9: is mapped below to a path under a plain file, so the text printer cannot be
    // opened.
    settings->setValue(QStringLiteral("Porta_venda"), QStringLiteral("LPT9:"));
    // The port's folder is a file: the port cannot open.
    QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    settings->setValue(QStringLiteral("Dispositivo_LPT9"), pasta.filePath(QStringLiteral("arquivo/porta")));
    Result<VendaCancelada> r = Cancelar_Venda(db(), sessao, cancelamento(QStringLiteral("M")), servicos);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // The print error only becomes a warning; the row is written and the work table emptied as on
    // a good print.
    EXPECT_TRUE(r->aviso.startsWith(QStringLiteral("Erro ao Imprimir: "))) << r->aviso.toStdString();
    EXPECT_EQ(contar(QStringLiteral("Caixa_Movimentacao_PDV_Cancelamentos")), 1);
    EXPECT_EQ(contar(tabelas.venda), 0);
}

TEST_P(CancelamentoTest, StringPagamentosUmaLinhaPorPlano)
{
    // The third plan has no Forma_Pagamento_Dias rows and still gets its own line.
    run(QStringLiteral("INSERT INTO Forma_Pagamento (Codigo, Descricao, Tipo, Valor) VALUES "
                       "(1, 'A VISTA', 0, 0), (2, '30/60 DIAS', 1, 10), (3, 'SEM PRAZOS CADASTRADOS AINDA', 2, 10)"));
    run(QStringLiteral("INSERT INTO Forma_Pagamento_Dias (Codigo, Dias, Porcentagem) VALUES (1, 0, 100), (2, 30, 50),"
                       " (2, 60, 50)"));
    Result<QString> s = String_Pagamentos(db(), 100, 5);
    ASSERT_TRUE(s.ok()) << s.message().toStdString();
    // Descriptions are cut to 25 characters ("SEM PRAZOS CADASTRADOS AINDA" loses "NDA") and
    // padded so each "R$" starts in column 29; lines are joined by CRLF with none after the last.
    EXPECT_EQ(*s,
              QStringLiteral("A VISTA                     R$ 95,00\r\n"
                             "30/60 DIAS                  R$ 55,00\r\n"
                             "SEM PRAZOS CADASTRADOS AI   R$ 90,00"));
}

PDV_DB_TEST_SUITE(CancelamentoTest);

} // namespace
