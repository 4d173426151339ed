#pragma once

// "Leitura da Memória Fiscal" (L_MemFis): the period "Período de Leitura"
// between the date boxes txtInicial ("01/" + this month and year) and
// txtFinal (empty); "&Iniciar" asks, checks the dates (the focus goes back
// to the date refused) and prints the reading on the printer; "&Menu" and
// Escape close. Opened modal from mnuL_MemFis (abrirModal).

#include "fiscal/maintenance.h"
#include "shell/tela.h"

class QPushButton;

namespace pdv::fiscal {
class FiscalSession;
}
namespace pdv::ui {
class TextoData;
}

namespace pdv::fiscalui {

class L_MemFis : public shell::Tela {
    Q_OBJECT
public:
    L_MemFis(shell::AppContext &ctx, fiscal::FiscalSession &sessao, QWidget *parent = nullptr);

    ui::TextoData *txtInicial() const { return m_inicial; }
    ui::TextoData *txtFinal() const { return m_final; }
    QPushButton *cmdIniciar() const { return m_iniciar; }

    // "&Iniciar". What the reading did (NotAvailable when declined or the
    // model has no reading).
    fiscal::FiscalResult Iniciar();

    // Shows the screen over the main window and waits until it is closed.
    static void abrirModal(shell::AppContext &ctx, fiscal::FiscalSession &sessao);

signals:
    void fechada();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    fiscal::FiscalSession &m_sessao;
    ui::TextoData *m_inicial = nullptr;
    ui::TextoData *m_final = nullptr;
    QPushButton *m_iniciar = nullptr;
};

} // namespace pdv::fiscalui
