// The payment screen's figures: received and change, the value to pay, and
// the rules that run when the operator leaves a field.

#include "payment/cartaojanela.h"
#include "payment/chequejanela.h"
#include "payment/pagto2.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pdv::payment {

namespace {

// Title passed with some of this file's warnings; others are shown with no title argument.
const QString kAviso = QStringLiteral("Aviso");

} // namespace

// Maps each payment kind to its line edit; the credit kind maps to txtCliente. Any value outside
// the five cases falls back to the cash field.
QLineEdit *Pagto2::campo(Campo c) const
{
    switch (c) {
    case Campo::Dinheiro:
        return txtDinheiro;
    case Campo::Cheque:
        return txtCheque;
    case Campo::Cartao:
        return txtCartao;
    case Campo::Ticket:
        return txtTicket;
    case Campo::Crediario:
        return txtCliente;
    }
    return txtDinheiro;
}

// Most figures in these files are read back from the widgets' text through valorDe rather than
// kept in members, so a field's text is the amount.
double Pagto2::v(const QLineEdit *e) const
{
    return valorDe(e->text());
}

// With vazioQuandoZero, an amount that rounds to zero cents writes an empty field instead of a
// formatted zero. setText is skipped when the text is already the same, so an unchanged figure is
// not rewritten.
void Pagto2::escrever(QLineEdit *e, double valor, bool vazioQuandoZero)
{
    const QString texto = vazioQuandoZero && centavos(valor) == 0 ? QString() : dinheiro(valor);
    if (e->text() != texto)
        e->setText(texto);
}

bool Pagto2::vistaAplica() const
{
    // The cash price applies unless txtVista's tag is exactly "N"; an unset tag reads as an empty
    // string and so counts as applying.
    return txtVista->property(ui::kTag).toString() != QLatin1String("N");
}

// The percentage a discount stands for: the exact one when the field still
// shows the value it was derived from (the field rounds to two decimals,
// which must not move a discount typed in money).
double Pagto2::pctDesconto() const
{
    // The exact value is used only while m_pctDescontoExato is non-negative (-1 marks none) and
    // its rendering still matches the field. For example, 1,00 off 300,00 stores 0.3333…, and the
    // field shows 0,33; Total_Final then gets 300 × 0.3333/100 = 1,00 instead of 300 × 0.33/100 =
    // 0,99.
    const double mostrado = v(txtDescontoP);
    if (m_pctDescontoExato >= 0 && percentual(m_pctDescontoExato) == txtDescontoP->text().trimmed())
        return m_pctDescontoExato;
    return mostrado;
}

// Same rule as pctDesconto, for the surcharge percentage and m_pctAcrescimoExato.
double Pagto2::pctAcrescimo() const
{
    const double mostrado = v(txtAcrescimoP);
    if (m_pctAcrescimoExato >= 0 && percentual(m_pctAcrescimoExato) == txtAcrescimoP->text().trimmed())
        return m_pctAcrescimoExato;
    return mostrado;
}

void Pagto2::setTipo(const QString &tipo)
{
    // Concluir compares m_tipo with "F" to choose between the fiscal closing and finishing without
    // the printer.
    m_tipo = tipo;
    lblTipo->setText(tipo);
}

// Sums all five payment fields into the received total. Change is received minus the value to pay,
// so it goes negative when the payment is short. For example, to pay 50,00 with cash 30,00 and
// card 15,00 gives received 45,00 and change -5,00, which Concluir refuses.
void Pagto2::Total()
{
    double recebido = 0;
    for (Campo c : kCampos)
        recebido += v(campo(c));
    escrever(txtTotal_Recebido, recebido);
    escrever(txtTroco, recebido - v(txtTotal_Final));
}

