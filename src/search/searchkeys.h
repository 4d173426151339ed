#pragma once

// The search keys of code fields (Pesquisar_Cliente, Pesquisar_Produto):
// a typed letter opens the search window with that letter as its starting
// text, F2 opens it empty; the chosen code is typed into the field and the
// field is left with Tab, so the field's own lookup runs as if the code had
// been typed.
//
//   search::Pesquisar_Cliente(txtCliente, env, *ctx.prompter);
//   search::Pesquisar_Produto(txtProduto, env, *ctx.prompter, opcoes);

#include "search/searchservice.h"

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QObject;

namespace pdv {
class Prompter;
}

namespace pdv::search {

struct CodeFieldOptions {
    // Whether the field's searches are on now (a locked field, a blocked
    // sale, a setting that forbids product searches). Empty: always.
    std::function<bool()> ativo;
    // Whether a typed character opens the search (besides being a letter or
    // sign rather than a digit). Empty: every such character.
    std::function<bool(QChar)> abreCom;
    // On F2 the chosen code is typed into the field too.
    bool preencherNoF2 = true;
    // Instead of typing the code and Tab: the caller takes the chosen code.
    std::function<void(const QString &codigo)> escolhido;
};

// The request is built each time the window opens (the product columns are
// read from the database then). nullopt: no search (nothing configured).
using RequestFactory = std::function<std::optional<SearchRequest>()>;

// Installs the keys on the field; the returned object (a child of the
// field) is the key filter.
QObject *instalarPesquisa(QLineEdit *field, const SearchEnvironment &env, Prompter &prompter, RequestFactory request,
                          bool produto, CodeFieldOptions opcoes = {});

// Customer code fields.
QObject *Pesquisar_Cliente(QLineEdit *field, const SearchEnvironment &env, Prompter &prompter,
                           CodeFieldOptions opcoes = {});

// Product code fields: the starting text is the typed character followed by
// what the field holds.
QObject *Pesquisar_Produto(QLineEdit *field, const SearchEnvironment &env, Prompter &prompter,
                           CodeFieldOptions opcoes = {});

} // namespace pdv::search
