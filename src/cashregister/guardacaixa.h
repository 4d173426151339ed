#pragma once

// The check every selling screen makes before it records: is this terminal's
// register (the active user's, with Multi_Caixa) still open? A register can
// be closed on another screen, or by the same user on another terminal, while
// a sale or an exchange is on screen.

#include "cashregister/caixa.h"
#include "data/sessao.h"
#include "platform/prompter.h"

#include <QObject>

namespace pdv::cashregister {

inline const QString kCaixaFoiFechado = QStringLiteral("O Caixa foi fechado. Impossível prosseguir !");

// Whose register the session works on: the terminal, and the active user
// (the register operator) when Multi_Caixa is "S".
AlvoCaixa alvoDaSessao(const data::Sessao &sessao);

// Owned by whoever owns the main window; selling screens reach it through
// the application (see caixashell.h for the main window's wiring).
class GuardaCaixa : public QObject {
    Q_OBJECT
public:
    GuardaCaixa(data::Database &db, data::Sessao &sessao, Prompter &prompter, QObject *parent = nullptr);

    // The open register's number; 0 when none is open or it cannot be read
    // (a register that cannot be confirmed open is not sold on).
    qint64 Caixa_Aberto() const;
    Result<qint64> caixaAberto() const;

    // True while a register is open. Otherwise shows "O Caixa foi fechado.
    // Impossível prosseguir !" (error icon), emits caixaFechado() so every
    // screen but the main window is closed, and returns false.
    bool Verificar_Caixa_Aberto();

signals:
    // The register was found closed under an open screen: close them all.
    void caixaFechado();

private:
    data::Database &m_db;
    data::Sessao &m_sessao;
    Prompter &m_prompter;
};

} // namespace pdv::cashregister
