#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace pdv::shell {

// The fields of the configuration screen: every column of the terminal's
// Configuracoes_PDV row that the screen edits, with its caption, kind and
// tab. The control of a column is named by its kind's prefix and the column
// ("chkGaveta", "txtNumero_PDV", "cboImpressora_Fiscal").
struct CampoConfig {
    enum class Tipo {
        Flag, // check box: "S" / "N"
        Texto, // one line of text
        Memo, // several lines of text
        Numero, // a number typed the Brazilian way
        Lista, // a fixed list; the stored value is the item's data
    };

    QString coluna;
    QString legenda;
    Tipo tipo = Tipo::Flag;
    QString aba;
    QList<QPair<QString, QVariant>> itens; // Lista: caption -> stored value
    int tamanho = 0; // Texto: most characters

    QString nomeControle() const;
};

// In the order the screen shows them, tab by tab.
const QList<CampoConfig> &camposConfiguracao();
QStringList abasConfiguracao();

} // namespace pdv::shell
