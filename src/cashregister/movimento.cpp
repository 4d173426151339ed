/*
 * Reads operation types, records money movements on the open register and computes each form's
 * expected closing value. Finalizar rounds the values and checks the operation first, then, in one
 * transaction, finds the open register, pays the bill if one is given, writes one Movimentacao_PDV
 * row per form with a positive value and, in router mode, keeps the journal in the outbox. The
 * journal is sent only after the commit, so a send failure leaves the movement recorded with a
 * warning. Get_Valores combines the register ledger with the movements of operations above 2.
 */
#include "cashregister/movimento.h"

#include "data/journal.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "ui/fields.h"

namespace pdv::cashregister {

namespace {

TipoOperacao lerTipo(const data::Rows &r)
{
    TipoOperacao t;
    t.codigo = r.integer(QStringLiteral("Codigo"));
    t.descricao = r.text(QStringLiteral("Descricao"));
    t.operacao = r.text(QStringLiteral("Operacao")).trimmed();
    // The reason is shown only when Exibir_Motivo is exactly 1.
    t.exibirMotivo = r.integer(QStringLiteral("Exibir_Motivo")) == 1;
    return t;
}

// Each term is rounded to cents before adding, and the total is rounded again to drop the floating
// residue of the sum.
double soma(const Valores &v)
{
    double total = 0;
    for (double x : v)
        total += ui::Arredondar(x, 2);
    return ui::Arredondar(total, 2);
}

Status pagarConta(data::Database &db, const PedidoMovimento &p, const Movimento &m)
{
    auto rows = db.select(QStringLiteral("SELECT Pago FROM Contas_Pagar WHERE Codigo = ?"), {p.contaPagar});
    if (!rows)
        return rows.error();
    // A missing bill is NotFound; one already marked "S" (case and spaces ignored) is Refused
    // before any update.
    if (!rows->next())
        return Error::of(kContaNaoEncontrada, Error::Kind::NotFound);
    if (rows->text(0).trimmed().toUpper() == QLatin1String("S"))
        return Error::of(kContaJaPaga, Error::Kind::Refused);
    // The condition on Pago keeps two terminals from paying the bill twice.
    auto changed =
        db.execCount(QStringLiteral("UPDATE Contas_Pagar SET Data_Credito = ?, Data_Pagamento = ?, Valor_Pago = ?, "
                                    "Observacao = ?, Operador = ?, Caixa = ?, PDV = ?, Pago = 'S' "
                                    "WHERE Codigo = ? AND (Pago IS NULL OR Pago <> 'S')"),
                     {p.agora.date(), p.agora.date(), m.total, ui::Trocar_Apostrofo(m.motivo), p.operador, m.caixa,
                      p.alvo.terminal, p.contaPagar});
    if (!changed)
        return changed.error();
    // No row changed means the bill was marked paid between the select and the update.
    if (*changed == 0)
        return Error::of(kContaJaPaga, Error::Kind::Refused);
    return success();
}

} // namespace

Result<QList<TipoOperacao>> operacoesDisponiveis(const data::Database &db, bool aberto)
{
    // Code 1 is the opening, offered only while no register is open; with one open, every code
    // above 1 is listed.
    auto rows = db.select(aberto ? QStringLiteral("SELECT * FROM Tipo_Operacao WHERE Codigo > 1 ORDER BY Codigo ASC")
                                 : QStringLiteral("SELECT * FROM Tipo_Operacao WHERE Codigo = 1 ORDER BY Codigo ASC"));
    if (!rows)
        return rows.error();
    QList<TipoOperacao> out;
    while (rows->next())
        out << lerTipo(*rows);
    return out;
}

Result<std::optional<TipoOperacao>> tipoOperacao(const data::Database &db, qint64 codigo)
{
    auto rows = db.select(QStringLiteral("SELECT * FROM Tipo_Operacao WHERE Codigo = ?"), {codigo});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<TipoOperacao>();
    return std::optional<TipoOperacao>(lerTipo(*rows));
}

Result<Movimento> Finalizar(data::Database &db, const PedidoMovimento &p)
{
    Movimento m;
    for (int i = 0; i < kFormas; ++i)
        m.valores[i] = ui::Arredondar(p.valores[i], 2);
    m.total = soma(m.valores);
    // A zero total is refused before any read; negative values count toward the total but get no
    // row below, so 50 and -50 together are refused.
    if (m.total == 0)
        return Error::of(kInformeValor, Error::Kind::Refused);

    auto tipo = tipoOperacao(db, p.operacao);
    if (!tipo)
        return tipo.error();
    // Codes below operacao::PrimeiroMovimento are rejected as NotFound, the same as an unknown
    // code.
    if (!tipo->has_value() || p.operacao < operacao::PrimeiroMovimento)
        return Error::of(QStringLiteral("Operação inválida."), Error::Kind::NotFound);
    m.tipo = **tipo;
    m.es = m.tipo.entrada() ? QStringLiteral("E") : QStringLiteral("S");
    // The reason is dropped for operations that do not show it, so it reaches neither the bill nor
    // the rows.
    m.motivo = m.tipo.exibirMotivo ? p.motivo : QString();
    m.contaPagar = p.contaPagar;

    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    auto caixa = Caixa_Aberto(db, p.alvo);
    if (!caixa)
        return caixa.error();
    if (*caixa == 0)
        return Error::of(kCaixaNaoAberto, Error::Kind::Refused);
    m.caixa = *caixa;

    // The bill is paid inside the same transaction, so if any row insert below fails, the payment
    // is never committed either.
    if (p.contaPagar > 0)
        if (Status s = pagarConta(db, p, m); !s)
            return s.error();

    data::Journal journal;
    data::DocumentWriter writer(db, p.roteador ? &journal : nullptr);
    // Forms are numbered from 1 while the array starts at 0; 50 in form 1 and 20 in form 3 write
    // two rows.
    for (int i = 1; i <= kFormas; ++i) {
        const double valor = m.valores[i - 1];
        if (valor <= 0)
            continue;
        Status s = writer.exec(
            QStringLiteral("INSERT INTO Movimentacao_PDV (PDV, Caixa, Data, Hora, Operador, E_S, Valor, Forma, "
                           "Operacao, Motivo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.alvo.terminal, m.caixa, p.agora.date(), p.agora.time().toString(QStringLiteral("HH:mm:ss")), p.operador,
             m.es, valor, i, m.tipo.codigo, ui::Trocar_Apostrofo(m.motivo)});
        if (!s)
            return s.error();
    }
    data::JournalOutbox outbox(db, p.alvo.terminal, p.pastaVendas);
    qint64 guardado = 0;
    // The journal is kept inside the transaction, so it is committed together with the rows it
    // describes.
    if (p.roteador) {
        auto id = outbox.keep(data::JournalName::cashMovement(p.agora),
                              kMarcadorJournalCaixa + QStringLiteral("\r\n") + journal.text());
        if (!id)
            return id.error();
        guardado = *id;
    }
    if (Status s = tx.commit(); !s)
        return s.error();

    // Sending happens after the commit: a failure only fills avisoJournal, and the movement is
    // still returned.
    if (p.roteador) {
        auto escrito = outbox.send(guardado);
        if (escrito)
            m.journal = *escrito;
        else
            m.avisoJournal = escrito.message();
    }
    return m;
}

Result<std::optional<double>> valorContaPagar(const data::Database &db, qint64 codigo)
{
    auto rows = db.select(QStringLiteral("SELECT Valor FROM Contas_Pagar WHERE Codigo = ?"), {codigo});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<double>();
    // A bill with no row yields nullopt, not an error.
    return std::optional<double>(rows->number(0));
}

Result<Valores> Get_Valores(const data::Database &db, int terminal, qint64 caixa)
{
    Valores v{};
    auto ledger = db.select(QStringLiteral("SELECT Tipo, Forma, SUM(Valor) FROM Caixa_Movimentacao_PDV "
                                           "WHERE Caixa = ? AND PDV = ? GROUP BY Tipo, Forma"),
                            {caixa, terminal});
    if (!ledger)
        return ledger.error();
    while (ledger->next()) {
        // Ledger rows of type "T" are change and are subtracted from their form; every other type
        // adds.
        const bool troco = ledger->text(0).trimmed().toUpper() == QLatin1String("T");
        qint64 f = ledger->integer(1);
        // Change given in receivable payments and exchanges leaves the cash.
        if (troco && (f == forma::TrocoRecebimento || f == forma::TrocoTroca))
            f = forma::Dinheiro;
        // After the change mapping, any form outside 1..kFormas is skipped.
        if (f < 1 || f > kFormas)
            continue;
        v[f - 1] += troco ? -ledger->number(2) : ledger->number(2);
    }
    // Only operations above 2 count here: "+" adds to its form, "-" subtracts, and any other sign
    // is ignored; a supply of 100 and a withdrawal of 30 in form 1 move that form by +70.
    auto movimentos = db.select(QStringLiteral("SELECT M.Forma, O.Operacao, SUM(M.Valor) FROM Movimentacao_PDV M "
                                               "INNER JOIN Tipo_Operacao O ON O.Codigo = M.Operacao "
                                               "WHERE M.Caixa = ? AND M.PDV = ? AND O.Codigo > 2 "
                                               "GROUP BY M.Forma, O.Operacao"),
                                {caixa, terminal});
    if (!movimentos)
        return movimentos.error();
    while (movimentos->next()) {
        const qint64 f = movimentos->integer(0);
        if (f < 1 || f > kFormas)
            continue;
        const QString op = movimentos->text(1).trimmed();
        if (op == QLatin1String("+"))
            v[f - 1] += movimentos->number(2);
        else if (op == QLatin1String("-"))
            v[f - 1] -= movimentos->number(2);
    }
    // Each form is rounded to cents last; cash taken 500, change 20 and a withdrawal of 100 give
    // 380.
    for (double &x : v)
        x = ui::Arredondar(x, 2);
    return v;
}

} // namespace pdv::cashregister
