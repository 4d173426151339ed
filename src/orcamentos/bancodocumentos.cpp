/*
 * Picks the connection documents are read from: the terminal's own, or in router mode a server
 * database opened here, owned by m_servidor and closed with this object.
 */
#include "orcamentos/bancodocumentos.h"

namespace pdv::orcamentos {

Status BancoDocumentos::abrir(data::Database &terminal, bool roteador, const data::DbConfig &servidor)
{
    m_db = &terminal;
    if (!roteador)
        return success();
    Result<std::unique_ptr<data::Database>> aberto = data::Database::open(servidor);
    if (!aberto)
        return Error::of(kSemServidor + aberto.message(), aberto.error().kind, aberto.error().code);
    m_servidor = std::move(*aberto);
    m_db = m_servidor.get();
    return success();
}

} // namespace pdv::orcamentos
