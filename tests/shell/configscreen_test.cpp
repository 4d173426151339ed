/*
 * Tests the terminal configuration screen against a database: values set in named controls are
 * saved by OK or gravar() into terminal 1's Configuracoes_PDV row, into settings and into the
 * session, then read back when the screen opens again. The fixture opens a fresh screen per call,
 * finds controls by object name through controle() and reads single columns back with SQL. A
 * failed check must save nothing, show one warning and move focus to the offending field. A last
 * test converts between control characters and comma-separated decimal codes.
 */
#include "shell/configscreen.h"

#include "shelltest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace pdv;
using namespace pdv::shell;

class ConfigScreenTest : public pdv::test::ShellTest {
protected:
    // Opens a screen owned by the returned pointer; Preparar_Tela runs before show so the controls
    // hold the stored values when the test reads them.
    std::unique_ptr<ConfigScreen> abrir()
    {
        auto t = std::make_unique<ConfigScreen>(ctx);
        // The unique_ptr owns the window, so closing it (as OK does) must not also delete it, or
        // the pointer would free it a second time.
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        t->Preparar_Tela();
        t->show();
        QApplication::setActiveWindow(t.get());
        return t;
    }
    // Looks a control up by object name and cast; a missing or differently typed control fails the
    // test but still returns null to the caller.
    template <typename W> W *campo(ConfigScreen &t, const char *nome)
    {
        auto *w = qobject_cast<W *>(t.controle(QLatin1String(nome)));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Reads one column of terminal 1's row as text; a failed query gives "<erro>", so comparisons
    // fail instead of dereferencing an empty result.
    QString coluna(const char *nome)
    {
        auto v = db().scalar(
            QStringLiteral("SELECT %1 FROM Configuracoes_PDV WHERE Numero_PDV = 1").arg(QLatin1String(nome)));
        return v.ok() ? data::textOf(*v) : QStringLiteral("<erro>");
    }
};

TEST_P(ConfigScreenTest, SaveAndLoadAgainRoundTrip)
{
    // Seeds one column with a value the screen shows unchanged and one the screen never shows, to
    // prove saving rewrites neither.
    run(QStringLiteral(
        "UPDATE Configuracoes_PDV SET Informativo_Venda = 'X', Caminho_txt = '/dados/txt' WHERE Numero_PDV = 1"));
    auto t = abrir();
    EXPECT_EQ(campo<QLineEdit>(*t, "txtNumero_PDV")->text(), QStringLiteral("1"));
    EXPECT_EQ(campo<QLineEdit>(*t, "txtN_Banco")->text(), localizacao());

    campo<QCheckBox>(*t, "chkGaveta")->setChecked(true);
    campo<QComboBox>(*t, "cboImpressora_Fiscal")->setCurrentText(QStringLiteral("Bematech"));
    campo<QComboBox>(*t, "cboImpressora_Padrao")->setCurrentIndex(0); // FISCAL
    campo<QComboBox>(*t, "cboModo_Funcionamento")->setCurrentText(QStringLiteral("AUTO POSTO"));
    campo<QLineEdit>(*t, "txtDesconto_A_Vista")->setText(QStringLiteral("2,5"));
    campo<QLineEdit>(*t, "txtTexto_Venda_Espera")->setText(QStringLiteral("Mesa d'água"));
    campo<QLineEdit>(*t, "txtPorta_venda")->setText(QStringLiteral("COM3:"));
    campo<QComboBox>(*t, "cboColunas_Cupom")->setCurrentText(QStringLiteral("38"));
    campo<QCheckBox>(*t, "chkUsar_Mesa")->setChecked(true);

    QTest::mouseClick(t->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    // An empty prompter means no validation warning stopped the save; a successful OK hides the
    // window.
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_FALSE(t->isVisible());

    EXPECT_EQ(coluna("Gaveta"), QStringLiteral("S"));
    EXPECT_EQ(coluna("Impressora_Fiscal"), QStringLiteral("Bematech"));
    EXPECT_EQ(coluna("Alterar_Padrao"), QStringLiteral("F"));
    EXPECT_EQ(coluna("Modo_Funcionamento"), QStringLiteral("AUTO POSTO"));
    // The comma-decimal text "2,5" is stored as the number 2.5.
    EXPECT_EQ(coluna("Desconto_A_Vista").toDouble(), 2.5);
    // The apostrophe typed in the field comes back from the table as U+2018, not as a straight
    // quote.
    EXPECT_EQ(coluna("Texto_Venda_Espera"), QString::fromUtf8("Mesa d\u2018água"));
    EXPECT_EQ(coluna("Informativo_Venda"), QStringLiteral("X")); // an odd value nobody touched
    EXPECT_EQ(coluna("Caminho_txt"), QStringLiteral("/dados/txt")); // not on the screen: kept
    // The port and receipt width are kept in settings, not in the table.
    EXPECT_EQ(settings->value(QStringLiteral("Porta_venda")), QStringLiteral("COM3:"));
    EXPECT_EQ(settings->value(QStringLiteral("Colunas_Cupom")), QStringLiteral("38"));
    // The session has the new configuration.
    EXPECT_EQ(sessao.impressoraFiscal, QStringLiteral("bematech"));
    EXPECT_TRUE(sessao.config.postoDeCombustivel());

    auto again = abrir();
    EXPECT_TRUE(campo<QCheckBox>(*again, "chkGaveta")->isChecked());
    EXPECT_EQ(campo<QComboBox>(*again, "cboImpressora_Fiscal")->currentText(), QStringLiteral("Bematech"));
    EXPECT_EQ(campo<QComboBox>(*again, "cboImpressora_Padrao")->currentText(), QStringLiteral("FISCAL"));
    EXPECT_EQ(campo<QLineEdit>(*again, "txtDesconto_A_Vista")->text(), QStringLiteral("2,5"));
    EXPECT_TRUE(campo<QCheckBox>(*again, "chkUsar_Mesa")->isChecked());
    EXPECT_FALSE(campo<QPushButton>(*again, "cmdHorario_Verao")->isHidden()); // a Bematech model
}

// With printer switching off and no default type selected, the save is refused before anything is
// written.
TEST_P(ConfigScreenTest, AFailedCheckSavesNothingAndFocusesTheField)
{
    auto t = abrir();
    campo<QCheckBox>(*t, "chkAlterar_Impressora_Venda")->setChecked(false);
    campo<QComboBox>(*t, "cboImpressora_Padrao")->setCurrentIndex(-1);
    campo<QCheckBox>(*t, "chkGaveta")->setChecked(true);
    EXPECT_FALSE(t->gravar());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Informe o Tipo de Impressora !!!"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_TRUE(campo<QComboBox>(*t, "cboImpressora_Padrao")->hasFocus());
    // The screen switches to the tab holding the printer type so the focused field is visible.
    EXPECT_EQ(t->findChild<QTabWidget *>(QStringLiteral("tabConfig"))->currentIndex(), 1);
    // Gaveta was ticked on screen but, with the save refused, the column keeps its old value.
    EXPECT_NE(coluna("Gaveta"), QStringLiteral("S"));
    EXPECT_TRUE(t->isVisible());
}

// Fiscal documents by default need a fiscal printer: without one no payment
// could ever be concluded on this terminal.
TEST_P(ConfigScreenTest, FiscalByDefaultNeedsAFiscalPrinterModel)
{
    auto t = abrir();
    // No fiscal model with fiscal as the default type is refused with the message the editing
    // class exposes.
    campo<QComboBox>(*t, "cboImpressora_Fiscal")->setCurrentText(QStringLiteral("<< Nenhuma >>"));
    campo<QComboBox>(*t, "cboImpressora_Padrao")->setCurrentIndex(0); // FISCAL
    campo<QCheckBox>(*t, "chkGaveta")->setChecked(true);
    EXPECT_FALSE(t->gravar());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, data::ConfiguracaoEdicao::kSemImpressoraFiscal);
    EXPECT_TRUE(campo<QComboBox>(*t, "cboImpressora_Fiscal")->hasFocus());
    EXPECT_NE(coluna("Gaveta"), QStringLiteral("S"));

    // Cleared so the second save is judged by its own warnings only; choosing a model (Sweda) lets
    // the same screen save.
    prompter.shown.clear();
    campo<QComboBox>(*t, "cboImpressora_Fiscal")->setCurrentText(QStringLiteral("Sweda"));
    EXPECT_TRUE(t->gravar()) << prompter.lastText().toStdString();
    EXPECT_EQ(coluna("Alterar_Padrao"), QStringLiteral("F"));
}

TEST_P(ConfigScreenTest, OnlyTheMaintenanceLoginEditsTheLastNumbers)
{
    // With Roteador 'S' the screen needs a server database; an empty file at a temporary path
    // serves for it.
    run(QStringLiteral(
        "UPDATE Configuracoes_PDV SET Roteador = 'S', Ultima_Venda = 40, Ultima_Troca = 15 WHERE Numero_PDV = 1"));
    // With the router on, the typed numbers are what is saved.
    settings->setValue(QStringLiteral("N_Banco_Servidor"), tempPath(QStringLiteral("servidor.db")));
    QFile servidor(tempPath(QStringLiteral("servidor.db")));
    ASSERT_TRUE(servidor.open(QIODevice::WriteOnly));
    servidor.close();
    // On PostgreSQL the server setting points at the test database location with an extra query
    // parameter instead of the file.
    if (engine() == data::Engine::PostgreSQL)
        settings->setValue(QStringLiteral("N_Banco_Servidor"), localizacao() + QStringLiteral("?x=1"));

    auto t = abrir();
    auto *venda = campo<QLineEdit>(*t, "txtUltima_Venda");
    EXPECT_EQ(venda->text(), QStringLiteral("40"));
    EXPECT_TRUE(venda->isReadOnly());
    // Outside maintenance the field is read-only, so the 99 typed here is ignored and the column
    // keeps 40.
    venda->setText(QStringLiteral("99"));
    campo<QComboBox>(*t, "cboImpressora_Padrao")->setCurrentIndex(2);
    ASSERT_TRUE(t->gravar()) << prompter.lastText().toStdString();
    EXPECT_EQ(coluna("Ultima_Venda").toDouble(), 40);

    // Operator "0" with maintenance set unlocks the last-number fields, and the typed 21 is saved.
    sessao.manutencao = true;
    sessao.operador = QStringLiteral("0");
    auto m = abrir();
    auto *troca = campo<QLineEdit>(*m, "txtUltima_Troca");
    EXPECT_FALSE(troca->isReadOnly());
    troca->setText(QStringLiteral("21"));
    ASSERT_TRUE(m->gravar()) << prompter.lastText().toStdString();
    EXPECT_EQ(coluna("Ultima_Troca").toDouble(), 21);
}

PDV_DB_TEST_SUITE(ConfigScreenTest);

TEST(ConfigScreenCodes, CondensedPrintCodesRoundTrip)
{
    // Character 15 becomes "15"; "27, 15" tolerates the space and gives the two characters in
    // order; a list containing "x" and 300 gives an empty string as a whole.
    EXPECT_EQ(codigosDeControle(QString(QChar(15))), QStringLiteral("15"));
    EXPECT_EQ(textoDeCodigos(QStringLiteral("27, 15")), QString(QChar(27)) + QChar(15));
    EXPECT_EQ(textoDeCodigos(QStringLiteral("x,0,300")), QString());
}
