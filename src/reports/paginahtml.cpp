/*
 * Renders an HTML page through QTextDocument, either to a PDF file or into a print preview dialog.
 * Both use a high-resolution QPrinter set to the page's title and orientation.
 */
#include "reports/paginahtml.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace pdv::reports {

namespace {

void preparar(QPrinter &printer, const PaginaHtml &p)
{
    printer.setDocName(p.titulo);
    printer.setPageOrientation(p.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

Status gravarPaginaPdf(const PaginaHtml &p, const QString &arquivo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    preparar(printer, p);
    QTextDocument doc;
    doc.setHtml(p.html);
    doc.print(&printer);
    // Success is judged by the file existing afterwards, since QTextDocument::print returns
    // nothing.
    if (!QFileInfo::exists(arquivo))
        return Error::of(QStringLiteral("Não foi possível gravar %1").arg(arquivo), Error::Kind::Device);
    return {};
}

void mostrarPagina(const PaginaHtml &p, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparar(printer, p);
    QTextDocument doc;
    doc.setHtml(p.html);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(p.janela);
    preview.setWindowTitle(p.titulo);
    // The preview asks for pages on demand and may repaint, so the document must stay alive on the
    // stack until exec returns.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &doc,
                     [&doc](QPrinter *destino) { doc.print(destino); });
    preview.exec();
}

} // namespace pdv::reports
