#include "cashregister/fechamento.h"

#include "cashregister/movimento.h"
#include "cashregister/tesouraria.h"
#include "data/journal.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "ui/fields.h"

namespace pdv::cashregister {

namespace {

// The accounting form of each register form; -1: no entry.
int formaContabilDe(int forma, const PedidoFechamento &p)
{
    switch (forma) {
    case forma::Dinheiro:
        return formaContabil::Dinheiro;
    case forma::ChequeVista:
        return formaContabil::Cheque;
    case forma::Cartao:
        return p.usarTef && !p.cartaoTef ? formaContabil::Cartao : -1;
    case forma::APrazo:
        return formaContabil::Crediario;
    case forma::Ticket:
        return formaContabil::Ticket;
    case forma::ChequePrazo:
        return formaContabil::ChequePrazo;
    default:
        return -1;
    }
}

Status escreverFechamento(data::Database &db, data::Journal *journal, const PedidoFechamento &p, qint64 caixa)
{
    data::DocumentWriter writer(db, journal);
    if (Status s = db.exec(kApagarAberturaCaixa, {p.alvo.terminal}); !s)
        return s;
    const double dinheiroContado = ui::Arredondar(p.valores[0], 2);
    if (dinheiroContado > 0)
        if (Status s = db.exec(QStringLiteral("INSERT INTO Abertura_Caixa (PDV, Forma, Valor) VALUES (?, ?, ?)"),
                               {p.alvo.terminal, forma::Dinheiro, dinheiroContado});
            !s)
            return s;

    const ContextoTesouraria tesouraria{p.lancamentoCartao, p.roteador, p.operador, p.agora};
    for (int i = 1; i <= kFormas; ++i) {
        const double valor = ui::Arredondar(p.valores[i - 1], 2);
        if (const int fc = formaContabilDe(i, p); fc >= 0) {
            LancamentoTesouraria l;
            l.formaContabil = fc;
            l.valor = valor;
            l.entradaSaida = QStringLiteral("E");
            l.descricao = QStringLiteral("Fechamento ") + rotuloForma(i);
            l.operador = p.operador;
            if (Status s = Lancar_Caixa_Movimentacao(db, journal, l, tesouraria); !s)
                return s;
        }
        Status s = writer.exec(
            QStringLiteral("INSERT INTO Movimentacao_PDV (PDV, Caixa, Data, Hora, Operador, E_S, Valor, Forma, "
                           "Operacao) VALUES (?, ?, ?, ?, ?, 'S', ?, ?, ?)"),
            {p.alvo.terminal, caixa, p.agora.date(), p.agora.time().toString(QStringLiteral("HH:mm:ss")), p.operador,
             valor, i, operacao::Fechamento});
        if (!s)
            return s;
        s = writer.exec(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Valor, Forma) "
                                       "VALUES (?, ?, ?, 'F', ?, ?)"),
                        {p.alvo.terminal, caixa, p.agora, valor, i});
        if (!s)
            return s;
    }
    // Only a register still open is stamped: a closing on another screen
    // in the meantime makes this one fail instead of closing twice.
    const QString fechar = QStringLiteral("UPDATE Caixa_PDV SET Data_Fechamento = ? WHERE PDV = ? AND Caixa = ? "
                                          "AND Data_Fechamento IS NULL");
    const QVariantList valores{p.agora, p.alvo.terminal, caixa};
    auto changed = db.execCount(fechar, valores);
    if (!changed)
        return changed.error();
    if (*changed == 0)
        return Error::of(kCaixaNaoAberto, Error::Kind::Refused);
    if (journal)
        journal->add(QStringLiteral("UPDATE Caixa_PDV SET Data_Fechamento = ? WHERE PDV = ? AND Caixa = ?"), valores);
    return success();
}

// The closed registers' rows the back-office now holds, removed from the
// terminal: this one's, and those of an earlier closing that had to keep
// them because a journal was still waiting then. Only while no journal of
// this terminal waits for its file: a sale or movement whose journal has
// not reached the folder exists nowhere else.
Status removerDadosLocais(data::Database &db, const PedidoFechamento &p)
{
    const int terminal = p.alvo.terminal;
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    auto pendentes = data::JournalOutbox(db, terminal, p.pastaVendas).pending();
    if (!pendentes)
        return pendentes.error();
    if (*pendentes > 0)
        return Error::of(kJournaisPendentes.arg(*pendentes), Error::Kind::Refused);
    const QString fechados = QStringLiteral(" WHERE PDV = ? AND Caixa IN (SELECT Caixa FROM Caixa_PDV WHERE PDV = ? "
                                            "AND Data_Fechamento IS NOT NULL AND Caixa IS NOT NULL)");
    const QVariantList chave{terminal, terminal};
    for (const char *tabela : {"Caixa_Movimentacao_PDV", "Venda", "Movimentacao_PDV"})
        if (Status s = db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + fechados, chave); !s)
            return s;
    if (Status s = db.exec(QStringLiteral("DELETE FROM Venda_Item WHERE Venda NOT IN (SELECT Codigo FROM Venda "
                                          "WHERE Codigo IS NOT NULL)"));
        !s)
        return s;
    return tx.commit();
}

} // namespace

Result<Fechamento> Fechar_Caixa(data::Database &db, const PedidoFechamento &p)
{
    Fechamento f;
    data::Journal journal;
    data::JournalOutbox outbox(db, p.alvo.terminal, p.pastaVendas);
    // What earlier documents left goes first; whatever still cannot be
    // written keeps the register's rows on the terminal below.
    if (p.roteador)
        (void)outbox.sendAll();
    qint64 guardado = 0;
    {
        data::Transaction tx(db);
        if (!tx.active())
            return tx.beginStatus().error();
        for (const QString &tabela : {QStringLiteral("Caixa_PDV"), QStringLiteral("Caixa_Movimentacao")})
            if (Status s = tx.lock(tabela); !s)
                return s.error();
        auto caixa = Caixa_Aberto(db, p.alvo);
        if (!caixa)
            return caixa.error();
        if (*caixa == 0)
            return Error::of(kCaixaNaoAberto, Error::Kind::Refused);
        f.caixa = *caixa;
        if (Status s = escreverFechamento(db, p.roteador ? &journal : nullptr, p, f.caixa); !s)
            return s.error();
        if (p.roteador) {
            auto id = outbox.keep(data::JournalName::registerClosing(p.agora),
                                  kMarcadorJournalCaixa + QStringLiteral("\r\n") + journal.text());
            if (!id)
                return id.error();
            guardado = *id;
        }
        if (Status s = tx.commit(); !s)
            return s.error();
    }
    if (!p.roteador)
        return f;

    auto escrito = outbox.send(guardado);
    if (!escrito) {
        // Without the journal the back-office has nothing of this register:
        // its rows stay on the terminal.
        f.avisoJournal = escrito.message();
        return f;
    }
    f.journal = *escrito;
    if (Status s = removerDadosLocais(db, p); s)
        f.dadosLocaisRemovidos = true;
    else if (s.error().kind == Error::Kind::Refused)
        f.avisoJournal = s.message();
    else
        f.avisoRemocao = s.message();
    return f;
}

} // namespace pdv::cashregister
