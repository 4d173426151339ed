/*
 * Finalises a saved exchange inside one transaction. finalizarTroca locks the code tables, checks
 * that the register is open and the exchange is pending, and recomputes the difference from the
 * saved totals. It then checks the chosen destination and payment, marks the exchange, and settles
 * the difference. Escrita bundles the writer, the request and the open register, and writes the
 * register movements, cheques, store-credit receivables and cards for a paid difference. In router
 * mode a Journal collects the statements for the back office, and confirmar finishes the
 * transaction with it. Every failure returns before confirmar is reached.
 */
#include "trocas/finalizacao.h"

#include "data/codes.h"
#include "data/journal.h"
#include "data/transaction.h"
#include "payment/campos.h"
#include "payment/cartaorecebido.h"
#include "trocas/confirmacao.h"
#include "trocas/troca.h"
#include "ui/fields.h"

#include <cmath>
#include <memory>

namespace pdv::trocas {

using payment::centavos;
namespace forma = cashregister::forma;

namespace {

// Writers that take codes as Max + 1 lock these, in the order every other
// writer of the register takes them.
const QStringList kTravas = {QStringLiteral("Troca"), QStringLiteral("Caixa_Movimentacao"), QStringLiteral("Cheques"),
                             QStringLiteral("Contas_Receber")};

// Compares both amounts after centavos, with a 0.005 tolerance for floating-point error.
bool mesmoValor(double a, double b)
{
    return std::abs(centavos(a) - centavos(b)) < 0.005;
}

// Holds references to the writer and the request, so it must not outlive either. caixa is the open
// register's code returned by Caixa_Aberto.
struct Escrita {
    data::DocumentWriter &w;
    const FinalizacaoTroca &f;
    qint64 caixa = 0;

    // An amount of zero cents writes nothing, so each payment form can be passed in without
    // checking it first. Every row carries the terminal, register, time and exchange code.
    Status movimento(const QString &tipo, double valor, int forma, const QVariant &cartao = {})
    {
        if (centavos(valor) == 0)
            return success();
        return w.exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Codigo_Troca,"
                                     " Valor, Forma, Codigo_Cartao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {f.terminal, caixa, f.agora, tipo, f.codigo, centavos(valor), forma, cartao});
    }

