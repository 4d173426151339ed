/*
 * Reads a recorded sale into a PedidoVenda in several queries: first the sale row with its
 * seller's abbreviation, then the customer record when the sale names one, then the items,
 * installments, cheques and card amounts. A code with no sale or customer row gives an empty
 * optional, not an error. Any database error is returned at once, and the partly filled sale is
 * dropped. The two helpers append to the PedidoVenda they are given, so they are each called once
 * on a fresh object.
 */
#include "documents/pedidodados.h"

namespace pdv::documents {

namespace {

// Appends one ItemPedido per Venda_Item row of the sale, in item order. The LEFT JOIN keeps an
// item even when its product row is missing; only the product columns (name, unit, reference, tax)
// lack a matching row then.
Status lerItens(const data::Database &db, PedidoVenda &p)
{
    Result<data::Rows> rows =
        db.select(QStringLiteral("SELECT VI.Produto, P.Nome, P.Unidade, P.Referencia, P.Taxa_Tributaria, VI.Quantidade,"
                                 " VI.Valor_Unitario, VI.Valor_Total, VI.Fator, VI.Observacao"
                                 " FROM Venda_Item VI LEFT JOIN Produto P ON P.Codigo = VI.Produto"
                                 " WHERE VI.Venda = ? ORDER BY VI.Item"),
                  {p.codigo});
    if (!rows)
        return rows.error();
    while (rows->next()) {
        ItemPedido i;
        i.produto = rows->integer(0);
        i.nome = rows->text(1);
        i.unidade = rows->text(2);
        i.referencia = rows->text(3);
        i.taxa = rows->text(4);
        i.quantidade = rows->number(5);
        i.unitario = rows->number(6);
        i.total = rows->number(7);
        i.fator = rows->number(8);
        i.observacao = rows->text(9);
        p.itens << i;
    }
    return {};
}

// Three queries in turn: installments by number, cheques by their code, and card amounts by due
// date. Only the card values are kept, not their dates. A failing later query returns after the
// earlier lists have already been appended to p.
Status lerPagamentos(const data::Database &db, PedidoVenda &p)
{
    Result<data::Rows> parcelas = db.select(
        QStringLiteral("SELECT Parcela, Data_Vencimento, Valor FROM Venda_Pagamento WHERE Venda = ? ORDER BY Parcela"),
        {p.codigo});
    if (!parcelas)
        return parcelas.error();
    while (parcelas->next())
        p.parcelas << ParcelaPedido{int(parcelas->integer(0)), parcelas->date(QStringLiteral("Data_Vencimento")),
                                    parcelas->number(2)};

    Result<data::Rows> cheques = db.select(
        QStringLiteral("SELECT Cheque, Vencimento, Valor_Cheque FROM Cheques WHERE Venda = ? ORDER BY Codigo"),
        {p.codigo});
    if (!cheques)
        return cheques.error();
    while (cheques->next())
        p.cheques << data::ChequeCupom{cheques->text(0), cheques->date(QStringLiteral("Vencimento")),
                                       cheques->number(2)};

    Result<data::Rows> cartoes =
        db.select(QStringLiteral("SELECT Valor FROM Cartao_Recebido WHERE Venda = ? ORDER BY Vencimento"), {p.codigo});
    if (!cartoes)
        return cartoes.error();
    while (cartoes->next())
        p.cartoes << cartoes->number(0);
    return {};
}

} // namespace

Result<std::optional<ClientePedido>> lerClientePedido(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> rows = db.select(
        QStringLiteral("SELECT C.Codigo, C.Nome, C.Tipo, C.CPF, C.RG, C.Fone, C.Endereco, C.Observacao_Endereco,"
                       " C.Bairro, Cid.Cidade, Cid.Estado, C.Obs"
                       " FROM Cliente C LEFT JOIN Cidade Cid ON Cid.Codigo = C.Cidade WHERE C.Codigo = ?"),
        {codigo});
    if (!rows)
        return rows.error();
    // No customer with this code is not an error; the caller gets an empty optional.
    if (!rows->next())
        return std::optional<ClientePedido>();
    ClientePedido c;
    c.codigo = rows->integer(0);
    c.nome = rows->text(1);
    // The type is trimmed and upper-cased, so a stored " f" reads as "F".
    c.tipo = rows->text(2).trimmed().toUpper();
    c.cpf = rows->text(3);
    c.rg = rows->text(4);
    c.fone = rows->text(5);
    c.endereco = rows->text(6);
    c.observacaoEndereco = rows->text(7);
    c.bairro = rows->text(8);
    c.cidade = rows->text(9);
    c.estado = rows->text(10);
    c.obs = rows->text(11);
    return std::optional<ClientePedido>(c);
}

Result<std::optional<PedidoVenda>> lerPedidoVenda(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> rows = db.select(
        QStringLiteral("SELECT V.Codigo, V.Data, V.Vendedor, U.Abreviacao, V.Cliente, V.Nome_Cliente, V.CPF_Cliente,"
                       " V.Valor, V.Valor_Final, V.Valor_Troco, V.Desconto, V.Acrescimo, V.Valor_Dinheiro,"
                       " V.Valor_Cheque_Vista, V.Valor_Cheque_Prazo, V.Valor_Cartao, V.Valor_Ticket, V.Valor_Cliente,"
                       " V.Cancelada, V.Cupom_Fiscal, V.Codigo_Cupom_Fiscal"
                       " FROM Venda V LEFT JOIN Usuario U ON U.Codigo = V.Vendedor WHERE V.Codigo = ?"),
        {codigo});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<PedidoVenda>();
    PedidoVenda p;
    p.codigo = rows->integer(0);
    p.data = rows->dateTime(QStringLiteral("Data"));
    p.vendedor = rows->integer(2);
    p.vendedorAbreviacao = rows->text(3);
    p.clienteCodigo = rows->integer(4);
    p.nomeCliente = rows->text(5);
    p.cpfCliente = rows->text(6);
    p.valor = rows->number(7);
    p.valorFinal = rows->number(8);
    p.troco = rows->number(9);
    p.desconto = rows->number(10);
    p.acrescimo = rows->number(11);
    p.dinheiro = rows->number(12);
    p.chequeVista = rows->number(13);
    p.chequePrazo = rows->number(14);
    p.cartao = rows->number(15);
    p.ticket = rows->number(16);
    p.crediario = rows->number(17);
    // Both flags are stored as text. Only "S" counts as true after trimming and upper-casing, so
    // "s " is true and "N" or an empty value is false.
    p.cancelada = rows->text(18).trimmed().toUpper() == QLatin1String("S");
    p.fiscal = rows->text(19).trimmed().toUpper() == QLatin1String("S");
    p.codigoCupomFiscal = rows->integer(20);

    // The customer is looked up only for a positive code. A code with no customer row leaves
    // p.cliente empty while clienteCodigo keeps the code.
    if (p.clienteCodigo > 0) {
        Result<std::optional<ClientePedido>> c = lerClientePedido(db, p.clienteCodigo);
        if (!c)
            return c.error();
        p.cliente = *c;
    }
    // Items and payments are read with p.codigo, the code taken from the sale row. An error in
    // either returns it and discards p.
    if (Status s = lerItens(db, p); !s)
        return s.error();
    if (Status s = lerPagamentos(db, p); !s)
        return s.error();
    return std::optional<PedidoVenda>(p);
}

} // namespace pdv::documents
