/*
 * A modal dialog that identifies a supervisor by abbreviation and password against the database,
 * and returns the supervisor's code through pedirSupervisor. A check starts when the password
 * reaches six characters or when focus leaves the password field; tentar does the lookup. The
 * m_tentando flag keeps a focus change during a message from starting a second check. When the
 * context has a password brake, it is told before each lookup and after each outcome.
 */
#include "shell/supervisordialog.h"

#include "data/database.h"
#include "data/terminalsettings.h"
#include "platform/prompter.h"
#include "shell/freiosenhas.h"
#include "shell/login.h"
#include "shell/loginfields.h"
#include "shell/tela.h"
#include "ui/keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace pdv::shell {

SupervisorDialog::SupervisorDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("I_Senha"));
    setWindowTitle(kLegendaInicial);
    setModal(true);
    auto *form = new QFormLayout(this);
    m_operador = novoCampoOperador(this);
    m_senha = novoCampoSenha(this);
    form->addRow(QStringLiteral("Operador:"), m_operador);
    form->addRow(QStringLiteral("Senha:"), m_senha);
    ui::Enter_Como_Tab(this);
    m_senha->installEventFilter(this);
    connect(m_senha, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A password of six or more characters submits at once, so a longer password that is
        // pasted in also submits.
        if (text.size() >= 6)
            tentar();
    });
    setMinimumWidth(360);
}

QString SupervisorDialog::pedirSupervisor(const QString &legenda)
{
    // Clearing the code and both fields first means a reused dialog never returns an earlier
    // supervisor's code or shows earlier typing.
    m_codigo.clear();
    m_operador->clear();
    m_senha->clear();
    setWindowTitle(legenda.isEmpty() ? kLegendaInicial : legenda);
    m_operador->setFocus();
    // exec blocks until tentar accepts or the dialog is rejected; reject clears m_codigo, so
    // abandoning returns "".
    exec();
    return m_codigo;
}

void SupervisorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Centralizar_Tela(this);
    m_operador->setFocus();
}

bool SupervisorDialog::tentar()
{
    if (m_tentando)
        return false;
    // The operator is checked before the password, so an empty operator gives the warning even
    // when a password was typed. m_tentando brackets the warning so the event filter ignores the
    // focus change it causes.
    if (m_operador->text().trimmed().isEmpty()) {
        m_tentando = true;
        m_ctx.prompter->warn(kInformeOperador);
        m_operador->setFocus();
        m_tentando = false;
        return false;
    }
    // An empty password returns quietly, with no message and nothing counted by the brake.
    if (m_senha->text().isEmpty())
        return false;
    m_tentando = true;
    if (m_ctx.freio)
        m_ctx.freio->antesDeConferir();
    Result<std::optional<UsuarioEncontrado>> u =
        procurarUsuario(*m_ctx.db, m_operador->text().trimmed().toUpper(), m_senha->text());
    // A dismissed employee authorises nothing.
    const bool achou = u && u->has_value() && !(*u)->demitido;
    // A database failure shows its own message and is not counted as a wrong guess. Only a lookup
    // that ran and found nobody, or found a dismissed user, calls errou.
    if (!achou) {
        if (!u) {
            m_ctx.prompter->error(u.message());
        } else {
            if (m_ctx.freio)
                m_ctx.freio->errou();
            m_ctx.prompter->error(kNaoCadastrado);
        }
        m_senha->clear();
        m_senha->setFocus();
        m_tentando = false;
        return false;
    }
    if (m_ctx.freio)
        m_ctx.freio->acertou();
    // The code is stored before accept, so pedirSupervisor returns it once exec ends.
    m_codigo = QString::number((*u)->codigo);
    m_tentando = false;
    accept();
    return true;
}

void SupervisorDialog::reject()
{
    m_codigo.clear();
    QDialog::reject();
}

void SupervisorDialog::keyPressEvent(QKeyEvent *event)
{
    // F1 with only the keypad modifier still counts as a plain F1.
    if (event->key() == Qt::Key_F1 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        m_ctx.abrirArquivoExterno(m_ctx.settings->pathHelp() + QStringLiteral("I_Senha.htm"));
        return;
    }
    QDialog::keyPressEvent(event); // Escape: no supervisor
}

bool SupervisorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_senha && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus that is lost to another window or to a popup does not count as leaving the field.
        // A check that is already running also ignores the focus change.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_tentando)
            return false;
        // Going back to the operator field is not a submission.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The call is queued so it runs after the focus has moved; only then does
                // focusWidget show whether focus went to the operator field. The dialog must also
                // still be visible and the password must not be empty.
                if (QApplication::focusWidget() != m_operador && isVisible() && !m_senha->text().isEmpty())
                    tentar();
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::shell
