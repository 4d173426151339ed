#pragma once

// The open-comanda list (P_Venda, "Comandas Abertas"): the held sales with
// their items, value and date, and the number field `txtComanda` where the
// operator types or picks the table or order number. Enter in the field
// (or a double click on a line, which copies its number there) asks
// `aceitar`; an accepted number closes the window with an empty tag,
// "&Cancelar" (or Esc) closes it with the tag "cancelar".
//
//   P_Venda lista(comandas, config.valor("Texto_Venda_Espera"), aceitar, venda);
//   if (lista.exec() == QDialog::Accepted) numero = lista.numero();

#include "sale/vendaespera.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace pdv::sale {

class P_Venda : public QDialog {
    Q_OBJECT
public:
    // `aceitar` checks the typed number (it shows its own refusal) and
    // answers whether the window may close with it.
    P_Venda(const QList<ComandaAberta> &comandas, const QString &textoEspera,
            std::function<bool(const QString &numero, bool delivery)> aceitar, QWidget *parent = nullptr);

    // The hold of a delivery: the field starts with "DELIV: " + address and
    // carries the mark "DELIVERY" (no table check).
    void marcarDelivery(const QString &endereco);

    QString numero() const;
    // The numbers listed (column 0).
    QStringList numerosListados() const;
    QString tag() const { return m_tag; }
    bool cancelou() const { return m_tag == QLatin1String("cancelar"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void confirmar();

    std::function<bool(const QString &, bool)> m_aceitar;
    QLineEdit *m_numero = nullptr;
    QTableWidget *m_grade = nullptr;
    QString m_tag = QStringLiteral("cancelar");
    bool m_delivery = false;
};

} // namespace pdv::sale
