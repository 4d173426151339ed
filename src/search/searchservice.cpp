/*
 * Turns a SearchRequest and the typed texts into one SELECT with bound values, runs it, and
 * formats the rows for the grid. statementOn builds the WHERE parts and st.values together, part
 * by part, from the field groups, the inactive check and the fixed condition. search checks the
 * texts' length, picks the terminal's or the back office's connection, runs the statement, and
 * formats each cell through cell by its column's SearchFormat. Settings come through flag from a
 * configuration that may be null.
 */
#include "search/searchservice.h"

#include "data/pesquisaprodutos.h"
#include "data/values.h"
#include "ui/fields.h"

namespace pdv::search {

namespace {

// Returns the trimmed, upper-cased setting. A null config gives an empty string, so a test for "S"
// is false and a != "N" test passes.
QString flag(const data::Configuracao *config, const char *column)
{
    return config ? config->valor(QString::fromLatin1(column)).trimmed().toUpper() : QString();
}

// Searched fields compare as text, so a code or number column can be
// searched too (the fold function takes text on PostgreSQL).
QString group(const QStringList &fields, const QString &joiner)
{
    QStringList parts;
    for (const QString &f : fields)
        parts << QStringLiteral("pdv_fold(CAST(%1 AS VARCHAR(255))) LIKE ?").arg(f);
    // Each field adds one ? mark, so callers must bind the pattern once per field. For example,
    // {"P.Nome","P.Referencia"} joined with " OR " gives (pdv_fold(CAST(P.Nome AS VARCHAR(255)))
    // LIKE ? OR pdv_fold(CAST(P.Referencia AS VARCHAR(255))) LIKE ?). An empty list would give
    // "()", which is why callers check the list first.
    return QLatin1Char('(') + parts.join(joiner) + QLatin1Char(')');
}

} // namespace

QString searchPattern(const QString &text, bool contains)
{
    QString typed = text;
    const QString pattern = ui::Padrao_Pesquisa(typed); // "%...%"
    // mid(1) drops the pattern's first character, its leading %, so the match is anchored at the
    // field's start.
    return contains ? pattern : pattern.mid(1);
}

bool SearchService::containsSearch() const
{
    return flag(m_env.config, "Tela_Consulta") == QLatin1String("S");
}

bool SearchService::hidesStockColumn() const
{
    return flag(m_env.config, "Exibir_Estoque_Consulta") == QLatin1String("N")
        && flag(m_env.config, "Roteador") == QLatin1String("S");
}

SearchService::Statement SearchService::statement(const SearchRequest &request, const QString &text,
                                                  const QString &text2, bool includeInactive) const
{
    // This uses the terminal's connection, so the product-index filter is decided on that database
    // even where search would read the back office.
    return statementOn(m_env.db, request, text, text2, includeInactive);
}

SearchService::Statement SearchService::statementOn(const data::Database *on, const SearchRequest &request,
                                                    const QString &text, const QString &text2,
                                                    bool includeInactive) const
{
    Statement st;
    // Binding is by position: each part pushed onto where is followed at once by its values in
    // st.values, so the ? marks and the values stay in the same order.
    QStringList where;
    // A blank text asks nothing of its fields: a search by name alone must
    // not leave out the products that have no observation.
    if (!request.fields.isEmpty() && !text.trimmed().isEmpty()) {
        where << group(request.fields, QStringLiteral(" OR "));
        const QString p = searchPattern(text, containsSearch());
        for (qsizetype i = 0; i < request.fields.size(); ++i)
            st.values << p;
        // The index only narrows the rows the condition above is tried on.
        if (request.productIndex && on && data::padraoServidoPorTrigramas(p) && data::temPesquisaProdutos(*on)) {
            where << data::filtroPesquisaProdutos();
            // The same pattern is bound three more times for the index filter, which is added only
            // when the pattern suits trigrams and the connection has the index.
            st.values << p << p << p;
        }
    }
    if (request.hasSecondField() && !text2.trimmed().isEmpty()) {
        where << group(request.fields2, QStringLiteral(" AND "));
        const QString p = searchPattern(text2, request.fields2Contains);
        for (qsizetype i = 0; i < request.fields2.size(); ++i)
            st.values << p;
    }
    // NULL counts as active: in SQL, <> 'S' alone is not true for NULL, so the OR keeps rows whose
    // flag was never set.
    if (request.hasInactiveBox() && !includeInactive)
        where << QStringLiteral("(%1 <> 'S' OR %1 IS NULL)").arg(request.inactiveColumn);
    if (!request.condition.isEmpty()) {
        where << QLatin1Char('(') + request.condition + QLatin1Char(')');
        st.values << request.conditionValues;
    }

    st.sql = QStringLiteral("SELECT ") + request.select + QStringLiteral(" FROM ") + request.from;
    if (!where.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!request.orderBy.isEmpty())
        st.sql += QStringLiteral(" ORDER BY ") + request.orderBy;
    return st;
}

QString SearchService::cell(const QVariant &value, SearchFormat format) const
{
    // Without a configuration, money uses 2 decimals and quantities use 0.
    const int casasValor = m_env.config ? m_env.config->Casas_Decimais_Valor() : 2;
    const int casasQtde = m_env.config ? m_env.config->Casas_Decimais_Qtde() : 0;
    switch (format) {
    case SearchFormat::Money:
        return ui::Formatar_Numero(data::numberOf(value), casasValor);
    case SearchFormat::Quantity:
        // Quantities are blanked only when a configuration exists and says stock is not read.
        if (m_env.config && !readsStock(*m_env.config))
            return {};
        return ui::Formatar_Numero(data::numberOf(value), casasQtde);
    case SearchFormat::Date: {
        const QDate d = data::dateOf(value);
        // An invalid or null date gives an empty cell. Money and quantity cells get no leading
        // space.
        return d.isValid() ? QLatin1Char(' ') + d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case SearchFormat::Text:
        break;
    }
    return QLatin1Char(' ') + data::textOf(value);
}

SearchOutcome SearchService::search(const SearchRequest &request, const QString &text, const QString &text2,
                                    bool includeInactive)
{
    SearchOutcome out;
    // A search is TooShort only when the trimmed first text has fewer than two characters and no
    // second text can take its place. "a" with no second field stops here, but "a" with a second
    // text "xy" goes on and still matches "a" in the first fields.
    if (text.trimmed().size() < 2 && (!request.hasSecondField() || text2.trimmed().size() < 2)) {
        out.kind = SearchOutcome::TooShort;
        return out;
    }
    // Product searches read the back office's own stock when this terminal
    // is set to; a back office that cannot be reached switches that off.
    std::unique_ptr<data::Database> server;
    // server owns any back-office connection and is declared before the rows are read, so db,
    // which may point into it, stays valid through the select.
    const data::Database *db = m_env.db;
    // Both flags must be other than "N"; an empty or absent value counts as on.
    if (request.backOffice && m_env.config && flag(m_env.config, "Ler_Estoque_Vevizeruda") != QLatin1String("N")
        && flag(m_env.config, "Roteador") != QLatin1String("N")) {
        Result<std::unique_ptr<data::Database>> opened = data::Database::open(m_env.servidor);
        if (opened) {
            server = std::move(*opened);
            db = server.get();
        } else {
            out.serverUnreachable = true;
            m_env.config->set(QStringLiteral("Ler_Estoque_Vevizeruda"), QStringLiteral("N"));
            // The setting is switched off in the table too; should that fail,
            // the session's copy still keeps this run off the server.
            (void)m_env.db->exec(
                QStringLiteral("UPDATE Configuracoes_PDV SET Ler_Estoque_Vevizeruda = 'N' WHERE Numero_PDV = ?"),
                {m_env.terminal});
        }
    }

    const Statement st = statementOn(db, request, text, text2, includeInactive);
    Result<data::Rows> rows = db->select(st.sql, st.values);
    if (!rows) {
        out.kind = SearchOutcome::Failed;
        out.error = rows.message();
        out.errorCode = rows.error().code;
        return out;
    }
    while (rows->next()) {
        QStringList line;
        for (int j = 0; j < rows->columnCount(); ++j) {
            // Result columns beyond the request's column list are formatted as Text.
            const SearchFormat format = j < request.columns.size() ? request.columns.at(j).format : SearchFormat::Text;
            line << cell(rows->value(j), format);
        }
        out.rows << line;
    }
    out.kind = out.rows.isEmpty() ? SearchOutcome::NotFound : SearchOutcome::Found;
    return out;
}

} // namespace pdv::search
