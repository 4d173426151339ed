#pragma once

// The end of an exchange's or a consignment's transaction: in router mode
// its journal kept with it, the commit, then the journal's file.

#include "data/database.h"
#include "data/journal.h"
#include "data/transaction.h"
#include "platform/result.h"

namespace pdv::trocas {

struct JournalEnviado {
    QString arquivo; // the journal file written; "" when none
    QString aviso; // why the file is still waiting (the journal stays kept)
};

// Keeps `journal` (when given) under `nome` in the transaction, commits,
// and writes its file into `pasta`. An error means nothing was committed.
Result<JournalEnviado> confirmar(data::Transaction &tx, data::Database &db, int terminal, const QString &pasta,
                                 const data::Journal *journal, const QString &nome);

} // namespace pdv::trocas
