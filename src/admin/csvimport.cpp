/*
 * Imports a CSV file into one of a fixed list of tables, updating a row whose key already exists
 * and inserting one otherwise. importCsvDevice reads the file in three passes through CsvReader.
 * The first builds a Plan from the header and decides whether numbers use decimal commas. The
 * second converts and checks every line with rowValues. The third converts the lines again and
 * hands them to BlockWriter inside one transaction. Any error stops the import and names the line
 * it came from.
 */
#include "admin/csvimport.h"

#include "admin/csvreader.h"
#include "admin/users.h"
#include "data/pesquisaprodutos.h"
#include "data/schemadef.h"
#include "data/transaction.h"
#include "ui/fields.h"

#include <QBuffer>
#include <QFile>

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace pdv::admin {

using data::ColumnDef;
using data::Database;
using data::TableDef;

namespace {

// An importable table and the columns that identify one of its rows. The file's header must
// contain every key column.
struct Importable {
    const char *table;
    QStringList key;
};

const QList<Importable> &importables()
{
    // Names match case-insensitively. The key decides between UPDATE and INSERT; for example, an
    // Estoque row is matched by Produto and Deposito together.
    static const QList<Importable> list = {
        {"Produto", {QStringLiteral("Codigo")}},
        {"Produto_Barra", {QStringLiteral("Codigo_Barra")}},
        {"Produto_Formula", {QStringLiteral("Produto"), QStringLiteral("Materia")}},
        {"Produto_Preco", {QStringLiteral("Produto"), QStringLiteral("Lista_Preco")}},
        {"Lista_Preco", {QStringLiteral("Codigo")}},
        {"Estoque", {QStringLiteral("Produto"), QStringLiteral("Deposito")}},
        {"Grupo_Produto", {QStringLiteral("Codigo")}},
        {"Aliquota", {QStringLiteral("Codigo")}},
        {"Cores", {QStringLiteral("Codigo")}},
        {"Marca", {QStringLiteral("Codigo")}},
        {"Fornecedor", {QStringLiteral("Codigo")}},
        {"Cliente", {QStringLiteral("Codigo")}},
        {"Cidade", {QStringLiteral("Codigo")}},
        {"Empresa", {QStringLiteral("Codigo")}},
        {"Usuario", {QStringLiteral("Codigo")}},
        {"Forma_Pgto", {QStringLiteral("Codigo")}},
        {"Forma_Pagamento", {QStringLiteral("Codigo")}},
        {"Forma_Pagamento_Dias", {QStringLiteral("Codigo"), QStringLiteral("Dias")}},
        {"Cartao", {QStringLiteral("Codigo")}},
        {"Cartao_Dias", {QStringLiteral("Cartao"), QStringLiteral("Dias")}},
        {"Mesa", {QStringLiteral("Codigo")}},
    };
    return list;
}

const Importable *importable(const QString &table)
{
    // A linear search. The returned pointer points into the static list, so it stays valid for the
    // whole program.
    for (const Importable &i : importables())
        if (table.compare(QLatin1String(i.table), Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

Error lineError(int line, const QString &what)
{
    return Error::of(QStringLiteral("Linha %1: %2").arg(line).arg(what));
}

bool isWholeType(const ColumnDef &c)
{
    // Counter columns count as whole numbers too, so an imported value for one must have no
    // fraction.
    return c.type == QLatin1String("long") || c.type == QLatin1String("integer") || c.isCounter();
}

// "1.234,56" when the file writes decimal commas, "1234.56" otherwise.
std::optional<double> parseNumber(QString text, bool brazilian)
{
    // With decimal commas, dots group thousands: "1.234,56" becomes 1234.56 and "1234,5" is
    // accepted ungrouped, but "1.23,4" matches neither pattern. Otherwise only a dot decimal
    // without grouping is accepted, so "1,234" is refused. Exponents and inner spaces are refused
    // in both forms.
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?\d+(\.\d+)?$)"));
    static const QRegularExpression grouped(QStringLiteral(R"(^[+-]?\d{1,3}(\.\d{3})*(,\d+)?$)"));
    static const QRegularExpression ungrouped(QStringLiteral(R"(^[+-]?\d+(,\d+)?$)"));
    text = text.trimmed();
    if (brazilian) {
        if (!grouped.match(text).hasMatch() && !ungrouped.match(text).hasMatch())
            return std::nullopt;
        // The grouping dots are removed before the comma becomes a dot. Swapping these two lines
        // would also delete the decimal point.
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (!plain.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<QDateTime> parseDate(const QString &text)
{
    // Date-time layouts are tried before date-only ones, day-first or ISO only. A date alone
    // becomes midnight, and anything else gives nullopt.
    for (const char *fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(fmt));
        if (dt.isValid())
            return dt;
    }
    for (const char *fmt : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(fmt));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return std::nullopt;
}

// Built once from the header and shared by all three passes. brazilian is set only after the first
// pass has seen every record.
struct Plan {
    const TableDef *table = nullptr;
    QList<const ColumnDef *> columns; // in the file's order
    QList<int> keyFields; // positions of the key columns in the file
    bool brazilian = false;
};

Result<Plan> planFor(const Database &db, const Importable &imp, const CsvRecord &header)
{
    Plan plan;
    // A column must exist in both the built-in schema definition and this database. A database
    // that lacks one is told to run init.
    plan.table = data::SchemaDef::builtin().table(QLatin1String(imp.table));
    if (!plan.table || !db.hasTable(plan.table->name))
        return Error::of(QStringLiteral("A tabela %1 não existe neste banco de dados; execute \"pdv-admin init\"")
                             .arg(QLatin1String(imp.table)));
    for (const QString &raw : header.fields) {
        const QString name = raw.trimmed();
        const ColumnDef *c = plan.table->column(name);
        if (!c)
            return lineError(header.line,
                             QStringLiteral("coluna desconhecida \"%1\" em %2").arg(name, plan.table->name));
        // Duplicates are compared by column definition, not by header text.
        for (const ColumnDef *seen : plan.columns)
            if (seen == c)
                return lineError(header.line, QStringLiteral("coluna %1 repetida").arg(c->name));
        // Usuario.Senha is refused outright. Cliente.Senha is allowed and is hashed in fieldValue.
        if (plan.table->name == QLatin1String("Usuario") && c->name == QLatin1String("Senha"))
            return lineError(header.line, QStringLiteral("senhas não são importadas; use \"pdv-admin user password\""));
        if (!db.hasColumn(plan.table->name, c->name))
            return lineError(
                header.line,
                QStringLiteral("a coluna %1 não existe neste banco de dados; execute \"pdv-admin init\"").arg(c->name));
        plan.columns << c;
    }
    // Records where each key column sits in the file. A key column missing from the header refuses
    // the whole file.
    for (const QString &key : imp.key) {
        const int at = plan.columns.indexOf(plan.table->column(key));
        if (at < 0)
            return lineError(
                header.line,
                QStringLiteral("falta a coluna %1, que identifica cada linha de %2").arg(key, plan.table->name));
        plan.keyFields << at;
    }
    return plan;
}

// Whether a record writes a decimal with a comma: then every number of the
// file is read the Brazilian way.
bool usesDecimalComma(const Plan &plan, const CsvRecord &record)
{
    // Only number columns are examined, so a comma in a text field does not switch the file. One
    // such field anywhere switches every number in the file, so "1.500" then reads as 1500.
    const QStringList &f = record.fields;
    for (qsizetype i = 0; i < f.size() && i < plan.columns.size(); ++i)
        if (plan.columns.at(i)->isNumber() && f.at(i).contains(QLatin1Char(',')))
            return true;
    return false;
}

// A customer's password is kept as its hash, as the credit sale checks it:
// six digits are hashed, an empty field means no password.
Result<QVariant> customerPassword(const QString &text, int line, bool checkOnly)
{
    // An empty field stores an empty string, meaning no password. In the check pass a valid
    // password gives a placeholder, so hashing happens only once, in the write pass.
    if (text.isEmpty())
        return QVariant(QString());
    // The refused value is not repeated: it is meant to be secret.
    if (!isSixDigitPassword(text))
        return lineError(line,
                         QStringLiteral("coluna Senha: a senha do cliente deve ter exatamente 6 dígitos numéricos"));
    if (checkOnly)
        return QVariant(QString());
    Result<QString> hash = hashSixDigitPassword(text);
    if (!hash)
        return lineError(line, hash.message());
    return QVariant(*hash);
}

// `checkOnly`: the value is only checked (a password is not hashed yet).
Result<QVariant> fieldValue(const Plan &plan, const ColumnDef &c, const QString &raw, int line, bool checkOnly)
{
    // Numbers, dates and the password are read trimmed. Free text below keeps its raw spaces,
    // except for the abbreviation rule.
    const QString text = raw.trimmed();
    if (plan.table->name == QLatin1String("Cliente") && c.name == QLatin1String("Senha"))
        return customerPassword(text, line, checkOnly);
    if (c.isNumber()) {
        // An empty number field gives a null value, not 0.
        if (text.isEmpty())
            return QVariant();
        const std::optional<double> n = parseNumber(text, plan.brazilian);
        if (!n)
            return lineError(line, QStringLiteral("coluna %1: \"%2\" não é um número").arg(c.name, text));
        // A whole-number column refuses a fraction. With decimal commas, "7,5" fails in a long
        // column, while "7,0" passes because 7.0 equals its truncation.
        if (isWholeType(c) && *n != static_cast<double>(static_cast<qint64>(*n)))
            return lineError(line, QStringLiteral("coluna %1: \"%2\" não é um número inteiro").arg(c.name, text));
        return QVariant(*n);
    }
    if (c.isDate()) {
        if (text.isEmpty())
            return QVariant();
        const std::optional<QDateTime> dt = parseDate(text);
        if (!dt)
            return lineError(line, QStringLiteral("coluna %1: \"%2\" não é uma data (dd/mm/aaaa)").arg(c.name, text));
        // A column of type date keeps only the day. Other date columns keep the time as well.
        return c.type == QLatin1String("date") ? QVariant(dt->date()) : QVariant(*dt);
    }
    // Free text keeps the program's apostrophe rule, as if typed on a screen.
    QString value = ui::Trocar_Apostrofo(raw);
    // Abbreviations are stored trimmed and upper-cased, which matches the upper() comparison in
    // checkUserAbbreviation.
    if (plan.table->name == QLatin1String("Usuario") && c.name == QLatin1String("Abreviacao"))
        value = value.trimmed().toUpper();
    // A size of 0 or less means no limit. The length is counted after the apostrophe replacement,
    // so it measures the text as it will be stored.
    if (c.size > 0 && value.size() > c.size)
        return lineError(line,
                         QStringLiteral("coluna %1: texto com %2 caracteres, o máximo é %3")
                             .arg(c.name)
                             .arg(value.size())
                             .arg(c.size));
    return QVariant(value);
}

Result<QVariantList> rowValues(const Plan &plan, const CsvRecord &record, bool checkOnly)
{
    // Every record must have exactly as many fields as the header.
    if (record.fields.size() != plan.columns.size())
        return lineError(
            record.line,
            QStringLiteral("%1 campo(s), o cabeçalho tem %2").arg(record.fields.size()).arg(plan.columns.size()));
    QVariantList values;
    for (qsizetype i = 0; i < plan.columns.size(); ++i) {
        Result<QVariant> v = fieldValue(plan, *plan.columns.at(i), record.fields.at(i), record.line, checkOnly);
        if (!v)
            return v.error();
        values << *v;
    }
    // A key field may not be empty or only spaces, because it is what the existence check and the
    // UPDATE match on.
    for (int k : plan.keyFields) {
        const QVariant &v = values.at(k);
        if (v.isNull() || v.toString().trimmed().isEmpty())
            return lineError(record.line, QStringLiteral("coluna %1 vazia").arg(plan.columns.at(k)->name));
    }
    return values;
}

QString keyCondition(const Plan &plan)
{
    // Example: keys Produto and Deposito give "Produto = ? AND Deposito = ?". keyValues binds the
    // values in that same order.
    QStringList parts;
    for (int k : plan.keyFields)
        parts << plan.columns.at(k)->name + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QVariantList keyValues(const Plan &plan, const QVariantList &values)
{
    QVariantList out;
    for (int k : plan.keyFields)
        out << values.at(k);
    return out;
}

// An abbreviation names one user only.
Status checkUserAbbreviation(const Database &db, const Plan &plan, const QVariantList &values, int line)
{
    // Applies only when the file has an Abreviacao column. The row's own code, its first key field
    // (Codigo for Usuario), is excluded from the search.
    const int abbrev = plan.columns.indexOf(plan.table->column(QStringLiteral("Abreviacao")));
    if (abbrev < 0)
        return {};
    const QString name = values.at(abbrev).toString();
    if (name.isEmpty())
        return lineError(line, QStringLiteral("coluna Abreviacao vazia"));
    const QVariant code = values.at(plan.keyFields.first());
    Result<bool> taken =
        db.exists(QStringLiteral("SELECT 1 FROM Usuario WHERE upper(Abreviacao) = ? AND Codigo <> ?"), {name, code});
    if (!taken)
        return lineError(line, taken.message());
    if (*taken)
        return lineError(line, QStringLiteral("a abreviação %1 já é de outro usuário").arg(name));
    return {};
}

// `known`: whether the row's key is there, when the caller already knows.
Status writeRow(Database &db, const Plan &plan, const QVariantList &values, int line, ImportResult &result,
                std::optional<bool> known = std::nullopt)
{
    const QString table = plan.table->name;
    if (table == QLatin1String("Usuario"))
        if (Status s = checkUserAbbreviation(db, plan, values, line); !s)
            return s;
    // When known is given, as BlockWriter does, the per-row existence SELECT is skipped.
    Result<bool> there = known ? Result<bool>(*known)
                               : db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, keyCondition(plan)),
                                           keyValues(plan, values));
    if (!there)
        return lineError(line, there.message());
    QStringList names;
    for (const ColumnDef *c : plan.columns)
        names << c->name;
    Status s;
    // An existing row gets every non-key column from the file. Columns the file lacks keep their
    // values.
    if (*there) {
        QStringList sets;
        QVariantList args;
        for (qsizetype i = 0; i < plan.columns.size(); ++i) {
            if (plan.keyFields.contains(int(i)))
                continue;
            sets << names.at(i) + QStringLiteral(" = ?");
            args << values.at(i);
        }
        // When the file holds only key columns, an existing row is counted as updated without
        // running any statement.
        if (sets.isEmpty()) {
            ++result.updated;
            return {};
        }
        args << keyValues(plan, values);
        s = db.exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), keyCondition(plan)),
            args);
        ++result.updated;
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        s = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
        ++result.inserted;
    }
    if (!s)
        return lineError(line, s.message());
    return {};
}

// A one-column key as text, the same whether it came from the file or the
// database (a number as its value, so 7 and 7.0 are one key).
QString keyText(const ColumnDef &c, const QVariant &v)
{
    // For example, 7 from the file and 7.0 from the database both become "7". Seventeen
    // significant digits keep distinct doubles apart.
    return c.isNumber() ? QString::number(data::numberOf(v), 'g', 17) : data::textOf(v);
}

// Writes the lines of the file a block at a time: with a one-column key, a
// single SELECT tells which keys of the block are there, instead of one
// per line. Each line is still its own INSERT or UPDATE, so a failure
// names its line.
class BlockWriter {
public:
    // Holds references, so the database, the plan and the result must outlive the writer.
    BlockWriter(Database &db, const Plan &plan, ImportResult &result) : m_db(db), m_plan(plan), m_result(result) {}

    Status add(int line, QVariantList values)
    {
        m_lines << line;
        m_rows << std::move(values);
        // A block is written once it reaches kBlock lines. The caller must call flush at the end
        // to write the remainder.
        return m_rows.size() == kBlock ? flush() : Status{};
    }

    Status flush()
    {
        // The buffers are cleared even after a failure. The import stops at the first failure
        // anyway.
        Status s = write();
        m_lines.clear();
        m_rows.clear();
        return s;
    }

private:
    static constexpr qsizetype kBlock = 500;

    Status write()
    {
        // A composite key falls back to one existence SELECT per row, through writeRow.
        if (m_plan.keyFields.size() != 1) {
            for (qsizetype i = 0; i < m_rows.size(); ++i)
                if (Status s = writeRow(m_db, m_plan, m_rows.at(i), m_lines.at(i), m_result); !s)
                    return s;
            return {};
        }
        const int k = m_plan.keyFields.first();
        const ColumnDef &key = *m_plan.columns.at(k);
        QVariantList keys;
        for (const QVariantList &row : m_rows)
            keys << row.at(k);
        // One placeholder per key, so a full block binds 500 values in a single IN list.
        const QString marks = QStringList(keys.size(), QStringLiteral("?")).join(QLatin1Char(','));
        Result<data::Rows> found = m_db.select(
            QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)").arg(key.name, m_plan.table->name, marks), keys);
        // A failed lookup is reported at the first line of the block.
        if (!found)
            return lineError(m_lines.first(), found.message());
        QSet<QString> there;
        while (found->next())
            there.insert(keyText(key, found->value(0)));
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const QString text = keyText(key, m_rows.at(i).at(k));
            if (Status s = writeRow(m_db, m_plan, m_rows.at(i), m_lines.at(i), m_result, there.contains(text)); !s)
                return s;
            // A later line of the file with the same key updates this one.
            there.insert(text);
        }
        return {};
    }

    Database &m_db;
    const Plan &m_plan;
    ImportResult &m_result;
    QList<int> m_lines;
    QList<QVariantList> m_rows;
};

// Reads the file three times, a record at a time, so its size does not
// matter: how it writes decimals, then every line checked, then every line
// written in one transaction.
Result<ImportResult> importCsvDevice(Database &db, const QString &table, QIODevice &device)
{
    const Importable *imp = importable(table);
    if (!imp)
        return Error::of(QStringLiteral("A tabela \"%1\" não pode ser importada. Tabelas aceitas: %2")
                             .arg(table, importableTables().join(QStringLiteral(", "))));
    // Filled during the first pass only. Later passes read the header again but reuse this plan.
    std::optional<Plan> plan; // from the header, on the first pass
    // Each pass reads the file from its start; `each` sees every record
    // after the header.
    auto pass = [&](const std::function<Status(const CsvRecord &)> &each) -> Status {
        // Each pass starts again from byte 0, so the device must be seekable. Here it is a QFile
        // or a QBuffer.
        if (!device.seek(0))
            return Error::of(QStringLiteral("Não foi possível ler o arquivo outra vez: %1").arg(device.errorString()));
        CsvReader reader(device);
        Result<std::optional<CsvRecord>> header = reader.next();
        if (!header)
            return header.error();
        if (!*header)
            return Error::of(
                QStringLiteral("O arquivo está vazio: falta a linha de cabeçalho com os nomes das colunas"));
        if (!plan) {
            Result<Plan> planned = planFor(db, *imp, **header);
            if (!planned)
                return planned.error();
            plan = *planned;
        }
        for (;;) {
            Result<std::optional<CsvRecord>> record = reader.next();
            if (!record)
                return record.error();
            if (!*record)
                return {};
            if (Status s = each(**record); !s)
                return s;
        }
    };

    bool brazilian = false;
    // The first pass only decides the decimal style and converts no field.
    if (Status s = pass([&](const CsvRecord &r) {
            brazilian = brazilian || usesDecimalComma(*plan, r);
            return Status{};
        });
        !s)
        return s.error();
    plan->brazilian = brazilian;

    // Every line is checked before anything is written.
    if (Status s = pass([&](const CsvRecord &r) -> Status {
            Result<QVariantList> values = rowValues(*plan, r, true);
            return values ? Status{} : Status(values.error());
        });
        !s)
        return s.error();

    ImportResult result;
    result.table = plan->table->name;
    // The write pass runs inside one transaction and locks the table first. An early return on any
    // error leaves the transaction uncommitted.
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    if (Status s = tx.lock(result.table); !s)
        return s.error();
    BlockWriter writer(db, *plan, result);
    if (Status s = pass([&](const CsvRecord &r) -> Status {
            // The values are converted again, this time hashing passwords. Since the check pass
            // succeeded, a failure here comes from hashing or the database.
            Result<QVariantList> values = rowValues(*plan, r, false);
            if (!values)
                return values.error();
            return writer.add(r.line, *values);
        });
        !s)
        return s.error();
    // Writes the last partial block, which add has not yet written.
    if (Status s = writer.flush(); !s)
        return s.error();
    // The products written are folded for the search by name now, with
    // them, rather than by the next start of the program.
    if (result.table == QLatin1String("Produto"))
        if (Status s = data::atualizarPesquisaProdutos(db); !s)
            return s.error();
    if (Status s = tx.commit(); !s)
        return s.error();
    return result;
}

} // namespace

// The names in the order of the importables list, as written there.
QStringList importableTables()
{
    QStringList out;
    for (const Importable &i : importables())
        out << QLatin1String(i.table);
    return out;
}

Result<ImportResult> importCsv(Database &db, const QString &table, const QByteArray &csv)
{
    // The bytes are wrapped in a QBuffer, which can seek back to the start for each of the three
    // passes.
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    return importCsvDevice(db, table, buffer);
}

Result<ImportResult> importCsvFile(Database &db, const QString &table, const QString &fileName)
{
    QFile f(fileName);
    // A file that cannot be opened is reported with the NotFound kind, whatever the cause, along
    // with the system's error text.
    if (!f.open(QIODevice::ReadOnly))
        return Error::of(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(fileName, f.errorString()),
                         Error::Kind::NotFound);
    return importCsvDevice(db, table, f);
}

} // namespace pdv::admin
