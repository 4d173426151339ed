#pragma once

// The page report on the system's default printer; without one, a PDF file
// under the base folder ("Relatorios"), so the report is never lost.

#include "cashregister/diacaixa.h"
#include "platform/result.h"

#include <QDateTime>
#include <QStringList>

namespace pdv::cashregister {

// The printer's name, or the PDF file written.
Result<QString> imprimirPaginaPadrao(const QString &pastaBase, const QString &titulo, const QStringList &linhas,
                                     const QDateTime &agora);

// The day's laid-out page likewise ("caixa_<register>_<time>.pdf").
Result<QString> imprimirPaginaDiaPadrao(const QString &pastaBase, const DiaCaixa &dia);

} // namespace pdv::cashregister
