#pragma once

// "Painel de Controle BEMATECH" (Bemafi32, mnuBemafi32, Ctrl+I): the
// Bematech driver's configuration file ("Configurações do arquivo
// BEMAFI32.INI") as a tree of sections and parameters, with the hidden
// table of (Parâmetro, Valor); a double click on a parameter asks its new
// value and rewrites the file; "Download MFD" saves the printer's memory
// into a folder the operator chooses.
//
// abrir() shows the file's information box and makes the screen; with no
// configuration file it says so ("arquivo BEMAFI32.INI não encontrado")
// and gives no screen.

#include "fiscal/bemafi32panel.h"
#include "shell/tela.h"

#include <functional>

class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace pdv::fiscal {
class FiscalSession;
}

namespace pdv::fiscalui {

class Bemafi32Tela : public shell::Tela {
    Q_OBJECT
public:
    static inline const QString kTituloPasta = QStringLiteral("Selecione a Pasta");

    Bemafi32Tela(shell::AppContext &ctx, fiscal::FiscalSession &sessao, fiscal::Bemafi32Panel painel,
                 QWidget *parent = nullptr);

    // The registered entry's factory (null when there is nothing to show).
    static shell::Tela *abrir(shell::AppContext &ctx, fiscal::FiscalSession &sessao);

    QTreeWidget *arvore() const { return m_arvore; }
    QTableWidget *tabela() const { return m_tabela; }
    QPushButton *cmdDownload() const { return m_download; }
    const fiscal::Bemafi32Panel &painel() const { return m_painel; }

    // Double click on a node: a parameter gets its new value.
    void alterar(QTreeWidgetItem *item);
    // "Download MFD".
    fiscal::FiscalResult downloadMfd();

    // The folder chooser (a folder, or "" when cancelled); tests replace it.
    std::function<QString(QWidget *parent, const QString &titulo)> escolherPasta;

private:
    void preencher();

    fiscal::FiscalSession &m_sessao;
    fiscal::Bemafi32Panel m_painel;
    QTreeWidget *m_arvore = nullptr;
    QTableWidget *m_tabela = nullptr;
    QPushButton *m_download = nullptr;
};

// The folder chooser of the program (the only place that opens one).
QString escolherPastaDoSistema(QWidget *parent, const QString &titulo);

} // namespace pdv::fiscalui
