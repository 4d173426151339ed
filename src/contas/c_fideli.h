#pragma once

// The loyalty window (C_Fideli, "Pontos de Fidelidade do Cliente") that the
// payment screen opens with F3: the customer, the points to spend (at most
// the balance) and the discount they give. It only reads; the sale's
// recording takes the points off the balance, provided they are still there.

#include "payment/ladovenda.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::contas {

class C_Fideli : public QDialog, public payment::JanelaFidelidade {
    Q_OBJECT
public:
    explicit C_Fideli(shell::AppContext &ctx, QWidget *parent = nullptr);

    // Modal over `parent`; the points chosen, nullopt when cancelled.
    std::optional<payment::Fidelidade> resgatar(const std::optional<payment::Fidelidade> &atual,
                                                QWidget *parent) override;

    static inline const QString kTitulo = QStringLiteral("Pontos de Fidelidade do Cliente");
    static inline const QString kClienteNaoEncontrado = QStringLiteral("Cliente não encontrado !");
    static inline const QString kInformePontos = QStringLiteral("Informe a Qtde. de Pontos que será utilizada !");
    static inline const QString kInformeCliente = QStringLiteral("Informe o Cliente !");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void entrarCliente();
    bool sairCliente();
    void sairPontos();
    void confirmar();
    void mostrarDesconto(double pontos);
    qint64 cliente() const;
    double saldo() const;
    void falha(const QString &mensagem);

    shell::AppContext &m_ctx;
    QLineEdit *txtCliente = nullptr;
    QLabel *lblCliente = nullptr;
    QLineEdit *txtPontos = nullptr;
    QLineEdit *txtDesconto = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QString m_saldo; // txtPontos' tag: the balance as shown
    qint64 m_clienteLido = 0;
};

} // namespace pdv::contas
