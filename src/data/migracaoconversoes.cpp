/*
 * Builds the migration steps (each a `Passo`, a function of the shared `Contexto`) that carry
 * older data layouts into the current ones: moving values between columns and tables, changing
 * column types through working columns, and filling new tables from the database, the saved record
 * sets CFOP.xml and CFOP_Grupo.xml in `pastaBanco`, or fixed lists. Most steps first look at what
 * the schema already holds (a column, a table, a row count) and return without change when they
 * find the work done, so a block run again after a stop does not repeat it. Every failure is
 * handed back as a `Status` or `Result` error, and warnings for the operator are appended to
 * `ctx.mensagens`. Steps touching the file system (`pastaAssinatura`) act outside the database
 * transaction that `executarSequencia` opens around each block, so a rolled-back block keeps what
 * they created.
 */
#include "data/migracaoconversoes.h"

#include "data/codes.h"
#include "data/recordsetxml.h"
#include "data/terminalsettings.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::data::migracao {

namespace {

// The terminal configuration table that several steps read. The queries below treat its
// `Numero_PDV` as possibly NULL, for a row that belongs to no single terminal.
const QString kConfig = QStringLiteral("Configuracoes_PDV");

// Whether a column holds numbers (its declared type in the database).
Result<bool> colunaNumerica(Contexto &ctx, const QString &table, const QString &column)
{
    Result<QVariant> type = ctx.db.isPostgres()
        ? ctx.db.scalar(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = "
                                       "current_schema() AND lower(table_name) = lower(?) AND lower(column_name) = "
                                       "lower(?)"),
                        {table, column})
        : ctx.db.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                        {table, column});
    if (!type)
        return type.error();
    // Matches by substring of the declared type, so "double precision", "bigint" and "integer"
    // count as numeric, while "text(50)" or "varchar(10)" do not.
    const QString t = type->toString().toLower();
    for (const char *n : {"double", "real", "numeric", "int", "float", "decimal"})
        if (t.contains(QLatin1String(n)))
            return true;
    return false;
}

// A text value of a saved record set as a number: empty or not a number is 0.
QVariant numeroDoXml(const RegistroXml &row, const QString &field)
{
    bool ok = false;
    const double v = row.value(field).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

QVariant textoDoXml(const RegistroXml &row, const QString &field)
{
    // Apostrophes are stored as the program stores them in free text.
    QString v = row.value(field);
    // Each ASCII apostrophe becomes U+2018, so "D'Agua" is stored as "D‘Agua".
    v.replace(QLatin1Char('\''), QChar(0x2018));
    return v;
}

Result<QList<RegistroXml>> lerArquivo(Contexto &ctx, const QString &name)
{
    // The name is resolved inside `pastaBanco`, and a read failure is passed up unchanged.
    return lerRecordsetXml(QDir(ctx.pastaBanco).filePath(name));
}

} // namespace

// Makes `Configuracao_Porta` and gives each of the five listed events a row carrying the old
// printer port. An event that already has a row is skipped, so a second run keeps ports set since.
// When the old column is gone, every new row gets an empty port.
Passo portasPorDocumento()
{
    return [](Contexto &ctx) -> Status {
        if (Status s = criarTabela(ctx, QStringLiteral("Configuracao_Porta")); !s)
            return s;
        QString porta;
        if (ctx.db.hasColumn(kConfig, QStringLiteral("Porta_Impressora"))) {
            // The row taken is this terminal's or one with no terminal number; the query does not
            // choose between them when both exist.
            Result<QVariant> v = ctx.db.scalar(QStringLiteral("SELECT Porta_Impressora FROM Configuracoes_PDV "
                                                              "WHERE Numero_PDV = ? OR Numero_PDV IS NULL"),
                                               {ctx.terminal});
            if (!v)
                return v.error();
            porta = textOf(*v);
        }
        // Each event is looked up on its own, so a table that holds only some of the events gains
        // just the missing ones.
        for (const char *evento : {"venda", "recebimento", "troca", "caixa", "reimpressao"}) {
            Result<bool> there = ctx.db.exists(QStringLiteral("SELECT 1 FROM Configuracao_Porta WHERE Evento = ?"),
                                               {QLatin1String(evento)});
            if (!there)
                return there.error();
            if (*there)
                continue;
            if (Status s = ctx.db.exec(QStringLiteral("INSERT INTO Configuracao_Porta (Evento, Porta) VALUES (?, ?)"),
                                       {QLatin1String(evento), porta});
                !s)
                return s;
        }
        return {};
    };
}

