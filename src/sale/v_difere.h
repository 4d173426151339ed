#pragma once

// The differentiated-sale window (V_Difere, "Venda Diferenciada"): chooses
// a registered customer for whom the sale is made with typed prices, at
// cost price for customers marked so. A customer over the credit limit
// needs the protected operation 503 (a supervisor when the operator lacks
// it). The window hides instead of closing; its caller reads it afterwards.
//
//   auto *dif = new sale::V_Difere(ambiente, *ctx.prompter,
//                                  [&ctx](int op) { return ctx.Verificar_Autorizacao(op); }, this);
//   connect(dif, &sale::V_Difere::precoCustoAlterado, venda, &Venda::setPrecoCusto);
//   if (dif->exec() == QDialog::Accepted) { /* Informar_Valor "S", customer dif->codigoCliente() */ }

#include "sale/clientecupom.h"
#include "search/searchservice.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pdv {
class Prompter;
}

namespace pdv::sale {

class V_Difere : public QDialog {
    Q_OBJECT
public:
    // `autorizar` checks a protected operation (Verificar_Autorizacao).
    V_Difere(const search::SearchEnvironment &ambiente, Prompter &prompter, std::function<bool(int)> autorizar,
             QWidget *parent = nullptr);

    // A customer handed over beforehand (a delivery): its code in the
    // field, looked up as if typed.
    void sugerirCliente(qint64 codigo);

    // The chosen customer (0 when none), its name, address (the code
    // field's Tag) and phone (the name label's Tag), and its debt.
    qint64 codigoCliente() const;
    QString nomeCliente() const;
    QString endereco() const;
    QString fone() const;
    double saldoDevedor() const { return m_saldo; }

    // The price-at-cost mode: set when a customer marked Vender_Preco_Custo
    // is looked up, and kept when the window is then cancelled (a new sale
    // ends it).
    bool precoCusto() const { return m_precoCusto; }

    // The window's Tag: "" confirmed, "Cancelou" cancelled.
    QString tag() const { return m_tag; }
    bool cancelou() const { return m_tag == QLatin1String("Cancelou"); }

    static inline const QString kLimite = QStringLiteral("Cliente com Limite de Crédito ultrapassado !");
    static inline const QString kInativo =
        QStringLiteral("Não será possível realizar a venda diferenciada para o Cliente pois ele está Inativo!");

signals:
    void precoCustoAlterado(bool precoCusto);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void sairDoCodigo();
    void ok();
    void esvaziar();

    search::SearchEnvironment m_ambiente;
    Prompter &m_prompter;
    std::function<bool(int)> m_autorizar;
    QLineEdit *m_cliente = nullptr;
    QLabel *m_nome = nullptr;
    QLabel *m_saldoLabel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
    double m_saldo = 0;
    bool m_precoCusto = false;
    QString m_tag;
};

} // namespace pdv::sale
