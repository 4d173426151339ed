// Cancelling the sale in progress, the data side of a new sale, the
// last-sale label and the payment-plan summary.

#include "cashregister/caixa.h"
#include "data/identifier.h"
#include "documents/textprinter.h"
#include "fiscal/fiscalprinter.h"
#include "platform/clock.h"
#include "platform/waiter.h"
#include "sale/gravacao.h"

namespace pdv::sale {

namespace {

// Prints the cancelled-coupon notice on the sale's text printer: three empty lines, each after the
// condensado control, then kCupomCancelado, then saltos blank lines to feed the paper. The first
// step that fails ends the print, and its error is returned.
Status imprimirCancelamento(const data::TerminalSettings &settings, const CancelamentoVenda &c)
{
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(data::TerminalSettings::Sale));
    if (!impressora)
        return impressora.error();
    documents::TextPrinter &p = **impressora;
    for (int i = 0; i < 3; ++i) {
        if (Status s = p.writeControl(c.condensado); !s)
            return s;
        if (Status s = p.line(QString()); !s)
            return s;
    }
    if (Status s = p.writeControl(c.condensado); !s)
        return s;
    if (Status s = p.line(kCupomCancelado); !s)
        return s;
    if (Status s = p.blankLines(c.saltos); !s)
        return s;
    return p.close();
}

} // namespace

// Runs in a fixed order: cancel the fiscal coupon, print the text notice, record the cancellation
// in the open cash register, then empty the sale with Nova_Venda. A failure in the fiscal step, in
// the cash register lookup or in either database step returns its error and skips every step after
// it; a text printer failure only fills out.aviso.
Result<VendaCancelada> Cancelar_Venda(data::Database &db, data::Sessao &sessao, const CancelamentoVenda &c,
                                      const ServicosCancelamento &s)
{
    VendaCancelada out;

    // Only a sale printed item by item, and not a recalled table (whose
    // items were never sold on the printer), has a coupon open. A printer
    // that refuses the cancellation keeps the sale as it is: emptying it
    // would leave a coupon open that no longer matches anything.
    if (c.tipoDocumento == QLatin1String("F") && c.impressaoTicket && !c.temMesa && s.fiscal) {
        const fiscal::FiscalResult r = s.fiscal->Cancela_Cupom(fiscal::CancelScope::DuringSale);
        if (r.failed())
            return Error::of(r.text.isEmpty() ? QStringLiteral("A impressora fiscal não cancelou o cupom.") : r.text,
                             Error::Kind::Device, r.code);
        // Some printer models need a pause after cancelling; it is taken only when a waiter is
        // supplied.
        if (const int pausa = fiscal::capabilitiesOf(c.modeloFiscal).pauseAfterCancelMs; pausa > 0 && s.waiter)
            s.waiter->waitMs(pausa);
    }

    if (c.tipoDocumento == QLatin1String("M") && c.impressaoTicket && s.settings) {
        if (Status p = imprimirCancelamento(*s.settings, c); !p)
            out.aviso = QStringLiteral("Erro ao Imprimir: ") + p.message();
    }

    cashregister::AlvoCaixa alvo;
    alvo.terminal = c.terminal;
    alvo.multiCaixa = c.multiCaixa;
    alvo.usuario = c.operador;
    Result<qint64> caixa = cashregister::Caixa_Aberto(db, alvo);
    if (!caixa)
        return caixa.error();
    // Without a clock service the system date is used.
    const QDate hoje = s.clock ? s.clock->today() : QDate::currentDate();
    // Stores the terminal, its open cash register, today's date and the sale's total.
    if (Status st = db.exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV_Cancelamentos (PDV, Caixa, Data,"
                                           " Valor_Total) VALUES (?, ?, ?, ?)"),
                            {c.terminal, *caixa, hoje, c.total});
        !st)
        return st.error();

    if (Status st = Nova_Venda(db, sessao); !st)
        return st.error();
    return out;
}

// Empties the session's sale and print tables and clears the sale state held in the session. A
// table name that is empty, fails isSafeIdentifier or names no existing table is skipped, since
// the name is placed into the SQL text and cannot be passed as a bound parameter.
Status Nova_Venda(data::Database &db, data::Sessao &sessao)
{
    for (const QString &tabela : {sessao.tabelaVenda, sessao.tabelaImpressao}) {
        if (tabela.isEmpty() || !data::isSafeIdentifier(tabela) || !db.hasTable(tabela))
            continue;
        if (Status s = db.exec(QStringLiteral("DELETE FROM %1").arg(tabela)); !s)
            return s;
    }
    // The session is reset only after both deletes succeed; a failed delete returns with the
    // session left as it was.
    sessao.vendaEmAndamento = false;
    sessao.mesaOuPedido.clear();
    sessao.orcamento.clear();
    sessao.ordemServico.clear();
    sessao.atendimento.clear();
    sessao.clientePredefinido = 0;
    return success();
}

Result<QString> Ultima_Venda(const data::Database &db, int terminal)
{
    auto v =
        db.scalar(QStringLiteral("SELECT MAX(Ultima_Venda) FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
    if (!v)
        return v.error();
    // The terminal number and the last sale number are joined as text; e.g. terminal 3 with last
    // sale 125 gives "3125".
    return QString::number(terminal) + QString::number(data::integerOf(*v));
}

// One line per payment plan showing what each installment of `valor` would be. Tipo 1 adds the
// plan's percentage and tipo 2 subtracts it; e.g. 100 under tipo 1 at 10% over three days gives
// 110 / 3 on that plan's line.
Result<QString> String_Pagamentos(const data::Database &db, double valor, double descontoAVista)
{
    struct Plano {
        qint64 codigo;
        QString descricao;
        qint64 tipo;
        double valor;
    };
    QList<Plano> planos;
    {
        // The whole plan list is read, and its result released at the end of this block, before
        // the per-plan day queries run.
        auto r =
            db.select(QStringLiteral("SELECT Codigo, Descricao, Tipo, Valor FROM Forma_Pagamento ORDER BY Codigo"));
        if (!r)
            return r.error();
        while (r->next())
            planos << Plano{r->integer(0), r->text(1), r->integer(2), r->number(3)};
    }
    QStringList linhas;
    for (const Plano &p : planos) {
        double v = valor;
        if (p.tipo == 1)
            v += v * p.valor / 100;
        else if (p.tipo == 2)
            v -= v * p.valor / 100;
        auto dias = db.select(QStringLiteral("SELECT Dias FROM Forma_Pagamento_Dias WHERE Codigo = ?"), {p.codigo});
        if (!dias)
            return dias.error();
        int parcelas = 0;
        qint64 primeiroDia = 0;
        // Counts the plan's day rows as its installments and keeps the day from the first row
        // returned.
        while (dias->next()) {
            if (parcelas == 0)
                primeiroDia = dias->integer(0);
            ++parcelas;
        }
        // A single payment due at once also gets the cash discount; e.g. 100 with a descontoAVista
        // of 5 becomes 95.
        if (parcelas == 1 && primeiroDia <= 0)
            v -= v * descontoAVista / 100;
        // A plan without its days is paid at once: one payment, not a
        // division by nothing.
        const int divisor = parcelas > 0 ? parcelas : 1;
        // The description is cut or padded to 25 characters, so the amounts start in the same
        // column on every line.
        linhas << p.descricao.left(25).leftJustified(25) + QStringLiteral("   R$ ")
                + cashregister::dinheiro(v / divisor);
    }
    return linhas.join(QStringLiteral("\r\n"));
}

} // namespace pdv::sale
