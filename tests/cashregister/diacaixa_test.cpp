/*
 * Builds one fixed trading day on register 1 and checks every view of it against the text report.
 * The views are the DiaCaixa tables, the per-sale list, the chart figures, the one-page PDF, the
 * XLSX workbook and the register screen with its charts window and printing. diaInteiro writes the
 * day through the CaixaTest helpers and fechar closes it at kEmitido. dia then reads it back
 * through lerDiaCaixa with fixed options. textosEsperados and emOrdem turn the tables into strings
 * and check that a document shows them in order.
 */
#include "telatest.h"

#include "cashregister/graficoscaixa.h"
#include "cashregister/janelagraficos.h"
#include "cashregister/movimento.h"
#include "cashregister/paginacaixa.h"
#include "cashregister/saida.h"
#include "ui/fields.h"

#include "documentos.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>

using namespace pdv;
using namespace pdv::cashregister;
using pdv::test::Celula;

namespace {

// The day's closing time, on the fixed clock.
const QDateTime kEmitido(QDate(2007, 3, 6), QTime(22, 30, 0));

} // namespace

// One fixed day: an opening of 50,00; sales in every form at different
// hours, one with change; a withdrawal and a supply; a sale cancelled before
// it was paid; the drawer counted short in cash and over in cheques.
class DiaCaixaTest : public pdv::test::TelaCaixaTest {
protected:
    qint64 vendaAs(qint64 codigo, qint64 caixa, const QTime &hora, const QList<QPair<int, double>> &pagamentos,
                   double troco = 0, qint64 cartao = 0)
    {
        // venda stamps every ledger row at 12:00. This update moves the sale's rows, change
        // included, to the given hour so the by-hour chart spreads out; the Venda row itself keeps
        // 12:00.
        venda(codigo, caixa, pagamentos, troco, cartao);
        run(QStringLiteral("UPDATE Caixa_Movimentacao_PDV SET Data = ? WHERE Venda = ?"),
            {QDateTime(QDate(2007, 3, 6), hora), codigo});
        return codigo;
    }

