// Concluding and cancelling the payment: the checks in their order, the
// fiscal closing (or the card client's flow that closes it), and the
// payment result.

#include "data/sessao.h"
#include "fiscal/fiscalprinter.h"
#include "payment/pagamentomodelo.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::payment {

namespace {

const QString kAviso = QStringLiteral("Aviso");

} // namespace

bool PagamentoModelo::validarParcelas()
{
    const ResultadoCrediario r = m_crediario ? m_crediario->resultado() : ResultadoCrediario{};
    if (r.cliente > 0 && r.cliente != m_clienteCupom.codigo) {
        ClienteCupom c;
        c.codigo = r.cliente;
        c.nome = r.nomeCliente;
        if (auto lido = lerCliente(*m_amb.db, c.codigo); lido && lido->has_value()) {
            c.cpf = (*lido)->cpf;
            c.endereco = (*lido)->endereco;
        }
        m_clienteCupom = c;
        mostrarCliente();
    }
    if (r.usaCdc())
        return true;
    for (const ParcelaCrediario &p : r.parcelas) {
        if (centavos(p.valor) <= 0) {
            m_amb.prompter->warn(parcelaInvalida(p.parcela));
            F11_Crediario();
            return false;
        }
    }
    return true;
}

void PagamentoModelo::Concluir()
{
    if (m_ocupado || m_encerrado)
        return;
    Prompter &p = *m_amb.prompter;

    bool algumValor = false;
    for (Campo c : kCampos)
        algumValor = algumValor || centavos(v(controleDe(c))) != 0;
    if (!algumValor) {
        p.warn(kInformeValor);
        manterFoco(Controle::Dinheiro);
        return;
    }
    m_estado.teclaRapida.reset();
    m_estado.textoCrediarioVinculado.clear();
    m_tipoAntesDeConcluir = m_c.tipo;

    if (!m_clienteCupom.cpf.trimmed().isEmpty() && m_amb.venda)
        m_amb.venda->refazerCabecalhoCliente(m_clienteCupom);

    if (v(Controle::Crediario) > 0) {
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
    if (v(Controle::Cartao) > 0 && m_cfg.usarTef)
        setTipo(QStringLiteral("F"));
    if (v(Controle::Dinheiro) > 0)
        setText(Controle::Dinheiro, ui::Formatar_Numero(v(Controle::Dinheiro), m_cfg.casasValor));
    Total();

    // A short payment stops here whatever window is in front (a quick key
    // served while the screen was still opening must not conclude it).
    const double troco = centavos(v(Controle::Troco));
    if (troco < 0) {
        p.warn(kInferior);
        manterFoco(Controle::Dinheiro);
        return;
    }
    if (centavos(v(Controle::TotalFinal)) == 0) {
        p.warn(kAPagarZero);
        return;
    }
    if (m_c.tipo == QLatin1String("F") && m_cfg.usarTef
        && centavos(v(Controle::Cartao)) > centavos(v(Controle::TotalFinal))) {
        p.warn(kTrocoCartao, kAviso);
        manterFoco(Controle::Cartao);
        return;
    }
    if (troco > 100) {
        const Message pergunta{kTrocoMaior, kAviso, Icon::Critical, Buttons::YesNo, Answer::No};
        if (p.ask(pergunta) != Answer::Yes)
            return;
    }
    if (m_cfg.usarPrecoAPrazo && m_amb.venda)
        m_amb.venda->Refazer_Titulo_Cupom();
    if (!m_c.clienteVisivel && m_cfg.pedirCliente && !m_ativouCliente) {
        F4_Cliente();
        return;
    }
    if (v(Controle::Crediario) > 0)
        setText(Controle::Crediario, ui::Formatar_Numero(v(Controle::Crediario), m_cfg.casasValor));
    // The rows' prices follow the plan the sale concludes with: after a
    // closing the printer refused, the operator may have left the cash price.
    // A row whose price could not be changed stops the conclusion: the sale
    // would be recorded at prices the coupon does not show.
    if (!(vistaAplica() ? aplicarPrecoVista() : desfazerPrecoVista()))
        return;
    m_ativouCliente = false;
    if (const double juros = v(Controle::Juros); juros > 0) {
        const double acrescimo = centavos(v(Controle::AcrescimoR) + juros);
        clear(Controle::Juros);
        escrever(Controle::AcrescimoR, acrescimo);
        // The percentage follows, so a later recomputation keeps the interest.
        if (const double total = v(Controle::Total); total > 0) {
            m_pctAcrescimoExato = acrescimo * 100 / total;
            setText(Controle::AcrescimoP, percentual(m_pctAcrescimoExato));
            setTag(Controle::AcrescimoP, texto(Controle::AcrescimoP));
        }
    }
    if (v(Controle::Cheque) == 0 && m_cheque) {
        m_cheque->lista().limpar();
        m_cheque->listaAlterada();
    }
    Total();

    // A coupon closed with a card that was undone must not stay valid beside
    // the one this payment makes (nor beside a sale without a coupon).
    if (m_estado.cupomTef == FimTef::Cupom::Valido) {
        cancelarCupomValido();
        return;
    }
    if (m_c.tipo != QLatin1String("F")) {
        terminar(true);
        return;
    }
    fecharFiscal();
}

void PagamentoModelo::cancelarCupomValido()
{
    if (!m_amb.tef) {
        m_amb.prompter->warn(kSemTef, kAviso);
        return;
    }
    bloquear(true);
    m_amb.tef->cancelarCupom([this](FimTef::Cupom cupom) {
        bloquear(false);
        // Not this sale's to cancel any more: the payment makes a new coupon.
        m_estado.cupomTef = cupom == FimTef::Cupom::Valido ? cupom : FimTef::Cupom::Cancelado;
        manterFoco(Controle::Concluir);
    });
}

// After the coupon was cancelled the sale needs a new one. Printed at the
// end, the closing prints it whole; printed during the sale, its items go to
// a new coupon now, as they went while the sale was rung up.
bool PagamentoModelo::prepararCupom(QString *erro, bool *mostrado)
{
    if (m_estado.cupomTef != FimTef::Cupom::Cancelado || !m_amb.impressora)
        return true;
    if (m_amb.impressora->config().printsDuringSale() && !m_in.comanda) {
        const fiscal::FiscalResult r = m_amb.impressora->reimprimirCupomVenda();
        if (!r.ok()) {
            *erro = r.text.isEmpty() ? QStringLiteral("A impressora fiscal não abriu o novo cupom.") : r.text;
            *mostrado = r.shown;
            return false;
        }
    }
    m_estado.cupomTef = FimTef::Cupom::Nenhum;
    return true;
}

// The rows take their cash prices, all or none: a row that cannot be
// written puts back the rows changed before it.
bool PagamentoModelo::aplicarPrecoVista()
{
    if (!m_amb.venda || m_precosSubstituidos)
        return true;
    auto precos = precosAVista(*m_amb.db, m_in.tabelaVenda, m_cfg.descontoAVista, m_cfg.casasValor);
    if (!precos) {
        m_amb.prompter->error(precos.message());
        return false;
    }
    for (qsizetype i = 0; i < precos->vista.size(); ++i) {
        if (Status s = m_amb.venda->Substituir_Preco_Cupom(precos->vista.at(i)); !s) {
            for (qsizetype j = 0; j < i; ++j)
                (void)m_amb.venda->Substituir_Preco_Cupom(precos->originais.at(j));
            m_amb.prompter->error(s.message());
            return false;
        }
    }
    m_precosSubstituidos = *precos;
    return true;
}

// An abandoned payment, or one concluded at the term price after all, gives
// the items their prices back. False when a row kept its cash price (the
// error was shown); the rows to put back are kept for another try.
bool PagamentoModelo::desfazerPrecoVista()
{
    if (!m_amb.venda || !m_precosSubstituidos)
        return true;
    QList<PrecoItem> falharam;
    QString erro;
    for (const PrecoItem &linha : m_precosSubstituidos->originais) {
        if (Status s = m_amb.venda->Substituir_Preco_Cupom(linha); !s) {
            falharam << linha;
            erro = s.message();
        }
    }
    if (!falharam.isEmpty()) {
        m_precosSubstituidos->originais = falharam;
        m_amb.prompter->error(erro);
        return false;
    }
    m_precosSubstituidos.reset();
    return true;
}

void PagamentoModelo::bloquear(bool ocupado)
{
    m_ocupado = ocupado;
    mudar(m_c.botoesHabilitados, !ocupado);
    if (!ocupado)
        mudar(m_c.tefVisivel, false);
}

void PagamentoModelo::fecharFiscal()
{
    bloquear(true);
    if (v(Controle::Cartao) > 0 && m_cfg.usarTef) {
        if (!m_amb.tef) {
            bloquear(false);
            m_amb.prompter->warn(kSemTef, kAviso);
            manterFoco(Controle::Cartao);
            return;
        }
        // The card is charged only for a sale that can be closed: once the
        // customer typed the password, a coupon the printer cannot close
        // would undo the charge (or leave it to the next start-up).
        if (const QString motivo = cupomNaoFecha(); !motivo.isEmpty()) {
            // The sale goes back to its document, so it can still be paid
            // otherwise.
            setTipo(m_tipoAntesDeConcluir);
            bloquear(false);
            m_amb.prompter->warn(motivo, kAviso);
            manterFoco(Controle::Cartao);
            return;
        }
        mudar(m_c.tefVisivel, true);
        m_amb.tef->cobrar(
            v(Controle::Cartao),
            [this] {
                QString erro;
                bool mostrado = false;
                const bool ok = prepararCupom(&erro, &mostrado) && executarFechamentoFiscal(&erro, &mostrado);
                if (!ok && !mostrado && !erro.isEmpty())
                    m_amb.prompter->error(erro);
                return ok;
            },
            [this](const FimTef &fim) {
                if (fim.pago) {
                    terminar(true);
                    return;
                }
                if (m_amb.venda)
                    m_amb.venda->descartarPaga();
                // The sale remembers a coupon the undone card left behind.
                if (fim.cupom != FimTef::Cupom::Nenhum)
                    m_estado.cupomTef = fim.cupom;
                bloquear(false);
                if (!fim.motivo.isEmpty())
                    m_amb.prompter->warn(fim.motivo);
            });
        return;
    }

    mudar(m_c.tef, kFinalizando);
    mudar(m_c.tefVisivel, true);
    m_vista.aguardar(true);
    QString erro;
    bool mostrado = false;
    const bool ok = prepararCupom(&erro, &mostrado) && executarFechamentoFiscal(&erro, &mostrado);
    m_vista.aguardar(false);
    if (ok) {
        terminar(true);
        return;
    }
    // The printer did not close the coupon: the sale is not paid. The screen
    // stays open so the payment can be tried again or cancelled.
    bloquear(false);
    if (!mostrado)
        m_amb.prompter->error(erro);
    manterFoco(Controle::Concluir);
}

QString PagamentoModelo::cupomNaoFecha() const
{
    if (!m_amb.impressora || !m_amb.impressora->hasDriver())
        return kCartaoSemImpressoraFiscal;
    // Only a printer that answers "no" stops the card: a model that cannot
    // be asked goes on as it always did.
    const fiscal::FiscalResult estado = m_amb.impressora->Flags_Fiscais();
    if (estado.failed())
        return kCartaoImpressoraParada.arg(estado.text.isEmpty() ? QStringLiteral("sem resposta") : estado.text);
    return {};
}

bool PagamentoModelo::executarFechamentoFiscal(QString *erro, bool *mostrado)
{
    *mostrado = false;
    if (!m_amb.impressora) {
        *erro = kSemImpressoraFiscal;
        return false;
    }
    auto sequencia = proximaSequenciaVenda(*m_amb.db, m_amb.sessao->terminal);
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
    in.totalRecebido = centavos(r.dinheiro + r.cheques + r.cartoes + r.crediario + r.tickets);
    in.troco = r.troco;
    for (const ChequeLinha &c : r.listaCheques)
        in.cheques << data::ChequeCupom{QString::number(c.cheque), c.vencimento, c.valor};
    for (const CartaoLinha &c : r.listaCartoes)
        in.cards << c;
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
    if (m_cfg.postoCombustivel && texto(Controle::CodCliente).toLongLong() > 0) {
        in.fuel.code = texto(Controle::CodCliente).toLongLong();
        in.fuel.name = m_c.postoNome;
        in.fuel.document = m_c.postoCpf;
        in.fuel.label1 = m_c.rotuloVeiculo1;
        in.fuel.value1 = m_c.veiculoTexto;
        in.fuel.label2 = m_c.rotuloVeiculo2;
        in.fuel.value2 = texto(Controle::ID2);
        in.fuel.km = texto(Controle::Km);
    }
    if (m_amb.venda) {
        if (Status s = m_amb.venda->guardarPaga(r); !s) {
            *erro = s.message();
            return false;
        }
    }
    const fiscal::FiscalResult fr = m_amb.impressora->Fechamento_Fiscal(in);
    if (fr.ok())
        return true;
    if (m_amb.venda)
        m_amb.venda->descartarPaga();
    if (fr.notAvailable()) {
        *erro = kSemImpressoraFiscal;
        return false;
    }
    *erro = fr.text.isEmpty() ? QStringLiteral("A impressora fiscal não fechou o cupom.") : fr.text;
    *mostrado = fr.shown;
    return false;
}

Resultado_Pagamento PagamentoModelo::montarResultado() const
{
    Resultado_Pagamento r;
    r.total = centavos(v(Controle::Total));
    r.vista = centavos(v(Controle::Vista));
    r.vistaAplicada = vistaAplica() && m_cfg.usarPrecoAPrazo;
    // With the cash price the discount given is the cash discount: the sale
    // row's value, discount and final value then add up.
    r.desconto = centavos(r.vistaAplicada ? v(Controle::DescVistaR) : v(Controle::DescontoR));
    r.acrescimo = centavos(v(Controle::AcrescimoR) + v(Controle::Juros));
    r.aPagar = centavos(v(Controle::TotalFinal));
    r.dinheiro = centavos(v(Controle::Dinheiro));
    r.cheques = centavos(v(Controle::Cheque));
    r.cartoes = centavos(v(Controle::Cartao));
    r.tickets = centavos(v(Controle::Ticket));
    r.crediario = centavos(v(Controle::Crediario));
    r.troco = centavos(v(Controle::Troco));
    r.itens = m_c.itens.toInt();
    r.volumes = valorDe(m_c.volumes);
    r.plano = m_estado.plano;
    r.troca = m_troca;
    if (m_cfg.postoCombustivel) {
        r.veiculo = 0;
        for (const Veiculo &ve : m_c.veiculos) {
            if (ve.identificacao1 == m_c.veiculoTexto) {
                r.veiculo = ve.codigo;
                break;
            }
        }
        r.km = valorDe(texto(Controle::Km));
    }
    r.tipoImpressao = m_c.tipo;
    r.cartaoPeloTef = r.cartoes > 0 && m_cfg.usarTef;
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

void PagamentoModelo::terminar(bool ok)
{
    if (!ok)
        return;
    m_resultado = montarResultado();
    if (m_amb.venda && m_resultado->troco > 0)
        m_amb.venda->mostrarTroco(m_resultado->troco);
    encerrar(QString());
}

void PagamentoModelo::encerrar(const QString &tag)
{
    m_tag = tag;
    m_encerrado = true;
    m_ocupado = false;
    mudar(m_c.tefVisivel, false);
    m_vista.encerrar(tag.isEmpty());
}

bool PagamentoModelo::Voltar()
{
    if (m_ocupado || m_encerrado)
        return false;
    if (v(Controle::TotalRecebido) > 0 && !m_amb.prompter->confirm(kCancelar))
        return false;
    mudar(m_c.clienteVisivel, false);
    m_cheque.reset();
    m_crediario.reset();
    m_cartao.reset();
    m_clienteCupom = ClienteCupom{};
    m_fidelidade.reset();
    desfazerPrecoVista();
    m_estado.teclaRapida.reset();
    encerrar(QStringLiteral("Cancelou"));
    return true;
}

} // namespace pdv::payment
