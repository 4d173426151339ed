/*
 * Runs one pdv-admin command line. runAdmin takes the settings file and base folder out of the
 * arguments, writes the startup defaults back to disk, and sends the next word to one cmd
 * function. Each of those functions parses its own options, opens the terminal's database through
 * openDatabase or openWithTable, and writes to out or err. Every path returns an ExitCode: Usage
 * for a malformed command line, with the usage text added; Failed for database, file or validation
 * errors; Ok otherwise. Commands that set a password take --password or fall back to the reader in
 * the Context.
 */
#include "admin/admintool.h"

#include "admin/csvimport.h"
#include "admin/demo.h"
#include "admin/users.h"
#include "cashregister/paginacaixa.h"
#include "cashregister/saida.h"
#include "data/configuracao.h"
#include "data/database.h"
#include "data/passwords.h"
#include "data/schema.h"
#include "data/terminalsettings.h"
#include "fiscal/fiscalsettings.h"
#include "platform/apppaths.h"
#include "platform/settingsstore.h"
#include "platform/version.h"

#include <QGuiApplication>

#include <optional>

namespace pdv::admin {

using data::Database;
using data::TerminalSettings;

namespace {

// Everything a command needs, built once in runAdmin. The references point at objects owned by
// runAdmin or its caller, so a Context must not outlive that call.
struct Context {
    TerminalSettings &settings;
    QStringList args; // after the verb
    QTextStream &out;
    QTextStream &err;
    const Clock &clock;
    const LeitorSenha &readPassword; // none: --password is required
};

// Prints the message as a single line on err and returns Failed unless another code is passed. No
// usage text is added, because the command line itself was well formed and only its values or the
// data were wrong.
int fail(QTextStream &err, const QString &message, int code = Failed)
{
    err << message << Qt::endl;
    return code;
}

// For mistakes in the command line itself. It prints the problem, a blank line and then the whole
// usage text, flushes at once, and always returns Usage (2).
int usage(QTextStream &err, const QString &problem)
{
    err << problem << Qt::endl << Qt::endl << usageText();
    err.flush();
    return Usage;
}

// "--name value" options after a verb; flags take no value.
struct Options {
    // Valued options by name. A repeated option keeps its last value, because QHash::insert
    // replaces an existing entry.
    QHash<QString, QString> values;
    QSet<QString> flags;
};

// The verb's options, the `required` ones (valued) all given.
std::optional<Options> parseOptions(const QStringList &args, const QStringList &valued, const QStringList &flags,
                                    const QStringList &required, QString &problem)
{
    Options o;
    // Each argument must be a known flag or a known valued option followed by its value, so a
    // stray positional word is reported as an unknown option. Example:
    // ["--code","7","--dismissed"] gives values {--code:"7"} and flags {--dismissed}, while
    // ["--code"] alone fails with "--code precisa de um valor".
    for (int i = 0; i < args.size(); ++i) {
        const QString name = args.at(i);
        if (flags.contains(name)) {
            o.flags.insert(name);
        } else if (valued.contains(name)) {
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("%1 precisa de um valor").arg(name);
                return std::nullopt;
            }
            // The ++i consumes the next argument whatever it looks like, so "--name --code" stores
            // "--code" as the name.
            o.values.insert(name, args.at(++i));
        } else {
            problem = QStringLiteral("Opção desconhecida: %1").arg(name);
            return std::nullopt;
        }
    }
    // Required options are checked only after the whole list has parsed, so an unknown option is
    // reported before a missing one.
    for (const QString &name : required) {
        if (!o.values.contains(name)) {
            problem = QStringLiteral("Falta %1").arg(name);
            return std::nullopt;
        }
    }
    return o;
}

// --code: a whole number above zero.
std::optional<qint64> codeOption(const Options &o)
{
    bool ok = false;
    // A missing --code gives an empty string, which toLongLong rejects. Surrounding spaces are
    // allowed, so " 12" gives 12, while "0", "-3" and "1.5" are all refused.
    const qint64 code = o.values.value(QStringLiteral("--code")).trimmed().toLongLong(&ok);
    if (!ok || code <= 0)
        return std::nullopt;
    return code;
}

const QString kBadCode = QStringLiteral("--code deve ser um número inteiro maior que zero");
const QString kPassword = QStringLiteral("--password");

// Without a way to ask for it, a command that sets a password needs --password.
bool passwordMissing(const Context &c, const Options &o)
{
    // True only when --password is absent and no reader was supplied. Callers check it before
    // opening the database, so such a call changes nothing.
    return !o.values.contains(kPassword) && !c.readPassword;
}

// --password as given, else asked for (standard input or the terminal).
Result<QString> password(const Context &c, const Options &o, const QString &prompt)
{
    // An explicit --password wins even when a reader exists, and it is used exactly as given,
    // including an empty value.
    if (o.values.contains(kPassword))
        return o.values.value(kPassword);
    // The reader's Result is passed back unchanged, so a read failure or a cancelled prompt
    // reaches fail with the reader's own message.
    return c.readPassword(prompt);
}

// The terminal's database, as the settings name it.
Result<std::unique_ptr<Database>> openDatabase(const TerminalSettings &settings, Database::OpenMode mode)
{
    const data::DbConfig config = settings.localDatabase();
    // An empty location means the settings name no database, so nothing is opened.
    if (config.location.isEmpty())
        return Error::of(QStringLiteral("Nenhum banco de dados configurado (N_Banco)"));
    Result<std::unique_ptr<Database>> db = Database::open(config, mode);
    // The open error's message is wrapped, but its kind is kept for the caller.
    if (!db)
        return Error::of(QStringLiteral("Erro ao abrir o Banco de Dados (%1)").arg(db.message()), db.error().kind);
    return db;
}

// Commands that work on the tables need them made first.
Status requireTable(const Database &db, const QString &table)
{
    // An empty Status means success. Otherwise the message names the database and the table and
    // points the user at pdv-admin init.
    if (db.hasTable(table))
        return {};
    return Error::of(QStringLiteral("O banco de dados %1 não tem a tabela %2: execute \"pdv-admin init\"")
                         .arg(db.config().describe(), table));
}

// The existing database of a command that works on `table`.
Result<std::unique_ptr<Database>> openWithTable(const TerminalSettings &settings, const QString &table)
{
    // Opened in Existing mode, so these commands never create a database. A missing required table
    // is reported like a failed open, and the opened handle is dropped.
    auto db = openDatabase(settings, Database::OpenMode::Existing);
    if (!db)
        return db;
    if (Status s = requireTable(**db, table); !s)
        return s.error();
    return db;
}

Result<data::SchemaReport> makeSchema(Database &db, const TerminalSettings &settings)
{
    // The terminal number must be 1 to 9 before createSchema runs. The message shows the raw
    // Cod_PDV text, so a non-numeric value is shown as typed.
    const int terminal = settings.terminalNumber();
    if (terminal < 1 || terminal > 9)
        return Error::of(QStringLiteral("Cod_PDV inválido (%1): o número do PDV vai de 1 a 9")
                             .arg(settings.value(QStringLiteral("Cod_PDV"))));
    return data::createSchema(db, terminal);
}

int cmdInit(Context &c)
{
    // init accepts no arguments. Create mode opens or makes the database, and makeSchema both
    // creates missing tables and adds missing columns, so init can be run again on an existing
    // database.
    if (!c.args.isEmpty())
        return usage(c.err, QStringLiteral("init não recebe argumentos"));
    auto db = openDatabase(c.settings, Database::OpenMode::Create);
    if (!db)
        return fail(c.err, db.message());
    auto report = makeSchema(**db, c.settings);
    if (!report)
        return fail(c.err, QStringLiteral("Erro ao criar as tabelas: %1").arg(report.message()));
    c.out << QStringLiteral("Banco de dados pronto: %1").arg((*db)->config().describe()) << Qt::endl;
    c.out << QStringLiteral("%1 tabelas criadas, %2 colunas acrescentadas.")
                 .arg(report->createdTables.size())
                 .arg(report->addedColumns.size())
          << Qt::endl;
    // The added columns are listed one by one, then each note from the schema report is printed as
    // a warning.
    for (const QString &column : report->addedColumns)
        c.out << QStringLiteral("  coluna acrescentada: %1").arg(column) << Qt::endl;
    for (const QString &note : report->notes)
        c.out << QStringLiteral("  atenção: %1").arg(note) << Qt::endl;
    return Ok;
}

// Order matters: options, the password source and the code are checked first, then the Usuario
// table, and only then is the password read. This way nobody is prompted for a password that would
// then be thrown away.
int cmdUserAdd(Context &c, const QStringList &args)
{
    QString problem;
    const auto o =
        parseOptions(args, {QStringLiteral("--code"), QStringLiteral("--abbrev"), kPassword, QStringLiteral("--name")},
                     {QStringLiteral("--dismissed")}, {QStringLiteral("--code"), QStringLiteral("--abbrev")}, problem);
    if (!o)
        return usage(c.err, problem);
    if (passwordMissing(c, *o))
        return usage(c.err, QStringLiteral("Falta --password"));
    const std::optional<qint64> code = codeOption(*o);
    if (!code)
        return fail(c.err, kBadCode);
    NewUser user;
    user.code = *code;
    // The abbreviation is passed on as typed. Only the prompt and the confirmation show it trimmed
    // and upper-cased.
    user.abbreviation = o->values.value(QStringLiteral("--abbrev"));
    user.name = o->values.value(QStringLiteral("--name"));
    user.dismissed = o->flags.contains(QStringLiteral("--dismissed"));
    auto db = openWithTable(c.settings, QStringLiteral("Usuario"));
    if (!db)
        return fail(c.err, db.message());
    const Result<QString> typed =
        password(c, *o, QStringLiteral("Senha do usuário %1").arg(user.abbreviation.trimmed().toUpper()));
    if (!typed)
        return fail(c.err, typed.message());
    user.password = *typed;
    if (Status s = addUser(**db, user); !s)
        return fail(c.err, s.message());
    c.out << QStringLiteral("Usuário %1 (código %2) cadastrado.")
                 .arg(user.abbreviation.trimmed().toUpper())
                 .arg(user.code)
          << Qt::endl;
    return Ok;
}

// --abbrev picks the user and is passed to changePassword untrimmed. The prompt and the message
// show it trimmed and upper-cased.
int cmdUserPassword(Context &c, const QStringList &args)
{
    QString problem;
    const auto o =
        parseOptions(args, {QStringLiteral("--abbrev"), kPassword}, {}, {QStringLiteral("--abbrev")}, problem);
    if (!o)
        return usage(c.err, problem);
    if (passwordMissing(c, *o))
        return usage(c.err, QStringLiteral("Falta --password"));
    // The Usuario table is checked before the prompt, as in user add.
    auto db = openWithTable(c.settings, QStringLiteral("Usuario"));
    if (!db)
        return fail(c.err, db.message());
    const QString abbrev = o->values.value(QStringLiteral("--abbrev"));
    const Result<QString> typed =
        password(c, *o, QStringLiteral("Nova senha do usuário %1").arg(abbrev.trimmed().toUpper()));
    if (!typed)
        return fail(c.err, typed.message());
    if (Status s = changePassword(**db, abbrev, *typed); !s)
        return fail(c.err, s.message());
    c.out << QStringLiteral("Senha do usuário %1 alterada.").arg(abbrev.trimmed().toUpper()) << Qt::endl;
    return Ok;
}

// The word after user picks the subcommand, and the rest of the arguments become that subcommand's
// options.
int cmdUser(Context &c)
{
    if (c.args.isEmpty())
        return usage(c.err, QStringLiteral("user precisa de add ou password"));
    const QString sub = c.args.first();
    const QStringList rest = c.args.mid(1);
    if (sub == QLatin1String("add"))
        return cmdUserAdd(c, rest);
    if (sub == QLatin1String("password"))
        return cmdUserPassword(c, rest);
    return usage(c.err, QStringLiteral("user %1: use add ou password").arg(sub));
}

// Same order as user add: options and the code are checked, then the Cliente table, then the
// password is read. The prompt names the customer by code.
int cmdCustomerPassword(Context &c, const QStringList &args)
{
    QString problem;
    const auto o = parseOptions(args, {QStringLiteral("--code"), kPassword}, {}, {QStringLiteral("--code")}, problem);
    if (!o)
        return usage(c.err, problem);
    if (passwordMissing(c, *o))
        return usage(c.err, QStringLiteral("Falta --password"));
    const std::optional<qint64> code = codeOption(*o);
    if (!code)
        return fail(c.err, kBadCode);
    auto db = openWithTable(c.settings, QStringLiteral("Cliente"));
    if (!db)
        return fail(c.err, db.message());
    const Result<QString> typed = password(c, *o, QStringLiteral("Senha do cliente %1").arg(*code));
    if (!typed)
        return fail(c.err, typed.message());
    if (Status s = changeCustomerPassword(**db, *code, *typed); !s)
        return fail(c.err, s.message());
    c.out << QStringLiteral("Senha do cliente %1 alterada.").arg(*code) << Qt::endl;
    return Ok;
}

// The only subcommand is password. Any other word, or none, is a usage error.
int cmdCustomer(Context &c)
{
    if (c.args.isEmpty())
        return usage(c.err, QStringLiteral("customer precisa de password"));
    const QString sub = c.args.first();
    if (sub == QLatin1String("password"))
        return cmdCustomerPassword(c, c.args.mid(1));
    return usage(c.err, QStringLiteral("customer %1: use password").arg(sub));
}

// Takes exactly two positional arguments, the table name and the file path. The table name is
// checked against the importable list inside importCsvFile, not here.
int cmdImport(Context &c)
{
    if (c.args.size() != 2)
        return usage(c.err, QStringLiteral("import precisa de TABELA e ARQUIVO.csv"));
    auto db = openDatabase(c.settings, Database::OpenMode::Existing);
    if (!db)
        return fail(c.err, db.message());
    const QString file = c.args.at(1);
    auto result = importCsvFile(**db, c.args.at(0), file);
    // The failure message can say nothing was imported because the import checks every line before
    // it writes, and it writes inside one transaction.
    if (!result)
        return fail(c.err, QStringLiteral("%1: %2. Nada foi importado.").arg(file, result.message()));
    // The first count is new plus updated lines, so 3 new and 2 updated print 5.
    c.out << QStringLiteral("%1: %2 linhas importadas em %3 (%4 novas, %5 atualizadas).")
                 .arg(file)
                 .arg(result->inserted + result->updated)
                 .arg(result->table)
                 .arg(result->inserted)
                 .arg(result->updated)
          << Qt::endl;
    return Ok;
}

// Opens or creates the database and makes the schema as init does, fills in the demo data, writes
// the receipt header and footer files, and then prints the demo logins and passwords so they can
// be used to sign in.
int cmdDemo(Context &c)
{
    if (!c.args.isEmpty())
        return usage(c.err, QStringLiteral("demo não recebe argumentos"));
    auto db = openDatabase(c.settings, Database::OpenMode::Create);
    if (!db)
        return fail(c.err, db.message());
    if (auto schema = makeSchema(**db, c.settings); !schema)
        return fail(c.err, QStringLiteral("Erro ao criar as tabelas: %1").arg(schema.message()));
    auto report = fillDemo(**db, c.settings.terminalNumber(), c.clock);
    if (!report)
        return fail(c.err, report.message());
    // The receipt files go under the settings' pathBanco folder. If the list comes back empty, the
    // closing line about them is skipped.
    auto files = writeDemoReceiptFiles(c.settings.pathBanco());
    if (!files)
        return fail(c.err, QStringLiteral("Cabeçalho e rodapé dos cupons: %1").arg(files.message()));
    c.out << QStringLiteral("Loja de demonstração criada em %1: %2 produtos, %3 clientes.")
                 .arg((*db)->config().describe())
                 .arg(report->products)
                 .arg(report->customers)
          << Qt::endl;
    c.out << QStringLiteral("Para entrar no PDV:") << Qt::endl;
    for (const DemoLogin &l : report->logins)
        c.out << QStringLiteral("  usuário %1, senha %2 (%3)").arg(l.abbreviation, l.password, l.role) << Qt::endl;
    c.out << QStringLiteral("No crediário, o cliente %1 tem a senha %2.")
                 .arg(report->customerWithPassword, report->customerPassword)
          << Qt::endl;
    c.out << QStringLiteral("Impressora fiscal: %1 emulada; a fita impressa fica em %2")
                 .arg(QLatin1String(kDemoFiscalModel), fiscal::ecfFilesFrom(c.settings).tape)
          << Qt::endl;
    // Names the device behind the sale screen's printing port, as the settings map it.
    c.out << QStringLiteral(
                 "Impressora de texto (F6 na venda troca o cupom fiscal pelo recibo; relatório do caixa): %1")
                 .arg(c.settings.deviceForPort(c.settings.Porta_Impressao(TerminalSettings::Sale)))
          << Qt::endl;
    if (!files->isEmpty())
        c.out << QStringLiteral("Cabeçalho e rodapé dos cupons: %1").arg(files->join(QStringLiteral(", "))) << Qt::endl;
    return Ok;
}

// The code comes from the configured secret and today's date from the injected clock. An empty
// result is taken to mean that no secret is configured.
int cmdMaintenanceCode(Context &c)
{
    if (!c.args.isEmpty())
        return usage(c.err, QStringLiteral("maintenance-code não recebe argumentos"));
    const QString code = data::maintenanceCode(c.settings.maintenanceSecret(), c.clock.today());
    if (code.isEmpty())
        return fail(c.err,
                    QStringLiteral("Nenhuma chave de manutenção configurada (Chave_Manutencao): o acesso de "
                                   "manutenção está desligado. Use \"pdv-admin settings set Chave_Manutencao ...\""));
    c.out << code << Qt::endl;
    return Ok;
}

// Passwords and keys are settings too, but they are never shown.
bool secretKey(const QString &key)
{
    // Case-insensitive. It matches keys starting with "senha", keys containing "password", and
    // exactly "chave_manutencao". For example, Senha_Supervisor and Chave_Manutencao are hidden,
    // while Cod_PDV is shown.
    const QString k = key.toLower();
    return k.startsWith(QLatin1String("senha")) || k.contains(QLatin1String("password"))
        || k == QLatin1String("chave_manutencao");
}

int cmdSettings(Context &c)
{
    if (c.args.isEmpty())
        return usage(c.err, QStringLiteral("settings precisa de get ou set"));
    const QString sub = c.args.first();
    if (sub == QLatin1String("get")) {
        if (c.args.size() != 2)
            return usage(c.err, QStringLiteral("settings get precisa de CHAVE"));
        const QString key = c.args.at(1);
        // get refuses a key that is not in the store, instead of printing an empty or default
        // value.
        if (!c.settings.store().contains(key))
            return fail(c.err, QStringLiteral("Chave %1 não encontrada em %2").arg(key, c.settings.store().fileName()));
        if (secretKey(key)) {
            // A secret key only reports whether it is empty, never its value.
            c.out << (c.settings.value(key).isEmpty() ? QStringLiteral("(vazia)")
                                                      : QStringLiteral("(definida; não é mostrada)"))
                  << Qt::endl;
            return Ok;
        }
        c.out << c.settings.value(key) << Qt::endl;
        return Ok;
    }
    if (sub == QLatin1String("set")) {
        if (c.args.size() != 3)
            return usage(c.err, QStringLiteral("settings set precisa de CHAVE e VALOR"));
        // The key is trimmed before the checks, but the value is stored exactly as given, spaces
        // included.
        const QString key = c.args.at(1).trimmed();
        const QString value = c.args.at(2);
        if (key.isEmpty() || key.contains(QLatin1Char('/')) || key.contains(QLatin1Char('\\')))
            return fail(c.err, QStringLiteral("Chave inválida: \"%1\"").arg(key));
        // Cod_PDV gets the same 1-to-9 rule that makeSchema enforces, matched case-insensitively,
        // so a value that would make init or demo fail cannot be saved.
        if (key.compare(QLatin1String("Cod_PDV"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > 9)
                return fail(c.err, QStringLiteral("Cod_PDV deve ser um número de 1 a 9"));
        }
        c.settings.setValue(key, value);
        // setValue has already changed the settings in memory, so a failed sync means only that
        // the file on disk was not updated.
        if (!c.settings.sync())
            return fail(c.err, QStringLiteral("Não foi possível gravar %1").arg(c.settings.store().fileName()));
        c.out << QStringLiteral("%1 gravada.").arg(key) << Qt::endl;
        return Ok;
    }
    return usage(c.err, QStringLiteral("settings %1: use get ou set").arg(sub));
}

// The day's report of a register of this terminal, as a page (PDF) and as a
// workbook, for the back office or a script; the counted values are the
// closing's.
int cmdReport(Context &c)
{
    // --register is required, and at least one of --pdf and --xlsx must be given. If both are
    // given, both files are written, the PDF first, and a PDF failure stops before the workbook.
    QString problem;
    const auto o =
        parseOptions(c.args, {QStringLiteral("--register"), QStringLiteral("--pdf"), QStringLiteral("--xlsx")}, {},
                     {QStringLiteral("--register")}, problem);
    if (!o)
        return usage(c.err, problem);
    const QString pdf = o->values.value(QStringLiteral("--pdf"));
    const QString xlsx = o->values.value(QStringLiteral("--xlsx"));
    if (pdf.isEmpty() && xlsx.isEmpty())
        return usage(c.err, QStringLiteral("report precisa de --pdf ARQUIVO ou --xlsx ARQUIVO"));
    bool ok = false;
    const qint64 caixa = o->values.value(QStringLiteral("--register")).trimmed().toLongLong(&ok);
    if (!ok || caixa <= 0)
        return fail(c.err, QStringLiteral("--register deve ser um número inteiro maior que zero"));
    // Pages and charts are drawn with the GUI's fonts (offscreen is enough).
    if (!pdf.isEmpty() && !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return fail(c.err, QStringLiteral("O PDF precisa de uma aplicação gráfica (QT_QPA_PLATFORM=offscreen)"));
    // The Caixa_PDV table must exist. The configuration loaded from the database supplies the
    // report options.
    auto db = openWithTable(c.settings, QStringLiteral("Caixa_PDV"));
    if (!db)
        return fail(c.err, db.message());
    auto config = data::Carregar_Configuracao(**db, c.settings);
    if (!config)
        return fail(c.err, config.message());
    // The day is read for this terminal's number and the given register, using the clock's current
    // time.
    auto dia = cashregister::lerDiaCaixa(**db, c.settings.terminalNumber(), caixa,
                                         cashregister::OpcoesRelatorio::de(*config), c.clock.now());
    if (!dia)
        return fail(c.err, dia.message());
    if (!pdf.isEmpty()) {
        if (Status s = cashregister::gravarPdfCaixa(pdf, *dia); !s)
            return fail(c.err, s.message());
        c.out << QStringLiteral("Relatório do caixa %1 gravado em %2").arg(caixa).arg(pdf) << Qt::endl;
    }
    if (!xlsx.isEmpty()) {
        // contados stays default-constructed when the register has no counted values. Otherwise
        // each of the kFormas counted amounts is formatted as money text for the workbook.
        cashregister::TextosInformados contados;
        if (dia->contado)
            for (int i = 0; i < cashregister::kFormas; ++i)
                contados[i] = cashregister::dinheiro((*dia->contado)[i]);
        if (Status s = cashregister::exportarXlsxDia(xlsx, cashregister::kTituloTela, *dia, contados); !s)
            return fail(c.err, s.message());
        c.out << QStringLiteral("Planilha do caixa %1 gravada em %2").arg(caixa).arg(xlsx) << Qt::endl;
    }
    return Ok;
}

} // namespace

// The list of importable tables is filled in from importableTables, so it always matches the table
// list used by the CSV import.
QString usageText()
{
    return QStringLiteral("Uso: pdv-admin [--settings ARQUIVO] [--base PASTA] COMANDO ...\n"
                          "     pdv-admin --help | --version\n"
                          "\n"
                          "  init                              cria o banco de dados (N_Banco) com todas as tabelas,\n"
                          "                                    ou acrescenta o que falta num banco existente\n"
                          "  user add --code N --abbrev ABC [--password 123456] [--name TEXTO] [--dismissed]\n"
                          "  user password --abbrev ABC [--password 654321]\n"
                          "  customer password --code N [--password 123456]\n"
                          "                                    a senha que o crediário pede ao cliente\n"
                          "  import TABELA ARQUIVO.csv         importa um arquivo CSV (UTF-8, \";\" ou \",\")\n"
                          "  demo                              cria uma loja de demonstração num banco vazio\n"
                          "  maintenance-code                  mostra o código de manutenção de hoje\n"
                          "  settings get CHAVE\n"
                          "  settings set CHAVE VALOR\n"
                          "  report --register N [--pdf ARQUIVO.pdf] [--xlsx ARQUIVO.xlsx]\n"
                          "                                    o relatório do dia do caixa N deste PDV: a página\n"
                          "                                    com os gráficos (PDF) e a planilha com as vendas\n"
                          "\n"
                          "Senhas: sem --password, a senha é lida da entrada padrão (uma linha) ou, num\n"
                          "terminal, pedida duas vezes sem eco. Uma senha dada em --password fica visível\n"
                          "a outros usuários da máquina (na lista de processos).\n"
                          "\n"
                          "Tabelas que podem ser importadas: %1\n")
        .arg(importableTables().join(QStringLiteral(", ")));
}

int runAdmin(const QStringList &arguments, QTextStream &out, QTextStream &err, const Clock &clock,
             const LeitorSenha &readPassword)
{
    AppPaths paths;
    QString problem;
    // --settings and --base are taken out by AppPaths::fromArguments. Whatever is left starts with
    // the verb.
    if (!AppPaths::fromArguments(arguments, paths, problem))
        return usage(err, problem);
    if (paths.rest.isEmpty())
        return usage(err, QStringLiteral("Falta o comando"));
    const QString verb = paths.rest.first();
    // help and version are answered before the settings file is opened, so they work even when
    // that file cannot be written.
    if (verb == QLatin1String("help") || verb == QLatin1String("--help") || verb == QLatin1String("-h")) {
        out << usageText();
        return Ok;
    }
    if (verb == QLatin1String("--version") || verb == QLatin1String("-v")) {
        out << QStringLiteral("pdv-admin %1").arg(programVersion()) << Qt::endl;
        return Ok;
    }

    SettingsStore store(paths.settingsFile);
    TerminalSettings settings(store, paths.baseDir);
    // Startup defaults are applied and saved before any command runs, so even a failing command
    // can leave a settings file filled with defaults. If the file cannot be written, every command
    // stops here.
    settings.applyStartupDefaults();
    if (!settings.sync())
        return fail(err,
                    QStringLiteral("Não foi possível gravar o arquivo de configuração %1").arg(paths.settingsFile));

    // paths.rest.mid(1) drops the verb, so each command sees only its own arguments.
    Context c{settings, paths.rest.mid(1), out, err, clock, readPassword};
    int code = Usage;
    if (verb == QLatin1String("init"))
        code = cmdInit(c);
    else if (verb == QLatin1String("user"))
        code = cmdUser(c);
    else if (verb == QLatin1String("customer"))
        code = cmdCustomer(c);
    else if (verb == QLatin1String("import"))
        code = cmdImport(c);
    else if (verb == QLatin1String("demo"))
        code = cmdDemo(c);
    else if (verb == QLatin1String("maintenance-code"))
        code = cmdMaintenanceCode(c);
    else if (verb == QLatin1String("settings"))
        code = cmdSettings(c);
    else if (verb == QLatin1String("report"))
        code = cmdReport(c);
    else
        code = usage(err, QStringLiteral("Comando desconhecido: %1").arg(verb));
    // Both streams are flushed before returning, because the caller may exit right after.
    out.flush();
    err.flush();
    return code;
}

} // namespace pdv::admin
