#pragma once

// The register screen with a context full of fakes: settings under a
// temporary folder, a fixed clock, scripted message boxes, a fake clock
// service, a fake search window and password box.

#include "caixatest.h"
#include "modal.h"

#include "cashregister/caixashell.h"
#include "cashregister/f_caixa.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"

#include "fixedclock.h"
#include "fixedhostinfo.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace pdv::test {

class RelogioFalso final : public cashregister::RelogioSistema {
public:
    Status definir(const QDateTime &quando) override
    {
        pedidos << quando;
        return resposta;
    }
    QList<QDateTime> pedidos;
    Status resposta;
};

class TelaCaixaTest : public CaixaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets columns of this terminal's configuration row and reloads it.
    void configurar(const QList<QPair<QString, QString>> &valores);
    void senha(qint64 usuario, const QString &senha);

    // Opens the screen as the menu entry does (without a main window).
    cashregister::F_Caixa *abrirTela();

    // Keys as the operator presses them.
    static void escolher(QComboBox *lista, const QString &texto);
    static void digitar(QWidget *campo, const QString &texto);
    static void enter(QWidget *campo);

    QLineEdit *campo(int forma) { return child<QLineEdit>(QStringLiteral("txtCampo%1").arg(forma)); }
    template <typename T> T *child(const QString &nome)
    {
        T *w = tela ? tela->findChild<T *>(nome) : nullptr;
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QStringList textosMostrados() const { return prompter.texts(); }
    QStringList linhasImpressas() const;

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2007, 3, 6), QTime(8, 0, 0))};
    RecordingWaiter waiter;
    FixedHostInfo host{QStringLiteral("CAIXA01")};
    data::Sessao sessao;
    shell::ShellHooks hooks;
    shell::ScreenRegistry telas;
    shell::AppContext ctx;
    RelogioFalso relogio;
    cashregister::DependenciasCaixa deps;
    QStringList pesquisas; // "from|initial" of each search opened
    QStringList respostasPesquisa; // codes the search window gives back
    QList<std::optional<QString>> senhas; // passwords typed in the password box
    QStringList titulosSenha;
    QStringList paginas; // page reports written
    QStringList arquivosAbertos;
    QPointer<cashregister::F_Caixa> tela;
};

} // namespace pdv::test
