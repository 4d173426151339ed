#pragma once

// What a search by name asks for: the rows to read, the columns to show and
// the fields the typed text is compared with. Every piece of SQL here is the
// program's own text; what the operator types is bound when the search runs
// (searchservice.h), never pasted into it.

#include "data/configuracao.h"
#include "data/database.h"
#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace pdv::search {

// How a column's values are written in the grid.
enum class SearchFormat {
    Text, // " " + the value, as the grid always showed it
    Money, // Casas_Decimais_Valor decimals
    Quantity, // Casas_Decimais_Qtde decimals, only where the stock is read (else empty)
    Date, // dd/mm/yyyy
};

struct SearchColumn {
    QString title;
    int width = 0; // twips (15 per pixel); 0 hides the column
    SearchFormat format = SearchFormat::Text;
};

// Which of the program's standard searches a request is: the window offers
// "F3 - Considerar Inativos" for products and customers only.
enum class SearchKind { Other, Product, Customer };

struct SearchRequest {
    SearchKind kind = SearchKind::Other;
    QList<SearchColumn> columns;
    // The select list; its first field is the code handed back.
    QString select;
    // The FROM part (tables and joins).
    QString from;
    // Fields the first text is compared with (any of them matches).
    QStringList fields;
    // Fields the second text is compared with (all of them must match);
    // empty: the window has no second field.
    QStringList fields2;
    // Whether the second text is searched anywhere in the field (the back
    // office's own Tela_Consulta) rather than at its start.
    bool fields2Contains = false;
    // The column that marks an inactive row ("P.Inativo", "Cl.Inativo");
    // empty: no inactive check box.
    QString inactiveColumn;
    // An extra fixed condition and its bound values, ANDed to the search.
    QString condition;
    QVariantList conditionValues;
    QString orderBy;
    // Read from the back-office database when this terminal reads the
    // back office's stock (product searches).
    bool backOffice = false;
    // The fields are Produto's Nome, Referencia and Codigo_Barra (alias P),
    // which the product search index narrows (data/pesquisaprodutos.h).
    bool productIndex = false;

    bool hasInactiveBox() const { return !inactiveColumn.isEmpty(); }
    bool hasSecondField() const { return !fields2.isEmpty(); }
};

// The customer search of every customer code field.
SearchRequest customerSearch();

// The product search: its columns come from Configuracao_Procura (rows with
// Aparecer 'S', by Ordem). nullopt when no column is configured: there is
// then no product search. `config` tells whether the stock is read
// (Ler_Estoque_Vevizeruda "S" or Roteador "N") and whether the observation
// is searched as well (back office's Pesquisar_Observacao and Tela_Consulta,
// read from Configuracoes_Vevizeruda).
Result<std::optional<SearchRequest>> productSearch(const data::Database &db, const data::Configuracao &config);

// Sellers (operators) by abbreviation or name.
SearchRequest sellerSearch();

// Cities by name.
SearchRequest citySearch();

// Whether this terminal reads stock quantities in searches.
bool readsStock(const data::Configuracao &config);

} // namespace pdv::search
