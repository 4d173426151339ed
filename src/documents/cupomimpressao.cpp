/*
 * Writes receipt text to the TextPrinter on the port of a document kind. Each function opens the
 * port, writes and closes it, and returns the first failing Status without writing further. The
 * heading and footer read their files from PathBanco and centre each comma-separated field on its
 * own line; the two use different centring formulas.
 */
#include "documents/cupomimpressao.h"

#include "documents/cupomarquivos.h"

#include <cmath>

namespace pdv::documents {

namespace {

QByteArray condensed(const data::TerminalSettings &settings)
{
    // The condensed-print control is sent as Latin-1 bytes.
    return settings.condensedPrint().toLatin1();
}

Result<std::unique_ptr<TextPrinter>> openPort(const data::TerminalSettings &settings, int tipo)
{
    return TextPrinter::open(settings, settings.Porta_Impressao(tipo));
}

} // namespace

Status imprimirLinhas(TextPrinter &impressora, const QByteArray &condensado, const QStringList &linhas, int primeira)
{
    for (qsizetype i = qMax(0, primeira); i < linhas.size(); ++i) {
        // With no condensed control set, the lines are written without it.
        if (!condensado.isEmpty()) {
            if (Status s = impressora.writeControl(condensado); !s)
                return s;
        }
        if (Status s = impressora.line(linhas.at(i)); !s)
            return s;
    }
    return {};
}

Status Imprimir_Produto_Matricial(const data::TerminalSettings &settings, const QStringList &linhas, int primeira,
                                  int tipo)
{
    Result<std::unique_ptr<TextPrinter>> p = openPort(settings, tipo);
    if (!p)
        return p.error();
    if (Status s = imprimirLinhas(**p, condensed(settings), linhas, primeira); !s)
        return s;
    return (*p)->close();
}

QString mensagemErroImpressao(const Status &falha)
{
    return QStringLiteral("Erro ao Imprimir: ") + falha.message();
}

Status Imprimir_Cabecalho(const data::TerminalSettings &settings, int tipo, bool linhaData, int largura,
                          const QDateTime &quando)
{
    // A missing heading file returns success before any port is opened.
    const std::optional<QStringList> linhas = lerLinhas(settings.pathBanco(), kArquivoCabecalho);
    if (!linhas)
        return {};
    Result<std::unique_ptr<TextPrinter>> p = openPort(settings, tipo);
    if (!p)
        return p.error();
    TextPrinter &out = **p;
    // The condensed control opens the first line, which follows it.
    if (Status s = out.writeControl(condensed(settings)); !s)
        return s;
    for (const QString &linha : *linhas) {
        for (const QString &campo : camposSeparados(linha)) {
            const QString texto = campo.left(largura);
            // For largura 40 and a 10-character field, coluna is 15 and the line gets 14 leading
            // blanks. Fields of 39 or 40 characters get none, because coluna is at least 1.
            const int coluna = qMax(1, int((largura - texto.size()) / 2));
            if (Status s = out.line(QString(coluna - 1, QLatin1Char(' ')) + texto); !s)
                return s;
        }
    }
    if (linhaData) {
        QString data = QStringLiteral("Data:") + quando.date().toString(QStringLiteral("dd/MM/yyyy"));
        // Padding without truncation: "Data:" plus a 10-character date is 15 characters, so 4
        // blanks come before "Hora:".
        data = data.leftJustified(19, QLatin1Char(' '), false) + QStringLiteral("Hora:")
            + quando.time().toString(QStringLiteral("HH:mm:ss"));
        if (Status s = out.line(data); !s)
            return s;
    }
    return out.close();
}

Status Imprimir_Rodape(const data::TerminalSettings &settings, int tipo)
{
    const std::optional<QStringList> linhas = lerLinhas(settings.pathBanco(), kArquivoRodape);
    if (!linhas)
        return Error::of(QStringLiteral("Arquivo %1 não encontrado").arg(kArquivoRodape), Error::Kind::NotFound);
    Result<std::unique_ptr<TextPrinter>> p = openPort(settings, tipo);
    if (!p)
        return p.error();
    const int largura = settings.couponColumns();
    for (const QString &linha : *linhas) {
        for (const QString &campo : camposSeparados(linha)) {
            const QString texto = campo.left(largura);
            // Rounds half to even: in 40 columns a 9-character field gets 16 blanks (15.5), and a
            // 7-character field also gets 16 (16.5).
            const int n = int(std::nearbyint((largura - texto.size()) / 2.0));
            if (Status s = (*p)->line(QString(qMax(0, n), QLatin1Char(' ')) + texto); !s)
                return s;
        }
    }
    return (*p)->close();
}

} // namespace pdv::documents
