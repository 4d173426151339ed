#pragma once

#include "data/database.h"
#include "platform/prompter.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace pdv::help {

// The help window `frmAjuda` ("Ajuda"): shows a screen's help page, and in
// edit mode (Ctrl+F1) a formatting toolbar and a save button, so each shop
// can write its own pages.
//
// Controls: txtAjuda (the page), pctToolBar with the toggle buttons
// cmdFuncao_0..cmdFuncao_5 (Tag "b", "i", "u", "l", "c", "r"), cboTamanho
// (font sizes), cboCor (the colour; clicking opens a colour chooser),
// cmdGravar, lblNome_Tela, cmdMenu ("&Menu", Escape).
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    HelpWindow(data::Database &db, Prompter &prompter, QWidget *parent = nullptr);

    // Set by the caller before the window is shown.
    void setNome_Completo_Tela(const QString &caption) { m_nomeCompleto = caption; }
    void setNome_Tela(const QString &name) { m_nomeTela = name.toLower(); }
    void setDigitar(bool edit) { m_digitar = edit; }
    QString Nome_Tela() const { return m_nomeTela; }
    bool Digitar() const { return m_digitar; }

    // Reads the page and sets the window up for reading or editing. Done
    // once when the window is first shown; callers may do it earlier.
    void carregar();

    // The modified mark: the text box's tag "Modificou o texto".
    bool modificado() const;

    // Ctrl+S and the save button. False (and the error shown) when the
    // database refused the page; the previous page is then still stored.
    bool gravar();

    // "&Menu" and Escape: asks to save a changed page, then closes. A save
    // that fails keeps the window open so the text is not lost.
    void fechar();

    // The colour chooser (QColorDialog by default); tests replace it.
    using ColorChooser = std::function<std::optional<QColor>(const QColor &start, QWidget *parent)>;
    void setColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }

    // The font sizes offered.
    static QList<int> tamanhos();

    // Opens the window modally for a screen (Chamar_Ajuda).
    static void abrir(data::Database &db, Prompter &prompter, const QString &caption, const QString &name, bool edit,
                      QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void montar();
    void aplicarFuncao(const QString &tag);
    void aplicarTamanho(int index);
    void escolherCor();
    void acompanharSelecao();
    void mesclar(const QTextCharFormat &format);
    void mostrarCor(const QColor &color);

    data::Database &m_db;
    Prompter &m_prompter;
    QString m_nomeCompleto;
    QString m_nomeTela;
    bool m_digitar = false;
    bool m_carregado = false;
    bool m_atualizandoBarra = false;
    QColor m_cor = Qt::black;
    ColorChooser m_chooseColor;

    QTextEdit *m_texto = nullptr;
    QWidget *m_barra = nullptr;
    QList<QToolButton *> m_funcoes;
    QComboBox *m_tamanho = nullptr;
    QPushButton *m_corBotao = nullptr;
    QPushButton *m_gravar = nullptr;
    QLabel *m_nome = nullptr;
    QPushButton *m_menu = nullptr;
};

} // namespace pdv::help
