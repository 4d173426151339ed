#pragma once

// The consignment dialog (Consig, "Consignação"): the customer who takes
// the goods, with the debt shown. A customer past a positive credit limit
// needs protected operation 503; an inactive one is refused.

#include "trocas/consignacao.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::trocas {

class Consig : public QDialog {
    Q_OBJECT
public:
    explicit Consig(shell::AppContext &ctx, QWidget *parent = nullptr);

    // The customer confirmed with "&OK" (nullopt after "&Cancelar").
    std::optional<ClienteConsignacao> cliente() const { return m_confirmado; }

private:
    void sairCliente();
    void ok();

    shell::AppContext &m_ctx;
    QLineEdit *txtCliente = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblSaldo = nullptr;
    std::optional<ClienteConsignacao> m_cliente;
    std::optional<ClienteConsignacao> m_confirmado;
};

} // namespace pdv::trocas
