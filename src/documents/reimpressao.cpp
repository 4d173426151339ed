/*
 * Rebuilds a receipt for a recorded sale from the stored sale and the extras read at reprint time.
 * It calls the receipt builders in their sale order: the header with the consumer and the sale's
 * own date, then one item line per stored item numbered from 1, then the closing block. consumidor
 * and fechamento are where the stored fields are mapped onto the receipt's customer and closing
 * structures. The closing takes its time from the extras rather than from the sale.
 */
#include "documents/reimpressao.h"

#include "data/clientecupom.h"
#include "ui/fields.h"

namespace pdv::documents {

namespace {

data::ClienteCupom consumidor(const PedidoVenda &v, const ExtrasReimpressao &e)
{
    // A registered customer in the extras takes precedence: its name and CPF appear with the
    // sale's customer code. Otherwise the receipt uses the name and CPF typed at the sale, with
    // code 0.
    if (e.cliente)
        return {v.clienteCodigo, e.cliente->nome, e.cliente->cpf, {}};
    return {0, v.nomeCliente, v.cpfCliente, {}};
}

FechamentoCupom fechamento(const PedidoVenda &v, const ExtrasReimpressao &e)
{
    FechamentoCupom f;
    f.venda = QString::number(v.codigo);
    // A sale with no seller leaves the seller fields at their defaults.
    if (v.vendedor != 0) {
        f.vendedorCodigo = QString::number(v.vendedor);
        f.vendedorNome = v.vendedorAbreviacao;
    }
    // The total before the adjustments: a surcharge comes off it as a
    // discount goes on, so the receipt's subtotal is the sale's.
    f.total = ui::Arredondar(v.valorFinal - v.acrescimo + v.desconto, 2);
    // For example, a final value of 95 with a discount of 10 and a surcharge of 5 gives a subtotal
    // of 100 above and keeps 95 here.
    f.totalFinal = v.valorFinal;
    f.desconto = v.desconto;
    f.acrescimo = v.acrescimo;
    f.dinheiro = v.dinheiro;
    // Both cheque kinds are printed as one cheque amount, rounded to two decimals.
    f.cheque = ui::Arredondar(v.chequeVista + v.chequePrazo, 2);
    f.cartao = v.cartao;
    f.ticket = v.ticket;
    f.crediario = v.crediario;
    f.troco = v.troco;
    f.clienteCodigo = v.clienteCodigo;
    f.cliente = e.cliente;
    f.debito = e.debito;
    // The sale's store credit is already in the debt read now.
    f.somarCrediarioAoSaldo = false;
    // Installments and their customer go on the receipt only when the sale had store credit. The
    // name and CPF are added only for a registered customer.
    if (v.crediario > 0) {
        for (const ParcelaPedido &p : v.parcelas)
            f.parcelas << ParcelaCupom{p.parcela, p.vencimento, p.valor};
        f.parcelasCliente = v.clienteCodigo;
        if (e.cliente) {
            f.parcelasNome = e.cliente->nome;
            f.parcelasCPF = e.cliente->cpf;
        }
    }
    f.cheques = v.cheques;
    f.quando = e.agora;
    return f;
}

} // namespace

QStringList Reimprimir_Cupom_Texto(const CupomConfig &cfg, const PedidoVenda &venda, const ExtrasReimpressao &extras)
{
    QStringList linhas = Montar_Cabecalho_Cupom(cfg, consumidor(venda, extras), venda.data).linhas;
    int numero = 0;
    // Items are numbered from 1 in their stored order.
    for (const ItemPedido &i : venda.itens)
        linhas << Montar_Item_Cupom(cfg, {++numero, i.produto, i.nome, i.unitario, i.quantidade, {}});
    linhas << Finalizar_Impressao_Matricial(cfg, fechamento(venda, extras)).linhas;
    return linhas;
}

} // namespace pdv::documents
