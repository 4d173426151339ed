// The installments of the credit window: a plan's, a finance term's, and
// those typed by hand.

#include "payment/crediariomodelo.h"

#include "payment/paymenthost.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::payment {

// --- plans ----------------------------------------------------------------

double CrediarioModelo::financiado() const
{
    // The financed value is what the host still has to pay less what is already on the Crediario
    // form, to the cent. For example, 150,00 to pay with 50,00 already on Crediario gives 100,00.
    return ui::Arredondar(m_host.valorAPagar() - m_host.Valor_Pago(Campo::Crediario), 2);
}

void CrediarioModelo::mudarPlanoAtual(int indice)
{
    // Only the index changes here and no plan is run, so escolherCdc can clear the plan through
    // this without reading one.
    mudar(m_c.planoAtual, indice);
}

bool CrediarioModelo::escolherPlanoPorCodigo(qint64 codigo)
{
    int indice = -1;
    // The loop stops at the first row with the code. When no row matches, the index stays -1.
    for (int i = 0; indice < 0 && i < m_c.planos.size(); ++i)
        if (m_c.planos[i].codigo == codigo)
            indice = i;
    // The index is set even when nothing matched, so an unknown code leaves no plan selected and
    // nothing is computed.
    mudarPlanoAtual(indice);
    if (indice < 0)
        return false;
    calcularPlano();
    return true;
}

void CrediarioModelo::escolherPlano(int indice)
{
    // A negative index means nothing is selected. The current plan and installments stay as they
    // are.
    if (indice < 0)
        return;
    mudarPlanoAtual(indice);
    calcularPlano();
}

void CrediarioModelo::calcularPlano()
{
    // With no plan selected there is no code to read.
    if (m_c.planoAtual < 0)
        return;
    // Running a plan drops any CDC choice, its terms and its installments, so plan and CDC
    // installments are never filled at once.
    desfazerCdc();
    const qint64 codigo = planoEscolhido();
    // A plan that cannot be read changes nothing (as "<<Personalizar>>").
    auto lido = lerPlanoCrediario(*m_amb.db, codigo);
    // A failed read and a code with no plan row both stop here. The surcharge and installments are
    // left untouched.
    if (!lido || !lido->has_value())
        return;
    const PlanoCrediario &plano = **lido;
    if (m_host.telaDePagamento()) {
        // A Tipo 1 plan puts its percentage in as the sale surcharge and sets the flag. The flag
        // lets a later plan of another type take the surcharge back off.
        if (plano.tipo == 1) {
            m_host.definirAcrescimoPercentual(plano.valor);
            m_acrescimoDoPlano = true;
        } else if (m_acrescimoDoPlano) {
            // The surcharge of a plan chosen before goes with it.
            m_host.definirAcrescimoPercentual(0);
            // A surcharge typed by hand leaves the flag false, so no plan ever clears it.
            m_acrescimoDoPlano = false;
        }
    }
    // A plan with no rows keeps the installments already in the grid.
    if (plano.dias.isEmpty())
        return;
    // Taken once the plan's surcharge is in: the installments add up to what
    // is left to pay.
    definirParcelas(parcelasDoPlano(plano, financiado(), m_amb.clock->today(), m_cfg.pagamento.mesmoDia));
}

// --- CDC --------------------------------------------------------------------

void CrediarioModelo::definirPrazos(QList<PrazoCdc> prazos)
{
    // The terms are kept in m_prazos because escolherPrazo reads its count and factor from there,
    // not from the list text.
    m_prazos = std::move(prazos);
    QList<ItemLista> itens;
    for (const PrazoCdc &p : m_prazos)
        itens << ItemLista{p.texto(), p.parcelas};
    mudar(m_c.prazos, itens);
    // The selection is reset because an old index may not exist in the new list.
    mudar(m_c.prazoAtual, -1);
}

void CrediarioModelo::desfazerCdc()
{
    // CDC index 0 stands for no CDC; escolherCdc returns at 0 without reading terms.
    mudar(m_c.cdcAtual, 0);
    definirPrazos({});
    definirParcelasCdc({});
}

void CrediarioModelo::escolherCdc(int indice)
{
    if (indice < 0)
        return;
    mudar(m_c.cdcAtual, indice);
    // No plan any more, without running one: "no plan" is a state of its own.
    mudarPlanoAtual(-1);
    limparParcelas();
    definirPrazos({});
    if (indice == 0)
        return;
    // An index past the CDC list reads the terms of code 0.
    auto prazos = lerPrazosCdc(*m_amb.db, indice < m_c.cdcs.size() ? m_c.cdcs[indice].codigo : 0);
    if (!prazos) {
        // On a read error the message is shown and the term list stays empty, as cleared above.
        m_amb.prompter->error(prazos.message());
        return;
    }
    definirPrazos(*prazos);
}