    qint64 diaInteiro()
    {
        // The Empresa row supplies the store name and CNPJ shown in the report headers.
        run(QStringLiteral("INSERT INTO Empresa (Codigo, Razao_Social, Fantasia, CNPJ, Fone) "
                           "VALUES (1, 'Mercadinho Boa Vista Ltda', 'Mercadinho Boa Vista', '12.345.678/0001-90', "
                           "'(11) 5555-0101')"));
        const qint64 caixa = abrir({50, 0, 0, 0, 0, 0});
        // Sale totals are 80 (100 less 20 change), 100, 200, 50, 30, 120 and 45.5, which add to
        // 625.50. By hour that is 09h 80, 10h 300, 14h 80 and 16h 165.5.
        vendaAs(1001, caixa, QTime(9, 15), {{forma::Dinheiro, 100}}, 20);
        vendaAs(1002, caixa, QTime(10, 30), {{forma::Cartao, 80}, {forma::Dinheiro, 20}}, 0, 1);
        vendaAs(1003, caixa, QTime(10, 45), {{forma::APrazo, 200}});
        vendaAs(1004, caixa, QTime(14, 10), {{forma::ChequeVista, 50}});
        vendaAs(1005, caixa, QTime(14, 20), {{forma::Ticket, 30}});
        vendaAs(1006, caixa, QTime(16, 5), {{forma::ChequePrazo, 120}});
        vendaAs(1007, caixa, QTime(16, 40), {{forma::Cartao, 45.5}}, 0, 2);
        // A cancellation of 15.9 at 13:00 with no sale row, so it shows only in the cancellations
        // section.
        run(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV_Cancelamentos (PDV, Caixa, Data, Valor_Total) "
                           "VALUES (1, ?, ?, 15.9)"),
            {caixa, quando(13, 0)});
        mover(5, forma::Dinheiro, 30); // withdrawal
        mover(6, forma::Dinheiro, 10); // supply
        return caixa;
    }

    void fechar(const Valores &contados)
    {
        // An assertion here returns only from fechar, so the calling test carries on after a
        // failed closing.
        auto feito = Fechar_Caixa(db(), fechamento(contados, kEmitido));
        ASSERT_TRUE(feito.ok()) << feito.message().toStdString();
    }

    static OpcoesRelatorio opcoes()
    {
        // Credit sales are left out, while cancellations and register totals are shown; the
        // expected titles and figures below depend on these choices.
        OpcoesRelatorio o;
        o.considerarCrediario = false;
        o.exibirCancelamentos = true;
        o.mostrarTotaisCaixa = true;
        return o;
    }

    DiaCaixa dia(qint64 caixa)
    {
        auto d = lerDiaCaixa(db(), 1, caixa, opcoes(), kEmitido);
        EXPECT_TRUE(d.ok()) << d.message().toStdString();
        // A failed read yields an empty DiaCaixa, so the calling test fails on its own checks
        // instead of crashing.
        return d.ok() ? *d : DiaCaixa{};
    }

    // Every title, name and figure of the report, in the order the page
    // shows them; an empty section is its title and "sem movimento".
    static QStringList textosEsperados(const DiaCaixa &d)
    {
        QStringList out;
        for (const TabelaRelatorio &t : d.tabelas) {
            if (!t.titulo.isEmpty())
                out << t.titulo;
            // Untitled tables add only their lines. A titled empty table adds its title and "sem
            // movimento" instead of lines. Names are trimmed before they are looked up.
            if (!t.titulo.isEmpty() && t.vazia()) {
                out << QStringLiteral("sem movimento");
                continue;
            }
            for (const LinhaTabela &l : t.linhas)
                out << l.nome.trimmed() << dinheiro(l.valor);
        }
        return out;
    }

    // Each of `textos` found in `em` after the one before it.
    static void emOrdem(const QString &em, const QStringList &textos)
    {
        // Each search starts just past the previous match. For example, "AB" then "A" in "ABA"
        // matches at 0 and then at 2. An assertion failure returns from emOrdem only, so the texts
        // after it go unchecked.
        qsizetype desde = 0;
        for (const QString &t : textos) {
            const qsizetype achado = em.indexOf(t, desde);
            ASSERT_GE(achado, 0) << "\"" << t.toStdString() << "\" not after position " << desde << " in:\n"
                                 << em.mid(desde).toStdString();
            desde = achado + t.size();
        }
    }
};

