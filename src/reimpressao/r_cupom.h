#pragma once

// The receipt reprint screen (R_Cupom, "Reimprimir Cupom", Ctrl+F3): the
// terminal's sales of the day in the grid `Sp`; F9 prints the selected
// sale again on the text printer (the receipt, or the order form
// Vias_Cupom times), F10 as a fiscal coupon, F4 finds any other sale
// through the sale search window. On a router terminal the sales are read
// from the back office, through a connection of the screen's own.

#include "reimpressao/reimpressao.h"
#include "shell/tela.h"

#include <memory>
#include <optional>

class QLabel;
class QTableWidget;

namespace pdv::shell {
class ScreenRegistry;
}

namespace pdv::reimpressao {

// What the sale search window returns: the sale, its value and whether
// the operator chose the fiscal printer.
struct VendaEscolhida {
    qint64 venda = 0;
    double valor = 0;
    bool fiscal = false;
};
// Shows the sale search window over `origem`; nullopt when cancelled.
using PesquisarVenda =
    std::function<std::optional<VendaEscolhida>(shell::AppContext &, const data::Database &origem, QWidget *parent)>;

// What the screen gets from the rest of the program.
struct ServicosTelaReimpressao {
    PesquisarVenda pesquisar; // F4; empty: F4 and its hint are off
    std::function<Status(const documents::PedidoVenda &)> pedidoGrafico; // the order form's page report
};

class R_Cupom : public shell::Tela {
    Q_OBJECT
public:
    R_Cupom(shell::AppContext &ctx, ServicosTelaReimpressao servicos, QWidget *parent = nullptr);
    ~R_Cupom() override;

    // The sale of the selected row; 0 when none.
    qint64 vendaSelecionada() const;
    void carregar();

protected:
    bool teclaPressionada(QKeyEvent *event) override;

private:
    ServicosReimpressao servicos() const;
    void matricial(qint64 venda, int vias);
    void fiscal(qint64 venda);
    void pesquisar();

    ServicosTelaReimpressao m_servicos;
    std::unique_ptr<data::Database> m_servidor;
    QTableWidget *Sp = nullptr;
    QLabel *m_dicaF4 = nullptr;
};

inline const QString kTermineAntesDeReimprimir =
    QStringLiteral("Termine ou Cancele a venda atual antes de reimprimir um cupom!");
inline const QString kServidorOffline =
    QStringLiteral("Banco de dados do servidor OFF-LINE ! Não será possível reimprimir o cupom.");

// The "Reimprimir Cupom" entry: refused while the sale screen has a sale
// with a total.
void registrar(shell::ScreenRegistry &telas, ServicosTelaReimpressao servicos);

} // namespace pdv::reimpressao
