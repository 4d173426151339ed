/*
 * Reads, saves and deletes exchanges: the goods the customer returns and the goods taken in their
 * place, each stored as a Troca_Item line of its own type. gravarTroca does everything in one
 * transaction under the "Troca" lock, in this order: the cash register must be open, the old
 * exchange is loaded when editing, returned quantities are checked against the sale, the old
 * lines' stock is reversed, stock for the taken goods is checked, and only then are the header and
 * lines written and confirmed. Only an open exchange (Finalizada empty or 'N') may be changed or
 * deleted. The UPDATE and DELETE repeat that condition and treat a count other than one as a
 * conflict. Amounts pass through centavos.
 */
#include "trocas/troca.h"

#include "cashregister/caixa.h"
#include "data/transaction.h"
#include "payment/campos.h"
#include "trocas/confirmacao.h"
#include "trocas/estoque.h"
#include "ui/fields.h"

#include <cmath>
#include <memory>

namespace pdv::trocas {

using payment::centavos;

namespace {

Status recusa(const QString &mensagem)
{
    // Refused marks a broken business rule, as opposed to the database errors that are passed on
    // as they come.
    return Error::of(mensagem, Error::Kind::Refused);
}

// Quantities compared to the thousandth, as they are typed.
bool maior(double a, double b)
{
    // Half a thousandth of slack: 1.0004 is not more than 1, but 1.001 is.
    return a - b > 0.0005;
}

// Undoes the stock movements of an exchange already saved. gravarTroca moved returned goods in and
// taken goods out, so here the returned goods go out and the taken goods come back in.
Status voltarEstoque(data::DocumentWriter &w, const TrocaLida &antiga, const QDateTime &agora)
{
    auto mover = [&](const QList<LinhaTroca> &linhas, bool entrada) -> Status {
        for (const LinhaTroca &l : linhas) {
            MovimentoEstoque m{l.produto, l.qtde, entrada, agora, QString::number(kOrigemTroca), kTelaTroca};
            if (Status s = moverEstoque(w.db(), w.journal(), m); !s)
                return s;
        }
        return success();
    };
    // A returned line leaves the stock again; a taken one comes back.
    if (Status s = mover(antiga.devolvidos, false); !s)
        return s;
    return mover(antiga.levados, true);
}

// The code is the terminal number's digits followed by a sequence. With terminal 3 and
// Ultima_Troca 41, the sequence is 42 and the code 342. An empty or non-positive Ultima_Troca
// starts the sequence at 10, giving 310.
Result<qint64> proximoCodigo(data::Database &db, int terminal)
{
    Result<QVariant> ultima =
        db.scalar(QStringLiteral("SELECT Ultima_Troca FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
    if (!ultima)
        return ultima.error();
    qint64 sequencia = data::integerOf(*ultima);
    sequencia = sequencia <= 0 ? 10 : sequencia + 1;
    // A code some other way already took (a restored configuration) is skipped.
    for (;; ++sequencia) {
        // Joined as decimal text, not added: terminal 3 and sequence 42 give 342, not 45.
        const qint64 codigo = (QString::number(terminal) + QString::number(sequencia)).toLongLong();
        Result<bool> usado = db.exists(QStringLiteral("SELECT 1 FROM Troca WHERE Codigo = ?"), {codigo});
        if (!usado)
            return usado.error();
        // If 342 is already taken, the loop tries 343 and so on.
        if (!*usado)
            return codigo;
    }
}

Status conferirVenda(const data::Database &db, const TrocaParaGravar &t)
{
    // An exchange with no sale (code of zero or less) skips this check.
    if (t.venda <= 0)
        return success();
    Result<VendaDaTroca> venda = lerVenda(db, t.venda);
    if (!venda)
        return venda.error();
    // Each product's returned quantity against what the sale sold less
    // what other exchanges of the sale took back.
    QList<LinhaTroca> somados;
    // Lines of the same product are merged first, so two lines of one product are checked as their
    // total.
    for (const LinhaTroca &l : t.devolvidos)
        juntarLinha(somados, l);
    for (const LinhaTroca &l : somados) {
        // Passing t.codigo leaves the exchange being edited out of the returns already counted.
        Result<VendidoNaVenda> v = vendidoNaVenda(db, t.venda, l.produto, t.codigo);
        if (!v)
            return v.error();
        // A product the sale did not sell, or whose sold quantity sums to zero or less, is refused
        // with its code in the message.
        if (v->vendido <= 0)
            return recusa(kNaoPertence + QStringLiteral(" (%1).").arg(l.produto));
        if (maior(l.qtde, v->disponivel()))
            return recusa(kMaiorQueVendida
                          + QStringLiteral(" (%1: vendido %2, já devolvido %3)")
                                .arg(l.produto)
                                .arg(ui::Formatar_Numero(v->vendido, 3), ui::Formatar_Numero(v->devolvido, 3)));
    }
    return success();
}

Status conferirEstoque(const data::Database &db, const TrocaParaGravar &t)
{
    // When selling without stock is allowed, there is no check at all.
    if (t.venderSemEstoque)
        return success();
    QList<LinhaTroca> somados;
    for (const LinhaTroca &l : t.levados)
        juntarLinha(somados, l);
    for (const LinhaTroca &l : somados) {
        // This runs after voltarEstoque has put the edited exchange's old taken goods back, so
        // those count as available.
        Result<double> estoque = estoqueTotal(db, l.produto);
        if (!estoque)
            return estoque.error();
        if (maior(l.qtde, *estoque))
            return recusa(kSemEstoque.arg(ui::Formatar_Numero(*estoque, 3)));
    }
    return success();
}

} // namespace

double LinhaTroca::total() const
{
    // Each line's total is rounded through centavos, so totals are sums of rounded lines.
    return centavos(qtde * unitario);
}

// Merges by product: quantities add up, and the later line's price, name and reference win.
// Product 7 at 1 × 10 followed by 2 × 12 becomes 3 × 12.
void juntarLinha(QList<LinhaTroca> &linhas, const LinhaTroca &linha)
{
    for (LinhaTroca &l : linhas) {
        if (l.produto == linha.produto) {
            l.qtde += linha.qtde;
            l.unitario = linha.unitario;
            l.nome = linha.nome;
            l.referencia = linha.referencia;
            return;
        }
    }
    linhas << linha;
}

double totalLinhas(const QList<LinhaTroca> &linhas)
{
    double t = 0;
    for (const LinhaTroca &l : linhas)
        t += l.total();
    // The rounded line totals are summed and the sum is rounded again.
    return centavos(t);
}

double TrocaParaGravar::diferenca() const
{
    // Positive when the customer takes more value than they return.
    return centavos(totalLevado() - totalDevolvido());
}

Result<VendaDaTroca> lerVenda(const data::Database &db, qint64 venda)
{
    Result<data::Rows> r =
        db.select(QStringLiteral(
                      "SELECT Codigo, Data, Valor, Desconto, Vendedor, Cliente, Cancelada FROM Venda WHERE Codigo = ?"),
                  {venda});
    if (!r)
        return r.error();
    // A missing sale is NotFound. A cancelled one ("S", ignoring case and spaces) is Refused.
    if (!r->next())
        return Error::of(kVendaNaoEncontrada, Error::Kind::NotFound);
    if (r->text(6).trimmed().toUpper() == QLatin1String("S"))
        return Error::of(kVendaCancelada, Error::Kind::Refused);
    VendaDaTroca v;
    v.codigo = r->integer(0);
    v.data = data::dateTimeOf(r->value(1));
    v.valor = r->number(2);
    v.desconto = r->number(3);
    v.vendedor = r->integer(4);
    v.cliente = r->integer(5);
    return v;
}

Result<QList<ItemVendido>> itensDaVenda(const data::Database &db, qint64 venda)
{
    // Cancelled items are left out. Rows are grouped by product and unit price, so a product sold
    // at two prices gives two items, ordered by product.
    Result<data::Rows> r =
        db.select(QStringLiteral("SELECT VI.Produto, SUM(VI.Quantidade), VI.Valor_Unitario, P.Nome, P.Referencia"
                                 " FROM Venda_Item VI LEFT JOIN Produto P ON P.Codigo = VI.Produto"
                                 " WHERE VI.Venda = ? AND (VI.Cancelado IS NULL OR VI.Cancelado <> 'S')"
                                 " GROUP BY VI.Produto, VI.Valor_Unitario, P.Nome, P.Referencia ORDER BY VI.Produto"),
                  {venda});
    if (!r)
        return r.error();
    QList<ItemVendido> itens;
    while (r->next())
        itens << ItemVendido{r->integer(0), r->text(3), r->text(4), r->number(1), r->number(2)};
    return itens;
}

Result<VendidoNaVenda> vendidoNaVenda(const data::Database &db, qint64 venda, qint64 produto, qint64 excetoTroca)
{
    VendidoNaVenda v;
    Result<QVariant> vendido =
        db.scalar(QStringLiteral("SELECT SUM(Quantidade) FROM Venda_Item WHERE Venda = ? AND Produto = ?"
                                 " AND (Cancelado IS NULL OR Cancelado <> 'S')"),
                  {venda, produto});
    if (!vendido)
        return vendido.error();
    v.vendido = data::numberOf(*vendido);
    Result<QVariant> devolvido =
        db.scalar(QStringLiteral("SELECT SUM(I.Qtde) FROM Troca_Item I INNER JOIN Troca T ON T.Codigo = I.Troca"
                                 " WHERE T.Venda = ? AND I.Produto = ? AND I.Tipo = 'E' AND T.Codigo <> ?"),
                  {venda, produto, excetoTroca});
    if (!devolvido)
        return devolvido.error();
    v.devolvido = data::numberOf(*devolvido);
    return v;
}

Result<std::optional<ProdutoTroca>> buscarProduto(const data::Database &db, const QString &texto)
{
    const QString t = texto.trimmed();
    // Blank text is "no product", not an error.
    if (t.isEmpty())
        return std::optional<ProdutoTroca>();
    bool numero = false;
    const qint64 codigo = t.toLongLong(&numero);
    const QString campos = QStringLiteral("SELECT P.Codigo, P.Nome, P.Referencia, P.Preco_Desconto, P.Preco_Produto"
                                          " FROM Produto P");
    QList<std::pair<QString, QVariantList>> buscas;
    // Lookups are tried in order: the product code (only when the text is a whole number), then
    // the product's barcode, then the extra barcodes in Produto_Barra. The first row of the first
    // hit wins, so a numeric text that is both a code and a barcode resolves as the code.
    if (numero)
        buscas << std::pair{campos + QStringLiteral(" WHERE P.Codigo = ?"), QVariantList{codigo}};
    buscas << std::pair{campos + QStringLiteral(" WHERE P.Codigo_Barra = ?"), QVariantList{t}};
    buscas << std::pair{campos
                            + QStringLiteral(" INNER JOIN Produto_Barra PB ON PB.Produto = P.Codigo"
                                             " WHERE PB.Codigo_Barra = ?"),
                        QVariantList{t}};
    for (const auto &[sql, valores] : buscas) {
        Result<data::Rows> r = db.select(sql, valores);
        if (!r)
            return r.error();
        if (r->next()) {
            ProdutoTroca p{r->integer(0), r->text(1), r->text(2), r->number(3)};
            // The discount price is used when it is positive; otherwise the regular price.
            if (p.preco <= 0)
                p.preco = r->number(4);
            return std::optional<ProdutoTroca>(p);
        }
    }
    return std::optional<ProdutoTroca>();
}

Result<std::optional<TrocaLida>> lerTroca(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> r = db.select(QStringLiteral("SELECT Codigo, Data, Venda, Cliente, Nome_Cliente, Vendedor,"
                                                    " Finalizada, Total_Devolvido, Total_Levado, Total_Diferenca"
                                                    " FROM Troca WHERE Codigo = ?"),
                                     {codigo});
    if (!r)
        return r.error();
    // A missing exchange is an empty result, not an error.
    if (!r->next())
        return std::optional<TrocaLida>();
    TrocaLida t;
    t.codigo = r->integer(0);
    t.data = data::dateOf(r->value(1));
    t.venda = r->integer(2);
    t.cliente = r->integer(3);
    t.nomeCliente = r->text(4);
    t.vendedor = r->integer(5);
    // Finalizada is trimmed and uppercased so aberta() can compare it.
    t.finalizada = r->text(6).trimmed().toUpper();
    t.totalDevolvido = r->number(7);
    t.totalLevado = r->number(8);
    t.diferenca = r->number(9);
    Result<data::Rows> linhas =
        db.select(QStringLiteral("SELECT I.Produto, P.Nome, P.Referencia, I.Qtde, I.Unitario, I.Tipo FROM Troca_Item I"
                                 " LEFT JOIN Produto P ON P.Codigo = I.Produto WHERE I.Troca = ? ORDER BY I.Tipo"),
                  {codigo});
    if (!linhas)
        return linhas.error();
    while (linhas->next()) {
        LinhaTroca l{linhas->integer(0), linhas->text(1), linhas->text(2), linhas->number(3), linhas->number(4)};
        (linhas->text(5).trimmed().toUpper() == kDevolvido ? t.devolvidos : t.levados) << l;
    }
    return std::optional<TrocaLida>(t);
}

Result<TrocaGravada> gravarTroca(data::Database &db, const TrocaParaGravar &t)
{
    // Both checks need no database, so they come before the transaction is begun.
    if (t.devolvidos.isEmpty())
        return Error::of(kInformeDevolvido, Error::Kind::Refused);
    if (t.vendedor <= 0)
        return Error::of(kInformeVendedor, Error::Kind::Refused);

    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    // The same "Troca" lock excluirTroca takes, taken before anything is read.
    if (Status s = tx.lock(QStringLiteral("Troca")); !s)
        return s.error();
    Result<qint64> caixa = cashregister::Caixa_Aberto(db, t.caixa);
    if (!caixa)
        return caixa.error();
    if (*caixa == 0)
        return Error::of(kCaixaFechado, Error::Kind::Refused);

    std::optional<TrocaLida> antiga;
    // A positive code means editing. If no such exchange exists, antiga stays empty and the
    // exchange is saved as a new one with a fresh code.
    if (t.codigo > 0) {
        Result<std::optional<TrocaLida>> lida = lerTroca(db, t.codigo);
        if (!lida)
            return lida.error();
        antiga = *lida;
        if (antiga && !antiga->aberta())
            return Error::of(kJaFinalizada, Error::Kind::Conflict);
    }
    if (Status s = conferirVenda(db, t); !s)
        return s.error();

    std::unique_ptr<data::Journal> journal;
    // A journal is written only when t.roteador is set; otherwise null is passed on to every stock
    // movement and to confirmar.
    if (t.roteador)
        journal = std::make_unique<data::Journal>(true);
    data::DocumentWriter w(db, journal.get());
    if (antiga) {
        // The reversal must come before conferirEstoque, or the exchange's own earlier take would
        // count against the stock.
        if (Status s = voltarEstoque(w, *antiga, t.agora); !s)
            return s.error();
    }
    // The stock checked once the old lines are back.
    if (Status s = conferirEstoque(db, t); !s)
        return s.error();

    TrocaGravada g;
    g.nova = !antiga;
    if (antiga) {
        g.codigo = antiga->codigo;
        // The update also requires the exchange to be open. A count other than one means it was
        // finalized or removed in the meantime, so the edit fails with a conflict.
        Result<int> mudou = db.execCount(
            QStringLiteral("UPDATE Troca SET Data = ?, Nome_Cliente = ?, Venda = ?, Cliente = ?, Vendedor = ?,"
                           " Total_Devolvido = ?, Total_Levado = ?, Total_Diferenca = ? WHERE Codigo = ?"
                           " AND (Finalizada IS NULL OR Finalizada = 'N')"),
            {t.data, ui::Trocar_Apostrofo(t.nomeCliente.trimmed().left(50)), t.venda, t.cliente, t.vendedor,
             t.totalDevolvido(), t.totalLevado(), t.diferenca(), g.codigo});
        if (!mudou)
            return mudou.error();
        if (*mudou != 1)
            return Error::of(kJaFinalizada, Error::Kind::Conflict);
        // The journal gets the same update without the Finalizada condition.
        if (journal)
            journal->add(QStringLiteral("UPDATE Troca SET Data = ?, Nome_Cliente = ?, Venda = ?, Cliente = ?,"
                                        " Vendedor = ?, Total_Devolvido = ?, Total_Levado = ?, Total_Diferenca = ?"
                                        " WHERE Codigo = ?"),
                         {t.data, ui::Trocar_Apostrofo(t.nomeCliente.trimmed().left(50)), t.venda, t.cliente,
                          t.vendedor, t.totalDevolvido(), t.totalLevado(), t.diferenca(), g.codigo});
    } else {
        Result<qint64> codigo = proximoCodigo(db, t.terminal);
        if (!codigo)
            return codigo.error();
        g.codigo = *codigo;
        // A new exchange starts open, with Finalizada 'N'.
        if (Status s = w.exec(QStringLiteral("INSERT INTO Troca (Codigo, Data, Venda, Cliente, Operador, Vendedor,"
                                             " Total_Devolvido, Total_Levado, Finalizada, Total_Diferenca,"
                                             " Nome_Cliente) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?)"),
                              {g.codigo, t.data, t.venda, t.cliente, t.operador, t.vendedor, t.totalDevolvido(),
                               t.totalLevado(), t.diferenca(), ui::Trocar_Apostrofo(t.nomeCliente.trimmed().left(50))});
            !s)
            return s.error();
    }
    // All lines are rewritten. The old ones' stock was already reversed above, and every new line
    // moves stock again below.
    if (Status s = w.exec(QStringLiteral("DELETE FROM Troca_Item WHERE Troca = ?"), {g.codigo}); !s)
        return s.error();
    auto gravarLinhas = [&](const QList<LinhaTroca> &linhas, const QString &tipo) -> Status {
        for (const LinhaTroca &l : linhas) {
            if (Status s = w.exec(QStringLiteral("INSERT INTO Troca_Item (Troca, Produto, Qtde, Unitario, Total, Tipo)"
                                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                                  {g.codigo, l.produto, l.qtde, l.unitario, l.total(), tipo});
                !s)
                return s;
            // Returned goods enter the stock; taken goods leave it.
            MovimentoEstoque m{l.produto, l.qtde, tipo == kDevolvido, t.agora, QString::number(kOrigemTroca),
                               kTelaTroca};
            if (Status s = moverEstoque(db, journal.get(), m); !s)
                return s;
        }
        return success();
    };
    if (Status s = gravarLinhas(t.devolvidos, kDevolvido); !s)
        return s.error();
    if (Status s = gravarLinhas(t.levados, kLevado); !s)
        return s.error();
    if (g.nova) {
        // Stores the sequence back by dropping the code's first digit: code 342 on terminal 3
        // saves 42.
        const qint64 sequencia = QString::number(g.codigo).mid(1).toLongLong();
        if (Status s = db.exec(QStringLiteral("UPDATE Configuracoes_PDV SET Ultima_Troca = ? WHERE Numero_PDV = ?"),
                               {sequencia, t.terminal});
            !s)
            return s.error();
    }
    // confirmar receives the transaction along with the journal. Its result gives the journal file
    // and any warning kept in the return value.
    Result<JournalEnviado> enviado =
        confirmar(tx, db, t.terminal, t.pastaJournal, journal.get(), data::JournalName::exchange(g.codigo));
    if (!enviado)
        return enviado.error();
    g.journal = enviado->arquivo;
    g.avisoJournal = enviado->aviso;
    return g;
}

// Deleting an exchange that does not exist succeeds and does nothing. A finalized one is a
// conflict. Otherwise its stock is reversed with no journal, then its lines and its header are
// deleted (the header only while still open) and the transaction is committed.
Status excluirTroca(data::Database &db, qint64 codigo, const QDateTime &agora)
{
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    if (Status s = tx.lock(QStringLiteral("Troca")); !s)
        return s;
    Result<std::optional<TrocaLida>> lida = lerTroca(db, codigo);
    if (!lida)
        return lida.error();
    if (!*lida)
        return success();
    if (!(*lida)->aberta())
        return Error::of(kJaFinalizada, Error::Kind::Conflict);
    data::DocumentWriter w(db, nullptr);
    if (Status s = voltarEstoque(w, **lida, agora); !s)
        return s;
    if (Status s = db.exec(QStringLiteral("DELETE FROM Troca_Item WHERE Troca = ?"), {codigo}); !s)
        return s;
    Result<int> apagou = db.execCount(
        QStringLiteral("DELETE FROM Troca WHERE Codigo = ? AND (Finalizada IS NULL OR Finalizada = 'N')"), {codigo});
    if (!apagou)
        return apagou.error();
    if (*apagou != 1)
        return Error::of(kJaFinalizada, Error::Kind::Conflict);
    return tx.commit();
}

} // namespace pdv::trocas
