/*
 * Builds and maintains the scratch tables for each host and operator. Names are reduced to plain
 * identifiers, shortened with a hash mark when too long, checked again with isSafeIdentifier, and
 * only then put into CREATE and DROP text. The column lists are fixed arrays, turned into SQL
 * types that differ between PostgreSQL and the other engine. Recreating drops the tables first, so
 * a table left from an earlier run starts empty.
 */
#include "shell/tabelastrabalho.h"

#include "data/identifier.h"
#include "ui/fields.h"

#include <QCryptographicHash>

namespace pdv::shell {

namespace {

// Numero becomes a floating type, Texto a sized varchar on PostgreSQL, and Memo unbounded text;
// tamanho matters only for Texto.
enum class Tipo { Numero, Texto, Memo };
struct Coluna {
    const char *nome;
    Tipo tipo;
    int tamanho;
};

// In the order of the CREATE statement the sale screen relies on.
constexpr Coluna kVenda[] = {
    {"Item", Tipo::Numero, 0},           {"Produto", Tipo::Numero, 0},
    {"Nome", Tipo::Texto, 60},           {"Quantidade", Tipo::Numero, 0},
    {"Unitario", Tipo::Numero, 0},       {"Total", Tipo::Numero, 0},
    {"Cancelado", Tipo::Texto, 1},       {"Preco_Custo", Tipo::Numero, 0},
    {"Unidade", Tipo::Texto, 10},        {"Taxa_Tributaria", Tipo::Texto, 10},
    {"Comissao", Tipo::Numero, 0},       {"Atendimento", Tipo::Numero, 0},
    {"Vendedor", Tipo::Numero, 0},       {"Observacao", Tipo::Memo, 0},
    {"Cliente", Tipo::Numero, 0},        {"Lista_Preco", Tipo::Numero, 0},
    {"Fator", Tipo::Numero, 0},          {"Preco_Desconto", Tipo::Numero, 0},
    {"Numero_Entrega", Tipo::Numero, 0},
};

constexpr Coluna kImpressao[] = {
    {"Venda", Tipo::Numero, 0},   {"Produto", Tipo::Numero, 0}, {"Nome_Produto", Tipo::Texto, 100},
    {"Unidade", Tipo::Texto, 10}, {"Qtde", Tipo::Texto, 50},    {"Unitario", Tipo::Texto, 50},
    {"Total", Tipo::Texto, 50},
};

// On PostgreSQL {"Nome", Texto, 60} gives "varchar(60)" and elsewhere it gives "TEXT". Memo leaves
// the switch and gets the text type.
QString tipoSql(const data::Database &db, const Coluna &c)
{
    const bool pg = db.isPostgres();
    switch (c.tipo) {
    case Tipo::Numero:
        return pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    case Tipo::Texto:
        return pg ? QStringLiteral("varchar(%1)").arg(c.tamanho) : QStringLiteral("TEXT");
    case Tipo::Memo:
        break;
    }
    return pg ? QStringLiteral("text") : QStringLiteral("TEXT");
}

// The array reference keeps N from the declaration, so kVenda yields all 19 columns in order. On
// the non-PostgreSQL engine this gives, for example, "CREATE TABLE t (Item REAL, Produto REAL,
// Nome TEXT, ...)".
template <size_t N> Status criar(data::Database &db, const QString &tabela, const Coluna (&colunas)[N])
{
    QStringList defs;
    for (const Coluna &c : colunas)
        defs << QLatin1String(c.nome) + QLatin1Char(' ') + tipoSql(db, c);
    return db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela, defs.join(QStringLiteral(", "))));
}

Status nomeValido(const QString &tabela)
{
    if (data::isSafeIdentifier(tabela))
        return {};
    return Error::of(QStringLiteral("Nome de tabela de trabalho inválido: %1").arg(tabela));
}

} // namespace

QString hostParaTabela(const QString &host)
{
    QString s = host;
    s.replace(QLatin1Char('-'), QLatin1Char('_'));
    s = ui::Remover_Acentos(s);
    s.remove(QLatin1Char(' '));
    // This runs after accents are folded and spaces removed; any remaining character outside the
    // allowed set, such as the dot in "pc.loja", becomes "_" and gives "pc_loja".
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            c = QLatin1Char('_');
    }
    return s;
}

TabelasTrabalho nomesTabelasTrabalho(const QString &host, const QString &operador)
{
    const QString prefixo = QStringLiteral("Temp_Venda_");
    const QString sufixo = QStringLiteral("_Impressao");
    // The operator code goes through the same sanitising as the host, because it also ends up in
    // the table name.
    const QString op = hostParaTabela(operador.trimmed());
    QString nome = hostParaTabela(host);
    // Database names hold 63 characters: a longer host name is cut, and a
    // mark of the whole name keeps two hosts that share the beginning apart.
    constexpr int kMaximo = 63;
    // The check includes the suffix, so the print table, the longer of the two names, is the one
    // that must fit. Worked example: prefix 11 + suffix 10 = 21. With a 4-character operator code,
    // an 8-character mark and its "_", 63 − 21 − 4 − 8 − 1 = 29 host characters are kept, and the
    // print table name is exactly 63 characters long.
    if (prefixo.size() + nome.size() + op.size() + sufixo.size() > kMaximo) {
        // The mark is the first 8 hex digits of the SHA-256 of the raw host name, taken before
        // sanitising.
        const QString marca =
            QString::fromLatin1(QCryptographicHash::hash(host.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
        const qsizetype cabe = kMaximo - prefixo.size() - sufixo.size() - op.size() - marca.size() - 1;
        // qMax keeps left() from receiving a negative count when the operator code leaves no room
        // for the host.
        nome = nome.left(qMax<qsizetype>(0, cabe)) + QLatin1Char('_') + marca;
    }
    TabelasTrabalho t;
    t.venda = prefixo + nome + op;
    t.impressao = t.venda + sufixo;
    return t;
}

Status recriarTabelasTrabalho(data::Database &db, const TabelasTrabalho &t)
{
    // Both names are checked before anything is dropped, so an invalid name leaves the database
    // untouched.
    if (Status s = nomeValido(t.venda); !s)
        return s;
    if (Status s = nomeValido(t.impressao); !s)
        return s;
    apagarTabelasTrabalho(db, t);
    Status venda = criar(db, t.venda, kVenda);
    Status impressao = criar(db, t.impressao, kImpressao);
    // Both tables are attempted even when the first one fails. The sale table's failure is
    // returned if there is one; otherwise the print table's status is returned.
    return venda ? impressao : venda;
}

void apagarTabelasTrabalho(data::Database &db, const TabelasTrabalho &t)
{
    for (const QString &tabela : {t.venda, t.impressao}) {
        // Unsafe names are skipped here without a message, and any DROP error is discarded.
        if (data::isSafeIdentifier(tabela))
            (void)db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tabela));
    }
}

} // namespace pdv::shell
