#pragma once

// The product, seller, price list and stock look-ups of ringing up an item.
// Every value is bound; a typed or scanned text is only ever compared, never
// part of the SQL. A code that is not made of digits matches no product
// code (only bar codes, which are text).

#include "data/database.h"
#include "platform/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace pdv::sale {

struct Produto {
    qint64 codigo = 0;
    QString nome;
    QString unidade;
    double precoProduto = 0;
    double precoCusto = 0;
    double precoDesconto = 0;
    bool precoDescontoNulo = true;
    double precoPorcentagem = 0;
    QString taxa;
    QString codigoBarra;
    bool inativo = false;
    bool balanca = false; // weighed goods (1 or "S")
    bool pesadoCaixa = false; // weighed at the checkout
    bool informarPreco = false;
    bool combustivel = false;
    QString cor; // colour name
    QString tamanho;
    QString observacao;

    // The price the lookup selects: the cost in price-at-cost mode.
    double preco(bool aCusto) const { return aCusto ? precoCusto : precoProduto; }
};

struct LinhaPreco {
    qint64 lista = 0;
    QString descricao;
    double valor = 0;
};

struct Vendedor {
    qint64 codigo = 0;
    QString abreviacao;
};

struct Estoque {
    double qtde = 0;
    double vendido = 0; // live rows of the product in this sale
    double disponivel() const { return qtde - vendido; }
};

class ItemCatalogo {
public:
    explicit ItemCatalogo(data::Database &db) : m_db(db) {}

    // The typed or scanned text: by product code (the text as a number),
    // unless `somenteBarra`; by the product's bar code when `somenteBarra` or
    // the text is longer than 5 characters; and by the extra bar codes of
    // Produto_Barra when longer than 5. A code match wins over a bar code.
    Result<std::optional<Produto>> procurar(const QString &texto, bool somenteBarra) const;

    // A weighed-goods label's code, by the product's or an extra bar code.
    Result<std::optional<Produto>> porBarra(const QString &codigo) const;

    Result<std::optional<Produto>> porCodigo(qint64 codigo) const;

    // The alternative prices of a product (Produto_Preco with its list names).
    Result<QList<LinhaPreco>> listasPreco(qint64 produto) const;
    Result<std::optional<double>> precoNaLista(qint64 produto, qint64 lista) const;

    // Depot 1 stock of the product and what the sale's live rows already
    // hold of it; none when the product has no stock row.
    Result<std::optional<Estoque>> estoque(qint64 produto, const QString &tabelaVenda) const;

    // A seller by code or by badge bar code.
    Result<std::optional<Vendedor>> vendedor(const QString &texto) const;

private:
    Result<std::optional<Produto>> primeiro(const QString &sql, const QVariantList &valores) const;

    data::Database &m_db;
};

} // namespace pdv::sale
