#pragma once

// The command keys of the sale screen. Each command is a key (with its
// modifiers) and what it does; the screen tries them in the order they were
// added before its own field keys, so the commands of finishing, cancelling,
// holding and importing are added from outside without touching the screen:
//
//   void registrarComandosVenda(sale::ComandosVenda &c) {
//       c.adicionar(Qt::Key_F8, Qt::NoModifier, [](sale::Venda &v) {
//           if (v.totalVenda() <= 0) return true;       // nothing, but the key is taken
//           ... v.entrada().recalcularValor(n); v.mostrar(); v.focarProduto();
//           return true;
//       });
//   }
//
// A command answers true when it took the key (it goes no further), false
// to let the field have it. `reservar` claims a key the main menu also uses
// (F3, Ctrl+...) while the sale screen is active. No command runs while the
// price list has the focus.

#include <Qt>

#include <QList>

#include <functional>

class QKeyEvent;

namespace pdv::sale {

class Venda;

class ComandosVenda {
public:
    using Acao = std::function<bool(Venda &venda)>;

    void adicionar(int tecla, Qt::KeyboardModifiers modificadores, Acao acao, bool reservar = false);

    // Runs the first command of the key; false when none took it.
    bool executar(Venda &venda, const QKeyEvent *evento) const;
    bool reserva(const QKeyEvent *evento) const;
    bool tem(int tecla, Qt::KeyboardModifiers modificadores) const;
    // Runs the command of a key as if it was pressed (Enter acting as F5).
    bool executar(Venda &venda, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) const;

    // Run as the screen opens, before the first focus (the newest service
    // order brought in), in the order they were added.
    void aoAbrir(std::function<void(Venda &venda)> acao) { m_aoAbrir << std::move(acao); }
    void abrindo(Venda &venda) const
    {
        for (const auto &acao : m_aoAbrir)
            acao(venda);
    }

    // What the finishing commands offer the commands added after them
    // (the documents brought into the sale). Empty until set.
    // A paid sale not yet recorded refuses every change: true (the
    // operator told) when the sale is such a sale.
    std::function<bool(Venda &venda)> recusarSePaga;
    // The sale's coupon customer, looked up by code as if typed.
    std::function<void(Venda &venda, qint64 cliente)> clienteCupom;

private:
    struct Comando {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        Acao acao;
        bool reservar;
    };
    QList<Comando> m_comandos;
    QList<std::function<void(Venda &)>> m_aoAbrir;
};

// The keys that belong to ringing up items: Home (the miscellaneous item).
void registrarComandosItem(ComandosVenda &comandos);

} // namespace pdv::sale
