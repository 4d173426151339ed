#pragma once

// The table tile of the table map (ctlMesa): the table's title, what it
// has consumed and, while it is occupied, the button "Fechar Mesa". Its
// colour follows its status: light green free, light red occupied, light
// orange reserved. It tells its map about a click, a double click, a
// status change and the closing button.

#include "sale/mapamesas.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace pdv::sale {

class CtlMesa : public QFrame {
    Q_OBJECT
public:
    explicit CtlMesa(QWidget *parent = nullptr);

    // 1 free, 2 occupied, 3 reserved; another value changes nothing but is
    // still signalled.
    int Status() const { return m_status; }
    void setStatus(int status);
    EstadoMesa estado() const { return EstadoMesa(m_status); }

    QString Titulo_Mesa() const;
    void setTitulo_Mesa(const QString &titulo);
    qint64 Codigo_Mesa() const { return m_codigo; }
    void setCodigo_Mesa(qint64 codigo) { m_codigo = codigo; }

    double Total_Consumido() const { return m_consumido; }
    // The consumption as computed for this table (Atualizar_Valor), shown
    // as "R$ #,###,##0.00".
    void mostrarConsumo(double valor);
    QString textoValor() const;

    static QColor corDoStatus(int status);

signals:
    void clicou(CtlMesa *mesa);
    void duploClique(CtlMesa *mesa);
    void statusAlterado(CtlMesa *mesa);
    void fechar(CtlMesa *mesa);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_status = 1;
    qint64 m_codigo = 0;
    double m_consumido = 0;
    QLabel *m_titulo = nullptr;
    QLabel *m_valor = nullptr;
    QPushButton *m_fechar = nullptr;
};

} // namespace pdv::sale