void CrediarioModelo::escolherPrazo(int indice)
{
    // A term only counts while a CDC is chosen (index above 0) and the index lies inside m_prazos.
    if (indice < 0 || indice >= m_prazos.size() || m_c.cdcAtual <= 0)
        return;
    mudar(m_c.prazoAtual, indice);
    // Both surcharges are cleared before financiado() is read. The CDC installments are therefore
    // computed on the value without any surcharge.
    m_host.definirAcrescimoValor(0);
    m_host.definirAcrescimoPercentual(0);
    m_acrescimoDoPlano = false;
    // The count comes from the term itself, not from its text.
    definirParcelasCdc(payment::parcelasCdc(m_prazos[indice], financiado(), m_amb.clock->today()));
}

void CrediarioModelo::entrarParcelaCdc()
{
    // Entering the field empties the number and date and resets the value to 0,00. What the last
    // installment showed does not linger.
    clear(ControleCrediario::ParcelaCdc);
    setText(ControleCrediario::VencimentoCdc, QString());
    setText(ControleCrediario::ValorCdc, QStringLiteral("0,00"));
}

void CrediarioModelo::sairParcelaCdc()
{
    const QString t = texto(ControleCrediario::ParcelaCdc).trimmed();
    if (t.isEmpty())
        return;
    // Text that is not a number gives 0, which matches no installment and leads to the warning
    // below.
    const qint64 n = t.toLongLong();
    for (const ParcelaCrediario &p : m_c.parcelasCdc) {
        if (p.parcela == n) {
            setDate(ControleCrediario::VencimentoCdc, p.vencimento);
            setText(ControleCrediario::ValorCdc, dinheiro(p.valor));
            return;
        }
    }
    // An unknown number is warned about, cleared, and focus goes back to the number field.
    m_amb.prompter->warn(kParcelaNaoRegistrada);
    clear(ControleCrediario::ParcelaCdc);
    m_vista.focar(ControleCrediario::ParcelaCdc, ModoFoco::Disponivel);
}

void CrediarioModelo::sairValorCdc()
{
    // Without an installment number there is nothing to store the value in.
    const QString t = texto(ControleCrediario::ParcelaCdc).trimmed();
    if (t.isEmpty())
        return;
    // A valid due date is required before anything is stored, and focus goes to the date.
    if (!data(ControleCrediario::VencimentoCdc).isValid()) {
        m_amb.prompter->warn(kVencimentoCdc);
        m_vista.focar(ControleCrediario::VencimentoCdc, ModoFoco::Disponivel);
        return;
    }
    const int n = int(t.toLongLong());
    // The change is made on a copy and set as a whole through definirParcelasCdc. A number that
    // matches nothing leaves the list as it was, but it is still set.
    QList<ParcelaCrediario> lista = m_c.parcelasCdc;
    for (ParcelaCrediario &p : lista) {
        if (p.parcela == n) {
            p.vencimento = data(ControleCrediario::VencimentoCdc);
            // The typed value is rounded to the cent.
            p.valor = ui::Arredondar(valorDe(texto(ControleCrediario::ValorCdc)), 2);
        }
    }
    definirParcelasCdc(lista);
    m_vista.focar(ControleCrediario::ParcelaCdc, ModoFoco::SeAtiva);
}

// --- installments typed by hand -----------------------------------------

void CrediarioModelo::entrarParcela()
{
    setText(ControleCrediario::Vencimento, QString());
    setText(ControleCrediario::Valor, QStringLiteral("0,00"));
}

void CrediarioModelo::sairParcela()
{
    // The next free number is one past the last; with 3 installments it is 4.
    const int proxima = int(m_c.parcelas.size()) + 1;
    qint64 n = texto(ControleCrediario::Parcela).trimmed().toLongLong();
    // A blank, zero, negative or too large number becomes the next free one. For example, typing 9
    // with 3 installments gives 4.
    if (n <= 0 || n > proxima)
        n = proxima;
    setText(ControleCrediario::Parcela, QString::number(n));
    // An existing number loads its date and value for editing. The next free number keeps the
    // empty fields that entrarParcela left.
    if (n < proxima) {
        const ParcelaCrediario &p = m_c.parcelas[int(n) - 1];
        setDate(ControleCrediario::Vencimento, p.vencimento);
        setText(ControleCrediario::Valor, dinheiro(p.valor));
    }
}

