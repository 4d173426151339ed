#include "data/migracaotrava.h"

#include "data/transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace pdv::data {

namespace {

const QString kNome = QStringLiteral("pdv_atualizacao_banco");

Error ocupado()
{
    return Error::of(QStringLiteral("Outro terminal está atualizando o banco de dados e não terminou a tempo. "
                                    "Tente novamente."),
                     Error::Kind::Timeout);
}

} // namespace

Result<std::unique_ptr<TravaMigracao>> TravaMigracao::obter(Database &db, int esperaMs)
{
    std::unique_ptr<TravaMigracao> trava(new TravaMigracao(db));
    if (db.isSqlite()) {
        trava->m_arquivo = std::make_unique<QLockFile>(db.config().file + QStringLiteral(".atualizacao.lck"));
        // A migration may take long: only a lock whose process is gone is stale.
        trava->m_arquivo->setStaleLockTime(0);
        if (!trava->m_arquivo->tryLock(esperaMs)) {
            if (trava->m_arquivo->error() == QLockFile::LockFailedError)
                return ocupado();
            return Error::of(QStringLiteral("Não foi possível criar o arquivo de trava da atualização do banco de "
                                            "dados (%1).")
                                 .arg(QDir::toNativeSeparators(db.config().file + QStringLiteral(".atualizacao.lck"))));
        }
        return trava;
    }
    // Advisory locks are per database: the schema is part of the name, so
    // shops (or tests) on schemas of one server do not wait for each other.
    const qint64 chave = lockKey(kNome + QLatin1Char('/') + db.config().schema);
    trava->m_chave = chave;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        Result<QVariant> got = db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {chave});
        if (!got)
            return got.error();
        if (got->toBool()) {
            trava->m_sessao = true;
            return trava;
        }
        if (relogio.elapsed() >= esperaMs)
            return ocupado();
        QThread::msleep(100);
    }
}

TravaMigracao::~TravaMigracao()
{
    if (m_sessao)
        (void)m_db.exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {m_chave});
}

} // namespace pdv::data
