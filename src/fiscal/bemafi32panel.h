#pragma once

// The logic of the panel "Painel de Controle BEMATECH" ("Configurações do
// arquivo BEMAFI32.INI"): which driver configuration file it shows, the
// information box, the tree of sections and parameters, changing one value
// in the file, and the download of the printer's memory (MFD).
//
//     auto panel = Bemafi32Panel::open(settings.bemafiIniCandidates);
//     if (!panel) { prompter.error(panel.message()); close the screen; }
//     prompter.inform(panel->informacao());
//     for (const auto &section : panel->arvore()) ...        // tree
//     // double-click on a parameter node:
//     if (auto v = prompter.askText(Bemafi32Panel::kPergunta, panel->tituloAlteracao(p), panel->valor(p)))
//         panel->alterar(p, *v);

#include "fiscal/fiscalresult.h"
#include "platform/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pdv::fiscal {

class BematechPrinter;

class Bemafi32Panel {
public:
    static inline const QString kPergunta = QStringLiteral("Informe o valor para esta configuração");

    struct Section {
        QString name;
        QStringList parameters;
    };
    struct Row {
        QString parameter;
        QString value;
    };

    // The first configuration file of the list that exists; NotFound with
    // "arquivo BEMAFI32.INI não encontrado" when none does.
    static Result<Bemafi32Panel> open(const QStringList &candidates);

    QString path() const { return m_path; }
    // The information box, one item per line (see .cpp for the lines).
    QString informacao() const;
    const QList<Section> &arvore() const { return m_tree; }
    // The hidden table of (parameter, value) pairs, in file order.
    const QList<Row> &tabela() const { return m_rows; }
    // The value of the first row whose parameter matches (any case).
    QString valor(const QString &parameter) const;
    QString tituloAlteracao(const QString &parameter) const
    {
        return QStringLiteral("Alterar configuração: ") + parameter;
    }
    // Rewrites every line of that parameter (any section, any case) with the
    // new value; the rest of the file is kept as it is. A value with a line
    // break is refused: it could add lines to the file.
    Status alterar(const QString &parameter, const QString &value);

    // "Download MFD" into the chosen folder ("Download.MFD").
    static FiscalResult downloadMfd(BematechPrinter &printer, const QString &folder);

private:
    Status load();

    QString m_path;
    QStringList m_lines;
    QList<Section> m_tree;
    QList<Row> m_rows;
};

} // namespace pdv::fiscal
