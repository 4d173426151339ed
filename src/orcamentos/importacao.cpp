/*
 * Turns a quote, a service order or a set of pet-care attendances into sale items in two passes.
 * Each public function first checks the document and reads its rows from `docs` into plain Linha
 * records. comProdutos then looks every row's code up in the `terminal` catalogue and builds the
 * items. Any failure on the way returns an Error, whose kind iconeDe later maps to an icon, and no
 * partial list is ever returned.
 */
#include "orcamentos/importacao.h"

#include "data/values.h"
#include "sale/itemcatalogo.h"
#include "ui/fields.h"

namespace pdv::orcamentos {

namespace {

// One row of a document before its product is looked up.
struct Linha {
    // For order and attendance services this holds the service code, which is looked up as a
    // product code.
    qint64 produto = 0;
    QString nome; // the document's own name of the product
    double quantidade = 0;
    double unitario = 0;
    // A value above 1 is shown in the item's name; 0 or less becomes 1 on the item.
    double fator = 1;
    QString observacao;
    // Nonzero only for attendance rows, where it makes the row's own name win over the
    // catalogue's.
    qint64 atendimento = 0;
};

// Every product is looked up before anything is rung up: a document whose
// product was deleted or deactivated since is refused whole.
Result<QList<sale::ItemDocumento>> comProdutos(data::Database &terminal, const QList<Linha> &linhas)
{
    sale::ItemCatalogo catalogo(terminal);
    QList<sale::ItemDocumento> itens;
    for (const Linha &l : linhas) {
        Result<std::optional<sale::Produto>> p = catalogo.porCodigo(l.produto);
        // The first failure ends the loop and is returned, so callers get all the items or none.
        if (!p)
            return p.error();
        if (!p->has_value())
            return Error::of(kProdutoNaoCadastrado.arg(l.produto).arg(l.nome.trimmed()), Error::Kind::Refused);
        if ((*p)->inativo)
            return Error::of(kProdutoInativo.arg(l.produto).arg((*p)->nome), Error::Kind::Refused);
        sale::ItemDocumento i;
        i.produto = **p;
        // A service of an attendance is shown by the service's name.
        i.nome = l.atendimento > 0 && !l.nome.trimmed().isEmpty() ? l.nome.trimmed() : (*p)->nome;
        // For example, a factor of 12 appends two spaces and then the factor with two decimals in
        // parentheses; a factor of exactly 1 adds nothing.
        if (l.fator > 1)
            i.nome += QStringLiteral("  (") + ui::Formatar_Numero(l.fator, 2) + QLatin1Char(')');
        i.quantidade = l.quantidade;
        // Only the unit price is rounded to two places; quantity and factor are kept as read.
        i.unitario = ui::Arredondar(l.unitario, 2);
        i.fator = l.fator > 0 ? l.fator : 1;
        i.observacao = l.observacao.trimmed();
        i.atendimento = l.atendimento;
        itens << i;
    }
    return itens;
}

Error naoEncontrado(const QString &texto)
{
    return Error::of(texto, Error::Kind::NotFound);
}

Error vendido(const QString &texto)
{
    return Error::of(texto, Error::Kind::Conflict);
}

// The document's own row: unknown, sold, or ready to import.
Status conferirDocumento(const data::Database &docs, const QString &tabela, qint64 codigo, const QString &textoNao,
                         const QString &textoVendido)
{
    // The table name is pasted into the SQL text, so callers pass only fixed names; the code
    // itself is bound.
    Result<data::Rows> r = docs.select(QStringLiteral("SELECT Venda FROM %1 WHERE Codigo = ?").arg(tabela), {codigo});
    if (!r)
        return r.error();
    if (!r->next())
        return naoEncontrado(textoNao);
    // A positive Venda marks a document already turned into a sale.
    if (r->integer(0) > 0)
        return vendido(textoVendido);
    return success();
}

} // namespace

Icon iconeDe(const Error &e)
{
    switch (e.kind) {
    case Error::Kind::NotFound:
    case Error::Kind::Conflict:
        return Icon::Information;
    case Error::Kind::Refused:
        return Icon::Warning;
    // Every other kind, such as a failed query, falls here.
    default:
        return Icon::Critical;
    }
}

Result<DocumentoImportado> itensOrcamento(const data::Database &docs, data::Database &terminal, qint64 orcamento)
{
    if (Status s = conferirDocumento(docs, QStringLiteral("Orcamento"), orcamento, kOrcamentoNaoCadastrado,
                                     kOrcamentoJaVendido);
        !s)
        return s.error();
    Result<data::Rows> r = docs.select(QStringLiteral("SELECT Produto, Nome_Produto, Quantidade, Valor, Fator,"
                                                      " Observacao FROM Orcamento_Item WHERE Orcamento = ?"),
                                       {orcamento});
    if (!r)
        return r.error();
    QList<Linha> linhas;
    while (r->next())
        linhas << Linha{r->integer(0), r->text(1), r->number(2), r->number(3), r->number(4), r->text(5), 0};
    // A quote with no item rows is reported with the same text as a quote that does not exist.
    if (linhas.isEmpty())
        return naoEncontrado(kOrcamentoNaoCadastrado);
    Result<QList<sale::ItemDocumento>> itens = comProdutos(terminal, linhas);
    if (!itens)
        return itens.error();
    return DocumentoImportado{orcamento, *itens};
}

Result<DocumentoImportado> itensOS(const data::Database &docs, data::Database &terminal, qint64 os)
{
    if (Status s = conferirDocumento(docs, QStringLiteral("OS"), os, kOSNaoCadastrada, kOSJaVendida); !s)
        return s.error();
    QList<Linha> linhas;
    // Products come first, then services; both queries share one column layout, so one loop builds
    // both with factor 1 and no name.
    for (const QString &sql : {QStringLiteral("SELECT Produto, Quantidade, Valor FROM OS_Item WHERE OS = ?"),
                               QStringLiteral("SELECT Servico, Quantidade, Valor FROM OS_Servico WHERE OS = ?")}) {
        Result<data::Rows> r = docs.select(sql, {os});
        if (!r)
            return r.error();
        while (r->next())
            linhas << Linha{r->integer(0), QString(), r->number(1), r->number(2), 1, QString(), 0};
    }
    Result<QList<sale::ItemDocumento>> itens = comProdutos(terminal, linhas);
    if (!itens)
        return itens.error();
    return DocumentoImportado{os, *itens};
}

Result<DocumentoImportado> servicosAtendimentos(const data::Database &docs, data::Database &terminal,
                                                const QList<qint64> &atendimentos)
{
    QList<qint64> codigos;
    // Codes of 0 or less and repeats are dropped, so {5, 5, 0, 7} becomes {5, 7} and the
    // placeholders become "?,?".
    for (qint64 a : atendimentos)
        if (a > 0 && !codigos.contains(a))
            codigos << a;
    if (codigos.isEmpty())
        return naoEncontrado(kAtendimentoNaoCadastrado);
    // One bound placeholder per code keeps the values out of the SQL text.
    QStringList marcas;
    QVariantList valores;
    for (qint64 a : codigos) {
        marcas << QStringLiteral("?");
        valores << a;
    }
    Result<data::Rows> r = docs.select(QStringLiteral("SELECT A.Servico, S.Nome, A.Qtde, A.Valor, A.Atendimento,"
                                                      " A.Venda FROM Animais_Servicos A"
                                                      " INNER JOIN Servico S ON A.Servico = S.Codigo"
                                                      " WHERE A.Atendimento IN (%1)"
                                                      " ORDER BY A.Atendimento, A.Data, A.Codigo")
                                           .arg(marcas.join(QLatin1Char(','))),
                                       valores);
    if (!r)
        return r.error();
    QList<Linha> linhas;
    while (r->next()) {
        // A single paid service refuses the whole request, even when the other attendances are
        // unpaid.
        if (r->integer(5) > 0)
            return vendido(kAtendimentoPago);
        linhas << Linha{r->integer(0), r->text(1), r->number(2), r->number(3), 1, QString(), r->integer(4)};
    }
    if (linhas.isEmpty())
        return naoEncontrado(kAtendimentoNaoCadastrado);
    Result<QList<sale::ItemDocumento>> itens = comProdutos(terminal, linhas);
    if (!itens)
        return itens.error();
    // Attendances have no single document code, so 0 is returned.
    return DocumentoImportado{0, *itens};
}

} // namespace pdv::orcamentos