TEST_P(DiaCaixaTest, TheDayAsTablesSalesAndChartFigures)
{
    const qint64 caixa = diaInteiro();
    const DiaCaixa d = dia(caixa);
    EXPECT_EQ(d.loja, QStringLiteral("Mercadinho Boa Vista"));
    EXPECT_EQ(d.operador, QStringLiteral("ANA - Ana Souza"));
    EXPECT_EQ(d.abertura, quando(8, 0));
    EXPECT_FALSE(d.fechamento.has_value());
    EXPECT_FALSE(d.contado.has_value());

    // The sections are the text report's, value for value.
    QList<double> doTexto, dasTabelas;
    for (const LinhaRelatorio &l : d.relatorio.todas())
        if (l.temValor())
            doTexto << l.valor;
    for (const TabelaRelatorio &t : d.tabelas)
        for (const LinhaTabela &l : t.linhas)
            dasTabelas << l.valor;
    // The tables must carry every valued line of the text report, in the same order.
    EXPECT_EQ(dasTabelas, doTexto);
    QStringList titulos;
    for (const TabelaRelatorio &t : d.tabelas)
        titulos << t.titulo;
    // Ten tables, three of them untitled. tabelasEsquerda says the first three go in the left
    // column.
    EXPECT_EQ(
        titulos,
        (QStringList{QStringLiteral("ABERTURA"), QStringLiteral("VENDAS"), QStringLiteral("RECEBIMENTO DE CLIENTE"),
                     QStringLiteral("RECEBIMENTO EM CARTÕES"), QStringLiteral("TROCA"), QString(), QString(),
                     QStringLiteral("MOVIMENTAÇÕES"), QString(), QStringLiteral("TOTAL POR FORMA")}));
    EXPECT_EQ(d.tabelasEsquerda, 3);
    EXPECT_TRUE(d.tabelas[4].vazia()); // TROCA
    EXPECT_FALSE(d.tabelas[1].vazia());

    // The sales one by one: payments less change, the first payment's time.
    ASSERT_EQ(d.vendas.size(), 7);
    EXPECT_EQ(d.vendas[0].numero, 1001);
    EXPECT_EQ(d.vendas[0].hora, quando(9, 15));
    EXPECT_EQ(d.vendas[0].operador, QStringLiteral("ANA"));
    // 1001 is worth 100 less 20 change, and its time is the first payment's 09:15.
    EXPECT_DOUBLE_EQ(d.vendas[0].valor, 80);
    EXPECT_EQ(d.vendas[1].formas, (QStringList{QStringLiteral("Cartão"), QStringLiteral("Dinheiro")}));
    EXPECT_DOUBLE_EQ(d.vendas[1].valor, 100);

    // Charts: by hour they add up to the sales' TOTAL, by form they are the
    // VENDAS lines with a value.
    double porHora = 0;
    QStringList horas;
    for (const Fatia &f : d.vendasPorHora) {
        horas << f.nome;
        porHora += f.valor;
    }
    EXPECT_EQ(
        horas,
        (QStringList{QStringLiteral("09h"), QStringLiteral("10h"), QStringLiteral("14h"), QStringLiteral("16h")}));
    // Comparing formatted money avoids floating-point differences in the 625.50 sum.
    EXPECT_EQ(dinheiro(porHora), dinheiro(d.tabelas[1].linhas.last().valor)); // VENDAS TOTAL
    EXPECT_EQ(dinheiro(porHora), QStringLiteral("625,50"));
    ASSERT_EQ(d.vendasPorForma.size(), 6);
    EXPECT_EQ(d.vendasPorForma[0].nome, QStringLiteral("Dinheiro"));
    // By form, cash is the gross 100 + 20 = 120 paid in; change is not subtracted here.
    EXPECT_DOUBLE_EQ(d.vendasPorForma[0].valor, 120);
}

TEST_P(DiaCaixaTest, ThePdfIsOnePageWithEveryFigureOfTheTextReport)
{
    const qint64 caixa = diaInteiro();
    // The expected values are read before closing so they can be compared with what the closed day
    // still reports.
    auto esperado = Get_Valores(db(), 1, caixa);
    ASSERT_TRUE(esperado.ok());
    Valores contados = *esperado;
    // The drawer is 2.35 short in cash and 10 over in form 2, giving differences of -2,35 and
    // +10,00 on the PDF.
    contados[0] -= 2.35; // cash short
    contados[1] += 10; // a cheque more
    fechar(contados);

    const DiaCaixa d = dia(caixa);
    ASSERT_TRUE(d.contado.has_value());
    EXPECT_EQ(d.esperado, *esperado); // the closing's rows are not expected money
    ASSERT_TRUE(d.fechamento.has_value());
    const QString arquivo = tempPath(QStringLiteral("dia.pdf"));
    ASSERT_TRUE(gravarPdfCaixa(arquivo, d).ok());
    EXPECT_EQ(pdv::test::paginasPdf(arquivo), 1);

    const QString texto = pdv::test::textoPdf(arquivo);
    ASSERT_FALSE(texto.isEmpty());
    // The header must show the store, CNPJ, page title, terminal and register, operator, the
    // period from opening to kEmitido and the number of sales, in that order.
    emOrdem(texto,
            {QStringLiteral("Mercadinho Boa Vista"), QStringLiteral("CNPJ 12.345.678/0001-90"), kTituloPagina,
             QStringLiteral("PDV 01 · Caixa %1").arg(caixa), QStringLiteral("Operador: ANA - Ana Souza"),
             QStringLiteral("Período: 06/03/2007 08:00 a 22:30"), QStringLiteral("Vendas: 7")});
    emOrdem(texto, textosEsperados(d));
    // The drawer: form, expected, counted, difference.
    emOrdem(texto,
            {QStringLiteral("CONFERÊNCIA DA GAVETA"), QStringLiteral("Dinheiro"), dinheiro((*esperado)[0]),
             dinheiro(contados[0]), QStringLiteral("-2,35"), QStringLiteral("Cheque à Vista"), dinheiro((*esperado)[1]),
             dinheiro(contados[1]), QStringLiteral("+10,00"), QStringLiteral("TOTAL")});
    emOrdem(texto, {kTituloVendasPorHora, QStringLiteral("09h"), QStringLiteral("16h")});
    emOrdem(texto, {QStringLiteral("Emitido em 06/03/2007 22:30:00"), QStringLiteral("Página 1 de 1")});
}

