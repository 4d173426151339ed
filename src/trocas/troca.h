#pragma once

// A merchandise exchange (Troca, Troca_Item): the goods a customer brings
// back and the goods taken instead. Saving moves the stock at once
// (returned goods in, taken goods out, each with its Kardex row); the
// exchange then waits to be finalised (finalizacao.h). Every write of a
// save or a removal happens in one transaction, and nothing is written when
// a check refuses: more returned than the sale sold, a cancelled sale, a
// product the sale does not hold, an exchange already finalised.

#include "cashregister/caixa.h"
#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pdv::trocas {

// Troca_Item.Tipo: a returned line and a taken one.
inline const QString kDevolvido = QStringLiteral("E");
inline const QString kLevado = QStringLiteral("S");

// Troca.Finalizada: saved, finalised, or finalised with a credit voucher
// that a later sale spends as a discount (the sale's recording then sets
// 'S'). The pending search lists every exchange that is not 'S'.
inline const QString kPendente = QStringLiteral("N");
inline const QString kFinalizada = QStringLiteral("S");
inline const QString kContraVale = QStringLiteral("V");

struct LinhaTroca {
    qint64 produto = 0;
    QString nome;
    QString referencia;
    double qtde = 0;
    double unitario = 0;
    double total() const;
    bool operator==(const LinhaTroca &) const = default;
};

// Adds the line to the list: a product already there gets the quantity
// added and the new unit price, as the grids do.
void juntarLinha(QList<LinhaTroca> &linhas, const LinhaTroca &linha);
double totalLinhas(const QList<LinhaTroca> &linhas);

struct TrocaParaGravar {
    qint64 codigo = 0; // 0: a new exchange
    int terminal = 1;
    QDate data;
    QDateTime agora;
    qint64 venda = 0;
    qint64 cliente = 0;
    QString nomeCliente;
    qint64 operador = 0;
    qint64 vendedor = 0;
    QList<LinhaTroca> devolvidos;
    QList<LinhaTroca> levados;
    bool venderSemEstoque = true; // Vender_Sem_Estoque other than "N"
    // Router mode: the Kardex rows go to the journal only, and the journal
    // "t<code>.pdv" is kept with the exchange.
    bool roteador = false;
    QString pastaJournal;
    // Whose register must be open (checked inside the transaction).
    cashregister::AlvoCaixa caixa;

    double totalDevolvido() const { return totalLinhas(devolvidos); }
    double totalLevado() const { return totalLinhas(levados); }
    double diferenca() const; // taken − returned
};

struct TrocaGravada {
    qint64 codigo = 0;
    bool nova = false;
    QString journal; // the journal file written; "" when none
    QString avisoJournal; // why the journal file is still waiting (it stays kept)
};

// What a sale sold of a product and what earlier exchanges took back.
struct VendidoNaVenda {
    double vendido = 0;
    double devolvido = 0; // by other exchanges of the same sale
    double disponivel() const { return vendido - devolvido; }
};

// The sale an exchange refers to: refused when missing or cancelled.
struct VendaDaTroca {
    qint64 codigo = 0;
    QDateTime data;
    double valor = 0;
    double desconto = 0;
    qint64 vendedor = 0;
    qint64 cliente = 0;
};
Result<VendaDaTroca> lerVenda(const data::Database &db, qint64 venda);

// A sale's live items by product and unit price (the "Produtos da Venda"
// dialog).
struct ItemVendido {
    qint64 produto = 0;
    QString nome;
    QString referencia;
    double quantidade = 0;
    double unitario = 0;
};
Result<QList<ItemVendido>> itensDaVenda(const data::Database &db, qint64 venda);

Result<VendidoNaVenda> vendidoNaVenda(const data::Database &db, qint64 venda, qint64 produto, qint64 excetoTroca);

// A product typed in an exchange's product field: by code, else by bar
// code (Produto or Produto_Barra). Its price is Preco_Desconto when above
// 0, else Preco_Produto.
struct ProdutoTroca {
    qint64 codigo = 0;
    QString nome;
    QString referencia;
    double preco = 0;
};
Result<std::optional<ProdutoTroca>> buscarProduto(const data::Database &db, const QString &texto);

// The saved exchange, lines included.
struct TrocaLida {
    qint64 codigo = 0;
    QDate data;
    qint64 venda = 0;
    qint64 cliente = 0;
    QString nomeCliente;
    qint64 vendedor = 0;
    QString finalizada;
    double totalDevolvido = 0;
    double totalLevado = 0;
    double diferenca = 0;
    QList<LinhaTroca> devolvidos;
    QList<LinhaTroca> levados;
    bool aberta() const { return finalizada != kFinalizada && finalizada != kContraVale; }
};
Result<std::optional<TrocaLida>> lerTroca(const data::Database &db, qint64 codigo);

// Saves the exchange in one transaction: the stock of the lines saved
// before undone, the Troca row inserted or updated, its lines written
// again with their stock moves, the terminal's Ultima_Troca.
Result<TrocaGravada> gravarTroca(data::Database &db, const TrocaParaGravar &troca);

// "&Excluir": the stock undone and the exchange deleted, only while it is
// not finalised.
Status excluirTroca(data::Database &db, qint64 codigo, const QDateTime &agora);

// Messages.
inline const QString kVendaNaoEncontrada = QStringLiteral("Venda não encontrada!");
inline const QString kVendaCancelada =
    QStringLiteral("Esta venda foi cancelada: seus produtos não podem ser devolvidos numa troca.");
inline const QString kNaoPertence = QStringLiteral("Este produto não pertence à venda selecionada");
inline const QString kMaiorQueVendida =
    QStringLiteral("A quantidade devolvida não pode ser maior que a quantidade vendida!");
inline const QString kJaFinalizada =
    QStringLiteral("Esta troca já foi finalizada e não pode mais ser alterada nem excluída.");
inline const QString kSemEstoque =
    QStringLiteral("Não há quantidade suficiente no estoque (%1) para realizar a troca!");
inline const QString kInformeDevolvido = QStringLiteral("Informe ao menos 1 item devolvido !!!");
inline const QString kInformeVendedor = QStringLiteral("Informe o Vendedor responsável pela troca !");
inline const QString kCaixaFechado = QStringLiteral("O Caixa foi fechado. Impossível prosseguir !");

// Origem of the exchange's Kardex rows and the screen's name.
inline constexpr int kOrigemTroca = 8;
inline const QString kTelaTroca = QStringLiteral("C_Troca");

} // namespace pdv::trocas
