#pragma once

// Where the documents are read: the terminal's own connection, or in
// router mode (Roteador "S") the back office's database, opened for the
// one command and closed with this object.
//
//   BancoDocumentos banco;
//   if (Status s = banco.abrir(*ctx.db, config.sim("Roteador"), ctx.servidor); !s) ...
//   listarDocumentos(banco.db(), ...);

#include "data/database.h"
#include "platform/result.h"

#include <memory>

namespace pdv::orcamentos {

class BancoDocumentos {
public:
    Status abrir(data::Database &terminal, bool roteador, const data::DbConfig &servidor);
    data::Database &db() const { return *m_db; }

private:
    data::Database *m_db = nullptr;
    std::unique_ptr<data::Database> m_servidor;
};

inline const QString kSemServidor =
    QStringLiteral("Não foi possível abrir o banco de dados do servidor para ler os documentos:\n");

} // namespace pdv::orcamentos
