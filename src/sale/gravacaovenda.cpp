// The sale row and what hangs on the sale as a whole: its number, the
// register, the exchange it used, loyalty points, the documents it settled
// and the customer credit it spent.

#include "cashregister/caixa.h"
#include "payment/campos.h"
#include "sale/gravacaointerna.h"
#include "ui/fields.h"

namespace pdv::sale::detail {

namespace {

// Balances are stored as floating-point numbers of two decimals.
constexpr double kMargemSaldo = 0.005;

const QString kTrocaGasta =
    QStringLiteral("A troca %1 não existe ou já foi usada em outra venda. A venda não foi gravada.");
const QString kPontosGastos =
    QStringLiteral("O cliente %1 não tem mais os %2 pontos resgatados. A venda não foi gravada.");
const QString kOrcamentoVendido =
    QStringLiteral("O orçamento %1 já foi vendido em outra venda. A venda não foi gravada.");
const QString kOSVendida = QStringLiteral("A OS %1 já foi vendida em outra venda. A venda não foi gravada.");
const QString kCreditoGasto =
    QStringLiteral("O cliente %1 não tem mais o crédito de R$ %2 usado nesta venda. A venda não foi gravada.");

QVariant nuloSeZero(qint64 v)
{
    return v > 0 ? QVariant(v) : QVariant();
}

} // namespace

Gravacao::Gravacao(data::Database &db, const VendaParaGravar &venda, const ConfigGravacao &cfg, QDateTime agora)
    : m_db(db), m_venda(venda), m_cfg(cfg), m_agora(std::move(agora))
{
    if (m_cfg.roteador)
        m_journal = std::make_unique<data::Journal>(true);
    m_gravada.data = m_agora;
}

qint64 Gravacao::clienteCupom() const
{
    return m_venda.clienteDelivery > 0 ? m_venda.clienteDelivery : pagamento().clienteCupom.codigo;
}

Status Gravacao::executar(const QString &sql, const QVariantList &valores, const data::Journal::Holes &buracos)
{
    if (Status s = m_db.exec(sql, valores); !s)
        return s;
    if (m_journal)
        m_journal->add(sql, valores, buracos);
    return success();
}

Status Gravacao::gastarUmaVez(const QString &sql, const QVariantList &valores, const QString &recusa, bool journal)
{
    Result<int> mudou = m_db.execCount(sql, valores);
    if (!mudou)
        return mudou.error();
    if (*mudou != 1)
        return Error::of(recusa, Error::Kind::Conflict);
    if (journal && m_journal)
        m_journal->add(sql, valores);
    return success();
}

Status Gravacao::executarOuJournal(const QString &sql, const QVariantList &valores, const data::Journal::Holes &buracos)
{
    if (m_journal) {
        m_journal->add(sql, valores, buracos);
        return success();
    }
    return m_db.exec(sql, valores);
}

Status Gravacao::movimento(const QString &tipo, double valor, int forma, std::optional<qint64> codigoCartao)
{
    valor = payment::centavos(valor);
    if (valor <= 0)
        return success();
    QVariantList v{m_venda.terminal, caixa(), m_agora, tipo, codigo(), valor, forma};
    if (codigoCartao) {
        v << *codigoCartao;
        return executar(
            QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma,"
                           " Codigo_Cartao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            v);
    }
    return executar(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    v);
}

// The sequence lives in this terminal's own row, so terminals never compete
// for numbers. One statement moves it on and answers it: the row stays
// locked until the commit, so two recordings under one terminal number take
// numbers one after the other, and a recording that fails consumes nothing.
Status Gravacao::numeroDaVenda()
{
    const int terminal = m_venda.terminal;
    qint64 sequencia = 0;
    bool temLinha = false;
    {
        auto movida = m_db.select(QStringLiteral("UPDATE Configuracoes_PDV SET Ultima_Venda = COALESCE(Ultima_Venda, 0)"
                                                 " + 1 WHERE Numero_PDV = ? RETURNING Ultima_Venda"),
                                  {terminal});
        if (!movida)
            return movida.error();
        while (movida->next()) {
            temLinha = true;
            sequencia = qMax(sequencia, movida->integer(0));
        }
    }
    const qint64 movidaPara = sequencia;
    if (sequencia < 1)
        sequencia = 1;

    // A number already used (the sequence was set back by hand) would make
    // the sale impossible to record: move on to the next free one.
    const auto codigoDe = [terminal](qint64 seq) {
        return (QString::number(terminal) + QString::number(seq)).toLongLong();
    };
    for (int tentativas = 0;; ++tentativas) {
        Result<bool> usado = m_db.exists(QStringLiteral("SELECT 1 FROM Venda WHERE Codigo = ?"), {codigoDe(sequencia)});
        if (!usado)
            return usado.error();
        if (!*usado)
            break;
        if (tentativas >= 1000)
            return Error::of(QStringLiteral("Não há número de venda livre para o PDV %1.").arg(terminal),
                             Error::Kind::Conflict);
        ++sequencia;
    }

    if (!temLinha || sequencia != movidaPara) {
        const Status gravado = temLinha
            ? m_db.exec(QStringLiteral("UPDATE Configuracoes_PDV SET Ultima_Venda = ? WHERE Numero_PDV = ?"),
                        {sequencia, terminal})
            : m_db.exec(QStringLiteral("INSERT INTO Configuracoes_PDV (Numero_PDV, Ultima_Venda) VALUES (?, ?)"),
                        {terminal, sequencia});
        if (!gravado)
            return gravado;
    }
    m_gravada.sequencia = sequencia;
    m_gravada.codigo = codigoDe(sequencia);
    return success();
}

Status Gravacao::caixaAberto()
{
    cashregister::AlvoCaixa alvo;
    alvo.terminal = m_venda.terminal;
    alvo.multiCaixa = m_cfg.multiCaixa;
    alvo.usuario = m_venda.operador;
    Result<qint64> caixa = cashregister::Caixa_Aberto(m_db, alvo);
    if (!caixa)
        return caixa.error();
    m_gravada.caixa = *caixa;
    return success();
}

Status Gravacao::Finalizar_Troca()
{
    if (pagamento().troca <= 0)
        return success();
    // Another terminal may have finished it since it was chosen.
    return gastarUmaVez(QStringLiteral("UPDATE Troca SET Finalizada = 'S', Venda = ? WHERE Codigo = ?"
                                       " AND (Finalizada IS NULL OR Finalizada <> 'S')"),
                        {codigo(), pagamento().troca}, kTrocaGasta.arg(pagamento().troca), false);
}

Status Gravacao::pontosFidelidade()
{
    if (clienteCupom() <= 0)
        return success();
    auto config =
        m_db.select(QStringLiteral("SELECT Tipo_Ponto, Qtde_1Ponto, Valor_Real_Ponto FROM Configuracao_Ponto"));
    if (!config)
        return config.error();
    if (!config->next())
        return success();
    const bool porValor = config->text(0).trimmed().toUpper() == QLatin1String("V");
    const double qtdeUmPonto = config->number(1);
    if (!porValor || qtdeUmPonto <= 0)
        return success();
    m_gravada.pontos = ui::Arredondar(pagamento().aPagar / qtdeUmPonto, 2);
    m_gravada.valorPontos = payment::centavos(m_gravada.pontos * config->number(2));
    return success();
}

// The voucher printed for the change: with Contra_Ticket, only when the
// meal ticket alone was more than the sale; without it, any change. The
// sale row records that amount and the change it replaced leaves no
// ledger row.
double Gravacao::contraVale() const
{
    const payment::Resultado_Pagamento &p = pagamento();
    if (!m_cfg.contraVale || p.troco <= 0)
        return 0;
    if (m_cfg.contraTicket)
        return (p.tickets > 0 && p.tickets > p.aPagar) ? payment::centavos(p.troco) : 0;
    return payment::centavos(p.troco);
}

Status Gravacao::inserirVenda()
{
    const payment::Resultado_Pagamento &p = pagamento();
    const std::optional<payment::ResultadoCrediario> &cred = p.crediarioDetalhe;
    const bool cdc = cred && cred->usaCdc();
    const qint64 cliente = (cred && p.crediario > 0 && cred->cliente > 0) ? cred->cliente : clienteCupom();
    m_gravada.valorContraVale = contraVale();

    const QVariantList v{
        codigo(),
        m_agora,
        cliente,
        m_venda.vendedor,
        p.itens,
        p.volumes,
        payment::centavos(p.valorVenda()),
        payment::centavos(p.desconto),
        payment::centavos(p.aPagar),
        QStringLiteral("N"),
        m_venda.operador,
        caixa(),
        payment::centavos(p.dinheiro),
        p.chequesAVista(hoje(), m_cfg.controlarCheque),
        p.chequesAPrazo(hoje(), m_cfg.controlarCheque),
        payment::centavos(p.cartoes),
        payment::centavos(p.tickets),
        payment::centavos(p.crediario),
        m_gravada.valorContraVale > 0 ? 0.0 : payment::centavos(p.troco),
        m_venda.terminal,
        m_cfg.numeroCaixa,
        1,
        m_venda.tipoDocumento == QLatin1String("F") ? QStringLiteral("S") : QStringLiteral("N"),
        m_venda.cupomFiscal ? QVariant(*m_venda.cupomFiscal) : QVariant(),
        p.plano,
        nuloSeZero(m_venda.clienteDelivery),
        ui::Trocar_Apostrofo(p.clienteCupom.nome),
        ui::Trocar_Apostrofo(p.clienteCupom.cpf),
        p.veiculo,
        p.km,
        m_venda.tipoDocumento,
        payment::centavos(p.acrescimo),
        m_venda.precoCusto ? QStringLiteral("S") : QStringLiteral("N"),
        m_gravada.pontos,
        m_gravada.valorPontos,
        m_gravada.valorContraVale,
        cdc ? QVariant(cred->cdc) : QVariant(),
        cdc ? QVariant(cred->cdcDias) : QVariant(),
        p.vistaPrazo(),
        m_venda.numeroEntrega,
    };
    return executar(
        QStringLiteral(
            "INSERT INTO Venda (Codigo, Data, Cliente, Vendedor, Itens, Volumes, Valor, Desconto, Valor_Final,"
            " Cancelada, Operador, Caixa, Valor_Dinheiro, Valor_Cheque_Vista, Valor_Cheque_Prazo, Valor_Cartao,"
            " Valor_Ticket, Valor_Cliente, Valor_Troco, PDV, Caixa_Interno, Deposito, Cupom_Fiscal,"
            " Codigo_Cupom_Fiscal, Condicao_Pagamento, Cliente_Delivery, Nome_Cliente, CPF_Cliente, Cod_Veiculo,"
            " Km, Tipo_Impressao, Acrescimo, Venda_Preco_Custo, Qtde_Ponto, Valor_Ponto, Valor_Contra_Vale, CDC,"
            " CDC_Dias, Vista_Prazo, Numero_Entrega) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        v);
}

Status Gravacao::gravarFidelidade()
{
    const qint64 cliente = clienteCupom();
    if (cliente <= 0)
        return success();
    const std::optional<payment::Fidelidade> &f = pagamento().fidelidade;
    const bool resgatou = f && f->cliente > 0 && f->pontos > 0;

    // A balance that was never set reads as 0 before points are taken off
    // or added, so a redemption from it is not lost.
    QList<qint64> clientes{cliente};
    if (resgatou && f->cliente != cliente)
        clientes << f->cliente;
    for (qint64 c : clientes) {
        if (Status s = executar(QStringLiteral("UPDATE Cliente SET Pontos_Fidelidade = 0"
                                               " WHERE Pontos_Fidelidade IS NULL AND Codigo = ?"),
                                {c});
            !s)
            return s;
    }
    if (resgatou) {
        // The balance must still hold the points (another terminal may
        // have spent them); the margin absorbs the stored value's rounding.
        if (Status s = gastarUmaVez(QStringLiteral("UPDATE Cliente SET Pontos_Fidelidade = Pontos_Fidelidade - ?"
                                                   " WHERE Codigo = ? AND Pontos_Fidelidade >= ?"),
                                    {f->pontos, f->cliente, f->pontos - kMargemSaldo},
                                    kPontosGastos.arg(f->cliente).arg(f->pontos), true);
            !s)
            return s;
    }
    if (Status s = executar(QStringLiteral("INSERT INTO Venda_Ponto (Cliente, Venda_Origem, Pontos, Valor_Ponto,"
                                           " Data_Venda) VALUES (?, ?, ?, ?, ?)"),
                            {cliente, codigo(), m_gravada.pontos, m_gravada.valorPontos, m_agora});
        !s)
        return s;
    if (m_gravada.pontos == 0)
        return success();
    return executar(QStringLiteral("UPDATE Cliente SET Pontos_Fidelidade = Pontos_Fidelidade + ? WHERE Codigo = ?"),
                    {m_gravada.pontos, cliente});
}

// A quote or an order is sold once: the update changes it only while no
// sale holds it, and another terminal's sale of it refuses this one whole.
// In router mode the documents live in the back office, which replays the
// journal; the terminal's copy cannot say whether they are still unsold.
Status Gravacao::venderDocumento(const QString &sql, const QVariantList &valores, const QString &recusa)
{
    if (roteador())
        return executar(sql, valores);
    return gastarUmaVez(sql, valores, recusa, true);
}

Status Gravacao::gravarVinculos()
{
    if (m_venda.orcamento > 0) {
        if (Status s = venderDocumento(QStringLiteral("UPDATE Orcamento SET Venda = ? WHERE Codigo = ?"
                                                      " AND (Venda IS NULL OR Venda = 0)"),
                                       {codigo(), m_venda.orcamento}, kOrcamentoVendido.arg(m_venda.orcamento));
            !s)
            return s;
    }
    if (m_venda.ordemServico <= 0)
        return success();
    // A failing statement would end the transaction on PostgreSQL: look for
    // the optional setting's column before reading it.
    QVariant situacao;
    if (m_db.hasColumn(QStringLiteral("Configuracoes_OS"), QStringLiteral("Situacao_OS_Finalizada"))) {
        auto lida = m_db.scalar(QStringLiteral("SELECT Situacao_OS_Finalizada FROM Configuracoes_OS"));
        if (!lida)
            return lida.error();
        if (lida->isValid() && !lida->isNull() && !lida->toString().trimmed().isEmpty())
            situacao = data::integerOf(*lida);
    }
    const QString recusa = kOSVendida.arg(m_venda.ordemServico);
    if (situacao.isValid())
        return venderDocumento(QStringLiteral("UPDATE OS SET Venda = ?, Situacao = ? WHERE Codigo = ?"
                                              " AND (Venda IS NULL OR Venda = 0)"),
                               {codigo(), situacao, m_venda.ordemServico}, recusa);
    return venderDocumento(QStringLiteral("UPDATE OS SET Venda = ? WHERE Codigo = ? AND (Venda IS NULL OR Venda = 0)"),
                           {codigo(), m_venda.ordemServico}, recusa);
}

Status Gravacao::gravarCreditoCliente()
{
    const std::optional<payment::ResultadoCrediario> &cred = pagamento().crediarioDetalhe;
    const double usado = cred ? payment::centavos(cred->creditoUsado) : 0;
    if (usado <= 0)
        return success();
    const qint64 cliente = cred->cliente > 0 ? cred->cliente : clienteCupom();
    if (cliente <= 0)
        return success();
    // The credit must still be there: another terminal may have spent it
    // since the payment screen read it.
    return gastarUmaVez(QStringLiteral("UPDATE Cliente SET Valor_Credito = Valor_Credito - ?"
                                       " WHERE Codigo = ? AND Valor_Credito >= ?"),
                        {usado, cliente, usado - kMargemSaldo},
                        kCreditoGasto.arg(cliente).arg(ui::Formatar_Numero(usado, 2)), true);
}

} // namespace pdv::sale::detail
