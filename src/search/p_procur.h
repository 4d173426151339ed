#pragma once

// The search window (P_Procur, "Procurar") every code field opens to find a
// row by name: the caller hands it a SearchRequest, shows it modally and
// reads the chosen code.
//
//   search::P_Procur janela(env, search::customerSearch(), *ctx.prompter, this);
//   janela.setTextoInicial(QStringLiteral("J"));
//   if (janela.exec() == QDialog::Accepted)
//       codigo = janela.Procura_Resultado();
//
// or in one call: search::procurar(env, prompter, request, "J").

#include "search/searchservice.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv {
class Prompter;
}
namespace pdv::shell {
struct AppContext;
}

namespace pdv::search {

class P_Procur : public QDialog {
    Q_OBJECT
public:
    P_Procur(SearchEnvironment env, SearchRequest request, Prompter &prompter, QWidget *parent = nullptr);

    // The text the search field starts with; the cursor goes to its end.
    void setTextoInicial(const QString &texto);
    // Searches at once when the window first shows (with the starting text).
    void setFocoGrade(bool foco) { m_focoGrade = foco; }

    // The first column of the chosen row, trimmed; empty when nothing was
    // chosen ("&Voltar", Escape).
    QString Procura_Resultado() const { return m_resultado; }

    // Runs the search with the texts of the fields (Enter does this).
    void Pesquisar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void montarGrade();
    void escolher(int row);
    void voltar();
    void habilitar(bool on);
    void alternarInativos();

    SearchService m_service;
    SearchRequest m_request;
    Prompter &m_prompter;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_nome2 = nullptr;
    QTableWidget *m_grade = nullptr;
    QLabel *m_total = nullptr;
    QCheckBox *m_inativos = nullptr;
    QPushButton *m_voltar = nullptr;
    QString m_resultado;
    bool m_focoGrade = false;
    bool m_ativou = false;
};

// Where a screen's searches run: its connection, the session's
// configuration, the back-office database and this terminal.
SearchEnvironment ambientePesquisa(const shell::AppContext &ctx);

// Opens the window modally and returns the chosen code ("" when none).
QString procurar(const SearchEnvironment &env, Prompter &prompter, const SearchRequest &request,
                 const QString &textoInicial = {}, bool focoGrade = false, QWidget *parent = nullptr);

} // namespace pdv::search
