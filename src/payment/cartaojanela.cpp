/*
 * A modal dialog where the operator splits the card payment among card types. The operator picks a
 * card loaded from the Cartao table and types a value; leaving the value field for anywhere but
 * the card list adds it to m_lista. After every change, atualizar redraws the grid and the total
 * label from m_lista. Double-clicking a row removes it after confirmation. F5 and Esc both end
 * through finalizar, which keeps the lines and accepts; typing "=" fills the value with the host's
 * sale total for the card field.
 */
#include "payment/cartaojanela.h"

#include "data/database.h"
#include "data/terminalsettings.h"
#include "payment/paymenthost.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::payment {

CartaoJanela::CartaoJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_host(&host)
{
    setObjectName(QStringLiteral("Cartao"));
    setWindowTitle(kTitulo);
    setModal(true);
    montar();
    carregarCartoes();
}

CartaoJanela::~CartaoJanela() = default;

void CartaoJanela::montar()
{
    auto *raiz = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    raiz->addLayout(campos);
    cboCartao = new QComboBox(this);
    cboCartao->setObjectName(QStringLiteral("cboCartao"));
    txtValor = new QLineEdit(QStringLiteral("0,00"), this);
    txtValor->setObjectName(QStringLiteral("txtValor"));
    txtValor->setMaxLength(10);
    txtValor->setAlignment(Qt::AlignRight);
    ui::Filtrar_Valor(txtValor);
    campos->addWidget(new QLabel(QStringLiteral("Cartão"), this), 0, 0);
    campos->addWidget(cboCartao, 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Valor"), this), 0, 1);
    campos->addWidget(txtValor, 1, 1);

    Sp = new QTableWidget(0, 3, this);
    Sp->setObjectName(QStringLiteral("Sp"));
    Sp->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cartão"), QStringLiteral("Valor")});
    Sp->setColumnHidden(0, true);
    Sp->setColumnWidth(1, 2000 / 15);
    Sp->setColumnWidth(2, 1200 / 15);
    Sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sp->verticalHeader()->setVisible(false);
    raiz->addWidget(Sp, 1);
    connect(Sp, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { removerLinha(linha); });

    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    raiz->addWidget(lblTotal);
    raiz->addWidget(new QLabel(QStringLiteral("Duplo clique na grade para remover um cartão"), this));
    raiz->addWidget(new QLabel(QStringLiteral("ESC - Cancelar"), this));
    raiz->addWidget(new QLabel(QStringLiteral("(F5) - Finalizar "), this));

    // Both fields are filtered by eventFilter, which handles "=", blocks typing for a blocked
    // card, clears the value when the card list gains focus and adds the value when the value
    // field loses focus.
    cboCartao->installEventFilter(this);
    txtValor->installEventFilter(this);
    // Leaving the value forwards (to the list) adds it; back to the card
    // type list does not.
    setTabOrder(cboCartao, txtValor);
    setTabOrder(txtValor, Sp);
    ui::Preparar_Campos(this);
    atualizar();
}

void CartaoJanela::carregarCartoes()
{
    auto rows = m_ctx.db->select(QStringLiteral("SELECT Codigo, Descricao FROM Cartao ORDER BY Descricao"));
    if (!rows) {
        m_ctx.prompter->error(rows.message());
        return;
    }
    while (rows->next())
        cboCartao->addItem(rows->text(1), QVariant::fromValue(rows->integer(0)));
    // With no cards, both fields are disabled; lancarValor then never adds a line and finalizar
    // leaves the fields as they are.
    m_semCartoes = cboCartao->count() == 0;
    if (m_semCartoes) {
        m_ctx.prompter->warn(kSemCartoes);
        cboCartao->setEnabled(false);
        txtValor->setEnabled(false);
        return;
    }
    cboCartao->setCurrentIndex(0);
}

qint64 CartaoJanela::cartaoSelecionado() const
{
    // With no selection the result is 0.
    return cboCartao->currentIndex() >= 0 ? cboCartao->currentData().toLongLong() : 0;
}

void CartaoJanela::atualizar()
{
    Sp->setRowCount(int(m_lista.linhas().size()));
    for (int r = 0; r < m_lista.linhas().size(); ++r) {
        const CartaoLinha &l = m_lista.linhas()[r];
        Sp->setItem(r, 0, new QTableWidgetItem(QString::number(l.cartao)));
        Sp->setItem(r, 1, new QTableWidgetItem(l.descricao));
        auto *valor = new QTableWidgetItem(dinheiro(l.valor));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Sp->setItem(r, 2, valor);
    }
    lblTotal->setText(QStringLiteral("Total: ") + dinheiro(m_lista.total()));
    // The total is also stored in the label's kTag property as a number, next to its formatted
    // text.
    lblTotal->setProperty(ui::kTag, m_lista.total());
}

void CartaoJanela::mostrar()
{
    exec();
}

void CartaoJanela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui::Dar_Foco(cboCartao);
}

