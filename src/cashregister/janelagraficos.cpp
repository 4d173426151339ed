/*
 * A dialog that shows the day's two charts side by side in chart views, with a single close button
 * below them.
 */
#include "cashregister/janelagraficos.h"

#include "cashregister/graficoscaixa.h"

#include <QChartView>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::cashregister {

JanelaGraficos::JanelaGraficos(const DiaCaixa &dia, QWidget *parent) : QDialog(parent)
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Gráficos do Caixa %1").arg(dia.caixa));
    auto *graficos = new QHBoxLayout;
    // Both charts use the dialog's font; each QChartView takes ownership of the new chart it is
    // given.
    m_porHora = new QChartView(graficoVendasPorHora(dia, font()), this);
    m_porHora->setObjectName(QStringLiteral("graficoHora"));
    m_porForma = new QChartView(graficoVendasPorForma(dia, font()), this);
    m_porForma->setObjectName(QStringLiteral("graficoForma"));
    for (QChartView *v : {m_porHora, m_porForma}) {
        v->setRenderHint(QPainter::Antialiasing);
        // Each view keeps at least 380×280 so the two charts stay readable side by side.
        v->setMinimumSize(380, 280);
        graficos->addWidget(v);
    }
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
    // The Close button (and Escape) ends the dialog through reject().
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(graficos);
    layout->addWidget(botoes);
}

} // namespace pdv::cashregister
