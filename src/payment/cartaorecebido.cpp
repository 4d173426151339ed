/*
 * Turns the card lines of a payment into database rows. For each line, recebiveisCartao reads the
 * card type's schedule and gives one receipt per row. Gravar_Cartao_Recebido writes each receipt
 * to Cartao_Recebido. When accounting entries are on, it also posts each receipt to the cash book,
 * numbering the entries from Proximo_Codigo upwards. It then writes one Caixa_Movimentacao_PDV
 * movement per line. The column names and the movement Tipo come from colunas, picked by the mode.
 */
#include "payment/cartaorecebido.h"

#include "cashregister/tesouraria.h"
#include "data/codes.h"
#include "payment/campos.h"

namespace pdv::payment {

namespace {

struct ColunasModo {
    QString recebido; // key column of Cartao_Recebido
    QString movimento; // key column of Caixa_Movimentacao_PDV
    QString tipo; // Tipo of Caixa_Movimentacao_PDV
};

ColunasModo colunas(ModoCartao modo)
{
    // Venda has no return inside the switch. It shares the fallback after it with any value
    // outside the enum, so both get the Venda columns.
    switch (modo) {
    case ModoCartao::Recebimento:
        return {QStringLiteral("Recebimento"), QStringLiteral("Documento"), QStringLiteral("R")};
    case ModoCartao::Troca:
        return {QStringLiteral("Codigo_Troca"), QStringLiteral("Codigo_Troca"), QStringLiteral("X")};
    case ModoCartao::Venda:
        break;
    }
    return {QStringLiteral("Venda"), QStringLiteral("Venda"), QStringLiteral("V")};
}

struct DadosCartao {
    QString descricao;
    QString contaCorrente = QStringLiteral("1");
    QString tipo; // "C" credit, "D" debit
    bool encontrado = false;
};

// A code with no row still succeeds: encontrado stays false, the description stays empty, and the
// current account stays "1".
Result<DadosCartao> lerCartao(const data::Database &db, qint64 codigo)
{
    auto rows =
        db.select(QStringLiteral("SELECT Descricao, Conta_Corrente, Tipo FROM Cartao WHERE Codigo = ?"), {codigo});
    if (!rows)
        return rows.error();
    DadosCartao d;
    if (rows->next()) {
        d.encontrado = true;
        d.descricao = rows->text(0);
        // A blank Conta_Corrente keeps the default "1" instead of an empty account.
        if (const QString conta = rows->text(1).trimmed(); !conta.isEmpty())
            d.contaCorrente = conta;
        d.tipo = rows->text(2).trimmed().toUpper();
    }
    return d;
}

} // namespace

Result<QList<RecebivelCartao>> recebiveisCartao(const data::Database &db, const CartaoLinha &linha, const QDate &hoje)
{
    // Ordered by Dias, so the receipts and their cash-book numbers follow the due dates.
    auto rows = db.select(QStringLiteral("SELECT Ci.Dias, Ci.Porcentagem, Ci.Juros, C.Descontado FROM Cartao_Dias Ci "
                                         "INNER JOIN Cartao C ON Ci.Cartao = C.Codigo WHERE Ci.Cartao = ? "
                                         "ORDER BY Ci.Dias"),
                          {linha.cartao});
    if (!rows)
        return rows.error();
    QList<RecebivelCartao> out;
    while (rows->next()) {
        const double porcentagem = rows->number(1);
        const double juros = rows->number(2);
        const double descontado = rows->number(3);
        RecebivelCartao r;
        r.cartao = linha.cartao;
        r.vencimento = hoje.addDays(rows->integer(0));
        // Worked case: a line of 300 with Porcentagem 50, Juros 2 and Descontado 3 gives
        // 300·50/100 = 150, then 150·1.02 = 153 as valor, and 153 − 4.59 = 148.41 as valorFinal.
        // Interest is applied only when Juros is not zero.
        double valor = linha.valor * porcentagem / 100;
        if (juros != 0)
            valor *= 1 + juros / 100;
        r.valor = centavos(valor);
        r.valorFinal = centavos(r.valor - r.valor * descontado / 100);
        out << r;
    }
    return out;
}

Status Gravar_Cartao_Recebido(data::Database &db, data::Journal *journal, const QList<CartaoLinha> &cartoes,
                              qint64 chave, ModoCartao modo, const ContextoCartao &ctx)
{
    // An empty list writes nothing: no document number is taken and no movement is made.
    if (cartoes.isEmpty())
        return success();
    const ColunasModo c = colunas(modo);
    // Journal-only mode needs both the router flag and a journal. Without a journal, router mode
    // still writes the receipts directly.
    const bool soJournal = ctx.roteador && journal;
    const QString insRecebido =
        QStringLiteral("INSERT INTO Cartao_Recebido (Cartao, %1, Vencimento, Valor, Valor_Final) "
                       "VALUES (?, ?, ?, ?, ?)")
            .arg(c.recebido);
    const QString insMovimento =
        QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, %1, Valor, "
                       "Forma, Codigo_Cartao) VALUES (?, ?, ?, ?, ?, ?, 3, ?)")
            .arg(c.movimento);