// Copies each port row into the terminal's settings under "Porta_" plus the event. The event is
// trimmed and lowercased first, so " Venda " becomes "venda" and is kept only if `documentTags()`
// lists it. Without settings or the table, the step does nothing.
Passo portasParaConfiguracoes()
{
    return [](Contexto &ctx) -> Status {
        if (!ctx.settings || !ctx.db.hasTable(QStringLiteral("Configuracao_Porta")))
            return {};
        Result<Rows> rows = ctx.db.select(QStringLiteral("SELECT Evento, Porta FROM Configuracao_Porta"));
        if (!rows)
            return rows.error();
        const QStringList known = TerminalSettings::documentTags();
        while (rows->next()) {
            const QString evento = rows->text(0).trimmed().toLower();
            if (known.contains(evento))
                ctx.settings->setValue(QStringLiteral("Porta_") + evento, rows->text(1));
        }
        return {};
    };
}

// A `Data_Abertura` column marks the step as done. Otherwise the table is rebuilt through
// `reconstruida` with `Caixa_PDV_Antigo`, or created, and one opening row is written for this
// terminal.
Passo caixaPdvDatado()
{
    return [](Contexto &ctx) -> Status {
        const QString caixa = QStringLiteral("Caixa_PDV");
        if (ctx.db.hasColumn(caixa, QStringLiteral("Data_Abertura")))
            return {};
        if (ctx.db.hasTable(caixa)) {
            if (Status s = reconstruida(caixa, QStringLiteral("Caixa_PDV_Antigo"), false)(ctx); !s)
                return s;
        } else if (Status s = criarTabela(ctx, caixa); !s) {
            return s;
        }
        double ultimo = 0;
        if (ctx.db.hasColumn(kConfig, QStringLiteral("Ultimo_Caixa"))) {
            // The sum runs over every row of `Configuracoes_PDV`, not only this terminal's: values
            // 7 and 3 give a new `Caixa` of 11.
            Result<QVariant> sum = ctx.db.scalar(QStringLiteral("SELECT Sum(Ultimo_Caixa) FROM Configuracoes_PDV"));
            if (!sum)
                return sum.error();
            ultimo = numberOf(*sum);
        }
        // The same fixed day is written as both opening and closing, with user 0.
        const QDate dia(2006, 4, 4);
        return ctx.db.exec(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura, Data_Fechamento) "
                                          "VALUES (?, ?, 0, ?, ?)"),
                           {ctx.terminal, ultimo + 1, dia, dia});
    };
}

// Turns `Venda_Espera.Codigo` from a number into text through the working column `Codigo_Texto`.
// Codigo is copied out, dropped, added again, filled back, and the working column is dropped. A
// `Codigo` that is already text ends the step at once.
Passo codigoEsperaEmTexto()
{
    return [](Contexto &ctx) -> Status {
        const QString espera = QStringLiteral("Venda_Espera");
        const QString codigo = QStringLiteral("Codigo");
        const QString trabalho = QStringLiteral("Codigo_Texto");
        if (ctx.db.hasColumn(espera, codigo)) {
            Result<bool> numeric = colunaNumerica(ctx, espera, codigo);
            if (!numeric)
                return numeric.error();
            if (!*numeric)
                return {};
            if (Result<bool> added = adicionarColuna(ctx, espera, trabalho, QStringLiteral("Text(50)")); !added)
                return added.error();
            // The value is rounded before the integer cast, so 123.6 is stored as "124", and NULL
            // codes stay NULL.
            if (Status s = ctx.db.exec(QStringLiteral("UPDATE Venda_Espera SET Codigo_Texto = "
                                                      "CAST(CAST(round(Codigo) AS bigint) AS varchar(50)) "
                                                      "WHERE Codigo IS NOT NULL"));
                !s)
                return s;
            if (Status s = removerColuna(ctx, espera, codigo); !s)
                return s;
        }
        // At this point `Codigo` is absent, whether it was just dropped or the table never had it.
        // Only the second half runs when a stop left `Codigo` gone and `Codigo_Texto` present.
        if (Result<bool> added = adicionarColuna(ctx, espera, codigo); !added)
            return added.error();
        // With no working column there is nothing to copy back: a table that never had `Codigo`
        // just gains the column.
        if (!ctx.db.hasColumn(espera, trabalho))
            return {};
        if (Status s = ctx.db.exec(QStringLiteral("UPDATE Venda_Espera SET Codigo = Codigo_Texto")); !s)
            return s;
        return removerColuna(ctx, espera, trabalho);
    };
}

// The value is written only when the column is new, so an operator's later choice is never
// overwritten.
Passo clienteVeiculoPorEstabelecimento()
{
    return [](Contexto &ctx) -> Status {
        const QString config = QStringLiteral("Configuracoes_Vevizeruda");
        Result<bool> added = adicionarColuna(ctx, config, QStringLiteral("Cliente_Veiculo"));
        if (!added)
            return added.error();
        if (!*added)
            return {};
        // 'S' for a fuel station (5) or when the kind cannot be read.
        const QString onde = ctx.db.hasColumn(config, QStringLiteral("Estabelecimento"))
            ? QStringLiteral("CASE WHEN coalesce(Estabelecimento, 0) = 5 THEN 'S' ELSE 'N' END")
            : QStringLiteral("'S'");
        // One statement sets every row. An `Estabelecimento` that is NULL goes through `coalesce`
        // as 0 and gets 'N'.
        return ctx.db.exec(QStringLiteral("UPDATE Configuracoes_Vevizeruda SET Cliente_Veiculo = %1").arg(onde));
    };
}

