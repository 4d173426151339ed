/*
 * Adapters that let the payment screen work with the sale screen, the coupon customer window and
 * the card client during one F5 payment. LadoVendaTela forwards price, heading, change and
 * document requests to Venda and ComandosTela. ClienteCupomTela runs the screen's single VenCli
 * window and copies its data into a payment customer. TefDaVenda builds the card charge on first
 * use, turns the card client's coupon results into payment results, and keeps the transaction of a
 * paid card.
 */
#include "sale/comandosadaptadores.h"

#include "card/ui/cobrancatef.h"
#include "data/sessao.h"
#include "documents/cupomtexto.h"
#include "platform/clock.h"
#include "sale/comandostela.h"
#include "sale/vencli.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "ui/fields.h"

#include <QApplication>

namespace pdv::sale {

// --- the sale screen ---------------------------------------------------------

Status LadoVendaTela::Substituir_Preco_Cupom(const payment::PrecoItem &linha)
{
    return m_venda.Substituir_Preco_Cupom(linha.produto, linha.unitario, linha.total);
}

void LadoVendaTela::Refazer_Titulo_Cupom()
{
    m_venda.Refazer_Titulo_Cupom();
}

void LadoVendaTela::refazerCabecalhoCliente(const payment::ClienteCupom &cliente)
{
    EntradaItem &e = m_venda.entrada();
    // The consumer is stored even when the heading cannot be rebuilt because there are no settings
    // or the coupon is empty.
    e.consumidor = cliente;
    shell::AppContext &ctx = m_venda.contexto();
    if (!ctx.settings || e.cupomVazio())
        return;
    // The heading ends with its column titles, which do not depend on the
    // consumer: the old heading is everything up to the same last line.
    const documents::CupomConfig cfg = documents::CupomConfig::from(ctx.sessao->config, *ctx.settings);
    const QStringList novo = documents::Montar_Cabecalho_Cupom(cfg, cliente, ctx.clock->now()).linhas;
    QStringList &cupom = e.campos().cupom;
    if (novo.isEmpty())
        return;
    // The new heading's last line, the column titles, marks where the old heading ends: with [h1,
    // h2, titles, item] and a new [n1, n2, n3, titles], the coupon becomes [n1, n2, n3, titles,
    // item]. The first matching line is used. If no line matches, the coupon is left unchanged.
    const int fim = int(cupom.indexOf(novo.last()));
    if (fim < 0)
        return;
    cupom = novo + cupom.mid(fim + 1);
    m_venda.mostrar();
}

void LadoVendaTela::mostrarTroco(double troco)
{
    // Zero or negative change leaves the total display untouched.
    if (troco <= 0)
        return;
    CamposVenda &c = m_venda.entrada().campos();
    c.legendaTotal = QStringLiteral("TROCO");
    c.total = ui::Formatar_Numero(troco, 2);
    c.trocoVisivel = true;
    m_venda.mostrar();
}

QString LadoVendaTela::Alterar_Impressora()
{
    return m_comandos.Alterar_Impressora(m_venda);
}

Status LadoVendaTela::guardarPaga(const payment::Resultado_Pagamento &pagamento)
{
    return m_comandos.guardarPaga(m_venda, pagamento);
}

void LadoVendaTela::descartarPaga()
{
    m_comandos.descartarPaga();
}

// --- the coupon customer ------------------------------------------------------

payment::ClienteCupom ClienteCupomTela::informar(const payment::ClienteCupom &atual, bool travado, QWidget *)
{
    VenCli &janela = m_comandos.janelaClienteCupom(m_venda);
    // The code is filled in only when it differs, so a window already showing this customer keeps
    // its current contents.
    if (atual.codigo > 0 && janela.dados().codigo != atual.codigo)
        janela.preencherCodigo(atual.codigo);
    janela.setCodigoBloqueado(travado);
    // A rejected window returns an empty customer. The phone number is never passed back to the
    // payment.
    if (janela.exec() != QDialog::Accepted)
        return {};
    const DadosClienteCupom d = janela.dados();
    payment::ClienteCupom c;
    c.codigo = d.codigo;
    c.nome = d.nome;
    c.cpf = d.cpf;
    c.endereco = d.endereco;
    return c;
}

// --- the card client ------------------------------------------------------------

TefDaVenda::TefDaVenda(shell::AppContext &ctx) : m_ctx(ctx)
{
}

TefDaVenda::~TefDaVenda() = default;

namespace {

// The payment screen in front: its status line shows the card client's
// messages.
QWidget *telaDePagamento()
{
    // Prefers a visible top-level window named Pagto2; otherwise the active modal widget, which
    // may be null.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Pagto2") && w->isVisible())
            return w;
    return QApplication::activeModalWidget();
}

payment::FimTef::Cupom cupomDe(card::CouponFate f)
{
    // None, and any value not listed, maps to Nenhum.
    switch (f) {
    case card::CouponFate::Cancelled:
        return payment::FimTef::Cupom::Cancelado;
    case card::CouponFate::StillValid:
        return payment::FimTef::Cupom::Valido;
    case card::CouponFate::None:
        break;
    }
    return payment::FimTef::Cupom::Nenhum;
}

} // namespace

void TefDaVenda::cobrancaPronta()
{
    // The charge object is created only once per payment and then reused for every charge and
    // cancellation.
    if (m_cobranca)
        return;
    QWidget *tela = telaDePagamento();
    QLabel *lbl = tela ? tela->findChild<QLabel *>(QStringLiteral("lblTEF")) : nullptr;
    // Without the payment screen's lblTEF label, a label owned by this object is used, so the
    // charge always has somewhere to write its messages.
    if (!lbl) {
        m_lblProprio = std::make_unique<QLabel>();
        lbl = m_lblProprio.get();
    }
    m_cobranca = std::make_unique<cardui::CobrancaTef>(m_ctx, *m_ctx.cartoes, tela, lbl);
}

void TefDaVenda::cancelarCupom(std::function<void(payment::FimTef::Cupom)> fim)
{
    // With no card client on the terminal, there is nothing to undo and the coupon is reported as
    // still valid.
    if (!m_ctx.cartoes) {
        fim(payment::FimTef::Cupom::Valido);
        return;
    }
    cobrancaPronta();
    m_cobranca->cancelarCupom([fim](card::CouponFate f) { fim(cupomDe(f)); });
}

void TefDaVenda::cobrar(double valor, std::function<bool()> fecharCupom,
                        std::function<void(const payment::FimTef &)> fim)
{
    if (!m_ctx.cartoes) {
        // With no card client, the charge fails at once with a message and nothing is attempted.
        fim(payment::FimTef{false, QStringLiteral("O cliente de cartões não está disponível neste terminal.")});
        return;
    }
    cobrancaPronta();
    // A card charged again (the first one was refused or undone) replaces
    // nothing: only a paid card is kept.
    m_cobranca->cobrar(valor, std::move(fecharCupom),
                       [this, fim](bool pago, const QString &motivo, card::CouponFate cupom) {
                           // Only a paid result replaces the stored transaction; a refused or
                           // undone charge leaves the previous one in place.
                           if (pago && m_cobranca)
                               m_transacao = m_cobranca->transacao();
                           fim(payment::FimTef{pago, motivo, cupomDe(cupom)});
                       });
}

} // namespace pdv::sale
