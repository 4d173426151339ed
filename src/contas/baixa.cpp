/*
 * Records a receivables collection in the back-office database. validarCobranca refuses bad
 * figures before anything is written, and repartir spreads the amount paid over the marked
 * receivables. gravarCobranca then opens one transaction holding the kTravas locks, settles each
 * receivable, writes the cheques, card receipts and register movements, and adds any residue as a
 * new receivable. Every failing step returns before the commit. In router mode copiarNoTerminal
 * repeats only the cheques and movements on the terminal's database, in its own transaction after
 * the back-office commit, so a failure there cannot undo the collection.
 */
#include "contas/baixa.h"

#include "cashregister/caixa.h"
#include "data/codes.h"
#include "data/transaction.h"
#include "payment/campos.h"
#include "payment/cartaorecebido.h"
#include "ui/fields.h"

#include <cmath>

namespace pdv::contas {

using payment::centavos;

namespace {

// Writers that take codes as Max + 1 lock these, in this order (the sale's
// recording takes the same ones in the same order).
const QStringList kTravas = {QStringLiteral("Caixa_Movimentacao"), QStringLiteral("Cheques"),
                             QStringLiteral("Contas_Receber")};

bool mesmoValor(double a, double b)
{
    return std::abs(centavos(a) - centavos(b)) < 0.005;
}

Status recusa(const QString &mensagem)
{
    return Error::of(mensagem, Error::Kind::Refused);
}

// Every row but the last gets its "A Pagar" times razao times fatorLiquido (1.0 on the first try),
// rounded. The last row takes what the others left of pago less desconto, so the received shares
// always add up to pago - desconto. Example: rows of 100 and 50, pago 90, no discount, razao 0.6:
// the first row gets 60.00 and the last 90 - 60 = 30.00.
QList<BaixaConta> repartirPor(const QList<ContaAberta> &marcadas, double pago, double desconto, double razao,
                              double fatorLiquido)
{
    QList<BaixaConta> baixas;
    // d is the discount per real paid, or 0 when nothing was paid, which avoids a division by
    // zero. A non-last row's abatimento works out to about desconto times its "A Pagar" over the
    // total due.
    const double d = pago > 0 ? desconto / pago : 0;
    double somado = 0;
    for (int i = 0; i < marcadas.size(); ++i) {
        BaixaConta b;
        b.codigo = marcadas[i].codigo;
        if (i + 1 < marcadas.size()) {
            b.recebido = centavos(marcadas[i].aPagar() * razao * fatorLiquido);
            b.abatimento = centavos(d * marcadas[i].aPagar() * razao);
            somado += b.recebido;
        } else {
            // This closing share goes negative when a rounded-up razao gave the earlier rows too
            // much; repartir checks for that.
            b.recebido = centavos(pago - desconto - somado);
            b.abatimento = centavos(desconto);
        }
        baixas << b;
    }
    return baixas;
}

// The register's movements of the payment: change, cash, cheques, card
// charged through the card client, ticket. Cards typed in the card window
// write theirs with their receipts.
Status gravarMovimentos(data::Database &db, const CobrancaParaGravar &c)
{
    const PagamentoCobranca &p = c.pagamento;
    // A value that rounds to zero or less writes no row, so an unused form leaves no movement.
    auto movimento = [&](const QString &tipo, double valor, int forma, const QVariant &cartao = {}) -> Status {
        if (centavos(valor) <= 0)
            return success();
        return db.exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma,"
                                      " Codigo_Cartao) VALUES (?, ?, ?, ?, NULL, ?, ?, ?)"),
                       {c.terminal, c.caixa, c.agora, tipo, centavos(valor), forma, cartao});
    };
    namespace forma = cashregister::forma;
    // Change is written as its own type "T" movement, apart from the cash received as "R".
    if (Status s = movimento(QStringLiteral("T"), p.troco, forma::TrocoRecebimento); !s)
        return s;
    if (Status s = movimento(QStringLiteral("R"), p.dinheiro, forma::Dinheiro); !s)
        return s;
    // Without cheque control the whole cheque value is one at-sight movement. With it, each listed
    // cheque gets its own movement: at sight when it is due today, otherwise ChequePrazo (for
    // example, a cheque due tomorrow).
    if (p.cheque > 0 && !c.controlarCheque) {
        if (Status s = movimento(QStringLiteral("R"), p.cheque, forma::ChequeVista); !s)
            return s;
    } else if (p.cheque > 0) {
        for (const payment::ChequeLinha &ch : p.cheques) {
            const int f = ch.vencimento == c.agora.date() ? forma::ChequeVista : forma::ChequePrazo;
            if (Status s = movimento(QStringLiteral("R"), ch.valor, f); !s)
                return s;
        }
    }
    // The card value is a movement here only when no card lines were typed, and it carries
    // Codigo_Cartao 1.
    if (p.cartao > 0 && p.cartoes.isEmpty()) {
        if (Status s = movimento(QStringLiteral("R"), p.cartao, forma::Cartao, 1); !s)
            return s;
    }
    // Ticket comes last; a zero ticket writes nothing and returns success.
    return movimento(QStringLiteral("R"), p.ticket, forma::Ticket);
}

