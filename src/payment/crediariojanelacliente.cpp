// The customer of the credit window: its checks when the code is left, the
// customer's own password, the discount and stored credit, the vehicles,
// and the history and record windows.

#include "payment/crediariojanela.h"

#include "data/sessao.h"
#include "payment/crediariocredito.h"
#include "payment/crediariosenha.h"
#include "payment/host.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/janelascliente.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace pdv::payment {

namespace {

const QString kAviso = QStringLiteral("Aviso");

// The pointer shows the hourglass while the customer is read.
class Ampulheta {
public:
    // The override cursor is restored when the object leaves scope, so every path out of the read,
    // early or by exception, gives the normal pointer back.
    Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

qint64 CrediarioJanela::codigoCliente() const
{
    // Empty or non-numeric text gives 0, which the callers take as no customer: " 42 " gives 42,
    // "abc" gives 0.
    return txtCliente->text().trimmed().toLongLong();
}

void CrediarioJanela::mudouCliente(const QString &texto)
{
    // A nonzero code marks the customer as new to the checks, so the password, the credit limit
    // and the server's overdue check run for it.
    m_alterou = texto.trimmed().toLongLong() != 0;
}

// Empties the customer's details and vehicles but not the code field itself.
void CrediarioJanela::entrarCliente()
{
    for (QLabel *l : {lblCliente, lblSaldo_Devedor, lblClasse, lblInformativo, lblUltima_Compra})
        l->clear();
    cboID1->clear();
    txtKm->clear();
    txtID2->clear();
}

// Drops the customer: empties the code and details, gives back the caller's discount, forgets the
// verified code and puts the focus back on the code field.
void CrediarioJanela::recusarCliente(bool limparNome)
{
    txtCliente->clear();
    if (limparNome)
        lblCliente->clear();
    entrarCliente();
    desfazerDescontoCliente();
    m_clienteVerificado.clear();
    ui::Dar_Foco(txtCliente);
}

bool CrediarioJanela::verificarCliente(bool completo)
{
    // With no code (0) the window has nothing to check and passes.
    const qint64 codigo = codigoCliente();
    if (codigo == 0)
        return true;
    // Set for the whole read and checks; every branch below reaches the reset at the end.
    m_verificando = true;
    Result<std::optional<ClienteCrediario>> lido = std::optional<ClienteCrediario>();
    {
        // The hourglass scope closes before any message is shown, so prompts do not appear under
        // the wait cursor.
        Ampulheta ampulheta;
        lido = lerClienteCrediario(*m_ctx.db, codigo);
    }
    bool aceito = false;
    // Three outcomes: the read failed, no such customer, or a row to check.
    if (!lido) {
        // Without the row none of the checks can run: no credit.
        m_ctx.prompter->error(lido.message());
        recusarCliente(true);
    } else if (!lido->has_value()) {
        m_ctx.prompter->warn(kNaoCadastrado);
        recusarCliente(true);
    } else {
        aceito = verificarClienteLido(**lido, completo);
    }
    if (aceito)
        m_clienteVerificado = txtCliente->text().trimmed();
    m_verificando = false;
    return aceito;
}

bool CrediarioJanela::verificarClienteLido(const ClienteCrediario &c, bool completo)
{
    Prompter &p = *m_ctx.prompter;
    const data::Database &db = *m_ctx.db;
    const QDate hoje = m_ctx.clock->today();

    // Whether the code is new to the checks, as it was before any of them
    // ran: a right granted on the way does not waive the checks after it.
    const bool novo = m_alterou;
    // Checks run in order: debt, inactive, blocked, password, limit, overdue, no purchases; the
    // first failure refuses the customer and stops.
    lblClasse->setText(c.classe);
    lblInformativo->setText(c.informativo);
    auto debito = debitoCliente(db, c, m_cfg.roteador);
    if (!debito) {
        // The credit limit cannot be checked without the debt.
        p.error(debito.message());
        recusarCliente(true);
        return false;
    }
    txtCliente->setText(QString::number(c.codigo));
    lblCliente->setText(c.nome);
    lblSaldo_Devedor->setText(ui::Formatar_Numero(*debito, 2));

    if (c.inativo) {
        p.warn(kInativo);
        recusarCliente(false);
        return false;
    }
    if (c.bloqueado) {
        p.warn(kBloqueado);
        recusarCliente(true);
        return false;
    }
    // The password is asked only for a newly typed code, not when the same customer is checked
    // again.
    if (c.temSenha && m_alterou && !pedirSenha(c.codigo)) {
        recusarCliente(false);
        return false;
    }

    // The customer's discount goes in before the limit check and the plan computation below.
    aplicarDescontoCliente(c.descontoVenda);

    if (m_alterou && ultrapassaLimite(c.limiteCredito, *debito, m_host.valorAPagar())) {
        p.inform(limiteUltrapassado(c.limiteCredito));
        const bool liberado = m_ctx.Verificar_Autorizacao(shell::operacao::LimiteCreditoExcedido);
        // Once the limit is released, m_alterou is cleared so a later pass for this code does not
        // ask again.
        m_alterou = false;
        if (!liberado) {
            recusarCliente(false);
            return false;
        }
    }

    // completo is false at F5: the plan and the focus are left alone.
    if (completo && c.condicaoPagamento > 0)
        escolherPlanoPorCodigo(c.condicaoPagamento);
    if (completo)
        ui::Dar_Foco(cboForma_Pagamento);

    // A failed read counts as no purchase: the label stays empty and the no-purchase check is
    // skipped.
    const QDate ultima = ultimaCompra(db, c.codigo).valueOr(QDate());
    if (ultima.isValid())
        lblUltima_Compra->setText(ultima.toString(QStringLiteral("dd/MM/yyyy")));

    // Unless roteador is "S", the overdue and no-purchase checks read the local database; with "S"
    // they read the server connection.
    if (m_cfg.roteador != QLatin1String("S")) {
        if (!verificarAtrasoLocal(c.codigo))
            return false;
        const int semComprar = diasDesde(ultima, hoje);
        // With diasVenda 60 and a last purchase 75 days ago, 75 > 60, so the ClienteSemMovimento
        // right is asked for.
        if (m_cfg.diasVenda > 0 && ultima.isValid() && semComprar > m_cfg.diasVenda
            && !pedirAutorizacao(shell::operacao::ClienteSemMovimento, semCompras(semComprar), c.codigo))
            return false;
    } else if (!verificarAtrasoServidor(c.codigo, novo)) {
        return false;
    }

    // At F5 only the checks run: the installments stay as typed.
    if (!completo)
        return true;
    preencherVeiculos(c.codigo);

    m_creditoUsado = 0;
    // A credit written as a value discount on an earlier pass is taken out and the plan recomputed
    // before it is offered again, so it is not applied twice.
    if (m_host.telaDePagamento() && m_creditoAplicado) {
        m_creditoAplicado = false;
        m_host.definirDescontoValor(0);
        calcularPlano();
    }
    oferecerCredito(c);
    // With no plan chosen, the configured default plan is taken.
    if (cboForma_Pagamento->currentIndex() < 0 && m_cfg.pagamento.formaPgtoPadrao > 0)
        escolherPlanoPorCodigo(m_cfg.pagamento.formaPgtoPadrao);
    if (!m_cfg.pagamento.postoCombustivel) {
        ui::Dar_Foco(cboForma_Pagamento);
        calcularPlano();
        // For a hand-typed plan the computed installments are cleared for the operator to type.
        if (planoEscolhido() == kPlanoPersonalizar)
            limparParcelas();
    }
    return true;
}

bool CrediarioJanela::verificarAtrasoLocal(qint64 codigo)
{
    const int dias = diasBloqueioAtraso(*m_ctx.db);
    // A limit of 0 or less turns the overdue block off.
    if (dias <= 0)
        return true;
    const QDate vencimento = vencimentoMaisAntigo(*m_ctx.db, codigo).valueOr(QDate());
    // With a limit of 30 days and an oldest due date 40 days ago, the right is asked for; no open
    // due date passes.
    if (!vencimento.isValid() || diasDesde(vencimento, m_ctx.clock->today()) <= dias)
        return true;
    return pedirAutorizacao(shell::operacao::ContasVencidas, contasVencidas(dias), codigo);
}

bool CrediarioJanela::verificarAtrasoServidor(qint64 codigo, bool novo)
{
    // A connection of its own for these reads, closed when they are done.
    auto servidor = data::Database::open(m_ctx.servidor);
    if (!servidor) {
        // When the server cannot be opened, the error is shown under the kAviso title and the
        // checks are passed.
        m_ctx.prompter->error(semServidor(semSegredo(servidor.message(), m_ctx.servidor.password)), kAviso);
        return true;
    }
    const data::Database &db = **servidor;
    const QDate hoje = m_ctx.clock->today();

    const int dias = diasBloqueioAtraso(db);
    // Unlike the local check, the overdue check here runs only for a newly typed code, as it was
    // before any right was granted.
    if (dias > 0 && novo) {
        const QDate vencimento = vencimentoMaisAntigo(db, codigo).valueOr(QDate());
        if (vencimento.isValid() && diasDesde(vencimento, hoje) > dias) {
            const bool liberado = pedirAutorizacao(shell::operacao::ContasVencidas, contasVencidas(dias), codigo);
            // Cleared after the prompt so a later pass does not ask again.
            m_alterou = false;
            if (!liberado)
                return false;
            ui::Dar_Foco(cboForma_Pagamento);
            calcularPlano();
        }
    }
    if (m_cfg.diasVenda > 0) {
        const QDate ultima = ultimaCompra(db, codigo).valueOr(QDate());
        const int semComprar = diasDesde(ultima, hoje);
        if (ultima.isValid() && semComprar > m_cfg.diasVenda) {
            if (!pedirAutorizacao(shell::operacao::ClienteSemMovimento, semCompras(semComprar), codigo))
                return false;
            ui::Dar_Foco(cboForma_Pagamento);
        }
    }
    return true;
}

bool CrediarioJanela::pedirAutorizacao(int operacao, const QString &mensagem, qint64 codigo)
{
    // The code is set aside while the right is asked for.
    const bool alterou = m_alterou;
    txtCliente->clear();
    m_ctx.prompter->inform(mensagem);
    if (!m_ctx.Verificar_Autorizacao(operacao)) {
        recusarCliente(false);
        return false;
    }
    // The code comes back as a number and m_alterou as it was before the prompt.
    txtCliente->setText(QString::number(codigo));
    m_alterou = alterou;
    return true;
}

bool CrediarioJanela::pedirSenha(qint64 codigo)
{
    SenhaCliente janela(m_ctx, codigo, this);
    return janela.pedir();
}

void CrediarioJanela::aplicarDescontoCliente(double descontoVenda)
{
    // A discount of 0 or less gives the caller's own percentage back.
    if (descontoVenda <= 0) {
        m_descontoCliente = 0;
        desfazerDescontoCliente();
        return;
    }
    // The caller's own percentage, before any customer's went in.
    if (!m_descontoAntes)
        m_descontoAntes = m_host.descontoPercentual();
    m_descontoCliente = descontoVenda;
    // In mode 3 the percentages add: customer 10% and caller 5% give 15%.
    if (m_cfg.descontoCliente == 3 && m_host.descontoPercentualVisivel())
        m_descontoCliente += *m_descontoAntes;
    // Written now, so the installments are computed on what will be left
    // to pay once the window finishes.
    m_host.definirDescontoPercentual(m_descontoCliente);
    // Locked while the customer's discount is in; unlocked when it is undone.
    m_host.travarDescontoPercentual(true);
}

void CrediarioJanela::desfazerDescontoCliente()
{
    m_descontoCliente = 0;
    // With nothing saved there is nothing to undo.
    if (!m_descontoAntes)
        return;
    m_host.definirDescontoPercentual(*m_descontoAntes);
    m_host.travarDescontoPercentual(false);
    m_descontoAntes.reset();
}

void CrediarioJanela::oferecerCredito(const ClienteCrediario &c)
{
    const int casas = m_cfg.pagamento.casasValor;
    const double credito = ui::Arredondar(c.credito, casas);
    // Offered only on the payment screen, for a positive rounded credit, when the percentage
    // discount is visible.
    if (!m_host.telaDePagamento() || credito <= 0 || !m_host.descontoPercentualVisivel())
        return;
    if (!m_ctx.prompter->confirm(creditoComoDesconto(ui::Formatar_Numero(credito, casas))))
        return;
    CreditoCliente janela(m_ctx, credito, m_host.valorVenda(), this);
    // Empty when the operator leaves the credit window without a value.
    const std::optional<double> desconto = janela.pedir();
    if (!desconto)
        return;
    // Written as a value discount; m_creditoUsado and m_creditoAplicado let a later pass take it
    // back out.
    m_host.definirDescontoValor(*desconto);
    m_creditoUsado = *desconto;
    calcularPlano();
    m_creditoAplicado = true;
}

void CrediarioJanela::preencherVeiculos(qint64 codigo)
{
    cboID1->clear();
    auto veiculos = veiculosCliente(*m_ctx.db, codigo);
    if (!veiculos)
        return;
    for (const VeiculoCliente &v : *veiculos) {
        cboID1->addItem(v.identificacao1, v.codigo);
        // The vehicle code is the item data and the second identification sits under UserRole + 1
        // for escolheuVeiculo.
        cboID1->setItemData(cboID1->count() - 1, v.identificacao2, Qt::UserRole + 1);
    }
    // No vehicle is preselected.
    cboID1->setCurrentIndex(-1);
}

void CrediarioJanela::escolheuVeiculo(int indice)
{
    // Ignores no selection, a vehicle code of 0 or less, and an empty customer code.
    if (indice < 0 || cboID1->itemData(indice).toLongLong() <= 0 || codigoCliente() == 0)
        return;
    txtID2->setText(cboID1->itemData(indice, Qt::UserRole + 1).toString());
}

void CrediarioJanela::abrirHistorico()
{
    // A code of 0 or less is met with kNenhumCliente and no window.
    if (codigoCliente() <= 0) {
        m_ctx.prompter->inform(kNenhumCliente);
        return;
    }
    reports::mostrarHistoricoCliente(m_ctx, codigoCliente(), this);
}

void CrediarioJanela::abrirCadastro()
{
    if (codigoCliente() <= 0) {
        m_ctx.prompter->inform(kNenhumCliente);
        return;
    }
    reports::mostrarCadastroCliente(m_ctx, codigoCliente(), this);
}

} // namespace pdv::payment
