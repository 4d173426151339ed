/*
 * Runs the coupon customer dialog: it looks up a customer by code, checks the CPF or CNPJ, and
 * saves the customer through ClienteCupomService. An event filter on the code, CPF and name fields
 * drives the work: leaving the code field runs its lookup, leaving the CPF field validates it, and
 * entering the name field picks the CPF/CNPJ option. Focus that moves to a button tagged
 * kAbandonar (the Menu button) skips these exit steps. F5 or Gravar checks the CPF and the name
 * and then saves. Menu clears the text fields before rejecting.
 */
#include "sale/vencli.h"

#include "platform/prompter.h"
#include "search/searchkeys.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace pdv::sale {

VenCli::VenCli(const search::SearchEnvironment &ambiente, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_ambiente(ambiente), m_prompter(prompter)
{
    setObjectName(QStringLiteral("VenCli"));
    setWindowTitle(kLegenda);
    setModal(true);

    m_cpf = ui::campo(this, "txtCPF", 25);
    // Digits, "-" and "." only, typed or pasted.
    m_cpf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), m_cpf));
    m_optCpf = new QRadioButton(QStringLiteral("CP&F"), this);
    m_optCpf->setObjectName(QStringLiteral("optTipo_0"));
    m_optCnpj = new QRadioButton(QStringLiteral("CNP&J"), this);
    m_optCnpj->setObjectName(QStringLiteral("optTipo_1"));
    // CPF is the option chosen when the dialog opens; entrarNoNome and sairDoCpf change it later.
    m_optCpf->setChecked(true);
    m_cliente = ui::campo(this, "txtCliente", 6);
    m_nome = ui::campo(this, "txtNome", 45);
    m_endereco = ui::campo(this, "txtEndereco", 45);
    m_fone = ui::campo(this, "txtFone", 25);
    m_gravar = new QPushButton(QStringLiteral("&Gravar (F5)"), this);
    m_gravar->setObjectName(QStringLiteral("cmdGravar"));
    m_menu = new QPushButton(QStringLiteral("&Menu"), this);
    m_menu->setObjectName(QStringLiteral("cmdMenu"));
    // The tag is what eventFilter checks. Focus moving to this button skips the code lookup and
    // the CPF check, so the dialog can be left with an invalid CPF.
    m_menu->setProperty(ui::kTag, ui::kAbandonar);
    // With auto-default off, Enter inside a field does not press one of these buttons as the
    // dialog default.
    for (QPushButton *b : {m_gravar, m_menu})
        b->setAutoDefault(false);

    auto *tipo = new QHBoxLayout;
    tipo->addWidget(m_cpf, 1);
    tipo->addWidget(m_optCpf);
    tipo->addWidget(m_optCnpj);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("CPF / CNPJ:"), tipo);
    form->addRow(QStringLiteral("Cliente:"), m_cliente);
    form->addRow(QStringLiteral("Nome:"), m_nome);
    form->addRow(QStringLiteral("Endereço:"), m_endereco);
    form->addRow(QStringLiteral("Telefone:"), m_fone);
    auto *nota = new QLabel(QStringLiteral("Clique no botão GRAVAR para salvar as alterações ou inserir os dados no "
                                           "cadastro de cliente."),
                            this);
    nota->setWordWrap(true);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_gravar);
    botoes->addWidget(m_menu);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(nota);
    layout->addLayout(botoes);
    setTabOrder(m_cpf, m_cliente);
    setTabOrder(m_cliente, m_nome);
    setTabOrder(m_nome, m_endereco);
    setTabOrder(m_endereco, m_fone);
    setTabOrder(m_fone, m_gravar);
    setTabOrder(m_gravar, m_menu);
    // The options take focus only by click, so Tab goes from the CPF straight to the code. A click
    // still makes the CPF field lose focus, which runs sairDoCpf(false), and then focus returns to
    // the CPF.
    for (QRadioButton *o : {m_optCpf, m_optCnpj}) {
        o->setFocusPolicy(Qt::ClickFocus);
        connect(o, &QRadioButton::clicked, this, [this] { m_cpf->setFocus(); });
    }

    ui::Somente_Numeros(m_cliente);
    ui::Preparar_Campos(this);
    search::CodeFieldOptions opcoes;
    // The code search reacts only while the code field is editable, that is, not locked by
    // setCodigoBloqueado(true).
    opcoes.ativo = [this] { return !m_cliente->isReadOnly(); };
    search::Pesquisar_Cliente(m_cliente, m_ambiente, m_prompter, opcoes);
    // A lock set by setCodigoBloqueado(true) lasts only until the user edits the CPF.
    connect(m_cpf, &QLineEdit::textEdited, this, [this] { setCodigoBloqueado(false); });
    connect(m_gravar, &QPushButton::clicked, this, &VenCli::gravar);
    connect(m_menu, &QPushButton::clicked, this, &VenCli::reject);
    // The code and the CPF are filtered for their focus-out steps, the CPF also for F2, and the
    // name for its focus-in step.
    for (QWidget *w :
         {static_cast<QWidget *>(m_cliente), static_cast<QWidget *>(m_cpf), static_cast<QWidget *>(m_nome)})
        w->installEventFilter(this);
    limpar();
}