// Recomputes from percentages. The base is the cash price when it applies, otherwise the sale
// total. The discount uses the cash-discount percent or pctDesconto, and the surcharge always uses
// pctAcrescimo on the same base. Both money results are written back before the final sum.
// Example: base 200,00, 5% discount → 10,00, 2% surcharge → 4,00, no interest → 194,00 to pay.
void Pagto2::Total_Final()
{
    const bool vista = vistaAplica();
    const double base = vista ? v(txtVista) : v(txtTotal);
    const double desconto = centavos(base * (vista ? v(txtDescVista_P) : pctDesconto()) / 100);
    const double acrescimo = centavos(base * pctAcrescimo() / 100);
    escrever(vista ? txtDescVista_R : txtDescontoR, desconto);
    escrever(txtAcrescimoR, acrescimo);
    escrever(txtTotal_Final, base + acrescimo + v(txtJuros) - desconto);
    Total();
}

// Unlike Total_Final, this takes the money fields as they stand and derives no percentages. The
// term subtotal always uses the sale total and the term discount, whichever plan applies.
void Pagto2::mudouDescontoAcrescimo()
{
    const double acrescimo = v(txtAcrescimoR);
    const double juros = v(txtJuros);
    const double aPagar = vistaAplica() ? v(txtVista) + acrescimo + juros - v(txtDescVista_R)
                                        : v(txtTotal) + acrescimo + juros - v(txtDescontoR);
    escrever(txtTotal_Final, aPagar);
    escrever(txtSubTotal_Prazo, v(txtTotal) + acrescimo + juros - v(txtDescontoR));
    // In term-price mode, with a grid row other than row 0 selected and a cash amount already
    // typed, the cash field follows the new value to pay.
    if (m_cfg.usarPrecoAPrazo && linhaSelecionada() > 0 && !txtDinheiro->text().trimmed().isEmpty())
        escrever(txtDinheiro, aPagar);
    Total();
}

// Sums every payment field except exceto, rounded to cents. Passing a field asks how much the
// other fields already cover.
double Pagto2::Valor_Pago(Campo exceto) const
{
    double soma = 0;
    for (Campo c : kCampos)
        if (c != exceto)
            soma += v(campo(c));
    return centavos(soma);
}

QString Pagto2::Total_Venda(Campo c) const
{
    // For example, to pay 100,00 with cheque 30,00 and card 80,00 gives -10,00 for the cash field,
    // which comes back as "0,00".
    const double falta = centavos(v(txtTotal_Final) - Valor_Pago(c));
    return falta > 0 ? dinheiro(falta) : QStringLiteral("0,00");
}

// Fills field c with what the other fields leave unpaid. For example, to pay 120,00 with card
// 50,00 puts 70,00 in cash. The result is never below "0,00".
void Pagto2::Puxar_Total(Campo c)
{
    const double aPagar = v(txtTotal_Final);
    const double outros = Valor_Pago(c);
    campo(c)->setText(aPagar < outros ? QStringLiteral("0,00") : dinheiro(aPagar - outros));
}

void Pagto2::manterFoco(QWidget *w)
{
    // The wanted widget is recorded even when it is hidden or disabled and cannot take focus now.
    m_focoDesejado = w;
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

// --- leaving the fields -------------------------------------------------

bool Pagto2::sair(QLineEdit *e)
{
    // A leave that arrives while another is being handled, or after the screen has closed, passes
    // with no checks. A false return means the field refused its value and asked for focus back.
    if (m_emSaida || m_encerrado)
        return true;
    // Set before dispatch and cleared only after the handler returns, so the warnings, clears and
    // refocusing done inside do not run the rules again.
    m_emSaida = true;
    bool ok = true;
    if (e == txtDescontoP)
        ok = sairDescontoP();
    else if (e == txtDescontoR)
        ok = sairDescontoR();
    else if (e == txtDescVista_R)
        ok = sairDescVistaR();
    else if (e == txtAcrescimoP)
        ok = sairAcrescimoP();
    else if (e == txtAcrescimoR)
        ok = sairAcrescimoR();
    else if (e == txtTotal_Final)
        ok = sairTotalFinal();
    else
        for (Campo c : kCampos)
            if (e == campo(c))
                ok = sairPagamento(c);
    m_emSaida = false;
    return ok;
}

bool Pagto2::confirmarCampoAtual()
{
    // Runs the leave rules for the focused line edit as if the operator had left it. Focus outside
    // this dialog, or on a widget that is not a line edit, counts as accepted.
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!e || !isAncestorOf(e))
        return true;
    // sairCodCliente returns nothing, so the field counts as refused only when focus stayed on it
    // and it is still empty.
    if (e == txtCodCliente) {
        sairCodCliente();
        return QApplication::focusWidget() != txtCodCliente || !txtCodCliente->text().isEmpty();
    }
    return sair(e);
}

