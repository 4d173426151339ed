#pragma once

// What the payment screen asks of the sale screen, the coupon customer
// window and the card client, for one payment opened by F5.

#include "card/transaction.h"
#include "payment/ladovenda.h"

#include <QLabel>

#include <memory>
#include <optional>

namespace pdv::cardui {
class CobrancaTef;
}
namespace pdv::shell {
struct AppContext;
}

namespace pdv::sale {

class ComandosTela;
class Venda;

// The sale screen seen from the payment screen (LadoVenda).
class LadoVendaTela final : public payment::LadoVenda {
public:
    LadoVendaTela(Venda &venda, ComandosTela &comandos) : m_venda(venda), m_comandos(comandos) {}

    Status Substituir_Preco_Cupom(const payment::PrecoItem &linha) override;
    void Refazer_Titulo_Cupom() override;
    void refazerCabecalhoCliente(const payment::ClienteCupom &cliente) override;
    void mostrarTroco(double troco) override;
    QString Alterar_Impressora() override;
    Status guardarPaga(const payment::Resultado_Pagamento &pagamento) override;
    void descartarPaga() override;

private:
    Venda &m_venda;
    ComandosTela &m_comandos;
};

// The coupon customer window (VenCli) of the sale.
class ClienteCupomTela final : public payment::JanelaClienteCupom {
public:
    ClienteCupomTela(Venda &venda, ComandosTela &comandos) : m_venda(venda), m_comandos(comandos) {}
    payment::ClienteCupom informar(const payment::ClienteCupom &atual, bool travado, QWidget *parent) override;

private:
    Venda &m_venda;
    ComandosTela &m_comandos;
};

// The card charge of one payment through the card client (CobrancaTef),
// shown on the payment screen's status line. The approved and confirmed
// card is kept for the recording: the recovery file lets it go only once
// the sale is recorded.
class TefDaVenda final : public payment::PagamentoTef {
public:
    explicit TefDaVenda(shell::AppContext &ctx);
    ~TefDaVenda() override;

    void cobrar(double valor, std::function<bool()> fecharCupom,
                std::function<void(const payment::FimTef &)> fim) override;
    void cancelarCupom(std::function<void(payment::FimTef::Cupom)> fim) override;

    // The card paid in this payment, nullopt when none.
    std::optional<card::CardTransaction> transacao() const { return m_transacao; }

private:
    void cobrancaPronta();

    shell::AppContext &m_ctx;
    std::unique_ptr<cardui::CobrancaTef> m_cobranca;
    std::unique_ptr<QLabel> m_lblProprio;
    std::optional<card::CardTransaction> m_transacao;
};

} // namespace pdv::sale