    Status cheques()
    {
        const contas::PagamentoCobranca &p = f.pagamento;
        if (p.cheque <= 0)
            return success();
        // Without Controlar_Cheque, the cheque total becomes a single cash-cheque movement and no
        // Cheques rows are written.
        if (!f.controlarCheque)
            return movimento(QStringLiteral("X"), p.cheque, forma::ChequeVista);
        const QString motivo = QStringLiteral(" RECEBIDO NA TROCA Nº ") + QString::number(f.codigo);
        for (const payment::ChequeLinha &ch : p.cheques) {
            const QVariantList valores{f.codigo, centavos(ch.valor), ch.vencimento, ch.pessoa(), ch.cpf,
                                       ch.banco, ch.agencia,         ch.conta,      ch.cheque,   f.agora.date()};
            const QString insert = QStringLiteral(
                "INSERT INTO Cheques (Codigo_Troca, Valor_Cheque, Vencimento, Pessoa, CPF, Banco, Agencia, Conta,"
                " Cheque, Situacao_Atual, Data_Situacao_Atual) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
            // RETURNING gives the new cheque's code. The journal receives the insert without
            // RETURNING.
            Result<data::Rows> inserido = w.db().select(insert + QStringLiteral(" RETURNING Codigo"), valores);
            if (!inserido)
                return inserido.error();
            if (w.journal())
                w.journal()->add(insert, valores);
            // When no code comes back, the largest Cheques code is taken instead. Cheques is among
            // the tables locked at the start.
            qint64 cheque = inserido->next() ? inserido->integer(0) : 0;
            if (cheque <= 0) {
                Result<QVariant> maior = w.db().scalar(QStringLiteral("SELECT MAX(Codigo) FROM Cheques"));
                if (!maior)
                    return maior.error();
                cheque = data::integerOf(*maior);
            }
            // The cheque's history stays on this terminal (the back office
            // keeps its own when it replays the cheque).
            if (Status s = w.db().exec(QStringLiteral("INSERT INTO Cheque_Situacao (Cheque, Situacao, Data, Motivo)"
                                                      " VALUES (?, 1, ?, ?)"),
                                       {cheque, f.agora, motivo});
                !s)
                return s;
            // A cheque dated today counts as a cash cheque; any other due date counts as a
            // forward-dated cheque.
            const int fc = ch.vencimento == f.agora.date() ? forma::ChequeVista : forma::ChequePrazo;
            if (Status s = movimento(QStringLiteral("X"), ch.valor, fc); !s)
                return s;
        }
        return success();
    }

    // The store credit: its movement and one receivable per installment,
    // an installment due today already settled.
    Status crediario()
    {
        const contas::PagamentoCobranca &p = f.pagamento;
        if (p.crediario <= 0)
            return success();
        // One movement for the whole store credit comes first, then one receivable per
        // installment.
        if (Status s = movimento(QStringLiteral("X"), p.crediario, forma::APrazo); !s)
            return s;
        const QDate hoje = f.agora.date();
        for (const payment::ParcelaCrediario &parcela : p.parcelas) {
            // Each installment takes its own next code from Contas_Receber.
            Result<QString> codigo =
                data::Proximo_Codigo(w.db(), QStringLiteral("Codigo"), QStringLiteral("Contas_Receber"));
            if (!codigo)
                return codigo.error();
            // For example, with three installments where the first is due today, the first row
            // gets Baixa "S" and the other two get "N".
            const QVariantList valores{codigo->toLongLong(),
                                       p.clienteCrediario,
                                       f.codigo,
                                       parcela.parcela,
                                       hoje,
                                       parcela.vencimento,
                                       centavos(parcela.valor),
                                       parcela.vencimento == hoje ? QStringLiteral("S") : QStringLiteral("N"),
                                       f.operador};
            if (Status s = w.exec(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Codigo_Troca,"
                                                 " Parcela, Conta_Contabil, Data_Emissao, Data_Vencimento, Valor,"
                                                 " Baixa, Operador, Doc_Merc, Conta_Corrente)"
                                                 " VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 2, '1')"),
                                  valores);
                !s)
                return s;
        }
        return success();
    }