bool Pagto2::sairDescontoP()
{
    const QString texto = txtDescontoP->text().trimmed();
    // The tag holds the last accepted text. Leaving with that same text changes nothing and skips
    // the recomputation.
    if (texto == txtDescontoP->property(ui::kTag).toString())
        return true;
    const double pct = valorDe(texto);
    // Any newly typed percentage drops the exact one, which sairDescontoR derives.
    m_pctDescontoExato = -1;
    // A discount of 100% or more is refused. The tag is reset so the next leave checks the field
    // again.
    if (pct >= 100) {
        m_serv.ctx->prompter->warn(kDescontoMaior, kAviso);
        txtDescontoP->clear();
        txtDescontoP->setProperty(ui::kTag, QString());
        manterFoco(txtDescontoP);
        return false;
    }
    // A positive percentage zeroes the money discount so that Total_Final derives it; zero or less
    // clears the field.
    if (pct > 0) {
        txtDescontoP->setText(dinheiro(pct));
        txtDescontoR->setText(QStringLiteral("0,00"));
    } else {
        txtDescontoP->clear();
    }
    txtDescontoP->setProperty(ui::kTag, txtDescontoP->text());
    Total_Final();
    return true;
}

bool Pagto2::sairDescontoR()
{
    // A locked field (see travarVista) is left without checks.
    if (txtDescontoR->isReadOnly())
        return true;
    const double valor = centavos(v(txtDescontoR));
    if (valor > 0) {
        txtDescontoR->setText(dinheiro(valor));
        // A typed money discount wins, so the percentage is zeroed before the limit check. That
        // zero stays even when the value is refused.
        txtDescontoP->setText(QStringLiteral("0,00"));
    } else {
        txtDescontoR->clear();
    }
    const double total = v(txtTotal);
    if (valor > 0 && valor >= total) {
        m_serv.ctx->prompter->warn(kDescontoMaior);
        txtDescontoR->setText(QStringLiteral("0,00"));
        manterFoco(txtDescontoR);
        return false;
    }
    if (total > 0) {
        // For example, 15,00 off a 60,00 sale gives exactly 25 and shows 25,00. The tag is updated
        // only outside term-price mode.
        m_pctDescontoExato = valor * 100 / total;
        txtDescontoP->setText(percentual(m_pctDescontoExato));
        if (!m_cfg.usarPrecoAPrazo)
            txtDescontoP->setProperty(ui::kTag, txtDescontoP->text());
    }
    return true;
}

bool Pagto2::sairDescVistaR()
{
    // Same lock rule as sairDescontoR; here the limit is the cash price, not the sale total.
    if (txtDescVista_R->isReadOnly())
        return true;
    const double valor = centavos(v(txtDescVista_R));
    txtDescVista_R->setText(dinheiro(valor));
    const double vista = v(txtVista);
    if (valor > 0 && valor >= vista) {
        m_serv.ctx->prompter->warn(kDescontoMaior);
        txtDescVista_R->setText(QStringLiteral("0,00"));
        manterFoco(txtDescVista_R);
        return false;
    }
    // For example, 9,00 off a cash price of 90,00 shows 10,00%. The money amount is the input, so
    // totals are recomputed from the money fields.
    if (vista > 0)
        txtDescVista_P->setText(percentual(valor * 100 / vista));
    mudouDescontoAcrescimo();
    return true;
}

