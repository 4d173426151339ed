#pragma once

// The reservation dialog of the table map ("Confirmar reserva da mesa: " +
// the table's title): the customer's name (upper case, F2 searches the
// customers and fills name, phone and observation), phone and observation.
// "C&onfirmar" leaves the tag empty, "&Cancelar" (or Esc) sets "cancelado".

#include "search/searchservice.h"

#include <QDialog>

class QLineEdit;

namespace pdv {
class Prompter;
}

namespace pdv::sale {

class ReservaMesa : public QDialog {
    Q_OBJECT
public:
    ReservaMesa(const QString &tituloMesa, const search::SearchEnvironment &ambiente, Prompter &prompter,
                QWidget *parent = nullptr);

    QString cliente() const;
    QString fone() const;
    QString observacao() const;
    bool cancelou() const { return m_tag == QLatin1String("cancelado"); }

protected:
    void reject() override;

private:
    void clienteEscolhido();

    search::SearchEnvironment m_ambiente;
    QLineEdit *m_cliente = nullptr;
    QLineEdit *m_fone = nullptr;
    QLineEdit *m_observacao = nullptr;
    QString m_tag = QStringLiteral("cancelado");
};

} // namespace pdv::sale