void CartaoJanela::lancarValor()
{
    // The typed value is rounded to the cent and rewritten in money format even when nothing is
    // added, so "1,5" shows as "1,50".
    const double valor = centavos(valorDe(txtValor->text()));
    txtValor->setText(dinheiro(valor));
    // A zero value or an empty card list adds nothing.
    if (valor == 0 || m_semCartoes)
        return;
    const qint64 codigo = cartaoSelecionado();
    // Focus returns to the card list only when m_lista ends up with more rows than before.
    const qsizetype antes = m_lista.linhas().size();
    m_lista.lancar(CartaoLinha{codigo, cboCartao->currentText(), valor});
    atualizar();
    if (m_lista.linhas().size() > antes)
        ui::Dar_Foco(cboCartao);
}

void CartaoJanela::removerLinha(int linha)
{
    // An empty list or a row outside the list is ignored before the operator is asked anything.
    if (m_lista.vazia() || linha < 0 || linha >= m_lista.linhas().size())
        return;
    if (!m_ctx.prompter->confirm(kRemover))
        return;
    m_lista.removerLinha(linha);
    atualizar();
}

void CartaoJanela::finalizar()
{
    // With no lines yet, a value still in the field is added here, so a single-card payment does
    // not need the field to be left first.
    if (m_lista.vazia() && centavos(valorDe(txtValor->text())) > 0)
        lancarValor();
    atualizar();
    // If a blocked card is selected or the value is zero, the fields are reset to the first card
    // and "0,00" before accepting.
    if (!m_semCartoes && (cartaoSelecionado() == kCartaoBloqueado || centavos(valorDe(txtValor->text())) == 0)) {
        cboCartao->setCurrentIndex(0);
        txtValor->setText(QStringLiteral("0,00"));
    }
    QDialog::accept();
}

void CartaoJanela::reject()
{
    // Esc finishes like F5: the lines typed are kept.
    finalizar();
}

void CartaoJanela::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is masked out, so only real modifiers stop F5 and F1 from being handled.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F5) {
        finalizar();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F1) {
        m_ctx.ajuda(this, kTitulo, objectName(), false);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CartaoJanela::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtValor && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString texto = k->text();
        // Non-printing keys always pass through. While kCartaoBloqueado is selected, every
        // printing character is swallowed; otherwise "=" is swallowed and replaced by the host's
        // Total_Venda for Campo::Cartao.
        if (texto.isEmpty() || !texto.at(0).isPrint())
            return false;
        if (cartaoSelecionado() == kCartaoBloqueado)
            return true;
        if (texto == QLatin1String("=")) {
            txtValor->setText(m_host->Total_Venda(Campo::Cartao));
            return true;
        }
        return false;
    }
    if (watched == cboCartao && event->type() == QEvent::FocusIn) {
        // Entering the card list clears the value, so each new entry starts at zero.
        txtValor->setText(QStringLiteral("0,00"));
        return false;
    }
    if (watched == txtValor && event->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window, to a popup or while the dialog is hidden does not add the
        // value.
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || !isVisible())
            return false;
        QWidget *destino = QApplication::focusWidget();
        // Moving back to the card list or one of its child widgets does not add the value; any
        // other destination, the grid included, does.
        if (destino == cboCartao || (destino && cboCartao->isAncestorOf(destino)))
            return false;
        lancarValor();
    }
    return false;
}

} // namespace pdv::payment