DadosClienteCupom VenCli::dados() const
{
    DadosClienteCupom d;
    d.codigo = codigoDigitado(m_cliente->text());
    d.cpf = m_cpf->text().trimmed();
    d.cnpj = cnpjEscolhido();
    d.nome = m_nome->text().trimmed();
    d.endereco = m_endereco->text().trimmed();
    d.fone = m_fone->text().trimmed();
    return d;
}

bool VenCli::cnpjEscolhido() const
{
    return m_optCnpj->isChecked();
}

// An auto-exclusive button that is checked cannot be unchecked with setChecked(false). Exclusivity
// is switched off around the call so both options end up unchecked.
void VenCli::desmarcarOpcoes()
{
    for (QRadioButton *o : {m_optCpf, m_optCnpj}) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void VenCli::limpar()
{
    // Only the text fields are cleared; the CPF/CNPJ option keeps its state.
    for (QLineEdit *f : {m_cpf, m_cliente, m_nome, m_endereco, m_fone})
        f->clear();
}

void VenCli::setCodigoBloqueado(bool bloqueado)
{
    m_cliente->setReadOnly(bloqueado);
}

void VenCli::preencherCodigo(qint64 codigo)
{
    // A code of zero or less leaves the field empty, and the lookup then just clears it.
    m_cliente->setText(codigo > 0 ? QString::number(codigo) : QString());
    sairDoCodigo();
}

void VenCli::sairDoCodigo()
{
    const qint64 codigo = codigoDigitado(m_cliente->text());
    // An empty or zero code is not looked up.
    if (codigo == 0) {
        m_cliente->clear();
        return;
    }
    Result<std::optional<ClienteRegistro>> c = buscarClienteCupom(*m_ambiente.db, codigo);
    // When the query fails, the message and error code are shown and every field keeps what it
    // held.
    if (!c) {
        m_prompter.error(c.message() + QStringLiteral(" - ") + QString::number(c.error().code));
        return;
    }
    // For an unknown code the code, name and CPF are cleared, while the address and phone stay as
    // typed. Focus goes back to the code.
    if (!c->has_value()) {
        for (QLineEdit *f : {m_cliente, m_nome, m_cpf})
            f->clear();
        ui::Dar_Foco(m_cliente);
        return;
    }
    const ClienteRegistro &r = **c;
    m_cliente->setText(QString::number(r.codigo));
    m_nome->setText(r.nome);
    m_endereco->setText(r.endereco);
    m_fone->setText(r.fone);
    // A CPF left as an unfilled mask is no CPF.
    m_cpf->setText(r.cpf.contains(QLatin1Char('_')) ? QString() : r.cpf);
    // Neither option stays checked after a lookup. The type is picked again on entering the name
    // (by text length) or on leaving the CPF (default CPF).
    desmarcarOpcoes();
    // A customer with no CPF sends focus to the CPF; otherwise focus goes to Gravar.
    ui::Dar_Foco(m_cpf->text().isEmpty() ? static_cast<QWidget *>(m_cpf) : m_gravar);
}

// An empty CPF is accepted. Otherwise the digits are counted: 11 digits, as in "123.456.789-09",
// or 14 digits go to ui::Validar_CPF_CNPJ. Any other count gives the "digitado errado" message for
// the chosen option.
bool VenCli::cpfAceito()
{
    QString texto = m_cpf->text().trimmed();
    if (texto.isEmpty())
        return true;
    const qsizetype digitos = ui::Somente_Digitos(texto).size();
    bool valido = false;
    if (digitos == 11 || digitos == 14) {
        // Wrong check digits: the validation says so itself.
        valido = ui::Validar_CPF_CNPJ(texto, &m_prompter);
        // The field takes texto as the validation leaves it, or at least trimmed.
        if (valido)
            m_cpf->setText(texto);
    } else {
        m_prompter.error(cnpjEscolhido() ? QStringLiteral("CNPJ digitado errado!")
                                         : QStringLiteral("CPF digitado errado!"));
    }
    // A rejected value is cleared and focus is kept in the CPF, so the field is never left holding
    // wrong text.
    if (!valido) {
        m_cpf->clear();
        m_cpf->setFocus();
    }
    return valido;
}

void VenCli::sairDoCpf(bool adiante)
{
    // After a lookup unchecked both options, CPF is the default.
    if (!m_optCpf->isChecked() && !m_optCnpj->isChecked())
        m_optCpf->setChecked(true);
    // Going on from the CPF (Enter, Tab) skips the code to the name; a click
    // elsewhere goes where it was aimed.
    if (m_cpf->text().trimmed().isEmpty()) {
        if (adiante)
            ui::Dar_Foco(m_nome);
        return;
    }
    // The check runs only when ui::Deve_Validar allows it for this field. Focus moves on to the
    // name only for a Tab exit that passed.
    if (ui::Deve_Validar(this, m_cpf) && cpfAceito() && adiante)
        ui::Dar_Foco(m_nome);
}

// The option follows the length of the CPF text, punctuation included: "123.456.789-09" is 14
// characters and picks CPF, and anything longer picks CNPJ.
void VenCli::entrarNoNome()
{
    (m_cpf->text().size() > 14 ? m_optCnpj : m_optCpf)->setChecked(true);
}

void VenCli::gravar()
{
    // The CPF must pass before the name is checked.
    if (!cpfAceito())
        return;
    if (m_nome->text().trimmed().isEmpty()) {
        m_prompter.warn(QStringLiteral("Informe o Nome do cliente!"));
        m_nome->setFocus();
        return;
    }
    // Without a configuration, Roteador counts as "N".
    const QString roteador =
        m_ambiente.config ? m_ambiente.config->valor(QStringLiteral("Roteador")) : QStringLiteral("N");
    ClienteCupomService service(*m_ambiente.db, m_ambiente.servidor, roteador);
    const ClienteCupomService::Gravacao g = service.gravar(dados());
    // The code returned by the service is shown even on failure, so a second attempt saves under
    // that code.
    if (g.codigo > 0)
        m_cliente->setText(QString::number(g.codigo));
    switch (g.estado) {
    case ClienteCupomService::Gravacao::Gravado:
        accept();
        return;
    case ClienteCupomService::Gravacao::SemServidor:
        // Nothing saved, but the coupon still names the consumer.
        m_prompter.error(g.erro);
        accept();
        return;
    case ClienteCupomService::Gravacao::Erro:
        // The window stays open with what was typed, so it can be saved again.
        m_prompter.error(g.erro);
        m_nome->setFocus();
        return;
    }
}

// Clearing before rejecting means dados() read after Menu holds empty texts.
void VenCli::reject()
{
    limpar();
    QDialog::reject();
}

// F5 saves from any field of the dialog.
void VenCli::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        gravar();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool VenCli::eventFilter(QObject *watched, QEvent *event)
{
    // The customer search is bound to the code field. Focus moves there first, which makes the CPF
    // run its exit check, and then a synthetic F2 opens the search. The original key is swallowed.
    if (watched == m_cpf && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        // F2 in the CPF searches the customer code.
        m_cliente->setFocus();
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(m_cliente, &f2);
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == m_nome) {
        entrarNoNome();
    } else if (event->type() == QEvent::FocusOut) {
        // During FocusOut, focusWidget() is already the widget receiving focus, so it tells where
        // the user went.
        QWidget *agora = QApplication::focusWidget();
        const bool saindo = agora && agora->property(ui::kTag).toString() == ui::kAbandonar;
        // Once the dialog is hidden, the focus-outs of its closing run no lookup or check.
        if (!saindo && isVisible()) {
            // A locked code field runs no lookup. A CPF left for Gravar is not checked here,
            // because gravar checks it itself, which avoids a second message. Only a Tab exit
            // counts as going on.
            if (watched == m_cliente && !m_cliente->isReadOnly())
                sairDoCodigo();
            else if (watched == m_cpf && agora != m_gravar)
                sairDoCpf(static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::sale
