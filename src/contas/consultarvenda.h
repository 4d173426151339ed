#pragma once

// "Consultar Venda": the sale a receivable came from (Insert, or a double
// click on the "+" of the collection grid), with its date, fiscal coupon,
// seller and items. Esc closes it.

#include "documents/pedidodados.h"

#include <QDialog>

namespace pdv::contas {

class ConsultarVenda : public QDialog {
    Q_OBJECT
public:
    ConsultarVenda(const documents::PedidoVenda &venda, int casasQtde, int casasValor, QWidget *parent = nullptr);
};

inline const QString kContaSemVenda = QStringLiteral("Esta conta não foi gerada a partir de uma Venda !");
inline const QString kVendaNaoEncontrada = QStringLiteral("Venda não encontrada !");

} // namespace pdv::contas