// Each cheque kept (Controlar_Cheque) with its first situation, linked to
// that cheque's own code.
Status gravarCheques(data::Database &db, const CobrancaParaGravar &c)
{
    // Cheques that are not controlled get no rows here; gravarMovimentos books their total as one
    // movement.
    if (c.pagamento.cheque <= 0 || !c.controlarCheque)
        return success();
    // The history reason carries the paying customer's code.
    const QString motivo = QStringLiteral(" RECEBIDO NO RECEBIMENTO DO CLIENTE: ") + QString::number(c.cliente);
    for (const payment::ChequeLinha &ch : c.pagamento.cheques) {
        Result<data::Rows> inserido = db.select(
            QStringLiteral(
                "INSERT INTO Cheques (Venda, Valor_Cheque, Vencimento, Pessoa, CPF, Banco, Agencia, Conta,"
                " Cheque, Situacao_Atual, Data_Situacao_Atual, Cliente, Nome_Cliente, Fone_Cliente,"
                " Endereco_Cliente) VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?) RETURNING Codigo"),
            {centavos(ch.valor), ch.vencimento, ch.pessoa(), ch.cpf, ch.banco, ch.agencia, ch.conta, ch.cheque,
             c.agora.date(), ch.cliente > 0 ? QVariant(ch.cliente) : QVariant(), ui::Trocar_Apostrofo(ch.nome),
             ui::Trocar_Apostrofo(ch.fone), ui::Trocar_Apostrofo(ch.endereco)});
        if (!inserido)
            return inserido.error();
        // RETURNING gives the new code when the database numbers the row; an empty result leaves
        // 0, which takes the fallback below.
        qint64 cheque = inserido->next() ? inserido->integer(0) : 0;
        if (cheque <= 0) {
            // A table whose code the database does not number: the lock on
            // Cheques keeps the highest code ours.
            Result<QVariant> maior = db.scalar(QStringLiteral("SELECT MAX(Codigo) FROM Cheques"));
            if (!maior)
                return maior.error();
            cheque = data::integerOf(*maior);
        }
        // The history row records situation 1, the same value as Situacao_Atual, with the full
        // timestamp, while Data_Situacao_Atual holds only the date.
        if (Status s = db.exec(QStringLiteral("INSERT INTO Cheque_Situacao (Cheque, Situacao, Data, Motivo)"
                                              " VALUES (?, 1, ?, ?)"),
                               {cheque, c.agora, motivo});
            !s)
            return s;
    }
    return success();
}

Status gravarCartoes(data::Database &db, const CobrancaParaGravar &c)
{
    // Nothing is written when there is no card money or no typed lines; the untyped case is a
    // movement instead.
    if (c.pagamento.cartao <= 0 || c.pagamento.cartoes.isEmpty())
        return success();
    // The card routine gets the same terminal, register, moment and operator as the other writers,
    // so its rows carry this collection's figures.
    payment::ContextoCartao ctx;
    ctx.terminal = c.terminal;
    ctx.caixa = c.caixa;
    ctx.agora = c.agora;
    ctx.lancamentoCartao = c.lancamentoCartao;
    ctx.operador = c.operador;
    return payment::Gravar_Cartao_Recebido(db, nullptr, c.pagamento.cartoes, 0, payment::ModoCartao::Recebimento, ctx);
}

// Every marked receivable closed, provided it is still open: one settled
// meanwhile elsewhere refuses the collection.
Status baixarContas(data::Database &db, const CobrancaParaGravar &c, const QList<BaixaConta> &baixas)
{
    // Interest and surcharge are summed, rounded and written whole on every settled row, not split
    // the way the amount received is.
    const double juros = centavos(c.juros + c.acrescimo);
    for (const BaixaConta &b : baixas) {
        // The WHERE clause settles the row only while it still belongs to this customer and is not
        // yet settled; execCount reports how many rows changed.
        Result<int> mudou = db.execCount(
            QStringLiteral("UPDATE Contas_Receber SET Baixa = 'S', Data_Baixa = ?, Data_Credito = ?, Valor_Juros = ?,"
                           " Operador = ?, Valor_Recebido = ?, Valor_Abatimento = ?, PDV = ?, Caixa = ?"
                           " WHERE Codigo = ? AND Codigo_Cliente = ? AND (Baixa IS NULL OR Baixa <> 'S')"),
            {c.agora.date(), c.agora.date(), juros, c.operador, b.recebido, b.abatimento, c.terminal, c.caixa, b.codigo,
             c.cliente});
        if (!mudou)
            return mudou.error();
        // Zero changed rows means the row was settled elsewhere or is not this customer's.
        // Returning a Conflict before the commit leaves the rows already updated by this loop
        // uncommitted as well.
        if (*mudou == 0)
            return Error::of(kContaJaRecebida.arg(b.codigo), Error::Kind::Conflict);
    }
    return success();
}