// A missing column is only added, and a numeric one is left as it is. A text column is read,
// dropped, added again and written back.
Passo descontoAVistaDouble()
{
    return [](Contexto &ctx) -> Status {
        const QString coluna = QStringLiteral("Desconto_a_Vista");
        if (!ctx.db.hasColumn(kConfig, coluna)) {
            Result<bool> added = adicionarColuna(ctx, kConfig, coluna);
            return added ? Status{} : Status{added.error()};
        }
        Result<bool> numeric = colunaNumerica(ctx, kConfig, coluna);
        if (!numeric)
            return numeric.error();
        if (*numeric)
            return {};
        // Each terminal's value read as a number (a decimal comma too), the
        // column made again and the values written back bound.
        QList<QPair<QVariant, double>> valores;
        Result<Rows> rows = ctx.db.select(QStringLiteral("SELECT Numero_PDV, Desconto_a_Vista FROM Configuracoes_PDV"));
        if (!rows)
            return rows.error();
        while (rows->next()) {
            QString texto = rows->text(1).trimmed();
            texto.replace(QLatin1Char(','), QLatin1Char('.'));
            valores << qMakePair(rows->value(0), texto.toDouble());
        }
        // The values are already held in `valores`, since dropping the column removes them from
        // the table.
        if (Status s = removerColuna(ctx, kConfig, coluna); !s)
            return s;
        if (Result<bool> added = adicionarColuna(ctx, kConfig, coluna); !added)
            return added.error();
        for (const auto &[pdv, valor] : valores) {
            // The row with no terminal number needs `IS NULL`, because `= ?` bound to NULL matches
            // no row.
            const Status s = pdv.isNull()
                ? ctx.db.exec(
                    QStringLiteral("UPDATE Configuracoes_PDV SET Desconto_a_Vista = ? WHERE Numero_PDV IS NULL"),
                    {valor})
                : ctx.db.exec(QStringLiteral("UPDATE Configuracoes_PDV SET Desconto_a_Vista = ? WHERE Numero_PDV = ?"),
                              {valor, pdv});
            if (!s)
                return s;
        }
        return {};
    };
}

Passo pontosFidelidade()
{
    return [](Contexto &ctx) -> Status {
        // A `false` from `adicionarColuna` is taken to mean the column was already there.
        Result<bool> added = adicionarColuna(ctx, QStringLiteral("Cliente"), QStringLiteral("Pontos_Fidelidade"));
        if (!added)
            return added.error();
        // Computed once, when the column is made: a second run never adds
        // the points again.
        if (!*added)
            return {};
        // Zeroed first, so every client gets 0 instead of NULL even when `Venda_Ponto` does not
        // exist.
        if (Status s = ctx.db.exec(QStringLiteral("UPDATE Cliente SET Pontos_Fidelidade = 0")); !s)
            return s;
        if (!ctx.db.hasTable(QStringLiteral("Venda_Ponto")))
            return {};
        // A correlated sum per client: rows of 10 and 5 points for client 3 give 15, and a client
        // with no rows gets 0 through `coalesce`.
        return ctx.db.exec(QStringLiteral("UPDATE Cliente SET Pontos_Fidelidade = (SELECT coalesce(Sum(Pontos), 0) "
                                          "FROM Venda_Ponto WHERE Venda_Ponto.Cliente = Cliente.Codigo)"));
    };
}

