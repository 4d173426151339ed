#include "data/pesquisaprodutos.h"

#include "data/identifier.h"
#include "data/logging.h"
#include "data/transaction.h"

namespace pdv::data {

namespace {

// The columns the product search compares, in its order.
const char *const kColunas[] = {"Nome", "Referencia", "Codigo_Barra"};

// The folded form the search compares, written as the search writes it, so
// PostgreSQL's planner finds the index for the search's own condition.
QString dobrada(const QString &coluna)
{
    return QStringLiteral("pdv_fold(CAST(%1 AS VARCHAR(255)))").arg(coluna);
}

void avisar(const QString &oQue, const QString &motivo)
{
    qCWarning(lcData).noquote() << "product search index:" << oQue << "|" << motivo;
}

// The schema pg_trgm lives in, installing it when the database has it not
// (it is a trusted extension: the database's owner may create it). It goes
// into a schema of its own, which no one drops with the program's tables:
// dropping the schema that held an extension would take every index made
// with it, in every schema. Without the right to make that schema, it goes
// into the program's.
QString esquemaTrigramas(Database &db)
{
    const QString consulta = QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n "
                                            "ON n.oid = e.extnamespace WHERE e.extname = 'pg_trgm'");
    Result<QVariant> esquema = db.scalar(consulta);
    if (esquema && esquema->isValid())
        return esquema->toString();
    Status criada = db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS pdv_extensoes"));
    if (criada)
        criada = db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA pdv_extensoes"));
    if (!criada)
        criada = db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    if (!criada) {
        avisar(QStringLiteral("pg_trgm not available, the search reads the whole table"), criada.message());
        return {};
    }
    esquema = db.scalar(consulta);
    return esquema && esquema->isValid() ? esquema->toString() : QString();
}

void prepararPostgres(Database &db)
{
    Result<QVariant> dobra = db.scalar(QStringLiteral("SELECT to_regprocedure('pdv_fold(text)') IS NOT NULL"));
    if (!dobra || !dobra->toBool())
        return;
    Result<Rows> existentes = db.select(QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = "
                                                       "current_schema() AND lower(tablename) = 'produto'"));
    if (!existentes)
        return;
    QStringList indices;
    while (existentes->next())
        indices << existentes->text(0);
    QString esquema;
    bool criou = false;
    for (const char *coluna : kColunas) {
        const QString nome = QStringLiteral("Produto_Pesquisa_%1").arg(QLatin1String(coluna));
        if (indices.contains(nome.toLower()))
            continue;
        if (esquema.isEmpty())
            esquema = esquemaTrigramas(db);
        if (!isSafeIdentifier(esquema))
            return;
        const Status s = db.exec(QStringLiteral("CREATE INDEX %1 ON Produto USING gin (%2 %3.gin_trgm_ops)")
                                     .arg(nome, dobrada(QLatin1String(coluna)), esquema));
        if (!s) {
            avisar(nome, s.message());
            return;
        }
        criou = true;
    }
    // The planner weighs the new indexes by the folded forms' statistics.
    if (criou)
        (void)db.exec(QStringLiteral("ANALYZE Produto"));
}

Status criarSqlite(Database &db)
{
    Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    const QString fila = QStringLiteral(
        "INSERT OR IGNORE INTO Produto_Pesquisa_Pendente (Produto) SELECT %1.Codigo WHERE %1.Codigo IS NOT NULL;");
    const QString comandos[] = {
        QStringLiteral("CREATE VIRTUAL TABLE Produto_Pesquisa USING fts5(Nome, Referencia, Codigo_Barra, "
                       "tokenize = 'trigram')"),
        QStringLiteral("CREATE TABLE Produto_Pesquisa_Pendente (Produto NUMERIC PRIMARY KEY)"),
        QStringLiteral("CREATE TRIGGER Produto_Pesquisa_Inclusao AFTER INSERT ON Produto BEGIN %1 END")
            .arg(fila.arg(QLatin1String("new"))),
        QStringLiteral("CREATE TRIGGER Produto_Pesquisa_Alteracao AFTER UPDATE OF Codigo, Nome, Referencia, "
                       "Codigo_Barra ON Produto BEGIN %1 %2 END")
            .arg(fila.arg(QLatin1String("old")), fila.arg(QLatin1String("new"))),
        QStringLiteral("CREATE TRIGGER Produto_Pesquisa_Exclusao AFTER DELETE ON Produto BEGIN %1 END")
            .arg(fila.arg(QLatin1String("old"))),
        // Every product there is waits to be folded.
        QStringLiteral("INSERT OR IGNORE INTO Produto_Pesquisa_Pendente (Produto) "
                       "SELECT Codigo FROM Produto WHERE Codigo IS NOT NULL"),
    };
    for (const QString &sql : comandos)
        if (Status s = db.exec(sql); !s)
            return s;
    if (Status s = atualizarPesquisaProdutos(db); !s)
        return s;
    return tx.commit();
}

