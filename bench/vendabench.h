#pragma once

// The sale the recording benchmarks record: the items of the work table
// `tabela`, paid in cash with 10,00 of change, on terminal 1 by operator 1.

#include "sale/gravacao.h"

namespace pdv::bench {

inline sale::VendaParaGravar vendaEmDinheiro(const QString &tabela, double total, int itens)
{
    sale::VendaParaGravar v;
    v.terminal = 1;
    v.operador = 1;
    v.vendedor = 1;
    v.tabelaVenda = tabela;
    v.tipoDocumento = QStringLiteral("F");
    v.pagamento.total = total;
    v.pagamento.vista = total;
    v.pagamento.aPagar = total;
    v.pagamento.dinheiro = total + 10;
    v.pagamento.troco = 10;
    v.pagamento.itens = itens;
    v.pagamento.volumes = itens;
    return v;
}

} // namespace pdv::bench
