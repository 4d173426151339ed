/*
 * Copies each pump's controller file into Posto_Bomba_Abastecimento as unsold fuellings. importar
 * lists the pumps and calls importarBomba for each one. importarBomba finds the file, skips it
 * when its path, size and time match the last read, and parses it. It then inserts, in one locked
 * transaction, only the records whose time key is neither remembered nor already in the table. The
 * Estado of each pump holds its last read and its remembered keys.
 */
#include "posto/importacaobombas.h"

#include "data/codes.h"
#include "data/transaction.h"
#include "posto/arquivobomba.h"
#include "posto/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pdv::posto {

Q_LOGGING_CATEGORY(lcPosto, "pdv.posto")

namespace {
const QString kTabela = QStringLiteral("Posto_Bomba_Abastecimento");
} // namespace

qint64 chaveData(const QDateTime &data)
{
    const QDate d = data.date();
    const QTime t = data.time();
    // Packs the date and time into decimal digits as yyyyMMddHHmmss: a time of 09:05:30 adds 90530
    // to the day's part, and each unit has two digits of room, so different seconds give different
    // keys.
    return ((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 1000000 + t.hour() * 10000 + t.minute() * 100
        + t.second();
}

QString nomeArquivoBomba(const QString &registrado)
{
    QString nome = registrado.trimmed();
    // Any ".dbf" inside the name, in any case, drops the last four characters: "bomba1.DBF" gives
    // "bomba1".
    if (nome.contains(QLatin1String(".dbf"), Qt::CaseInsensitive))
        nome.chop(4);
    // Refusing separators, colons and dot names means the joined path names a file directly inside
    // m_pasta.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.contains(QLatin1Char('/'))
        || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char(':')))
        return {};
    for (const QChar c : nome)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    return nome;
}

ImportacaoBombas::ImportacaoBombas(data::Database &db, QString pasta) : m_db(db), m_pasta(std::move(pasta))
{
}

Result<ResumoImportacao> ImportacaoBombas::importar()
{
    // The timer may fire while a dialog waits inside another writer's
    // work: that second is skipped.
    if (m_db.inTransaction())
        return ResumoImportacao{};
    auto bombas = m_db.select(QStringLiteral("SELECT Codigo, Arquivo_IONICS FROM Posto_Bomba ORDER BY Codigo"));
    if (!bombas)
        return bombas.error();
    QList<QPair<qint64, QString>> lista;
    while (bombas->next())
        lista << qMakePair(bombas->integer(0), bombas->text(1));

    ResumoImportacao resumo;
    for (const auto &[bomba, registrado] : lista) {
        // Each pump runs on its own: a failure is logged and the loop goes on to the next pump.
        if (Status s = importarBomba(bomba, registrado, resumo); !s) {
            // A database failure of one pump: the next pass tries again.
            qCWarning(lcPosto).noquote() << "pump" << bomba << "import stopped:" << s.message();
            // Dropping the Estado forgets the size, time and keys, so the next pass reads the file
            // again and reloads the keys from the table.
            m_estados.remove(bomba);
        }
    }
    return resumo;
}

