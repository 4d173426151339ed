#pragma once

#include "shell/appcontext.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

class QKeyEvent;
class QVBoxLayout;
class QPushButton;

namespace pdv::shell {

// The fixed name every screen gives its main frame (Centralizar_Tela and
// Preparar_Tela give it bold blue text).
inline const QString kMolduraPrincipal = QStringLiteral("fraPrincipal");

// The base of every working screen of the main window. A screen derives
// from it, builds its fields, places cmdMenu() in its layout, and is opened
// with MainWindow::abrirTela (usually from its menu entry through the
// ScreenRegistry). By construction it then has:
//  - Preparar_Tela: its menu entry ("mnu" + name) disabled while it is
//    open, placed at the top left of the main window's area and shrunk to
//    fit it, the main frame and the "&Menu" button styled, cmdGravar,
//    cmdAlterar and cmdExcluir disabled, Enter moving to the next field and
//    text fields selecting their text on focus;
//  - key preview: teclaPressionada() sees every key before the fields;
//    F1 opens the screen's help page, Ctrl+F1 edits it; Escape presses
//    "&Menu";
//  - Fechar_Tela ("&Menu", Escape, the window's close box): the menu entry
//    gets back the state it had before the screen opened.
class Tela : public QWidget {
    Q_OBJECT
public:
    // `nome` is the screen's name (its objectName; the help page key is its
    // lower case; its menu entry is "mnu" + nome); `legenda` its caption.
    Tela(AppContext &ctx, const QString &nome, const QString &legenda, QWidget *parent = nullptr);
    ~Tela() override;

    AppContext &contexto() const { return m_ctx; }
    QString nomeTela() const { return objectName(); }

    // The menu entry the screen disables while open: "mnu" + name unless
    // set otherwise (before the screen is opened).
    QString entradaMenu() const;
    void setEntradaMenu(const QString &entrada) { m_entradaMenu = entrada; }

    // The "&Menu" button (Tag "Abandonar"): Escape presses it; it closes
    // the screen. Screens place it in their layout; "&Voltar" screens
    // change its caption after Preparar_Tela.
    QPushButton *cmdMenu() const { return m_cmdMenu; }

    // Done by MainWindow::abrirTela; a screen shown on its own (a test, a
    // modal window) calls it once its fields exist.
    void Preparar_Tela();
    bool preparada() const { return m_preparada; }

    // Closes the screen (through its window in the main window's area).
    // A screen may refuse in podeFechar().
    void Fechar_Tela();

    // The screen's main frame (kMolduraPrincipal) filling the screen, in
    // the screen's own vertical layout; the frame's layout comes back for
    // the fields. Call once, from the constructor.
    QVBoxLayout *montarMoldura();

    // F1 (Ctrl+F1 when `editar`): the screen's help page.
    void Chamar_Ajuda(bool editar);

protected:
    // Key preview: every key pressed in the screen's fields comes here
    // first; true consumes it. The base handles F1, Ctrl+F1 and Escape:
    // derived screens handle their own keys and then call the base.
    virtual bool teclaPressionada(QKeyEvent *event);

    // Keys that the main menu also uses as shortcuts (F3, Ctrl+T...) reach
    // the screen only when it claims them here.
    virtual bool reservaTecla(const QKeyEvent *event) const;

    // Asked before the screen closes; false keeps it open (a sale still
    // on screen).
    virtual bool podeFechar() { return true; }

    void closeEvent(QCloseEvent *event) override;

private:
    friend class TelaKeyFilter;
    bool filtrarTecla(QObject *watched, QEvent *event);
    void restaurarMenu();

    AppContext &m_ctx;
    QString m_entradaMenu;
    QPushButton *m_cmdMenu = nullptr;
    bool m_preparada = false;
    bool m_bloqueouMenu = false;
    bool m_fechando = false;
};

// Places a window in the centre of the screen; a screen's main frame
// (kMolduraPrincipal) instead gets Top = 80, bold blue text.
void Centralizar_Tela(QWidget *janela);

// Scales a screen laid out for 800 x 600 to the given screen size (the
// primary screen's when empty): positions and sizes of freely placed
// controls, fonts by the mean factor, grid column widths by the horizontal
// factor, combo boxes keep their height; then the screen itself.
void Ajustar_Resolucao(QWidget *tela, QSize tamanhoTela = {});

// Only the grids' column widths, by the horizontal factor.
void Ajustar_Grades(QWidget *tela, QSize tamanhoTela = {});

} // namespace pdv::shell
