/*
 * Validates and saves a terminal's configuration edit. salvarConfiguracao checks the edit, fills
 * derived and fixed columns, and checks the card client when either card option is on. Then, in
 * one transaction, it updates the credit payment's description, recomputes the document sequences,
 * refuses a terminal number already in use and writes the Configuracoes_PDV row. After the commit
 * it writes the local terminal settings, adds restart notices when a database path changed, and
 * reloads the configuration. Problems come back as notices in the result, each with text, title,
 * icon and, for validation, the widget to focus.
 */
#include "data/configsave.h"

#include "data/identifier.h"
#include "data/transaction.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::data {

namespace {

// The table whose columns decide which edited keys writeRow keeps.
const QString kTable = QStringLiteral("Configuracoes_PDV");

// Builds a notice. campo names the widget to focus and is empty for general notices; the icon
// defaults to a warning.
AvisoConfiguracao aviso(QString texto, QString titulo, QString campo = {}, Icon icone = Icon::Warning)
{
    return AvisoConfiguracao{std::move(texto), std::move(titulo), icone, std::move(campo)};
}

// A location that is not PostgreSQL must be an existing file. A PostgreSQL location is tried by
// opening a connection with the user and password from the stored server or local settings.
bool databaseReachable(const QString &location, const TerminalSettings &settings, bool server)
{
    if (!DbConfig::isPostgresLocation(location))
        return QFileInfo(location.trimmed()).isFile();
    DbConfig c = server ? settings.serverDatabase() : settings.localDatabase();
    const DbConfig parsed = DbConfig::fromLocation(location, c.user, c.password);
    return Database::open(parsed).ok();
}

std::optional<AvisoConfiguracao> validar(const TerminalSettings &settings, ConfiguracaoEdicao &e)
{
    // Whether the printer is chosen at sale time only changes the wording of the missing-printer
    // notice.
    const bool escolherNaVenda =
        e.colunas.value(QStringLiteral("Alterar_Impressora_Venda")).toString() == QLatin1String("S");
    if (e.impressoraPadrao.isEmpty())
        return aviso(escolherNaVenda ? QStringLiteral("Informe a Impressora Padrão !!!")
                                     : QStringLiteral("Informe o Tipo de Impressora !!!"),
                     QStringLiteral("Aviso"), QStringLiteral("cboImpressora_Padrao"));
    // A fiscal document needs a printer that can close its coupon.
    if (e.impressoraPadrao == QLatin1String("FISCAL") && !e.temImpressoraFiscal)
        return aviso(ConfiguracaoEdicao::kSemImpressoraFiscal, QStringLiteral("Aviso"),
                     QStringLiteral("cboImpressora_Fiscal"));
    // With no printer and no ticket mode chosen, the first offered mode is taken, so only an empty
    // list of modes stops the save.
    if (e.impressoraPadrao == QLatin1String("NENHUM") && e.modoTicket < 0) {
        if (!e.modosTicket.isEmpty())
            e.modoTicket = e.modosTicket.first();
        else
            return aviso(QStringLiteral("Informe como será a impressão do Ticket !!!"), QStringLiteral("Aviso"),
                         QStringLiteral("cboImpressao_Ticket"));
    }
    bool numberOk = false;
    const int pdv = e.colunas.value(QStringLiteral("Numero_PDV")).toString().trimmed().toInt(&numberOk);
    // The terminal number must be an integer from 1 to 9; "10" or "a" both stop the save here.
    if (!numberOk || pdv < 1 || pdv > 9)
        return aviso(QStringLiteral("O número do PDV deve ser de 1 a 9 !!!"), QStringLiteral("Aviso"),
                     QStringLiteral("txtNumero_PDV"));
    const bool roteador = e.colunas.value(QStringLiteral("Roteador")).toString() == QLatin1String("S");
    // With the router on, the trimmed local and server database paths must differ.
    if (roteador && e.N_Banco.trimmed() == e.N_Banco_Servidor.trimmed())
        return aviso(
            QStringLiteral(
                "Atenção, o banco de dados local e o banco de dados do servidor estão iguais. Corrija os caminhos!"),
            kProductName, QStringLiteral("txtN_Banco"));
    // The server database is checked before the local one, so only the first unreachable one is
    // reported.
    if (!databaseReachable(e.N_Banco_Servidor, settings, true))
        return aviso(QStringLiteral("Arquivo de Banco de Dados não encontrado!"), kProductName,
                     QStringLiteral("txtN_Banco_Servidor"));
    if (!databaseReachable(e.N_Banco, settings, false))
        return aviso(QStringLiteral("Arquivo de Banco de Dados não encontrado!"), kProductName,
                     QStringLiteral("txtN_Banco"));
    return std::nullopt;
}

// The highest code of this terminal's documents, without its first digit.
Result<qint64> sequenceOf(Database &db, const QString &table, int terminal, bool filterByPdvColumn)
{
    // Venda rows carry the terminal in a Pdv column. Troca rows are matched by the start of their
    // code's text, so terminal 3 matches codes beginning with "3".
    Result<QVariant> max = filterByPdvColumn
        ? db.scalar(QStringLiteral("SELECT MAX(Codigo) AS MCodigo FROM %1 WHERE Pdv = ?").arg(table), {terminal})
        : db.scalar(
            QStringLiteral("SELECT MAX(Codigo) AS MCodigo FROM %1 WHERE CAST(CAST(Codigo AS BIGINT) AS TEXT) LIKE ?")
                .arg(table),
            {QString::number(terminal) + QLatin1Char('%')});
    if (!max)
        return max.error();
    // No document for the terminal gives -1, and the caller turns that into a default.
    if (max->isNull() || !max->isValid())
        return qint64(-1);
    const QString code = QString::number(integerOf(*max));
    // The leading digit, the terminal, is dropped: a maximum of 3001250 gives "001250", which
    // reads as 1250.
    return code.mid(1).toLongLong();
}

Status writeRow(Database &db, int oldTerminal, const QHash<QString, QVariant> &columns)
{
    // The row to change is looked up by the old terminal number, so renumbering a terminal
    // rewrites its own row instead of adding one.
    Result<bool> exists =
        db.exists(QStringLiteral("SELECT 1 FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {oldTerminal});
    if (!exists)
        return exists.error();
    QStringList names;
    QVariantList values;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        // Keys that are not safe names, or are not columns of the table, are dropped without
        // notice, so extra entries in the edit never reach the SQL.
        if (!isSafeIdentifier(it.key()) || !db.hasColumn(kTable, it.key()))
            continue; // only the table's own columns, by the program's names
        names << it.key();
        values << it.value();
    }
    if (*exists) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        // The old terminal number is bound last, matching the WHERE that follows the SET list.
        values << oldTerminal;
        return db.exec(
            QStringLiteral("UPDATE Configuracoes_PDV SET %1 WHERE Numero_PDV = ?").arg(sets.join(QStringLiteral(", "))),
            values);
    }
    // No row exists for the old terminal, so a new row is inserted with the same columns and
    // values.
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return db.exec(QStringLiteral("INSERT INTO Configuracoes_PDV (%1) VALUES (%2)")
                       .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
}

} // namespace

ResultadoConfiguracao salvarConfiguracao(Database &db, TerminalSettings &settings, ConfiguracaoEdicao e)
{
    ResultadoConfiguracao r;
    // A validation notice stops the save before anything is written.
    if (std::optional<AvisoConfiguracao> problem = validar(settings, e)) {
        r.avisos << *problem;
        return r;
    }
    const int oldTerminal = settings.terminalNumber();
    // validar has already checked this number to be from 1 to 9.
    const int terminal = e.colunas.value(QStringLiteral("Numero_PDV")).toString().trimmed().toInt();
    auto &cols = e.colunas;

    // Empty fields get defaults: EAN-13 model 0 and 42 coupon columns. The fixed values below are
    // written on every save that gets this far.
    if (cols.value(QStringLiteral("Modelo_Ean13")).toString().isEmpty())
        cols.insert(QStringLiteral("Modelo_Ean13"), 0);
    if (e.Colunas_Cupom.trimmed().isEmpty())
        e.Colunas_Cupom = QStringLiteral("42");
    if (e.modoTicket >= 0)
        cols.insert(QStringLiteral("Impressao_Ticket"), e.modoTicket);
    // Only the first letter of the default printer is stored, such as "F" for "FISCAL".
    cols.insert(QStringLiteral("Alterar_Padrao"), e.impressoraPadrao.left(1));
    cols.insert(QStringLiteral("Ticket_Vias"), 1);
    cols.insert(QStringLiteral("Tipo_Venda"), 0);
    cols.insert(QStringLiteral("Finalizar_Modo_Simples"), QStringLiteral("N"));
    cols.insert(QStringLiteral("Numero_PDV"), terminal);
    // Ultimo_Caixa is left out of the write, so the stored value stays.
    cols.remove(QStringLiteral("Ultimo_Caixa")); // kept as stored
    // With the specific barcode off, its three size and position columns are cleared to Null.
    if (cols.value(QStringLiteral("Cod_Barras_Especifico")).toString() != QLatin1String("S")) {
        for (const char *c : {"Cod_Barras_Especifico_Tamanho", "Cod_Barras_Especifico_Inicio_Codigo",
                              "Cod_Barras_Especifico_Tam_Cod_Interno"})
            cols.insert(QLatin1String(c), QVariant());
    }
    // An empty ad image defaults to Propaganda.jpg in the database folder.
    if (cols.value(QStringLiteral("Img_Propaganda")).toString().trimmed().isEmpty())
        cols.insert(QStringLiteral("Img_Propaganda"), settings.pathBanco() + QStringLiteral("Propaganda.jpg"));

    // The card client counts as active only when resp/ativo.001 exists in its folder. Otherwise
    // both card options are switched off, the caller is told to uncheck them, and the save goes
    // on.
    if (e.usarTef || e.tef) {
        const QString ativo = QDir(settings.cardClientFolder()).filePath(QStringLiteral("resp/ativo.001"));
        if (!QFileInfo::exists(ativo)) {
            r.avisos << aviso(
                QStringLiteral("Gerenciador Padrão não está ativo, Favor Ativá-lo antes de selecionar esta opção!"),
                kProductName);
            r.desmarcarTef = true;
            e.usarTef = e.tef = false;
        } else {
            r.avisos << aviso(QStringLiteral("Aviso! Para ativar o Tef reinicie o Aplicativo!"), kProductName, {},
                              Icon::Information);
        }
    }
    // The TEF column is set after that check, so an inactive card client saves "N".
    cols.insert(QStringLiteral("TEF"), e.tef ? QStringLiteral("S") : QStringLiteral("N"));

    {
        // All the database writes below run in one transaction, which is committed only when every
        // step has succeeded.
        Transaction t(db);
        if (!t.active()) {
            r.avisos << aviso(t.beginStatus().message(), kProductName, {}, Icon::Critical);
            return r;
        }
        const bool usarCdc = cols.value(QStringLiteral("Usar_CDC")).toString() == QLatin1String("S");
        // Payment form 4's description follows the CDC option.
        Status s = db.exec(QStringLiteral("UPDATE Forma_Pgto SET Descricao = ? WHERE Codigo = 4"),
                           {usarCdc ? QStringLiteral("Crediário/CDC") : QStringLiteral("Crediário")});
        // Without the router the sequences follow the documents this
        // terminal already recorded.
        if (s && cols.value(QStringLiteral("Roteador")).toString() != QLatin1String("S")) {
            // Each step runs only while s still holds a success, so the first failure skips the
            // rest and is reported below.
            Result<qint64> venda = sequenceOf(db, QStringLiteral("Venda"), terminal, true);
            Result<qint64> troca = sequenceOf(db, QStringLiteral("Troca"), terminal, false);
            if (!venda)
                s = venda.error();
            else if (!troca)
                s = troca.error();
            else {
                // Defaults when the terminal has no documents: sale sequence 1, exchange sequence
                // 10.
                cols.insert(QStringLiteral("Ultima_Venda"), *venda < 0 ? 1 : *venda);
                cols.insert(QStringLiteral("Ultima_Troca"), *troca < 0 ? 10 : *troca);
            }
        }
        // A new terminal number must not already have a row. A failed lookup leaves s unchanged
        // and does not block the save.
        if (s && terminal != oldTerminal) {
            Result<bool> taken =
                db.exists(QStringLiteral("SELECT 1 FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
            if (taken && *taken)
                s = Error::of(QStringLiteral("Já existe uma configuração para o PDV %1 !!!").arg(terminal),
                              Error::Kind::Conflict);
        }
        if (s)
            s = writeRow(db, oldTerminal, cols);
        if (s)
            s = t.commit();
        if (!s) {
            // The error code is appended to the message shown to the operator.
            r.avisos << aviso(s.message() + QStringLiteral(" - ") + QString::number(s.error().code), kProductName, {},
                              Icon::Critical);
            return r;
        }
    }
    // From here on the database row is saved; the remaining steps only touch local settings and
    // notices.
    r.gravou = true;

    // The old paths are read before they are overwritten, to tell whether a restart notice is
    // needed.
    const QString oldLocal = settings.value(QStringLiteral("N_Banco"));
    const QString oldServer = settings.value(QStringLiteral("N_Banco_Servidor"));
    settings.setValue(QStringLiteral("Cod_PDV"), QString::number(terminal));
    settings.setValue(QStringLiteral("Colunas_Cupom"), e.Colunas_Cupom);
    settings.setValue(QStringLiteral("Condensado_Matricial"), e.Condensado_Matricial);
    // Only ports for known document tags are stored, each under "Porta_" plus the tag.
    for (auto it = e.portas.constBegin(); it != e.portas.constEnd(); ++it)
        if (TerminalSettings::documentTags().contains(it.key()))
            settings.setValue(QStringLiteral("Porta_") + it.key(), it.value());
    settings.setValue(QStringLiteral("Porta_Leitor"), e.Porta_Leitor);
    settings.setValue(QStringLiteral("N_Banco_Servidor"), e.N_Banco_Servidor);
    settings.setValue(QStringLiteral("N_Banco"), e.N_Banco);
    // Usar_TEF is stored as "1" or "0", after the card client check may have cleared it.
    settings.setValue(QStringLiteral("Usar_TEF"), e.usarTef ? QStringLiteral("1") : QStringLiteral("0"));
    settings.sync();
    // Paths are compared trimmed, so a change in spacing alone adds no restart notice.
    if (oldLocal.trimmed() != e.N_Banco.trimmed())
        r.avisos << aviso(
            QStringLiteral(
                "O caminho do banco de dados local foi alterado. Reinicie o sistema para a alteração entrar em vigor!"),
            kProductName, {}, Icon::Information);
    if (oldServer.trimmed() != e.N_Banco_Servidor.trimmed())
        r.avisos << aviso(QStringLiteral("O caminho do banco de dados do servidor foi alterado. Reinicie o sistema "
                                         "para a alteração entrar em vigor!"),
                          kProductName, {}, Icon::Information);

    // If the reload fails, recarregada is not set, but gravou already marks the save as done.
    Result<Configuracao> loaded = Carregar_Configuracao(db, settings);
    if (loaded)
        r.recarregada = *loaded;
    return r;
}

} // namespace pdv::data