Result<qint64> gravarResiduo(data::Database &db, const CobrancaParaGravar &c, double valor)
{
    // The next code is taken while the caller holds the lock on Contas_Receber, so no other writer
    // holding that lock takes the same code.
    Result<QString> codigo = data::Proximo_Codigo(db, QStringLiteral("Codigo"), QStringLiteral("Contas_Receber"));
    if (!codigo)
        return codigo.error();
    const QDate hoje = c.agora.date();
    // Without a due date from the residue window, the new receivable falls due today.
    const QDate vencimento = c.residuo.vencimento.isValid() ? c.residuo.vencimento : hoje;
    const qint64 novo = codigo->toLongLong();
    // The residue is written as installment 1, not settled ('N'), with ledger account 1 and
    // current account "1", and a note carrying today's date as dd/MM/yyyy.
    if (Status s = db.exec(
            QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Parcela, Data_Emissao, Data_Vencimento,"
                           " Baixa, Conta_Contabil, Conta_Corrente, Valor, Observacao)"
                           " VALUES (?, ?, 1, ?, ?, 'N', 1, '1', ?, ?)"),
            {novo, c.cliente, hoje, vencimento, valor,
             QStringLiteral("RESÍDUO DO RECEBIMENTO DO DIA ") + hoje.toString(QStringLiteral("dd/MM/yyyy"))});
        !s)
        return s.error();
    return novo;
}

// Takes the same locks in the same order as the back-office transaction. Only cheques and register
// movements are written here; receivables, card receipts and residue are not.
Status copiarNoTerminal(data::Database &terminal, const CobrancaParaGravar &c)
{
    data::Transaction t(terminal);
    // If the transaction cannot begin, its begin status is returned and nothing is written.
    if (!t.active())
        return t.beginStatus();
    for (const QString &tabela : kTravas) {
        if (Status s = t.lock(tabela); !s)
            return s;
    }
    if (Status s = gravarCheques(terminal, c); !s)
        return s;
    if (Status s = gravarMovimentos(terminal, c); !s)
        return s;
    return t.commit();
}

} // namespace

// Example: 50 cash + 30 card + 20 store credit that carries 2 of interest gives 98.00.
double PagamentoCobranca::recebido() const
{
    return centavos(dinheiro + cheque + cartao + ticket + crediario - jurosCrediario);
}

QList<BaixaConta> repartir(const QList<ContaAberta> &marcadas, double pago, double aPagar, double desconto)
{
    // An empty selection or nothing owed gives no rows, which also keeps baixas.last() from
    // running on an empty list.
    if (marcadas.isEmpty() || aPagar <= 0)
        return {};
    // First try: the ratio rounded to the centavo and the full received share for each row.
    QList<BaixaConta> baixas = repartirPor(marcadas, pago, desconto, centavos(pago / aPagar), 1.0);
    // Example where the first try fails: rows of 1000, 1000 and 1 (T 2001) with pago 10.05. r =
    // 0.0050225 rounds to 0.01, so the first two rows get 10.00 each and the last 10.05 - 20.00 =
    // -9.95.
    if (baixas.last().recebido >= 0)
        return baixas;
    // The rounded ratio gave the first rows more than was paid: every row
    // takes its exact share, net of the discount.
    const double liquido = pago > 0 ? (pago - desconto) / pago : 0;
    // With the exact ratio the same case gives 5.02, 5.02 and 0.01. liquido scales the earlier
    // rows to pago less the discount, so the last row keeps a small remainder.
    return repartirPor(marcadas, pago, desconto, pago / aPagar, liquido);
}

