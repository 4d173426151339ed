/*
 * Serves the price-check lookups over a borrowed database and configuration. Procurar_Produto
 * passes the typed text to procurar as a code, bar code or extra bar code. If that finds nothing
 * and a shop-specific bar code is configured, it cuts the internal code out of the text and looks
 * again. procurar builds the product query with its brand, colour and line joins and maps the
 * first row. estoque reads the depot's stock, on router terminals through a server connection
 * opened for each call. The texto functions format the prices for the screen. m_db and m_config
 * are references, so the objects passed to the constructor must outlive the service.
 */
#include "sale/precosservice.h"

#include "sale/clientecupom.h"
#include "ui/fields.h"

#include <memory>

namespace pdv::sale {

namespace {

QString money(double v)
{
    return ui::Formatar_Numero(v, 2);
}

// price, and " / " + the unit price when the package holds several units.
QString perUnit(double price, double units)
{
    // A package of 0 or 1 units shows only the price. A price of 12 for 6 units shows the price, "
    // / ", then 2.
    if (units == 0 || units == 1)
        return money(price);
    return money(price) + QStringLiteral(" / ") + money(price / units);
}

} // namespace

// The server settings are kept by value. The database and configuration are only referenced.
PrecosService::PrecosService(const data::Database &db, const data::Configuracao &config, data::DbConfig servidor)
    : m_db(db), m_config(config), m_servidor(std::move(servidor))
{
}

Result<std::optional<ProdutoPreco>> PrecosService::procurar(const QString &where, const QVariantList &values,
                                                            bool barras) const
{
    QString sql = QStringLiteral(
        "SELECT P.Nome AS Produto, P.Codigo_Barra, P.Preco_Desconto, P.Preco_Produto, P.Codigo, P.Referencia, "
        "P.Quantidade, P.Tamanho, C.Nome AS Cor, M.Nome AS Marca, L.Nome AS Linha "
        "FROM (((Produto P LEFT JOIN Marca M ON P.Marca = M.Codigo) "
        "LEFT JOIN Cores C ON P.Cor = C.Codigo) "
        "LEFT JOIN Linha L ON P.Linha = L.Codigo)");
    // The extra bar code table is joined only when the WHERE clause names PB.
    if (barras)
        sql += QStringLiteral(" LEFT JOIN Produto_Barra PB ON PB.Produto = P.Codigo");
    // The clause is appended as text, while its values are bound.
    sql += QStringLiteral(" WHERE ") + where;
    Result<data::Rows> rows = m_db.select(sql, values);
    if (!rows)
        return rows.error();
    // No match is an empty optional, not an error. Only the first row is read, even if the join
    // gives several.
    if (!rows->next())
        return std::optional<ProdutoPreco>();
    ProdutoPreco p;
    p.nome = rows->text(0);
    p.codigoBarra = rows->text(1);
    p.precoDesconto = rows->number(2);
    p.precoProduto = rows->number(3);
    p.codigo = rows->integer(4);
    p.referencia = rows->text(5);
    p.quantidade = rows->number(6);
    p.tamanho = rows->text(7);
    p.cor = rows->text(8);
    p.marca = rows->text(9);
    p.linha = rows->text(10);
    return std::optional<ProdutoPreco>(p);
}

Result<std::optional<ProdutoPreco>> PrecosService::Procurar_Produto(const QString &texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::optional<ProdutoPreco>();
    Result<std::optional<ProdutoPreco>> found = procurar(
        QStringLiteral("P.Codigo = ? OR P.Codigo_Barra = ? OR PB.Codigo_Barra = ?"), {codigoDigitado(t), t, t}, true);
    // An error or a hit ends the search here.
    if (!found || found->has_value())
        return found;

    // A shop-specific bar code carries the internal code inside it.
    if (!m_config.sim(QStringLiteral("Cod_Barras_Especifico"))
        || t.size() != m_config.inteiro(QStringLiteral("Cod_Barras_Especifico_Tamanho")))
        return found;
    const qint64 inicio = m_config.inteiro(QStringLiteral("Cod_Barras_Especifico_Inicio_Codigo"));
    const qint64 tamanho = m_config.inteiro(QStringLiteral("Cod_Barras_Especifico_Tam_Cod_Interno"));
    if (inicio < 1 || tamanho < 1)
        return found;
    // The start position is 1-based. With a start of 4 and a length of 4, "2001234567890" gives
    // "1234".
    const qint64 interno = codigoDigitado(t.mid(inicio - 1, tamanho));
    // A value of 0 means no internal code could be taken from the text.
    if (interno == 0)
        return found;
    // A lookup by code only, so the extra bar code join is left out.
    return procurar(QStringLiteral("P.Codigo = ?"), {interno}, false);
}

QString PrecosService::estoque(qint64 produto) const
{
    // The server connection is owned here and closes on return. Otherwise the service's own
    // database is used.
    std::unique_ptr<data::Database> servidor;
    const data::Database *db = &m_db;
    // The "Roteador" value counts as set when it reads "S" after trimming, in either case.
    if (m_config.valor(QStringLiteral("Roteador")).trimmed().toUpper() == QLatin1String("S")) {
        Result<std::unique_ptr<data::Database>> opened = data::Database::open(m_servidor);
        // Failing to connect and failing to read both show the same text.
        if (!opened)
            return kSemComunicacao;
        servidor = std::move(*opened);
        db = servidor.get();
    }
    Result<QVariant> qtde = db->scalar(QStringLiteral("SELECT Qtde FROM Estoque WHERE Deposito = ? AND Produto = ?"),
                                       {m_config.deposito(), produto});
    if (!qtde)
        return kSemComunicacao;
    // Rounded to whole units before formatting.
    return ui::Formatar_Numero(ui::Arredondar(data::numberOf(*qtde), 0), 0);
}

QString PrecosService::Tamanho_Produto(const QString &codigo) const
{
    const qint64 n = codigoDigitado(codigo);
    // Text that yields 0 is rejected unless it is literally "0". So "0" is a valid size code,
    // while blank text is not.
    if (codigo.trimmed().isEmpty() || (n == 0 && codigo.trimmed() != QLatin1String("0")))
        return {};
    Result<QVariant> d = m_db.scalar(QStringLiteral("SELECT Descricao FROM Tamanho WHERE Codigo = ?"), {n});
    // A failed read yields the empty text, the same as no description.
    return d ? data::textOf(*d) : QString();
}

Result<QList<TamanhoArtigo>> PrecosService::mesmoArtigo(const ProdutoPreco &produto) const
{
    QList<TamanhoArtigo> out;
    // Bar codes of 10 characters or fewer have no related sizes, so the list is empty.
    if (produto.codigoBarra.size() <= 10)
        return out;
    Result<data::Rows> rows =
        m_db.select(QStringLiteral("SELECT P.Codigo, P.Nome, P.Codigo_Barra, E.Qtde FROM Produto P "
                                   "LEFT JOIN Estoque E ON E.Produto = P.Codigo "
                                   "WHERE substr(P.Codigo_Barra, 2, 11) = ? AND P.Codigo <> ? ORDER BY P.Codigo_Barra"),
                    {produto.codigoBarra.mid(1, 11), produto.codigo});
    if (!rows)
        return rows.error();
    QStringList digitos;
    while (rows->next()) {
        TamanhoArtigo t;
        t.codigo = rows->integer(0);
        t.nome = rows->text(1);
        // The first character of the bar code is taken as the size code.
        digitos << rows->text(2).left(1);
        t.estoque = ui::Formatar_Numero(rows->number(3), m_config.Casas_Decimais_Qtde());
        out << t;
    }
    // The size names are read once the rows are all in: one statement at a
    // time on the connection.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].tamanho = QStringLiteral("(") + digitos.at(i) + QStringLiteral(") ") + Tamanho_Produto(digitos.at(i));
    return out;
}

double PrecosService::descontoAVista() const
{
    return m_config.numero(QStringLiteral("Desconto_A_Vista"));
}

QString PrecosService::textoPrecoVenda(const ProdutoPreco &p) const
{
    // Here only a package of more than 1 unit is split. A quantity of 0.5 shows the plain price.
    if (p.quantidade > 1)
        return money(p.precoProduto) + QStringLiteral(" / ") + money(p.precoProduto / p.quantidade);
    return money(p.precoProduto);
}

QString PrecosService::textoOferta(const ProdutoPreco &p) const
{
    // A promotional price of 0 means there is no offer.
    if (p.precoDesconto == 0)
        return QStringLiteral("Sem Oferta");
    return perUnit(p.precoDesconto, p.quantidade);
}

QString PrecosService::textoPrecoAVista(const ProdutoPreco &p) const
{
    const double desconto = descontoAVista();
    if (desconto == 0)
        return {};
    // A price of 100 with a 5 percent discount gives 95, which is then split per unit like the
    // other prices.
    return perUnit(p.precoProduto - p.precoProduto * desconto / 100, p.quantidade);
}

} // namespace pdv::sale
