#pragma once

// The customer's own password (SenhaCli, "Senha do Cliente"), asked by the
// credit window before a customer with a password buys on credit: six
// digits, the sixth ends the entry. Only a matching password lets the
// sale go on; "&Cancelar", Esc and the close box all refuse it.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::payment {

class SenhaCliente : public QDialog {
    Q_OBJECT
public:
    SenhaCliente(shell::AppContext &ctx, qint64 cliente, QWidget *parent = nullptr);

    // Modal; true only when the customer's password was typed.
    bool pedir();
    // Checks what was typed (leaving the field, the sixth digit).
    void conferir();

    static inline const QString kTitulo = QStringLiteral("Senha do Cliente");
    static inline const QString kSeisDigitos = QStringLiteral("A senha deve conter 6 digitos numéricos");
    static inline const QString kIncorreta = QStringLiteral("Senha incorreta!");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    shell::AppContext &m_ctx;
    qint64 m_cliente;
    QLineEdit *txtSenha = nullptr;
    QPushButton *cmdCancelar = nullptr;
    bool m_confere = false;
    bool m_conferindo = false;
};

} // namespace pdv::payment
