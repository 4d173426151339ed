// The payment screen's keys and the leaving of its fields, handed to the
// model.

#include "payment/pagto2.h"
#include "shell/appcontext.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace pdv::payment {

namespace {

// True when no modifier is held apart from the keypad flag, so keypad digits and keys count as
// unmodified.
bool semModificador(const QKeyEvent *k)
{
    return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// True when exactly `m` is held, the keypad flag ignored: Ctrl+Shift+T does not match Ctrl alone.
bool so(const QKeyEvent *k, Qt::KeyboardModifier m)
{
    return (k->modifiers() & ~Qt::KeypadModifier) == m;
}

// The keys claimed during ShortcutOverride, so application shortcuts cannot take them before the
// KeyPress reaches tecla; F2 and F12 are not claimed.
bool teclaDeComando(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_F1:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_T:
        return so(k, Qt::ControlModifier);
    default:
        return false;
    }
}

} // namespace

bool Pagto2::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Only this screen's own fields: the windows it opens have their own rules.
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        // Only the focused widget acts, so an event passed on to a watched ancestor is not handled
        // twice.
        if (w != QApplication::focusWidget())
            return false;
        // While another modal window is open over this one, its keys are left alone.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing a
        // shortcut, and that KeyPress then goes to tecla.
        if (event->type() == QEvent::ShortcutOverride) {
            if (teclaDeComando(k)) {
                event->accept();
                return true;
            }
            return false;
        }
        return tecla(k);
    }
    case QEvent::FocusIn:
        // Only the total-to-pay and customer-code fields tell the model they were entered.
        if (w == txtTotal_Final || w == txtCodCliente)
            m_modelo->entrouEm(controleDe(w));
        return false;
    case QEvent::FocusOut: {
        const auto razao = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup such as a combo list is not a leaving.
        // Neither is any loss while the model is closed or busy, so a box opened by a leaving rule
        // does not run it again.
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || m_modelo->encerrado()
            || m_modelo->ocupado())
            return false;
        // Only line edits report leaving; combos and the grid do not.
        if (qobject_cast<QLineEdit *>(w))
            m_modelo->perdeuFoco(controleDe(w));
        return false;
    }
    default:
        return false;
    }
}

// Runs the focused line edit's leaving rule before a command key acts; true lets the command go
// on. With no line edit focused, or the focus outside this screen, it is true. For the customer
// code the command goes on when the focus moved away or the code is not empty.
bool Pagto2::confirmarCampoAtual()
{
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!e || !isAncestorOf(e))
        return true;
    if (e == txtCodCliente) {
        m_modelo->sairCodCliente();
        return QApplication::focusWidget() != txtCodCliente || !txtCodCliente->text().isEmpty();
    }
    return m_modelo->sair(controleDe(e));
}

// True consumes the key so the field never sees it; false lets the field handle it as usual.
bool Pagto2::tecla(QKeyEvent *k)
{
    // While the card client or the printer works, every key waits.
    if (m_modelo->ocupado() || m_modelo->encerrado())
        return true;
    PagamentoModelo &m = *m_modelo;
    QWidget *foco = QApplication::focusWidget();
    const int key = k->key();
    if (semModificador(k)) {
        switch (key) {
        case Qt::Key_F1:
            m_serv.ctx->ajuda(this, kTitulo, objectName(), false);
            return true;
        case Qt::Key_F3:
            if (confirmarCampoAtual())
                m.F3_Fidelidade();
            return true;
        case Qt::Key_F4:
            if (confirmarCampoAtual())
                m.F4_Cliente();
            return true;
        case Qt::Key_F5:
            if (confirmarCampoAtual())
                Concluir();
            return true;
        case Qt::Key_F6:
            // F6 moves to the cash field only when that field is shown and not already focused,
            // after the current field's rule passes.
            if (!txtDinheiro->isHidden() && foco != txtDinheiro && confirmarCampoAtual())
                focar(Controle::Dinheiro);
            return true;
        case Qt::Key_F7:
            if (confirmarCampoAtual())
                m.F7_Cheques();
            return true;
        case Qt::Key_F8:
            if (confirmarCampoAtual())
                m.F8_Desconto();
            return true;
        case Qt::Key_F9:
            if (confirmarCampoAtual())
                m.F9_Cartoes();
            return true;
        case Qt::Key_F10:
            if (!txtTicket->isHidden() && foco != txtTicket && confirmarCampoAtual())
                focar(Controle::Ticket);
            return true;
        case Qt::Key_F11:
            if (confirmarCampoAtual())
                m.F11_Crediario();
            return true;
        case Qt::Key_Escape:
            Voltar();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Arrows stay with cboID1 and its child widgets, and with the fields when the grid Sp
            // is hidden; otherwise they move the grid selection.
            if (foco == cboID1 || (foco && cboID1->isAncestorOf(foco)))
                return false;
            if (Sp->isHidden())
                return false;
            if (confirmarCampoAtual())
                moverGrade(key == Qt::Key_Up ? -1 : 1);
            return true;
        default:
            break;
        }
    }
    if (so(k, Qt::ControlModifier) && key == Qt::Key_F1) {
        // Ctrl+F1 asks for help with the last argument true, where plain F1 passes false.
        m_serv.ctx->ajuda(this, kTitulo, objectName(), true);
        return true;
    }
    if (so(k, Qt::ShiftModifier) && key == Qt::Key_F6) {
        m.F6_Alternar();
        return true;
    }
    if (so(k, Qt::ControlModifier) && key == Qt::Key_F8) {
        if (confirmarCampoAtual())
            m.CtrlF8_Acrescimo();
        return true;
    }
    if (so(k, Qt::ControlModifier) && key == Qt::Key_T) {
        if (confirmarCampoAtual())
            m.CtrlT_Troca();
        return true;
    }

    const QString texto = k->text();
    // "=" fills a payment field with what is still missing.
    if (texto == QLatin1String("=")) {
        // "=" acts only when the focus is one of the kCampos payment fields; elsewhere it falls
        // through and is typed.
        for (Campo c : kCampos) {
            if (foco != campo(payment::controleDe(c)))
                continue;
            m.igual(c);
            return true;
        }
    }
    // The first key typed into a discount field asks for the right to give it.
    if ((foco == txtDescontoR || foco == txtDescontoP) && !texto.isEmpty() && texto.at(0).isPrint()
        && !m.teclaDesconto())
        return true;
    return false;
}

} // namespace pdv::payment
