/*
 * Checks the order form of a recorded sale end to end. lerPedidoVenda reads the sale, seller,
 * customer, items and installments from the schema database, and Imprimir_Pedido chooses a form
 * from configuracao and writes it to the file behind the sale port. SetUp builds one database, a
 * TerminalSettings over a temporary ini, a heading file in the Banco folder and sale 42 with 14
 * items. Each test gets a fresh ImpressaoPedido from impressao(), so changes a test makes to
 * configuracao take effect. The printed bytes are read back from Impressoras/LPT1.txt under the
 * temporary folder.
 */
#include "documents/pedidoimpressao.h"

#include "platform/settingsstore.h"
#include "schemadbtest.h"

#include <QDir>
#include <QFile>

using namespace pdv;
using namespace pdv::documents;
using pdv::test::SchemaDbTest;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a port file that was
// never written reads as empty.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The order form of a recorded sale read from the database and printed on
// the sale port, on both engines.
class PedidoImpressaoTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        // The ini lives in the temporary folder, so no setting leaks between tests or onto the
        // machine.
        store = std::make_unique<SettingsStore>(tempPath(QStringLiteral("pdv.ini")));
        // The temporary root is also where the port files land, which is why printed is built with
        // tempPath.
        settings = std::make_unique<data::TerminalSettings>(*store, tempPath(QString()));
        // The folder must exist before the heading file is written below, because QFile does not
        // create missing folders.
        QDir().mkpath(tempPath(QStringLiteral("Banco")));
        // PathBanco is where Cabecalho_Pedido.cfg is looked for; TheSettingsChooseTheForm removes
        // that file to get kErroCabecalhoPedido.
        settings->setValue(QStringLiteral("PathBanco"), tempPath(QStringLiteral("Banco")));
        // The sale port LPT1: is written to Impressoras/LPT1.txt, which printed names.
        settings->setValue(QStringLiteral("Porta_venda"), QStringLiteral("LPT1:"));
        printed = tempPath(QStringLiteral("Impressoras/LPT1.txt"));
        QFile cabecalho(tempPath(QStringLiteral("Banco/Cabecalho_Pedido.cfg")));
        ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
        // Four lines, while the forms print only the first three, so QUARTA must never reach the
        // port.
        cabecalho.write("LOJA\nRUA\nFONE\nQUARTA LINHA\n");
        cabecalho.close();

        run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao) VALUES (3, 'ANA')"));
        run(QStringLiteral("INSERT INTO Cidade (Codigo, Cidade, Estado) VALUES (1, 'SANTOS', 'SP')"));
        // The doubled quote stores O'BRIEN. Tipo 'J' makes the form label the document fields CNPJ
        // and IE instead of CPF and RG.
        run(QStringLiteral(
            "INSERT INTO Cliente (Codigo, Nome, Tipo, CPF, RG, Fone, Endereco, Bairro, Cidade, Obs)"
            " VALUES (7, 'O''BRIEN', 'J', '12.345.678/0001-95', '99', '3333', 'RUA A', 'CENTRO', 1, '')"));
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Referencia) VALUES (10, 'CAFE', 'UN', 'R-1')"));
        // Valor is 80, but the form prints Total: 70,00, the sum of the 14 items of 5 each; the
        // date is bound as a parameter.
        run(QStringLiteral("INSERT INTO Venda (Codigo, Data, Cliente, Vendedor, Valor, Valor_Final, Valor_Dinheiro,"
                           " Valor_Cartao, Valor_Cliente, Cancelada) VALUES (42, ?, 7, 3, 80, 80, 50, 30, 0, 'N')"),
            {QStringLiteral("2026-12-13 10:00:00")});
        // Fourteen items, one more than the 13 slots on a page of the first model, so that form
        // takes two pages.
        for (int i = 1; i <= 14; ++i)
            run(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total,"
                               " Fator) VALUES (42, ?, 10, 1, 5, 5, 0)"),
                {i});
        // Parcela 2 is inserted first, so the reader has to order by Parcela for the earlier due
        // date to come first.
        run(QStringLiteral("INSERT INTO Venda_Pagamento (Venda, Parcela, Data_Vencimento, Valor) VALUES (42, 2, ?, 20),"
                           " (42, 1, ?, 10)"),
            {QStringLiteral("2027-01-13"), QStringLiteral("2026-12-20")});
        // Rules are drawn with this character, so they show up as 120 '=' in the bytes.
        configuracao.set(QStringLiteral("Caracter_Impressao_Linha"), QStringLiteral("="));
    }

    // hoje is a day after the sale, so the date printed can be told from the sale's own date;
    // operador appears only where a form prints the operator instead of the sale's seller.
    ImpressaoPedido impressao()
    {
        ImpressaoPedido i;
        // The struct holds pointers to the fixture's members, so the fixture must outlive every
        // ImpressaoPedido it returns.
        i.db = &db();
        i.config = &configuracao;
        i.settings = settings.get();
        i.hoje = QDate(2026, 12, 14);
        i.operador = QStringLiteral("BIA");
        return i;
    }

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    data::Configuracao configuracao;
    QString printed;
};

