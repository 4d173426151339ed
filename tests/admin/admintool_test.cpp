/*
 * Runs the administration tool against each database engine the fixture offers. Most tests call
 * runAdmin in the same process through admin(), which passes the fixture's settings file, a base
 * folder, a fixed clock and an optional password reader. They then read what the tool wrote to
 * m_out and m_err. Other tests start the built program through pdvAdmin, with a pipe or a
 * pseudo-terminal on its standard input. Outcomes are checked through the fixture's database, the
 * files written under the base folder and the exit codes Ok, Failed and Usage.
 */
#include "admin/admintool.h"
#include "admin/demo.h"
#include "cashregister/abertura.h"
#include "cashregister/fechamento.h"

#include "data/passwords.h"
#include "data/schema.h"
#include "dbtest.h"
#include "fiscal/fiscalmodel.h"
#include "payment/crediariocliente.h"
#include "platform/version.h"
#include "pty.h"
#include "ui/fields.h"

#include "documentos.h"
#include "fixedclock.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

using namespace pdv;

namespace {

// pdv-admin run in-process against the fixture's database: its settings
// file names that database in N_Banco.
class AdminToolTest : public pdv::test::DbTest {
protected:
    // Writes the settings file the tool reads before any command runs: the database location, the
    // data path under the base folder and terminal 1.
    void SetUp() override
    {
        DbTest::SetUp();
        // After a skipped engine or a failed base setup no settings file is written, and gtest
        // does not run the test body.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_settings = tempPath(QStringLiteral("pdv.ini"));
        m_base = tempPath(QStringLiteral("base"));
        QString location = config().location;
        // The PostgreSQL location carries the fixture's schema, so the tool works in the same
        // schema as db().
        if (engine() == data::Engine::PostgreSQL)
            location += QStringLiteral("?schema=") + config().schema;
        // QSettings writes these values when it is destroyed at the end of SetUp.
        QSettings ini(m_settings, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Iniciar PDV_Zelto"));
        ini.setValue(QStringLiteral("PathBanco"), m_base + QStringLiteral("/Banco/"));
        ini.setValue(QStringLiteral("N_Banco"), location);
        ini.setValue(QStringLiteral("Cod_PDV"), QStringLiteral("1"));
    }

    int admin(const QStringList &args, const admin::LeitorSenha &readPassword = {})
    {
        // Each call starts with empty output. The streams flush into m_out and m_err when they are
        // destroyed on return, after runAdmin has finished.
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        // --settings and --base always come first, so every command sees this fixture's files.
        return admin::runAdmin(QStringList{QStringLiteral("--settings"), m_settings, QStringLiteral("--base"), m_base}
                                   + args,
                               out, err, m_clock, readPassword);
    }

    // The built pdv-admin on this fixture's settings, `input` on its standard
    // input (a pipe, as in "echo 123456 | pdv-admin ...").
    // `terminal`: standard input is that terminal instead of `input`.
    int pdvAdmin(const QStringList &args, const QByteArray &input, const QString &terminal = {})
    {
        QProcess p;
        // With a terminal path, the child's standard input is that device.
        if (!terminal.isEmpty())
            p.setStandardInputFile(terminal);
        p.start(QStringLiteral(PDV_ADMIN),
                QStringList{QStringLiteral("--settings"), m_settings, QStringLiteral("--base"), m_base} + args);
        EXPECT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
        p.write(input);
        // Closing the write channel gives the child end of input after `input`, so an empty input
        // reads as no line at all.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        m_out = QString::fromUtf8(p.readAllStandardOutput());
        m_err = QString::fromUtf8(p.readAllStandardError());
        // A process that did not exit normally reports -1 instead of an exit code.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    static QStringList readLines(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The lines are CRLF-separated, and empty ones are dropped. A file that cannot be opened
        // gives an empty list.
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QString userHash(const QString &abbreviation)
    {
        auto hash = db().scalar(QStringLiteral("SELECT Senha FROM Usuario WHERE Abreviacao = ?"), {abbreviation});
        EXPECT_TRUE(hash.ok()) << hash.message().toStdString();
        // Returns an empty string on failure; the failure is already recorded by EXPECT_TRUE.
        return hash ? data::textOf(*hash) : QString();
    }

    qint64 count(const QString &sql, const QVariantList &values = {})
    {
        auto v = db().scalar(sql, values);
        EXPECT_TRUE(v.ok()) << v.message().toStdString() << " | " << sql.toStdString();
        // -1 marks a failed query, which is reported together with its SQL.
        return v ? data::integerOf(*v) : -1;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The file is written under tempPath and closes when f goes out of scope.
        const QString path = tempPath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QString m_settings;
    QString m_base;
    QString m_out;
    QString m_err;
    // Every command sees this fixed moment as "now". The report's issue line and the maintenance
    // code below depend on it.
    FixedClock m_clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

} // namespace

TEST_P(AdminToolTest, InitCreatesTheSchemaAndASecondInitChangesNothing)
{
    // The first init reports one created table per schema table and leaves the settings row for
    // terminal 1, the Cod_PDV written in SetUp.
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(QStringLiteral("%1 tabelas criadas").arg(data::schemaTables().size())))
        << m_out.toStdString();
    for (const QString &table : data::schemaTables())
        EXPECT_TRUE(db().hasTable(table)) << table.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 1);

    // A second init finds everything in place: nothing is created or added, there is still one
    // settings row, and the 8 Programa rows are not duplicated.
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(QStringLiteral("0 tabelas criadas, 0 colunas acrescentadas"))) << m_out.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Configuracoes_PDV")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Programa")), 8);
}

