/*
 * Builds the SearchRequest descriptions the search window runs: column titles with widths in
 * twips, the select list, the FROM clause, the searched fields, the inactive column and the
 * ordering. Customer, seller and city requests are fixed. The product request is built from the
 * visible rows of Configuracao_Procura: each row's Nome_Banco becomes either a joined field or a
 * plain Produto column, the needed left joins are added in a fixed order, and two settings may add
 * Observacao to the searched fields. readsStock decides whether the stock column can appear.
 */
#include "search/searchrequest.h"

#include "data/codes.h"

#include <QSet>

namespace pdv::search {

namespace {

QString value(const data::Configuracao &config, const char *column)
{
    // Trimmed and upper-cased, so " s" counts as "S".
    return config.valor(QString::fromLatin1(column)).trimmed().toUpper();
}

// A product column of Configuracao_Procura: the names are the back office's
// data, so only plain identifiers are let into the select list.
bool plainIdentifier(const QString &name)
{
    // At most 60 characters, starting with a letter or underscore; isLetter admits non-ASCII
    // letters, so the unicode check below turns them away. A row failing this is skipped, title
    // and all.
    if (name.isEmpty() || name.size() > 60 || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    }
    return true;
}

struct Join {
    const char *word; // the Nome_Banco word that asks for it
    const char *field;
    const char *join;
};

// In the order the joins are written.
const Join kJoins[] = {
    {"Estoque", "E.Qtde", " Left Join Estoque E On E.Produto = P.Codigo"},
    {"Grupo", "G.Descricao", " Left Join Grupo_Produto G On G.Codigo = P.Grupo"},
    {"Taxa_Tributaria", "T.Nome", " Left Join Aliquota T On T.Codigo = P.Taxa_Tributaria"},
    {"Cor", "C.Nome", " Left Join Cores C On C.Codigo = P.Cor"},
    {"Marca", "M.Nome", " Left Join Marca M On M.Codigo = P.Marca"},
    {"Fabricante", "F.Razao_Social", " Left Join Fornecedor F On F.Codigo = P.Fabricante"},
};

} // namespace

bool readsStock(const data::Configuracao &config)
{
    // Either setting alone is enough to show stock.
    return value(config, "Ler_Estoque_Vevizeruda") == QLatin1String("S")
        || value(config, "Roteador") == QLatin1String("N");
}

SearchRequest customerSearch()
{
    SearchRequest r;
    r.kind = SearchKind::Customer;
    r.columns = {
        {QStringLiteral("Código"), 700},    {QStringLiteral("Nome"), 3900},     {QStringLiteral("Fantasia"), 3000},
        {QStringLiteral("Convênio"), 2000}, {QStringLiteral("Endereco"), 3500}, {QStringLiteral("Bairro"), 1900},
        {QStringLiteral("Cidade"), 2500},   {QStringLiteral("Telefone"), 3000},
    };
    r.select = QStringLiteral("Cl.Codigo, Cl.Nome, Cl.Nome_Fantasia, C.Descricao, Cl.Endereco, Cl.Bairro, "
                              "CI.Cidade || '/' || CI.Estado, Cl.Fone");
    r.from = QStringLiteral("(Cliente Cl Left Join Convenio C On C.Codigo = Cl.Convenio) "
                            "Left Join Cidade CI On CI.Codigo = Cl.Cidade");
    r.fields = {QStringLiteral("Cl.Nome"), QStringLiteral("Cl.Nome_Fantasia"), QStringLiteral("Cl.CPF"),
                QStringLiteral("Cl.Fone")};
    r.inactiveColumn = QStringLiteral("Cl.Inativo");
    r.orderBy = QStringLiteral("Cl.Nome Asc, Cl.Nome_Fantasia Asc");
    return r;
}

SearchRequest sellerSearch()
{
    SearchRequest r;
    r.columns = {{QStringLiteral("Código"), 700}, {QStringLiteral("Abreviação"), 1800}, {QStringLiteral("Nome"), 4500}};
    r.select = QStringLiteral("U.Codigo, U.Abreviacao, U.Nome");
    r.from = QStringLiteral("Usuario U");
    r.fields = {QStringLiteral("U.Abreviacao"), QStringLiteral("U.Nome")};
    // Dismissed employees sell no more.
    r.condition = QStringLiteral("(U.Demitido <> 'S' Or U.Demitido Is Null)");
    r.orderBy = QStringLiteral("U.Nome Asc");
    return r;
}

SearchRequest citySearch()
{
    SearchRequest r;
    r.columns = {{QStringLiteral("Código"), 700}, {QStringLiteral("Cidade"), 4000}, {QStringLiteral("UF"), 600}};
    r.select = QStringLiteral("CI.Codigo, CI.Cidade, CI.Estado");
    r.from = QStringLiteral("Cidade CI");
    r.fields = {QStringLiteral("CI.Cidade")};
    r.orderBy = QStringLiteral("CI.Cidade Asc, CI.Estado Asc");
    return r;
}

Result<std::optional<SearchRequest>> productSearch(const data::Database &db, const data::Configuracao &config)
{
    // Only rows with Aparecer = 'S' are read, in Ordem order, which becomes the column order.
    Result<data::Rows> rows = db.select(QStringLiteral(
        "SELECT Nome_Banco, Nome_Fantasia, Tamanho FROM Configuracao_Procura WHERE Aparecer = 'S' ORDER BY Ordem Asc"));
    if (!rows)
        return rows.error();

    const bool stock = readsStock(config);
    SearchRequest r;
    r.kind = SearchKind::Product;
    QStringList select;
    QSet<QString> used;
    while (rows->next()) {
        const QString name = rows->text(0).trimmed();
        const QString title = rows->text(1);
        SearchColumn column{title, int(rows->integer(2))};
        QString field;
        // Stock is recognised by the title, not by Nome_Banco.
        if (title.trimmed().compare(QLatin1String("Estoque"), Qt::CaseInsensitive) == 0) {
            // Without the stock column its title is left out too, so the
            // columns after it keep their titles.
            if (!stock)
                continue;
            field = QStringLiteral("E.Qtde");
            column.format = SearchFormat::Quantity;
            used.insert(QStringLiteral("Estoque"));
        } else {
            // The Estoque entry is skipped here, so a row named Estoque but titled otherwise falls
            // through to P.Estoque.
            for (const Join &j : kJoins) {
                if (QString::fromLatin1(j.word) != QLatin1String("Estoque")
                    && name.compare(QString::fromLatin1(j.word), Qt::CaseInsensitive) == 0) {
                    field = QString::fromLatin1(j.field);
                    used.insert(QString::fromLatin1(j.word));
                }
            }
            // Any other name is taken as a column of Produto; Preco_Produto alone is shown as
            // money, right-aligned.
            if (field.isEmpty()) {
                if (!plainIdentifier(name))
                    continue;
                field = QStringLiteral("P.") + name;
                if (name.compare(QLatin1String("Preco_Produto"), Qt::CaseInsensitive) == 0)
                    column.format = SearchFormat::Money;
            }
        }
        select << field;
        r.columns << column;
    }
    // No usable rows: no product search at all, which is not an error.
    if (select.isEmpty())
        return std::optional<SearchRequest>();

    // Each join nests the ones before it, as the back office's database
    // wants them: with n joins, n - 1 parentheses open after FROM.
    QStringList joins;
    // Joins follow kJoins order, not the order of the rows.
    for (const Join &j : kJoins) {
        if (used.contains(QString::fromLatin1(j.word)))
            joins << QString::fromLatin1(j.join);
    }
    // Worked: with Estoque and Grupo used, this gives "(Produto P Left Join Estoque E On ...) Left
    // Join Grupo_Produto G On ..."; one join gives no parenthesis, none gives just "Produto P".
    QString from = QString(qMax<qsizetype>(0, joins.size() - 1), QLatin1Char('(')) + QStringLiteral("Produto P");
    for (qsizetype i = 0; i < joins.size(); ++i)
        from += joins.at(i) + (i + 1 < joins.size() ? QStringLiteral(")") : QString());

    r.select = select.join(QStringLiteral(", "));
    r.from = from;
    r.fields = {QStringLiteral("P.Nome"), QStringLiteral("P.Referencia"), QStringLiteral("P.Codigo_Barra")};
    r.inactiveColumn = QStringLiteral("P.Inativo");
    r.orderBy = QStringLiteral("P.Nome Asc");
    r.backOffice = true;
    r.productIndex = true;

    // A failed read counts as the setting being off, not as an error.
    Result<QString> observacao =
        data::Ler_Configuracao(db, QStringLiteral("Configuracoes_Vevizeruda"), QStringLiteral("Pesquisar_Observacao"));
    if (observacao && observacao->trimmed().toUpper() == QLatin1String("S")) {
        r.fields2 = {QStringLiteral("P.Observacao")};
        // Only consulted when Observacao is searched; otherwise fields2Contains keeps its default.
        Result<QString> contains =
            data::Ler_Configuracao(db, QStringLiteral("Configuracoes_Vevizeruda"), QStringLiteral("Tela_Consulta"));
        r.fields2Contains = contains && contains->trimmed().toUpper() == QLatin1String("S");
    }
    return std::optional<SearchRequest>(r);
}

} // namespace pdv::search