TEST_P(DiaCaixaTest, TheWorkbookHoldsTheSummaryAndEverySaleAsNumbers)
{
    const qint64 caixa = diaInteiro();
    auto esperado = Get_Valores(db(), 1, caixa);
    ASSERT_TRUE(esperado.ok());
    Valores contados = *esperado;
    contados[0] -= 2.35;
    fechar(contados);
    const DiaCaixa d = dia(caixa);
    TextosInformados textos;
    for (int i = 0; i < kFormas; ++i)
        textos[i] = dinheiro(contados[i]);
    const QString arquivo = tempPath(QStringLiteral("dia.xlsx"));
    // The counted values are passed as the texts the operator typed, formatted as money.
    ASSERT_TRUE(exportarXlsxDia(arquivo, kTituloTela, d, textos).ok());

    // The summary: every line of the text report, its value a number.
    const QMap<QString, Celula> resumo = pdv::test::celulasXlsx(arquivo, 1);
    QList<QPair<QString, double>> linhas;
    // Sheet 1 cells are keyed like "B5". Each numeric cell in column B is paired with the label in
    // column A of the same row.
    for (auto it = resumo.cbegin(); it != resumo.cend(); ++it)
        if (it.key().startsWith(QLatin1Char('B')) && !it->texto)
            linhas << qMakePair(resumo.value(QLatin1Char('A') + it.key().mid(1)).valor, it->valor.toDouble());
    QList<QPair<QString, double>> doTexto;
    // TotalEm lines appear in the sheet as "TOTAL EM " plus the upper-cased name, with values
    // rounded to two places.
    for (const LinhaRelatorio &l : d.relatorio.todas())
        if (l.temValor())
            doTexto << qMakePair(l.tipo == LinhaRelatorio::Tipo::TotalEm
                                     ? QStringLiteral("TOTAL EM ") + l.nome.toUpper()
                                     : l.nome.trimmed(),
                                 ui::Arredondar(l.valor, 2));
    for (const auto &linha : doTexto)
        EXPECT_TRUE(linhas.contains(linha)) << linha.first.toStdString() << " " << linha.second;
    // Below them the drawer: expected, counted and the difference.
    bool gaveta = false;
    // The drawer row is one with a cell reading Dinheiro and a column-D cell: B is expected, D is
    // counted and E is the difference.
    for (auto it = resumo.cbegin(); it != resumo.cend(); ++it) {
        if (it->valor != QLatin1String("Dinheiro") || !resumo.contains(QLatin1Char('D') + it.key().mid(1)))
            continue;
        const QString n = it.key().mid(1);
        gaveta = true;
        EXPECT_DOUBLE_EQ(resumo.value(QLatin1Char('B') + n).valor.toDouble(), (*esperado)[0]);
        EXPECT_DOUBLE_EQ(resumo.value(QLatin1Char('D') + n).valor.toDouble(), ui::Arredondar(contados[0], 2));
        EXPECT_DOUBLE_EQ(resumo.value(QLatin1Char('E') + n).valor.toDouble(), -2.35);
    }
    EXPECT_TRUE(gaveta);

    // The sales: number, time, operator, forms, value; then their total,
    // which is the text report's VENDAS TOTAL.
    const QMap<QString, Celula> vendas = pdv::test::celulasXlsx(arquivo, 2);
    // Sheet 2 has headers in row 1, the seven sales in rows 2 to 8 with D3 being sale 1002's
    // forms, and the total in row 9.
    EXPECT_EQ(vendas.value(QStringLiteral("A1")).valor, QStringLiteral("Número"));
    EXPECT_EQ(vendas.value(QStringLiteral("E1")).valor, QStringLiteral("Valor"));
    EXPECT_EQ(vendas.value(QStringLiteral("A2")).valor, QStringLiteral("1001"));
    EXPECT_FALSE(vendas.value(QStringLiteral("A2")).texto);
    // 06/03/2007 09:15 as a spreadsheet date.
    EXPECT_NEAR(vendas.value(QStringLiteral("B2")).valor.toDouble(), 39147 + (9 * 60 + 15) / 1440.0, 1e-6);
    EXPECT_EQ(vendas.value(QStringLiteral("C2")).valor, QStringLiteral("ANA"));
    EXPECT_EQ(vendas.value(QStringLiteral("D3")).valor, QStringLiteral("Cartão, Dinheiro"));
    EXPECT_DOUBLE_EQ(vendas.value(QStringLiteral("E2")).valor.toDouble(), 80);
    EXPECT_DOUBLE_EQ(vendas.value(QStringLiteral("E8")).valor.toDouble(), 45.5);
    EXPECT_EQ(vendas.value(QStringLiteral("A9")).valor, QStringLiteral("TOTAL"));
    EXPECT_FALSE(vendas.value(QStringLiteral("E9")).texto);
    EXPECT_EQ(dinheiro(vendas.value(QStringLiteral("E9")).valor.toDouble()),
              dinheiro(d.tabelas[1].linhas.last().valor));
}

