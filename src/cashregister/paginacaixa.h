#pragma once

// The register's day as a laid-out page: the shop's heading, the terminal,
// register, operator and period; each section of the register report as a
// table (totals in bold, empty sections in one line), the drawer's expected
// and counted values side by side with the difference marked, the two
// charts, and on every page its number and when it was made. An ordinary
// day fits one A4 page; a longer report flows onto more.

#include "cashregister/diacaixa.h"

class QPagedPaintDevice;

namespace pdv::cashregister {

inline const QString kTituloPagina = QStringLiteral("Relatório do Caixa");

Status desenharPaginaCaixa(QPagedPaintDevice &device, const DiaCaixa &dia);
Status gravarPdfCaixa(const QString &arquivo, const DiaCaixa &dia);

// The page's text as HTML, the charts as two placeholders (for tests and
// for the page itself).
QString htmlPaginaCaixa(const DiaCaixa &dia);

} // namespace pdv::cashregister