TEST_P(AdminToolTest, UserAddAndPasswordThenTheHashVerifies)
{
    const QStringList addAbc = {QStringLiteral("user"),       QStringLiteral("add"),      QStringLiteral("--code"),
                                QStringLiteral("5"),          QStringLiteral("--abbrev"), QStringLiteral("abc"),
                                QStringLiteral("--password"), QStringLiteral("123456")};
    // Before init there is no Usuario table, and the error points to the init command.
    EXPECT_EQ(admin(addAbc), admin::Failed); // no tables yet
    EXPECT_TRUE(m_err.contains(QStringLiteral("pdv-admin init"))) << m_err.toStdString();
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok);
    // The name with accents and an apostrophe must be accepted as given.
    ASSERT_EQ(admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--code"), QStringLiteral("5"),
                     QStringLiteral("--abbrev"), QStringLiteral("abc"), QStringLiteral("--password"),
                     QStringLiteral("123456"), QStringLiteral("--name"), QStringLiteral("Zé D'Ávila")}),
              admin::Ok)
        << m_err.toStdString();
    // The abbreviation is stored upper case, so the lower-case one added above is found as ABC,
    // and the new password replaces the old hash.
    ASSERT_EQ(admin({QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("--abbrev"),
                     QStringLiteral("ABC"), QStringLiteral("--password"), QStringLiteral("654321")}),
              admin::Ok)
        << m_err.toStdString();
    auto hash = db().scalar(QStringLiteral("SELECT Senha FROM Usuario WHERE Abreviacao = 'ABC'"));
    ASSERT_TRUE(hash.ok());
    EXPECT_TRUE(data::verifyPassword(data::textOf(*hash), QStringLiteral("654321")));
    EXPECT_FALSE(data::verifyPassword(data::textOf(*hash), QStringLiteral("123456")));

    // A password shorter than six digits is refused, with a message that says so.
    EXPECT_EQ(
        admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--code"), QStringLiteral("6"),
               QStringLiteral("--abbrev"), QStringLiteral("XYZ"), QStringLiteral("--password"), QStringLiteral("12")}),
        admin::Failed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("6 dígitos"))) << m_err.toStdString();
    // Incomplete commands and the unknown --admin option are usage errors rather than failures.
    // The final count shows none of these attempts added a user.
    EXPECT_EQ(admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--code"), QStringLiteral("6")}),
              admin::Usage);
    EXPECT_EQ(admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--code"), QStringLiteral("6"),
                     QStringLiteral("--abbrev"), QStringLiteral("XYZ"), QStringLiteral("--password"),
                     QStringLiteral("123456"), QStringLiteral("--admin")}),
              admin::Usage);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Usuario")), 1);
}

