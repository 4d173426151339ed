/*
 * Provides three modal dialogs of the register screen. SenhaUsuario shows a fixed abbreviation and
 * takes a numeric password of up to six digits; pedirSenhaUsuario runs it and returns nullopt
 * unless it is accepted. ConfirmaData shows the last register opening and the clock, refreshed
 * every second. Its button opens AlterarData, which checks the typed date and time and asks for
 * confirmation. AlterarData then hands the value to RelogioSistema. When AlterarData closes,
 * ConfirmaData refreshes at once. All messages go through the Prompter both dialogs share.
 */
#include "cashregister/dialogos.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "ui/keys.h"
#include "ui/textodata.h"
#include "ui/widgetbuilders.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::cashregister {

SenhaUsuario::SenhaUsuario(const QString &titulo, const QString &abreviacao, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Senha_Usuario"));
    setWindowTitle(titulo);
    setModal(true);
    auto *form = new QFormLayout;
    auto *operador = new QLineEdit(abreviacao, this);
    operador->setObjectName(QStringLiteral("txtOperador"));
    operador->setReadOnly(true);
    // Read-only with no focus, so Tab skips it and typing always lands in the password.
    operador->setFocusPolicy(Qt::NoFocus);
    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("txtSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setMaxLength(6);
    // Only digits get through, and the pattern also allows an empty field, so OK with nothing
    // typed returns "".
    m_senha->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_senha));
    form->addRow(QStringLiteral("Operador:"), operador);
    form->addRow(QStringLiteral("Senha:"), m_senha);
    auto *ok = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    ok->setDefault(true);
    auto *cancelar = ui::botao(this, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    // Enter on the password confirms.
    connect(m_senha, &QLineEdit::returnPressed, this, &QDialog::accept);
    m_senha->setFocus();
}

QString SenhaUsuario::senha() const
{
    return m_senha->text();
}

std::optional<QString> pedirSenhaUsuario(QWidget *pai, const QString &titulo, const QString &abreviacao)
{
    SenhaUsuario janela(titulo, abreviacao, pai);
    // Cancel, Esc or closing the window all give nullopt.
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.senha();
}

AlterarData::AlterarData(const Clock &clock, Prompter &prompter, RelogioSistema &relogio, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_relogio(relogio)
{
    setObjectName(QStringLiteral("Alterar_Data"));
    setWindowTitle(QStringLiteral("Alterar data do Computador"));
    setModal(true);
    m_data = new ui::TextoData(this, &clock, &prompter);
    m_data->setObjectName(QStringLiteral("txtData"));
    // The fields start at the clock's current date and time, so confirming unchanged values resets
    // the same moment.
    m_data->setDate(clock.today());
    m_hora = new QLineEdit(this);
    m_hora->setObjectName(QStringLiteral("txtHora"));
    // The mask forces two digits per part but does not check the ranges; "25:00:00" passes here
    // and is rejected in confirmar.
    m_hora->setInputMask(QStringLiteral("99:99:99"));
    m_hora->setText(clock.now().time().toString(QStringLiteral("HH:mm:ss")));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Data Correta"), m_data);
    form->addRow(QStringLiteral("Hora"), m_hora);
    auto *ok = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    auto *cancelar = ui::botao(this, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    connect(ok, &QPushButton::clicked, this, &AlterarData::confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    ui::Preparar_Campos(this);
}

QString AlterarData::mensagemRecusa(const Error &erro)
{
    // The error's code and message appear on the second line.
    return QStringLiteral("Não foi possível alterar a data do seu comutador!\n%1 - %2\n"
                          "Para alterar a data manualmente dê um duplo clique sobre o relógio do windows "
                          "localizado na barra de tarefas")
        .arg(erro.code)
        .arg(erro.message);
}

void AlterarData::confirmar()
{
    const QDate data = m_data->date();
    // An invalid date or time keeps the dialog open with focus back on the faulty field.
    if (!data.isValid()) {
        m_prompter.warn(kDataInvalida);
        m_data->setFocus();
        return;
    }
    const QTime hora = QTime::fromString(m_hora->text(), QStringLiteral("HH:mm:ss"));
    if (!hora.isValid()) {
        m_prompter.warn(kHoraInvalida);
        m_hora->setFocus();
        return;
    }
    // No is the default, and any answer other than Yes leaves the dialog open without changing the
    // time.
    if (m_prompter.ask(Message{kConfirmar, kProductName, Icon::Question, Buttons::YesNo, Answer::No}) != Answer::Yes)
        return;
    Status feito = m_relogio.definir(QDateTime(data, hora));
    if (feito)
        m_prompter.inform(kAlterada);
    else
        m_prompter.error(mensagemRecusa(feito.error()));
    // The dialog closes whether the change succeeded or failed, after the outcome has been shown.
    accept();
}

ConfirmaData::ConfirmaData(const Clock &clock, Prompter &prompter, RelogioSistema &relogio,
                           const QDateTime &ultimaAbertura, QWidget *parent)
    : QDialog(parent), m_clock(clock), m_prompter(prompter), m_relogio(relogio)
{
    setObjectName(QStringLiteral("Confirma_Data"));
    setWindowTitle(kTitulo);
    setModal(true);
    auto *ultimo = new QLabel(
        ultimaAbertura.isValid() ? ultimaAbertura.toString(QStringLiteral("dd/MM/yyyy   HH:mm:ss")) : QString(), this);
    ultimo->setObjectName(QStringLiteral("lblUltimo"));
    m_data = new QLabel(this);
    m_data->setObjectName(QStringLiteral("lblData"));
    m_hora = new QLabel(this);
    m_hora->setObjectName(QStringLiteral("lblHora"));
    QFont grande = m_data->font();
    // The date and time are shown 1.4 times the normal size, in bold.
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    m_data->setFont(grande);
    m_hora->setFont(grande);

    auto *alterar = ui::botao(this, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar data do computador"));
    auto *ok = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    ok->setDefault(true);
    auto *cancelar = ui::botao(this, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    connect(alterar, &QPushButton::clicked, this, &ConfirmaData::alterar);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Último caixa aberto:"), this), 0, 0);
    grade->addWidget(ultimo, 0, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(alterar);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addWidget(m_data, 0, Qt::AlignHCenter);
    layout->addWidget(m_hora, 0, Qt::AlignHCenter);
    layout->addLayout(botoes);

    // The timer belongs to the dialog and stops with it. The direct call fills the labels before
    // the first tick a second later.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ConfirmaData::atualizar);
    m_timer->start();
    atualizar();
    // OK has focus and is the default, so Enter confirms the shown date and time.
    ok->setFocus();
}

void ConfirmaData::atualizar()
{
    const QDateTime agora = m_clock.now();
    // The date is written through DataHora and the time as HH:mm:ss, both from the shared clock.
    m_data->setText(DataHora(agora.date()));
    m_hora->setText(agora.time().toString(QStringLiteral("HH:mm:ss")));
}

void ConfirmaData::alterar()
{
    AlterarData janela(m_clock, m_prompter, m_relogio, this);
    janela.exec();
    // Refreshes right after the change window closes instead of waiting for the next tick, so a
    // changed time shows at once.
    atualizar();
}

} // namespace pdv::cashregister
