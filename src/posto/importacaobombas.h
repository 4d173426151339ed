#pragma once

// The import of fuellings from the pump controller's files (IONICS), run
// once a second by the main window's timer: for each pump of Posto_Bomba,
// its file `Arquivo_IONICS` inside the controller folder, and each of its
// records not yet in Posto_Bomba_Abastecimento becomes a row there, unsold.
//
// The controller only ever adds to its files, and most seconds nothing
// changed: a file whose size and time are those of its last read is not
// read again, and the fuellings already imported are remembered per pump,
// so a changed file costs one read and look-ups only for what is new. The
// database stays the authority: a record not remembered is looked for
// there inside the transaction that inserts it, so two terminals importing
// the same folder insert it once.
//
// A file that cannot be used (a name that is not a plain file name, a file
// missing, truncated, with other fields or types, a record count its bytes
// do not hold, garbage) is skipped with one log line, written again only
// once the file has changed, and the other pumps go on.

#include "data/database.h"
#include "platform/result.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pdv::posto {

struct ResumoImportacao {
    int arquivosLidos = 0; // files read in this pass (changed since the last)
    int inseridos = 0; // fuellings imported
    QStringList recusados; // "<pump>: <file>: <reason>", once per change of the file
};

// The name of a pump's file as registered, checked to be a plain file name
// inside the folder (no folder part, no "..", no control character): the
// name with ".dbf" and its last four characters removed when it holds
// ".dbf" in any case. "" when it is not acceptable.
QString nomeArquivoBomba(const QString &registrado);

class ImportacaoBombas {
public:
    ImportacaoBombas(data::Database &db, QString pasta);

    // One pass over every pump. Fails only when the pumps cannot be read;
    // a pump's bad file or failed insert is in the summary and logged.
    Result<ResumoImportacao> importar();

    const QString &pasta() const { return m_pasta; }

private:
    struct Estado {
        qint64 tamanho = -1;
        QDateTime modificado;
        QString caminho;
        bool chavesCarregadas = false;
        QSet<qint64> importados; // Data of the imported fuellings, as yyyyMMddHHmmss
    };

    Status importarBomba(qint64 bomba, const QString &registrado, ResumoImportacao &resumo);
    Status carregarChaves(qint64 bomba, Estado &estado);

    data::Database &m_db;
    QString m_pasta;
    QHash<qint64, Estado> m_estados;
};

// The key of a fuelling's time in the remembered sets.
qint64 chaveData(const QDateTime &data);

} // namespace pdv::posto