// Rebuilds `Autorizacao` from its old layout, which has an `Acesso` column, into separate rights
// columns, keeping the old rows in the table named by `copia` while the table is dropped and
// created again.
Passo autorizacaoReconstruida(const QString &copia, bool soAntigo)
{
    return [copia, soAntigo](Contexto &ctx) -> Status {
        const QString tabela = QStringLiteral("Autorizacao");
        // `Acesso` is read before the table check; a missing table is handled first, so this value
        // matters only when the table exists.
        const bool antigo = ctx.db.hasColumn(tabela, QStringLiteral("Acesso"));
        if (!ctx.db.hasTable(tabela)) {
            // Stopped between the drop and the rebuild by an older program:
            // the rights are in its copy, never made again empty over it.
            if (ctx.db.hasTable(copia))
                return Error::of(QStringLiteral("a tabela Autorizacao não existe e a sua cópia %1 sim; "
                                                "restaure Autorizacao a partir de %1")
                                     .arg(copia),
                                 Error::Kind::UndefinedTable);
            return criarTabela(ctx, tabela);
        }
        if (soAntigo && !antigo)
            return {};
        if (!antigo)
            return {}; // already in its new layout
        Result<bool> copied = copiarTabela(ctx, tabela, copia);
        if (!copied)
            return falha(QStringLiteral("cópia de Autorizacao em %1").arg(copia), copied.error());
        if (!*copied)
            return {}; // a stale copy from before: the table is left as it is
        // Drop and create run only after the copy succeeded. A stop between them is the case
        // caught at the top of the lambda, where the copy exists and the table does not.
        if (Status s = soltarTabela(ctx, tabela); !s)
            return s;
        if (Status s = criarTabela(ctx, tabela); !s)
            return s;
        // Full rights where the old access was 2 (or unreadable), else print only.
        if (Status s = ctx.db.exec(
                QStringLiteral(
                    "INSERT INTO Autorizacao (Programa, Sistema, Usuario, Gravar, Alterar, Excluir, Imprimir) "
                    "SELECT coalesce(Programa, 0), coalesce(Sistema, 0), coalesce(Usuario, 0), g, g, g, 1 "
                    "FROM (SELECT Programa, Sistema, Usuario, "
                    "CASE WHEN Acesso IS NULL OR Acesso = 2 THEN 1 ELSE 0 END AS g FROM %1) AS a")
                    .arg(copia));
            !s)
            return s;
        // An `Acesso` of 1 gives Gravar, Alterar and Excluir 0 with Imprimir 1. NULL key columns
        // become 0, so every row of the copy yields one row.
        Result<qint64> before = contar(ctx, copia);
        Result<qint64> after = contar(ctx, tabela);
        // A failed count is reported as this same mismatch error; the count's own error is not
        // passed on.
        if (!before || !after || *before != *after)
            return Error::of(QStringLiteral("Autorizacao refeita não tem as linhas da cópia %1").arg(copia));
        // The warning is collected for the caller, who shows the block's messages after the block
        // commits.
        ctx.mensagens << Message{QStringLiteral("Verificar as autorizações pois o sistema foi alterado !!!"),
                                 QStringLiteral("Aviso"), Icon::Information, Buttons::Ok, Answer::Ok};
        return {};
    };
}

