#pragma once

// "Produtos da Venda" (F7 on the exchange screen): the sale's items, each
// marked in "Devolver" with the quantity the customer brings back, never
// more than was sold.

#include "trocas/troca.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QTableWidget;

namespace pdv {
class Prompter;
}

namespace pdv::trocas {

class ProdutosVenda : public QDialog {
    Q_OBJECT
public:
    // `devolvidos`: the quantities already in the returned grid, by product.
    ProdutosVenda(QList<ItemVendido> itens, const QHash<qint64, double> &devolvidos, Prompter &prompter, int casasQtde,
                  QWidget *parent = nullptr);

    // After OK: each marked item with its returned quantity.
    struct Devolucao {
        ItemVendido item;
        double qtde = 0;
    };
    QList<Devolucao> devolucoes() const;

    static inline const QString kDica =
        QStringLiteral("Clique sobre a coluna \"Devolver\" e selecione os produtos que serão devolvidos,");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void alternar(int linha);
    void quantidadeEditada(int linha);
    void somar();
    double devolvida(int linha) const;

    QList<ItemVendido> m_itens;
    Prompter &m_prompter;
    int m_casasQtde = 3;
    QTableWidget *grdProdutos = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblTotal_Selecionado = nullptr;
    bool m_editando = false;
};

} // namespace pdv::trocas
