#pragma once

// Buscar_Trocas_Pendentes: the search window over the exchanges that still
// leave a credit to spend (saved in the "à prazo" mode, or finalised onto a
// credit voucher), for Ctrl+T on the payment screen.

#include "payment/ladovenda.h"
#include "search/searchrequest.h"

namespace pdv::shell {
struct AppContext;
}

namespace pdv::trocas {

search::SearchRequest pesquisaTrocasPendentes();

class BuscaTrocaPendente final : public payment::BuscaTroca {
public:
    explicit BuscaTrocaPendente(shell::AppContext &ctx) : m_ctx(ctx) {}
    std::optional<qint64> escolherTroca(QWidget *parent) override;

private:
    shell::AppContext &m_ctx;
};

} // namespace pdv::trocas