TEST_P(PedidoImpressaoTest, ReadsTheRecordedSale)
{
    Result<std::optional<PedidoVenda>> v = lerPedidoVenda(db(), 42);
    ASSERT_TRUE(v.ok()) << v.message().toStdString();
    ASSERT_TRUE(v->has_value());
    const PedidoVenda &p = **v;
    EXPECT_EQ(p.vendedorAbreviacao, QStringLiteral("ANA"));
    ASSERT_TRUE(p.cliente.has_value());
    EXPECT_EQ(p.cliente->nome, QStringLiteral("O'BRIEN"));
    EXPECT_EQ(p.cliente->cidade, QStringLiteral("SANTOS"));
    EXPECT_EQ(p.cliente->tipo, QStringLiteral("J"));
    EXPECT_EQ(p.itens.size(), 14);
    EXPECT_EQ(p.itens.first().referencia, QStringLiteral("R-1"));
    ASSERT_EQ(p.parcelas.size(), 2);
    EXPECT_EQ(p.parcelas.first().vencimento, QDate(2026, 12, 20)); // by Parcela
    EXPECT_EQ(p.data.date(), QDate(2026, 12, 13));

    // A sale that is not there is an ok result holding an empty optional, not an error.
    Result<std::optional<PedidoVenda>> nenhuma = lerPedidoVenda(db(), 43);
    ASSERT_TRUE(nenhuma.ok());
    EXPECT_FALSE(nenhuma->has_value());
}

TEST_P(PedidoImpressaoTest, EachPageIsAJobWithItsControls)
{
    ASSERT_TRUE(Imprimir_Pedido(impressao(), 42).ok());
    const QByteArray bytes = read(printed);
    // Two pages of the first model, each starting with the condensed
    // heading; the heading file's fourth line is never printed.
    EXPECT_EQ(bytes.count("\x0fLOJA\r\n\x0fRUA\r\n\x0f"
                          "FONE\r\n"),
              2);
    EXPECT_FALSE(bytes.contains("QUARTA"));
    EXPECT_TRUE(bytes.contains("\x1bGCliente: 7-O'BRIEN    CNPJ: 12.345.678/0001-95   IE: 99  Fone: 3333\x1bH\r\n"));
    EXPECT_TRUE(bytes.contains("Total: 70,00\x1bH\r\n"));
    EXPECT_TRUE(bytes.contains("Dinheiro: 50,00/Cartao: 30,00\r\n"));
    EXPECT_TRUE(bytes.contains(QByteArray(120, '=')));
    // The condensed and emphasis controls take no column, so they are stripped before each line's
    // width is checked against 120.
    for (const QByteArray &linha : bytes.split('\n')) {
        QByteArray visivel = linha;
        visivel.replace("\x1bG", "").replace("\x1bH", "").replace("\x0f", "").replace("\r", "");
        EXPECT_LE(visivel.size(), 120);
    }
}

TEST_P(PedidoImpressaoTest, TheSettingsChooseTheForm)
{
    // Nothing for sale 0 or a sale that is not there.
    ASSERT_TRUE(Imprimir_Pedido(impressao(), 0).ok());
    ASSERT_TRUE(Imprimir_Pedido(impressao(), 99).ok());
    EXPECT_TRUE(read(printed).isEmpty());

    configuracao.set(QStringLiteral("Modelo_Pedido"), QStringLiteral("Modelo 2"));
    configuracao.set(QStringLiteral("Impressora_Pedido"), QStringLiteral("0"));
    ASSERT_TRUE(Imprimir_Pedido(impressao(), 42).ok());
    // Data Emissao shows the print day from impressao(), and Data Vencimento shows the first
    // installment's due date.
    EXPECT_TRUE(read(printed).contains("Data Emissao: 14/12/2026          Data Vencimento: 20/12/2026\x1bH"));
    // The second model prints the operator from impressao(), not the seller ANA stored on the
    // sale.
    EXPECT_TRUE(read(printed).contains("Vendedor: BIA\r\n"));

    // Impressora_Pedido 1: the page report, whatever the model.
    configuracao.set(QStringLiteral("Impressora_Pedido"), QStringLiteral("1"));
    ImpressaoPedido i = impressao();
    qint64 grafico = 0;
    // With Impressora_Pedido 1 the read sale is handed to this callback, and its code is recorded
    // to show the right sale reached it.
    i.grafico = [&](const PedidoVenda &v) {
        grafico = v.codigo;
        return Status();
    };
    ASSERT_TRUE(Imprimir_Pedido(i, 42).ok());
    EXPECT_EQ(grafico, 42);

    // No heading file: the form is not printed and the caller is told.
    configuracao.set(QStringLiteral("Impressora_Pedido"), QStringLiteral("0"));
    // Without the heading file, Imprimir_Pedido fails with kErroCabecalhoPedido and prints no
    // form.
    QFile::remove(tempPath(QStringLiteral("Banco/Cabecalho_Pedido.cfg")));
    const Status semCabecalho = Imprimir_Pedido(impressao(), 42);
    EXPECT_FALSE(semCabecalho.ok());
    EXPECT_EQ(semCabecalho.message(), kErroCabecalhoPedido);
}

// Runs each TEST_P above once for every engine the suite is set up with.
PDV_DB_TEST_SUITE(PedidoImpressaoTest);
