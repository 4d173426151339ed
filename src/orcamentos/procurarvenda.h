#pragma once

// The past-sale search (P_VenCLi, "Procurar Venda") as the receipt reprint
// opens it (F4): the sale chosen, its value and the printer it is to be
// printed on, or nothing when the operator cancelled.
//
//   if (auto v = orcamentos::procurarVenda(ctx, this)) reprint(v->codigo, v->impressora);

#include <QtGlobal>

#include <optional>

class QWidget;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::orcamentos {

struct VendaProcurada {
    enum Impressora { Matricial = 0, Fiscal = 1 }; // "na Matricial", "na Fiscal"
    qint64 codigo = 0;
    double valor = 0; // Valor_Final
    Impressora impressora = Fiscal;
};

// Reads the sales where the other documents are read (the back office in
// router mode); a database that cannot be opened is told and counts as
// cancelled.
std::optional<VendaProcurada> procurarVenda(shell::AppContext &ctx, QWidget *parent = nullptr);

} // namespace pdv::orcamentos
