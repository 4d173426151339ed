#pragma once

// The command keys of one sale screen and what they keep between two keys:
// the finishing flag, the payment state of the sale, the differentiated-
// sale customer and, after a failed recording, the paid sale waiting to be
// recorded. The document-switch permission is the program's (one for the
// whole run, shared by every sale screen).

#include "card/transaction.h"
#include "payment/paymentscreen.h"
#include "sale/comandos.h"
#include "sale/gravacao.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace pdv::sale {

class Venda;
class VenCli;

// F6 of the sale and exchange screens: the print type after `atual`. The
// first use asks for the right to switch (507) unless the maintenance login
// is on; once granted it holds until the program ends, and the type moves
// from the next key press on.
QString proximoTipoImpressao(shell::AppContext &ctx, const QString &atual);

class ComandosTela {
public:
    ComandosTela(shell::AppContext &ctx, ServicosComandos servicos);
    ~ComandosTela();

    // Puts the keys into the screen's table; the table keeps `tela`.
    static void registrar(const std::shared_ptr<ComandosTela> &tela, ComandosVenda &comandos);

    // --- the commands (each answers whether it took the key) -------------
    bool finalizar(Venda &v, std::optional<payment::Campo> rapida = std::nullopt);
    bool cancelarItem(Venda &v);
    bool cancelarVenda(Venda &v);
    bool alternarDocumento(Venda &v);
    bool abrirGaveta(Venda &v);
    bool cupomUltimaVenda(Venda &v);
    bool vendaDiferenciada(Venda &v);
    bool sair(Venda &v);
    bool rolarCupom(Venda &v, bool acima);
    // F10: the consignment (ServicosComandos::consignar), or without
    // consignment the sale file of `Caminho_txt`.
    bool importarVendaTexto(Venda &v);
    bool guardarComanda(Venda &v); // F3: hold as table/order
    bool recuperarComanda(Venda &v); // F9: recall a table/order
    // F4: the quote on the receipt printer (false on a shop that sells on
    // order forms: the quote dialog's command takes the key).
    bool orcamento(Venda &v);

    // Imprimir_Orcamento_Cupom: the quote of the sale on the receipt
    // printer; `numero` the table or order ("": the held sale's).
    Status imprimirOrcamentoCupom(Venda &v, const QString &numero);
    // The sale's delivery number, taken now when the sale is a delivery
    // without one; 0 for any other sale.
    Result<qint64> numeroEntrega(Venda &v);

    // Alterar_Impressora: the document letter after the switch (also the
    // payment screen's Shift+F6).
    QString Alterar_Impressora(Venda &v);
    // Cancelar_Item(number) once the item number is known.
    void Cancelar_Item(Venda &v, int item);

    // The coupon customer window of this sale (VenCli), made when first
    // needed; a new sale drops it.
    VenCli &janelaClienteCupom(Venda &v);

    bool pagamentoPendente() const { return m_pendente.has_value(); }
    // A paid sale refuses every other change (the operator is told).
    bool recusarSePaga();

    // The payment screen's LadoVenda::guardarPaga and descartarPaga.
    Status guardarPaga(Venda &v, const payment::Resultado_Pagamento &r);
    void descartarPaga();

private:
    struct Pendente {
        VendaParaGravar venda;
        std::optional<card::CardTransaction> cartao;
    };

    // `cupomFechado`: the closed coupon's number is read from the printer.
    VendaParaGravar montarGravacao(Venda &v, const payment::Resultado_Pagamento &r, qint64 vendedor,
                                   bool cupomFechado = true) const;
    payment::EntradaPagamento montarEntrada(Venda &v, qint64 vendedor) const;
    // Records the pending sale, asking to try again while it fails. True
    // once recorded (and the screen started a new sale).
    bool gravarPendente(Venda &v);
    Status guardarVendaPaga(Venda &v, const VendaParaGravar &venda, bool cupomFechado);
    void apagarVendaPaga();
    void aposGravar(Venda &v, Pendente &p, const VendaGravada &gravada);
    void regravarJournal(VendaGravada &gravada, const ConfigGravacao &cfg);
    QString imprimirRecibo(Venda &v, const Pendente &p, const VendaGravada &gravada);
    QString imprimirPedido(const VendaGravada &gravada);
    void novaVendaNaTela(Venda &v, double troco);
    void travarEntrada(Venda &v, bool travar);
    void atualizarUltimaVenda(Venda &v);
    void fimDoFinalizar(Venda &v);
    fiscal::FiscalResult gaveta();
    // Cancelar_Venda for this screen's sale, without asking.
    Result<VendaCancelada> cancelarNaBase(Venda &v);
    // Cancelar_Venda and the new sale on screen; false (told, the sale
    // kept, `seRecusado` run first) when the fiscal printer refused.
    bool esvaziarVenda(Venda &v, const std::function<void()> &seRecusado = {});
    // After a new sale: the seller field when it is asked, else the product.
    void focarVendedorOuProduto(Venda &v);

    shell::AppContext &m_ctx;
    ServicosComandos m_servicos;

    bool m_finalizando = false;
    qint64 m_vendedorPagando = 0; // the seller of the payment under way
    double m_descontoImportado = 0; // the imported sale file's discount, for its payment
    payment::EstadoVendaPagamento m_estadoPagamento;
    bool m_estadoIniciado = false;
    payment::ClienteCupom m_clienteDiferenciado;
    std::optional<Pendente> m_pendente;
    QPointer<VenCli> m_venCli;
};

} // namespace pdv::sale