bool CrediarioModelo::teclaValor(int tecla, const QString &t)
{
    // Navigation, Esc and function keys pass through and do not mark an edit.
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter
        || tecla == Qt::Key_Escape || (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35))
        return false;
    // Nothing is typed for nobody.
    if (codigoCliente() == 0)
        return true;
    if (t == QLatin1String("=")) {
        if (m_host.telaDePagamento()) {
            // What is still unpaid: the other forms and the other installments count.
            double outras = 0;
            // "=" fills in what is still unpaid: the financed value less every installment but the
            // one in the number field, never below 0. With 300,00 financed and installments 1 and
            // 2 of 100,00 and 120,00, number 3 gives 80,00 and number 2 gives 200,00. The key is
            // taken even off the payment screen.
            const int n = int(texto(ControleCrediario::Parcela).trimmed().toLongLong());
            for (const ParcelaCrediario &p : m_c.parcelas)
                if (p.parcela != n)
                    outras += p.valor;
            const double falta = ui::Arredondar(financiado() - outras, 2);
            setText(ControleCrediario::Valor, dinheiro(falta > 0 ? falta : 0));
            m_edicaoPendente = true;
        }
        return true;
    }
    // Printable text, Backspace and Delete mark an edit; returning false lets the field handle the
    // key itself.
    if (!t.isEmpty() || tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete)
        m_edicaoPendente = true;
    return false;
}

void CrediarioModelo::sairValor()
{
    // Leaving the field ends the pending edit whatever happens next.
    m_edicaoPendente = false;
    const int n = int(texto(ControleCrediario::Parcela).trimmed().toLongLong());
    if (n <= 0)
        return;
    const double valor = ui::Arredondar(valorDe(texto(ControleCrediario::Valor)), 2);
    // An installment is above 0: a value of 0 (or less) adds none and takes
    // away the one of that number.
    if (valor > 0) {
        setText(ControleCrediario::Valor, dinheiro(valor));
        const QDate vencimento = data(ControleCrediario::Vencimento);
        // Without a valid due date the value is only reformatted, not stored.
        if (!vencimento.isValid())
            return;
        QList<ParcelaCrediario> lista = m_c.parcelas;
        const ParcelaCrediario p{n, vencimento, valor};
        // sairParcela caps the number at one past the last, so an append always lands at the end.
        // renumerar then keeps the numbers 1..n.
        if (n > lista.size())
            lista << p;
        else
            lista[n - 1] = p;
        renumerar(lista);
        definirParcelas(lista);
        // The field moves on to the number after the one stored. After editing 2 of 5 it shows 3;
        // after adding 4 to 3 installments it shows 5.
        setText(ControleCrediario::Parcela, QString::number(qMin(n, int(lista.size())) + 1));
        m_vista.focar(ControleCrediario::Parcela, ModoFoco::SeAtiva);
        return;
    }
    setText(ControleCrediario::Valor, QStringLiteral("0,00"));
    // Removing shifts the later installments down: removing 2 of 4 makes the old 3 and 4 into 2
    // and 3. A number past the end removes nothing.
    if (n <= m_c.parcelas.size()) {
        QList<ParcelaCrediario> lista = m_c.parcelas;
        lista.removeAt(n - 1);
        renumerar(lista);
        definirParcelas(lista);
    }
    // Focus returns to the number field only while m_c.personalizar is set.
    if (m_c.personalizar)
        m_vista.focar(ControleCrediario::Parcela, ModoFoco::SeAtiva);
}

void CrediarioModelo::excluirParcela(int linha)
{
    // Rows outside the grid are ignored.
    if (linha < 0 || linha >= m_c.parcelas.size())
        return;
    QList<ParcelaCrediario> lista = m_c.parcelas;
    lista.removeAt(linha);
    renumerar(lista);
    definirParcelas(lista);
}

// --- the lists of installments ----------------------------------------------

void CrediarioModelo::definirParcelas(QList<ParcelaCrediario> parcelas)
{
    // This is the one setter of the plan grid; calcularPlano, sairValor, excluirParcela and
    // limparParcelas all go through it.
    mudar(m_c.parcelas, parcelas);
}

void CrediarioModelo::definirParcelasCdc(QList<ParcelaCrediario> parcelas)
{
    mudar(m_c.parcelasCdc, parcelas);
}

void CrediarioModelo::limparParcelas()
{
    definirParcelas({});
}

} // namespace pdv::payment