// The checks run in this order, the first failure is the message the screen shows, and none of
// them touches the database.
Status validarCobranca(const CobrancaParaGravar &c)
{
    const PagamentoCobranca &p = c.pagamento;
    if (c.cliente <= 0 || c.marcadas.isEmpty())
        return recusa(QStringLiteral("Informe as contas a serem pagas  !!!"));
    // NaN and infinity are refused like negatives, so no later comparison runs on them.
    for (double v : {p.dinheiro, p.cheque, p.cartao, p.ticket, p.troco, p.desconto, c.juros, c.acrescimo, c.aPagar,
                     c.valorPago, c.residuo.juros}) {
        if (v < 0 || !std::isfinite(v))
            return recusa(kValorNegativo);
    }
    // A paid value below half a centavo rounds to zero and is refused.
    if (centavos(c.valorPago) <= 0)
        return recusa(QStringLiteral("O Valor recebido não pode ser ZERO !!!"));
    // A debt is not paid by making another.
    if (p.crediario != 0 || !p.parcelas.isEmpty())
        return recusa(kPagamentoNaoConfere);
    // The comparison is at the centavo, so 100.004 paid against 100.00 due passes.
    if (centavos(c.valorPago) > centavos(c.aPagar))
        return recusa(kPagoMaiorQueDevido);
    // The total due must equal the marked rows' Valor plus interest and surcharge; a mismatch
    // means the figures sent disagree with the rows.
    double devido = c.juros + c.acrescimo;
    for (const ContaAberta &conta : c.marcadas)
        devido += conta.valor;
    if (!mesmoValor(devido, c.aPagar))
        return recusa(kPagamentoNaoConfere);
    // A discount equal to the payment would leave nothing received, so it is refused too.
    if (centavos(p.desconto) >= centavos(c.valorPago))
        return recusa(QStringLiteral("Desconto maior que o valor da operação !!!"));
    // The figure is in reais, so this refuses change above 100.00.
    if (centavos(p.troco) > 100)
        return recusa(QStringLiteral("O Troco não pode ser maior que 100 reais !!!"));
    // The forms less the change must equal the amount paid less the discount. Example: paid 100,
    // discount 5, cash 100, change 5 gives 100 - 5 = 95 = 100 - 5.
    if (!mesmoValor(p.recebido() - p.troco, c.valorPago - p.desconto))
        return recusa(kPagamentoNaoConfere);
    // With cheque control the listed cheques must add up to the cheque field; without it the list
    // is not checked.
    if (c.controlarCheque && p.cheque > 0) {
        double cheques = 0;
        for (const payment::ChequeLinha &ch : p.cheques)
            cheques += ch.valor;
        if (!mesmoValor(cheques, p.cheque))
            return recusa(kPagamentoNaoConfere);
    }
    // Typed card lines must add up to the card field; with no lines, the card value stands alone.
    if (!p.cartoes.isEmpty()) {
        double cartoes = 0;
        for (const payment::CartaoLinha &l : p.cartoes)
            cartoes += l.valor;
        if (!mesmoValor(cartoes, p.cartao))
            return recusa(kPagamentoNaoConfere);
    }
    return success();
}

Result<CobrancaGravada> gravarCobranca(data::Database &escritorio, data::Database *terminal,
                                       const CobrancaParaGravar &c)
{
    // Validation runs first, so a refused collection never opens a transaction.
    if (Status s = validarCobranca(c); !s)
        return s.error();
    CobrancaGravada g;
    // The shares are computed from the same rounded centavos the checks used.
    g.baixas = repartir(c.marcadas, centavos(c.valorPago), centavos(c.aPagar), centavos(c.pagamento.desconto));
    // The residue is positive only when less was paid than was due; validation has already refused
    // P > T.
    const double residuo = centavos(c.aPagar - c.valorPago);
    {
        // The transaction lives only inside this block; any early return leaves it uncommitted.
        data::Transaction t(escritorio);
        if (!t.active())
            return t.beginStatus().error();
        for (const QString &tabela : kTravas) {
            if (Status s = t.lock(tabela); !s)
                return s.error();
        }
        // Receivables are settled first, so a conflict stops the collection before any cheque or
        // movement is written.
        if (Status s = baixarContas(escritorio, c, g.baixas); !s)
            return s.error();
        if (Status s = gravarCheques(escritorio, c); !s)
            return s.error();
        if (Status s = gravarCartoes(escritorio, c); !s)
            return s.error();
        if (Status s = gravarMovimentos(escritorio, c); !s)
            return s.error();
        if (residuo > 0) {
            // Example: T 150.00 and P 100.00 leave 50.00; with 2.00 of residue interest the new
            // receivable is 52.00.
            g.valorResiduo = centavos(residuo + c.residuo.juros);
            Result<qint64> codigo = gravarResiduo(escritorio, c, g.valorResiduo);
            if (!codigo)
                return codigo.error();
            g.residuo = *codigo;
        }
        if (Status s = t.commit(); !s)
            return s.error();
    }
    // Only a second, distinct database gets the copy; the back office itself would otherwise
    // receive the cheques and movements twice.
    if (terminal && terminal != &escritorio) {
        // Router mode: the terminal keeps its own copy of the money taken.
        // The collection is already recorded; a failure here is only told.
        if (Status s = copiarNoTerminal(*terminal, c); !s)
            g.avisoTerminal = s.message();
    }
    return g;
}

} // namespace pdv::contas
