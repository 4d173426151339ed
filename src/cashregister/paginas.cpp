#include "cashregister/paginas.h"

#include "cashregister/saida.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>

namespace pdv::cashregister {

Result<QString> imprimirPaginaPadrao(const QString &pastaBase, const QString &titulo, const QStringList &linhas,
                                     const QDateTime &agora)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (!padrao.isNull()) {
        QPrinter printer(padrao, QPrinter::HighResolution);
        printer.setDocName(titulo);
        if (Status s = desenharRelatorio(printer, titulo, linhas); !s)
            return s.error();
        return padrao.printerName();
    }
    const QString pasta = pastaBase + QStringLiteral("/Relatorios");
    if (!QDir().mkpath(pasta))
        return Error::of(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta), Error::Kind::Device);
    const QString arquivo =
        pasta + QStringLiteral("/caixa_%1.pdf").arg(agora.toString(QStringLiteral("yyyyMMdd_HHmmss")));
    if (Status s = gravarPdf(arquivo, titulo, linhas); !s)
        return s.error();
    return arquivo;
}

} // namespace pdv::cashregister
