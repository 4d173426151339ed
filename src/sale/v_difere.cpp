/*
 * Runs the differentiated-sale customer dialog. Leaving the code field, or a code handed in
 * through sugerirCliente, runs sairDoCodigo. That method looks the customer up, shows the name and
 * debt, applies the credit-limit and inactive checks, and stores the address and phone in the
 * widgets' Tag properties. Any failed check empties the form through esvaziar. ok accepts only
 * with a nonzero code, and reject sets the tag to "Cancelou".
 */
#include "sale/v_difere.h"

#include "platform/prompter.h"
#include "search/searchkeys.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::sale {

namespace {
// The protected-operation number passed to the authorization callback when the debt exceeds the
// credit limit.
constexpr int kLimiteCreditoExcedido = 503;
// Put into the code field's Tag on each edit, so endereco() is no longer empty and the limit check
// runs on the next lookup.
const QString kAlterou = QStringLiteral("alterou");
} // namespace

V_Difere::V_Difere(const search::SearchEnvironment &ambiente, Prompter &prompter, std::function<bool(int)> autorizar,
                   QWidget *parent)
    : QDialog(parent), m_ambiente(ambiente), m_prompter(prompter), m_autorizar(std::move(autorizar))
{
    setObjectName(QStringLiteral("V_Difere"));
    setWindowTitle(QStringLiteral("Venda Diferenciada"));
    setModal(true);

    m_cliente = new QLineEdit(this);
    m_cliente->setObjectName(QStringLiteral("txtCliente"));
    m_cliente->setMaxLength(6);
    m_nome = new QLabel(this);
    m_nome->setObjectName(QStringLiteral("lblCliente"));
    m_saldoLabel = new QLabel(this);
    m_saldoLabel->setObjectName(QStringLiteral("lblSaldo_Devedor"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cancelar->setProperty(ui::kTag, ui::kAbandonar);
    for (QPushButton *b : {m_ok, m_cancelar})
        b->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Cliente:"), m_cliente);
    form->addRow(QStringLiteral("Nome:"), m_nome);
    form->addRow(QStringLiteral("Saldo Devedor:"), m_saldoLabel);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);

    ui::Somente_Numeros(m_cliente);
    ui::Preparar_Campos(this);
    search::Pesquisar_Cliente(m_cliente, m_ambiente, m_prompter);
    connect(m_cliente, &QLineEdit::textEdited, this, [this] { m_cliente->setProperty(ui::kTag, kAlterou); });
    connect(m_ok, &QPushButton::clicked, this, &V_Difere::ok);
    connect(m_cancelar, &QPushButton::clicked, this, &V_Difere::reject);
    // The filter catches the code field losing focus and runs the lookup then.
    m_cliente->installEventFilter(this);
}

void V_Difere::sugerirCliente(qint64 codigo)
{
    // Zero or negative codes mean no customer was handed over, and they are ignored.
    if (codigo <= 0)
        return;
    // Looked up at once, so its name shows and its checks apply even when
    // the operator confirms without leaving the field.
    m_cliente->setText(QString::number(codigo));
    sairDoCodigo();
}

qint64 V_Difere::codigoCliente() const
{
    return codigoDigitado(m_cliente->text());
}

QString V_Difere::nomeCliente() const
{
    return m_nome->text();
}

QString V_Difere::endereco() const
{
    return m_cliente->property(ui::kTag).toString();
}

QString V_Difere::fone() const
{
    return m_nome->property(ui::kTag).toString();
}

void V_Difere::esvaziar()
{
    m_cliente->clear();
    // Both Tags are reset too, so endereco() and fone() return empty text after a failed check.
    m_cliente->setProperty(ui::kTag, QString());
    m_nome->clear();
    m_nome->setProperty(ui::kTag, QString());
    m_saldoLabel->clear();
    m_saldo = 0;
    ui::Dar_Foco(m_cliente);
}

void V_Difere::sairDoCodigo()
{
    const qint64 codigo = codigoDigitado(m_cliente->text());
    // A code of 0 just empties the field, with no lookup and no message.
    if (codigo == 0) {
        m_cliente->clear();
        return;
    }
    m_cliente->setText(QString::number(codigo));
    Result<std::optional<ClienteDiferenciado>> found = buscarClienteDiferenciado(*m_ambiente.db, codigo);
    // A database error is reported, and the form keeps whatever it showed before.
    if (!found) {
        m_prompter.error(found.message());
        return;
    }
    if (!found->has_value()) {
        m_prompter.warn(QStringLiteral("Cliente não cadastrado !!!"));
        esvaziar();
        return;
    }
    const ClienteDiferenciado &c = **found;
    m_nome->setText(c.nome);
    // Without a configuration, the router setting counts as "N".
    const QString roteador =
        m_ambiente.config ? m_ambiente.config->valor(QStringLiteral("Roteador")) : QStringLiteral("N");
    Result<double> debito = debitoClienteDiferenciado(*m_ambiente.db, c, roteador);
    // A failed debt query shows a debt of 0, so the limit check below does not trigger.
    m_saldo = debito.valueOr(0);
    m_saldoLabel->setText(ui::Formatar_Numero(m_saldo, 2));

    // Asked again only after a change of the field, or when the last
    // lookup left an address in its Tag.
    if (c.limiteCredito > 0 && m_saldo > c.limiteCredito && !endereco().isEmpty()) {
        // Triggers only with a positive limit and a strictly higher debt: with a limit of 1000, a
        // debt of 1000.01 asks and a debt of 1000 does not. A refusal, or no callback at all,
        // empties the form.
        m_prompter.inform(kLimite);
        if (!m_autorizar || !m_autorizar(kLimiteCreditoExcedido)) {
            esvaziar();
            return;
        }
        m_cliente->setProperty(ui::kTag, QString());
    }
    // The address and phone go into the Tags only after the limit check has passed.
    m_cliente->setProperty(ui::kTag, c.endereco);
    m_nome->setProperty(ui::kTag, c.fone);
    // This check runs after the Tags are set, so esvaziar then clears them again.
    if (c.inativo) {
        m_prompter.warn(kInativo);
        esvaziar();
        return;
    }
    // The signal fires only on a change, so looking up two cost-price customers in a row emits it
    // once.
    if (m_precoCusto != c.venderPrecoCusto) {
        m_precoCusto = c.venderPrecoCusto;
        emit precoCustoAlterado(m_precoCusto);
    }
}

void V_Difere::ok()
{
    // Only the code in the field counts here, not whether a lookup succeeded.
    if (codigoCliente() != 0) {
        m_tag.clear();
        accept();
        return;
    }
    m_prompter.warn(QStringLiteral("Informe o Cliente !!!"), QStringLiteral("Aviso"));
    m_cliente->setFocus();
    m_cliente->selectAll();
}

void V_Difere::reject()
{
    // Esc and closing also go through reject and set this tag, while m_precoCusto stays as the
    // last lookup left it.
    m_tag = QStringLiteral("Cancelou");
    QDialog::reject();
}

bool V_Difere::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only while the dialog is shown, so hiding or closing it does not start a lookup.
    if (watched == m_cliente && event->type() == QEvent::FocusOut && isVisible()) {
        QWidget *agora = QApplication::focusWidget();
        // When focus moves to a widget tagged as abandoning, such as Cancelar, the lookup is
        // skipped, so cancelling does not raise lookup warnings.
        const bool saindo = agora && agora->property(ui::kTag).toString() == ui::kAbandonar;
        if (!saindo && !m_cliente->text().trimmed().isEmpty())
            sairDoCodigo();
    }
    // The event is always passed on, so the field still loses focus normally.
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::sale