bool Pagto2::sairAcrescimoP()
{
    const QString texto = txtAcrescimoP->text().trimmed();
    if (texto == txtAcrescimoP->property(ui::kTag).toString())
        return true;
    const double pct = valorDe(texto);
    m_pctAcrescimoExato = -1;
    // Unlike the discount, exactly 100% is accepted. A refused value shows 0,00 rather than an
    // empty field.
    if (pct > 100) {
        m_serv.ctx->prompter->warn(kAcrescimoMaior);
        txtAcrescimoP->setText(QStringLiteral("0,00"));
        txtAcrescimoP->setProperty(ui::kTag, QString());
        manterFoco(txtAcrescimoP);
        return false;
    }
    if (pct > 0) {
        txtAcrescimoP->setText(dinheiro(pct));
        txtAcrescimoR->setText(QStringLiteral("0,00"));
    } else {
        txtAcrescimoP->clear();
    }
    txtAcrescimoP->setProperty(ui::kTag, txtAcrescimoP->text());
    Total_Final();
    return true;
}

void Pagto2::digitouAcrescimoP()
{
    // Once the field holds more than 100, both surcharge fields are cleared and the exact
    // percentage is dropped; the tag is left as it was.
    if (v(txtAcrescimoP) > 100) {
        m_serv.ctx->prompter->warn(kAcrescimoMaior, kAviso);
        txtAcrescimoP->clear();
        txtAcrescimoR->clear();
        m_pctAcrescimoExato = -1;
    }
}

bool Pagto2::sairAcrescimoR()
{
    // No upper limit here, and the result is always accepted. The percentage is derived against
    // the sale total, and its tag is always updated.
    const double valor = centavos(v(txtAcrescimoR));
    if (valor > 0) {
        txtAcrescimoR->setText(dinheiro(valor));
        txtAcrescimoP->setText(QStringLiteral("0,00"));
    } else {
        txtAcrescimoR->clear();
    }
    const double total = v(txtTotal);
    if (total > 0) {
        m_pctAcrescimoExato = valor * 100 / total;
        txtAcrescimoP->setText(percentual(m_pctAcrescimoExato));
        txtAcrescimoP->setProperty(ui::kTag, txtAcrescimoP->text());
    }
    return true;
}

bool Pagto2::sairTotalFinal()
{
    // Acts only on an editable field that m_valorFinalEditado marks as edited. The flag is cleared
    // at once, so each edit is handled by one leave.
    if (txtTotal_Final->isReadOnly() || !m_valorFinalEditado)
        return true;
    m_valorFinalEditado = false;
    Prompter &p = *m_serv.ctx->prompter;
    const double digitado = centavos(v(txtTotal_Final));
    txtTotal_Final->setText(dinheiro(digitado));
    const double total = v(txtTotal);
    const double acrescimo = v(txtAcrescimoR);
    // A zero value to pay is refused, and the field goes back to the sale total.
    if (digitado == 0) {
        p.warn(kInformeFinal, kAviso);
        escrever(txtTotal_Final, total);
        manterFoco(txtTotal_Final);
        return false;
    }
    // Typing more than total plus surcharge is refused. The field goes back to total plus
    // surcharge minus the term discount.
    if (digitado > centavos(total + acrescimo)) {
        p.warn(kFinalIncorreto, kAviso);
        escrever(txtTotal_Final, total + acrescimo - v(txtDescontoR));
        manterFoco(txtTotal_Final);
        return false;
    }
    // The typed value becomes a discount. By default it is total + surcharge − typed; for example,
    // 100,00 + 5,00 − 95,00 = 10,00. In term-price mode the surcharge is not counted: the cash
    // discount is the cash price minus the typed value, and the term discount is the total minus
    // it.
    QLineEdit *alvo = txtDescontoR;
    double desconto = acrescimo + total - digitado;
    if (m_cfg.usarPrecoAPrazo) {
        if (vistaAplica()) {
            alvo = txtDescVista_R;
            desconto = v(txtVista) - digitado;
        } else {
            desconto = total - digitado;
        }
    }
    // Typing a lower value to pay is a discount: it needs the same right as
    // typing the discount itself.
    if (m_estado.senhaDescontoPendente && centavos(desconto) > 0) {
        // On refusal the previous value to pay is restored and the totals are recomputed from the
        // money fields.
        if (!verificar(505)) {
            txtTotal_Final->setText(m_valorFinalAnterior);
            mudouDescontoAcrescimo();
            manterFoco(txtTotal_Final);
            return false;
        }
        // Cleared, so later reductions in this payment do not ask again.
        m_estado.senhaDescontoPendente = false;
    }
    // travarVista may have locked the target. It is unlocked for the call so that its leave
    // handler does not return early, then relocked as it was.
    const bool travado = alvo->isReadOnly();
    alvo->setReadOnly(false);
    alvo->setText(dinheiro(desconto));
    const bool ok = alvo == txtDescVista_R ? sairDescVistaR() : sairDescontoR();
    alvo->setReadOnly(travado);
    return ok;
}

