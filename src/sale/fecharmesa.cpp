/*
 * Builds the modal table-closing dialog and redraws its read-only figures from one FechamentoMesa
 * value whenever a field changes it. The service and cover codes are looked up in Produto when
 * their field loses focus and when F5 is pressed in them; usarServico also looks up the service. A
 * refused code is cleared and gets the focus back. The number of people is re-read on every text
 * change. Only F5 and the Fechar button clear m_cancelou. Cancelar, Escape and closing the window
 * go through reject, so the caller reads cancelou() after the dialog ends.
 */
#include "sale/fecharmesa.h"

#include "platform/prompter.h"
#include "search/searchkeys.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::sale {

namespace {

QLineEdit *campo(QWidget *pai, const char *nome, bool somenteLeitura = false)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setReadOnly(somenteLeitura);
    // Read-only fields also refuse focus, so Tab moves only among the editable fields and the
    // buttons.
    if (somenteLeitura)
        c->setFocusPolicy(Qt::NoFocus);
    return c;
}

QString dinheiro(double v)
{
    return ui::Formatar_Numero(v, 2);
}

} // namespace

FecharMesa::FecharMesa(const QString &tituloMesa, double consumido, const search::SearchEnvironment &ambiente,
                       Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_ambiente(ambiente), m_prompter(prompter)
{
    setObjectName(QStringLiteral("F_Mesa"));
    setWindowTitle(QStringLiteral("Fechar Mesa"));
    setModal(true);
    // Only the consumption comes from the caller. The service and cover values change only when a
    // code is checked.
    m_valores.consumido = consumido;

    auto *titulo = new QLabel(tituloMesa, this);
    titulo->setObjectName(QStringLiteral("lblMesa"));
    txtConsumido = campo(this, "txtConsumido", true);
    txtServico = campo(this, "txtServico");
    lblServico = new QLabel(this);
    lblServico->setObjectName(QStringLiteral("lblServico"));
    txtValorServico = campo(this, "txtValorServico", true);
    txtCover = campo(this, "txtCover");
    lblCover = new QLabel(this);
    lblCover->setObjectName(QStringLiteral("lblCover"));
    txtValorCover = campo(this, "txtValorCover", true);
    txtTotal = campo(this, "txtTotal", true);
    txtPessoas = campo(this, "txtPessoas");
    txtPessoas->setText(QStringLiteral("1"));
    txtPorPessoa = campo(this, "txtPorPessoa", true);
    ui::Somente_Numeros(txtServico);
    ui::Somente_Numeros(txtPessoas);
    // This filter is what checks service and cover on focus loss and clears the cover on entry.
    // The focus-out handling ignores txtPessoas.
    for (QLineEdit *c : {txtServico, txtCover, txtPessoas})
        c->installEventFilter(this);
    connect(txtPessoas, &QLineEdit::textChanged, this, [this] { sairPessoas(); });
    // F2 (and typing a letter) searches the products for the cover; the
    // chosen code is then checked as if typed.
    search::Pesquisar_Produto(txtCover, m_ambiente, m_prompter);

    auto *fechar = new QPushButton(QStringLiteral("F5 - &Fechar Mesa"), this);
    fechar->setObjectName(QStringLiteral("cmdFechar"));
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // The kAbandonar tag lets eventFilter skip the code check when the focus moves to Cancelar, so
    // a bad code never traps the operator.
    cancelar->setProperty(ui::kTag, ui::kAbandonar);
    for (QPushButton *b : {fechar, cancelar})
        b->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, [this] {
        m_cancelou = false;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &FecharMesa::reject);

    auto *form = new QFormLayout;
    form->addRow(titulo);
    form->addRow(QStringLiteral("Consumido"), txtConsumido);
    auto *servico = new QHBoxLayout;
    servico->addWidget(txtServico);
    servico->addWidget(lblServico, 1);
    form->addRow(QStringLiteral("Taxa Serviço (F2)"), servico);
    form->addRow(QStringLiteral("Valor Serviço"), txtValorServico);
    auto *cover = new QHBoxLayout;
    cover->addWidget(txtCover);
    cover->addWidget(lblCover, 1);
    form->addRow(QStringLiteral("Cover Artístico (F2)"), cover);
    form->addRow(QStringLiteral("Valor Cover"), txtValorCover);
    form->addRow(QStringLiteral("Valor Total"), txtTotal);
    form->addRow(QStringLiteral("Nº Pessoas"), txtPessoas);
    form->addRow(QStringLiteral("Total / Pessoa"), txtPorPessoa);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    ui::Preparar_Campos(this);
    // Fills the read-only fields from the starting values before the dialog is shown.
    mostrar();
}

void FecharMesa::usarServico(qint64 codigo)
{
    // Goes through the same check as leaving the field, so an unknown code warns the operator and
    // leaves no service.
    txtServico->setText(QString::number(codigo));
    sairServico();
}

bool FecharMesa::sairServico()
{
    // toLongLong gives 0 for an empty or non-numeric field. That, like a missing database, takes
    // the else branch: no service and a cleared field.
    const qint64 codigo = txtServico->text().trimmed().toLongLong();
    // The reset comes first, so a refused or empty code never leaves an earlier service in the
    // totals.
    m_servico = 0;
    m_valores.percentualServico = 0;
    lblServico->clear();
    if (codigo > 0 && m_ambiente.db) {
        Result<data::Rows> r = m_ambiente.db->select(
            QStringLiteral("SELECT Nome, Preco_Porcentagem FROM Produto WHERE Codigo = ?"), {codigo});
        QString erro;
        Icon icone = Icon::Warning;
        // A query error and a product without a positive percentage are shown as critical. A
        // product that is not found is only a warning.
        if (!r) {
            erro = r.message();
            icone = Icon::Critical;
        } else if (!r->next()) {
            erro = kServicoNaoEncontrado;
        } else if (r->number(1) <= 0) {
            erro = kServicoSemPorcentagem;
            icone = Icon::Critical;
        } else {
            // A Preco_Porcentagem of 10 gives percentualServico 10 and a label such as "Name
            // (10.00%)".
            m_servico = codigo;
            m_valores.percentualServico = r->number(1);
            lblServico->setText(r->text(0) + QStringLiteral(" (") + QString::number(r->number(1), 'f', 2)
                                + QStringLiteral("%)"));
        }
        // On refusal the cleared field and zeroed values are shown. The false return tells
        // eventFilter to give the focus back, or stops F5.
        if (!erro.isEmpty()) {
            m_prompter.ask(Message{erro, kProductName, icone});
            txtServico->clear();
            mostrar();
            return false;
        }
    } else {
        txtServico->clear();
    }
    mostrar();
    return true;
}

bool FecharMesa::sairCover()
{
    const qint64 codigo = txtCover->text().trimmed().toLongLong();
    m_cover = 0;
    m_valores.cover = 0;
    lblCover->clear();
    if (codigo > 0 && m_ambiente.db) {
        Result<data::Rows> r =
            m_ambiente.db->select(QStringLiteral("SELECT Nome, Preco_Produto FROM Produto WHERE Codigo = ?"), {codigo});
        if (!r || !r->next()) {
            // Both a missing row and a query error warn here. r.message() is read only when the
            // query itself failed.
            m_prompter.ask(Message{r ? kProdutoNaoEncontrado : r.message(), kProductName, Icon::Warning});
            txtCover->clear();
            mostrar();
            return false;
        }
        m_cover = codigo;
        // The cover price is rounded to two places before it enters the totals.
        m_valores.cover = ui::Arredondar(r->number(1), 2);
        lblCover->setText(r->text(0));
    } else {
        txtCover->clear();
    }
    mostrar();
    return true;
}

void FecharMesa::sairPessoas()
{
    const QString t = txtPessoas->text().trimmed();
    // Only the first six characters are read, so "1234567" gives 123456. Empty or non-numeric text
    // gives zero people.
    m_valores.pessoas = t.isEmpty() ? 0 : t.left(6).toInt();
    mostrar();
}

void FecharMesa::mostrar()
{
    // Every figure is redrawn from m_valores, whose valorServico, total and porPessoa do the
    // arithmetic. The fields hold no state of their own.
    txtConsumido->setText(dinheiro(m_valores.consumido));
    txtValorServico->setText(dinheiro(m_valores.valorServico()));
    txtValorCover->setText(dinheiro(m_valores.cover));
    txtTotal->setText(dinheiro(m_valores.total()));
    txtPorPessoa->setText(dinheiro(m_valores.porPessoa()));
}

bool FecharMesa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == txtCover) {
        // Entering the cover clears its name and value.
        lblCover->clear();
        // The totals drop the cover as soon as its field is entered, and get one back only when a
        // code passes sairCover on leaving.
        m_cover = 0;
        m_valores.cover = 0;
        mostrar();
    }
    // No lookup runs for focus changes while the dialog is not visible.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        QWidget *agora = QApplication::focusWidget();
        // When the focus moves to a widget tagged kAbandonar, the check is skipped.
        const bool saindo = agora && agora->property(ui::kTag).toString() == ui::kAbandonar;
        auto *c = static_cast<QLineEdit *>(watched);
        if (!saindo && (watched == txtServico || watched == txtCover)) {
            // The check runs after the focus has already moved on. A refused field's setFocus is
            // therefore queued with a zero timer, so it runs after this focus change ends.
            const bool ok = watched == txtServico ? sairServico() : sairCover();
            // A refused code keeps the focus in its field.
            if (!ok)
                QTimer::singleShot(0, c, [c] { c->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FecharMesa::keyPressEvent(QKeyEvent *event)
{
    // F5 checks the focused code itself before accepting. A refused code stops F5 and leaves the
    // dialog open on that field.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        // The field being left is checked first.
        if (QApplication::focusWidget() == txtServico && !sairServico())
            return;
        if (QApplication::focusWidget() == txtCover && !sairCover())
            return;
        m_cancelou = false;
        accept();
        return;
    }
    // Other keys, Escape included, go to QDialog, which turns Escape into reject.
    QDialog::keyPressEvent(event);
}

void FecharMesa::reject()
{
    // Every cancelling path sets the flag here before the dialog closes.
    m_cancelou = true;
    QDialog::reject();
}

} // namespace pdv::sale
