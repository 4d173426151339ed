// The fiscal printer of the running program: made at start-up for the
// configured model, opened where the model needs it, one instance for every
// screen, following the configuration screen; the Z reduction's caption.

#include "fiscal/fiscalprinter.h"
#include "shell/carga.h"
#include "shell/configscreen.h"
#include "shell/menumodel.h"

#include "fiscaluitest.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace pdv;
using namespace pdv::test;
using shell::MenuModel;

// Most tests run registrar and the start-up load without a main window, with their own hooks and
// registry.
class FiscalPartidaTest : public FiscalUiTest {};

TEST_P(FiscalPartidaTest, StartUpMakesThePrinterOfTheModelAndOpensItsConnection)
{
    struct Caso {
        const char *modelo;
        const char *abertura; // the connection call the model makes at start ("" none)
    };
    const Caso casos[] = {
        {"Elgin", "OpenCif()"}, {"Schalter", "ChangePort(1)"}, {"Corisco", "Abrir_Porta(2)"},
        {"Bematech", ""},       {"<< Nenhuma >>", ""},
    };
    // The port setting is read into the printer's config as portaCom for every model.
    settings->setValue(QStringLiteral("Porta_Com"), QStringLiteral("2"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo);
        modelo(QString::fromUtf8(c.modelo));
        // A new hook set and registry for each case, so registrations do not pile up across cases.
        // ctx.fiscal is cleared so the load must make the printer again.
        shell::ShellHooks h;
        shell::ScreenRegistry t;
        ctx.hooks = &h;
        ctx.telas = &t;
        ctx.fiscal = nullptr;
        // Cleared so each case's load fills it again.
        sessao.tabelaVenda.clear();
        auto fiscal = fiscalui::registrar(ctx, t, h);
        std::unique_ptr<MenuModel> menus(MenuModel::padrao());
        // The start-up load; continuar tells whether start-up goes on.
        ASSERT_TRUE(shell::carregarJanelaPrincipal(ctx, *menus).continuar);

        ASSERT_NE(ctx.fiscal, nullptr);
        EXPECT_EQ(ctx.fiscal, fiscal->impressora()); // the one printer of the run
        EXPECT_EQ(ctx.fiscal->modelId().text, QString::fromUtf8(c.modelo));
        EXPECT_EQ(ctx.fiscal->config().operatorName, QStringLiteral("MARIA"));
        EXPECT_EQ(ctx.fiscal->config().portaCom, 2);
        const QStringList chamadas = ctx.fiscal->callLog();
        // An empty abertura means the model makes no call at start.
        if (*c.abertura) {
            EXPECT_EQ(chamadas.value(0), QLatin1String(c.abertura)) << chamadas.join(' ').toStdString();
            EXPECT_TRUE(fiscal->conexaoAberta());
        } else {
            EXPECT_TRUE(chamadas.isEmpty()) << chamadas.join(' ').toStdString();
        }
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    }
    // The fixture's own hooks and registry are put back for its teardown.
    ctx.hooks = &hooks;
    ctx.telas = &telas;
}

TEST_P(FiscalPartidaTest, APrinterThatDoesNotAnswerAtStartUpIsSaidAndTheLoadGoesOn)
{
    modelo(QStringLiteral("Elgin"));
    auto fiscal = fiscalui::registrar(ctx, telas, hooks);
    // Switched off before the load: opening fails and is warned once, and the load goes on,
    // listing the step as skipped.
    fiscal->ecf().setPowered(false);
    std::unique_ptr<MenuModel> menus(MenuModel::padrao());
    const shell::ResultadoCarga r = shell::carregarJanelaPrincipal(ctx, *menus);
    EXPECT_TRUE(r.continuar);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].text.startsWith(QStringLiteral("Não foi possível abrir a impressora fiscal: ")))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(prompter.shown[0].icon, Icon::Warning);
    EXPECT_FALSE(fiscal->conexaoAberta());
    // Filled by a later step of the load, which shows that step still ran.
    EXPECT_FALSE(sessao.tabelaVenda.isEmpty()); // the rest of the load ran
    EXPECT_TRUE(r.passosIgnorados.join(' ').contains(QStringLiteral("impressora fiscal")));
}

