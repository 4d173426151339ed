#pragma once

#include "shell/appcontext.h"
#include "shell/permissions.h"

#include <QDialog>

class QLineEdit;

namespace pdv::shell {

// The supervisor dialog `I_Senha`: a user with the right to a protected
// operation types an abbreviation and password on the spot. The sixth digit
// (or leaving the password, unless going back to the operator) checks them;
// a dismissed user counts as not found. Escape abandons (no supervisor).
// F1 opens the dialog's help page (PathHelp + "I_Senha.htm").
class SupervisorDialog : public QDialog, public SupervisorPrompt {
    Q_OBJECT
public:
    explicit SupervisorDialog(AppContext &ctx, QWidget *parent = nullptr);

    // Shows the dialog modally with the caption; the supervisor's code, or
    // "" when abandoned.
    QString pedirSupervisor(const QString &legenda) override;

    // Checks what was typed; true when a supervisor was identified.
    bool tentar();
    QString codigo() const { return m_codigo; }

    QLineEdit *campoOperador() const { return m_operador; }
    QLineEdit *campoSenha() const { return m_senha; }

    static inline const QString kLegendaInicial = QStringLiteral("Informar senha com privilégios suficientes ...");
    static inline const QString kInformeOperador = QStringLiteral("Informe o OPERADOR !!!");
    static inline const QString kNaoCadastrado = QStringLiteral("Operador não cadastrado ou Senha inválida !!!");

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    AppContext &m_ctx;
    QLineEdit *m_operador = nullptr;
    QLineEdit *m_senha = nullptr;
    QString m_codigo;
    bool m_tentando = false;
};

} // namespace pdv::shell
