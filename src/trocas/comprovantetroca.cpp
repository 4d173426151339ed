/*
 * Builds the exchange receipt as plain text lines and prints it on the printer port for
 * kPortaTroca in four stages: the shared receipt heading, the body from Comprovante_Troca, the
 * shop's footer when its file exists, and a run of blank lines. Each stage returns the first
 * failing Status at once, so a failure leaves the later stages unprinted. The body has one block
 * per goods list, each built by bloco, and ends with the difference.
 */
#include "trocas/comprovantetroca.h"

#include "data/terminalsettings.h"
#include "documents/cupomarquivos.h"
#include "documents/cupomimpressao.h"
#include "documents/textprinter.h"
#include "ui/fields.h"

namespace pdv::trocas {

namespace {

// Porta_Impressao's kind of the exchange's printer ("troca").
constexpr int kPortaTroca = 3;
// Every block opens and closes with this 48-dash rule.
const QString kTraco = QString(48, QLatin1Char('-'));

// Appends one goods list: its title, the column heads, two printed lines per item, then the list's
// total. The first item line is the code right-justified to 6 and the name cut to 30. The second
// is the reference cut to 9 and padded to 10, then quantity with casasQtde decimals and unit and
// total with 2, each right-justified to 8 and followed by a space.
void bloco(QStringList &l, const QString &titulo, const QList<LinhaTroca> &linhas, int casasQtde)
{
    l << titulo << kTraco << QStringLiteral("Codigo Produto") << QStringLiteral("Referencia    Qtde Unitario    Total")
      << kTraco;
    for (const LinhaTroca &x : linhas) {
        l << QString::number(x.produto).rightJustified(6) + QLatin1Char(' ') + x.nome.left(30) + QLatin1Char(' ');
        l << x.referencia.left(9).leftJustified(10) + ui::Formatar_Numero(x.qtde, casasQtde).rightJustified(8)
                + QLatin1Char(' ') + ui::Formatar_Numero(x.unitario, 2).rightJustified(8) + QLatin1Char(' ')
                + ui::Formatar_Numero(x.total(), 2).rightJustified(8) + QLatin1Char(' ');
    }
    l << kTraco << QStringLiteral("Total: ") + ui::Formatar_Numero(totalLinhas(linhas), 2).rightJustified(12) << kTraco;
}

} // namespace

QStringList Comprovante_Troca(const TrocaLida &t, const QString &nomeCliente, int casasQtde)
{
    QStringList l;
    l << kTraco << QStringLiteral("Comprovante de Troca de Produtos") << kTraco;
    l << QStringLiteral("  Troca: ") + QString::number(t.codigo)
      << QStringLiteral("   Data: ") + t.data.toString(QStringLiteral("dd/MM/yyyy"))
      << QStringLiteral("  Venda: ") + QString::number(t.venda)
      << QStringLiteral("Cliente: ") + QString::number(t.cliente) + QLatin1Char('-') + nomeCliente.left(30) << kTraco;
    bloco(l, QStringLiteral("Produtos Devolvidos:"), t.devolvidos, casasQtde);
    bloco(l, QStringLiteral("Produtos Levados:"), t.levados, casasQtde);
    // Taken minus returned: taking 150 against 100 returned prints 50, and a negative value means
    // more was returned than taken.
    const double diferenca = totalLinhas(t.levados) - totalLinhas(t.devolvidos);
    l << QStringLiteral("Valor da Diferenca: ") + ui::Formatar_Numero(diferenca, 2).rightJustified(12) << kTraco;
    return l;
}

Status imprimirComprovanteTroca(const data::TerminalSettings &settings, const TrocaLida &t, const QString &nomeCliente,
                                int casasQtde, const QDateTime &agora, int saltos)
{
    if (Status s = documents::Imprimir_Cabecalho(settings, kPortaTroca, true, 56, agora); !s)
        return s;
    {
        auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(kPortaTroca));
        if (!impressora)
            return impressora.error();
        if (Status s = (*impressora)->lines(Comprovante_Troca(t, nomeCliente, casasQtde)); !s)
            return s;
        if (Status s = (*impressora)->close(); !s)
            return s;
    }
    // The footer is the shop's choice: without its file there is none.
    if (!documents::acharArquivo(settings.pathBanco(), documents::kArquivoRodape).isEmpty()) {
        if (Status s = documents::Imprimir_Rodape(settings, kPortaTroca); !s)
            return s;
    }
    // A fresh handle on the same port for the `saltos` blank lines; with saltos at 0 or below it
    // is only opened and closed.
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(kPortaTroca));
    if (!impressora)
        return impressora.error();
    for (int i = 0; i < saltos; ++i)
        if (Status s = (*impressora)->line(QStringLiteral(" ")); !s)
            return s;
    return (*impressora)->close();
}

} // namespace pdv::trocas
