#pragma once

// The customer's stored credit taken as a discount of the sale (C_CreCli,
// "Desconto a ser aplicado"): the operator chooses how much of the credit
// goes in, never all of the sale. "&OK" checks it; "&Cancelar", Esc and
// the close box apply none.

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::payment {

class CreditoCliente : public QDialog {
    Q_OBJECT
public:
    CreditoCliente(shell::AppContext &ctx, double credito, double valorVenda, QWidget *parent = nullptr);

    // Modal; the discount to apply, nullopt when cancelled.
    std::optional<double> pedir();
    // "&OK": true when the discount is acceptable (the window then closes).
    bool confirmar();

    static inline const QString kTitulo = QStringLiteral("Desconto a ser aplicado");
    static inline const QString kInformeDesconto = QStringLiteral("Informe o desconto!");
    static inline const QString kExcedeCredito =
        QStringLiteral("Valor excete o total de crédito que o cliente possui !");
    static inline const QString kMaiorQueVenda =
        QStringLiteral("O valor do crédito não pode ser maior ou igual ao valor da venda!");

private:
    void Calcula_Total();

    shell::AppContext &m_ctx;
    double m_credito;
    double m_valorVenda;
    int m_casas = 2;
    QLineEdit *txtDesconto = nullptr;
    QLabel *lblTotal = nullptr;
    std::optional<double> m_desconto;
};

} // namespace pdv::payment
