#pragma once

#include "shell/appcontext.h"
#include "shell/login.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTimer;

namespace pdv::shell {

// The login window `Menu`, the first window of the program. The operator
// types the abbreviation and the six-digit password; the sixth digit (or
// leaving the password with six) logs in. Escape ends the program (the
// dialog is rejected); F1 opens the help; the maintenance login "ZELTO"
// takes the day's code derived from the terminal's secret.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(AppContext &ctx, QWidget *parent = nullptr);

    // Started with "vb": the maintenance abbreviation is filled in and the
    // password gets the focus (the code must still be typed).
    void preencherManutencao();

    // Checks what was typed; on success the session gets the operator and
    // the window is accepted.
    bool tentar();
    const Login &ultimoLogin() const { return m_login; }

    QLineEdit *campoOperador() const { return m_operador; }
    QLineEdit *campoSenha() const { return m_senha; }

    static inline const QString kDicaAjuda = QStringLiteral("Dúvidas ?? tecle F1");

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ajuda();
    void piscar();

    AppContext &m_ctx;
    QLineEdit *m_operador = nullptr;
    QLineEdit *m_senha = nullptr;
    QLabel *m_dica = nullptr;
    QLabel *m_sair = nullptr;
    QLabel *m_rotuloSaida = nullptr;
    QTimer *m_piscar = nullptr;
    bool m_azul = true;
    bool m_tentando = false;
    Login m_login;
};

} // namespace pdv::shell
