#pragma once

// The exchange receipt ("Comprovante de Troca de Produtos") on the exchange's
// text printer ("Porta_troca"): the receipt heading, the exchange, its
// returned and taken goods with their totals, the difference, the footer.

#include "platform/result.h"
#include "trocas/troca.h"

#include <QStringList>

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::trocas {

QStringList Comprovante_Troca(const TrocaLida &troca, const QString &nomeCliente, int casasQtde);

Status imprimirComprovanteTroca(const data::TerminalSettings &settings, const TrocaLida &troca,
                                const QString &nomeCliente, int casasQtde, const QDateTime &agora, int saltos);

} // namespace pdv::trocas
