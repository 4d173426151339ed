#pragma once

// The card window (Cartao, "Cartão"): one line per card type with the value
// charged on it, used when the card client does not take the cards. Opened
// modally by its host (the payment screen's F9, the receivables payment);
// F5 and Esc both finish and hide it; the host then reads the total (the
// tag of lblTotal) and, at recording, the list.

#include "payment/cartaolista.h"
#include "payment/ladovenda.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::payment {

class PaymentHost;

class CartaoJanela : public QDialog, public JanelaCartoes {
    Q_OBJECT
public:
    CartaoJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent = nullptr);
    ~CartaoJanela() override;

    void setHost(PaymentHost &host) { m_host = &host; }

    const CartaoLista &lista() const override { return m_lista; }
    // lblTotal's tag: the total as a plain number.
    double total() const override { return m_lista.total(); }
    bool semCartoes() const { return m_semCartoes; }

    void mostrar() override;
    // F5 and Esc: a value typed on an empty list is kept as a line.
    void finalizar();
    // Leaving the value: the line of the selected card type takes it.
    void lancarValor();

    static inline const QString kTitulo = QStringLiteral("Cartão");
    static inline const QString kSemCartoes = QStringLiteral("Atenção, cadastre os cartões no Vevizeruda!");
    static inline const QString kRemover = QStringLiteral("Deseja realmente remover o cartão?");
    // The card type that takes no value.
    static constexpr qint64 kCartaoBloqueado = 100;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void montar();
    void carregarCartoes();
    void atualizar();
    qint64 cartaoSelecionado() const;
    void removerLinha(int linha);

    shell::AppContext &m_ctx;
    PaymentHost *m_host;
    CartaoLista m_lista;
    bool m_semCartoes = false;
    QComboBox *cboCartao = nullptr;
    QLineEdit *txtValor = nullptr;
    QTableWidget *Sp = nullptr;
    QLabel *lblTotal = nullptr;
};

} // namespace pdv::payment
