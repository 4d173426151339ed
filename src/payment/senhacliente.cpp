/*
 * Shows a modal dialog that asks a customer's six-digit password and checks it against the
 * database through senhaClienteConfere. pedir clears the field, runs the dialog and returns
 * whether the check passed. conferir runs when the sixth digit is typed or when the field is left,
 * and only a match accepts the dialog. Cancel rejects it, leaving the result false.
 */
#include "payment/senhacliente.h"

#include "payment/crediariocliente.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/keys.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::payment {

namespace {
constexpr int kDigitos = 6;
}

SenhaCliente::SenhaCliente(shell::AppContext &ctx, qint64 cliente, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_cliente(cliente)
{
    setObjectName(QStringLiteral("SenhaCli"));
    setWindowTitle(kTitulo);
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Senha"), this));
    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName(QStringLiteral("txtSenha"));
    txtSenha->setEchoMode(QLineEdit::Password);
    txtSenha->setMaxLength(kDigitos);
    raiz->addWidget(txtSenha);
    raiz->addWidget(new QLabel(QStringLiteral("Senha com 6 digitos numéricos"), this));
    raiz->addWidget(new QLabel(QStringLiteral("Pressione <ESC> para sair"), this));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    raiz->addWidget(cmdCancelar);

    ui::Somente_Numeros(txtSenha);
    ui::Preparar_Campos(this);
    txtSenha->installEventFilter(this);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The sixth digit ends the entry.
    connect(txtSenha, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.size() == kDigitos)
            conferir();
    });
}

bool SenhaCliente::pedir()
{
    // Reset so that a repeated call on the same dialog starts out false.
    m_confere = false;
    txtSenha->clear();
    txtSenha->setFocus();
    exec();
    return m_confere;
}

void SenhaCliente::conferir()
{
    const QString senha = txtSenha->text();
    // m_conferindo stops re-entry: a message box shown here takes the focus, which raises FocusOut
    // and would call conferir again.
    if (senha.isEmpty() || m_conferindo)
        return;
    m_conferindo = true;
    // A shorter entry gets here only through leaving the field, since typing checks only at six
    // characters.
    if (senha.size() < kDigitos) {
        m_ctx.prompter->inform(kSeisDigitos);
        ui::Dar_Foco(txtSenha);
    } else {
        auto confere = senhaClienteConfere(*m_ctx.db, m_cliente, senha);
        if (!confere) {
            m_ctx.prompter->error(confere.message());
            ui::Dar_Foco(txtSenha);
        } else if (!*confere) {
            m_ctx.prompter->warn(kIncorreta);
            // Selected so that the next digits typed replace the wrong password.
            txtSenha->selectAll();
            ui::Dar_Foco(txtSenha);
        } else {
            m_confere = true;
            accept();
        }
    }
    m_conferindo = false;
}

bool SenhaCliente::eventFilter(QObject *watched, QEvent *event)
{
    // Checks on leaving only while the dialog is shown and not for a switch of window or a popup;
    // Deve_Validar has the final say.
    if (watched == txtSenha && event->type() == QEvent::FocusOut && isVisible()) {
        const auto razao = static_cast<QFocusEvent *>(event)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && ui::Deve_Validar(this, txtSenha))
            conferir();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::payment