TEST_P(FiscalPartidaTest, TheZCaptionFollowsTheDriversFileDate)
{
    struct Caso {
        const char *modelo;
        QDateTime ini; // invalid: no file
        const char *legenda;
        bool painel;
    };
    // One second after midnight and one minute before it; only the first gets the longer caption.
    const QDateTime recente(QDate(2007, 7, 30), QTime(0, 0, 1));
    const QDateTime antigo(QDate(2007, 7, 29), QTime(23, 59, 0));
    const Caso casos[] = {
        {"Bematech", recente, "Redução Z (+ Arquivo Fiscal)", true},
        {"Bematech Térmica", recente, "Redução Z (+ Arquivo Fiscal)", true},
        {"Bematech", antigo, "Redução Z", true},
        {"Bematech", QDateTime(), "Redução Z", true},
        {"Elgin", recente, "Redução Z", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo);
        // Removed every case, so an invalid date means no file at all.
        QFile::remove(iniPath());
        if (c.ini.isValid())
            escreverIni(c.ini);
        modelo(QString::fromUtf8(c.modelo));
        shell::ShellHooks h;
        shell::ScreenRegistry t;
        ctx.hooks = &h;
        ctx.telas = &t;
        auto fiscal = fiscalui::registrar(ctx, t, h);
        std::unique_ptr<MenuModel> menus(MenuModel::padrao());
        ASSERT_TRUE(shell::carregarJanelaPrincipal(ctx, *menus).continuar);
        EXPECT_EQ(menus->legenda(shell::menu::ReducaoZ), QString::fromUtf8(c.legenda));
        // The panel entry is visible for both Bematech models, with or without the file, and
        // hidden for Elgin.
        EXPECT_EQ(menus->visivel(shell::menu::Bematech), c.painel);
    }
    ctx.hooks = &hooks;
    ctx.telas = &telas;
}

TEST_P(FiscalPartidaTest, SavingAnotherModelGivesANewPrinterAndKeepsTheOldOneAlive)
{
    modelo(QStringLiteral("Elgin"));
    shell::MainWindow &w = abrir();
    fiscal::FiscalPrinter *elgin = ctx.fiscal;
    ASSERT_NE(elgin, nullptr);
    EXPECT_FALSE(w.menus().visivel(shell::menu::Bematech));

    // The same model saved again: the same printer, with the new footer.
    run(QStringLiteral("UPDATE Configuracoes_PDV SET Rodape_Fiscal = 'VOLTE SEMPRE' WHERE Numero_PDV = 1"));
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnu_Config2")));
    auto *config = qobject_cast<shell::ConfigScreen *>(w.telaAberta(QStringLiteral("Config2")));
    ASSERT_NE(config, nullptr);
    // Saving the same model keeps the printer object but reloads its config, such as the footer.
    ASSERT_TRUE(config->gravar()) << prompter.lastText().toStdString();
    EXPECT_EQ(ctx.fiscal, elgin);
    EXPECT_EQ(ctx.fiscal->config().rodapeFiscal, QStringLiteral("VOLTE SEMPRE"));

    // Another model: a new printer; a screen still holding the old one is safe.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Posted deletions were flushed first, so this opens a new configuration screen after the
    // first save.
    ASSERT_TRUE(w.executarMenu(QStringLiteral("mnu_Config2")));
    config = qobject_cast<shell::ConfigScreen *>(w.telaAberta(QStringLiteral("Config2")));
    ASSERT_NE(config, nullptr);
    qobject_cast<QComboBox *>(config->controle(QStringLiteral("cboImpressora_Fiscal")))
        ->setCurrentText(QStringLiteral("Bematech"));
    ASSERT_TRUE(config->gravar()) << prompter.lastText().toStdString();
    // A new printer for the new model; the old pointer still works and still reports Elgin.
    ASSERT_NE(ctx.fiscal, elgin);
    EXPECT_EQ(ctx.fiscal->modelId().text, QStringLiteral("Bematech"));
    EXPECT_EQ(ctx.fiscal, sessaoFiscal->impressora());
    EXPECT_EQ(elgin->modelId().text, QStringLiteral("Elgin"));
    EXPECT_TRUE(w.menus().visivel(shell::menu::Bematech));
    // Both drive the one device.
    EXPECT_TRUE(ctx.fiscal->LeituraX().ok());
    EXPECT_TRUE(elgin->LeituraX().ok());
    // Both printers count on the same emulator, so it records two X readings.
    EXPECT_EQ(ecf().xReadings(), 2);
}

PDV_DB_TEST_SUITE(FiscalPartidaTest);
