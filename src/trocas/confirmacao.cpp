/*
 * Stores the journal in the outbox inside the open transaction so it commits with the data,
 * commits, and only then writes its file. A failed write becomes a warning rather than an error,
 * because the commit has already stood.
 */
#include "trocas/confirmacao.h"

#include "data/journaloutbox.h"

namespace pdv::trocas {

Result<JournalEnviado> confirmar(data::Transaction &tx, data::Database &db, int terminal, const QString &pasta,
                                 const data::Journal *journal, const QString &nome)
{
    qint64 guardado = 0;
    data::JournalOutbox outbox(db, terminal, pasta);
    if (journal) {
        Result<qint64> id = outbox.keep(nome, journal->text());
        if (!id)
            return id.error();
        guardado = *id;
    }
    if (Status s = tx.commit(); !s)
        return s.error();
    JournalEnviado r;
    if (guardado > 0) {
        Result<QString> enviado = outbox.send(guardado);
        if (enviado)
            r.arquivo = *enviado;
        else
            r.aviso = enviado.message();
    }
    return r;
}

} // namespace pdv::trocas
