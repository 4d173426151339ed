#pragma once

// The checkout as it runs: the program's own registrations (montarPdv), its
// main window loaded from this terminal's settings and configuration row,
// the emulated fiscal printer, the register opened through the cash
// register service, and the sale screen opened from the menu; or, from the
// login window on, everything left to the operator's keys. Tests drive it
// with a cashier's keys; only the message boxes are scripted.

#include "cashregister/f_caixa.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/permissions.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"

#include "fixedclock.h"
#include "fixedhostinfo.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "modal.h"
#include "shell/scriptedsupervisor.h"
#include "shell/terminaltest.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace pdv::test {

// Types the text where the focus is.
void digitarNoFoco(const QString &texto);
// A key pressed where the focus is.
void teclar(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A field of a window, its text replaced by what is typed.
void digitarCampo(QWidget *janela, const char *nome, const QString &texto);

class VendaE2eTest : public TerminalTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shop the program starts on: its heading file, the cashier ANA and
    // three products (123 typed, 7891000200200 scanned, the label 2001234...).
    virtual void prepararLoja();

    // Columns of this terminal's configuration row, before the program starts.
    void configurar(const QList<std::pair<QString, QString>> &colunas);
    // A fiscal terminal on the emulated Bematech, items printed as they are
    // rung up, cheques listed one by one.
    void terminalFiscal();
    // A terminal printing its receipts on the text printer of the sale port.
    void terminalMatricial();

    // The program: its registrations, the main window loaded, the register
    // opened with 100,00 and the sale screen open with the focus on the
    // product. False when something refused (the test fails).
    void iniciar();

    // The program as its start-up runs it: its registrations, the login
    // window answered with the operator's keys (the session holds only what
    // the login fills), the main window loaded and shown. The register is
    // left as it was and no screen is open.
    void iniciarPeloLogin(const QString &abreviacao, const QString &senha);

    // Rings up a typed code (or a label read by a keyboard scanner): the
    // text and Enter in the product field.
    void registrar(const QString &codigo);

    // The payment of 10,00 in cash and the rest in one cheque dated today,
    // typed on the payment screen and its cheque window; the payment is
    // concluded with F5.
    void pagarDinheiroECheque(const QString &dinheiro, const QString &cheque);

    // The main window made, loaded from this terminal's configuration and
    // shown, as after the login.
    void mostrarJanelaPrincipal();

    // The register screen (Ctrl+F5) with an operation chosen by keys: Tab
    // to its operation list, the arrows to the operation.
    cashregister::F_Caixa *telaCaixa() const;
    void escolherNoCaixa(const QString &operacao);
    // "&OK" with Alt+O: the button clicks a moment later, and the screen
    // closes once the operation is done.
    void okNoCaixa();
    // The value of a form typed where the focus is, Enter moving on.
    void digitarValor(cashregister::F_Caixa *tela, int forma, const QString &valor);

    int contar(const QString &sql, const QVariantList &valores = {});
    double somar(const QString &sql, const QVariantList &valores = {});
    QString texto(const QString &sql, const QVariantList &valores = {});
    // The printed tape of the emulated fiscal printer and the sale port's file.
    QString fita() const;
    QString impressoSaida() const;
    std::unique_ptr<shell::MainWindow> janela;
    QPointer<sale::Venda> venda;
    qint64 caixa = 0;
};

} // namespace pdv::test