Status atualizarSqlite(Database &db)
{
    QStringList dobradas;
    for (const char *coluna : kColunas)
        dobradas << dobrada(QStringLiteral("P.") + QLatin1String(coluna));
    // A code that is not a whole number, or that two products share, cannot
    // be one rowid: it stays pending, so its products are read by every
    // search.
    const QString unica = QStringLiteral("(SELECT count(*) FROM Produto X WHERE X.Codigo = %1) = 1");
    const QString comandos[] = {
        QStringLiteral("DELETE FROM Produto_Pesquisa WHERE rowid IN (SELECT Produto FROM Produto_Pesquisa_Pendente)"),
        QStringLiteral("INSERT INTO Produto_Pesquisa (rowid, Nome, Referencia, Codigo_Barra) "
                       "SELECT CAST(P.Codigo AS INTEGER), %1 FROM Produto P "
                       "WHERE P.Codigo IN (SELECT Produto FROM Produto_Pesquisa_Pendente) "
                       "AND P.Codigo = CAST(P.Codigo AS INTEGER) AND %2")
            .arg(dobradas.join(QStringLiteral(", ")), unica.arg(QLatin1String("P.Codigo"))),
        QStringLiteral("DELETE FROM Produto_Pesquisa_Pendente WHERE Produto = CAST(Produto AS INTEGER) "
                       "AND NOT (SELECT count(*) FROM Produto X WHERE X.Codigo = Produto_Pesquisa_Pendente.Produto) "
                       "> 1"),
    };
    for (const QString &sql : comandos)
        if (Status s = db.exec(sql); !s)
            return s;
    return {};
}

} // namespace

bool temPesquisaProdutos(const Database &db)
{
    if (!db.isSqlite())
        return false;
    Result<bool> tem =
        db.exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Produto_Pesquisa'"));
    return tem && *tem;
}

void prepararPesquisaProdutos(Database &db)
{
    if (db.isPostgres()) {
        prepararPostgres(db);
        return;
    }
    const Status s = temPesquisaProdutos(db) ? atualizarPesquisaProdutos(db) : criarSqlite(db);
    if (!s)
        avisar(QStringLiteral("Produto_Pesquisa"), s.message());
}

Status atualizarPesquisaProdutos(Database &db)
{
    if (!temPesquisaProdutos(db))
        return {};
    if (db.inTransaction())
        return atualizarSqlite(db);
    // Nothing pending: no write transaction, so a start with nothing changed
    // takes no lock another terminal could be waiting on.
    Result<bool> pendente = db.exists(QStringLiteral("SELECT 1 FROM Produto_Pesquisa_Pendente"));
    if (!pendente)
        return pendente.error();
    if (!*pendente)
        return {};
    Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    if (Status s = atualizarSqlite(db); !s)
        return s;
    return tx.commit();
}

QString filtroPesquisaProdutos()
{
    return QStringLiteral("(P.Codigo IN (SELECT rowid FROM Produto_Pesquisa WHERE Nome LIKE ? "
                          "UNION ALL SELECT rowid FROM Produto_Pesquisa WHERE Referencia LIKE ? "
                          "UNION ALL SELECT rowid FROM Produto_Pesquisa WHERE Codigo_Barra LIKE ?) "
                          "OR P.Codigo IN (SELECT Produto FROM Produto_Pesquisa_Pendente) OR P.Codigo IS NULL)");
}

bool padraoServidoPorTrigramas(const QString &pattern)
{
    int seguidos = 0;
    for (QChar c : pattern) {
        seguidos = (c == QLatin1Char('%') || c == QLatin1Char('_')) ? 0 : seguidos + 1;
        if (seguidos >= 3)
            return true;
    }
    return false;
}

} // namespace pdv::data
