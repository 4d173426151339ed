#pragma once

// The database that holds the held sales for one command: the back
// office's when the shop keeps them there (Venda_Espera_Servidor "S";
// for a hold only together with Roteador "S"), opened for this command
// and closed with it; else the terminal's own connection.

#include "data/database.h"
#include "platform/result.h"

#include <memory>

namespace pdv::shell {
struct AppContext;
}

namespace pdv::sale {

struct BancoEspera {
    std::unique_ptr<data::Database> proprio;
    data::Database *db = nullptr;
    bool servidor() const { return proprio != nullptr; }
};

enum class UsoEspera { Ler, Gravar };

Result<BancoEspera> abrirBancoEspera(shell::AppContext &ctx, UsoEspera uso);

} // namespace pdv::sale