    // The cash-book numbers run on from the next free one, one per receipt.
    qint64 documento = 0;
    // The number is read once, before the loop, and then incremented locally. Two recordings
    // running at the same time could read the same number.
    if (ctx.lancamentoCartao) {
        auto proximo =
            data::Proximo_Codigo(db, QStringLiteral("Numero_Documento"), QStringLiteral("Caixa_Movimentacao"));
        if (!proximo)
            return proximo.error();
        documento = proximo->toLongLong();
    }
    cashregister::ContextoTesouraria tesouraria;
    tesouraria.lancamentoCartao = ctx.lancamentoCartao;
    tesouraria.roteador = ctx.roteador;
    tesouraria.operadorLogado = ctx.operador;
    tesouraria.agora = ctx.agora;

    for (const CartaoLinha &linha : cartoes) {
        auto recebiveis = recebiveisCartao(db, linha, ctx.agora.date());
        if (!recebiveis)
            return recebiveis.error();
        DadosCartao dados;
        // The card row is read only when it is needed, that is, with accounting on and at least
        // one receipt. Otherwise dados keeps its defaults.
        if (ctx.lancamentoCartao && !recebiveis->isEmpty()) {
            auto lido = lerCartao(db, linha.cartao);
            if (!lido)
                return lido.error();
            dados = *lido;
        }
        for (const RecebivelCartao &r : *recebiveis) {
            const QVariantList valores{r.cartao, chave, r.vencimento, r.valor, r.valorFinal};
            // Receipts are either only journaled (router), or executed and then journaled when a
            // journal exists. A failed insert returns before anything is journaled.
            if (soJournal) {
                journal->add(insRecebido, valores);
            } else if (Status s = db.exec(insRecebido, valores); !s) {
                return s;
            } else if (journal) {
                journal->add(insRecebido, valores);
            }
            if (!ctx.lancamentoCartao)
                continue;
            // Only Tipo "D" counts as debit. "C", an empty Tipo and a missing card all take the
            // other branch.
            const bool debito = dados.tipo == QLatin1String("D");
            cashregister::LancamentoTesouraria l;
            l.formaContabil = debito ? cashregister::formaContabil::Cartao : cashregister::formaContabil::OutroCartao;
            // Debit entries carry card code 0. Every other type carries the line's card code.
            l.codigoCartao = debito ? 0 : linha.cartao;
            l.numeroDocumento = QString::number(documento);
            l.contaCorrente = dados.contaCorrente;
            l.data = r.vencimento;
            l.valor = r.valorFinal;
            l.entradaSaida = QStringLiteral("E");
            l.descricao = QStringLiteral("CARTÃO: ") + dados.descricao;
            // docBancario is "3" for a credit card or a card that was not found, and "4" for any
            // other Tipo, including "D".
            l.docBancario =
                (!dados.encontrado || dados.tipo == QLatin1String("C")) ? QStringLiteral("3") : QStringLiteral("4");
            if (Status s = cashregister::Lancar_Caixa_Movimentacao(db, journal, l, tesouraria); !s)
                return s;
            ++documento;
        }
        // The movement holds the whole line value, not the receipts' sum. It is written even when
        // the schedule gives no receipts, and it is executed directly in router mode as well.
        const QVariantList movimento{ctx.terminal,          ctx.caixa,   ctx.agora, c.tipo, chave,
                                     centavos(linha.valor), linha.cartao};
        if (Status s = db.exec(insMovimento, movimento); !s)
            return s;
        if (journal)
            journal->add(insMovimento, movimento);
    }
    return success();
}

} // namespace pdv::payment