Status ImportacaoBombas::importarBomba(qint64 bomba, const QString &registrado, ResumoImportacao &resumo)
{
    Estado &estado = m_estados[bomba];
    const auto recusar = [&](const QString &arquivo, const QString &motivo) {
        const QString linha = QStringLiteral("%1: %2: %3").arg(bomba).arg(arquivo, motivo);
        qCWarning(lcPosto).noquote() << "pump file skipped:" << linha;
        resumo.recusados << linha;
    };

    const QString nome = nomeArquivoBomba(registrado);
    if (nome.isEmpty()) {
        // A refused name is reported once. A tamanho of -2 marks it, and only a different
        // registered name or state reports again.
        if (estado.caminho != registrado || estado.tamanho != -2) {
            estado = {};
            estado.caminho = registrado;
            estado.tamanho = -2;
            recusar(registrado, QStringLiteral("o nome não é um nome de arquivo simples"));
        }
        return success();
    }

    QString caminho = QDir(m_pasta).filePath(nome + QStringLiteral(".dbf"));
    QFileInfo info(caminho);
    if (!info.isFile()) {
        // Windows names ignore case: the folder is listed only then.
        caminho.clear();
        const QStringList achados = QDir(m_pasta).entryList(QDir::Files);
        for (const QString &a : achados) {
            if (a.compare(nome + QStringLiteral(".dbf"), Qt::CaseInsensitive) == 0) {
                caminho = QDir(m_pasta).filePath(a);
                break;
            }
        }
        info = QFileInfo(caminho);
    }
    if (caminho.isEmpty() || !info.isFile()) {
        // A tamanho of -3 marks a missing file that was already reported; clearing caminho makes
        // the file read in full once it appears.
        if (estado.tamanho != -3) {
            estado.tamanho = -3;
            estado.caminho.clear();
            recusar(nome, QStringLiteral("arquivo não encontrado em %1").arg(m_pasta));
        }
        return success();
    }

    // Size and time as they were before the read: a file changed during it
    // is read again on the next pass.
    const qint64 tamanho = info.size();
    const QDateTime modificado = info.lastModified();
    if (estado.caminho == caminho && estado.tamanho == tamanho && estado.modificado == modificado)
        return success();
    estado.caminho = caminho;
    estado.tamanho = tamanho;
    estado.modificado = modificado;
    // Counted even when a check below refuses the file. The stored size and time keep a refused
    // file from being retried until it changes.
    ++resumo.arquivosLidos;

    if (tamanho > kMaximoArquivoBomba) {
        recusar(nome, QStringLiteral("arquivo de %1 bytes, grande demais").arg(tamanho));
        return success();
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        recusar(nome, arquivo.errorString());
        return success();
    }
    // At most one byte past the limit is read, so a file that grew after the size check still
    // gives a bounded copy.
    const QByteArray copia = arquivo.read(kMaximoArquivoBomba + 1);
    arquivo.close();
    Result<LeituraBomba> leitura = lerArquivoBomba(copia);
    if (!leitura) {
        recusar(nome, leitura.message());
        return success();
    }
    if (leitura->incompleto)
        estado.tamanho = -1; // its last record comes with the next pass

    if (Status s = carregarChaves(bomba, estado); !s)
        return s;
    QList<const RegistroBomba *> novos;
    // Only keys missing from the remembered set go on; the pointers refer to leitura, which
    // outlives the loops below.
    for (const RegistroBomba &r : leitura->registros)
        if (!estado.importados.contains(chaveData(r.data)))
            novos << &r;
    if (novos.isEmpty())
        return success();

    data::Transaction t(m_db);
    if (!t.active())
        return t.beginStatus();
    // The table lock is taken before Proximo_Codigo, so the code that is read and the inserts
    // below both happen under it.
    if (Status s = t.lock(kTabela); !s)
        return s;
    Result<QString> proximo = data::Proximo_Codigo(m_db, QStringLiteral("Codigo"), kTabela);
    if (!proximo)
        return proximo.error();
    qint64 codigo = proximo->toLongLong();
    QList<qint64> vistos;
    int inseridos = 0;
    for (const RegistroBomba *r : novos) {
        // Another terminal may have imported it since the keys were read.
        Result<bool> existe = m_db.exists(
            QStringLiteral("SELECT 1 FROM Posto_Bomba_Abastecimento WHERE Bomba = ? AND Data = ?"), {bomba, r->data});
        if (!existe)
            return existe.error();
        if (!*existe) {
            if (Status s = m_db.exec(QStringLiteral("INSERT INTO Posto_Bomba_Abastecimento"
                                                    " (Codigo, Bomba, Data, Litros, Valor, Venda)"
                                                    " VALUES (?, ?, ?, ?, ?, 'N')"),
                                     {codigo, bomba, r->data, r->litros, r->valor});
                !s)
                return s;
            // The code advances only on an insert; a record already found in the table leaves the
            // same code for the next one.
            codigo = data::nextCodeAfter(codigo);
            ++inseridos;
        }
        // Records found and records inserted are both remembered, so neither is looked up again.
        vistos << chaveData(r->data);
    }
    if (Status s = t.commit(); !s)
        return s;
    // Keys join the set only after the commit; a failed commit returns early, and importar then
    // drops the Estado.
    for (qint64 k : vistos)
        estado.importados.insert(k);
    resumo.inseridos += inseridos;
    return success();
}

// The fuellings of the pump already imported, read once per run.
Status ImportacaoBombas::carregarChaves(qint64 bomba, Estado &estado)
{
    // Loaded once per Estado. When importar removes the Estado after a failure, the keys load
    // again.
    if (estado.chavesCarregadas)
        return success();
    auto r = m_db.select(QStringLiteral("SELECT Data FROM Posto_Bomba_Abastecimento WHERE Bomba = ?"), {bomba});
    if (!r)
        return r.error();
    while (r->next())
        estado.importados.insert(chaveData(r->dateTime(QStringLiteral("Data"))));
    estado.chavesCarregadas = true;
    return success();
}

} // namespace pdv::posto
