#pragma once

// The two windows that show a customer to the operator selling on credit,
// collecting receivables or preparing a quote: the receivables history
// (R_Hist_C) and the registration record with photo (R_C_Clie). Both are
// read-only and modal over `parent`.
//
//     reports::mostrarHistoricoCliente(ctx, codigo, this);
//     reports::mostrarCadastroCliente(ctx, codigo, this);

#include <QtGlobal>

class QWidget;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::reports {

void mostrarHistoricoCliente(shell::AppContext &ctx, qint64 cliente, QWidget *parent = nullptr);
void mostrarCadastroCliente(shell::AppContext &ctx, qint64 cliente, QWidget *parent = nullptr);

} // namespace pdv::reports