TEST_P(AdminToolTest, CustomerPasswordIsTheOneTheCreditSaleChecks)
{
    // Builds the customer password command for a code and a typed password.
    const auto password = [](const char *code, const char *typed) {
        return QStringList{QStringLiteral("customer"), QStringLiteral("password"),   QStringLiteral("--code"),
                           QLatin1String(code),        QStringLiteral("--password"), QLatin1String(typed)};
    };
    EXPECT_EQ(admin(password("7", "246810")), admin::Failed); // no tables yet
    EXPECT_TRUE(m_err.contains(QStringLiteral("pdv-admin init"))) << m_err.toStdString();
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok);
    // The customer exists only in the database; the tool changes its password but does not create
    // it.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (7, 'ANA')")).ok());

    ASSERT_EQ(admin(password("7", "246810")), admin::Ok) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(QStringLiteral("Senha do cliente 7 alterada"))) << m_out.toStdString();
    // The confirmation names the customer but never echoes the password.
    EXPECT_FALSE(m_out.contains(QStringLiteral("246810")));
    EXPECT_TRUE(*payment::senhaClienteConfere(db(), 7, QStringLiteral("246810")));
    EXPECT_FALSE(*payment::senhaClienteConfere(db(), 7, QStringLiteral("135791")));

    // Each refusal: its exit code and the message expected on the error stream, with nothing on
    // standard output.
    const struct {
        QStringList args;
        int exit;
        const char *error;
    } cases[] = {
        {password("8", "135791"), admin::Failed, "Cliente 8 não cadastrado"},
        {password("7", "12345"), admin::Failed, "6 dígitos"},
        {password("7", "12a456"), admin::Failed, "6 dígitos"},
        {password("sete", "135791"), admin::Failed, "--code deve ser um número inteiro maior que zero"},
        {password("0", "135791"), admin::Failed, "--code deve ser um número inteiro maior que zero"},
        {{QStringLiteral("customer"), QStringLiteral("password"), QStringLiteral("--code"), QStringLiteral("7")},
         admin::Usage,
         "Falta --password"},
        {{QStringLiteral("customer"), QStringLiteral("add")}, admin::Usage, "customer add: use password"},
        {{QStringLiteral("customer")}, admin::Usage, "customer precisa de password"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(admin(c.args), c.exit) << c.error;
        EXPECT_TRUE(m_err.contains(QString::fromUtf8(c.error))) << m_err.toStdString();
        EXPECT_TRUE(m_out.isEmpty()) << m_out.toStdString();
    }
    // The refused attempts left the password as it was.
    EXPECT_TRUE(*payment::senhaClienteConfere(db(), 7, QStringLiteral("246810")));
}

TEST_P(AdminToolTest, ImportReportsTheBadLineAndWritesNothing)
{
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok);
    // Semicolon-separated, with the header naming the columns and prices written with a decimal
    // comma.
    const QString good =
        writeFile(QStringLiteral("produtos.csv"), "Codigo;Nome;Preco_Produto\n1;Arroz;24,90\n2;Feij\xC3\xA3o;8,49\n");
    ASSERT_EQ(admin({QStringLiteral("import"), QStringLiteral("Produto"), good}), admin::Ok) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(QStringLiteral("2 linhas importadas em Produto"))) << m_out.toStdString();

    const QString bad = writeFile(QStringLiteral("ruim.csv"),
                                  "Codigo;Nome;Preco_Produto\n3;Sal;2,19\n4;A\xC3\xA7\xC3\xBA"
                                  "car;quatro\n");
    ASSERT_EQ(admin({QStringLiteral("import"), QStringLiteral("Produto"), bad}), admin::Failed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("Linha 3"))) << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(QStringLiteral("Nada foi importado"))) << m_err.toStdString();
    // Still only the two products of the first import: the failed file wrote nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Produto")), 2);

    // A missing file is a failure; no file argument at all is a usage error.
    EXPECT_EQ(admin({QStringLiteral("import"), QStringLiteral("Produto"), tempPath(QStringLiteral("nao-existe.csv"))}),
              admin::Failed);
    EXPECT_EQ(admin({QStringLiteral("import"), QStringLiteral("Produto")}), admin::Usage);
}

