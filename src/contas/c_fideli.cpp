/*
 * A dialog where the cashier picks a loyalty customer and how many points to spend, and sees the
 * discount those points give. Leaving the customer field looks the customer up and loads the
 * balance, remembering the code in m_clienteLido. Leaving the points field clamps the points to
 * that balance and recomputes the discount. resgatar can prefill an earlier choice, runs the
 * dialog modally and returns what was accepted, and confirming needs both a loaded customer and a
 * positive number of points.
 */
#include "contas/c_fideli.h"

#include "contas/fidelidade.h"
#include "data/sessao.h"
#include "payment/campos.h"
#include "platform/prompter.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace pdv::contas {

namespace {

// Points as the window shows them: "0.00" with the decimal comma.
QString pontosTexto(double pontos)
{
    // Example: 12.5 is shown as "12,50".
    return QString::number(pontos, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

C_Fideli::C_Fideli(shell::AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("C_Fideli"));
    setWindowTitle(kTitulo);
    setModal(true);
    auto *grade = new QGridLayout(this);
    txtCliente = ui::campo(this, QStringLiteral("txtCliente"), 8);
    ui::Somente_Numeros(txtCliente);
    lblCliente = ui::rotulo(this, QStringLiteral("lblCliente"));
    txtPontos = ui::campo(this, QStringLiteral("txtPontos"), 12);
    txtPontos->setAlignment(Qt::AlignRight);
    ui::Filtrar_Valor(txtPontos);
    txtDesconto = ui::campo(this, QStringLiteral("txtDesconto"), 12);
    txtDesconto->setAlignment(Qt::AlignRight);
    txtDesconto->setReadOnly(true);
    txtDesconto->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    grade->addWidget(txtCliente, 0, 1);
    grade->addWidget(lblCliente, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Pontos"), this), 1, 0);
    grade->addWidget(txtPontos, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Desconto R$"), this), 2, 0);
    grade->addWidget(txtDesconto, 2, 1);
    auto *botoes = new QHBoxLayout;
    cmdOK = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("&OK - F5"));
    cmdCancelar = ui::botao(this, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    // Neither button is auto-default, so Enter in a field presses neither OK nor Cancel.
    cmdOK->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    grade->addLayout(botoes, 3, 0, 1, 3);
    connect(cmdOK, &QPushButton::clicked, this, &C_Fideli::confirmar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The filter runs each field's enter and leave rules.
    txtCliente->installEventFilter(this);
    txtPontos->installEventFilter(this);
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(m_ctx), *m_ctx.prompter);
    ui::Preparar_Campos(this);
}

// An earlier choice is replayed through the same leave rules, so its customer is read again and
// its points are clamped to the current balance. The returned discount is read back from the field
// as it is displayed.
std::optional<payment::Fidelidade> C_Fideli::resgatar(const std::optional<payment::Fidelidade> &atual, QWidget *parent)
{
    // Kept on its own parent: the window asking may go before this one.
    (void)parent;
    entrarCliente();
    if (atual && atual->cliente > 0) {
        txtCliente->setText(QString::number(atual->cliente));
        if (sairCliente()) {
            txtPontos->setText(pontosTexto(atual->pontos));
            sairPontos();
        }
    }
    txtCliente->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return payment::Fidelidade{cliente(), lblCliente->text(), ui::Valor_Numerico(txtPontos->text()),
                               ui::Valor_Numerico(txtDesconto->text())};
}

bool C_Fideli::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the customer field wipes the customer, points and discount, so changing customer
    // always starts over.
    if (event->type() == QEvent::FocusIn && watched == txtCliente) {
        entrarCliente();
    } else if (event->type() == QEvent::FocusOut) {
        // A message box taking the focus is not the operator leaving.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtCliente)
                sairCliente();
            else if (watched == txtPontos)
                sairPontos();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void C_Fideli::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // The field being left runs its rule first, as a click on OK would.
        if (txtPontos->hasFocus())
            sairPontos();
        else if (txtCliente->hasFocus() && !sairCliente())
            return;
        // A customer lookup that failed has already returned above and kept the dialog open;
        // confirmar still checks the customer and the points.
        confirmar();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Zeroing m_clienteLido makes the next leave of the customer field query the database again.
void C_Fideli::entrarCliente()
{
    txtCliente->clear();
    lblCliente->clear();
    txtPontos->setText(QStringLiteral("0"));
    // The balance stays "0" until a customer is loaded, so sairPontos meanwhile clamps any points
    // to 0.
    m_saldo = QStringLiteral("0");
    txtDesconto->setText(payment::dinheiro(0));
    m_clienteLido = 0;
}

qint64 C_Fideli::cliente() const
{
    return txtCliente->text().trimmed().toLongLong();
}

double C_Fideli::saldo() const
{
    return ui::Valor_Numerico(m_saldo);
}

void C_Fideli::falha(const QString &mensagem)
{
    m_ctx.prompter->error(mensagem);
}

bool C_Fideli::sairCliente()
{
    const qint64 codigo = cliente();
    // An empty or zero code is accepted as no customer, with nothing loaded.
    if (codigo <= 0) {
        txtCliente->clear();
        lblCliente->clear();
        m_clienteLido = 0;
        return true;
    }
    // A code that is already loaded is not read again, and its typed points are kept.
    if (codigo == m_clienteLido)
        return true;
    Result<data::Rows> q = m_ctx.db->select(QStringLiteral("SELECT Nome FROM Cliente WHERE Codigo = ?"), {codigo});
    if (!q) {
        falha(q.message());
        return false;
    }
    if (!q->next()) {
        m_ctx.prompter->warn(kClienteNaoEncontrado);
        txtCliente->setFocus();
        return false;
    }
    lblCliente->setText(q->text(0));
    Result<double> pontos = Saldo_Pontos(*m_ctx.db, codigo);
    // Asking with 0 points gives the discount for the whole balance, which is shown until points
    // are typed.
    Result<double> desconto = Calcular_Desconto_Pontos(*m_ctx.db, codigo, 0);
    // Either failure shows its message and leaves m_clienteLido as it was, so confirmar still
    // refuses.
    if (!pontos || !desconto) {
        falha(!pontos ? pontos.message() : desconto.message());
        return false;
    }
    m_clienteLido = codigo;
    m_saldo = pontosTexto(*pontos);
    txtPontos->setText(m_saldo);
    txtDesconto->setText(payment::dinheiro(*desconto));
    return true;
}

void C_Fideli::sairPontos()
{
    // Example: with a balance of 80,00, typing 120 gives 80,00, and a negative entry becomes 0,00.
    double pontos = std::max(0.0, ui::Valor_Numerico(txtPontos->text()));
    if (pontos > saldo())
        pontos = saldo();
    txtPontos->setText(pontosTexto(pontos));
    mostrarDesconto(pontos);
}

void C_Fideli::mostrarDesconto(double pontos)
{
    // No points are worth nothing (the routine's 0 would mean "the whole balance").
    if (pontos <= 0 || m_clienteLido <= 0) {
        txtDesconto->setText(payment::dinheiro(0));
        return;
    }
    Result<double> desconto = Calcular_Desconto_Pontos(*m_ctx.db, m_clienteLido, pontos);
    if (!desconto) {
        falha(desconto.message());
        return;
    }
    txtDesconto->setText(payment::dinheiro(*desconto));
}

void C_Fideli::confirmar()
{
    // m_clienteLido differing from the typed code means the code was changed but never looked up.
    if (cliente() <= 0 || m_clienteLido != cliente()) {
        m_ctx.prompter->warn(kInformeCliente);
        txtCliente->setFocus();
        return;
    }
    if (ui::Valor_Numerico(txtPontos->text()) <= 0) {
        m_ctx.prompter->warn(kInformePontos);
        txtPontos->setFocus();
        return;
    }
    accept();
}

} // namespace pdv::contas
