/*
 * The login dialog. Two fields feed tentar, which checks the typed values, applies the shared
 * wrong-password delay, fills the session on success and accepts the dialog. Three things start
 * tentar: the sixth digit typed, and the password field losing the focus with six digits. The
 * event filter covers that focus-out, the help hint and the exit image. A timer makes the help
 * hint blink.
 */
#include "shell/loginwindow.h"

#include "data/database.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/freiosenhas.h"
#include "shell/loginfields.h"
#include "shell/tela.h"
#include "ui/keys.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::shell {

LoginWindow::LoginWindow(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    // The object name also serves as the help key: ajuda passes "menu".
    setObjectName(QStringLiteral("Menu"));
    setWindowTitle(QStringLiteral("PDV :: Vevizeruda - Identificação do Operador"));

    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Identifique-se para entrar no sistema"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    layout->addWidget(titulo);

    auto *form = new QFormLayout;
    m_operador = novoCampoOperador(this);
    m_senha = novoCampoSenha(this);
    form->addRow(QStringLiteral("Operador:"), m_operador);
    form->addRow(QStringLiteral("Senha:"), m_senha);
    layout->addLayout(form);

    auto *baixo = new QHBoxLayout;
    m_dica = new QLabel(kDicaAjuda, this);
    m_dica->setObjectName(QStringLiteral("lblAjuda"));
    m_dica->setCursor(Qt::PointingHandCursor);
    m_dica->installEventFilter(this);
    baixo->addWidget(m_dica, 1);
    m_rotuloSaida = new QLabel(QStringLiteral("Saída"), this);
    m_rotuloSaida->setObjectName(QStringLiteral("lblSaida"));
    QSizePolicy sp = m_rotuloSaida->sizePolicy();
    // The "Saída" label keeps its space while hidden, so the bottom row does not shift when the
    // pointer moves over the exit image.
    sp.setRetainSizeWhenHidden(true);
    m_rotuloSaida->setSizePolicy(sp);
    m_rotuloSaida->hide();
    baixo->addWidget(m_rotuloSaida);
    m_sair = new QLabel(this);
    m_sair->setObjectName(QStringLiteral("imgSaida"));
    m_sair->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(24, 24));
    m_sair->setCursor(Qt::PointingHandCursor);
    m_sair->installEventFilter(this);
    baixo->addWidget(m_sair);
    layout->addLayout(baixo);

    ui::Enter_Como_Tab(this);
    // The filter watches the password for FocusOut, so leaving it with six digits also logs in.
    m_senha->installEventFilter(this);
    connect(m_senha, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The sixth digit completes the login.
        if (text.size() >= 6)
            tentar();
    });

    // Every 700 ms the hint switches between blue and red.
    m_piscar = new QTimer(this);
    m_piscar->setInterval(700);
    connect(m_piscar, &QTimer::timeout, this, &LoginWindow::piscar);
    m_piscar->start();
    // Called once now so the hint has a colour before the first tick.
    piscar();
    // Fixed size, at least 380 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

void LoginWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred after the base class has shown the window, when its final size is known.
    Centralizar_Tela(this);
}

void LoginWindow::preencherManutencao()
{
    m_operador->setText(kAbreviacaoManutencao);
    m_senha->clear();
    m_senha->setFocus();
}

void LoginWindow::piscar()
{
    m_dica->setStyleSheet(m_azul ? QStringLiteral("QLabel { color: blue; }")
                                 : QStringLiteral("QLabel { color: red; }"));
    m_azul = !m_azul;
}

bool LoginWindow::tentar()
{
    // m_tentando stops a second check starting while one runs, for example the queued focus-out
    // try arriving during a message box. An accepted window is never checked again.
    if (m_tentando || result() == QDialog::Accepted)
        return false;
    m_tentando = true;
    // Only a whole password is checked, so only a whole one waits.
    if (m_ctx.freio && m_senha->text().size() >= 6)
        m_ctx.freio->antesDeConferir();
    const Login l = autenticar(*m_ctx.db, m_ctx.settings->maintenanceSecret(), m_ctx.clock->today(), m_operador->text(),
                               m_senha->text());
    m_login = l;
    bool entrou = false;
    switch (l.resultado) {
    case ResultadoLogin::Incompleto:
        break;
    case ResultadoLogin::Operador:
    case ResultadoLogin::Manutencao:
        // Only a successful login resets the shared delay counter.
        registrarLogin(*m_ctx.sessao, l);
        if (m_ctx.freio)
            m_ctx.freio->acertou();
        entrou = true;
        break;
    case ResultadoLogin::NaoEncontrado:
    case ResultadoLogin::Demitido:
    case ResultadoLogin::Erro:
        // Only an unknown user or a wrong password counts as a wrong try. A dismissed user or a
        // database error adds no delay.
        if (l.resultado == ResultadoLogin::NaoEncontrado && m_ctx.freio)
            m_ctx.freio->errou();
        if (l.resultado == ResultadoLogin::NaoEncontrado)
            m_ctx.prompter->error(kSenhaErrada);
        else if (l.resultado == ResultadoLogin::Demitido)
            m_ctx.prompter->inform(kUsuarioDemitido);
        else
            m_ctx.prompter->error(l.erro);
        // The password is cleared before the focus moves. The FocusOut that setFocus causes then
        // finds fewer than six digits and queues no new try.
        m_senha->clear();
        m_operador->setFocus();
        break;
    }
    // The guard is released before accept(). After that, the Accepted result alone blocks further
    // tries.
    m_tentando = false;
    if (entrou)
        accept();
    return entrou;
}

void LoginWindow::ajuda()
{
    focusNextChild();
    m_ctx.ajuda(this, windowTitle(), objectName().toLower(), false);
}

void LoginWindow::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // F1 opens the help only with no modifier besides the keypad flag, so Shift+F1 and the like
    // reach the dialog.
    if (event->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
        ajuda();
        return;
    }
    if (event->key() == Qt::Key_F3 && mods == Qt::ControlModifier) {
        // The day's maintenance code is never shown here: the technician
        // reads it with the administration tool.
        m_ctx.prompter->inform(QStringLiteral("O código de manutenção é fornecido pelo técnico responsável."),
                               QStringLiteral("Aviso!"));
        return;
    }
    QDialog::keyPressEvent(event); // Escape rejects: the program ends
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_senha && event->type() == QEvent::FocusOut) {
        // Losing the focus to another window or to a popup does not try a login. Only moving
        // within the dialog does.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the password with six digits logs in; fewer does nothing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_senha->text().size() >= 6)
            QMetaObject::invokeMethod(
                this, [this] { tentar(); }, Qt::QueuedConnection);
    } else if (watched == m_dica && event->type() == QEvent::MouseButtonRelease) {
        ajuda();
        // Returning true keeps the click from reaching the label.
        return true;
    } else if (watched == m_sair) {
        // Hovering the exit image shows its "Saída" caption, and leaving hides it again.
        if (event->type() == QEvent::Enter)
            m_rotuloSaida->show();
        else if (event->type() == QEvent::Leave)
            m_rotuloSaida->hide();
        else if (event->type() == QEvent::MouseButtonRelease) {
            // A click on the exit image rejects the dialog, just as Escape does.
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::shell
