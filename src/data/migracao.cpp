#include "data/migracao.h"

#include "data/migracaotrava.h"
#include "data/schemadef.h"
#include "data/transaction.h"

namespace pdv::data {

using namespace migracao;

namespace {

const QString kTabelaAntiga = QStringLiteral("Data_Atualizacao");
// Where the back office started tracking a database that had no date.
const QDate kInicioAntigo(2001, 1, 1);
// Where a sequence starts when its tracking table is there without a row.
const QDate kInicioSequencia(2005, 8, 20);

QString nomeBloco(const Sequencia &seq, const Bloco &bloco)
{
    return seq.nome + QLatin1Char(' ') + bloco.data.toString(QStringLiteral("dd/MM/yyyy"));
}

Result<bool> temLinha(Database &db, const QString &table)
{
    return db.exists(QStringLiteral("SELECT 1 FROM %1").arg(table));
}

Status gravarData(Database &db, const QString &table, const QVariant &date)
{
    return db.exec(QStringLiteral("INSERT INTO %1 (Data_Atualizacao) VALUES (?)").arg(table), {date});
}

// The back office's tracking table, made from the single table of older
// databases when that is there. The old table is dropped only once its date
// was copied and read back.
Status prepararVevizeruda(Contexto &ctx, const QString &table)
{
    Database &db = ctx.db;
    if (!db.hasTable(table)) {
        if (Status s = criarTabela(ctx, table); !s)
            return s;
        QVariant date = kInicioAntigo;
        if (db.hasTable(kTabelaAntiga)) {
            Result<Rows> old = db.select(QStringLiteral("SELECT Data_Atualizacao FROM %1").arg(kTabelaAntiga));
            if (!old)
                return old.error();
            if (old->next())
                date = dateOf(old->value(0));
        }
        if (Status s = gravarData(db, table, date); !s)
            return s;
        Result<bool> copied = temLinha(db, table);
        if (!copied)
            return copied.error();
        if (!*copied)
            return Error::of(QStringLiteral("a data de %1 não foi copiada").arg(kTabelaAntiga));
    } else {
        // A table without a row would make every block run at every start.
        Result<bool> has = temLinha(db, table);
        if (!has)
            return has.error();
        if (!*has)
            if (Status s = gravarData(db, table, kInicioSequencia); !s)
                return s;
    }
    return soltarTabela(ctx, kTabelaAntiga);
}

// The terminal's tracking table. The old single table is gone by now (the
// back office's preparation took its date), so an older database runs the
// terminal's blocks from their start.
Status prepararPdv(Contexto &ctx, const QString &table)
{
    if (Status s = criarTabela(ctx, table); !s)
        return s;
    Result<bool> has = temLinha(ctx.db, table);
    if (!has)
        return has.error();
    if (!*has)
        return gravarData(ctx.db, table, kInicioSequencia);
    return {};
}

Result<QDate> dataInicial(Database &db, const Sequencia &seq, const QDate &hoje)
{
    Result<QVariant> v = db.scalar(QStringLiteral("SELECT Data_Atualizacao FROM %1").arg(seq.tabela));
    if (!v)
        return v.error();
    // Empty or not a date: earlier than every block.
    const QDate date = dateOf(*v);
    if (date.isValid() && hoje.isValid() && date > hoje)
        return Error::of(
            QStringLiteral("A data de atualização registrada em %1 (%2) é posterior à data de hoje (%3). "
                           "Nenhuma atualização do banco de dados foi feita; confira a data do computador.")
                .arg(seq.tabela, date.toString(QStringLiteral("dd/MM/yyyy")),
                     hoje.toString(QStringLiteral("dd/MM/yyyy"))),
            Error::Kind::Refused);
    return date;
}

Error erroNoBloco(const QString &bloco, const Error &cause)
{
    return Error{QStringLiteral("Atualização do banco de dados interrompida no bloco %1: %2. "
                                "Os blocos anteriores foram gravados; este será refeito na próxima entrada.")
                     .arg(bloco, cause.message),
                 cause.kind, cause.code};
}

Status prepararSequencia(Contexto &ctx, const Sequencia &seq, bool vevizeruda)
{
    Transaction tx(ctx.db);
    if (!tx.active())
        return tx.beginStatus();
    if (Status s = vevizeruda ? prepararVevizeruda(ctx, seq.tabela) : prepararPdv(ctx, seq.tabela); !s)
        return erroNoBloco(seq.tabela, s.error());
    return tx.commit();
}

Status executarSequencia(Contexto &ctx, const Sequencia &seq, const QDate &hoje, ResultadoMigracao &out)
{
    Result<QDate> inicio = dataInicial(ctx.db, seq, hoje);
    if (!inicio)
        return inicio.error();
    for (const Bloco &bloco : seq.blocos) {
        if (inicio->isValid() && !(*inicio < bloco.data))
            continue;
        const QString nome = nomeBloco(seq, bloco);
        ctx.mensagens.clear();
        Transaction tx(ctx.db);
        if (!tx.active())
            return erroNoBloco(nome, tx.beginStatus().error());
        for (const Passo &passo : bloco.passos)
            if (Status s = passo(ctx); !s)
                return erroNoBloco(nome, s.error());
        if (Status s = ctx.db.exec(QStringLiteral("UPDATE %1 SET Data_Atualizacao = ?").arg(seq.tabela), {bloco.data});
            !s)
            return erroNoBloco(nome, s.error());
        if (Status s = tx.commit(); !s)
            return erroNoBloco(nome, s.error());
        out.blocos << nome;
        out.mensagens << ctx.mensagens;
    }
    return {};
}

} // namespace

Result<ResultadoMigracao> Atualizar_Banco(Database &db, const OpcoesMigracao &opcoes)
{
    Result<std::unique_ptr<TravaMigracao>> trava = TravaMigracao::obter(db, opcoes.esperaMs);
    if (!trava)
        return trava.error();
    ResultadoMigracao out;
    // A new database gets the declared schema whole, dated as up to date.
    if (!db.tables().isEmpty()) {
        Contexto ctx{db, SchemaDef::builtin(), opcoes.pastaBanco, opcoes.pastaBase, opcoes.terminal, opcoes.settings,
                     {}};
        const Sequencia &vevizeruda = sequenciaVevizeruda();
        const Sequencia &pdv = sequenciaPdv();
        if (Status s = prepararSequencia(ctx, vevizeruda, true); !s)
            return s.error();
        if (Status s = prepararSequencia(ctx, pdv, false); !s)
            return s.error();
        if (Status s = executarSequencia(ctx, vevizeruda, opcoes.hoje, out); !s)
            return s.error();
        if (Status s = executarSequencia(ctx, pdv, opcoes.hoje, out); !s)
            return s.error();
    }
    // What the declaration has that no block made (and every table a new
    // database needs) is created from it: one definition of the schema.
    Result<SchemaReport> esquema = createSchema(db, opcoes.terminal);
    if (!esquema)
        return esquema.error();
    out.esquema = *esquema;
    return out;
}

} // namespace pdv::data
