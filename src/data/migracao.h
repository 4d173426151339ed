#pragma once

#include "data/database.h"
#include "data/migracaopassos.h"
#include "data/schema.h"
#include "platform/result.h"

#include <QDate>
#include <QStringList>

namespace pdv::data {

class TerminalSettings;

namespace migracao {

// One dated sequence and the table that records how far it went.
struct Sequencia {
    QString nome; // "Vevizeruda" (back office) or "PDV" (terminal)
    QString tabela; // Data_Atualizacao_Vevizeruda / Data_Atualizacao_PDV
    QList<Bloco> blocos; // ascending dates
};

const Sequencia &sequenciaVevizeruda();
const Sequencia &sequenciaPdv();

} // namespace migracao

struct OpcoesMigracao {
    int terminal = 1; // Cod_PDV
    QString pastaBanco; // PathBanco: CFOP.xml, CFOP_Grupo.xml
    QString pastaBase; // the program's folder stand-in
    TerminalSettings *settings = nullptr;
    QDate hoje; // a tracking date after it is refused
    // How long a terminal waits while another one migrates the same database.
    int esperaMs = 60000;
};

struct ResultadoMigracao {
    QStringList blocos; // "PDV 17/10/2005", in the order they ran
    QList<Message> mensagens; // to be shown by the caller, in order
    SchemaReport esquema; // what the last step added from the declaration
};

// Brings the database to the declared schema (Atualizar_Banco): a new
// database gets it whole; an older one runs, under one lock for the whole
// database, the back-office sequence and then the terminal's, each block
// later than its sequence's recorded date in a transaction of its own that
// also records the block's date; then whatever the declaration has that is
// still missing is created. A failure stops at that block (its name and the
// error in the message), undoes that block only, and the next start resumes
// there. Another terminal migrating the same database is waited for, up to
// `esperaMs`, and its work is then seen through the recorded dates.
Result<ResultadoMigracao> Atualizar_Banco(Database &db, const OpcoesMigracao &opcoes);

} // namespace pdv::data
