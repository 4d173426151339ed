// F11: cancelling the sale in progress.

#include "data/sessao.h"
#include "platform/prompter.h"
#include "sale/comandos.h"
#include "sale/comandostela.h"
#include "sale/gravacao.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"

#include <QLineEdit>

namespace pdv::sale {

// Every path returns true, so the key counts as handled whether the sale was emptied, refused or
// left alone. A sale whose table has no rows is left as it is without asking anything.
bool ComandosTela::cancelarVenda(Venda &v)
{
    if (recusarSePaga())
        return true;
    Prompter &p = *m_ctx.prompter;
    data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;

    const Result<int> linhas = v.entrada().tabela().quantidadeLinhas();
    if (!linhas) {
        p.error(linhas.message());
        return true;
    }
    if (*linhas == 0)
        return true;

    const QString mesa = v.mesa();
    // The question names the table only when Usar_Mesa is on and the sale carries a table number;
    // otherwise the plain cancel question is asked.
    const QString pergunta = config.sim(QStringLiteral("Usar_Mesa")) && !mesa.isEmpty()
        ? QStringLiteral("Essa operação cancelará o consumo da MESA ") + mesa + QStringLiteral(". Deseja continuar?")
        : kDesejaCancelar;
    // No is the default answer, and any answer but Yes puts focus back on the product field with
    // nothing changed. The permission check comes only after the operator has confirmed.
    if (p.ask(Message{pergunta, kProductName, Icon::Question, Buttons::YesNo, Answer::No, Answer::No}) != Answer::Yes) {
        v.focarProduto();
        return true;
    }
    if (!m_ctx.Verificar_Autorizacao(shell::operacao::CancelarVenda)) {
        p.error(kSemPermissaoVenda, QStringLiteral("Aviso"));
        v.focarProduto();
        return true;
    }

    esvaziarVenda(v);
    return true;
}

// Returns false when the database cancellation fails. In that case seRecusado runs before the
// error is shown and the sale stays on screen. On success, a non-empty warning from the
// cancellation is still shown, and the screen starts a new sale.
bool ComandosTela::esvaziarVenda(Venda &v, const std::function<void()> &seRecusado)
{
    Prompter &p = *m_ctx.prompter;
    const Result<VendaCancelada> r = cancelarNaBase(v);
    if (!r) {
        // The fiscal coupon was not cancelled: the sale stays as it is.
        if (seRecusado)
            seRecusado();
        p.error(r.message());
        v.focarProduto();
        return false;
    }
    if (!r->aviso.isEmpty())
        p.error(r->aviso);
    // The change is zero, so the new sale shows no TROCO legend.
    novaVendaNaTela(v, 0);
    focarVendedorOuProduto(v);
    return true;
}

void ComandosTela::focarVendedorOuProduto(Venda &v)
{
    // The seller field gets focus only if it exists, is visible and Pedir_Vendedor is not "N"
    // after trimming and upper-casing. An empty setting therefore counts as asking for the seller.
    auto *vendedor = v.findChild<QLineEdit *>(QStringLiteral("txtVendedor"));
    if (vendedor && !vendedor->isHidden()
        && m_ctx.sessao->config.valor(QStringLiteral("Pedir_Vendedor")).trimmed().toUpper() != QLatin1String("N"))
        vendedor->setFocus();
    else
        v.focarProduto();
}

// Gathers the terminal, operator, total, document type and printing settings into a
// CancelamentoVenda, then hands it to Cancelar_Venda along with the services it uses.
Result<VendaCancelada> ComandosTela::cancelarNaBase(Venda &v)
{
    data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;
    CancelamentoVenda c;
    c.terminal = sessao.terminal;
    c.operador = sessao.operadorNumero;
    c.multiCaixa = config.Multi_Caixa();
    c.total = v.totalVenda();
    c.tipoDocumento = v.tipoDocumento();
    // Ticket printing counts as on only when the trimmed value is exactly "1".
    c.impressaoTicket = config.valor(QStringLiteral("Impressao_Ticket")).trimmed() == QLatin1String("1");
    c.temMesa = !v.mesa().isEmpty();
    c.modeloFiscal = config.modeloFiscal();
    c.condensado = config.Condensado_Matricial.toLatin1();
    c.saltos = config.Saltos();
    ServicosCancelamento s;
    // The sale's own fiscal printer is preferred; the context's printer is used only when the sale
    // has none.
    s.fiscal = v.servicos().fiscal ? v.servicos().fiscal : m_ctx.fiscal;
    s.settings = m_ctx.settings;
    s.waiter = m_ctx.waiter;
    s.clock = m_ctx.clock;
    return Cancelar_Venda(*m_ctx.db, sessao, c, s);
}

} // namespace pdv::sale
