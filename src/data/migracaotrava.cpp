#include "data/migracaotrava.h"

#include "data/transaction.h"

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
        if (!trava->m_arquivo->tryLock(esperaMs))
            return ocupado();
        return trava;
    }
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        Result<QVariant> got = db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {lockKey(kNome)});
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
        (void)m_db.exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {lockKey(kNome)});
}

} // namespace pdv::data
