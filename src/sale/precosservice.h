#pragma once

// The price check: a product found by code or bar code with its prices,
// stock and the other sizes of the same article. No widgets: the price
// check screen (precoswindow.h) shows what this returns.

#include "data/configuracao.h"
#include "data/database.h"
#include "data/dbconfig.h"

#include <QList>
#include <QString>

#include <optional>

namespace pdv::sale {

struct ProdutoPreco {
    qint64 codigo = 0;
    QString nome;
    QString codigoBarra;
    double precoProduto = 0;
    double precoDesconto = 0; // the promotional price; 0 when none
    double quantidade = 0; // units per package
    QString referencia;
    QString tamanho;
    QString cor;
    QString marca;
    QString linha;
};

// Another size of the same article.
struct TamanhoArtigo {
    qint64 codigo = 0;
    QString nome;
    QString tamanho; // "(" + size code + ") " + its description
    QString estoque; // with the quantity decimals
};

class PrecosService {
public:
    PrecosService(const data::Database &db, const data::Configuracao &config, data::DbConfig servidor);

    // Procurar_Produto: by code, bar code or an extra bar code; failing
    // that, by the internal code inside a shop-specific bar code.
    Result<std::optional<ProdutoPreco>> Procurar_Produto(const QString &texto) const;

    // The stock of the product in this terminal's depot, as shown:
    // "#,###,##0", or "Sem Comunic." when the back office (router
    // terminals) cannot be reached.
    QString estoque(qint64 produto) const;

    // The other sizes of an article (same bar code but its first digit).
    Result<QList<TamanhoArtigo>> mesmoArtigo(const ProdutoPreco &produto) const;

    // Tamanho_Produto: the size description of a size code; "" when none.
    QString Tamanho_Produto(const QString &codigo) const;

    // The price texts the screen shows.
    QString textoPrecoVenda(const ProdutoPreco &p) const;
    QString textoOferta(const ProdutoPreco &p) const;
    // The cash price (Desconto_A_Vista); "" when the terminal has none.
    QString textoPrecoAVista(const ProdutoPreco &p) const;
    double descontoAVista() const;

    static inline const QString kSemComunicacao = QStringLiteral("Sem Comunic.");

private:
    Result<std::optional<ProdutoPreco>> procurar(const QString &where, const QVariantList &values, bool barras) const;

    const data::Database &m_db;
    const data::Configuracao &m_config;
    data::DbConfig m_servidor;
};

} // namespace pdv::sale
