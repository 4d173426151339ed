#pragma once
// Answering modal windows in tests. A dialog's exec() returns only once the
// window closes, so the test says beforehand what to do when it opens.
//
//   test::quandoModal(QStringLiteral("P_Procur"), [](QWidget *w) { ... });
//   dialog.exec();

#include <QString>
#include <QWidget>

#include <functional>

namespace pdv::test {

struct JanelaModal {
    // The window's objectName; empty: whichever modal window opens first.
    QString nome;
    // How long it may take to open (the code may run a while first: a card
    // approval, a printer's wait).
    int limiteMs = 20000;
    // The test fails when it never opens.
    bool exigir = true;
    // Made the active window before the action (keys reach it). Off for a
    // window whose first key is already in it: the offscreen platform
    // activates it only then, and the focus's select-all would take that key.
    bool ativar = true;
};

// Runs `acao` on the modal window once it is up and active (keys reach it),
// then closes it if the action left it open, so a failing test cannot hang.
void quandoModal(std::function<void(QWidget *)> acao, const JanelaModal &janela = {});
void quandoModal(const QString &nome, std::function<void(QWidget *)> acao);

// Spins the event loop until the condition holds; false when the limit
// passed first (a guard that keeps a broken flow from hanging the suite).
bool girarAte(const std::function<bool()> &condicao, int limiteMs = 30000);

} // namespace pdv::test