TEST_P(AdminToolTest, DemoFillsARealisticShopOnce)
{
    // demo runs on a database that has had no prior init and prints the administrator's login.
    ASSERT_EQ(admin({QStringLiteral("demo")}), admin::Ok) << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(QStringLiteral("usuário ADMIN, senha 123456"))) << m_out.toStdString();

    // At least 50 products, each with a bar code; at least three sold by weight in KG; exactly one
    // inactive; plus formulas and extra bar codes.
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Produto")), 50);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Produto WHERE Codigo_Barra IS NULL OR Codigo_Barra = ''")), 0);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Produto WHERE Balanca = 1 AND Unidade = 'KG'")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Produto WHERE Inativo = 'S'")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT count(DISTINCT Produto) FROM Produto_Formula")), 1);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Produto_Barra")), 1);
    // Price lists on a few products that show them; the rest are a
    // supermarket's plain items, rung up without a choice.
    auto listed = db().select(QStringLiteral("SELECT DISTINCT Produto FROM Produto_Preco ORDER BY Produto"));
    ASSERT_TRUE(listed.ok());
    QList<qint64> withLists;
    while (listed->next())
        withLists << listed->integer(0);
    // Exactly products 1, 4 and 21 carry price lists, and no listed price is zero or negative.
    EXPECT_EQ(withLists, (QList<qint64>{1, 4, 21}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Produto_Preco WHERE Valor <= 0")), 0);
    // There are as many stock rows as products.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Estoque")),
              count(QStringLiteral("SELECT count(*) FROM Produto")));
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Cliente WHERE Limite_Credito > 0")), 5);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Forma_Pagamento")), 3);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Cartao")), 2);

    // Every bar code of the demo is a valid EAN-13 or a scale code.
    auto codes = db().select(QStringLiteral("SELECT Codigo_Barra, Balanca FROM Produto"));
    ASSERT_TRUE(codes.ok());
    while (codes->next()) {
        const QString code = codes->text(0);
        // Scale products carry a 7-character code instead of an EAN-13.
        if (codes->integer(1) == 1) {
            EXPECT_EQ(code.size(), 7) << code.toStdString();
            continue;
        }
        ASSERT_EQ(code.size(), 13) << code.toStdString();
        int sum = 0;
        // The EAN-13 check digit weights the first 12 digits 1, 3, 1, 3 and so on. A weighted sum
        // of 87 calls for (10 - 7) % 10 = 3, and a sum ending in 0 calls for 0.
        for (int i = 0; i < 12; ++i)
            sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
        EXPECT_EQ((10 - sum % 10) % 10, code.at(12).digitValue()) << code.toStdString();
    }

    // ADMIN holds every restricted right; CAIXA is restricted.
    const qint64 restricted =
        count(QStringLiteral("SELECT count(*) FROM Programa WHERE Autorizar = 'X' AND Sistema = 2"));
    EXPECT_GE(restricted, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Programa P INNER JOIN Autorizacao A ON A.Programa = P.Codigo "
                                   "WHERE P.Autorizar = 'X' AND A.Usuario = 1 AND A.Gravar <> 0")),
              restricted);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Autorizacao WHERE Usuario = 2 AND Gravar <> 0")), 0);
    auto admin1 = db().scalar(QStringLiteral("SELECT Senha FROM Usuario WHERE Abreviacao = 'ADMIN'"));
    // valueOr({}) gives an empty hash when the query fails, and an empty hash does not verify.
    EXPECT_TRUE(data::verifyPassword(data::textOf(admin1.valueOr({})), QStringLiteral("123456")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Usuario WHERE Demitido = 'S'")), 1);
    // One customer's credit sales ask for the password the output names.
    EXPECT_TRUE(m_out.contains(QStringLiteral("o cliente 1 (Maria Aparecida da Silva) tem a senha 112233")))
        << m_out.toStdString();
    EXPECT_TRUE(*payment::senhaClienteConfere(db(), 1, QStringLiteral("112233")));
    // Only one customer has a password: the one named in the output.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cliente WHERE Senha IS NOT NULL AND Senha <> ''")), 1);
    // A name with an apostrophe is stored the way the screens store it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Cliente WHERE Nome = ?"),
                    {QStringLiteral("Joana D\u2018Arc Souza")}),
              1);

    // The till runs on the emulated fiscal printer, every sale a coupon.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Configuracoes_PDV WHERE Numero_PDV = 1"
                                   " AND Impressora_Fiscal = ? AND Alterar_Padrao = 'F'"),
                    {QLatin1String(admin::kDemoFiscalModel)}),
              1);
    // The demo's model must be one of the fiscal model choices, and the output names the tape file
    // under the base folder.
    EXPECT_TRUE(fiscal::fiscalModelChoices().contains(QLatin1String(admin::kDemoFiscalModel)));
    EXPECT_TRUE(m_out.contains(m_base + QStringLiteral("/fiscal/fita-ecf.txt"))) << m_out.toStdString();

    // The shop's heading and footer: its name and a CNPJ that passes the
    // check digits, each line within the narrowest coupon and free of the
    // commas that split a heading into fields elsewhere.
    const QStringList heading = readLines(m_base + QStringLiteral("/Banco/imp_cabe.cfg"));
    // The heading file must equal demoReceiptHeading, with the shop's name on its first line.
    EXPECT_EQ(heading, admin::demoReceiptHeading());
    ASSERT_GE(heading.size(), 3);
    EXPECT_TRUE(heading.first().contains(QStringLiteral("BOM PREÇO")));
    const QStringList cnpj = heading.filter(QStringLiteral("CNPJ "));
    ASSERT_EQ(cnpj.size(), 1);
    // mid(5) drops the "CNPJ " prefix, so only the number goes through the check.
    EXPECT_TRUE(ui::cpfCnpjValido(cnpj.first().mid(5))) << cnpj.first().toStdString();
    for (const QString &line : heading + readLines(m_base + QStringLiteral("/Banco/imp_roda.cfg"))) {
        // Each heading and footer line must keep within 38 characters.
        EXPECT_LE(line.size(), 38) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char(','))) << line.toStdString();
    }
    EXPECT_EQ(readLines(m_base + QStringLiteral("/Banco/imp_roda.cfg")), admin::demoReceiptFooter());

    // A second demo would double everything: refused, nothing changes.
    const qint64 products = count(QStringLiteral("SELECT count(*) FROM Produto"));
    EXPECT_EQ(admin({QStringLiteral("demo")}), admin::Failed);
    // The refusal explains that the demo needs an empty database.
    EXPECT_TRUE(m_err.contains(QStringLiteral("banco vazio"))) << m_err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Produto")), products);
}

