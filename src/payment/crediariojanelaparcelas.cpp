// The installments of the credit window: a plan's, a finance term's, and
// those typed by hand, with their two grids.

#include "payment/crediariojanela.h"

#include "data/sessao.h"
#include "payment/host.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/textodata.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace pdv::payment {

namespace {

const QColor kAzul(0, 0, 255);

QTableWidgetItem *celula(const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *i = new QTableWidgetItem(texto);
    i->setTextAlignment(alinhamento);
    return i;
}

qint64 numeroDe(const QLineEdit *e)
{
    return e->text().trimmed().toLongLong();
}

} // namespace

// --- plans ----------------------------------------------------------------

double CrediarioJanela::financiado() const
{
    return ui::Arredondar(m_host.valorAPagar() - m_host.Valor_Pago(Campo::Crediario), 2);
}

bool CrediarioJanela::escolherPlanoPorCodigo(qint64 codigo)
{
    const int indice = cboForma_Pagamento->findData(codigo);
    cboForma_Pagamento->setCurrentIndex(indice);
    if (indice < 0)
        return false;
    calcularPlano();
    return true;
}

void CrediarioJanela::escolherPlano(int indice)
{
    if (indice >= 0)
        calcularPlano();
}

void CrediarioJanela::calcularPlano()
{
    if (cboForma_Pagamento->currentIndex() < 0)
        return;
    desfazerCdc();
    const qint64 codigo = cboForma_Pagamento->currentData().toLongLong();
    // A plan that cannot be read changes nothing (as "<<Personalizar>>").
    auto lido = lerPlanoCrediario(*m_ctx.db, codigo);
    if (!lido || !lido->has_value())
        return;
    const PlanoCrediario &plano = **lido;
    if (m_host.telaDePagamento()) {
        if (plano.tipo == 1) {
            m_host.definirAcrescimoPercentual(plano.valor);
            m_acrescimoDoPlano = true;
        } else if (m_acrescimoDoPlano) {
            // The surcharge of a plan chosen before goes with it.
            m_host.definirAcrescimoPercentual(0);
            m_acrescimoDoPlano = false;
        }
    }
    if (plano.dias.isEmpty())
        return;
    // Taken once the plan's surcharge is in: the installments add up to what
    // is left to pay.
    m_parcelas = parcelasDoPlano(plano, financiado(), m_ctx.clock->today(), m_cfg.pagamento.mesmoDia);
    mostrarParcelas();
}

// --- CDC --------------------------------------------------------------------

void CrediarioJanela::desfazerCdc()
{
    cboCDC->setCurrentIndex(0);
    cboDia->clear();
    m_prazos.clear();
    m_parcelasCdc.clear();
    mostrarParcelasCdc();
}

void CrediarioJanela::escolherCdc(int indice)
{
    if (indice < 0)
        return;
    // No plan any more, without running one: "no plan" is a state of its own.
    cboForma_Pagamento->setCurrentIndex(-1);
    limparParcelas();
    cboDia->clear();
    m_prazos.clear();
    if (indice == 0)
        return;
    auto prazos = lerPrazosCdc(*m_ctx.db, cboCDC->itemData(indice).toLongLong());
    if (!prazos) {
        m_ctx.prompter->error(prazos.message());
        return;
    }
    m_prazos = *prazos;
    for (const PrazoCdc &p : m_prazos)
        cboDia->addItem(p.texto(), p.parcelas);
    cboDia->setCurrentIndex(-1);
}

void CrediarioJanela::escolherPrazo(int indice)
{
    if (indice < 0 || indice >= m_prazos.size() || cboCDC->currentIndex() <= 0)
        return;
    m_host.definirAcrescimoValor(0);
    m_host.definirAcrescimoPercentual(0);
    m_acrescimoDoPlano = false;
    // The count comes from the term itself, not from its text.
    m_parcelasCdc = payment::parcelasCdc(m_prazos[indice], financiado(), m_ctx.clock->today());
    mostrarParcelasCdc();
}

void CrediarioJanela::entrarParcelaCdc()
{
    txtParcela_CDC->clear();
    txtVencimento_CDC->setText(QString());
    txtValor_CDC->setText(QStringLiteral("0,00"));
}

void CrediarioJanela::sairParcelaCdc()
{
    const QString texto = txtParcela_CDC->text().trimmed();
    if (texto.isEmpty())
        return;
    const qint64 n = texto.toLongLong();
    for (const ParcelaCrediario &p : m_parcelasCdc) {
        if (p.parcela == n) {
            txtVencimento_CDC->setDate(p.vencimento);
            txtValor_CDC->setText(dinheiro(p.valor));
            return;
        }
    }
    m_ctx.prompter->warn(kParcelaNaoRegistrada);
    txtParcela_CDC->clear();
    ui::Dar_Foco(txtParcela_CDC);
}

void CrediarioJanela::sairValorCdc()
{
    const QString texto = txtParcela_CDC->text().trimmed();
    if (texto.isEmpty())
        return;
    if (!txtVencimento_CDC->date().isValid()) {
        m_ctx.prompter->warn(kVencimentoCdc);
        ui::Dar_Foco(txtVencimento_CDC->field());
        return;
    }
    const int n = int(texto.toLongLong());
    for (ParcelaCrediario &p : m_parcelasCdc) {
        if (p.parcela == n) {
            p.vencimento = txtVencimento_CDC->date();
            p.valor = ui::Arredondar(valorDe(txtValor_CDC->text()), 2);
        }
    }
    mostrarParcelasCdc();
    focoSeAtiva(txtParcela_CDC);
}

