#pragma once

// The pump monitor "Monitor de Bombas" (Ctrl+B, fuel-station mode): one
// panel per pump, up to 16, four a row, with the value and count of its
// unsold fuellings and the value of the latest, refreshed every second.
// Double-clicking a panel, or Enter on the panel chosen with the arrows,
// opens the pump's fuellings list.

#include "posto/bombas.h"
#include "shell/tela.h"

#include <QTimer>

#include <functional>

class QFrame;
class QLabel;

namespace pdv::posto {

class C_MonBom : public shell::Tela {
    Q_OBJECT
public:
    // `abrirLista` opens the fuellings list of a pump (the program opens
    // C_Abastec in the main window).
    C_MonBom(shell::AppContext &ctx, std::function<void(qint64 bomba)> abrirLista, QWidget *parent = nullptr);

    // Ler_Bombas: the figures of every shown panel.
    void Ler_Bombas();
    // Selects the panel (0 to 15) and opens its pump's list.
    void escolher(int painel);
    int selecionado() const { return m_selecionado; }

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Painel {
        QFrame *moldura = nullptr;
        QLabel *titulo = nullptr;
        QLabel *acumulado = nullptr;
        QLabel *total = nullptr;
        QLabel *ultimo = nullptr;
        qint64 bomba = 0;
    };
    void carregar();
    void pintar();

    std::function<void(qint64)> m_abrirLista;
    QList<Painel> m_paineis;
    int m_selecionado = -1;
    QTimer m_timer;
};

} // namespace pdv::posto
