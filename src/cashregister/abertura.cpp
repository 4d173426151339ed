/*
 * Opens a cash register within one database transaction. It locks Caixa_PDV, checks again that no
 * register is open, takes the next number and deletes the cash carried over. It then writes the
 * opening rows per form and the register row, and updates Ultimo_Caixa. In router mode, the
 * journal text is kept in the outbox before the commit and sent after it. Get_Valores_Abertura
 * sums the amounts carried over, per form.
 */
#include "cashregister/abertura.h"

#include "data/codes.h"
#include "data/journal.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "ui/fields.h"

namespace pdv::cashregister {

namespace {

Status escreverLinhas(data::DocumentWriter &w, const PedidoAbertura &p, qint64 caixa)
{
    for (int i = 1; i <= kFormas; ++i) {
        // Rounded before the zero test. For example, 0.004 rounds to 0.00, so that form's rows are
        // skipped.
        const double valor = ui::Arredondar(p.valores[i - 1], 2);
        // Cash always gets its row, so every register has an opening.
        if (valor == 0 && i != forma::Dinheiro)
            continue;
        // Each form writes two rows: an 'E' entry in Movimentacao_PDV with operation Abertura, and
        // an 'A' row in Caixa_Movimentacao_PDV. Both carry the form code i.
        Status s = w.exec(QStringLiteral("INSERT INTO Movimentacao_PDV (Caixa, Data, Hora, Operador, E_S, Valor, "
                                         "Forma, Operacao, PDV) VALUES (?, ?, ?, ?, 'E', ?, ?, ?, ?)"),
                          {caixa, p.agora.date(), p.agora.time().toString(QStringLiteral("HH:mm:ss")), p.operador,
                           valor, i, operacao::Abertura, p.alvo.terminal});
        // The first failed insert stops the loop, and the caller returns before the commit.
        if (!s)
            return s;
        s = w.exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (Caixa, Data, Tipo, Valor, Forma, PDV) "
                                  "VALUES (?, ?, 'A', ?, ?, ?)"),
                   {caixa, p.agora, valor, i, p.alvo.terminal});
        if (!s)
            return s;
    }
    // Written without a closing date, which is what makes Caixa_Aberto report this register as
    // open.
    return w.exec(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (?, ?, ?, ?)"),
                  {p.alvo.terminal, caixa, p.alvo.usuario, p.agora});
}

} // namespace

Result<Abertura> Abrir_Caixa(data::Database &db, const PedidoAbertura &pedido)
{
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    // Register numbers are unique over every terminal: taken as Max + 1
    // under the table's lock, after checking again that none is open.
    if (Status s = tx.lock(QStringLiteral("Caixa_PDV")); !s)
        return s.error();
    // Checked after taking the lock, so two terminals cannot both pass this check and then open
    // registers.
    auto aberto = Caixa_Aberto(db, pedido.alvo);
    if (!aberto)
        return aberto.error();
    if (*aberto != 0)
        return Error::of(kCaixaJaAberto, Error::Kind::Conflict);

    auto numero = data::Proximo_Codigo(db, QStringLiteral("Caixa"), QStringLiteral("Caixa_PDV"));
    if (!numero)
        return numero.error();
    const qint64 caixa = numero->toLongLong();

    data::Journal journal;
    // The writer records into the journal only in router mode; otherwise it writes the rows alone.
    data::DocumentWriter writer(db, pedido.roteador ? &journal : nullptr);
    // The carried-over cash is spent only by an opening that goes through.
    if (Status s = db.exec(kApagarAberturaCaixa, {pedido.alvo.terminal}); !s)
        return s.error();
    if (Status s = escreverLinhas(writer, pedido, caixa); !s)
        return s.error();
    if (Status s = db.exec(QStringLiteral("UPDATE Configuracoes_PDV SET Ultimo_Caixa = ? WHERE Numero_PDV = ?"),
                           {caixa, pedido.alvo.terminal});
        !s)
        return s.error();
    data::JournalOutbox outbox(db, pedido.alvo.terminal, pedido.pastaVendas);
    qint64 guardado = 0;
    if (pedido.roteador) {
        // The journal text is kept inside the transaction, so it is stored only if the opening
        // rows commit.
        auto id = outbox.keep(data::JournalName::registerOpening(pedido.agora), journal.text());
        if (!id)
            return id.error();
        guardado = *id;
    }
    if (Status s = tx.commit(); !s)
        return s.error();

    Abertura feito;
    feito.caixa = caixa;
    if (pedido.roteador) {
        // Sent after the commit. A failed send does not undo the opening; its message goes to
        // avisoJournal and the kept text remains.
        auto escrito = outbox.send(guardado);
        if (escrito)
            feito.journal = *escrito;
        else
            feito.avisoJournal = escrito.message();
    }
    return feito;
}

Result<Valores> Get_Valores_Abertura(const data::Database &db, int terminal)
{
    // Rows with a null PDV count for every terminal and are summed with the terminal's own rows,
    // per form.
    auto rows = db.select(QStringLiteral("SELECT Forma, SUM(Valor) FROM Abertura_Caixa WHERE PDV = ? OR PDV IS NULL "
                                         "GROUP BY Forma"),
                          {terminal});
    if (!rows)
        return rows.error();
    Valores v{};
    while (rows->next()) {
        const qint64 f = rows->integer(0);
        // Form codes outside 1..6, such as 9 or 10, are ignored. Forms with no rows stay at 0.
        if (f >= 1 && f <= kFormas)
            v[f - 1] = rows->number(1);
    }
    return v;
}

} // namespace pdv::cashregister