// --- installments typed by hand -----------------------------------------

void CrediarioJanela::entrarParcela()
{
    txtVencimento->setText(QString());
    txtValor->setText(QStringLiteral("0,00"));
}

void CrediarioJanela::sairParcela()
{
    const int proxima = int(m_parcelas.size()) + 1;
    qint64 n = numeroDe(txtParcela);
    if (n <= 0 || n > proxima)
        n = proxima;
    txtParcela->setText(QString::number(n));
    if (n < proxima) {
        const ParcelaCrediario &p = m_parcelas[int(n) - 1];
        txtVencimento->setDate(p.vencimento);
        txtValor->setText(dinheiro(p.valor));
    }
}

bool CrediarioJanela::teclaValor(QKeyEvent *k)
{
    const int tecla = k->key();
    if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter
        || tecla == Qt::Key_Escape || (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35))
        return false;
    // Nothing is typed for nobody.
    if (codigoCliente() == 0)
        return true;
    if (k->text() == QLatin1String("=")) {
        if (m_host.telaDePagamento()) {
            // What is still unpaid: the other forms and the other installments count.
            double outras = 0;
            const int n = int(numeroDe(txtParcela));
            for (const ParcelaCrediario &p : m_parcelas)
                if (p.parcela != n)
                    outras += p.valor;
            const double falta = ui::Arredondar(financiado() - outras, 2);
            txtValor->setText(dinheiro(falta > 0 ? falta : 0));
            m_edicaoPendente = true;
        }
        return true;
    }
    if (!k->text().isEmpty() || tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete)
        m_edicaoPendente = true;
    return false;
}

void CrediarioJanela::sairValor()
{
    m_edicaoPendente = false;
    const int n = int(numeroDe(txtParcela));
    if (n <= 0)
        return;
    const double valor = ui::Arredondar(valorDe(txtValor->text()), 2);
    // An installment is above 0: a value of 0 (or less) adds none and takes
    // away the one of that number.
    if (valor > 0) {
        txtValor->setText(dinheiro(valor));
        if (!txtVencimento->date().isValid())
            return;
        const ParcelaCrediario p{n, txtVencimento->date(), valor};
        if (n > m_parcelas.size())
            m_parcelas << p;
        else
            m_parcelas[n - 1] = p;
        renumerar(m_parcelas);
        mostrarParcelas();
        txtParcela->setText(QString::number(qMin(n, int(m_parcelas.size())) + 1));
        focoSeAtiva(txtParcela);
        return;
    }
    txtValor->setText(QStringLiteral("0,00"));
    if (n <= m_parcelas.size()) {
        m_parcelas.removeAt(n - 1);
        renumerar(m_parcelas);
        mostrarParcelas();
    }
    if (txtParcela->isEnabled())
        focoSeAtiva(txtParcela);
}

void CrediarioJanela::excluirParcela(int linha)
{
    if (linha < 0 || linha >= m_parcelas.size())
        return;
    m_parcelas.removeAt(linha);
    renumerar(m_parcelas);
    mostrarParcelas();
}

void CrediarioJanela::focoSeAtiva(QWidget *w)
{
    if (isActiveWindow())
        ui::Dar_Foco(w);
}

// --- the grids --------------------------------------------------------------

void CrediarioJanela::limparParcelas()
{
    m_parcelas.clear();
    mostrarParcelas();
}

void CrediarioJanela::mostrarParcelas()
{
    Sp->setRowCount(0);
    if (m_parcelas.isEmpty())
        return;
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    Sp->setRowCount(int(m_parcelas.size()) + 1);
    for (int r = 0; r < m_parcelas.size(); ++r) {
        const ParcelaCrediario &p = m_parcelas[r];
        Sp->setItem(r, 0, celula(QString::number(p.parcela)));
        Sp->setItem(r, 1, celula(p.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        Sp->setItem(r, 2, celula(ui::Formatar_Numero(p.valor, 2), direita));
    }
    const int t = int(m_parcelas.size());
    Sp->setItem(t, 0, celula(QString()));
    Sp->setItem(t, 1, celula(QStringLiteral("Total")));
    Sp->setItem(t, 2, celula(ui::Formatar_Numero(totalParcelas(m_parcelas), 2), direita));
    for (int c = 0; c < 3; ++c)
        Sp->item(t, c)->setForeground(kAzul);
}

void CrediarioJanela::mostrarParcelasCdc()
{
    Sp2->setRowCount(0);
    if (m_parcelasCdc.isEmpty())
        return;
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    Sp2->setRowCount(int(m_parcelasCdc.size()) + 1);
    for (int r = 0; r < m_parcelasCdc.size(); ++r) {
        const ParcelaCrediario &p = m_parcelasCdc[r];
        Sp2->setItem(r, 0, celula(QString::number(p.parcela)));
        Sp2->setItem(r, 1, celula(p.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        Sp2->setItem(r, 2, celula(ui::Formatar_Numero(p.valor, 2), direita));
    }
    const int t = int(m_parcelasCdc.size());
    auto *total = celula(QStringLiteral("Total"));
    QFont negrito = total->font();
    negrito.setBold(true);
    total->setFont(negrito);
    total->setForeground(kAzul);
    Sp2->setItem(t, 0, total);
    Sp2->setItem(t, 1, celula(QString()));
    Sp2->setItem(t, 2, celula(ui::Formatar_Numero(totalParcelas(m_parcelasCdc), 2), direita));
    Sp2->item(t, 2)->setForeground(kAzul);
}

} // namespace pdv::payment
