#pragma once

// What an order form, and the reprint of a receipt, read of a recorded
// sale: the sale row with its seller, the items with their products, the
// customer with its city, the installments and the cheques.

#include "data/database.h"
#include "data/linhaspagamento.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::documents {

struct ItemPedido {
    qint64 produto = 0;
    QString nome;
    QString unidade;
    QString referencia;
    QString taxa; // the product's Taxa_Tributaria
    double quantidade = 0;
    double unitario = 0;
    double total = 0;
    double fator = 0;
    QString observacao;
};

struct ClientePedido {
    qint64 codigo = 0;
    QString nome;
    QString tipo; // "J" company
    QString cpf;
    QString rg;
    QString fone;
    QString endereco;
    QString observacaoEndereco;
    QString bairro;
    QString cidade;
    QString estado;
    QString obs;
};

struct ParcelaPedido {
    int parcela = 0;
    QDate vencimento;
    double valor = 0;
};

struct PedidoVenda {
    qint64 codigo = 0;
    QDateTime data;
    qint64 vendedor = 0;
    QString vendedorAbreviacao;
    qint64 clienteCodigo = 0;
    QString nomeCliente; // the coupon customer typed at the sale
    QString cpfCliente;
    std::optional<ClientePedido> cliente; // the registered customer, when found
    double valor = 0;
    double valorFinal = 0;
    double troco = 0;
    double desconto = 0;
    double acrescimo = 0;
    double dinheiro = 0;
    double chequeVista = 0;
    double chequePrazo = 0;
    double cartao = 0;
    double ticket = 0;
    double crediario = 0;
    bool cancelada = false;
    bool fiscal = false;
    qint64 codigoCupomFiscal = 0; // the coupon's number (COO), 0 when none
    QList<ItemPedido> itens;
    QList<ParcelaPedido> parcelas; // by Parcela
    QList<data::ChequeCupom> cheques;
    QList<double> cartoes; // each card charge, for a detailed fiscal coupon
};

// The sale with everything above; nullopt when there is no sale with that
// code.
Result<std::optional<PedidoVenda>> lerPedidoVenda(const data::Database &db, qint64 codigo);

// A registered customer and its city; nullopt when there is none.
Result<std::optional<ClientePedido>> lerClientePedido(const data::Database &db, qint64 codigo);

} // namespace pdv::documents