// Replaces the old `CFOP` table with the operations from CFOP.xml and the groups from
// CFOP_Grupo.xml. An `ID_CFOP` column marks the new layout, so a run that finds it leaves
// everything as it is.
Passo cfopDeXml()
{
    return [](Contexto &ctx) -> Status {
        const QString cfop = QStringLiteral("CFOP");
        // Already in the new layout: nothing of this block is left to do.
        if (ctx.db.hasColumn(cfop, QStringLiteral("ID_CFOP")))
            return {};
        const bool antigo = ctx.db.hasTable(cfop);
        // The old rows are counted to decide whether the file may be missing, and later to check
        // the `CFOP_` copy.
        Result<qint64> antigos = antigo ? contar(ctx, cfop) : Result<qint64>(0);
        if (!antigos)
            return antigos.error();
        // The files are read whole before anything is changed.
        QList<RegistroXml> operacoes;
        // Without CFOP.xml, the step goes on only when the old table is empty or absent, and the
        // new `CFOP` is then made empty.
        const bool temArquivo = QFileInfo::exists(QDir(ctx.pastaBanco).filePath(QStringLiteral("CFOP.xml")));
        if (temArquivo) {
            Result<QList<RegistroXml>> lidos = lerArquivo(ctx, QStringLiteral("CFOP.xml"));
            if (!lidos)
                return lidos.error();
            operacoes = *lidos;
        } else if (*antigos > 0) {
            return Error::of(QStringLiteral("o arquivo CFOP.xml não está em %1 e a tabela CFOP tem %2 linhas; "
                                            "sem ele a tabela ficaria vazia")
                                 .arg(QDir::toNativeSeparators(ctx.pastaBanco))
                                 .arg(*antigos),
                             Error::Kind::NotFound);
        }
        QList<RegistroXml> grupos;
        // The group file is optional; without it `CFOP_Grupo` is created empty.
        if (QFileInfo::exists(QDir(ctx.pastaBanco).filePath(QStringLiteral("CFOP_Grupo.xml")))) {
            Result<QList<RegistroXml>> lidos = lerArquivo(ctx, QStringLiteral("CFOP_Grupo.xml"));
            if (!lidos)
                return lidos.error();
            grupos = *lidos;
        }

        // 1. The old rows in CFOP_, checked, before CFOP is made again.
        if (antigo) {
            // `CFOP_` keeps the old code, number, nature and description, which step 3 uses to
            // turn entry codes into operation numbers.
            if (Status s = criarTabela(ctx, QStringLiteral("CFOP_")); !s)
                return s;
            if (Status s = ctx.db.exec(QStringLiteral("INSERT INTO CFOP_ (Codigo, Numero, Natureza, Descricao) "
                                                      "SELECT Codigo, Numero, Natureza, Descricao FROM CFOP"));
                !s)
                return s;
            Result<qint64> copiados = contar(ctx, QStringLiteral("CFOP_"));
            if (!copiados)
                return copiados.error();
            // The check uses `<` rather than `!=`, so a `CFOP_` holding more rows than `CFOP` is
            // accepted.
            if (*copiados < *antigos)
                return Error::of(QStringLiteral("a cópia CFOP_ não tem as linhas de CFOP"));
            if (Status s = soltarTabela(ctx, cfop); !s)
                return s;
        }
        if (Status s = criarTabela(ctx, cfop); !s)
            return s;
        // 2. One row per record of the file, every value bound.
        for (const RegistroXml &r : operacoes) {
            // Numeric fields go through `numeroDoXml` and text fields through `textoDoXml`;
            // `ID_CFOP` is kept as text.
            Status s =
                ctx.db.exec(QStringLiteral("INSERT INTO CFOP (Grupo, CFOP, Descricao, Detalhe, Nome_Resumo, "
                                           "Ativo, ICMS, IPI, Duplicata, ID_CFOP) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {numeroDoXml(r, QStringLiteral("Grupo")), numeroDoXml(r, QStringLiteral("CFOP")),
                             textoDoXml(r, QStringLiteral("Descricao")), textoDoXml(r, QStringLiteral("Detalhe")),
                             textoDoXml(r, QStringLiteral("Nome_Resumo")), numeroDoXml(r, QStringLiteral("Ativo")),
                             textoDoXml(r, QStringLiteral("ICMS")), textoDoXml(r, QStringLiteral("IPI")),
                             textoDoXml(r, QStringLiteral("Duplicata")), textoDoXml(r, QStringLiteral("ID_CFOP"))});
            if (!s)
                return s;
        }
        // 3. Entrada_Produto: the old code becomes the operation number.
        const QString entrada = QStringLiteral("Entrada_Produto");
        // Entries are touched only when `Entrada_Produto` has a `CFOP` column. A column that is
        // already text skips the conversion but still marks the operations in use as active.
        if (ctx.db.hasColumn(entrada, cfop)) {
            Result<bool> numerica = colunaNumerica(ctx, entrada, cfop);
            if (!numerica)
                return numerica.error();
            if (*numerica) {
                // `XXX` is a working text column holding each entry's new code while `CFOP` is
                // dropped and added again.
                if (Result<bool> a = adicionarColuna(ctx, entrada, QStringLiteral("XXX"), QStringLiteral("Text(10)"));
                    !a)
                    return a.error();
                if (Status s = removerColuna(ctx, entrada, QStringLiteral("Natureza_Operacao")); !s)
                    return s;
                // First every code becomes its rounded integer as text, so 9 becomes "9". That
                // stays the value for codes that have no old row.
                if (Status s = ctx.db.exec(QStringLiteral("UPDATE Entrada_Produto SET XXX = "
                                                          "CAST(CAST(round(CFOP) AS bigint) AS varchar(10)) "
                                                          "WHERE CFOP IS NOT NULL"));
                    !s)
                    return s;
                if (ctx.db.hasTable(QStringLiteral("CFOP_"))) {
                    // Where `CFOP_` has the old code, its trimmed number replaces the text: code 7
                    // with `Numero` " 5102 " becomes "5102". `LIMIT 1` picks a single row when the
                    // old codes repeat.
                    if (Status s = ctx.db.exec(QStringLiteral(
                            "UPDATE Entrada_Produto SET XXX = (SELECT trim(F.Numero) FROM CFOP_ F "
                            "WHERE F.Codigo = Entrada_Produto.CFOP LIMIT 1) "
                            "WHERE EXISTS (SELECT 1 FROM CFOP_ F WHERE F.Codigo = Entrada_Produto.CFOP)"));
                        !s)
                        return s;
                }
                if (Status s = removerColuna(ctx, entrada, cfop); !s)
                    return s;
                if (Result<bool> a = adicionarColuna(ctx, entrada, cfop); !a)
                    return a.error();
                if (Status s = ctx.db.exec(QStringLiteral("UPDATE Entrada_Produto SET CFOP = XXX")); !s)
                    return s;
                if (Status s = removerColuna(ctx, entrada, QStringLiteral("XXX")); !s)
                    return s;
            }
            // Each operation whose `ID_CFOP` appears as an entry's code is set active, whatever
            // the file said.
            if (Status s = ctx.db.exec(QStringLiteral("UPDATE CFOP SET Ativo = 1 WHERE ID_CFOP IN "
                                                      "(SELECT CFOP FROM Entrada_Produto)"));
                !s)
                return s;
        }
        // 4. The groups.
        if (Status s = criarTabela(ctx, QStringLiteral("CFOP_Grupo")); !s)
            return s;
        // Each group is inserted as read, with no check against rows already in the table.
        for (const RegistroXml &r : grupos)
            if (Status s =
                    ctx.db.exec(QStringLiteral("INSERT INTO CFOP_Grupo (Grupo, Descricao) VALUES (?, ?)"),
                                {numeroDoXml(r, QStringLiteral("Grupo")), textoDoXml(r, QStringLiteral("Descricao"))});
                !s)
                return s;
        return {};
    };
}

