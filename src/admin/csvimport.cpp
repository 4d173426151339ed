#include "admin/csvimport.h"

#include "admin/csvreader.h"
#include "admin/users.h"
#include "data/schemadef.h"
#include "data/transaction.h"
#include "ui/fields.h"

#include <QFile>
#include <QRegularExpression>

namespace pdv::admin {

using data::ColumnDef;
using data::Database;
using data::TableDef;

namespace {

struct Importable {
    const char *table;
    QStringList key;
};

const QList<Importable> &importables()
{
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
    return c.type == QLatin1String("long") || c.type == QLatin1String("integer") || c.isCounter();
}

// "1.234,56" when the file writes decimal commas, "1234.56" otherwise.
std::optional<double> parseNumber(QString text, bool brazilian)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?\d+(\.\d+)?$)"));
    static const QRegularExpression grouped(QStringLiteral(R"(^[+-]?\d{1,3}(\.\d{3})*(,\d+)?$)"));
    static const QRegularExpression ungrouped(QStringLiteral(R"(^[+-]?\d+(,\d+)?$)"));
    text = text.trimmed();
    if (brazilian) {
        if (!grouped.match(text).hasMatch() && !ungrouped.match(text).hasMatch())
            return std::nullopt;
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

struct Plan {
    const TableDef *table = nullptr;
    QList<const ColumnDef *> columns; // in the file's order
    QList<int> keyFields; // positions of the key columns in the file
    bool brazilian = false;
};

Result<Plan> planFor(const Database &db, const Importable &imp, const CsvRecord &header)
{
    Plan plan;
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
        for (const ColumnDef *seen : plan.columns)
            if (seen == c)
                return lineError(header.line, QStringLiteral("coluna %1 repetida").arg(c->name));
        if (plan.table->name == QLatin1String("Usuario") && c->name == QLatin1String("Senha"))
            return lineError(header.line, QStringLiteral("senhas não são importadas; use \"pdv-admin user password\""));
        if (!db.hasColumn(plan.table->name, c->name))
            return lineError(
                header.line,
                QStringLiteral("a coluna %1 não existe neste banco de dados; execute \"pdv-admin init\"").arg(c->name));
        plan.columns << c;
    }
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

// Whether the file writes its decimals with a comma: then every number of
// the file is read the Brazilian way.
bool usesDecimalComma(const Plan &plan, const QList<CsvRecord> &records)
{
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList &f = records.at(r).fields;
        for (qsizetype i = 0; i < f.size() && i < plan.columns.size(); ++i)
            if (plan.columns.at(i)->isNumber() && f.at(i).contains(QLatin1Char(',')))
                return true;
    }
    return false;
}

// A customer's password is kept as its hash, as the credit sale checks it:
// six digits are hashed, an empty field means no password.
Result<QVariant> customerPassword(const QString &text, int line)
{
    if (text.isEmpty())
        return QVariant(QString());
    // The refused value is not repeated: it is meant to be secret.
    if (!isSixDigitPassword(text))
        return lineError(line,
                         QStringLiteral("coluna Senha: a senha do cliente deve ter exatamente 6 dígitos numéricos"));
    Result<QString> hash = hashSixDigitPassword(text);
    if (!hash)
        return lineError(line, hash.message());
    return QVariant(*hash);
}

Result<QVariant> fieldValue(const Plan &plan, const ColumnDef &c, const QString &raw, int line)
{
    const QString text = raw.trimmed();
    if (plan.table->name == QLatin1String("Cliente") && c.name == QLatin1String("Senha"))
        return customerPassword(text, line);
    if (c.isNumber()) {
        if (text.isEmpty())
            return QVariant();
        const std::optional<double> n = parseNumber(text, plan.brazilian);
        if (!n)
            return lineError(line, QStringLiteral("coluna %1: \"%2\" não é um número").arg(c.name, text));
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
        return c.type == QLatin1String("date") ? QVariant(dt->date()) : QVariant(*dt);
    }
    // Free text keeps the program's apostrophe rule, as if typed on a screen.
    QString value = ui::Trocar_Apostrofo(raw);
    if (plan.table->name == QLatin1String("Usuario") && c.name == QLatin1String("Abreviacao"))
        value = value.trimmed().toUpper();
    if (c.size > 0 && value.size() > c.size)
        return lineError(line,
                         QStringLiteral("coluna %1: texto com %2 caracteres, o máximo é %3")
                             .arg(c.name)
                             .arg(value.size())
                             .arg(c.size));
    return QVariant(value);
}

Result<QVariantList> rowValues(const Plan &plan, const CsvRecord &record)
{
    if (record.fields.size() != plan.columns.size())
        return lineError(
            record.line,
            QStringLiteral("%1 campo(s), o cabeçalho tem %2").arg(record.fields.size()).arg(plan.columns.size()));
    QVariantList values;
    for (qsizetype i = 0; i < plan.columns.size(); ++i) {
        Result<QVariant> v = fieldValue(plan, *plan.columns.at(i), record.fields.at(i), record.line);
        if (!v)
            return v.error();
        values << *v;
    }
    for (int k : plan.keyFields) {
        const QVariant &v = values.at(k);
        if (v.isNull() || v.toString().trimmed().isEmpty())
            return lineError(record.line, QStringLiteral("coluna %1 vazia").arg(plan.columns.at(k)->name));
    }
    return values;
}

QString keyCondition(const Plan &plan)
{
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

Status writeRow(Database &db, const Plan &plan, const QVariantList &values, int line, ImportResult &result)
{
    const QString table = plan.table->name;
    if (table == QLatin1String("Usuario"))
        if (Status s = checkUserAbbreviation(db, plan, values, line); !s)
            return s;
    Result<bool> there =
        db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, keyCondition(plan)), keyValues(plan, values));
    if (!there)
        return lineError(line, there.message());
    QStringList names;
    for (const ColumnDef *c : plan.columns)
        names << c->name;
    Status s;
    if (*there) {
        QStringList sets;
        QVariantList args;
        for (qsizetype i = 0; i < plan.columns.size(); ++i) {
            if (plan.keyFields.contains(int(i)))
                continue;
            sets << names.at(i) + QStringLiteral(" = ?");
            args << values.at(i);
        }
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

} // namespace

QStringList importableTables()
{
    QStringList out;
    for (const Importable &i : importables())
        out << QLatin1String(i.table);
    return out;
}

Result<ImportResult> importCsv(Database &db, const QString &table, const QByteArray &csv)
{
    const Importable *imp = importable(table);
    if (!imp)
        return Error::of(QStringLiteral("A tabela \"%1\" não pode ser importada. Tabelas aceitas: %2")
                             .arg(table, importableTables().join(QStringLiteral(", "))));
    Result<CsvFile> file = readCsv(csv);
    if (!file)
        return file.error();
    if (file->records.isEmpty())
        return Error::of(QStringLiteral("O arquivo está vazio: falta a linha de cabeçalho com os nomes das colunas"));
    Result<Plan> plan = planFor(db, *imp, file->records.first());
    if (!plan)
        return plan.error();
    plan->brazilian = usesDecimalComma(*plan, file->records);

    // Every line is checked before anything is written.
    QList<QVariantList> rows;
    for (qsizetype r = 1; r < file->records.size(); ++r) {
        Result<QVariantList> values = rowValues(*plan, file->records.at(r));
        if (!values)
            return values.error();
        rows << *values;
    }

    ImportResult result;
    result.table = plan->table->name;
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    if (Status s = tx.lock(result.table); !s)
        return s.error();
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (Status s = writeRow(db, *plan, rows.at(r), file->records.at(r + 1).line, result); !s)
            return s.error();
    if (Status s = tx.commit(); !s)
        return s.error();
    return result;
}

Result<ImportResult> importCsvFile(Database &db, const QString &table, const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return Error::of(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(fileName, f.errorString()),
                         Error::Kind::NotFound);
    return importCsv(db, table, f.readAll());
}

} // namespace pdv::admin
