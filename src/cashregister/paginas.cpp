/*
 * Sends a report to the system's default printer. When there is no default printer, it writes the
 * report as a PDF in a "Relatorios" folder under the base folder. The plain variant draws a title
 * and lines through desenharRelatorio or gravarPdf; the day variant draws the laid-out page
 * through desenharPaginaCaixa or gravarPdfCaixa. On success each returns the printer's name or the
 * file's path.
 */
#include "cashregister/paginas.h"

#include "cashregister/paginacaixa.h"
#include "cashregister/saida.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace pdv::cashregister {

namespace {

Result<QString> pastaRelatorios(const QString &pastaBase)
{
    const QString pasta = pastaBase + QStringLiteral("/Relatorios");
    // mkpath creates any missing parents and also succeeds when the folder already exists, so a
    // failure means it could not be created.
    if (!QDir().mkpath(pasta))
        return Error::of(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta), Error::Kind::Device);
    return pasta;
}

} // namespace

Result<QString> imprimirPaginaPadrao(const QString &pastaBase, const QString &titulo, const QStringList &linhas,
                                     const QDateTime &agora)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (!padrao.isNull()) {
        // The printer error is returned as is; this branch writes no PDF.
        QPrinter printer(padrao, QPrinter::HighResolution);
        printer.setDocName(titulo);
        if (Status s = desenharRelatorio(printer, titulo, linhas); !s)
            return s.error();
        return padrao.printerName();
    }
    auto pasta = pastaRelatorios(pastaBase);
    if (!pasta)
        return pasta;
    // Named from agora down to the second, as caixa_yyyyMMdd_HHmmss.pdf.
    const QString arquivo =
        *pasta + QStringLiteral("/caixa_%1.pdf").arg(agora.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    if (Status s = gravarPdf(arquivo, titulo, linhas); !s)
        return s.error();
    return arquivo;
}

Result<QString> imprimirPaginaDiaPadrao(const QString &pastaBase, const DiaCaixa &dia)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (!padrao.isNull()) {
        QPrinter printer(padrao, QPrinter::HighResolution);
        printer.setDocName(kTituloPagina);
        // The same A4 page and margins as gravarPdfCaixa, so the printed page and the PDF lay out
        // alike.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(12, 12, 12, 10), QPageLayout::Millimeter);
        if (Status s = desenharPaginaCaixa(printer, dia); !s)
            return s.error();
        return padrao.printerName();
    }
    auto pasta = pastaRelatorios(pastaBase);
    if (!pasta)
        return pasta;
    // The register number and the day's issue time go into the name.
    const QString arquivo = *pasta
        + QStringLiteral("/caixa_%1_%2.pdf")
              .arg(dia.caixa)
              .arg(dia.emitido.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    if (Status s = gravarPdfCaixa(arquivo, dia); !s)
        return s.error();
    return arquivo;
}

} // namespace pdv::cashregister
