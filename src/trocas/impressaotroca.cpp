/*
 * Prints what the customer pays in an exchange, either as a fiscal coupon on the fiscal printer or
 * as a plain receipt on a text printer. Both go through formasPagas, so the coupon's payments and
 * the receipt's lines share the same order and both leave out forms with no amount. The coupon
 * follows the printer's sequence: open it, sell each taken item, start the closing with the
 * returned goods as discount, pay each form, then close with a footer naming the exchange and the
 * operator. Any refusal after the opening cancels the coupon and fails.
 */
#include "trocas/impressaotroca.h"

#include "data/database.h"
#include "data/terminalsettings.h"
#include "documents/textprinter.h"
#include "fiscal/fiscalprinter.h"
#include "payment/campos.h"

namespace pdv::trocas {

namespace {

// The slot passed to Porta_Impressao to pick the printer for the exchange receipt.
constexpr int kPortaTroca = 3;

// "II" (exempt) when the product has no tax code or an exempt one.
QString taxaDe(const data::Database &db, qint64 produto)
{
    // A failed query counts the same as an empty tax code, so the item prints as exempt and the
    // coupon goes on. Any code with an 'I' anywhere in it also becomes "II".
    Result<QVariant> t = db.scalar(QStringLiteral("SELECT Taxa_Tributaria FROM Produto WHERE Codigo = ?"), {produto});
    const QString taxa = t ? t->toString().trimmed() : QString();
    return taxa.isEmpty() || taxa.contains(QLatin1Char('I')) ? QStringLiteral("II") : taxa;
}

} // namespace

QList<std::pair<QString, double>> formasPagas(const contas::PagamentoCobranca &p)
{
    QList<std::pair<QString, double>> formas;
    // The fixed order here is the printed order. Amounts of zero or less are dropped, so cash 50
    // and card 30 give [("Dinheiro", 50), ("Cartão", 30)].
    const std::pair<QString, double> todas[] = {{QStringLiteral("Dinheiro"), p.dinheiro},
                                                {QStringLiteral("Cheque"), p.cheque},
                                                {QStringLiteral("Cartão"), p.cartao},
                                                {QStringLiteral("Ticket"), p.ticket},
                                                {QStringLiteral("A Prazo"), p.crediario}};
    for (const auto &f : todas) {
        if (f.second > 0)
            formas << f;
    }
    return formas;
}

Result<CupomTrocaImpresso> imprimirCupomTroca(const data::Database &db, fiscal::FiscalPrinter &impressora,
                                              const PagamentoTroca &t)
{
    CupomTrocaImpresso out;
    // Only recorded as a warning; the items are still sent.
    if (fiscal::FiscalResult r = impressora.Abertura_Cupom(fiscal::Phase::DuringSale); !r.ok())
        out.avisos << kErroAbrirCupom + QString::number(r.code);
    // Cancels the coupon already begun, then fails with the printer's own text and code, or a
    // default message when the text is empty.
    auto falhou = [&](const fiscal::FiscalResult &r) -> Result<CupomTrocaImpresso> {
        impressora.Cancela_Cupom(fiscal::CancelScope::DuringSale);
        return Error::of(r.text.isEmpty() ? QStringLiteral("A impressora fiscal recusou o cupom da troca.") : r.text,
                         Error::Kind::Device, r.code);
    };
    for (const LinhaTroca &l : t.levados) {
        fiscal::FiscalItem item;
        item.code = QString::number(l.produto);
        // The fiscal description is cut to 30 characters.
        item.description = l.nome.left(30);
        item.tax = taxaDe(db, l.produto);
        item.quantity = l.qtde;
        item.unitPrice = l.unitario;
        item.total = l.total();
        if (fiscal::FiscalResult r = impressora.Vende_Item(item, fiscal::Phase::DuringSale); !r.ok())
            return falhou(r);
    }
    // 'D' marks the closing amount as a discount: the value of the returned goods.
    if (fiscal::FiscalResult r = impressora.Inicia_Fechamento(QLatin1Char('D'), payment::centavos(t.devolvido));
        !r.ok())
        return falhou(r);
    for (const auto &[forma, valor] : formasPagas(t.pagamento)) {
        if (fiscal::FiscalResult r = impressora.Efetua_Pagamento(forma, valor); !r.ok())
            return falhou(r);
    }
    const QString rodape = QStringLiteral("Referente a troca: ") + QString::number(t.codigo) + QLatin1Char('\n')
        + QStringLiteral("Operador: ") + t.operador;
    if (fiscal::FiscalResult r = impressora.Fecha_Cupom(rodape); !r.ok())
        return falhou(r);
    return out;
}

QStringList Recebimento_Troca(const PagamentoTroca &t, int largura)
{
    // Dashes as wide as the receipt, at least one, so a zero or negative width still gives a
    // frame.
    const QString traco(std::max(1, largura), QLatin1Char('-'));
    QStringList l{traco, QStringLiteral("Recebimento da Troca"), traco};
    for (const auto &[forma, valor] : formasPagas(t.pagamento))
        l << forma + QStringLiteral(": ") + payment::dinheiro(valor);
    l << QStringLiteral("Referente a troca: ") + QString::number(t.codigo);
    l << QStringLiteral("Operador: ") + t.operador;
    return l;
}

Status imprimirRecebimentoTroca(const data::TerminalSettings &settings, const PagamentoTroca &t, int largura,
                                int saltos)
{
    // A printer is opened for each receipt and closed at the end. Any failure to open or write
    // returns that error at once.
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(kPortaTroca));
    if (!impressora)
        return impressora.error();
    if (Status s = (*impressora)->lines(Recebimento_Troca(t, largura)); !s)
        return s;
    // Each empty line is sent as a single space. A `saltos` of zero or less prints none.
    for (int i = 0; i < saltos; ++i)
        if (Status s = (*impressora)->line(QStringLiteral(" ")); !s)
            return s;
    return (*impressora)->close();
}

} // namespace pdv::trocas