    Status pagamento()
    {
        const contas::PagamentoCobranca &p = f.pagamento;
        // The order of writes is cash, cheques, ticket, store credit, card, then change. Forms
        // with zero cents write nothing.
        if (Status s = movimento(QStringLiteral("X"), p.dinheiro, forma::Dinheiro); !s)
            return s;
        if (Status s = cheques(); !s)
            return s;
        if (Status s = movimento(QStringLiteral("X"), p.ticket, forma::Ticket); !s)
            return s;
        if (Status s = crediario(); !s)
            return s;
        if (p.cartao > 0 && p.cartoes.isEmpty()) {
            // Charged through the card client: the register still sees it.
            if (Status s = movimento(QStringLiteral("X"), p.cartao, forma::Cartao, 1); !s)
                return s;
        } else if (p.cartao > 0) {
            // With card lines, Gravar_Cartao_Recebido records them in exchange mode, using the
            // same terminal, register, time and operator.
            payment::ContextoCartao ctx;
            ctx.terminal = f.terminal;
            ctx.caixa = caixa;
            ctx.agora = f.agora;
            ctx.roteador = f.roteador;
            ctx.lancamentoCartao = f.lancamentoCartao;
            ctx.operador = f.operador;
            if (Status s = payment::Gravar_Cartao_Recebido(w.db(), w.journal(), p.cartoes, f.codigo,
                                                           payment::ModoCartao::Troca, ctx);
                !s)
                return s;
        }
        // Change is written as a 'T' movement; no change writes nothing.
        return movimento(QStringLiteral("T"), p.troco, forma::TrocoTroca);
    }
};

Status conferirPagamento(const contas::PagamentoCobranca &p, double diferenca)
{
    // Any negative or non-finite amount refuses the whole payment.
    for (double v : {p.dinheiro, p.cheque, p.cartao, p.ticket, p.troco, p.desconto, p.crediario, p.jurosCrediario})
        if (v < 0 || !std::isfinite(v))
            return Error::of(kPagamentoNaoConfere, Error::Kind::Refused);
    if (p.crediario > 0) {
        // The installments add up to the store credit, for a customer.
        double parcelas = 0;
        for (const payment::ParcelaCrediario &parcela : p.parcelas) {
            if (parcela.valor <= 0 || !parcela.vencimento.isValid())
                return Error::of(kPagamentoNaoConfere, Error::Kind::Refused);
            parcelas += parcela.valor;
        }
        // For example, a store credit of 300 with installments of 100 + 100 + 100 passes, while
        // 100 + 100 + 90 is refused. A customer is required, and the interest must be below the
        // store credit.
        if (p.clienteCrediario <= 0 || !mesmoValor(parcelas, p.crediario) || p.jurosCrediario >= p.crediario)
            return Error::of(kPagamentoNaoConfere, Error::Kind::Refused);
    } else if (!p.parcelas.isEmpty()) {
        // Installments without a store credit are refused.
        return Error::of(kPagamentoNaoConfere, Error::Kind::Refused);
    }
    // For example, when recebido() is 60, troco is 10 and desconto is 0, then 60 − 10 + 0 = 50
    // matches a difference of 50.
    if (!mesmoValor(p.recebido() - p.troco + p.desconto, diferenca))
        return Error::of(kPagamentoNaoConfere, Error::Kind::Refused);
    // The cheque lines must add up to the cheque total, but only when lines are given.
    if (p.cheque > 0 && !p.cheques.isEmpty()) {
        double cheques = 0;
        for (const payment::ChequeLinha &ch : p.cheques)
            cheques += ch.valor;
        if (!mesmoValor(cheques, p.cheque))
            return Error::of(kPagamentoNaoConfere, Error::Kind::Refused);
    }
    return success();
}

} // namespace

Result<TrocaFinalizada> finalizarTroca(data::Database &db, const FinalizacaoTroca &f)
{
    data::Transaction tx(db);
    // A transaction that did not start returns the error from starting it.
    if (!tx.active())
        return tx.beginStatus().error();
    // The locks are taken in the fixed kTravas order, and the first failure aborts.
    for (const QString &trava : kTravas)
        if (Status s = tx.lock(trava); !s)
            return s.error();
    Result<qint64> caixa = cashregister::Caixa_Aberto(db, f.caixa);
    if (!caixa)
        return caixa.error();
    // Caixa_Aberto returning 0 means the register is closed.
    if (*caixa == 0)
        return Error::of(kCaixaFechado, Error::Kind::Refused);

    Result<std::optional<TrocaLida>> lida = lerTroca(db, f.codigo);
    if (!lida)
        return lida.error();
    if (!*lida)
        return Error::of(kTrocaNaoEncontrada, Error::Kind::NotFound);
    const TrocaLida &t = **lida;
    // An exchange that is no longer open is reported as a conflict, before any writing.
    if (!t.aberta())
        return Error::of(kTrocaNaoPendente.arg(f.codigo), Error::Kind::Conflict);
    // The difference as saved, never as a screen shows it.
    const double diferenca = centavos(t.totalLevado - t.totalDevolvido);
    const bool paga = diferenca > 0;
    // A positive difference requires Pagamento, and Pagamento requires a positive difference.
    // ContraVale is refused for a zero difference, and CreditoCliente needs a customer. For
    // example, −30 with Pagamento is refused, while 0 with Dinheiro passes and writes no movement.
    if (paga != (f.destino == DestinoDiferenca::Pagamento)
        || (f.destino == DestinoDiferenca::ContraVale && diferenca == 0)
        || (f.destino == DestinoDiferenca::CreditoCliente && t.cliente <= 0))
        return Error::of(kDestinoInvalido, Error::Kind::Refused);
    if (paga) {
        if (Status s = conferirPagamento(f.pagamento, diferenca); !s)
            return s.error();
    }

    std::unique_ptr<data::Journal> journal;
    // The journal exists only in router mode; otherwise the writer receives a null journal.
    if (f.roteador)
        journal = std::make_unique<data::Journal>(true);
    data::DocumentWriter w(db, journal.get());
    Escrita e{w, f, *caixa};

    const QString estado = f.destino == DestinoDiferenca::ContraVale ? kContraVale : kFinalizada;
    const contas::PagamentoCobranca &p = f.pagamento;
    const QString update = QStringLiteral(
        "UPDATE Troca SET Finalizada = ?, Total_Diferenca = ?, Valor_Dinheiro = ?, Valor_Cheque = ?,"
        " Valor_Cartao = ?, Valor_Ticket = ?, Valor_Cliente = ?, Valor_Troco = ?, Desconto = ? WHERE Codigo = ?");
    // Destinations other than Pagamento store zero in every payment column, whatever f.pagamento
    // holds.
    const QVariantList valores{estado,
                               diferenca,
                               paga ? centavos(p.dinheiro) : 0.0,
                               paga ? centavos(p.cheque) : 0.0,
                               paga ? centavos(p.cartao) : 0.0,
                               paga ? centavos(p.ticket) : 0.0,
                               paga ? centavos(p.crediario) : 0.0,
                               paga ? centavos(p.troco) : 0.0,
                               paga ? centavos(p.desconto) : 0.0,
                               f.codigo};
    // Only while still pending: a terminal that finalised it meanwhile wins.
    Result<int> mudou = db.execCount(update + QStringLiteral(" AND (Finalizada IS NULL OR Finalizada = 'N')"), valores);
    if (!mudou)
        return mudou.error();
    // Zero rows means another terminal has already finalised the exchange.
    if (*mudou != 1)
        return Error::of(kTrocaNaoPendente.arg(f.codigo), Error::Kind::Conflict);
    // The journal receives the update without the pending guard.
    if (journal)
        journal->add(update, valores);

    switch (f.destino) {
    case DestinoDiferenca::Pagamento:
        if (Status s = e.pagamento(); !s)
            return s.error();
        break;
    case DestinoDiferenca::CreditoCliente: {
        const QString credito =
            QStringLiteral("UPDATE Cliente SET Valor_Credito = COALESCE(Valor_Credito, 0) + ? WHERE Codigo = ?");
        // The customer's credit grows by the negative of the difference; for example, −30 adds 30.
        const QVariantList v{centavos(-diferenca), t.cliente};
        Result<int> cliente = db.execCount(credito, v);
        if (!cliente)
            return cliente.error();
        // Zero updated rows means the customer record is missing, and the transaction goes no
        // further.
        if (*cliente != 1)
            return Error::of(kClienteNaoEncontrado, Error::Kind::NotFound);
        if (journal)
            journal->add(credito, v);
        break;
    }
    case DestinoDiferenca::Dinheiro:
        // The 'D' movement stores the difference as it is, for example −30.
        if (Status s = e.movimento(QStringLiteral("D"), diferenca, forma::Dinheiro); !s)
            return s.error();
        break;
    case DestinoDiferenca::ContraVale:
        break; // the voucher's value stays on the exchange until a sale spends it
    }

    TrocaFinalizada r;
    r.diferenca = diferenca;
    r.cliente = t.cliente;
    // confirmar receives the transaction and the journal named after the exchange code. Its file
    // name and warning are returned to the caller.
    Result<JournalEnviado> enviado =
        confirmar(tx, db, f.terminal, f.pastaJournal, journal.get(), data::JournalName::exchangeCash(f.codigo));
    if (!enviado)
        return enviado.error();
    r.journal = enviado->arquivo;
    r.avisoJournal = enviado->aviso;
    return r;
}

} // namespace pdv::trocas
