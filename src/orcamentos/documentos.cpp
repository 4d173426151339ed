/*
 * Reads the documents behind the search windows. tabelaDe maps each kind to its table and customer
 * column, and the queries splice only those fixed names; every other value is bound.
 * listarDocumentos filters a period and an optional customer. lerDocumento fills a FichaDocumento
 * from eight leading columns that fichaBase reads, plus columns of its own kind. detalheDocumento
 * joins the rows of one or two item queries. Each database failure is handed back unchanged, and
 * an unknown code gives an empty optional rather than an error.
 */
#include "orcamentos/documentos.h"

#include "data/values.h"
#include "sale/vendaespera.h"
#include "ui/datetext.h"
#include "ui/fields.h"

namespace pdv::orcamentos {

namespace {

// The table of each kind and the column of its customer code.
struct Tabela {
    QString nome;
    QString colunaCliente;
};

// Venda falls out of the switch to the final return, as would any value outside the enum.
Tabela tabelaDe(TipoDocumento tipo)
{
    switch (tipo) {
    case TipoDocumento::Orcamento:
        // The column names carry the alias the queries use: O for quotes and orders, V for sales.
        return {QStringLiteral("Orcamento"), QStringLiteral("O.Codigo_Cliente")};
    case TipoDocumento::OS:
        return {QStringLiteral("OS"), QStringLiteral("O.Codigo_Cliente")};
    case TipoDocumento::Venda:
        break;
    }
    return {QStringLiteral("Venda"), QStringLiteral("V.Cliente")};
}

// The name as the back office stores it (apostrophes turned), folded as
// the database folds the column.
QString padraoNome(const QString &nome)
{
    // Apostrophes are turned first, so the pattern is written as the stored names are.
    QString texto = ui::Trocar_Apostrofo(nome.trimmed());
    return ui::Padrao_Pesquisa(texto);
}

} // namespace

TextosDocumento textosDe(TipoDocumento tipo)
{
    // Each kind returns its three messages in the order listaVazia, naoCadastrado, selecione.
    switch (tipo) {
    case TipoDocumento::Orcamento:
        return {QStringLiteral("Não foram encontrados orçamentos neste periodo!"),
                QStringLiteral("Orçamento não cadastrado!"), QStringLiteral("Selecione um orçamento!")};
    case TipoDocumento::OS:
        return {QStringLiteral("Não foram encontradas OS neste periodo!"), QStringLiteral("OS não cadastrada!"),
                QStringLiteral("Selecione uma OS!")};
    case TipoDocumento::Venda:
        break;
    }
    return {QStringLiteral("Não foram encontradas vendas neste periodo!"), QStringLiteral("Venda não cadastrada!"),
            QStringLiteral("Selecione uma venda!")};
}

Result<Periodo> lerPeriodo(const QString &inicio, const QString &fim)
{
    // Both texts are parsed before any check; a bad start date is reported before a bad end date.
    // Equal dates are accepted as a one-day period.
    Periodo p{ui::lerData(inicio), ui::lerData(fim)};
    if (!p.inicio.isValid())
        return Error::of(kDataInicialErrada, Error::Kind::Refused);
    if (!p.fim.isValid())
        return Error::of(kDataFinalErrada, Error::Kind::Refused);
    if (p.inicio > p.fim)
        return Error::of(kDataInicialMaior, Error::Kind::Refused);
    return p;
}

std::optional<qint64> numeroDocumento(const QString &texto)
{
    // The rule of a held table's number: digits only, at most nine.
    return sale::numeroMesa(texto);
}

Result<QList<LinhaDocumento>> listarDocumentos(const data::Database &db, TipoDocumento tipo,
                                               const FiltroDocumentos &filtro)
{
    const Tabela t = tabelaDe(tipo);
    QString sql;
    // A half-open range: the whole last day, whatever time it holds.
    QVariantList valores{QDateTime(filtro.periodo.inicio, QTime(0, 0)),
                         QDateTime(filtro.periodo.fim.addDays(1), QTime(0, 0))};
    if (tipo == TipoDocumento::Venda) {
        sql = QStringLiteral("SELECT V.Codigo, V.Data, C.Nome, U.Abreviacao, V.Valor_Final FROM Venda V"
                             " LEFT JOIN Cliente C ON C.Codigo = V.Cliente"
                             " LEFT JOIN Usuario U ON U.Codigo = V.Vendedor"
                             " WHERE V.Data >= ? AND V.Data < ?");
    } else {
        // Quotes and orders whose Venda is null or 0 are unsold; sales are listed whether
        // cancelled or not.
        sql = QStringLiteral("SELECT O.Codigo, O.Data, O.Nome_Cliente, U.Abreviacao, O.Valor_Total FROM %1 O"
                             " LEFT JOIN Usuario U ON U.Codigo = O.Vendedor"
                             " WHERE O.Data >= ? AND O.Data < ? AND (O.Venda IS NULL OR O.Venda = 0)")
                  .arg(t.nome);
    }
    // A customer code wins over a name; a name is never applied to sales, so nomeCliente is
    // ignored for Venda.
    if (filtro.cliente > 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(t.colunaCliente);
        valores << filtro.cliente;
    } else if (tipo != TipoDocumento::Venda && !filtro.nomeCliente.trimmed().isEmpty()) {
        // Both sides are folded: the column by pdv_fold, the typed name by padraoNome.
        sql += QStringLiteral(" AND pdv_fold(O.Nome_Cliente) LIKE ?");
        valores << padraoNome(filtro.nomeCliente);
    }
    // Oldest first; rows with the same date keep code order.
    sql += tipo == TipoDocumento::Venda ? QStringLiteral(" ORDER BY V.Data, V.Codigo")
                                        : QStringLiteral(" ORDER BY O.Data, O.Codigo");
    Result<data::Rows> r = db.select(sql, valores);
    if (!r)
        return r.error();
    QList<LinhaDocumento> linhas;
    while (r->next())
        linhas << LinhaDocumento{r->integer(0), data::dateTimeOf(r->value(1)), r->text(2), r->text(3), r->number(4)};
    return linhas;
}

namespace {

QString linhaPagamento(const QString &legenda, double valor)
{
    // A zero or negative amount gives no line; otherwise the caption, the amount with two decimals
    // and a newline.
    return valor > 0 ? legenda + ui::Formatar_Numero(valor, 2) + QLatin1Char('\n') : QString();
}

// The columns every check query starts with: code, date, value, discount,
// customer code and name, seller code and abbreviation.
FichaDocumento fichaBase(const data::Rows &r)
{
    FichaDocumento f;
    // Every query that feeds this must list these eight columns first, in this order.
    f.codigo = r.integer(0);
    f.data = data::dateTimeOf(r.value(1));
    f.valor = r.number(2);
    f.desconto = r.number(3);
    f.cliente = r.integer(4);
    f.nomeCliente = r.text(5);
    f.vendedor = r.integer(6);
    f.abreviacao = r.text(7);
    return f;
}

Result<std::optional<FichaDocumento>> lerVenda(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> r = db.select(
        QStringLiteral("SELECT V.Codigo, V.Data, V.Valor_Final, V.Desconto, V.Cliente, C.Nome, V.Vendedor,"
                       " U.Abreviacao, V.Cancelada, V.Valor_Dinheiro, V.Valor_Cheque_Vista, V.Valor_Cheque_Prazo,"
                       " V.Valor_Cartao, V.Valor_Cliente, V.Valor_Ticket FROM Venda V"
                       " LEFT JOIN Cliente C ON C.Codigo = V.Cliente"
                       " LEFT JOIN Usuario U ON U.Codigo = V.Vendedor WHERE V.Codigo = ?"),
        {codigo});
    if (!r)
        return r.error();
    if (!r->next())
        return std::optional<FichaDocumento>();
    FichaDocumento f = fichaBase(*r);
    f.cancelada = r->text(8).trimmed().toUpper() == QLatin1String("S");
    // A sale paid only in cash with 10 gives one line: "Dinheiro: ", then 10 with two decimals,
    // with the trailing newline removed below.
    f.pagamento = linhaPagamento(QStringLiteral("Dinheiro: "), r->number(9))
        + linhaPagamento(QStringLiteral("Cheque a Vista: "), r->number(10))
        + linhaPagamento(QStringLiteral("Cheque a Prazo: "), r->number(11))
        + linhaPagamento(QStringLiteral("Catão: "), r->number(12))
        + linhaPagamento(QStringLiteral("A Prazo: "), r->number(13))
        + linhaPagamento(QStringLiteral("Ticket: "), r->number(14));
    // Only the last newline is removed; a sale with no amount above zero keeps an empty text.
    f.pagamento.chop(f.pagamento.endsWith(QLatin1Char('\n')) ? 1 : 0);
    return std::optional<FichaDocumento>(f);
}

} // namespace

Result<std::optional<FichaDocumento>> lerDocumento(const data::Database &db, TipoDocumento tipo, qint64 codigo)
{
    // Sales have their own query with the payment columns and no note or settling sale.
    if (tipo == TipoDocumento::Venda)
        return lerVenda(db, codigo);
    const Tabela t = tabelaDe(tipo);
    Result<data::Rows> r =
        db.select(QStringLiteral("SELECT O.Codigo, O.Data, O.Valor_Total, O.Desconto, O.Codigo_Cliente, O.Nome_Cliente,"
                                 " O.Vendedor, U.Abreviacao, O.Observacao, O.Venda FROM %1 O"
                                 " LEFT JOIN Usuario U ON U.Codigo = O.Vendedor WHERE O.Codigo = ?")
                      .arg(t.nome),
                  {codigo});
    if (!r)
        return r.error();
    if (!r->next())
        return std::optional<FichaDocumento>();
    FichaDocumento f = fichaBase(*r);
    // Columns 8 and 9 follow the eight shared ones: the note and the settling sale's code.
    f.observacao = r->text(8);
    f.venda = r->integer(9);
    // Only quotes have installments, read in installment order; a failure there fails the whole
    // read.
    if (tipo == TipoDocumento::Orcamento) {
        Result<data::Rows> p = db.select(QStringLiteral("SELECT Parcela, Vencimento, Valor FROM Orcamento_Pagamento"
                                                        " WHERE Orcamento = ? ORDER BY Parcela"),
                                         {codigo});
        if (!p)
            return p.error();
        while (p->next())
            f.parcelas << ParcelaDocumento{int(p->integer(0)), data::dateOf(p->value(1)), p->number(2)};
    }
    return std::optional<FichaDocumento>(f);
}

Result<bool> exigeResponsavel(const data::Database &db)
{
    Result<QVariant> v = db.scalar(QStringLiteral("SELECT Resp_Serv_Obrigar_Finalizar_Venda FROM Configuracoes_OS"));
    if (!v)
        return v.error();
    // "S" after trimming and upper-casing demands a responsible; any other text does not.
    return data::textOf(*v).trimmed().toUpper() == QLatin1String("S");
}

Result<bool> osSemResponsavel(const data::Database &db, qint64 os)
{
    // A service lacks its responsible when Vendedor is null or 0; one such service is enough for
    // true.
    Result<QVariant> v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OS_Servico WHERE OS = ?"
                                                  " AND (Vendedor IS NULL OR Vendedor = 0)"),
                                   {os});
    if (!v)
        return v.error();
    return data::integerOf(*v) > 0;
}

