/*
 * Builds and drives the payment screen's state. The constructor reads the payment configuration
 * and makes the totals read-only. The control setters keep text fields and flags in m_c and
 * refresh the view on each real change. carregar and then ativar fill the screen when it opens. A
 * text change reaches the view before its follow-up rule runs, so a rule that opens a window sees
 * the new value. carregar comes first, ativar does its work only once, and ativar may end with the
 * payment already concluded by a quick key.
 */
#include "payment/pagamentomodelo.h"

#include "data/configuracao.h"
#include "data/sessao.h"
#include "platform/prompter.h"
#include "ui/fields.h"

namespace pdv::payment {

PagamentoModelo::PagamentoModelo(AmbientePagamento ambiente, EstadoVendaPagamento &estado,
                                 const EntradaPagamento &entrada, VistaPagamento &vista)
    : m_amb(std::move(ambiente)), m_estado(estado), m_in(entrada), m_vista(vista)
{
    // Vehicle captions are read from the database here, so m_amb.db and m_amb.sessao must be set
    // before the model is made. The captions are copied into m_c so the first view shows them.
    m_cfg = ConfigPagamento::from(m_amb.sessao->config);
    m_cfg.lerRotulosVeiculo(*m_amb.db);
    m_c.tipo = m_in.tipoImpressao;
    m_c.rotuloVeiculo1 = m_cfg.rotuloVeiculo1;
    m_c.rotuloVeiculo2 = m_cfg.rotuloVeiculo2;
    // The totals are only shown; the credit field only takes what the
    // credit window writes.
    for (Controle c : {Controle::Total, Controle::Vista, Controle::TotalRecebido, Controle::Troco, Controle::Crediario})
        m_c.textos[size_t(c)].somenteLeitura = true;
    m_c.textos[size_t(Controle::Vista)].tag = QStringLiteral("N");
}

PagamentoModelo::~PagamentoModelo() = default;

QString PagamentoModelo::parcelaInvalida(int parcela)
{
    return QStringLiteral("Atenção, a parcela ") + QString::number(parcela)
        + QStringLiteral(" do cliente está com o valor menor ou igual a zero!");
}

// --- the controls' state ------------------------------------------------------

double PagamentoModelo::v(Controle c) const
{
    return valorDe(texto(c));
}

// A field that changes shows at once and, like a typed change, moves what
// follows it: received and change follow every payment field; discount,
// surcharge and interest move the value to pay.
void PagamentoModelo::setText(Controle c, const QString &t)
{
    TextoPagamento &f = m_c.textos[size_t(c)];
    // Identical text returns early, so writing back the same value triggers neither a redraw nor
    // the follow-up rules below.
    if (f.texto == t)
        return;
    f.texto = t;
    m_vista.atualizar();
    // Only the five payment fields and the four fields that move the value to pay have follow-ups.
    // DescontoP, AcrescimoP, the totals and the fuel-station fields trigger nothing here.
    switch (c) {
    case Controle::Dinheiro:
    case Controle::Cheque:
    case Controle::Cartao:
    case Controle::Ticket:
    case Controle::Crediario:
        Total();
        break;
    case Controle::DescontoR:
    case Controle::AcrescimoR:
    case Controle::DescVistaR:
    case Controle::Juros:
        mudouDescontoAcrescimo();
        break;
    default:
        break;
    }
}

void PagamentoModelo::escrever(Controle c, double valor, bool vazioQuandoZero)
{
    // With vazioQuandoZero set, a value for which centavos gives zero leaves the field empty
    // instead of showing a zero amount; otherwise dinheiro formats it.
    const QString t = vazioQuandoZero && centavos(valor) == 0 ? QString() : dinheiro(valor);
    setText(c, t);
}

void PagamentoModelo::setTag(Controle c, const QString &tag)
{
    // mudar redraws only when trocar reports a change, so setting the same tag again costs
    // nothing.
    mudar(m_c.textos[size_t(c)].tag, tag);
}

void PagamentoModelo::setSomenteLeitura(Controle c, bool s)
{
    mudar(m_c.textos[size_t(c)].somenteLeitura, s);
}

void PagamentoModelo::setTipo(const QString &tipo)
{
    mudar(m_c.tipo, tipo);
}

void PagamentoModelo::digitado(Controle c, const QString &t)
{
    // The vehicle box is not a text field and has its own rule. Any control at or past kTextos
    // ignores typing, which keeps the index into textos in range.
    if (c == Controle::Veiculo)
        mudarTextoVeiculo(t);
    else if (int(c) < kTextos)
        setText(c, t);
}

void PagamentoModelo::editouValorFinal()
{
    // entrouEm clears this flag, so it records only edits made since the final value last got the
    // focus.
    m_valorFinalEditado = true;
}

void PagamentoModelo::entrouEm(Controle c)
{
    // Entering the final value saves its text and resets the edit flag, giving the leaving rule a
    // value to compare against. Entering the customer code clears the fuel-station panel, unless
    // the screen has already closed.
    if (c == Controle::TotalFinal) {
        m_valorFinalAnterior = texto(Controle::TotalFinal);
        m_valorFinalEditado = false;
    } else if (c == Controle::CodCliente && !m_encerrado) {
        limparPosto();
    }
}

// --- opening -------------------------------------------------------------------

void PagamentoModelo::carregar()
{
    // The fuel-station panel is cleared and hidden here; ativar shows it again when the
    // configuration asks for it.
    limparPosto();
    mudar(m_c.rotuloVeiculo1, m_cfg.rotuloVeiculo1);
    mudar(m_c.rotuloVeiculo2, m_cfg.rotuloVeiculo2);
    mudar(m_c.postoVisivel, false);

    // Discount fields and the pending password.
    if (!m_cfg.desconto) {
        // There are three cases. No discount right hides the fields and drops any pending
        // password. A right without a password shows the fields. A right that needs a password
        // keeps them hidden and leaves senhaDescontoPendente as the caller set it.
        Habilita_Desconto(false);
        m_estado.senhaDescontoPendente = false;
    } else if (!m_cfg.senhaDesconto) {
        Habilita_Desconto(true);
        m_estado.senhaDescontoPendente = false;
    } else {
        Habilita_Desconto(false);
    }
    // The surcharge fields show only when surcharges are allowed without a password. dicaDesconto
    // holds when discounts are allowed and either need a password or are not always shown.
    // dicaAcrescimo holds when surcharges need a password.
    Habilita_Acrescimo(m_cfg.acrescimo && !m_cfg.senhaAcrescimo);
    mudar(m_c.dicaDesconto, m_cfg.desconto && (m_cfg.senhaDesconto || !m_cfg.sempreMostrarDesconto));
    mudar(m_c.dicaAcrescimo, m_cfg.acrescimo && m_cfg.senhaAcrescimo);

    mudar(m_c.gradeVisivel, m_cfg.mostrarPgto);
    escrever(Controle::Total, m_in.totalVenda);
    escrever(Controle::TotalFinal, m_in.totalVenda);
    setSomenteLeitura(Controle::TotalFinal, !m_cfg.informarValorAPagar);
    // Cheque is read-only when cheques are controlled. Cartao is editable only when TEF is used
    // and cartaoTef is off.
    setSomenteLeitura(Controle::Cheque, m_cfg.controlarCheque);
    setSomenteLeitura(Controle::Cartao, !m_cfg.usarTef || m_cfg.cartaoTef);

    preencherGrade();
    mudar(m_c.dicaCliente, m_cfg.informarCpf || m_cfg.pedirCliente);
    mudar(m_c.dicaFidelidade, m_amb.fidelidade != nullptr);
    mudar(m_c.dicaAlternar, m_amb.sessao->config.sim(QStringLiteral("Alterar_Impressora_Venda")));
    preencherClienteInicial();

    // A service order brings its own discount and surcharge.
    if (m_in.ordemServico > 0) {
        // An error reading the order is shown, but opening goes on. Only positive values are
        // written, so zero adjustments leave their fields alone.
        auto os = ajusteDaOS(*m_amb.db, m_in.ordemServico);
        if (os) {
            if (os->desconto > 0)
                escrever(Controle::DescontoR, os->desconto);
            if (os->descontoP > 0)
                escrever(Controle::DescontoP, os->descontoP);
            if (os->acrescimo > 0)
                escrever(Controle::AcrescimoR, os->acrescimo);
        } else {
            m_amb.prompter->error(os.message());
        }
    }

    // trocaVisivel follows descontoRVisivel as Habilita_Desconto left it. It is then forced off,
    // together with the discount fields, when the discount is not always shown.
    mudar(m_c.trocaVisivel, m_cfg.trocaDescontoNaoN && m_c.descontoRVisivel);
    if (!m_cfg.sempreMostrarDesconto) {
        Habilita_Desconto(false);
        mudar(m_c.trocaVisivel, false);
    }
    Mostrar_Formas(QString());

    // A discount brought by the caller (a quote) is applied as if typed.
    if (!m_in.descontoP.trimmed().isEmpty() && valorDe(m_in.descontoP) > 0) {
        // The percentage is applied before the value, each followed by its leaving rule. With both
        // given, the value's rule runs last and sees the percentage already applied.
        setText(Controle::DescontoP, m_in.descontoP);
        sairDescontoP();
    }
    if (!m_in.descontoR.trimmed().isEmpty() && valorDe(m_in.descontoR) > 0) {
        setText(Controle::DescontoR, m_in.descontoR);
        sairDescontoR();
    }
    // Total runs last so that received and change reflect every adjustment above.
    Total();
}

void PagamentoModelo::preencherClienteInicial()
{
    // A customer given by the caller takes precedence; the documents are searched only when it is
    // vazio(). A lookup error is shown, and the screen still opens with the empty customer.
    ClienteCupom c = m_in.clienteDiferenciado;
    if (c.vazio()) {
        auto doc = clienteDoDocumento(*m_amb.db, m_in.orcamento, m_in.ordemServico, m_in.atendimento);
        if (doc)
            c = *doc;
        else
            m_amb.prompter->error(doc.message());
    }
    // A registered customer brings the document and address the coupon prints.
    if (c.codigo > 0 && (c.cpf.isEmpty() || c.endereco.isEmpty())) {
        // Only missing fields are filled from the registry, so values from the caller or the
        // document are kept. A name is filled only when the CPF or the address was also missing. A
        // failed or empty read leaves c unchanged without a message.
        if (auto lido = lerCliente(*m_amb.db, c.codigo); lido && lido->has_value()) {
            if (c.nome.isEmpty())
                c.nome = (*lido)->nome;
            if (c.cpf.isEmpty())
                c.cpf = (*lido)->cpf;
            if (c.endereco.isEmpty())
                c.endereco = (*lido)->endereco;
        }
    }
    m_clienteCupom = c;
    mostrarCliente();
}

void PagamentoModelo::mostrarCliente()
{
    // A name made only of spaces counts as none: the label is cleared and hidden.
    const bool temNome = !m_clienteCupom.nome.trimmed().isEmpty();
    mudar(m_c.cliente, temNome ? m_clienteCupom.nome : QString());
    mudar(m_c.clienteVisivel, temNome);
}

void PagamentoModelo::ativar()
{
    // m_ativado turns every later activation into a no-op.
    if (m_ativado)
        return;
    m_ativado = true;
    // A failed count is reported, but activation goes on with the previous counts.
    auto iv = Itens_Volumes(*m_amb.db, m_in.tabelaVenda);
    if (iv) {
        mudar(m_c.itens, QString::number(iv->itens));
        mudar(m_c.volumes, ui::Formatar_Numero(iv->volumes, m_cfg.casasQtde));
    } else {
        m_amb.prompter->error(iv.message());
    }
    mudar(m_c.dicaTroca, m_cfg.trocaDesconto);
    mudar(m_c.legendaCrediario, m_cfg.usarCdc ? QStringLiteral("Crediário / CDC") : QStringLiteral("Crediário"));
    preencherGrade();
    Verificar_Preco_AVista();
    mudar(m_c.formaVisivel[size_t(Campo::Ticket)], m_cfg.mostrar[int(Campo::Ticket)] != QLatin1String("N"));
    // A saved plan is reselected only when the discount percentage is editable, the plan has a
    // grid row and the grid is visible.
    if (m_estado.plano > 0 && !somenteLeitura(Controle::DescontoP)) {
        const int linha = m_grade.linhaDoPlano(m_estado.plano);
        if (linha >= 0 && m_c.gradeVisivel)
            m_vista.selecionarLinha(linha, true);
    }
    mudar(m_c.postoVisivel, m_cfg.postoCombustivel);
    // Under price-on-credit, descVistaRVisivel copies descontoRVisivel, so the cash discount value
    // shows exactly when the discount value does.
    if (m_cfg.usarPrecoAPrazo)
        mudar(m_c.descVistaRVisivel, m_c.descontoRVisivel);
    servirTeclaRapida();
    // servirTeclaRapida may conclude the payment; once m_resultado holds a result, nothing else
    // runs.
    if (m_resultado)
        return;
    // Under price-on-credit, the row already applied is applied again; m_linhaAplicada of −1 means
    // none was.
    if (m_cfg.usarPrecoAPrazo && m_linhaAplicada >= 0)
        aplicarLinha(m_linhaAplicada);
}

} // namespace pdv::payment
