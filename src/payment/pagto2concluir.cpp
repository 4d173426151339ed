// Concluding and cancelling the payment: the checks in their order, the
// fiscal closing (or the card client's flow that closes it), and the
// payment result.

#include "data/sessao.h"
#include "fiscal/fiscalprinter.h"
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
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pdv::payment {

namespace {

// Warning title used by some of the concluding messages.
const QString kAviso = QStringLiteral("Aviso");

} // namespace

bool Pagto2::validarParcelas()
{
    // First the coupon customer is aligned with the one chosen in the credit window. The code and
    // name come from that window; the CPF and address are filled only when the database read
    // succeeds and finds the customer.
    const ResultadoCrediario r = m_crediario ? m_crediario->resultado() : ResultadoCrediario{};
    if (r.cliente > 0 && r.cliente != m_clienteCupom.codigo) {
        ClienteCupom c;
        c.codigo = r.cliente;
        c.nome = r.nomeCliente;
        if (auto lido = lerCliente(*m_serv.ctx->db, c.codigo); lido && lido->has_value()) {
            c.cpf = (*lido)->cpf;
            c.endereco = (*lido)->endereco;
        }
        m_clienteCupom = c;
        mostrarCliente();
    }
    // Plans where usaCdc is true skip the per-installment check.
    if (r.usaCdc())
        return true;
    // Every installment must have a positive value in cents. The first one that fails warns and
    // reopens the credit window.
    for (const ParcelaCrediario &p : r.parcelas) {
        if (centavos(p.valor) <= 0) {
            m_serv.ctx->prompter->warn(parcelaInvalida(p.parcela));
            F11_Crediario();
            return false;
        }
    }
    return true;
}

void Pagto2::Concluir()
{
    // Ignored while the fiscal closing runs or after the screen has closed.
    if (m_ocupado || m_encerrado)
        return;
    Prompter &p = *m_serv.ctx->prompter;

    // At least one payment field must hold a non-zero amount in cents.
    bool algumValor = false;
    for (Campo c : kCampos)
        algumValor = algumValor || centavos(v(campo(c))) != 0;
    if (!algumValor) {
        p.warn(kInformeValor);
        manterFoco(txtDinheiro);
        return;
    }
    m_estado.teclaRapida.reset();
    m_estado.textoCrediarioVinculado.clear();

    // A typed CPF makes the sale redo its customer header.
    if (!m_clienteCupom.cpf.trimmed().isEmpty() && m_serv.venda)
        m_serv.venda->refazerCabecalhoCliente(m_clienteCupom);

    // Part of the payment on credit requires a customer and valid installments; it may switch the
    // print type to "F" first.
    if (v(txtCliente) > 0) {
        if (m_cfg.mudarCrediarioF)
            setTipo(QStringLiteral("F"));
        const ResultadoCrediario r = m_crediario ? m_crediario->resultado() : ResultadoCrediario{};
        if (r.cliente <= 0) {
            p.warn(kClienteNaoInformado, kAviso);
            F11_Crediario();
            return;
        }
        if (!validarParcelas())
            return;
    }
    // A card paid through TEF forces the fiscal closing.
    if (v(txtCartao) > 0 && m_cfg.usarTef)
        setTipo(QStringLiteral("F"));
    if (v(txtDinheiro) > 0)
        txtDinheiro->setText(ui::Formatar_Numero(v(txtDinheiro), m_cfg.casasValor));
    // Change is recomputed after the cash field was reformatted to the configured decimals.
    Total();

    // A short payment stops here whatever window is in front (a quick key
    // served while the screen was still opening must not conclude it).
    const double troco = centavos(v(txtTroco));
    if (troco < 0) {
        p.warn(kInferior);
        manterFoco(txtDinheiro);
        return;
    }
    // A zero value to pay is refused even when the change is zero.
    if (centavos(v(txtTotal_Final)) == 0) {
        p.warn(kAPagarZero);
        return;
    }
    // TEF gives no change, so the card may not exceed the value to pay; for example, to pay 80,00
    // with card 90,00 is refused.
    if (m_tipo == QLatin1String("F") && m_cfg.usarTef && centavos(v(txtCartao)) > centavos(v(txtTotal_Final))) {
        p.warn(kTrocoCartao, kAviso);
        manterFoco(txtCartao);
        return;
    }
    // Change above 100,00 asks first, with No as the default.
    if (troco > 100) {
        const Message pergunta{kTrocoMaior, kAviso, Icon::Critical, Buttons::YesNo, Answer::No};
        if (p.ask(pergunta) != Answer::Yes)
            return;
    }
    if (m_cfg.usarPrecoAPrazo && m_serv.venda)
        m_serv.venda->Refazer_Titulo_Cupom();
    // While a customer is required and was not yet asked for, the customer window opens and this
    // call stops. Concluir has to run again to go on.
    if (lblCliente->isHidden() && m_cfg.pedirCliente && !m_ativouCliente) {
        F4_Cliente();
        return;
    }
    if (v(txtCliente) > 0)
        txtCliente->setText(ui::Formatar_Numero(v(txtCliente), m_cfg.casasValor));
    // The rows' prices follow the plan the sale concludes with: after a
    // closing the printer refused, the operator may have left the cash price.
    if (vistaAplica())
        aplicarPrecoVista();
    else
        desfazerPrecoVista();
    m_ativouCliente = false;
    // Interest is folded into the surcharge and its field is cleared, because montarResultado adds
    // both together. For example, surcharge 5,00 plus interest 3,20 becomes 8,20 with interest
    // empty.
    if (const double juros = v(txtJuros); juros > 0) {
        const double acrescimo = centavos(v(txtAcrescimoR) + juros);
        txtJuros->clear();
        escrever(txtAcrescimoR, acrescimo);
        // The percentage follows, so a later recomputation keeps the interest.
        if (const double total = v(txtTotal); total > 0) {
            m_pctAcrescimoExato = acrescimo * 100 / total;
            txtAcrescimoP->setText(percentual(m_pctAcrescimoExato));
            txtAcrescimoP->setProperty(ui::kTag, txtAcrescimoP->text());
        }
    }
    // With no cheque amount, the cheque window's list is emptied.
    if (v(txtCheque) == 0 && m_cheque) {
        m_cheque->lista().limpar();
        m_cheque->listaAlterada();
    }
    Total();

    // Any type other than "F" finishes without the fiscal printer.
    if (m_tipo != QLatin1String("F")) {
        terminar(true);
        return;
    }
    fecharFiscal();
}

void Pagto2::aplicarPrecoVista()
{
    // Skipped with no sale or when prices are already substituted, so repeated concludes do not
    // apply it twice.
    if (!m_serv.venda || m_precosSubstituidos)
        return;
    auto precos = precosAVista(*m_serv.ctx->db, m_in.tabelaVenda, m_cfg.descontoAVista, m_cfg.casasValor);
    // On a database error the message is shown and no price is replaced.
    if (!precos) {
        m_serv.ctx->prompter->error(precos.message());
        return;
    }
    for (const PrecoItem &linha : precos->vista)
        m_serv.venda->Substituir_Preco_Cupom(linha);
    // The whole result is kept, so desfazerPrecoVista can put back its originais rows.
    m_precosSubstituidos = *precos;
}

// An abandoned payment, or one concluded at the term price after all, gives
// the items their prices back.
void Pagto2::desfazerPrecoVista()
{
    // Nothing to undo without a sale or without a prior substitution.
    if (!m_serv.venda || !m_precosSubstituidos)
        return;
    for (const PrecoItem &linha : m_precosSubstituidos->originais)
        m_serv.venda->Substituir_Preco_Cupom(linha);
    m_precosSubstituidos.reset();
}

void Pagto2::bloquear(bool ocupado)
{
    // The busy flag makes Concluir and Voltar ignore calls, on top of disabling their buttons.
    m_ocupado = ocupado;
    cmdConcluir->setEnabled(!ocupado);
    cmdVoltar->setEnabled(!ocupado);
    if (!ocupado)
        lblTEF->setVisible(false);
}

void Pagto2::fecharFiscal()
{
    shell::AppContext &ctx = *m_serv.ctx;
    bloquear(true);
    // With TEF, the card flow gets two callbacks and this method returns without unlocking the
    // screen. The first callback runs the fiscal closing and returns its success. The second ends
    // the payment when paid; otherwise it unlocks and shows any reason.
    if (v(txtCartao) > 0 && m_cfg.usarTef) {
        if (!m_serv.tef) {
            bloquear(false);
            ctx.prompter->warn(kSemTef, kAviso);
            manterFoco(txtCartao);
            return;
        }
        lblTEF->setVisible(true);
        m_serv.tef->cobrar(
            v(txtCartao),
            [this] {
                QString erro;
                bool mostrado = false;
                const bool ok = executarFechamentoFiscal(&erro, &mostrado);
                if (!ok && !mostrado && !erro.isEmpty())
                    m_serv.ctx->prompter->error(erro);
                return ok;
            },
            [this](bool pago, const QString &motivo) {
                if (pago) {
                    terminar(true);
                    return;
                }
                bloquear(false);
                if (!motivo.isEmpty())
                    m_serv.ctx->prompter->warn(motivo);
            });
        return;
    }

    // Without TEF, the closing runs here with a wait cursor and the dialog disabled, and both are
    // restored before the outcome is handled.
    lblTEF->setText(kFinalizando);
    lblTEF->setVisible(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    QString erro;
    bool mostrado = false;
    const bool ok = executarFechamentoFiscal(&erro, &mostrado);
    setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    if (ok) {
        terminar(true);
        return;
    }
    // The printer did not close the coupon: the sale is not paid. The screen
    // stays open so the payment can be tried again or cancelled.
    bloquear(false);
    if (!mostrado)
        ctx.prompter->error(erro);
    manterFoco(cmdConcluir);
}

bool Pagto2::executarFechamentoFiscal(QString *erro, bool *mostrado)
{
    shell::AppContext &ctx = *m_serv.ctx;
    *mostrado = false;
    if (!m_serv.impressora) {
        *erro = kSemImpressoraFiscal;
        return false;
    }
    auto sequencia = proximaSequenciaVenda(*ctx.db, ctx.sessao->terminal);
    if (!sequencia) {
        *erro = sequencia.message();
        return false;
    }
    const Resultado_Pagamento r = montarResultado();
    fiscal::ClosingInput in;
    in.total = r.total;
    in.vista = r.vista;
    in.vistaApplies = r.vistaAplicada;
    in.totalFinal = r.aPagar;
    in.descontoR = r.desconto;
    in.acrescimoR = r.acrescimo;
    in.dinheiro = r.dinheiro;
    in.cheque = r.cheques;
    in.cartao = r.cartoes;
    in.cliente = r.crediario;
    in.ticket = r.tickets;
    // The received total is rebuilt from the rounded parts, not read from its field.
    in.totalRecebido = centavos(r.dinheiro + r.cheques + r.cartoes + r.crediario + r.tickets);
    in.troco = r.troco;
    for (const ChequeLinha &c : r.listaCheques)
        in.cheques << fiscal::ChequeRow{c.valor, QString::number(c.cheque), c.vencimento};
    for (const CartaoLinha &c : r.listaCartoes)
        in.cards << fiscal::CardRow{c.cartao, c.valor};
    if (r.crediarioDetalhe)
        for (const ParcelaCrediario &pc : r.crediarioDetalhe->parcelas)
            in.installments << fiscal::InstallmentRow{pc.parcela, pc.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                                      pc.valor};
    in.customerCode = r.clienteVenda();
    in.customerName = r.clienteCupom.nome;
    in.typedName = r.clienteCupom.nome;
    in.typedCpf = r.clienteCupom.cpf;
    in.typedAddress = r.clienteCupom.endereco;
    in.sellerCode = m_in.vendedor;
    in.sellerName = m_in.nomeVendedor;
    in.saleSequence = *sequencia;
    in.comanda = m_in.comanda;
    in.tefInUse = m_cfg.usarTef;
    // Fuel station data goes in only when configured and a positive customer code is typed.
    if (m_cfg.postoCombustivel && txtCodCliente->text().toLongLong() > 0) {
        in.fuel.code = txtCodCliente->text().toLongLong();
        in.fuel.name = lblPostoNome->text();
        in.fuel.document = lblPostoCPF->text();
        in.fuel.label1 = lblID1->text();
        in.fuel.value1 = cboID1->currentText();
        in.fuel.label2 = lblID2->text();
        in.fuel.value2 = txtID2->text();
        in.fuel.km = txtKm->text();
    }
    const fiscal::FiscalResult fr = m_serv.impressora->Fechamento_Fiscal(in);
    if (fr.ok())
        return true;
    // A printer that reports not available gives the same message as having no printer.
    if (fr.notAvailable()) {
        *erro = kSemImpressoraFiscal;
        return false;
    }
    *erro = fr.text.isEmpty() ? QStringLiteral("A impressora fiscal não fechou o cupom.") : fr.text;
    *mostrado = fr.shown;
    return false;
}

Resultado_Pagamento Pagto2::montarResultado() const
{
    Resultado_Pagamento r;
    r.total = centavos(v(txtTotal));
    r.vista = centavos(v(txtVista));
    // vistaApplies alone is true whenever the tag is not "N", so term-price mode is required as
    // well.
    r.vistaAplicada = vistaAplica() && m_cfg.usarPrecoAPrazo;
    // With the cash price the discount given is the cash discount: the sale
    // row's value, discount and final value then add up.
    r.desconto = centavos(r.vistaAplicada ? v(txtDescVista_R) : v(txtDescontoR));
    // Interest counts as surcharge in the result.
    r.acrescimo = centavos(v(txtAcrescimoR) + v(txtJuros));
    r.aPagar = centavos(v(txtTotal_Final));
    r.dinheiro = centavos(v(txtDinheiro));
    r.cheques = centavos(v(txtCheque));
    r.cartoes = centavos(v(txtCartao));
    r.tickets = centavos(v(txtTicket));
    r.crediario = centavos(v(txtCliente));
    r.troco = centavos(v(txtTroco));
    r.itens = lblItens->text().toInt();
    r.volumes = valorDe(lblVolumes->text());
    r.plano = m_estado.plano;
    r.troca = m_troca;
    if (m_cfg.postoCombustivel) {
        // The vehicle id comes from the first item whose text matches the current text, or 0 when
        // none does.
        const int i = cboID1->findText(cboID1->currentText());
        r.veiculo = i >= 0 ? cboID1->itemData(i).toLongLong() : 0;
        r.km = valorDe(txtKm->text());
    }
    r.tipoImpressao = m_tipo;
    r.cartaoPeloTef = r.cartoes > 0 && m_cfg.usarTef;
    // Detail lists are taken only for kinds with a positive amount; card lines also need the card
    // window to be configured for cards.
    if (m_cheque && r.cheques > 0)
        r.listaCheques = m_cheque->lista().linhas();
    if (m_cartao && r.cartoes > 0 && m_cfg.cartaoPelaJanela())
        r.listaCartoes = m_cartao->lista().linhas();
    if (m_crediario && r.crediario > 0)
        r.crediarioDetalhe = m_crediario->resultado();
    r.clienteCupom = m_clienteCupom;
    r.fidelidade = m_fidelidade;
    r.textoCrediarioVinculado = m_estado.textoCrediarioVinculado;
    return r;
}

void Pagto2::terminar(bool ok)
{
    // A false argument does nothing and leaves the screen open.
    if (!ok)
        return;
    m_resultado = montarResultado();
    // The sale shows the change only when there is some.
    if (m_serv.venda && m_resultado->troco > 0)
        m_serv.venda->mostrarTroco(m_resultado->troco);
    encerrar(QString());
}

void Pagto2::encerrar(const QString &tag)
{
    // An empty tag accepts the dialog, and any other tag rejects it. After this, the leave rules,
    // Concluir and Voltar all do nothing.
    m_tag = tag;
    m_encerrado = true;
    m_ocupado = false;
    lblTEF->setVisible(false);
    if (tag.isEmpty())
        QDialog::accept();
    else
        QDialog::reject();
}

bool Pagto2::Voltar()
{
    if (m_ocupado || m_encerrado)
        return false;
    // Confirmation is asked only when something has already been received.
    if (v(txtTotal_Recebido) > 0 && !m_serv.ctx->prompter->confirm(kCancelar))
        return false;
    lblDCliente->setVisible(false);
    lblCliente->setVisible(false);
    m_cheque.reset();
    m_crediario.reset();
    m_cartao.reset();
    m_clienteCupom = ClienteCupom{};
    m_fidelidade.reset();
    // Items get their original prices back before the cancel closes the screen.
    desfazerPrecoVista();
    m_estado.teclaRapida.reset();
    encerrar(QStringLiteral("Cancelou"));
    return true;
}

void Pagto2::reject()
{
    // Escape and window close come through here, so they follow the cancel rules and may leave the
    // screen open. encerrar calls QDialog::reject directly, which avoids coming back here.
    Voltar();
}

} // namespace pdv::payment
