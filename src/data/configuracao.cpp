/*
 * Implements the load rules behind Configuracao's accessors and loads one terminal's
 * configuration. Carregar_Configuracao first copies the settings-file values into the result and
 * sets the terminal number. It then checks that Configuracoes_PDV exists and adds any missing late
 * columns. Finally it stores every column of the matching row as text, and the accessors read that
 * text and apply defaults. The load can also write the customer photo folder into the settings
 * file.
 */
#include "data/configuracao.h"

namespace pdv::data {

namespace {

const QString kTable = QStringLiteral("Configuracoes_PDV");

struct LateColumn {
    const char *name;
    int size;
};
// The size is used only for varchar on other engines; SQLite gets TEXT for every column.
constexpr LateColumn kLateColumns[] = {
    {"Img_Propaganda", 255}, {"Caminho_txt", 255}, {"Vias_Tef", 255}, {"Imprimir_Carne", 1}};

} // namespace

qint64 Configuracao::inteiro(const QString &column, qint64 fallback) const
{
    const QString v = valor(column).trimmed();
    if (v.isEmpty())
        return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return fallback;
    // Rounds half away from zero, so "2.5" gives 3 and "-2.5" gives -3; text that is not a number
    // gives the fallback.
    return static_cast<qint64>(d < 0 ? d - 0.5 : d + 0.5);
}

double Configuracao::numero(const QString &column) const
{
    bool ok = false;
    const double d = valor(column).trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

QString Configuracao::Alterar_Padrao() const
{
    // Only the first letter counts, so "fiscal" gives "F"; "N", empty or anything else gives "X".
    const QString v = valor(QStringLiteral("Alterar_Padrao")).trimmed().toUpper().left(1);
    if (v == QLatin1String("F") || v == QLatin1String("M"))
        return v;
    return QStringLiteral("X");
}

QString Configuracao::Tipo_Impressao_Venda() const
{
    const QString v = valor(QStringLiteral("Tipo_Impressao_Venda")).trimmed().toUpper();
    return v == QLatin1String("P") ? v : QStringLiteral("C");
}

int Configuracao::Vias_Cupom() const
{
    const qint64 n = inteiro(QStringLiteral("Vias_Cupom"));
    // "0", "-3" or an empty column all give 1.
    return n < 1 ? 1 : int(n);
}

int Configuracao::Vias_TEF() const
{
    const qint64 n = inteiro(QStringLiteral("Vias_TEF"));
    // Only 0 becomes 2, and empty or junk text also reads as 0; any other value, negative ones
    // included, is returned as it is.
    return n == 0 ? 2 : int(n);
}

QString Configuracao::Conexao_Leitor() const
{
    return valor(QStringLiteral("Conexao_Leitor")).trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S")
                                                                                             : QStringLiteral("T");
}

bool Configuracao::Considerar_Crediario_Caixa() const
{
    // A column missing from the row counts as yes, but a column present and empty counts as no.
    return !has(QStringLiteral("Considerar_Crediario_Caixa")) || sim(QStringLiteral("Considerar_Crediario_Caixa"));
}

bool Configuracao::Mesmo_Dia() const
{
    return !has(QStringLiteral("Mesmo_Dia")) || sim(QStringLiteral("Mesmo_Dia"));
}

int Configuracao::Modo_Funcionamento() const
{
    static const char *const modes[] = {"personalizado", "loja roupa", "supermercado", "loja varejo", "auto posto"};
    const QString v = valor(QStringLiteral("Modo_Funcionamento")).trimmed().toLower();
    // The match is exact after trimming and lower-casing, so "Auto  Posto" falls through to 0.
    for (int i = 0; i < 5; ++i)
        if (v == QLatin1String(modes[i]))
            return i;
    return 0;
}

Status Criar_Colunas_Configuracao(Database &db)
{
    const QString text = db.isSqlite() ? QStringLiteral("TEXT") : QStringLiteral("varchar(%1)");
    for (const LateColumn &c : kLateColumns) {
        const QString name = QLatin1String(c.name);
        if (db.hasColumn(kTable, name))
            continue;
        const QString type = db.isSqlite() ? text : text.arg(c.size);
        Status s = db.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(kTable, name, type));
        // A failed ALTER is ignored when the column exists afterwards, so a column added by
        // someone else in the meantime does not stop the load.
        if (!s && !db.hasColumn(kTable, name))
            return s;
    }
    return {};
}

Result<Configuracao> Carregar_Configuracao(Database &db, TerminalSettings &settings)
{
    Configuracao c;
    // The terminal number keys the query below and is also Numero_PDV()'s fallback.
    c.setTerminal(settings.terminalNumber());
    c.Condensado_Matricial = settings.condensedPrint();
    c.Usar_TEF = settings.usesCardClient();
    c.PathHelp = settings.pathHelp();
    c.Porta_Leitor = settings.scannerPort();

    if (!db.hasTable(kTable))
        return Error::of(QStringLiteral("Tabela Configuracoes_PDV não encontrada"), Error::Kind::UndefinedTable);
    // Runs before SELECT * so the row read already includes the late columns.
    if (Status s = Criar_Colunas_Configuracao(db); !s)
        return s.error();

    Result<Rows> rows =
        db.select(QStringLiteral("SELECT * FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {c.terminal()});
    if (!rows)
        return rows.error();
    // Only the first row is read; with no row, rowFound stays false and every accessor returns its
    // default.
    if (rows->next()) {
        c.setRowFound(true);
        for (int i = 0; i < rows->columnCount(); ++i)
            c.set(rows->columnName(i), rows->text(i));
    }

    // The customer photo folder is derived once from the server location.
    if (settings.value(QStringLiteral("PathFotoCliente")).trimmed().isEmpty()) {
        // The setting is written and synced only when the derived folder is non-empty, so an empty
        // result leaves it unset for the next load.
        const QString photos = TerminalSettings::photoFolderFor(settings.value(QStringLiteral("N_Banco_Servidor")));
        if (!photos.isEmpty()) {
            settings.setValue(QStringLiteral("PathFotoCliente"), photos);
            settings.sync();
        }
    }
    return c;
}

} // namespace pdv::data
