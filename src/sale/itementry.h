#pragma once

// Ringing up items: the sale screen's fields and rules without the widgets.
//
// The screen keeps its controls in step with `campos()`: before an action it
// copies what the operator typed into the matching text, calls the action,
// then shows the texts back, shows the returned messages in order and puts
// the focus where the answer says. Tests drive it the same way.
//
// The road of one item: sairProduto() looks the product up and prices it;
// depending on the settings the operator then passes the factor, the
// observation, the quantity and the unit price (each sair...() moves on);
// adicionarProduto() appends it to the work table, opens the fiscal coupon
// at the first item, sells it on the fiscal printer or prints it on the
// ticket, and adds its lines to the on-screen coupon. A device that refuses
// leaves nothing behind: the row is deleted, so the work table's item
// numbers always match the printer's.

#include "data/sessao.h"
#include "platform/prompter.h"
#include "platform/result.h"
#include "sale/abastecimentovendido.h"
#include "sale/itemcatalogo.h"
#include "sale/itemconfig.h"
#include "sale/itemdispositivos.h"
#include "sale/tabelavenda.h"
#include "sale/vendatexto.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace pdv {
class Waiter;
namespace fiscal {
class FiscalPrinter;
}
} // namespace pdv

namespace pdv::sale {

enum class Campo { Nenhum, Vendedor, Produto, Quantidade, Unitario, Subtotal, Fator, Observacao, CodPro, ListaPreco };

struct Aviso {
    QString texto;
    QString titulo = kProductName;
    Icon icone = Icon::Information;
};

// What an action asks of the screen.
struct Passo {
    QList<Aviso> avisos; // shown in order
    Campo foco = Campo::Nenhum; // Nenhum: the focus stays where it is
    bool adicionado = false; // an item went into the sale
    bool finalizar = false; // act as F5 (finish the sale)
    bool caixaFechado = false; // the register was closed: close every screen
};

// What the fields show.
struct CamposVenda {
    QString vendedor, vendedorNome; // txtVendedor, lblVendedor
    QString produto; // txtProduto
    QString nome; // lblProduto
    QString cor; // lblCor
    QString quantidade; // lblQtde
    QString unitario; // txtUnitario
    QString subtotal; // lblSubtotal
    QString total; // lblTotal
    QString legendaTotal; // the caption over the total
    QString itens; // lblItens
    QString fator; // txtFator
    QString observacao; // txtObservacao
    bool unitarioTravado = false;
    bool fatorVisivel = false; // frmFator
    bool observacaoVisivel = false; // frmObs
    bool bloqueadoVisivel = false; // lblBloqueado
    bool trocoVisivel = false;
    QList<LinhaPreco> listaPreco; // lstPreco (first line: the normal price)
    QStringList listaPrecoTextos;
    bool listaPrecoMarcada = false;
    QStringList cupom; // lstCupom
};

// What a key typed in the product field does.
struct TeclaProduto {
    bool consumida = false; // the key is not typed
    QString substituta; // typed instead (Ponto_em_Virgula)
    bool abrirBusca = false; // open the product search with textoBusca
    QString textoBusca;
};

// An item of a back-office document (a quote, a service order, a pet-care
// service): the product as the catalogue has it, with the document's name,
// quantity, unit price, factor and observation.
struct ItemDocumento {
    Produto produto;
    QString nome;
    double quantidade = 0;
    double unitario = 0;
    double fator = 1;
    QString observacao;
    qint64 atendimento = 0; // the attendance the service belongs to
};

struct EntradaServicos {
    data::Database *db = nullptr;
    data::Sessao *sessao = nullptr; // work table, document, truncation
    fiscal::FiscalPrinter *fiscal = nullptr; // none: no fiscal document
    TextoCupom *textoCupom = nullptr; // the coupon lines (required)
    // Prints lines on the sale's text printer (the ticket); empty: none.
    std::function<Status(const QStringList &linhas)> imprimirTicket;
    Balanca *balanca = nullptr; // the checkout scale; none: no scale
    Waiter *waiter = nullptr;
    // Caixa_Aberto: the terminal's register is still open.
    std::function<bool()> caixaAberto;
};

class EntradaItem {
public:
    EntradaItem(EntradaServicos servicos, ItemConfig config);

    CamposVenda &campos() { return m_c; }
    const CamposVenda &campos() const { return m_c; }
    const ItemConfig &config() const { return m_cfg; }
    TabelaVenda &tabela() { return m_tabela; }
    const ItemCatalogo &catalogo() const { return m_catalogo; }

    // --- the product field -------------------------------------------------
    TeclaProduto teclaProduto(QChar tecla);
    // Enter with an empty product field: a Toledo reading, or finish.
    Passo enterProdutoVazio();
    // Leaving the product field: the lookup.
    Passo sairProduto();

    // --- the other fields --------------------------------------------------
    Passo sairVendedor();
    Passo entrarQuantidade();
    Passo sairQuantidade();
    Passo sairFator();
    Passo sairObservacao();
    Passo codigoObservacao(const QString &codigo); // txtCodPro
    Passo entrarUnitario(); // opens a marked price list
    Passo sairUnitario();
    Passo sairSubtotal(); // typed total
    Passo escolherPreco(int linha); // lstPreco; -1 = Escape
    // Recomputes the item total after the quantity or the unit price changed.
    void atualizarSubtotal();