TEST_P(DiaCaixaTest, TheScreenShowsTheChartsAndPrintsTheDaysPage)
{
    diaInteiro();
    configurar({{QStringLiteral("Impressao_Caixa"), QStringLiteral("laser")}});
    QStringList paginasDia;
    // The print hook writes each day page as its own PDF (dia0.pdf, dia1.pdf and so on) and
    // records the path, so the count shows how many pages were printed.
    deps.imprimirPaginaDia = [&](const DiaCaixa &d) -> Result<QString> {
        const QString arquivo = tempPath(QStringLiteral("dia%1.pdf").arg(paginasDia.size()));
        if (Status s = gravarPdfCaixa(arquivo, d); !s)
            return s.error();
        paginasDia << arquivo;
        return arquivo;
    };
    abrirTela();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdGraficos")), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *janela = tela->findChild<JanelaGraficos *>(JanelaGraficos::kNome);
    ASSERT_NE(janela, nullptr) << textosMostrados().join(QLatin1Char('|')).toStdString()
                               << " focus: " << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_TRUE(janela->isVisible());
    const auto barras = janela->porHora()->chart()->series();
    ASSERT_EQ(barras.size(), 1);
    // There is one bar set with a bar per hour that had sales, so four bars: 80 at 09h and 100 +
    // 200 = 300 at 10h.
    const QBarSet *conjunto = static_cast<QBarSeries *>(barras.first())->barSets().first();
    ASSERT_EQ(conjunto->count(), 4);
    EXPECT_DOUBLE_EQ(conjunto->at(0), 80); // 09h
    EXPECT_DOUBLE_EQ(conjunto->at(1), 300); // 10h
    const auto fatias = janela->porForma()->chart()->series();
    ASSERT_EQ(fatias.size(), 1);
    // The pie has one slice per sales form that has a value, matching the six VENDAS lines.
    EXPECT_EQ(static_cast<QPieSeries *>(fatias.first())->count(), 6);
    QTest::keyClick(janela, Qt::Key_Escape);
    // Escape's deletion is deferred, so posted deletes are flushed before checking that the window
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tela->findChild<JanelaGraficos *>(JanelaGraficos::kNome), nullptr);

    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdImprimir")), Qt::LeftButton);
    ASSERT_EQ(paginasDia.size(), 1);
    // Printing must produce the day's page, not the page of report lines.
    EXPECT_TRUE(paginas.isEmpty()); // not the page of report lines
    EXPECT_EQ(pdv::test::paginasPdf(paginasDia[0]), 1);
    EXPECT_TRUE(pdv::test::textoPdf(paginasDia[0]).contains(QStringLiteral("Operador: ANA - Ana Souza")));
}

PDV_DB_TEST_SUITE(DiaCaixaTest);
