#pragma once

// A page report written as HTML: shown in a modal print preview, or
// written to a PDF file (where there is no screen, and in tests).

#include "platform/result.h"

#include <QString>

class QWidget;

namespace pdv::reports {

struct PaginaHtml {
    QString html;
    QString titulo; // the document's name for the printer
    QString janela; // the preview window's objectName
    bool paisagem = false;
};

Status gravarPaginaPdf(const PaginaHtml &p, const QString &arquivo);
void mostrarPagina(const PaginaHtml &p, QWidget *parent);

} // namespace pdv::reports
