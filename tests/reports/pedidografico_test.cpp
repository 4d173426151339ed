/*
 * Exercises the order-form report end to end against a scratch database. The terminal settings
 * point at a temporary folder holding a header file, a decoy text file and a PNG logo, and the
 * shop and sale rows are inserted. A sale document is then built in memory. lerPedidoGrafico
 * gathers all of this into a PedidoGrafico, htmlPedidoGrafico turns that into HTML, which is read
 * back as plain text through QTextDocument, and gravarPedidoPdf writes the same data to a PDF. The
 * three calls run in that order, each consuming the previous result.
 */
#include "reports/pedidografico.h"

#include "data/configuracao.h"
#include "platform/settingsstore.h"
#include "schemadbtest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextDocument>

using namespace pdv;
using namespace pdv::reports;
using pdv::test::SchemaDbTest;

// The order form's page report: what it reads and what it shows.
class PedidoGraficoTest : public SchemaDbTest {};

TEST_P(PedidoGraficoTest, TheFormShowsTheSaleItsInstallmentsAndPaymentsAndBecomesAPdf)
{
    SettingsStore store(tempPath(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, tempPath(QString()));
    QDir().mkpath(tempPath(QStringLiteral("Banco")));
    // PathBanco is where the report looks for Cabecalho_Pedido.cfg and the logo, so it must name
    // the folder created just above before the report is read.
    settings.setValue(QStringLiteral("PathBanco"), tempPath(QStringLiteral("Banco")));
    QFile cabecalho(tempPath(QStringLiteral("Banco/Cabecalho_Pedido.cfg")));
    ASSERT_TRUE(cabecalho.open(QIODevice::WriteOnly));
    cabecalho.write("RUA DAS FLORES, 10\nFONE 3333-4444\n");
    cabecalho.close();
    // "1.txt" is not a picture: the logo is the PNG.
    QFile falso(tempPath(QStringLiteral("Banco/1.txt")));
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    falso.write("texto");
    falso.close();
    // A real image saved as 1.png next to the text file named 1.txt; the later endsWith("1.png")
    // check shows the reader chose the picture, not the first file sharing the stem.
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(tempPath(QStringLiteral("Banco/1.png"))));
    // The markup-like name is stored literally; the checks want it back verbatim in the struct and
    // in the plain text, so the HTML must show it as text rather than render it as bold tags.
    run(QStringLiteral("INSERT INTO Empresa (Codigo, Fantasia) VALUES (1, 'LOJA <B>OA</B>')"));
    run(QStringLiteral("INSERT INTO Venda (Codigo, Volumes) VALUES (42, 3)"));

    data::Configuracao config;
    config.set(QStringLiteral("Imprimir_Cabecalho_Pedido"), QStringLiteral("S"));
    config.set(QStringLiteral("Casas_Decimais_Valor"), QStringLiteral("2"));
    documents::PedidoVenda v;
    v.codigo = 42;
    v.data = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    v.nomeCliente = QStringLiteral("MARIA");
    v.vendedorAbreviacao = QStringLiteral("ANA");
    v.valor = v.valorFinal = 30;
    v.dinheiro = 10;
    v.crediario = 20;
    // The braces fill the item by position; the two empty slots and the zero stay unset, and
    // quantity 2 times unit 15 gives the total 30 that the form prints as "30,00" with
    // Casas_Decimais_Valor at 2.
    v.itens << documents::ItemPedido{10, QStringLiteral("CAFE"),         QStringLiteral("UN"), {}, {}, 2, 15, 30,
                                     0,  QStringLiteral("MOIDO NA HORA")};
    v.parcelas << documents::ParcelaPedido{1, QDate(2027, 1, 13), 20};

    Result<PedidoGrafico> p = lerPedidoGrafico(db(), config, settings, v);
    ASSERT_TRUE(p.ok()) << p.message().toStdString();
    EXPECT_EQ(p->fantasia, QStringLiteral("LOJA <B>OA</B>"));
    EXPECT_EQ(p->volumes, 3);
    EXPECT_TRUE(p->logo.endsWith(QStringLiteral("1.png"))) << p->logo.toStdString();

    QTextDocument doc;
    // Parsing the HTML means the checks see what a reader sees, not tags; the padded strings below
    // therefore test the column alignment of the installment and payment lines in the laid-out
    // text.
    doc.setHtml(htmlPedidoGrafico(*p));
    const QString texto = doc.toPlainText();
    for (const char *esperado : {"LOJA <B>OA</B>", "RUA DAS FLORES, 10", "Pedido: 42", "13/12/2026", "MARIA", "CAFE",
                                 "MOIDO NA HORA", "30,00", "Volumes: 3", "Vendedor: ANA",
                                 "     1     13/01/2027               20,00", "   Dinheiro        :           10,00",
                                 "   À Prazo         :           20,00", "   Total Final     :           30,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // Without the heading setting, no shop name nor logo.
    p->mostrarCabecalho = false;
    doc.setHtml(htmlPedidoGrafico(*p));
    EXPECT_FALSE(doc.toPlainText().contains(QStringLiteral("LOJA")));

    // Only the first bytes are checked, because a PDF file begins with "%PDF".
    const QString pdf = tempPath(QStringLiteral("pedido.pdf"));
    ASSERT_TRUE(gravarPedidoPdf(*p, pdf).ok());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
}

// Instantiates the TEST_P cases above for the database parameters the suite macro supplies.
PDV_DB_TEST_SUITE(PedidoGraficoTest);
