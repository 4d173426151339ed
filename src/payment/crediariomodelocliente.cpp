// The customer of the credit window: its checks when the code is left, the
// customer's own password, the discount and stored credit, the vehicles.

#include "payment/crediariomodelo.h"

#include "data/database.h"
#include "payment/paymenthost.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/permissions.h"
#include "ui/fields.h"

namespace pdv::payment {

namespace {

// This title is used only for the server connection error.
const QString kAviso = QStringLiteral("Aviso");

} // namespace

void CrediarioModelo::entrarCliente()
{
    for (QString *l : {&m_c.nome, &m_c.saldoDevedor, &m_c.classe, &m_c.informativo, &m_c.ultimaCompra})
        mudar(*l, QString());
    // Emptying the list forgets the chosen vehicle and its text; an empty
    // list keeps what was typed.
    if (!m_c.veiculos.isEmpty()) {
        mudar(m_c.veiculos, QList<VeiculoCliente>{});
        mudarVeiculoAtual(-1);
    }
    clear(ControleCrediario::Km);
    clear(ControleCrediario::ID2);
}

void CrediarioModelo::recusarCliente(bool limparNome)
{
    // Emptying the code also clears the changed mark through setText.
    clear(ControleCrediario::Cliente);
    if (limparNome)
        mudar(m_c.nome, QString());
    entrarCliente();
    desfazerDescontoCliente();
    // The verified code is forgotten, so F5 runs the checks again.
    m_clienteVerificado.clear();
    m_vista.focar(ControleCrediario::Cliente, ModoFoco::Disponivel);
}

bool CrediarioModelo::verificarCliente(bool completo)
{
    const qint64 codigo = codigoCliente();
    // An empty or zero code passes without reading anything.
    if (codigo == 0)
        return true;
    // m_verificando keeps sairCliente from starting a second check while this one prompts.
    m_verificando = true;
    m_vista.aguardar(true);
    const Result<std::optional<ClienteCrediario>> lido = lerClienteCrediario(*m_amb.db, codigo);
    m_vista.aguardar(false);
    bool aceito = false;
    if (!lido) {
        // Without the row none of the checks can run: no credit.
        m_amb.prompter->error(lido.message());
        recusarCliente(true);
    } else if (!lido->has_value()) {
        m_amb.prompter->warn(kNaoCadastrado);
        recusarCliente(true);
    } else {
        aceito = verificarClienteLido(**lido, completo);
    }
    // The field was rewritten from the customer's number, so "007" is stored here as "7" — the
    // form finalizar compares against.
    if (aceito)
        m_clienteVerificado = texto(ControleCrediario::Cliente).trimmed();
    m_verificando = false;
    return aceito;
}

bool CrediarioModelo::verificarClienteLido(const ClienteCrediario &c, bool completo)
{
    Prompter &p = *m_amb.prompter;
    const data::Database &db = *m_amb.db;
    const QDate hoje = m_amb.clock->today();

    // Whether the code is new to the checks, as it was before any of them
    // ran: a right granted on the way does not waive the checks after it.
    const bool novo = m_alterou;
    mudar(m_c.classe, c.classe);
    mudar(m_c.informativo, c.informativo);
    auto debito = debitoCliente(db, c, m_cfg.roteador);
    if (!debito) {
        // The credit limit cannot be checked without the debt.
        p.error(debito.message());
        recusarCliente(true);
        return false;
    }
    // The code is rewritten in its numeric form; if that changes the text, setText sets the
    // changed mark again.
    setText(ControleCrediario::Cliente, QString::number(c.codigo));
    mudar(m_c.nome, c.nome);
    mudar(m_c.saldoDevedor, ui::Formatar_Numero(*debito, 2));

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
    // The customer's password is asked for only when the code changed since the last check.
    if (c.temSenha && m_alterou && !m_vista.pedirSenha(c.codigo)) {
        recusarCliente(false);
        return false;
    }

    // The discount goes in before the limit check, so valorAPagar already reflects it.
    aplicarDescontoCliente(c.descontoVenda);

    if (m_alterou && ultrapassaLimite(c.limiteCredito, *debito, m_host.valorAPagar())) {
        p.inform(limiteUltrapassado(c.limiteCredito));
        const bool liberado = m_vista.autorizar(shell::operacao::LimiteCreditoExcedido);
        // The mark is cleared whatever the answer, so later steps treat the customer as already
        // checked.
        m_alterou = false;
        if (!liberado) {
            recusarCliente(false);
            return false;
        }
    }

    if (completo && c.condicaoPagamento > 0)
        escolherPlanoPorCodigo(c.condicaoPagamento);
    if (completo)
        m_vista.focar(ControleCrediario::FormaPagamento, ModoFoco::Disponivel);

    // A read error counts as no known purchase.
    const QDate ultima = ultimaCompra(db, c.codigo).valueOr(QDate());
    if (ultima.isValid())
        mudar(m_c.ultimaCompra, ultima.toString(QStringLiteral("dd/MM/yyyy")));

    if (m_cfg.roteador != QLatin1String("S")) {
        if (!verificarAtrasoLocal(c.codigo))
            return false;
        const int semComprar = diasDesde(ultima, hoje);
        // For example, with Dias_Venda 60 and a last purchase 90 days ago, the operator must get
        // authorization.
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

    // A credit discount from an earlier pass is removed and the plan recomputed before the credit
    // is offered again.
    m_creditoUsado = 0;
    if (m_host.telaDePagamento() && m_creditoAplicado) {
        m_creditoAplicado = false;
        m_host.definirDescontoValor(0);
        calcularPlano();
    }
    oferecerCredito(c);
    if (m_c.planoAtual < 0 && m_cfg.pagamento.formaPgtoPadrao > 0)
        escolherPlanoPorCodigo(m_cfg.pagamento.formaPgtoPadrao);
    if (!m_cfg.pagamento.postoCombustivel) {
        m_vista.focar(ControleCrediario::FormaPagamento, ModoFoco::Disponivel);
        calcularPlano();
        // Once the customer is accepted, the hand-typed plan starts with no installments.
        if (planoEscolhido() == kPlanoPersonalizar)
            limparParcelas();
    }
    return true;
}

bool CrediarioModelo::verificarAtrasoLocal(qint64 codigo)
{
    const int dias = diasBloqueioAtraso(*m_amb.db);
    // A setting of zero or below turns the check off.
    if (dias <= 0)
        return true;
    const QDate vencimento = vencimentoMaisAntigo(*m_amb.db, codigo).valueOr(QDate());
    // With no due date found, or a read error, the check passes. With 30 days set and the oldest
    // due date 45 days back, authorization is asked.
    if (!vencimento.isValid() || diasDesde(vencimento, m_amb.clock->today()) <= dias)
        return true;
    return pedirAutorizacao(shell::operacao::ContasVencidas, contasVencidas(dias), codigo);
}

bool CrediarioModelo::verificarAtrasoServidor(qint64 codigo, bool novo)
{
    // A connection of its own for these reads, closed when they are done.
    auto servidor = data::Database::open(m_amb.servidor);
    // If the server cannot be reached, the error is shown without the password and the customer
    // passes these checks.
    if (!servidor) {
        m_amb.prompter->error(semServidor(semSegredo(servidor.message(), m_amb.servidor.password)), kAviso);
        return true;
    }
    const data::Database &db = **servidor;
    const QDate hoje = m_amb.clock->today();

    const int dias = diasBloqueioAtraso(db);
    // Overdue accounts are checked on the server only for a code that changed. The days without
    // purchases below are checked every time.
    if (dias > 0 && novo) {
        const QDate vencimento = vencimentoMaisAntigo(db, codigo).valueOr(QDate());
        if (vencimento.isValid() && diasDesde(vencimento, hoje) > dias) {
            const bool liberado = pedirAutorizacao(shell::operacao::ContasVencidas, contasVencidas(dias), codigo);
            // The mark is cleared whatever the answer.
            m_alterou = false;
            if (!liberado)
                return false;
            m_vista.focar(ControleCrediario::FormaPagamento, ModoFoco::Disponivel);
            calcularPlano();
        }
    }
    if (m_cfg.diasVenda > 0) {
        const QDate ultima = ultimaCompra(db, codigo).valueOr(QDate());
        const int semComprar = diasDesde(ultima, hoje);
        if (ultima.isValid() && semComprar > m_cfg.diasVenda) {
            if (!pedirAutorizacao(shell::operacao::ClienteSemMovimento, semCompras(semComprar), codigo))
                return false;
            m_vista.focar(ControleCrediario::FormaPagamento, ModoFoco::Disponivel);
        }
    }
    return true;
}

bool CrediarioModelo::pedirAutorizacao(int operacao, const QString &mensagem, qint64 codigo)
{
    // The code is set aside while the right is asked for.
    const bool alterou = m_alterou;
    // Clearing the code resets the changed mark, so the mark is saved above and restored once the
    // code is written back.
    clear(ControleCrediario::Cliente);
    m_amb.prompter->inform(mensagem);
    if (!m_vista.autorizar(operacao)) {
        recusarCliente(false);
        return false;
    }
    setText(ControleCrediario::Cliente, QString::number(codigo));
    m_alterou = alterou;
    return true;
}

void CrediarioModelo::aplicarDescontoCliente(double descontoVenda)
{
    // A discount of zero or below removes any customer discount and restores the caller's.
    if (descontoVenda <= 0) {
        m_descontoCliente = 0;
        desfazerDescontoCliente();
        return;
    }
    // The caller's own percentage, before any customer's went in.
    if (!m_descontoAntes)
        m_descontoAntes = m_host.descontoPercentual();
    m_descontoCliente = descontoVenda;
    // Under rule 3, with the percentage visible, the sale's own discount is added: 5% for the
    // customer plus 2% already in the sale gives 7%.
    if (m_cfg.descontoCliente == 3 && m_host.descontoPercentualVisivel())
        m_descontoCliente += *m_descontoAntes;
    // Written now, so the installments are computed on what will be left
    // to pay once the window finishes.
    m_host.definirDescontoPercentual(m_descontoCliente);
    m_host.travarDescontoPercentual(true);
}

void CrediarioModelo::desfazerDescontoCliente()
{
    m_descontoCliente = 0;
    // With nothing saved, nothing is written to the payment screen.
    if (!m_descontoAntes)
        return;
    m_host.definirDescontoPercentual(*m_descontoAntes);
    m_host.travarDescontoPercentual(false);
    m_descontoAntes.reset();
}

void CrediarioModelo::oferecerCredito(const ClienteCrediario &c)
{
    const int casas = m_cfg.pagamento.casasValor;
    const double credito = ui::Arredondar(c.credito, casas);
    // Credit is offered only on the payment screen, with a visible percentage and a positive
    // credit after rounding to the screen's decimals.
    if (!m_host.telaDePagamento() || credito <= 0 || !m_host.descontoPercentualVisivel())
        return;
    if (!m_amb.prompter->confirm(creditoComoDesconto(ui::Formatar_Numero(credito, casas))))
        return;
    const std::optional<double> desconto = m_vista.pedirCredito(credito, m_host.valorVenda());
    // Cancelling the credit window leaves no discount.
    if (!desconto)
        return;
    m_host.definirDescontoValor(*desconto);
    m_creditoUsado = *desconto;
    calcularPlano();
    m_creditoAplicado = true;
}

void CrediarioModelo::preencherVeiculos(qint64 codigo)
{
    // The old list is emptied first, so a failed read leaves no vehicles from the previous
    // customer.
    if (!m_c.veiculos.isEmpty()) {
        mudar(m_c.veiculos, QList<VeiculoCliente>{});
        mudarVeiculoAtual(-1);
    }
    auto veiculos = veiculosCliente(*m_amb.db, codigo);
    if (!veiculos)
        return;
    mudar(m_c.veiculos, *veiculos);
    mudarVeiculoAtual(-1);
}

void CrediarioModelo::escolheuVeiculo(int indice)
{
    if (indice < 0)
        return;
    mudarVeiculoAtual(indice);
    // ID2 is filled only for a saved vehicle with a customer present. This comes after
    // mudarVeiculoAtual, which clears ID2 when the list has the focus.
    if (indice >= m_c.veiculos.size() || m_c.veiculos[indice].codigo <= 0 || codigoCliente() == 0)
        return;
    setText(ControleCrediario::ID2, m_c.veiculos[indice].identificacao2);
}

} // namespace pdv::payment