TEST_P(AdminToolTest, MaintenanceCodeNeedsASecretAndFollowsTheDay)
{
    // Without the Chave_Manutencao setting there is no code, and the error names the missing
    // setting.
    EXPECT_EQ(admin({QStringLiteral("maintenance-code")}), admin::Failed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("Chave_Manutencao"))) << m_err.toStdString();

    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Chave_Manutencao"),
                     QStringLiteral("k3y-da-loja")}),
              admin::Ok);
    // The code is data::maintenanceCode of the secret and the fixed clock's day. A second run on
    // the same day prints the same code.
    ASSERT_EQ(admin({QStringLiteral("maintenance-code")}), admin::Ok) << m_err.toStdString();
    const QString today = m_out.trimmed();
    EXPECT_EQ(today, data::maintenanceCode(QStringLiteral("k3y-da-loja"), QDate(2024, 3, 15)));
    ASSERT_EQ(admin({QStringLiteral("maintenance-code")}), admin::Ok);
    EXPECT_EQ(m_out.trimmed(), today);

    // The secret itself is never printed.
    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Chave_Manutencao")}),
              admin::Ok);
    EXPECT_FALSE(m_out.contains(QStringLiteral("k3y-da-loja")));
}

TEST_P(AdminToolTest, SettingsGetAndSet)
{
    // A settings file that does not exist yet gets the first-run defaults.
    m_settings = tempPath(QStringLiteral("novo/pdv.ini"));
    // The settings path points into a folder that does not exist yet, and get still answers with
    // the defaults under the base folder.
    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("N_Banco")}), admin::Ok)
        << m_err.toStdString();
    EXPECT_EQ(m_out.trimmed(), m_base + QStringLiteral("/Banco/Zelto.mdb"));
    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Porta_venda")}), admin::Ok);
    EXPECT_EQ(m_out.trimmed(), QStringLiteral("LPT1:"));

    // set writes COM2:, and get finds it again with the key in a different case.
    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Porta_venda"),
                     QStringLiteral("COM2:")}),
              admin::Ok);
    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("porta_VENDA")}), admin::Ok);
    EXPECT_EQ(m_out.trimmed(), QStringLiteral("COM2:"));
    // An unknown key is a failure.
    EXPECT_EQ(admin({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Nao_Existe")}), admin::Failed);
    // Cod_PDV takes a terminal number. Zero, 10, a word and an empty value are each refused, and
    // the value stays 1.
    for (const char *junk : {"0", "10", "dois", ""}) {
        EXPECT_EQ(
            admin({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Cod_PDV"), QLatin1String(junk)}),
            admin::Failed)
            << junk;
    }
    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("Cod_PDV")}), admin::Ok);
    EXPECT_EQ(m_out.trimmed(), QStringLiteral("1"));
    // set without a value, an unknown command and no command at all are usage errors.
    EXPECT_EQ(admin({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Cod_PDV")}), admin::Usage);
    EXPECT_EQ(admin({QStringLiteral("frobnicate")}), admin::Usage);
    EXPECT_EQ(admin({}), admin::Usage);
}

TEST_P(AdminToolTest, ACommandOnAMissingDatabaseFailsCleanly)
{
    if (engine() != data::Engine::SQLite) {
        GTEST_SKIP() << "a missing file is a SQLite matter";
    }
    const QString missing = tempPath(QStringLiteral("nada/Zelto.mdb"));
    // Setting N_Banco needs no database; only the next command tries to open it.
    ASSERT_EQ(admin({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("N_Banco"), missing}),
              admin::Ok);
    EXPECT_EQ(admin({QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("--abbrev"),
                     QStringLiteral("A"), QStringLiteral("--password"), QStringLiteral("123456")}),
              admin::Failed);
    EXPECT_TRUE(m_err.startsWith(QStringLiteral("Erro ao abrir o Banco de Dados ("))) << m_err.toStdString();
    // The failed open created no file at the missing path.
    EXPECT_FALSE(QFile::exists(missing));
    // A terminal number outside 1-9 in a hand-edited file stops init.
    QSettings ini(m_settings, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Iniciar PDV_Zelto/Cod_PDV"), QStringLiteral("12"));
    // sync writes the hand edit before the tool reads the file.
    ini.sync();
    EXPECT_EQ(admin({QStringLiteral("init")}), admin::Failed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("Cod_PDV"))) << m_err.toStdString();
}

TEST_P(AdminToolTest, WithoutPasswordOptionEveryPasswordVerbAsksForIt)
{
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok);
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (7, 'ANA')")).ok());
    QStringList prompts;
    // Makes a password reader that records each prompt it receives and answers with `typed`.
    auto answer = [&prompts](const char *typed) {
        return admin::LeitorSenha([&prompts, typed](const QString &prompt) -> Result<QString> {
            prompts << prompt;
            return QString::fromLatin1(typed);
        });
    };
    const struct {
        QStringList args;
        const char *typed;
        const char *prompt;
    } cases[] = {
        {{"user", "add", "--code", "5", "--abbrev", "abc"}, "123456", "Senha do usuário ABC"},
        {{"user", "password", "--abbrev", "abc"}, "654321", "Nova senha do usuário ABC"},
        {{"customer", "password", "--code", "7"}, "246810", "Senha do cliente 7"},
    };
    // Each verb asks exactly once, with its own prompt, and the typed password is not echoed.
    for (const auto &c : cases) {
        prompts.clear();
        EXPECT_EQ(admin(c.args, answer(c.typed)), admin::Ok) << c.prompt << ": " << m_err.toStdString();
        EXPECT_EQ(prompts, QStringList{QString::fromUtf8(c.prompt)});
        EXPECT_FALSE(m_out.contains(QLatin1String(c.typed))) << m_out.toStdString();
    }
    // The user's hash holds the second case's password, and the customer's the third case's.
    EXPECT_TRUE(data::verifyPassword(userHash(QStringLiteral("ABC")), QStringLiteral("654321")));
    EXPECT_TRUE(*payment::senhaClienteConfere(db(), 7, QStringLiteral("246810")));

    // --password still wins, and then nothing is asked.
    prompts.clear();
    ASSERT_EQ(admin({QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("--abbrev"),
                     QStringLiteral("ABC"), QStringLiteral("--password"), QStringLiteral("111111")},
                    answer("999999")),
              admin::Ok);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_TRUE(data::verifyPassword(userHash(QStringLiteral("ABC")), QStringLiteral("111111")));

    // A password that could not be read (mistyped twice, no input) changes nothing.
    const admin::LeitorSenha refused = [](const QString &) -> Result<QString> {
        return Error::of(QStringLiteral("As senhas digitadas não conferem"));
    };
    // The reader's error message reaches the error stream. Neither the password change nor the new
    // user XYZ is written.
    EXPECT_EQ(
        admin({QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("--abbrev"), QStringLiteral("ABC")},
              refused),
        admin::Failed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("não conferem"))) << m_err.toStdString();
    EXPECT_EQ(admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--code"), QStringLiteral("6"),
                     QStringLiteral("--abbrev"), QStringLiteral("XYZ")},
                    refused),
              admin::Failed);
    EXPECT_TRUE(data::verifyPassword(userHash(QStringLiteral("ABC")), QStringLiteral("111111")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Usuario")), 1);
}

TEST_P(AdminToolTest, HelpAndVersion)
{
    // --version prints the program name and programVersion(); --help must mention standard input.
    ASSERT_EQ(admin({QStringLiteral("--version")}), admin::Ok);
    EXPECT_EQ(m_out.trimmed(), QStringLiteral("pdv-admin ") + programVersion());
    ASSERT_EQ(admin({QStringLiteral("--help")}), admin::Ok);
    EXPECT_TRUE(m_out.contains(QStringLiteral("visível")))
        << m_out.toStdString(); // --password shows in the process list
    EXPECT_TRUE(m_out.contains(QStringLiteral("entrada padrão"))) << m_out.toStdString();
}

TEST_P(AdminToolTest, TheProgramTakesThePasswordOnStandardInputAndTheUserCanLogIn)
{
    // The built program on a pipe: the password is read from standard input, never shown on either
    // stream, and it verifies against the user's stored hash.
    ASSERT_EQ(pdvAdmin({QStringLiteral("init")}, {}), admin::Ok) << m_err.toStdString();
    ASSERT_EQ(pdvAdmin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("--code"), QStringLiteral("9"),
                        QStringLiteral("--abbrev"), QStringLiteral("ana")},
                       "135790\n"),
              admin::Ok)
        << m_err.toStdString();
    EXPECT_FALSE(m_out.contains(QStringLiteral("135790")) || m_err.contains(QStringLiteral("135790")));
    EXPECT_TRUE(data::verifyPassword(userHash(QStringLiteral("ANA")), QStringLiteral("135790")));

    // A line ended the Windows way, and no line at all.
    ASSERT_EQ(pdvAdmin({QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("--abbrev"),
                        QStringLiteral("ANA")},
                       "864200\r\n"),
              admin::Ok)
        << m_err.toStdString();
    // The CRLF line ending is not taken as part of the password.
    EXPECT_TRUE(data::verifyPassword(userHash(QStringLiteral("ANA")), QStringLiteral("864200")));
    // Empty standard input fails, names standard input in the error, and keeps the earlier
    // password.
    EXPECT_EQ(pdvAdmin({QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("--abbrev"),
                        QStringLiteral("ANA")},
                       {}),
              admin::Failed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("entrada padrão"))) << m_err.toStdString();
    EXPECT_TRUE(data::verifyPassword(userHash(QStringLiteral("ANA")), QStringLiteral("864200")));

    ASSERT_EQ(pdvAdmin({QStringLiteral("--version")}, {}), admin::Ok);
    EXPECT_EQ(m_out.trimmed(), QStringLiteral("pdv-admin ") + programVersion());
}

