#pragma once

// Runs a search request with what the operator typed: the texts become
// accent-blind LIKE patterns bound as values, so quotes and SQL words typed
// into a search are only text. No widgets and no messages here: the window
// decides what to show from the outcome.

#include "data/configuracao.h"
#include "data/database.h"
#include "data/dbconfig.h"
#include "search/searchrequest.h"

#include <QList>
#include <QStringList>

namespace pdv::search {

// Where a search runs and what it reads its settings from.
struct SearchEnvironment {
    data::Database *db = nullptr; // the terminal's connection
    data::Configuracao *config = nullptr; // the session's configuration (may be switched off, see below)
    data::DbConfig servidor; // the back-office database
    int terminal = 1; // this terminal's row of Configuracoes_PDV
};

struct SearchOutcome {
    enum Kind { Found, NotFound, TooShort, Failed };
    Kind kind = NotFound;
    QList<QStringList> rows; // as the grid shows them
    QString error; // Failed: the driver's text
    int errorCode = 0; // Failed: the driver's number
    // The back-office database could not be opened: this terminal stopped
    // reading its stock (for this run and in its configuration row) and the
    // search ran on the terminal's database.
    bool serverUnreachable = false;
};

class SearchService {
public:
    explicit SearchService(SearchEnvironment env) : m_env(std::move(env)) {}

    // Searches `text` (and `text2` in the second fields). Texts shorter than
    // two characters (both of them) are TooShort. Inactive rows are left out
    // unless `includeInactive` or the request has no inactive column.
    SearchOutcome search(const SearchRequest &request, const QString &text, const QString &text2 = {},
                         bool includeInactive = false);

    // The statement and values a search runs (tests and the log).
    struct Statement {
        QString sql;
        QVariantList values;
    };
    Statement statement(const SearchRequest &request, const QString &text, const QString &text2,
                        bool includeInactive) const;

    // Whether the grid's stock column is hidden (Exibir_Estoque_Consulta "N"
    // on a router terminal).
    bool hidesStockColumn() const;

private:
    // The statement as it runs on `on` (the product index it may use).
    Statement statementOn(const data::Database *on, const SearchRequest &request, const QString &text,
                          const QString &text2, bool includeInactive) const;
    bool containsSearch() const;
    QString cell(const QVariant &value, SearchFormat format) const;

    SearchEnvironment m_env;
};

// The pattern of a text for one search kind: anywhere in the field
// (`contains`) or at its start.
QString searchPattern(const QString &text, bool contains);

} // namespace pdv::search