bool Pagto2::sairPagamento(Campo c)
{
    QLineEdit *e = campo(c);
    const QString texto = e->text().trimmed();
    const double valor = centavos(valorDe(texto));
    const double aPagar = v(txtTotal_Final);
    switch (c) {
    case Campo::Dinheiro:
    case Campo::Cartao: {
        // Cash and card: an untouched field is left alone, and zero is cleared. Once one field
        // alone covers the value to pay, focus moves to Concluir, except for cash when focus has
        // already gone to the plan grid.
        if (texto.isEmpty())
            return true;
        if (valor == 0) {
            e->clear();
            return true;
        }
        e->setText(dinheiro(valor));
        const bool paraGrade = c == Campo::Dinheiro && QApplication::focusWidget() == Sp;
        if (aPagar <= valor && !paraGrade)
            manterFoco(cmdConcluir);
        return true;
    }
    case Campo::Cheque:
        e->setText(dinheiro(valor));
        // Without cheque control, the cheque window's list is rebuilt through umCheque with
        // today's date and this amount, even when the amount is zero.
        if (!m_cfg.controlarCheque) {
            ChequeJanela &j = janelaChequeCarregada();
            j.lista().umCheque(m_serv.ctx->clock->today(), valor);
            j.listaAlterada();
        }
        if (valor > 0 && aPagar <= valor)
            manterFoco(cmdConcluir);
        if (valor == 0)
            e->clear();
        return true;
    case Campo::Ticket:
        e->setText(dinheiro(valor));
        if (valor == 0)
            e->clear();
        return true;
    case Campo::Crediario:
        // Nothing is checked on leaving; the credit rules run in Concluir.
        return true;
    }
    return true;
}

void Pagto2::travarVista()
{
    // Exactly one discount field is editable: the cash discount when the cash price applies, the
    // term discount otherwise.
    const bool s = vistaAplica();
    txtDescontoR->setReadOnly(s);
    txtDescVista_R->setReadOnly(!s);
}

// --- PaymentHost ----------------------------------------------------------

double Pagto2::valorVenda() const
{
    return v(txtTotal);
}

double Pagto2::valorAPagar() const
{
    return v(txtTotal_Final);
}

double Pagto2::totalRecebido() const
{
    return v(txtTotal_Recebido);
}

double Pagto2::valorCampo(Campo c) const
{
    return v(campo(c));
}

double Pagto2::descontoPercentual() const
{
    // Returns the shown, rounded percentage, not the exact one.
    return v(txtDescontoP);
}

bool Pagto2::descontoPercentualVisivel() const
{
    // Uses the field's own hidden flag, so the answer holds even while the dialog itself is not
    // shown.
    return !txtDescontoP->isHidden();
}

void Pagto2::definirCampo(Campo c, const QString &texto)
{
    // Refreshes received and change only; the field's leave rules and formatting do not run.
    campo(c)->setText(texto);
    Total();
}

void Pagto2::definirJuros(double juros)
{
    escrever(txtJuros, juros, true);
}

void Pagto2::definirDescontoValor(double valor)
{
    // Unlocked so that sairDescontoR does not return early. Zero is written as an empty field,
    // then the lock is restored.
    const bool travado = txtDescontoR->isReadOnly();
    txtDescontoR->setReadOnly(false);
    escrever(txtDescontoR, valor, true);
    sairDescontoR();
    txtDescontoR->setReadOnly(travado);
}

