/*
 * Builds the two login fields shared by the login window and the supervisor dialog. Each sets its
 * length limit and input filters, and both get the select-text behaviour from ui.
 */
#include "shell/loginfields.h"

#include "ui/keys.h"

#include <QLineEdit>

namespace pdv::shell {

QLineEdit *novoCampoOperador(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("txtOperador"));
    e->setMaxLength(15);
    // textEdited fires only for user edits, so the setText below does not call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end. Putting back the old position lets the user keep
        // typing in the middle of the name.
        const int pos = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(pos);
    });
    ui::Selecionar_Texto(e);
    return e;
}

QLineEdit *novoCampoSenha(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("txtSenha"));
    e->setMaxLength(6);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    e->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    ui::Somente_Numeros(e);
    ui::Selecionar_Texto(e);
    return e;
}

} // namespace pdv::shell