// Moves `Contas_Receber_Carencia` into `Configuracoes_Vevizeruda.Carencia`. The value is written
// only when `Carencia` is new, and is 0 when the old column is gone.
Passo carenciaDoFinanceiro()
{
    return [](Contexto &ctx) -> Status {
        const QString fin = QStringLiteral("Configurar_Financeiro");
        Result<bool> added =
            adicionarColuna(ctx, QStringLiteral("Configuracoes_Vevizeruda"), QStringLiteral("Carencia"));
        if (!added)
            return added.error();
        if (*added) {
            double carencia = 0;
            if (ctx.db.hasColumn(fin, QStringLiteral("Contas_Receber_Carencia"))) {
                Result<QVariant> v =
                    ctx.db.scalar(QStringLiteral("SELECT Contas_Receber_Carencia FROM Configurar_Financeiro"));
                if (!v)
                    return v.error();
                carencia = numberOf(*v);
            }
            if (Status s = ctx.db.exec(QStringLiteral("UPDATE Configuracoes_Vevizeruda SET Carencia = ?"), {carencia});
                !s)
                return s;
        }
        // Dropped only once the value is in its new place.
        if (!ctx.db.hasColumn(QStringLiteral("Configuracoes_Vevizeruda"), QStringLiteral("Carencia")))
            return {};
        // `Contas_Receber_Juros` is dropped together with it, and no value of it is moved.
        if (Status s = removerColuna(ctx, fin, QStringLiteral("Contas_Receber_Carencia")); !s)
            return s;
        return removerColuna(ctx, fin, QStringLiteral("Contas_Receber_Juros"));
    };
}

