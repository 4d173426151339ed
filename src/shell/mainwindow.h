#pragma once

#include "shell/appcontext.h"
#include "shell/menumodel.h"
#include "shell/relogio.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace pdv::shell {

class Tela;

// The main window `MDI` ("PDV :: Vevizeruda"): the menu tree, the top bar
// (date, clock, blinking banner, exit images, F1 hint) and the area where
// every working screen opens as a child window.
//
// Each menu entry is a QAction whose objectName is the entry's control name
// ("mnuVenda"); choosing it runs what the ScreenRegistry holds for it. An
// entry with nothing registered is shown disabled.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Sets ctx.janela to itself. The registry (ctx.telas) must hold the
    // screens before the window is made; the shell's own entries ("Sair",
    // "Configurações", "Litragem do dia", "Ajuda") are added when missing.
    explicit MainWindow(AppContext &ctx, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppContext &contexto() const { return m_ctx; }
    MenuModel &menus() { return *m_menus; }
    QMdiArea *area() const { return m_area; }
    QAction *acao(const QString &entrada) const;

    // The load steps after the login; false when the program must end.
    bool carregar();

    // Opens a screen as a child window (Preparar_Tela included) and shows it.
    void abrirTela(Tela *tela);
    // Tela_Aberta: a screen (child window or top-level form) has this name.
    bool Tela_Aberta(const QString &nome) const;
    Tela *telaAberta(const QString &nome) const;
    QList<Tela *> telas() const;

    // Runs a menu entry as if the operator chose it; false when the entry is
    // missing, hidden or disabled, or has nothing to run.
    bool executarMenu(const QString &entrada);

    // The top bar and its hint box.
    void setBarraSuperiorVisivel(bool visivel);
    void esconderRotulo();
    // A child screen is closing (Fechar_Tela).
    void telaFechada(Tela *tela);

    // The clock's tick (every second).
    void tick();
    const Relogio &relogio() const { return m_relogio; }

    // "Sair" and the exit images end the program at once, without the
    // closing steps. Tests replace the way it ends.
    void setEncerrar(std::function<void()> encerrar) { m_encerrar = std::move(encerrar); }
    void encerrarAgora();

    // The entries the shell itself answers.
    static void registrarEntradasDoShell(ScreenRegistry &registry);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarMenus();
    void montarBarraSuperior();
    void atualizarEntrada(const QString &nome);
    void atualizarJanelas();
    void marcarSemTela();
    void descansarImagens();
    void aplicarFundo(const QString &arquivo);

    AppContext &m_ctx;
    MenuModel *m_menus = nullptr;
    QHash<QString, QAction *> m_acoes; // lower-case entry -> action (a menu's own action for menus)
    QMenu *m_janelas = nullptr;
    QMdiArea *m_area = nullptr;
    QFrame *m_barra = nullptr;
    QLabel *m_data = nullptr;
    QLabel *m_hora = nullptr;
    QLabel *m_banner = nullptr;
    QLabel *m_rotulo = nullptr;
    QLabel *m_fecha = nullptr;
    QLabel *m_abre = nullptr;
    QTimer *m_timer = nullptr;
    Relogio m_relogio;
    std::function<void()> m_encerrar;
};

} // namespace pdv::shell
