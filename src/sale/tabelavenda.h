#pragma once

// The sale's work table ("Temp_Venda_" + host + operator): one row per item
// rung up, cancelled items included. The table name comes from the
// program's own rule (host and operator code) and is checked to hold only
// letters, digits and "_" before it reaches any SQL text.

#include "data/database.h"
#include "platform/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace pdv::sale {

struct LinhaVenda {
    int item = 0;
    qint64 produto = 0;
    QString nome;
    double quantidade = 0;
    double unitario = 0;
    double total = 0;
    bool cancelado = false;
    double precoCusto = 0;
    QString unidade;
    QString taxa;
    qint64 atendimento = 0;
    qint64 vendedor = 0;
    QString observacao;
    std::optional<qint64> cliente; // Null when the sale has no customer
    qint64 listaPreco = 999999; // 999999: the normal price
    double fator = 1;
    double precoDesconto = 0;
};

// The live rows' sums and the highest item number of all rows.
struct TotaisVenda {
    double total = 0;
    double quantidade = 0;
    int itens = 0;
    int maiorItem = 0;
};

class TabelaVenda {
public:
    TabelaVenda(data::Database &db, QString nome);

    const QString &nome() const { return m_nome; }
    bool valida() const { return m_valida; }

    Status limpar();
    // Appends the row as item Max(Item) + 1 (numbers stay unique after a
    // recalled held sale left gaps); the row's own `item` is ignored.
    Status inserir(const LinhaVenda &linha);
    Status apagarItem(int item);
    Status cancelarItem(int item);
    Result<TotaisVenda> totais() const;
    Result<QList<LinhaVenda>> linhas() const;
    Result<int> quantidadeLinhas() const;

    // Live rows of the product (a percentage-priced product goes in once).
    Result<int> linhasVivasDoProduto(qint64 produto) const;
    // Live rows of any other product; live rows of a fuel product.
    Result<bool> temOutroProduto(qint64 produto) const;
    Result<bool> temCombustivel() const;

    // The unit price and the total of every row of a product (the payment
    // screen's cash price): each row's total is its own quantity times the
    // new price.
    Status substituirPreco(qint64 produto, double unitario, bool truncar, int casasValor);

private:
    Status invalida() const;

    data::Database &m_db;
    QString m_nome;
    bool m_valida = false;
    QString m_sqlInserir;
    QString m_sqlTotais;
};

} // namespace pdv::sale
