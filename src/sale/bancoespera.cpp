/*
 * Chooses the database for held sales: the server's when configured, opened here and owned by the
 * returned BancoEspera, or else the terminal's connection, which is only borrowed.
 */
#include "sale/bancoespera.h"

#include "data/sessao.h"
#include "shell/appcontext.h"

namespace pdv::sale {

Result<BancoEspera> abrirBancoEspera(shell::AppContext &ctx, UsoEspera uso)
{
    const data::Configuracao &config = ctx.sessao->config;
    bool servidor = config.sim(QStringLiteral("Venda_Espera_Servidor"));
    // Saving a held sale also needs Roteador; reading one needs only the first setting.
    if (uso == UsoEspera::Gravar)
        servidor = servidor && config.sim(QStringLiteral("Roteador"));
    BancoEspera b;
    b.db = ctx.db;
    if (!servidor)
        return b;
    Result<std::unique_ptr<data::Database>> aberto = data::Database::open(ctx.servidor);
    if (!aberto)
        return aberto.error();
    b.proprio = std::move(*aberto);
    b.db = b.proprio.get();
    return b;
}

} // namespace pdv::sale