void Pagto2::definirDescontoPercentual(double pct)
{
    // If the written text equals the tag, sairDescontoP treats it as unchanged and does nothing.
    escrever(txtDescontoP, pct, true);
    sairDescontoP();
}

void Pagto2::travarDescontoPercentual(bool travado)
{
    txtDescontoP->setReadOnly(travado);
    txtDescontoR->setReadOnly(travado);
}

void Pagto2::definirAcrescimoValor(double valor)
{
    // Zero is written as "0,00", not empty.
    escrever(txtAcrescimoR, valor);
    sairAcrescimoR();
}

void Pagto2::definirAcrescimoPercentual(double pct)
{
    // A zero written here reaches sairAcrescimoP as "0,00", which then clears the field.
    escrever(txtAcrescimoP, pct);
    sairAcrescimoP();
}

void Pagto2::definirClientePosto(qint64 cliente, qint64 veiculo, const QString &id2, const QString &km)
{
    // A code of zero or less empties the field before the customer leave rules run.
    txtCodCliente->setText(cliente > 0 ? QString::number(cliente) : QString());
    sairCodCliente();
    // Every matching item is selected in turn, so the last match wins; with no match the current
    // choice stays.
    for (int i = 0; i < cboID1->count(); ++i)
        if (cboID1->itemData(i).toLongLong() == veiculo)
            cboID1->setCurrentIndex(i);
    txtID2->setText(id2);
    txtKm->setText(km);
}

// --- what is shown --------------------------------------------------------

void Pagto2::Mostrar_Formas(const QString &excecao)
{
    for (Campo c : kCampos) {
        // A kind is shown when its configuration flag is "S" or when its column name equals
        // excecao, ignoring case. Every widget grouped under that kind follows.
        const bool mostrar = m_cfg.mostrar[int(c)] == QLatin1String("S")
                             || colunaMostrar(c).compare(excecao, Qt::CaseInsensitive) == 0;
        for (QWidget *w : m_formas.value(int(c)))
            w->setVisible(mostrar);
    }
}

void Pagto2::Habilita_Desconto(bool mostrar)
{
    // The money discount and its label follow the flag in both modes.
    txtDescontoR->setVisible(mostrar);
    lblDescontoR->setVisible(mostrar);
    // In the cash-price mode the cash discount takes the percentage's place.
    const bool modoVista = m_cfg.usarPrecoAPrazo;
    txtDescontoP->setVisible(mostrar && !modoVista);
    lblDescontoP->setVisible(mostrar && !modoVista);
    txtDescVista_R->setVisible(mostrar && modoVista);
    lblDescVista_R->setVisible(mostrar && modoVista);
}

void Pagto2::Habilita_Acrescimo(bool mostrar)
{
    for (QWidget *w : {static_cast<QWidget *>(txtAcrescimoR), static_cast<QWidget *>(lblAcrescimoR),
                       static_cast<QWidget *>(txtAcrescimoP), static_cast<QWidget *>(lblAcrescimoP)})
        w->setVisible(mostrar);
}

void Pagto2::Verificar_Preco_AVista()
{
    // Outside term-price mode, the cash price and cash discount are hidden.
    const bool modo = m_cfg.usarPrecoAPrazo;
    txtVista->setVisible(modo);
    lblVista->setVisible(modo);
    if (!modo) {
        lblTotal->setText(QStringLiteral("Valor da Venda"));
        txtDescVista_R->setVisible(false);
        lblDescVista_R->setVisible(false);
        return;
    }
    lblTotal->setText(QStringLiteral("Valor a Prazo"));
    const double total = v(txtTotal);
    // The cash price is the total less the configured discount percent; for example, 200,00 at 5
    // gives 190,00.
    escrever(txtVista, total - total * m_cfg.descontoAVista / 100);
    txtDescontoP->setVisible(false);
    lblDescontoP->setVisible(false);
    // The cash discount appears only where the term discount is not explicitly hidden, and
    // travarVista then sets which of the two can be edited.
    txtDescVista_R->setVisible(!txtDescontoR->isHidden());
    lblDescVista_R->setVisible(!txtDescontoR->isHidden());
    travarVista();
}

} // namespace pdv::payment