TEST_P(AdminToolTest, OnATerminalThePasswordIsTypedTwice)
{
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok);
    const QStringList add = {QStringLiteral("user"), QStringLiteral("add"),      QStringLiteral("--code"),
                             QStringLiteral("3"),    QStringLiteral("--abbrev"), QStringLiteral("ZE")};
    {
        // Scoped, so this terminal is closed before the second one is opened.
        test::PseudoTerminal tty;
        ASSERT_TRUE(tty.ok());
        // The two lines differ, so the confirmation does not match. The prompt appears on the
        // error stream, and no user is added.
        ASSERT_TRUE(tty.write("246810\n135790\n"));
        EXPECT_EQ(pdvAdmin(add, {}, tty.slavePath()), admin::Failed);
        EXPECT_TRUE(m_err.contains(QStringLiteral("Senha do usuário ZE: "))) << m_err.toStdString();
        EXPECT_TRUE(m_err.contains(QStringLiteral("não conferem"))) << m_err.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Usuario")), 0);
    }
    test::PseudoTerminal tty;
    ASSERT_TRUE(tty.ok());
    // The same password typed twice is accepted and is not echoed on either stream.
    ASSERT_TRUE(tty.write("246810\n246810\n"));
    ASSERT_EQ(pdvAdmin(add, {}, tty.slavePath()), admin::Ok) << m_err.toStdString();
    EXPECT_TRUE(data::verifyPassword(userHash(QStringLiteral("ZE")), QStringLiteral("246810")));
    EXPECT_FALSE(m_err.contains(QStringLiteral("246810")) || m_out.contains(QStringLiteral("246810")));
}