// Makes `Foto/Assinatura` under `pastaBase` along with an empty `assinatura.txt`. With no base
// folder the step does nothing.
Passo pastaAssinatura()
{
    return [](Contexto &ctx) -> Status {
        if (ctx.pastaBase.isEmpty())
            return {};
        const QString pasta = QDir(ctx.pastaBase).filePath(QStringLiteral("Foto/Assinatura"));
        // `mkpath` also creates missing parent folders and returns true when the folder already
        // exists.
        if (!QDir().mkpath(pasta))
            return Error::of(QStringLiteral("não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(pasta)));
        QFile arquivo(QDir(pasta).filePath(QStringLiteral("assinatura.txt")));
        // An existing file is neither opened nor changed. A new one is created empty and closed
        // when `arquivo` goes out of scope.
        if (!arquivo.exists() && !arquivo.open(QIODevice::WriteOnly))
            return Error::of(QStringLiteral("não foi possível criar %1").arg(arquivo.fileName()));
        return {};
    };
}

Passo pastaDeLog()
{
    return [](Contexto &ctx) -> Status {
        // The path uses the platform's separators and ends with one, for example "C:\Base\LOG\" on
        // Windows.
        const QString pasta =
            QDir::toNativeSeparators(QDir(ctx.pastaBase).filePath(QStringLiteral("LOG"))) + QDir::separator();
        return coluna(QStringLiteral("Configuracoes_Vevizeruda"), QStringLiteral("PathLog"), pasta)(ctx);
    };
}

// Each distinct non-empty unit in `Produto` that is not yet a description in `Tabela_Descricao` is
// added under `Codigo` 1.
Passo unidadesDosProdutos()
{
    return [](Contexto &ctx) -> Status {
        if (!ctx.db.hasColumn(QStringLiteral("Produto"), QStringLiteral("Unidade"))
            || !ctx.db.hasTable(QStringLiteral("Tabela_Descricao")))
            return {};
        Result<Rows> rows = ctx.db.select(QStringLiteral("SELECT Unidade FROM Produto GROUP BY Unidade"));
        if (!rows)
            return rows.error();
        // The units are collected first, so the reading query is finished before any insert runs.
        QStringList unidades;
        while (rows->next())
            if (const QString u = rows->text(0); !u.isEmpty())
                unidades << u;
        for (const QString &u : unidades) {
            // The lookup matches the description under any code, not only code 1.
            Result<bool> there =
                ctx.db.exists(QStringLiteral("SELECT 1 FROM Tabela_Descricao WHERE Descricao = ?"), {u});
            if (!there)
                return there.error();
            if (!*there)
                if (Status s = ctx.db.exec(
                        QStringLiteral("INSERT INTO Tabela_Descricao (Codigo, Descricao) VALUES (1, ?)"), {u});
                    !s)
                    return s;
        }
        return {};
    };
}

// Adds a flag column to `Configuracoes_Vevizeruda` and fills it only when the column is new.
// `caso` is an SQL expression pasted into the statement, while `semTipo` is bound as a value and
// used when there is no `Estabelecimento` column.
Passo flagPorEstabelecimento(const QString &column, const QString &caso, const QVariant &semTipo)
{
    return [column, caso, semTipo](Contexto &ctx) -> Status {
        const QString config = QStringLiteral("Configuracoes_Vevizeruda");
        Result<bool> added = adicionarColuna(ctx, config, column);
        if (!added)
            return added.error();
        if (!*added)
            return {};
        if (!ctx.db.hasColumn(config, QStringLiteral("Estabelecimento")))
            return ctx.db.exec(QStringLiteral("UPDATE Configuracoes_Vevizeruda SET %1 = ?").arg(column), {semTipo});
        return ctx.db.exec(QStringLiteral("UPDATE Configuracoes_Vevizeruda SET %1 = %2").arg(column, caso));
    };
}

// Creates `Tabelas_Nao_Apagar` and writes its own name through `linha`. With `todas`, it also
// writes each table named in the space-separated list.
Passo tabelasNaoApagar(bool todas)
{
    return [todas](Contexto &ctx) -> Status {
        const QString tabela = QStringLiteral("Tabelas_Nao_Apagar");
        if (Status s = criarTabela(ctx, tabela); !s)
            return s;
        QStringList nomes = {tabela};
        if (todas)
            nomes << QStringLiteral(
                         "Ajuda Aliquota Animais_Especie Animais_Exame Animais_Grupo_Servico Animais_Pelagem "
                         "Animais_Raca "
                         "Animais_Tipo_Documento Animais_Tipo_Exame Campo_Tela Carga_Item Carga_Tabela Cartao "
                         "Cartao_Dias "
                         "CFOP CFOP_Grupo Cheque_Historico Cidade Configuracao_Backup Configuracao_Procura "
                         "Configuracoes_PDV Configuracoes_Vevizeruda Conta_Contabil Cores Dica_Dia Documento_Bancario "
                         "Documento_Mercantil Help ICMS_Estado Natureza_Operacao Sistema Tabela Tabela_Descricao "
                         "Taxa_Tributaria Tipo_Operacao Tour_Link Tour_Pagina")
                         .split(QLatin1Char(' '));
        for (const QString &n : nomes)
            if (Status s = linha(tabela, {QStringLiteral("Tabela")}, {n})(ctx); !s)
                return s;
        return {};
    };
}

// Filled only while the table is empty: each origin index times 100 plus each of the 11
// situations, 33 rows in all.
Passo situacoesTributarias()
{
    return [](Contexto &ctx) -> Status {
        const QString tabela = QStringLiteral("Fiscal_Situacao_Tributaria");
        if (Status s = criarTabela(ctx, tabela); !s)
            return s;
        Result<qint64> n = contar(ctx, tabela);
        if (!n)
            return n.error();
        if (*n > 0)
            return {};
        const QStringList origens = {QStringLiteral("Nacional"), QStringLiteral("Estrangeira - Importação Direta"),
                                     QStringLiteral("Estrangeira - Adquirida no Mercado")};
        const QList<QPair<int, QString>> situacoes = {
            {0, QStringLiteral("Tributada Integralmente")},
            {10, QStringLiteral("Tributada e com cobrança do ICMS por substituição tributária")},
            {20, QStringLiteral("Com redução de base de cálculo")},
            {30, QStringLiteral("Isenta ou não tributada e com cobrança do ICMS por ST")},
            {40, QStringLiteral("Isenta")},
            {41, QStringLiteral("não tributada")},
            {50, QStringLiteral("Suspensão")},
            {51, QStringLiteral("Diferimento")},
            {60, QStringLiteral("ICMS cobrado anteriormente por substituição tributária")},
            {70, QStringLiteral("Com redução de base de cálculo e cobrança do ICMS por ST")},
            {90, QStringLiteral("Outras")},
        };
        // Origin index 1 with situation 20 gives code 120, described as "Estrangeira - Importação
        // Direta Com redução de base de cálculo".
        for (int o = 0; o < origens.size(); ++o)
            for (const auto &[codigo, texto] : situacoes)
                if (Status s = ctx.db.exec(
                        QStringLiteral("INSERT INTO Fiscal_Situacao_Tributaria (Codigo, Descricao) VALUES (?, ?)"),
                        {o * 100 + codigo, origens.at(o) + QLatin1Char(' ') + texto});
                    !s)
                    return s;
        return {};
    };
}

// Spreads the card movements of a sale that share one day over later months. Movements are read
// ordered by sale and date, and the first of each sale sets the reference day.
Passo parcelasDeCartao()
{
    return [](Contexto &ctx) -> Status {
        const QString mov = QStringLiteral("Caixa_Movimentacao");
        if (!ctx.db.hasColumn(mov, QStringLiteral("Codigo_Cartao"))
            || !ctx.db.hasColumn(mov, QStringLiteral("Codigo_Venda")))
            return {};
        Result<Rows> rows = ctx.db.select(
            QStringLiteral("SELECT Numero_Documento, Codigo_Venda, Data_Movimento FROM Caixa_Movimentacao "
                           "WHERE Codigo_Cartao IS NOT NULL ORDER BY Codigo_Venda, Data_Movimento"));
        if (!rows)
            return rows.error();
        struct Mudanca {
            QVariant documento;
            QDateTime data;
        };
        QList<Mudanca> mudancas;
        QVariant vendaAnterior;
        QDate referencia;
        int contador = 1;
        bool primeira = true;
        while (rows->next()) {
            const QVariant venda = rows->value(1);
            const QDateTime data = rows->dateTime(QStringLiteral("Data_Movimento"));
            // `primeira` is needed because `vendaAnterior` starts as a null `QVariant`, which a
            // NULL sale would compare equal to.
            if (primeira || venda != vendaAnterior) {
                referencia = data.date();
                contador = 1;
                primeira = false;
            } else {
                // Only movements on the reference day move, but every later movement counts. For
                // sale 8 with three movements on day D, the second goes to D+30 and the third to
                // D+60, each keeping its time.
                if (data.date() == referencia)
                    mudancas << Mudanca{rows->value(0), QDateTime(referencia.addDays(30 * contador), data.time())};
                ++contador;
            }
            vendaAnterior = venda;
        }
        // The changes are applied after the whole read, each matched by its `Numero_Documento`.
        for (const Mudanca &m : mudancas)
            if (Status s = ctx.db.exec(
                    QStringLiteral("UPDATE Caixa_Movimentacao SET Data_Movimento = ? WHERE Numero_Documento = ?"),
                    {m.data, m.documento});
                !s)
                return s;
        return {};
    };
}

// Makes sure `Carga_Tabela` has its `Produto_Preco` row, then adds a price-list load item under
// the next free `Carga_Item` code, unless a `Lista_Preco` row already exists.
Passo cargaListaPreco()
{
    return [](Contexto &ctx) -> Status {
        if (!ctx.db.hasTable(QStringLiteral("Carga_Item")) || !ctx.db.hasTable(QStringLiteral("Carga_Tabela")))
            return {};
        if (Status s = linha(QStringLiteral("Carga_Tabela"),
                             {QStringLiteral("Codigo"), QStringLiteral("Tabela"), QStringLiteral("Vigencia")},
                             {2, QStringLiteral("Produto_Preco"), 0}, 2)(ctx);
            !s)
            return s;
        Result<bool> there = ctx.db.exists(QStringLiteral("SELECT 1 FROM Carga_Tabela WHERE Tabela = 'Lista_Preco'"));
        if (!there)
            return there.error();
        if (*there)
            return {};
        Result<QString> codigo = Proximo_Codigo(ctx.db, QStringLiteral("Codigo"), QStringLiteral("Carga_Item"));
        if (!codigo)
            return codigo.error();
        // The same code is used for both inserts, which links the new item to its table row.
        const qint64 c = codigo->toLongLong();
        if (Status s = ctx.db.exec(QStringLiteral("INSERT INTO Carga_Item (Codigo, Descricao) VALUES (?, ?)"),
                                   {c, QStringLiteral("Lista de Preço")});
            !s)
            return s;
        return ctx.db.exec(QStringLiteral("INSERT INTO Carga_Tabela (Codigo, Tabela, Vigencia) VALUES (?, ?, 0)"),
                           {c, QStringLiteral("Lista_Preco")});
    };
}

// A `Responsavel` column marks the old layout. The step drops four columns, empties `Agenda` and
// makes `Agenda_Usuario` again, so a second run finds no `Responsavel` and leaves the agenda
// alone.
Passo agendaSemUsuarios()
{
    return [](Contexto &ctx) -> Status {
        const QString agenda = QStringLiteral("Agenda");
        if (!ctx.db.hasColumn(agenda, QStringLiteral("Responsavel")))
            return {};
        for (const char *c : {"Responsavel", "Usuario", "Agenda_Usuario", "Hora"})
            if (Status s = removerColuna(ctx, agenda, QLatin1String(c)); !s)
                return s;
        if (Status s = ctx.db.exec(QStringLiteral("DELETE FROM Agenda")); !s)
            return s;
        return recriada(QStringLiteral("Agenda_Usuario"))(ctx);
    };
}

// Clears `Layout_ArgoX` and `Layout_Argox_Descricao`. Any existing labels are first copied to
// `Layout_Argox_Backup`, and an empty table is cleared without a copy.
Passo layoutArgoxGuardado()
{
    return [](Contexto &ctx) -> Status {
        const QString layout = QStringLiteral("Layout_ArgoX");
        if (!ctx.db.hasTable(layout))
            return {};
        Result<qint64> n = contar(ctx, layout);
        if (!n)
            return n.error();
        if (*n > 0) {
            Result<bool> copied = copiarTabela(ctx, layout, QStringLiteral("Layout_Argox_Backup"));
            if (!copied)
                return falha(QStringLiteral("cópia de Layout_ArgoX"), copied.error());
            if (!*copied)
                return {}; // a copy from before: the labels are left alone
        }
        if (Status s = ctx.db.exec(QStringLiteral("DELETE FROM Layout_ArgoX")); !s)
            return s;
        return comando(QStringLiteral("Layout_Argox_Descricao"),
                       QStringLiteral("DELETE FROM Layout_Argox_Descricao"))(ctx);
    };
}

} // namespace pdv::data::migracao
