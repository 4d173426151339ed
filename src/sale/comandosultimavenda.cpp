/*
 * Reprints a stored non-fiscal sale, the terminal's last or one chosen by code, as a fiscal
 * coupon. The sale row and its items are read from the origin database, then the printer is driven
 * in order: open, items, an optional subtotal adjustment, payments, and close with a footer. A
 * printer failure after opening cancels the coupon. Only after a successful close is the sale
 * marked fiscal in the local database, inside a transaction; on a router terminal the same update
 * is kept as a journal in that transaction and sent as a file afterwards. The outcome comes back
 * in CupomUltimaVenda's state and error fields.
 */
#include "sale/comandosultimavenda.h"

#include "data/journal.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "fiscal/capabilities.h"
#include "platform/waiter.h"
#include "ui/fields.h"

namespace pdv::sale {

namespace {

using fiscal::ReprintCapabilities;
using fiscal::ReprintFooter;

// One sale row with its customer, city and seller joined in; the customer fields stay empty when
// the joins find nothing.
struct UltimaVenda {
    qint64 codigo = 0;
    bool fiscal = false;
    bool cancelada = false;
    double acrescimo = 0, desconto = 0, valorFinal = 0;
    double dinheiro = 0, cheques = 0, cartao = 0, ticket = 0, cliente = 0;
    qint64 codigoCliente = 0;
    QString nomeCupom, cpfCupom;
    qint64 vendedor = 0;
    QString vendedorAbreviacao;
    QString nome, tipo, cpf, bairro, endereco, fone, cidade, estado;
};

// The terminal's last sale, or the sale of a code.
enum class Qual { UltimaDoTerminal, PorCodigo };

// An error when the query fails, an empty optional when no row matches, else the first row. For
// the last sale the key is the terminal number and the highest code wins. Column indexes below
// follow the SELECT list order, so a column inserted in the middle shifts every later index.
Result<std::optional<UltimaVenda>> lerVenda(const data::Database &db, Qual qual, qint64 chave)
{
    const QString onde = qual == Qual::UltimaDoTerminal
        ? QStringLiteral(" WHERE V.PDV = ? ORDER BY V.Codigo DESC LIMIT 1")
        : QStringLiteral(" WHERE V.Codigo = ?");
    Result<data::Rows> r = db.select(
        QStringLiteral("SELECT V.Codigo, V.Cupom_Fiscal, V.Acrescimo, V.Desconto, V.Valor_Final, V.Valor_Dinheiro,"
                       " V.Valor_Cheque_Vista, V.Valor_Cheque_Prazo, V.Valor_Cartao, V.Valor_Ticket, V.Valor_Cliente,"
                       " V.Cliente, V.Nome_Cliente, V.CPF_Cliente, V.Vendedor, U.Abreviacao,"
                       " C.Nome, C.Tipo, C.CPF, C.Bairro, C.Endereco, C.Fone, CI.Cidade, CI.Estado, V.Cancelada"
                       " FROM ((Venda V LEFT JOIN Cliente C ON C.Codigo = V.Cliente)"
                       " LEFT JOIN Cidade CI ON CI.Codigo = C.Cidade)"
                       " LEFT JOIN Usuario U ON U.Codigo = V.Vendedor")
            + onde,
        {chave});
    if (!r)
        return r.error();
    if (!r->next())
        return std::optional<UltimaVenda>();
    UltimaVenda v;
    v.codigo = r->integer(0);
    // Flags are text: only "S" after trimming and uppercasing counts as true, so a blank reads as
    // false.
    v.fiscal = r->text(1).trimmed().toUpper() == QLatin1String("S");
    v.acrescimo = r->number(2);
    v.desconto = r->number(3);
    v.valorFinal = r->number(4);
    v.dinheiro = r->number(5);
    // Cash-cheque and dated-cheque values form one cheque total rounded to 2 decimals, e.g. 50.00
    // and 25.50 give 75.50.
    v.cheques = ui::Arredondar(r->number(6) + r->number(7), 2);
    v.cartao = r->number(8);
    v.ticket = r->number(9);
    v.cliente = r->number(10);
    v.codigoCliente = r->integer(11);
    v.nomeCupom = r->text(12);
    v.cpfCupom = r->text(13);
    v.vendedor = r->integer(14);
    v.vendedorAbreviacao = r->text(15);
    v.nome = r->text(16);
    v.tipo = r->text(17);
    v.cpf = r->text(18);
    v.bairro = r->text(19);
    v.endereco = r->text(20);
    v.fone = r->text(21);
    v.cidade = r->text(22);
    v.estado = r->text(23);
    v.cancelada = r->text(24).trimmed().toUpper() == QLatin1String("S");
    return std::optional<UltimaVenda>(v);
}

// Items come in item order. One without a product row prints as DIVERSOS; descriptions lose
// control characters and are cut to 28 characters, units to 2 uppercase characters with the
// model's default unit when blank, and the tax text is mapped to the model's code.
Result<QList<fiscal::FiscalItem>> lerItens(const data::Database &db, qint64 venda, fiscal::FiscalModel modelo)
{
    // Left join: a miscellaneous item has no product row.
    Result<data::Rows> r = db.select(
        QStringLiteral("SELECT VI.Item, VI.Produto, P.Nome, VI.Quantidade, VI.Valor_Unitario, P.Taxa_Tributaria,"
                       " P.Unidade, VI.Valor_Total FROM Venda_Item VI LEFT JOIN Produto P ON P.Codigo = VI.Produto"
                       " WHERE VI.Venda = ? ORDER BY VI.Item"),
        {venda});
    if (!r)
        return r.error();
    QList<fiscal::FiscalItem> itens;
    while (r->next()) {
        fiscal::FiscalItem i;
        i.item = int(r->integer(0));
        i.code = QString::number(r->integer(1));
        i.description = ui::semControle(r->text(2).isEmpty() ? QStringLiteral("DIVERSOS") : r->text(2)).left(28);
        i.quantity = r->number(3);
        i.unitPrice = r->number(4);
        i.tax = fiscal::reprintTaxCodeFor(modelo, r->text(5));
        i.unit = r->text(6).trimmed().left(2).toUpper();
        if (i.unit.isEmpty())
            i.unit = fiscal::capabilitiesOf(modelo).reprint.defaultUnit;
        i.total = r->number(7);
        itens << i;
    }
    return itens;
}

// Runs a one-parameter query and keeps the nonzero first-column values in row order: rows 30, 0,
// 20 give 30 and 20.
Result<QList<double>> valores(const data::Database &db, const QString &sql, qint64 venda)
{
    Result<data::Rows> r = db.select(sql, {venda});
    if (!r)
        return r.error();
    QList<double> out;
    while (r->next())
        if (const double v = r->number(0); v != 0)
            out << v;
    return out;
}

QString codigo6(qint64 venda)
{
    // Zero-pads to six digits, so 42 becomes 000042; longer codes stay whole.
    return QStringLiteral("%1").arg(venda, 6, 10, QLatin1Char('0'));
}

// Builds the lines for the model's footer style, appends Rodape_Fiscal when set, strips control
// characters and joins with CRLF. SaleNumberOnly returns the bare code without Rodape_Fiscal or
// stripping.
QString rodape(const UltimaVenda &v, ReprintFooter estilo, const data::Configuracao &c)
{
    const QString rodapeFiscal = c.valor(QStringLiteral("Rodape_Fiscal"));
    QStringList l;
    switch (estilo) {
    case ReprintFooter::SaleAndCustomer:
        l << QStringLiteral("Venda.....: ") + codigo6(v.codigo);
        if (v.cliente > 0)
            l << QStringLiteral("Cliente...: ") + QString::number(v.codigoCliente) + QLatin1Char('-') + v.nome.left(38);
        break;
    case ReprintFooter::SaleAndSeller:
        l << QStringLiteral("Venda.....: ") + codigo6(v.codigo);
        if (c.sim(QStringLiteral("Imprimir_Vendedor_NF")))
            l << QStringLiteral("Vendedor..: ") + QString::number(v.vendedor) + QLatin1Char('-')
                    + v.vendedorAbreviacao.toUpper();
        break;
    case ReprintFooter::CustomerDetails:
        if (c.sim(QStringLiteral("Imprimir_Codigo_Venda")))
            l << QStringLiteral("Venda.....: ") + codigo6(v.codigo);
        // A sale with an account value above 0 prints the registered customer; otherwise the name
        // and CPF typed for the coupon, after a blank line, when a name was given.
        if (v.cliente > 0) {
            l << QStringLiteral("Cliente...: ") + QString::number(v.codigoCliente) + QLatin1Char('-') + v.nome;
            if (!v.cpf.trimmed().isEmpty())
                l << (v.tipo.trimmed().toUpper() == QLatin1String("J") ? QStringLiteral("CNPJ......: ")
                                                                       : QStringLiteral("CPF.......: "))
                        + v.cpf;
            if (c.sim(QStringLiteral("Imprimir_Endereco_Cupom")))
                l << QStringLiteral("Endereco..: ") + v.endereco + QLatin1Char(' ') + v.bairro + QStringLiteral("  ")
                        + v.cidade + QLatin1Char('-') + v.estado + QLatin1Char(' ');
            if (c.sim(QStringLiteral("Imprimir_Telefone_Cupom")))
                l << QStringLiteral("Telefone..: ") + v.fone;
        } else if (!v.nomeCupom.trimmed().isEmpty()) {
            l << QString() << QStringLiteral("Cliente...: ") + v.nomeCupom;
            if (!v.cpfCupom.trimmed().isEmpty())
                l << QStringLiteral("CPF / CNPJ: ") + v.cpfCupom;
        }
        break;
    case ReprintFooter::SaleNumberOnly:
        return QString::number(v.codigo);
    case ReprintFooter::ConfiguredOnly:
        break;
    }
    if (!rodapeFiscal.isEmpty())
        l << rodapeFiscal;
    for (QString &linha : l)
        linha = ui::semControle(linha);
    return l.join(QStringLiteral("\r\n"));
}

QString motivo(const fiscal::FiscalResult &r)
{
    // Falls back to a message carrying the numeric code when the printer gives no text.
    return r.text.isEmpty() ? QStringLiteral("A impressora fiscal não respondeu (%1).").arg(r.code) : r.text;
}

} // namespace

QString taxaUltimaVenda(const QString &modelo, const QString &taxa)
{
    return fiscal::reprintTaxCodeFor(fiscal::fiscalModelOf(modelo).model, taxa);
}

namespace {

const data::Database &origem(const ServicosUltimaVenda &s)
{
    // Reads use `origem` when set, else `db`; the fiscal mark below is always written to `db`.
    return s.origem ? *s.origem : *s.db;
}

// Checks run in order: read error, no sale (state left at its default), already fiscal, cancelled,
// unsupported model or no printer, item read error. Only then is the printer touched, so none of
// these leaves a coupon open.
CupomUltimaVenda imprimirLida(const ServicosUltimaVenda &s, const Result<std::optional<UltimaVenda>> &lida)
{
    CupomUltimaVenda out;
    const data::Configuracao &c = *s.config;
    const fiscal::FiscalModel modelo = fiscal::fiscalModelOf(c.Impressora_Fiscal()).model;
    const ReprintCapabilities &pode = fiscal::capabilitiesOf(modelo).reprint;

    if (!lida) {
        out.estado = CupomUltimaVenda::Estado::Falhou;
        out.erro = lida.message();
        return out;
    }
    if (!lida->has_value())
        return out;
    const UltimaVenda &v = **lida;
    out.venda = v.codigo;
    if (v.fiscal) {
        out.estado = CupomUltimaVenda::Estado::JaFiscal;
        return out;
    }
    if (v.cancelada) {
        out.estado = CupomUltimaVenda::Estado::Cancelada;
        return out;
    }
    if (!pode.supported || !s.impressora) {
        out.estado = CupomUltimaVenda::Estado::SemSuporte;
        return out;
    }
    Result<QList<fiscal::FiscalItem>> itens = lerItens(origem(s), v.codigo, modelo);
    if (!itens) {
        out.estado = CupomUltimaVenda::Estado::Falhou;
        out.erro = itens.message();
        return out;
    }

    fiscal::FiscalPrinter &p = *s.impressora;
    // Opening failure passes false because no coupon is open yet to cancel.
    auto falhou = [&](const fiscal::FiscalResult &r, bool cupomAberto) {
        // A coupon left open would swallow the next sale.
        if (cupomAberto)
            p.Cancela_Cupom(fiscal::CancelScope::DuringSale);
        out.estado = CupomUltimaVenda::Estado::Falhou;
        out.erro = motivo(r);
        return out;
    };

    if (fiscal::FiscalResult r = p.Abertura_Cupom(fiscal::Phase::DuringSale); !r.ok())
        return falhou(r, false);
    if (pode.pauseAfterOpeningMs > 0 && s.waiter)
        s.waiter->waitMs(pode.pauseAfterOpeningMs);
    // On a failed item, models set to continue record the error code and go on, so the coupon can
    // close without that item; others cancel and stop.
    for (const fiscal::FiscalItem &i : *itens) {
        const fiscal::FiscalResult r = p.Vende_Item(i, fiscal::Phase::DuringSale);
        if (pode.pauseAfterItemMs > 0 && s.waiter)
            s.waiter->waitMs(pode.pauseAfterItemMs);
        if (r.ok())
            continue;
        if (pode.afterItemError == fiscal::AfterItemError::NextItem) {
            out.errosItens << QStringLiteral("ERRO NA IMPRESSÃO: ") + QString::number(r.code);
            continue;
        }
        return falhou(r, true);
    }

    // Payments are sent only when the model takes them. The subtotal step runs always, or only
    // with an adjustment under subtotalOnlyWhenAdjusted; it sends the surcharge (A) when the model
    // puts it on the subtotal and there is one, else the discount (D), which can be 0.
    if (pode.payments) {
        const bool algum = v.acrescimo > 0 || v.desconto > 0;
        if (!pode.subtotalOnlyWhenAdjusted || algum) {
            const QChar tipo = (pode.surchargeOnSubtotal && v.acrescimo > 0) ? QLatin1Char('A') : QLatin1Char('D');
            const double valor = tipo == QLatin1Char('A') ? v.acrescimo : v.desconto;
            if (fiscal::FiscalResult r = p.Inicia_Fechamento(tipo, valor); !r.ok())
                return falhou(r, true);
        }
        QList<std::pair<fiscal::PaymentKind, double>> pagamentos;
        // A model with a single payment form gets the whole final value in one payment.
        if (!pode.singlePaymentForm.isEmpty()) {
            if (fiscal::FiscalResult r = p.Efetua_Pagamento(pode.singlePaymentForm, v.valorFinal); !r.ok())
                return falhou(r, true);
        } else {
            // With itemizing, card and account values become one payment per stored row; without
            // it, one per total. Payments go in the order cash, cheques, card, ticket, account:
            // cash 20 plus card rows 15 and 15 give three payments.
            const bool discriminar = pode.itemizedPayments && c.sim(QStringLiteral("Discriminar_Pagamentos"));
            auto porLinha = [&](fiscal::PaymentKind kind, double total, const QString &sql) -> bool {
                if (total <= 0)
                    return true;
                if (!discriminar) {
                    pagamentos << std::pair{kind, total};
                    return true;
                }
                Result<QList<double>> linhas = valores(origem(s), sql, v.codigo);
                if (!linhas) {
                    out.erro = linhas.message();
                    return false;
                }
                for (double x : *linhas)
                    pagamentos << std::pair{kind, x};
                return true;
            };
            if (v.dinheiro > 0)
                pagamentos << std::pair{fiscal::PaymentKind::Dinheiro, v.dinheiro};
            if (v.cheques > 0)
                pagamentos << std::pair{fiscal::PaymentKind::Cheque, v.cheques};
            bool ok = porLinha(fiscal::PaymentKind::Cartao, v.cartao,
                               QStringLiteral("SELECT Valor FROM Cartao_Recebido WHERE Venda = ?"));
            if (ok && v.ticket > 0)
                pagamentos << std::pair{fiscal::PaymentKind::Ticket, v.ticket};
            ok = ok
                && porLinha(fiscal::PaymentKind::Cliente, v.cliente,
                            QStringLiteral("SELECT Valor FROM Venda_Pagamento WHERE Venda = ? ORDER BY Parcela"));
            // A failed row query cancels the coupon before any payment is sent; porLinha has
            // already set out.erro.
            if (!ok) {
                p.Cancela_Cupom(fiscal::CancelScope::DuringSale);
                out.estado = CupomUltimaVenda::Estado::Falhou;
                return out;
            }
            for (const auto &[kind, valor] : pagamentos)
                if (fiscal::FiscalResult r = p.Efetua_Pagamento(kind, valor); !r.ok())
                    return falhou(r, true);
        }
    }
    // The footer travels with the close; a failure here also cancels the coupon.
    if (fiscal::FiscalResult r = p.Fecha_Cupom(rodape(v, pode.footer, c)); !r.ok())
        return falhou(r, true);

    // Printed: only now is the sale fiscal. The terminal's own copy is
    // marked too (also on a router terminal, where the journal carries the
    // mark to the back office), so a second F12 finds the sale fiscal
    // instead of printing it into the memory again; the journal is kept
    // with the mark and its file written after.
    const QString sql = QStringLiteral("UPDATE Venda SET Cupom_Fiscal = 'S' WHERE Codigo = ?");
    data::JournalOutbox outbox(*s.db, s.terminal, s.pastaVendas);
    qint64 guardado = 0;
    {
        // The mark and the kept journal commit together: either both are stored or neither is.
        data::Transaction tx(*s.db);
        Status st = tx.beginStatus();
        if (st)
            st = s.db->exec(sql, {v.codigo});
        if (st && c.Roteador()) {
            data::Journal journal(true);
            journal.add(sql, {v.codigo});
            auto id = outbox.keep(data::JournalName::reprint(v.codigo), journal.text());
            st = id ? success() : Status(id.error());
            guardado = id.valueOr(0);
        }
        if (st)
            st = tx.commit();
        if (!st) {
            out.estado = CupomUltimaVenda::Estado::Falhou;
            out.erro = st.message();
            return out;
        }
    }
    // `guardado` stays 0 off a router terminal, so nothing is sent there.
    if (guardado > 0) {
        // The coupon is printed and marked; a folder out of reach only
        // delays the file (the journal stays kept).
        Result<QString> arquivo = outbox.send(guardado);
        if (arquivo)
            out.arquivoJournal = *arquivo;
        else
            out.erro = arquivo.message();
    }
    // Impresso is reported even when the journal file could not be sent; that error is then in
    // out.erro.
    out.estado = CupomUltimaVenda::Estado::Impresso;
    return out;
}

} // namespace

// Reprints the highest-coded sale of this terminal.
CupomUltimaVenda imprimirUltimaVenda(const ServicosUltimaVenda &s)
{
    return imprimirLida(s, lerVenda(origem(s), Qual::UltimaDoTerminal, s.terminal));
}

// Reprints the sale whose code is `venda`.
CupomUltimaVenda imprimirVendaFiscal(const ServicosUltimaVenda &s, qint64 venda)
{
    return imprimirLida(s, lerVenda(origem(s), Qual::PorCodigo, venda));
}

} // namespace pdv::sale