// The demo's heading never replaces a heading the shop already has.
TEST(DemoReceiptFiles, AShopsOwnHeadingIsKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A heading the shop already has, with an upper-case file name and a CRLF line.
    QFile own(dir.filePath(QStringLiteral("IMP_CABE.CFG")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("LOJA DO JOAO\r\n");
    own.close();
    // Only the footer is written and returned. The existing heading keeps its bytes, and no
    // lower-case heading file appears beside it.
    auto written = admin::writeDemoReceiptFiles(dir.path());
    ASSERT_TRUE(written.ok()) << written.message().toStdString();
    EXPECT_EQ(*written, QStringList{dir.filePath(QStringLiteral("imp_roda.cfg"))});
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("LOJA DO JOAO\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("imp_cabe.cfg"))));
}

TEST_P(AdminToolTest, ReportWritesTheDaysPageAndWorkbookOfARegister)
{
    ASSERT_EQ(admin({QStringLiteral("init")}), admin::Ok) << m_err.toStdString();
    // The operator that the register opening refers to.
    ASSERT_TRUE(
        db().exec(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome) VALUES (1, 'ANA', 'Ana')")).ok());
    const QDateTime manha(QDate(2024, 3, 14), QTime(8, 0));
    cashregister::PedidoAbertura abertura;
    abertura.alvo = cashregister::AlvoCaixa{1, false, 1};
    abertura.operador = 1;
    // The register on terminal 1 opens at 08:00 with 50 in the first of its values.
    abertura.valores = {50, 0, 0, 0, 0, 0};
    abertura.agora = manha;
    auto aberto = cashregister::Abrir_Caixa(db(), abertura);
    ASSERT_TRUE(aberto.ok()) << aberto.message().toStdString();
    const qint64 caixa = aberto->caixa;
    // One sale of 87,65 in cash with 12,35 change at 11:20.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Venda (Codigo, Data, Valor, Valor_Final, Caixa, PDV, Operador) "
                                         "VALUES (501, ?, 87.65, 87.65, ?, 1, 1)"),
                          {manha.addSecs(3 * 3600 + 1200), caixa})
                    .ok());
    // The sale's movements: 100 received ("V") and 12,35 given back ("T"), so the drawer gains
    // 87,65.
    for (const auto &[tipo, valor] : {qMakePair(QStringLiteral("V"), 100.0), qMakePair(QStringLiteral("T"), 12.35)})
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, "
                                             "Valor, Forma) VALUES (1, ?, ?, ?, 501, ?, 1)"),
                              {caixa, manha.addSecs(3 * 3600 + 1200), tipo, valor})
                        .ok());
    // Closes ten hours after opening. The expected 137,65 is the opening 50 plus the 87,65 sale.
    cashregister::PedidoFechamento fechamento;
    fechamento.alvo = abertura.alvo;
    fechamento.operador = 1;
    fechamento.valores = {130, 0, 0, 0, 0, 0}; // 7,65 short of 137,65
    fechamento.agora = manha.addSecs(10 * 3600);
    ASSERT_TRUE(cashregister::Fechar_Caixa(db(), fechamento).ok());

    const QString pdf = tempPath(QStringLiteral("caixa.pdf"));
    const QString xlsx = tempPath(QStringLiteral("caixa.xlsx"));
    const QStringList report{QStringLiteral("report"), QStringLiteral("--register"), QString::number(caixa)};
    // Writes both outputs at once, and the output names the PDF path.
    ASSERT_EQ(admin(report + QStringList{QStringLiteral("--pdf"), pdf, QStringLiteral("--xlsx"), xlsx}), admin::Ok)
        << m_err.toStdString();
    EXPECT_TRUE(m_out.contains(pdf)) << m_out.toStdString();
    EXPECT_EQ(pdv::test::paginasPdf(pdf), 1);
    const QString texto = pdv::test::textoPdf(pdf);
    // The page shows the terminal and register, the sale, the expected, counted and difference
    // amounts, and the issue line from the fixed clock.
    for (const QString &t :
         {QStringLiteral("PDV 01 · Caixa %1").arg(caixa), QStringLiteral("87,65"), QStringLiteral("137,65"),
          QStringLiteral("130,00"), QStringLiteral("-7,65"), QStringLiteral("Emitido em 15/03/2024 10:00:00")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    // The workbook's second sheet: the sale code in A2, and its value in E2 stored as a number,
    // not as text.
    const auto vendas = pdv::test::celulasXlsx(xlsx, 2);
    EXPECT_EQ(vendas.value(QStringLiteral("A2")).valor, QStringLiteral("501"));
    EXPECT_DOUBLE_EQ(vendas.value(QStringLiteral("E2")).valor.toDouble(), 87.65);
    EXPECT_FALSE(vendas.value(QStringLiteral("E2")).texto);

    // The program itself, on a machine without a display.
    const QString outro = tempPath(QStringLiteral("outro.pdf"));
    ASSERT_EQ(pdvAdmin(report + QStringList{QStringLiteral("--pdf"), outro}, {}), admin::Ok) << m_err.toStdString();
    EXPECT_EQ(pdv::test::paginasPdf(outro), 1);

    // A report with neither --pdf nor --xlsx is a usage error. Register 0 and a register past the
    // one opened both fail, the latter saying it was not found.
    EXPECT_EQ(admin({QStringLiteral("report"), QStringLiteral("--register"), QString::number(caixa)}), admin::Usage);
    EXPECT_EQ(admin({QStringLiteral("report"), QStringLiteral("--register"), QStringLiteral("0"),
                     QStringLiteral("--pdf"), pdf}),
              admin::Failed);
    EXPECT_EQ(admin({QStringLiteral("report"), QStringLiteral("--register"), QString::number(caixa + 1),
                     QStringLiteral("--xlsx"), xlsx}),
              admin::Failed);
    EXPECT_TRUE(m_err.contains(QStringLiteral("não foi encontrado"))) << m_err.toStdString();
}

PDV_DB_TEST_SUITE(AdminToolTest);
