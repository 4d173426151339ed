#pragma once

// The page report on the system's default printer; without one, a PDF file
// under the base folder ("Relatorios"), so the report is never lost.

#include "platform/result.h"

#include <QDateTime>
#include <QStringList>

namespace pdv::cashregister {

// The printer's name, or the PDF file written.
Result<QString> imprimirPaginaPadrao(const QString &pastaBase, const QString &titulo, const QStringList &linhas,
                                     const QDateTime &agora);

} // namespace pdv::cashregister
