/*
 * Resets the payment state kept across a sale and runs the payment dialog modally, returning its
 * result, or nullopt when it was cancelled.
 */
#include "payment/paymentscreen.h"

#include "data/configuracao.h"
#include "payment/pagto2.h"

namespace pdv::payment {

void EstadoVendaPagamento::novaVenda(const data::Configuracao &config)
{
    plano = 0;
    descontoLembrado = 0;
    // The discount password is pending only when both the Desconto and Senha_Desconto options are
    // set.
    senhaDescontoPendente = config.sim(QStringLiteral("Desconto")) && config.sim(QStringLiteral("Senha_Desconto"));
    textoCrediarioVinculado.clear();
    teclaRapida.reset();
    cupomTef = FimTef::Cupom::Nenhum;
}

std::optional<Resultado_Pagamento> PaymentScreen::run(const ServicosPagamento &servicos, EstadoVendaPagamento &estado,
                                                      const EntradaPagamento &entrada, QWidget *parent)
{
    Pagto2 tela(servicos, estado, entrada, parent);
    tela.ativar();
    // ativar may already have concluded or cancelled the payment, so the event loop runs only when
    // neither happened.
    if (!tela.concluido() && !tela.cancelado())
        tela.exec();
    return tela.resultado();
}

} // namespace pdv::payment