    // --- the sale ----------------------------------------------------------
    Passo adicionarProduto();
    Passo novaVenda();
    // Marks the item cancelled (item > 0) and shows the total again.
    Status recalcularValor(int item);
    // Substituir_Preco_Cupom: the payment screen's cash price replaces the
    // unit price of every row of a product; each row's total is its own
    // quantity times the new price, in the work table and on the coupon's
    // item lines. `total` (the caller's total of one row) is not used.
    Status substituirPrecoCupom(qint64 produto, double unitario, double total = 0);
    // Refazer_Titulo_Cupom: the coupon's "A VISTA / A PRAZO" heading becomes
    // "UNITARIO / TOTAL".
    void refazerTituloCupom();
    // The miscellaneous item (Home): the next code 999999 rings it up with a
    // typed price.
    Passo diversos();
    // The differentiated sale: every price is typed until the next new sale.
    void exigirPrecoDigitado() { m_informarValor = true; }
    // Clears the fields of the item being entered (focus to the product).
    void abandonarItem();
    // An item of a sale file, rung up as if typed: the file's code, name,
    // unit, tax, quantity and price (exact to their three decimals).
    Passo adicionarImportado(const ItemTexto &item);
    // An item of a document, rung up without asking anything; a service of
    // an attendance makes that attendance the sale's.
    Passo adicionarDocumento(const ItemDocumento &item);
    // Why a sale file's items cannot all be rung up (a fractional quantity
    // of a unit sold whole); "" when they can.
    QString recusaImportacao(const QList<ItemTexto> &itens) const;
    // Rows a recalled held sale put into the work table: their coupon lines
    // (the heading first when the coupon is empty), the item counter and
    // the total.
    Status acrescentarRecuperados(const QList<LinhaVenda> &linhas);
    // A pump fuelling as an item of its fuel product: the litres as the
    // quantity, Valor / Litros (five decimals, shown with the money
    // decimals) as the typed unit price, totals truncated. Once the item is
    // in, the fuelling joins `abastecimentos`.
    Passo adicionarAbastecimento(const AbastecimentoVendido &abastecimento, double litros, double valor);

    // --- state other steps read -----------------------------------------
    double totalVenda() const { return m_total; }
    int itensVivos() const { return m_itensVivos; }
    int contadorItens() const { return m_contador; }
    bool bloqueada() const { return m_bloqueada; }
    bool emAndamento() const;
    bool cupomVazio() const { return m_c.cupom.isEmpty(); }
    QString tipoDocumento() const;
    qint64 produtoAtual() const { return m_produto; }

    // Set by the other steps of the sale.
    qint64 cliente = 0; // the customer chosen for the sale (0: none)
    QString mesa; // the held table/order recalled
    qint64 atendimento = 0; // pet-care attendance being sold
    bool precoCusto = false; // the differentiated sale prices at cost
    double descontoPercentual = 0; // a percentage discount on the total shown
    qint64 vendedorPadrao = 0; // the operator's code
    QString vendedorPadraoNome; // the operator's abbreviation
    data::ClienteCupom consumidor; // the coupon heading's customer
    // The fuellings brought in, recorded as sold with the sale; a new sale
    // or the cancelled item drops them.
    QList<AbastecimentoVendido> abastecimentos;

    void bloquear();
    void desbloquear();

private:
    bool fiscalDurante() const;
    bool ticketDurante() const;
    bool truncar() const;
    double quantidade() const;
    double unitario() const;
    void mostrarQuantidade(double q);
    void mostrarUnitario(double v);
    void limparCampos();
    void naoEncontrado(Passo &p, const QString &texto);
    void erroBanco(Passo &p, const Error &e);
    bool conferirCombustivel(Passo &p, const Produto &produto);
    void montarListaPreco(qint64 produto, Passo &p);
    void assumirProduto(const Produto &produto);
    bool conferirEstoque(Passo &p);
    Passo seguir();
    Passo lookupEtiqueta(const QString &texto, bool &tratado);
    Passo lookupNormal(const QString &texto);
    void decidirRoteiro();
    Status atualizarTotal();
    void mostrarTotal(const TotaisVenda &totais);
    void desfazerItem(int item);

    EntradaServicos m_s;
    ItemConfig m_cfg;
    ItemCatalogo m_catalogo;
    TabelaVenda m_tabela;
    CamposVenda m_c;

    // The item being entered.
    qint64 m_produto = 0; // the product field's tag
    bool m_temProduto = false;
    double m_custo = 0;
    QString m_taxa;
    QString m_unidade;
    QString m_nomeBase; // the name before a factor suffix
    bool m_precoDigitado = false; // Temp_Unitario
    bool m_etiqueta = false;
    bool m_etiquetaComPreco = false;
    double m_valorEtiqueta = 0;
    qint64 m_listaEscolhida = 999999;
    // An imported item's figures, kept exact rather than as the fields show them.
    std::optional<double> m_qtdeExata;
    std::optional<double> m_unitarioExato;
    std::deque<Campo> m_roteiro; // the fields still to pass before the item goes in
    bool m_diversos = false;
    bool m_informarValor = false; // current Informar_Valor (Home forces it)

    // The sale.
    bool m_bloqueada = false;
    int m_contador = 0;
    double m_total = 0;
    int m_itensVivos = 0;
};

} // namespace pdv::sale