Result<QList<LinhaDetalhe>> detalheDocumento(const data::Database &db, TipoDocumento tipo, qint64 codigo)
{
    struct Parte {
        QString secao;
        QString sql;
    };
    QList<Parte> partes;
    // An order has two parts, services before products, each row tagged with its section. Only a
    // sale's items are ordered, by Item.
    switch (tipo) {
    case TipoDocumento::Orcamento:
        partes << Parte{QString(),
                        QStringLiteral("SELECT I.Produto, P.Nome, I.Valor, I.Quantidade, I.Valor_Total"
                                       " FROM Orcamento_Item I LEFT JOIN Produto P ON P.Codigo = I.Produto"
                                       " WHERE I.Orcamento = ?")};
        break;
    case TipoDocumento::OS:
        partes << Parte{QStringLiteral("Serviços"),
                        QStringLiteral("SELECT I.Servico, P.Nome, I.Valor, I.Quantidade, I.Total FROM OS_Servico I"
                                       " LEFT JOIN Produto P ON P.Codigo = I.Servico WHERE I.OS = ?")}
               << Parte{QStringLiteral("Produtos"),
                        QStringLiteral("SELECT I.Produto, P.Nome, I.Valor, I.Quantidade, I.Total FROM OS_Item I"
                                       " LEFT JOIN Produto P ON P.Codigo = I.Produto WHERE I.OS = ?")};
        break;
    case TipoDocumento::Venda:
        partes << Parte{QString(),
                        QStringLiteral("SELECT I.Produto, P.Nome, I.Valor_Unitario, I.Quantidade,"
                                       " I.Valor_Total FROM Venda_Item I"
                                       " LEFT JOIN Produto P ON P.Codigo = I.Produto"
                                       " WHERE I.Venda = ? ORDER BY I.Item")};
        break;
    }
    QList<LinhaDetalhe> linhas;
    for (const Parte &parte : partes) {
        // The first failing part returns its error and drops rows already read. Each query puts
        // code, name, unit price, quantity and total in the same positions.
        Result<data::Rows> r = db.select(parte.sql, {codigo});
        if (!r)
            return r.error();
        while (r->next())
            linhas << LinhaDetalhe{parte.secao, r->integer(0), r->text(1), r->number(2), r->number(3), r->number(4)};
    }
    return linhas;
}

} // namespace pdv::orcamentos
