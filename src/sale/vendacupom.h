#pragma once

// The coupon lines of a sale in the receipt layout (38, 42 or 48 columns):
// the heading (the shop's heading file, date and time, customer, column
// titles) and each item's two lines plus its observation. The sale screen
// reaches them only through TextoCupom, so the receipt builder of the
// printed documents can take their place.

#include "sale/itemdispositivos.h"

#include <QString>

namespace pdv {
class Clock;
}

namespace pdv::sale {

struct LayoutCupom {
    int colunas = 42; // Colunas_Cupom
    int casasQtde = 3;
    int casasValor = 2;
    bool precoAPrazo = false; // Usar_Preco_APrazo
    double descontoAVista = 0; // Desconto_A_Vista
    bool imprimirObservacao = false; // Imprimir_Observacao
    QString arquivoCabecalho; // PathBanco + "imp_cabe.cfg" (any case)
};

class TextoCupomPadrao final : public TextoCupom {
public:
    TextoCupomPadrao(LayoutCupom layout, const Clock &clock) : m_l(std::move(layout)), m_clock(clock) {}

    QStringList cabecalho(const data::ClienteCupom &cliente) override;
    QStringList item(int item, qint64 codigo, const QString &descricao, double unitario, double quantidade,
                     const QString &observacao) override;

    static QString centralizar(const QString &texto, int largura);

private:
    LayoutCupom m_l;
    const Clock &m_clock;
};

} // namespace pdv::sale
