/*
 * Builds and prints the 42-column credit voucher. Montar_Contra_Vale lays out the lines from the
 * value, operator, heading and time. imprimirContraVale reads the heading file, builds the lines,
 * sends them to the printer on the sale's port and closes it.
 */
#include "trocas/contravale.h"

#include "data/terminalsettings.h"
#include "documents/cupomarquivos.h"
#include "documents/textprinter.h"
#include "ui/fields.h"

#include <cmath>

namespace pdv::trocas {

namespace {

// A full-width line of stars, used as the rule between blocks.
const QString kEstrelas = QString(kColunasContraVale, QLatin1Char('*'));

// Centred in 42 columns: (42 − length) / 2 spaces rounded half to even on
// the left, the same on the right, and the line cut back to 42 (an odd
// length would otherwise make it 43).
QString centrar(const QString &texto)
{
    const QString t = texto.trimmed().left(kColunasContraVale);
    // For example, an 11-character text gives (42 − 11) / 2 = 15.5, which nearbyint rounds to 16.
    // That makes 16 + 11 + 16 = 43, and left() then drops the last space.
    const int espacos = int(std::nearbyint((kColunasContraVale - t.size()) / 2.0));
    const QString margem(espacos, QLatin1Char(' '));
    return (margem + t + margem).left(kColunasContraVale);
}

} // namespace

QStringList Montar_Contra_Vale(double valor, const QString &operador, const QStringList &cabecalho,
                               const QDateTime &agora, int saltos)
{
    QStringList l;
    // With no heading lines, both the heading block and its top star rule are skipped, and the
    // voucher starts at the rule above the date.
    if (!cabecalho.isEmpty()) {
        l << kEstrelas;
        for (const QString &linha : cabecalho)
            l << centrar(linha);
    }
    l << kEstrelas;
    // "Data:" (5) + date (10) + 13 spaces + "Hora:" (5) + time (8) = 41 columns.
    l << QStringLiteral("Data:") + agora.toString(QStringLiteral("dd/MM/yyyy")) + QString(13, QLatin1Char(' '))
            + QStringLiteral("Hora:") + agora.toString(QStringLiteral("HH:mm:ss"));
    l << kEstrelas << centrar(QStringLiteral("CONTRA VALE")) << kEstrelas;
    const QString v = ui::Formatar_Numero(valor, 2);
    // The dots pad the value line to 42. A 6-character value gets 29 dots: 5 + 29 + 2 + 6 = 42. A
    // value longer than 35 characters gets no dots.
    l << QStringLiteral("VALOR") + QString(std::max<qsizetype>(0, 35 - v.size()), QLatin1Char('.'))
            + QStringLiteral("  ") + v;
    l << QStringLiteral(" ") << (QStringLiteral("Operador(a): ") + operador).left(kColunasContraVale)
      << QStringLiteral(" ");
    l << QString(32, QLatin1Char('-')) << QStringLiteral("Assinatura");
    // A saltos of zero or below adds no filler lines.
    for (int i = 0; i < saltos; ++i)
        l << QStringLiteral("  ");
    return l;
}

Status imprimirContraVale(const data::TerminalSettings &settings, double valor, const QString &operador,
                          const QDateTime &agora, int saltos)
{
    const QStringList cabecalho =
        documents::lerLinhas(settings.pathBanco(), documents::kArquivoCabecalho).value_or(QStringList());
    const QStringList linhas = Montar_Contra_Vale(valor, operador, cabecalho, agora, saltos);
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(0));
    // The message that the printer could not be reached comes first, then the opening error. The
    // error is marked as a device error.
    if (!impressora)
        return Error::of(kErroImpressora + QStringLiteral("\n") + impressora.message(), Error::Kind::Device);
    if (Status s = (*impressora)->lines(linhas); !s)
        return s;
    // The status of close() is the function's result, so a failure on the final flush is still
    // reported.
    return (*impressora)->close();
}

} // namespace pdv::trocas
