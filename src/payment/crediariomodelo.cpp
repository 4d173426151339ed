/*
 * Models the credit sale window without its widgets. It reads its settings, keeps every control's
 * text, list and current row in m_c, and has the view redraw after each change. Operator events
 * come in through digitado, entrouEm, sairDoCampo and the list setters. finalizar (F5) writes the
 * installments, interest, discount and fuel-station customer into PaymentHost; cancelar (Esc)
 * undoes them. carregarListas fills the lists before the first mostrado, and mostrado's first call
 * runs primeiraAtivacao. Until that call, definirCliente and importarParcelas are held back by
 * m_ativado and m_verificarAoMostrar.
 */
#include "payment/crediariomodelo.h"

#include "data/codes.h"
#include "data/configuracao.h"
#include "payment/paymenthost.h"
#include "platform/prompter.h"
#include "ui/datetext.h"
#include "ui/fields.h"

#include <algorithm>

namespace pdv::payment {

// Roteador is trimmed and upper-cased, so a stored " s" still matches the later comparisons with
// "S".
ConfigCrediario ConfigCrediario::from(const data::Configuracao &c)
{
    ConfigCrediario cfg;
    cfg.pagamento = ConfigPagamento::from(c);
    cfg.bloquearFormaPagamento = c.sim(QStringLiteral("Bloquear_Forma_Pagamento"));
    cfg.descontoCliente = int(c.inteiro(QStringLiteral("Desconto_Cliente")));
    cfg.diasVenda = int(c.numero(QStringLiteral("Dias_Venda")));
    cfg.roteador = c.valor(QStringLiteral("Roteador")).trimmed().toUpper();
    return cfg;
}

// The limit is shown with two decimals after a CR LF line break.
QString CrediarioModelo::limiteUltrapassado(double limite)
{
    return QStringLiteral("Cliente com Limite de Crédito ultrapassado. \r\nLimite Definido: R$ ")
        + ui::Formatar_Numero(limite, 2);
}

QString CrediarioModelo::contasVencidas(int dias)
{
    return QStringLiteral("Cliente com contas vencidas há mais de %1 dias !!!").arg(dias);
}

QString CrediarioModelo::semCompras(int dias)
{
    return QStringLiteral("Cliente não compra há %1 dias").arg(dias);
}

// The customer file passes the connection error here with the server password already removed by
// semSegredo.
QString CrediarioModelo::semServidor(const QString &descricao)
{
    return QStringLiteral("Não é possível determinar se o cliente possui débitos pois\r\n"
                          "não foi possível conectar-se ao servidor. (")
        + descricao + QLatin1Char(')');
}

QString CrediarioModelo::creditoComoDesconto(const QString &credito)
{
    return QStringLiteral("Este cliente possui crédito de R$ ") + credito
        + QStringLiteral(". Deseja aplicar crédito como desconto na venda?");
}

// The host and the view are held by reference, so both must outlive the model; the environment and
// settings are moved in.
CrediarioModelo::CrediarioModelo(AmbienteCrediario ambiente, ConfigCrediario config, PaymentHost &host,
                                 VistaCrediario &vista)
    : m_amb(std::move(ambiente)), m_cfg(std::move(config)), m_host(host), m_vista(vista)
{
    // A new window starts with one installment of zero, written with the decimal comma.
    m_c.textos[size_t(ControleCrediario::Parcela)] = QStringLiteral("1");
    m_c.textos[size_t(ControleCrediario::Valor)] = QStringLiteral("0,00");
}

// --- the controls' state ------------------------------------------------------

// A change shows at once. The customer code keeps its changed mark: set
// whenever the code becomes another one that is not empty.
void CrediarioModelo::setText(ControleCrediario c, const QString &t)
{
    // This is a reference into the text array, so the assignment below updates the stored text in
    // place.
    QString &atual = m_c.textos[size_t(c)];
    // An unchanged text returns early: no redraw, and the customer's changed mark keeps its value.
    if (atual == t)
        return;
    atual = t;
    m_vista.atualizar();
    // The code is read as a number, so an empty or non-numeric text clears the mark and "00123"
    // sets it.
    if (c == ControleCrediario::Cliente)
        m_alterou = t.trimmed().toLongLong() != 0;
}

QDate CrediarioModelo::data(ControleCrediario c) const
{
    return ui::lerData(texto(c));
}

void CrediarioModelo::setDate(ControleCrediario c, const QDate &d)
{
    // An invalid date empties the field.
    setText(c, d.isValid() ? ui::textoData(d) : QString());
}

void CrediarioModelo::digitado(ControleCrediario c, const QString &t)
{
    // Only the first kTextosCrediario controls (Cliente to ValorCdc) are text fields; typing
    // reported for any other list is ignored.
    if (c == ControleCrediario::Veiculo)
        mudarTextoVeiculo(t);
    else if (int(c) < kTextosCrediario)
        setText(c, t);
}

// cboID1 is an editable list: while the operator is on it, a change of its
// text empties the second identification.
void CrediarioModelo::mudarTextoVeiculo(const QString &t)
{
    // When the text is unchanged, ID2 keeps its value.
    if (m_c.veiculoTexto == t)
        return;
    m_c.veiculoTexto = t;
    m_vista.atualizar();
    if (m_vista.foco() == ControleCrediario::Veiculo)
        clear(ControleCrediario::ID2);
}

void CrediarioModelo::mudarVeiculoAtual(int indice)
{
    // An index outside the list, such as -1, leaves the edit text empty.
    mudar(m_c.veiculoAtual, indice);
    mudarTextoVeiculo(indice >= 0 && indice < m_c.veiculos.size() ? m_c.veiculos[indice].identificacao1 : QString());
}

void CrediarioModelo::veiculoCorrente(int indice)
{
    // Re-reporting the current row does nothing, so it does not clear ID2 again.
    if (indice != m_c.veiculoAtual)
        mudarVeiculoAtual(indice);
}

void CrediarioModelo::listaCorrente(ControleCrediario lista, int indice)
{
    switch (lista) {
    case ControleCrediario::FormaPagamento:
        mudar(m_c.planoAtual, indice);
        break;
    case ControleCrediario::Entrada:
        mudar(m_c.entradaAtual, indice);
        break;
    case ControleCrediario::Cdc:
        mudar(m_c.cdcAtual, indice);
        break;
    case ControleCrediario::Prazo:
        mudar(m_c.prazoAtual, indice);
        break;
    // Controls without a current row of their own are ignored.
    default:
        break;
    }
}

qint64 CrediarioModelo::codigoCliente() const
{
    // toLongLong gives 0 for an empty or non-numeric text, so 0 means no customer.
    return texto(ControleCrediario::Cliente).trimmed().toLongLong();
}

// --- the lists ------------------------------------------------------------------

void CrediarioModelo::carregarListas()
{
    // m_amb.db must be set before the lists are loaded.
    const data::Database &db = *m_amb.db;
    // Errors leave a list empty: the window still takes installments by hand.
    QList<ItemLista> cdcs{{kNaoUsarCdc, 0}};
    if (auto lidos =
            data::Preencher_Lista(db, QStringLiteral("Descricao"), QStringLiteral("CDC"), QStringLiteral("Codigo")))
        for (const data::ListItem &i : *lidos)
            cdcs << ItemLista{i.text, i.id.toLongLong()};
    mudar(m_c.cdcs, cdcs);
    mudar(m_c.cdcAtual, 0);

    QList<ItemLista> entradas;
    // Down-payment forms keep the query's code order; the first one is selected, or none when the
    // list is empty.
    if (auto formas = db.select(QStringLiteral("SELECT Codigo, Descricao FROM Forma_Pgto ORDER BY Codigo"))) {
        while (formas->next())
            entradas << ItemLista{formas->text(1), formas->integer(0)};
    }
    mudar(m_c.entradas, entradas);
    mudar(m_c.entradaAtual, entradas.isEmpty() ? -1 : 0);

    // The plan list keeps itself sorted by text.
    QList<ItemLista> planos;
    if (auto linhas = db.select(QStringLiteral("SELECT Codigo, Descricao FROM Forma_Pagamento"))) {
        while (linhas->next())
            planos << ItemLista{linhas->text(1), linhas->integer(0)};
    }
    // With Bloquear_Forma_Pagamento on, the hand-typed entry is not offered and no plan starts
    // selected.
    const bool personalizar = !m_cfg.bloquearFormaPagamento;
    if (personalizar)
        planos << ItemLista{kTextoPersonalizar, kPlanoPersonalizar};
    // stable_sort keeps the query order for texts that differ only in case.
    std::stable_sort(planos.begin(), planos.end(), [](const ItemLista &a, const ItemLista &b) {
        return QString::compare(a.texto, b.texto, Qt::CaseInsensitive) < 0;
    });
    mudar(m_c.planos, planos);
    int atual = -1;
    // After sorting, the hand-typed entry's new row becomes the current one; it stays -1 when that
    // entry was not added.
    for (int i = 0; personalizar && atual < 0 && i < planos.size(); ++i)
        if (planos[i].codigo == kPlanoPersonalizar)
            atual = i;
    mudar(m_c.planoAtual, atual);
    mudar(m_c.personalizar, personalizar);
    mudar(m_c.aba, 0);
}

// --- JanelaCrediario ----------------------------------------------------------

void CrediarioModelo::selecionarPlano(qint64 plano)
{
    // Once finished with F5 the window shows as it was left, the plan the
    // operator chose in it included, unless the caller's plan changed since.
    const bool mesmoDoCaller = m_planoDoCaller && *m_planoDoCaller == plano;
    // The plan is recorded before the early return, so the next call compares against this one;
    // the first call never matches.
    m_planoDoCaller = plano;
    if (m_ativado && mesmoDoCaller)
        return;
    // Finds the first row with this code, or -1 when it is not listed.
    int indice = -1;
    for (int i = 0; indice < 0 && i < m_c.planos.size(); ++i)
        if (m_c.planos[i].codigo == plano)
            indice = i;
    // A plan that is already current is not chosen again, so its installments are not recomputed.
    if (indice >= 0 && indice == m_c.planoAtual)
        return;
    escolherPlanoPorCodigo(plano);
}

void CrediarioModelo::definirCliente(qint64 cliente)
{
    // A code of zero or below empties the field.
    const QString t = cliente > 0 ? QString::number(cliente) : QString();
    if (texto(ControleCrediario::Cliente) == t)
        return;
    setText(ControleCrediario::Cliente, t);
    // After the first activation, the check waits for the next mostrado. Before it,
    // primeiraAtivacao checks the customer anyway.
    m_verificarAoMostrar = m_ativado;
}

void CrediarioModelo::importarParcelas(const QList<ParcelaCrediario> &parcelas)
{
    // Before the first activation, the installments are kept until primeiraAtivacao; a later call
    // replaces earlier ones.
    if (!m_ativado) {
        m_importar = parcelas;
        return;
    }
    QList<ParcelaCrediario> lista = parcelas;
    renumerar(lista);
    definirParcelas(lista);
}

qint64 CrediarioModelo::planoEscolhido() const
{
    // A current row outside the list, such as -1, gives 0.
    return m_c.planoAtual < 0 || m_c.planoAtual >= m_c.planos.size() ? 0 : m_c.planos[m_c.planoAtual].codigo;
}

ResultadoCrediario CrediarioModelo::resultado() const
{
    ResultadoCrediario r;
    r.cliente = codigoCliente();
    r.nomeCliente = m_c.nome;
    const qint64 plano = planoEscolhido();
    // Hand-typed installments reach the caller as plan 0.
    r.plano = plano == kPlanoPersonalizar ? 0 : plano;
    r.parcelas = m_c.parcelas;
    r.formaEntrada =
        m_c.entradaAtual < 0 || m_c.entradaAtual >= m_c.entradas.size() ? 0 : m_c.entradas[m_c.entradaAtual].codigo;
    // Row 0 is "don't use CDC", so the company and its day count stay at their defaults.
    if (m_c.cdcAtual > 0 && m_c.cdcAtual < m_c.cdcs.size()) {
        r.cdc = m_c.cdcs[m_c.cdcAtual].codigo;
        const int prazo = m_c.prazoAtual;
        // m_prazos runs parallel to cboDia's rows, so the current row selects the term whose count
        // is returned.
        r.cdcDias = prazo >= 0 && prazo < m_prazos.size() ? m_prazos[prazo].parcelas : 0;
    }
    r.parcelasCdc = m_c.parcelasCdc;
    r.creditoUsado = m_creditoUsado;
    return r;
}

// --- showing, finishing, cancelling -----------------------------------------

void CrediarioModelo::mostrado()
{
    if (!m_ativado) {
        primeiraAtivacao();
    } else if (m_verificarAoMostrar) {
        m_verificarAoMostrar = false;
        m_vista.focar(ControleCrediario::Cliente, ModoFoco::Direto);
        verificarCliente();
    }
}

void CrediarioModelo::primeiraAtivacao()
{
    // m_ativado is set first, so calls made from now on take effect at once instead of being held
    // back.
    m_ativado = true;
    m_verificarAoMostrar = false;
    // The CDC tab opens only when a finance company is already chosen and CDC is in use.
    if (m_c.cdcAtual > 0 && m_cfg.pagamento.usarCdc)
        mudar(m_c.aba, 1);
    m_vista.focar(ControleCrediario::Cliente, ModoFoco::Direto);
    verificarCliente();
    // The default plan applies only when neither carregarListas nor the customer's own condition
    // left one selected.
    if (m_c.planoAtual < 0 && m_cfg.pagamento.formaPgtoPadrao > 0)
        escolherPlanoPorCodigo(m_cfg.pagamento.formaPgtoPadrao);
    if (codigoCliente() == 0)
        mudar(m_c.ultimaCompra, QString());
    // Imported installments are applied last, so they replace any computed by the plan chosen
    // above.
    if (m_importar) {
        QList<ParcelaCrediario> lista = *m_importar;
        m_importar.reset();
        renumerar(lista);
        definirParcelas(lista);
    }
}

void CrediarioModelo::finalizar()
{
    if (m_edicaoPendente && m_c.personalizar) {
        // The question defaults to No. On Yes, the value's leaving rule takes the pending edit;
        // the pending mark is cleared either way.
        const Message pergunta{kConfirmarAlteracao, kProductName, Icon::Question, Buttons::YesNo, Answer::No};
        if (m_amb.prompter->ask(pergunta) == Answer::Yes)
            sairDoCampo(ControleCrediario::Valor);
        m_edicaoPendente = false;
    }
    // What is being typed counts, as if the field was left: a customer code
    // is never taken without its checks.
    if (const ControleCrediario foco = m_vista.foco();
        foco != ControleCrediario::Nenhum && foco != ControleCrediario::Cliente && !m_c.personalizar)
        sairDoCampo(foco);
    const QString cliente = texto(ControleCrediario::Cliente).trimmed();
    // Only a code that differs from the last fully checked one runs the checks again. The short
    // check skips plans and vehicles, and a refusal keeps the window open.
    if (!cliente.isEmpty() && cliente != m_clienteVerificado) {
        if (!verificarCliente(false))
            return;
    }

    const double aFinanciar = financiado();
    const bool comCdc = m_c.cdcAtual > 0;
    if (!comCdc) {
        const double total = totalParcelas(m_c.parcelas);
        const qint64 plano = planoEscolhido();
        // For a plan of type 3 with a positive value, the excess over the financed amount becomes
        // interest: total 110.00 over 100.00 financed writes 10.00.
        if (plano > 0 && plano != kPlanoPersonalizar && !m_c.parcelas.isEmpty()) {
            auto p = lerPlanoCrediario(*m_amb.db, plano);
            if (p && p->has_value() && (*p)->tipo == 3 && (*p)->valor > 0 && total > aFinanciar)
                m_host.definirJuros(ui::Arredondar(total - aFinanciar, 2));
        }
        // Without installments, the payment screen's credit field and the customer name are
        // emptied.
        if (m_c.parcelas.isEmpty()) {
            m_host.definirCampo(Campo::Crediario, QString());
            mudar(m_c.nome, QString());
        } else {
            m_host.definirCampo(Campo::Crediario, dinheiro(total));
        }
    } else if (m_c.parcelasCdc.isEmpty()) {
        m_host.definirCampo(Campo::Crediario, QString());
        mudar(m_c.nome, QString());
    } else {
        const double total = totalParcelas(m_c.parcelasCdc);
        m_host.definirCampo(Campo::Crediario, dinheiro(total));
        // With CDC, the difference is always written as interest, even when it is zero or
        // negative.
        m_host.definirJuros(ui::Arredondar(total - aFinanciar, 2));
    }

    if (m_cfg.pagamento.postoCombustivel) {
        const int i = m_c.veiculoAtual;
        // With no vehicle chosen, 0 is sent together with the ID2 and Km texts.
        const qint64 veiculo = i >= 0 && i < m_c.veiculos.size() ? m_c.veiculos[i].codigo : 0;
        m_host.definirClientePosto(codigoCliente(), veiculo, texto(ControleCrediario::ID2),
                                   texto(ControleCrediario::Km));
    }
    if (m_descontoCliente > 0)
        m_host.definirDescontoPercentual(m_descontoCliente);
    // The percentage is locked only while a customer's discount is in force.
    m_host.travarDescontoPercentual(m_descontoCliente > 0);

    m_concluido = true;
    m_vista.encerrar(true);
}

void CrediarioModelo::cancelar()
{
    // Everything the window wrote is undone, and m_ativado is cleared so the next show runs the
    // first activation again.
    clear(ControleCrediario::Cliente);
    mudar(m_c.nome, QString());
    limparParcelas();
    m_ativado = false;
    m_clienteVerificado.clear();
    if (m_cfg.pagamento.postoCombustivel)
        m_host.definirClientePosto(0, 0, QString(), QString());
    m_host.definirCampo(Campo::Crediario, QString());
    // The caller's previous percentage is restored first; the lock is then released even when no
    // customer discount was saved.
    desfazerDescontoCliente();
    m_host.travarDescontoPercentual(false);
    // The value discount is reset only when the stored credit went in.
    if (m_creditoAplicado)
        m_host.definirDescontoValor(0);
    m_creditoAplicado = false;
    m_creditoUsado = 0;
    m_edicaoPendente = false;
    m_concluido = false;
    m_vista.encerrar(false);
}

// --- the fields' own events -----------------------------------------------------

void CrediarioModelo::entrouEm(ControleCrediario c)
{
    if (c == ControleCrediario::Cliente)
        entrarCliente();
    else if (c == ControleCrediario::Parcela)
        entrarParcela();
    else if (c == ControleCrediario::ParcelaCdc)
        entrarParcelaCdc();
    // Entering a CDC field shows the CDC tab, or the store credit tab when CDC is not in use.
    if (c == ControleCrediario::ParcelaCdc || c == ControleCrediario::ValorCdc)
        mudouAba(m_cfg.pagamento.usarCdc ? 1 : 0);
}

void CrediarioModelo::mudouAba(int aba)
{
    mudar(m_c.aba, aba);
    // Without CDC, a request for tab 1 falls back to tab 0, so the view may redraw twice.
    if (aba == 1 && !m_cfg.pagamento.usarCdc)
        mudar(m_c.aba, 0);
}

void CrediarioModelo::editouVencimento()
{
    m_edicaoPendente = true;
}

void CrediarioModelo::sairCliente()
{
    // While a check is running, its prompts and focus changes can report the field as left again;
    // that second call is ignored.
    if (!m_verificando)
        verificarCliente();
}

bool CrediarioModelo::sairDoCampo(ControleCrediario c)
{
    // A leaving rule that moves the focus does not run the rule of the
    // field it leaves again.
    if (m_emSaida)
        return false;
    // The guard is cleared after the rule runs, so a nested call returns false as if the field had
    // no rule.
    m_emSaida = true;
    bool tratado = true;
    if (c == ControleCrediario::ParcelaCdc)
        sairParcelaCdc();
    else if (c == ControleCrediario::ValorCdc)
        sairValorCdc();
    else if (c == ControleCrediario::Parcela)
        sairParcela();
    else if (c == ControleCrediario::Valor)
        sairValor();
    else
        tratado = false;
    m_emSaida = false;
    return tratado;
}

} // namespace pdv::payment
