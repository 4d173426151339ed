#pragma once

// The small windows of the register screen: the password of the active user,
// the confirmation of the opening date and time, and the computer's date
// change.

#include "cashregister/relogiosistema.h"

#include <QDateTime>
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace pdv {
class Clock;
class Prompter;
namespace ui {
class TextoData;
}
} // namespace pdv

namespace pdv::cashregister {

// "Informe a Senha" / "Alterar Usuário": the abbreviation is fixed; the six
// digits of the password are typed.
class SenhaUsuario : public QDialog {
    Q_OBJECT
public:
    SenhaUsuario(const QString &titulo, const QString &abreviacao, QWidget *parent = nullptr);
    QString senha() const;
    QLineEdit *campoSenha() const { return m_senha; }

private:
    QLineEdit *m_senha;
};

// The password, or nullopt when the window was abandoned.
std::optional<QString> pedirSenhaUsuario(QWidget *pai, const QString &titulo, const QString &abreviacao);

// "Alterar data do Computador": the right date and time, set through the
// system's time service.
class AlterarData : public QDialog {
    Q_OBJECT
public:
    AlterarData(const Clock &clock, Prompter &prompter, RelogioSistema &relogio, QWidget *parent = nullptr);

    static inline const QString kDataInvalida = QStringLiteral("Informe uma data válida!");
    static inline const QString kHoraInvalida = QStringLiteral("Informe uma hora válida!");
    static inline const QString kConfirmar =
        QStringLiteral("Atenção a data de hora do seu computador serão alteradas. Deseja continuar?");
    static inline const QString kAlterada = QStringLiteral("Data alterada com sucesso!");

    // The refusal as the operator reads it.
    static QString mensagemRecusa(const Error &erro);

private:
    void confirmar();

    Prompter &m_prompter;
    RelogioSistema &m_relogio;
    ui::TextoData *m_data;
    QLineEdit *m_hora;
};

// "Confirme a data e hora de abertura do caixa".
class ConfirmaData : public QDialog {
    Q_OBJECT
public:
    // `ultimaAbertura`: the newest register's opening (invalid: none).
    ConfirmaData(const Clock &clock, Prompter &prompter, RelogioSistema &relogio, const QDateTime &ultimaAbertura,
                 QWidget *parent = nullptr);

    static inline const QString kTitulo = QStringLiteral("Confirme a data e hora de abertura do caixa");

    void atualizar();

private:
    void alterar();

    const Clock &m_clock;
    Prompter &m_prompter;
    RelogioSistema &m_relogio;
    QLabel *m_data;
    QLabel *m_hora;
    QTimer *m_timer;
};

} // namespace pdv::cashregister
