/*
 * Reads, creates, shifts and concludes consignments. gravarConsignacao and concluirConsignacao
 * each take the kTrava lock inside one transaction. Creation takes the next number from
 * Proxima_Consignacao and writes every item under it, with a journal in router mode. Conclusion
 * re-reads the called-up lines and refuses if they differ from what the screen read. Otherwise it
 * writes the returned and kept lines with their stock movements, deletes the called-up lines and
 * writes back what remains. moverConsignado and voltarConsignado only shift LinhaConsignada values
 * between the screen's lists, merging lines of the same origin.
 */
#include "trocas/consignacao.h"

#include "data/transaction.h"
#include "data/values.h"
#include "payment/campos.h"
#include "trocas/confirmacao.h"
#include "trocas/estoque.h"

#include <cmath>
#include <memory>

namespace pdv::trocas {

namespace {

// Creation and conclusion both take this lock before reading or writing consignment rows.
const QString kTrava = QStringLiteral("Consignacao");
// The back office supplies the consignment number when it replays a journal.
constexpr QChar kBuracoNumero = QChar(7);

bool mesmaQtde(double a, double b)
{
    return std::abs(a - b) < 0.0005;
}

// An invalid date and a number of 0 or less are written as NULL.
QVariant dataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant numeroOuNulo(qint64 n)
{
    return n > 0 ? QVariant(n) : QVariant();
}

// The lines as the database holds them now, in a comparable order.
QStringList assinatura(const QList<LinhaConsignada> &linhas)
{
    // Produces one string per line: consignment 12, product 345, seller 7, 19.90 each and 2.5
    // units give "12|345|7|1990|2.5". Prices compare in centavos and quantities rounded to
    // thousandths, and the sort makes the comparison ignore row order.
    QStringList s;
    for (const LinhaConsignada &l : linhas)
        s << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(l.sequencial)
                 .arg(l.produto)
                 .arg(l.vendedor)
                 .arg(payment::centavos(l.unitario))
                 .arg(std::round(l.qtde * 1000) / 1000);
    s.sort();
    return s;
}

// Writes each line to `tabela` under its own consignment number. Lines written back to Consignacao
// move no stock, since the customer still holds them. Returned and kept lines each get a stock
// movement tagged with `tela` and no journal.
Status registrar(data::Database &db, const QString &tabela, const QList<LinhaConsignada> &linhas, qint64 cliente,
                 const QDateTime &agora, const QString &tela)
{
    for (const LinhaConsignada &l : linhas) {
        if (Status s = db.exec(
                QStringLiteral("INSERT INTO %1 (Sequencial, Cliente, Data, Produto, Qtde, Vendedor,"
                               " Unitario) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(tabela),
                {numeroOuNulo(l.sequencial), cliente, dataOuNulo(l.data), l.produto, l.qtde, l.vendedor, l.unitario});
            !s)
            return s;
        if (tabela == QLatin1String("Consignacao"))
            continue;
        if (Status s = moverEstoque(db, nullptr, {l.produto, l.qtde, true, agora, QStringLiteral("0"), tela}); !s)
            return s;
    }
    return success();
}

} // namespace

Result<qint64> Proxima_Consignacao(const data::Database &db)
{
    // Takes the highest Sequencial across all three tables, so a number stays used even after its
    // lines have left Consignacao; maxima of 41, 57 and 12 give 58.
    qint64 maior = 0;
    for (const char *tabela : {"Consignacao", "Consignacao_Devolucao", "Consignacao_Venda"}) {
        Result<QVariant> v =
            db.scalar(QStringLiteral("SELECT MAX(Sequencial) FROM %1").arg(QString::fromLatin1(tabela)));
        if (!v)
            return v.error();
        maior = std::max(maior, data::integerOf(*v));
    }
    return maior + 1;
}

Result<std::optional<ClienteConsignacao>> lerClienteConsignacao(const data::Database &db, qint64 codigo, bool roteador)
{
    Result<data::Rows> r = db.select(QStringLiteral("SELECT Codigo, Nome, Endereco, Fone, Inativo, Saldo_Devedor,"
                                                    " Limite_Credito FROM Cliente WHERE Codigo = ?"),
                                     {codigo});
    if (!r)
        return r.error();
    if (!r->next())
        return std::optional<ClienteConsignacao>();
    ClienteConsignacao c;
    c.codigo = r->integer(0);
    c.nome = r->text(1);
    c.endereco = r->text(2);
    c.fone = r->text(3);
    // Inativo counts only as "S", ignoring case and surrounding spaces.
    c.inativo = r->text(4).trimmed().toUpper() == QLatin1String("S");
    c.debito = r->number(5);
    c.limite = r->number(6);
    // Outside router mode, the debt is replaced by the sum of the customer's open receivables
    // (Baixa 'N') instead of Saldo_Devedor.
    if (!roteador) {
        Result<QVariant> aberto = db.scalar(
            QStringLiteral("SELECT SUM(Valor) FROM Contas_Receber WHERE Codigo_Cliente = ? AND Baixa = 'N'"), {codigo});
        if (!aberto)
            return aberto.error();
        c.debito = data::numberOf(*aberto);
    }
    return std::optional<ClienteConsignacao>(c);
}

Result<ConsignacaoGravada> gravarConsignacao(data::Database &db, const ConsignacaoParaGravar &c)
{
    // Refused before any transaction starts, so nothing is locked or written.
    if (c.cliente <= 0)
        return Error::of(kInformeCliente, Error::Kind::Refused);
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    // The lock is taken before the number is read, so the read and the inserts under that number
    // all happen while it is held.
    if (Status s = tx.lock(kTrava); !s)
        return s.error();
    Result<qint64> numero = Proxima_Consignacao(db);
    if (!numero)
        return numero.error();
    std::unique_ptr<data::Journal> journal;
    if (c.roteador)
        journal = std::make_unique<data::Journal>(false);
    for (const ItemConsignado &i : c.itens) {
        const QString insert = QStringLiteral("INSERT INTO Consignacao (Sequencial, Cliente, Data, Produto, Qtde,"
                                              " Vendedor, Unitario) VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Every item shares the number, the customer, the seller and the date of `agora`.
        const QVariantList valores{*numero, c.cliente, c.agora.date(), i.produto, i.qtde, c.vendedor, i.unitario};
        if (Status s = db.exec(insert, valores); !s)
            return s.error();
        // The journal records the insert with parameter 0 replaced by kBuracoNumero, so a replay
        // gets its number from the back office rather than this terminal's.
        if (journal)
            journal->add(insert, valores, {{0, kBuracoNumero}});
        MovimentoEstoque m{i.produto, i.qtde, false, c.agora, QStringLiteral("1"), QStringLiteral("Consignação")};
        if (Status s = moverEstoque(db, journal.get(), m); !s)
            return s.error();
    }
    // Nothing is committed before this point, so any error returned earlier leaves the transaction
    // uncommitted.
    Result<JournalEnviado> enviado =
        confirmar(tx, db, c.terminal, c.pastaJournal, journal.get(), data::JournalName::consignment(*numero));
    if (!enviado)
        return enviado.error();
    return ConsignacaoGravada{*numero, enviado->arquivo, enviado->aviso};
}

bool LinhaConsignada::mesmaOrigem(const LinhaConsignada &outra) const
{
    return produto == outra.produto && vendedor == outra.vendedor && sequencial == outra.sequencial
        && payment::centavos(unitario) == payment::centavos(outra.unitario);
}

Result<QList<LinhaConsignada>> consignadosDoCliente(const data::Database &db, qint64 cliente, qint64 sequencial)
{
    QString sql = QStringLiteral(
        "SELECT C.Sequencial, C.Data, C.Produto, P.Nome, P.Referencia, C.Qtde, C.Vendedor, U.Abreviacao,"
        " C.Unitario, M.Nome, P.Tamanho, CO.Nome FROM Consignacao C INNER JOIN Produto P ON P.Codigo = C.Produto"
        " LEFT JOIN Usuario U ON U.Codigo = C.Vendedor LEFT JOIN Marca M ON M.Codigo = P.Marca"
        " LEFT JOIN Cores CO ON CO.Codigo = P.Cor WHERE C.Cliente = ?");
    QVariantList valores{cliente};
    // With a number given, only that consignment is read. Products missing from Produto drop out
    // through the INNER JOIN, while a missing seller, brand or colour still keeps the line.
    if (sequencial > 0) {
        sql += QStringLiteral(" AND C.Sequencial = ?");
        valores << sequencial;
    }
    sql += QStringLiteral(" ORDER BY C.Produto, C.Sequencial, C.Vendedor, C.Unitario");
    Result<data::Rows> r = db.select(sql, valores);
    if (!r)
        return r.error();
    QList<LinhaConsignada> linhas;
    while (r->next()) {
        LinhaConsignada l;
        l.sequencial = r->integer(0);
        l.data = data::dateOf(r->value(1));
        l.produto = r->integer(2);
        l.nome = r->text(3);
        l.referencia = r->text(4);
        l.qtde = r->number(5);
        l.vendedor = r->integer(6);
        l.nomeVendedor = r->text(7);
        l.unitario = r->number(8);
        l.marca = r->text(9);
        l.tamanho = r->text(10);
        l.cor = r->text(11);
        linhas << l;
    }
    return linhas;
}

Status moverConsignado(QList<LinhaConsignada> &origem, QList<LinhaConsignada> &destino, qint64 produto, qint64 vendedor,
                       double qtde, std::optional<double> unitario)
{
    // Takes the first match in list order; when no unit price is given, any price matches.
    int indice = -1;
    for (int i = 0; i < origem.size() && indice < 0; ++i) {
        const LinhaConsignada &l = origem[i];
        if (l.produto == produto && l.vendedor == vendedor
            && (!unitario || payment::centavos(l.unitario) == payment::centavos(*unitario)))
            indice = i;
    }
    if (indice < 0)
        return Error::of(kNaoConsignadoVendedor, Error::Kind::Refused);
    LinhaConsignada &fonte = origem[indice];
    // Zero or negative quantities are refused, as is anything more than half a thousandth above
    // the line's quantity. For example, with 2 consigned and 1.5 moved, the source keeps 0.5 and
    // the destination gains 1.5, merged into a line of the same origin when there is one.
    if (qtde <= 0 || qtde - fonte.qtde > 0.0005)
        return Error::of(kQtdeMaiorConsignada, Error::Kind::Refused);
    // Rounded to thousandths so that repeated partial moves do not leave a stray remainder.
    fonte.qtde = std::round((fonte.qtde - qtde) * 1000) / 1000;
    bool juntou = false;
    for (LinhaConsignada &d : destino) {
        if (d.mesmaOrigem(fonte)) {
            d.qtde += qtde;
            juntou = true;
            break;
        }
    }
    if (!juntou) {
        LinhaConsignada copia = fonte;
        copia.qtde = qtde;
        destino << copia;
    }
    // A line emptied completely, such as 1 of 1 moved, leaves the source list.
    if (mesmaQtde(fonte.qtde, 0))
        origem.removeAt(indice);
    return success();
}

void voltarConsignado(QList<LinhaConsignada> &origem, int indice, QList<LinhaConsignada> &destino)
{
    // An index outside the list does nothing.
    if (indice < 0 || indice >= origem.size())
        return;
    const LinhaConsignada linha = origem.takeAt(indice);
    for (LinhaConsignada &d : destino) {
        if (d.mesmaOrigem(linha)) {
            d.qtde += linha.qtde;
            return;
        }
    }
    destino << linha;
}

Status concluirConsignacao(data::Database &db, const ConclusaoConsignacao &c)
{
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    if (Status s = tx.lock(kTrava); !s)
        return s;
    // What was called up must still be there as it was.
    Result<QList<LinhaConsignada>> agora = consignadosDoCliente(db, c.cliente, c.sequencial);
    if (!agora)
        return agora.error();
    if (assinatura(*agora) != assinatura(c.lidas))
        return Error::of(kConsignacaoAlterada, Error::Kind::Conflict);
    if (Status s = registrar(db, QStringLiteral("Consignacao_Devolucao"), c.devolvidas, c.cliente, c.agora,
                             QStringLiteral("C_DevCon"));
        !s)
        return s;
    if (Status s = registrar(db, QStringLiteral("Consignacao_Venda"), c.vendidas, c.cliente, c.agora,
                             QStringLiteral("Consignação Vendida"));
        !s)
        return s;
    // Deletes exactly the set that was read: the customer's lines, narrowed to the consignment
    // when one was called up. The remaining lines then take their place, each with its own number.
    QString apagar = QStringLiteral("DELETE FROM Consignacao WHERE Cliente = ?");
    QVariantList valores{c.cliente};
    if (c.sequencial > 0) {
        apagar += QStringLiteral(" AND Sequencial = ?");
        valores << c.sequencial;
    }
    if (Status s = db.exec(apagar, valores); !s)
        return s;
    if (Status s = registrar(db, QStringLiteral("Consignacao"), c.restantes, c.cliente, c.agora, {}); !s)
        return s;
    return tx.commit();
}

} // namespace pdv::trocas
