#pragma once

// The day's two charts on the register screen ("Grá&ficos"): sales by hour
// and by payment form, as on the page report. Escape closes it.

#include "cashregister/diacaixa.h"

#include <QDialog>

class QChartView;

namespace pdv::cashregister {

class JanelaGraficos : public QDialog {
    Q_OBJECT
public:
    static inline const QString kNome = QStringLiteral("JanelaGraficos");

    JanelaGraficos(const DiaCaixa &dia, QWidget *parent = nullptr);

    QChartView *porHora() const { return m_porHora; }
    QChartView *porForma() const { return m_porForma; }

private:
    QChartView *m_porHora = nullptr;
    QChartView *m_porForma = nullptr;
};

} // namespace pdv::cashregister
