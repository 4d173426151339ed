#pragma once

// The fuellings list "Abastecimentos da Bomba": one pump's unsold
// fuellings, rebuilt when the window is activated and every minute. A
// click or Enter marks a row (and unmarks it); "&Venda" brings the marked
// fuellings into the sale as items of the pump's fuel, truncated totals.
//
// What is sold is what "&Venda" brought in: the sale screen keeps those
// fuellings with its items (EntradaItem::abastecimentos) and the recording
// marks exactly them, whatever the list shows by then.

#include "posto/bombas.h"
#include "shell/tela.h"

#include <QSet>
#include <QTimer>

#include <functional>

class QPushButton;
class QTableWidget;

namespace pdv::sale {
class Venda;
}

namespace pdv::posto {

class C_Abastec : public shell::Tela {
    Q_OBJECT
public:
    // `abrirVenda` opens the sale screen and returns it, or null when it
    // refused to open (the program runs the main menu's "Venda").
    C_Abastec(shell::AppContext &ctx, qint64 bomba, std::function<sale::Venda *()> abrirVenda,
              QWidget *parent = nullptr);

    qint64 bomba() const { return m_bomba; }
    void setBomba(qint64 bomba);

    // Ler_Bomba: the list again, nothing marked.
    void Ler_Bomba();
    // Marks or unmarks a row.
    void alternar(int linha);
    QList<int> marcadas() const;
    // "&Venda".
    void vender();

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void pintar(int linha);

    qint64 m_bomba = 0;
    std::function<sale::Venda *()> m_abrirVenda;
    QList<Abastecimento> m_linhas;
    QSet<int> m_marcadas;
    QTableWidget *grdAbastecimentos = nullptr;
    QPushButton *cmdVenda = nullptr;
    QTimer m_timer;
};

} // namespace pdv::posto
