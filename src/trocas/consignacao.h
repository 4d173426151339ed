#pragma once

// Consignment: goods a customer takes away on approval. F10 on the sale
// screen writes the sale's live items to Consignacao under a new number and
// takes them out of stock; the return screen (C_DevCon) later moves each
// line, whole or in part, to the goods returned (Consignacao_Devolucao, back
// into stock) or kept (Consignacao_Venda, back into stock and rung up as a
// sale); what the customer still holds is written back to Consignacao.
// Creation and conclusion each run in one transaction; every line keeps
// its own consignment number, so a number is never handed out twice and a
// consignment called up by customer alone can still be called up by number.

#include "cashregister/caixa.h"
#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::trocas {

// Proxima_Consignacao: 1 + the highest Sequencial of the three tables.
Result<qint64> Proxima_Consignacao(const data::Database &db);

// The customer of the Consig dialog.
struct ClienteConsignacao {
    qint64 codigo = 0;
    QString nome;
    QString endereco;
    QString fone;
    bool inativo = false;
    double limite = 0; // Limite_Credito; 0: no limit
    double debito = 0; // open receivables (router mode: Saldo_Devedor)
    bool limiteUltrapassado() const { return limite > 0 && debito > limite; }
};
// nullopt when the customer does not exist.
Result<std::optional<ClienteConsignacao>> lerClienteConsignacao(const data::Database &db, qint64 codigo, bool roteador);

struct ItemConsignado {
    qint64 produto = 0;
    double qtde = 0;
    double unitario = 0;
};

struct ConsignacaoParaGravar {
    int terminal = 1;
    qint64 cliente = 0;
    qint64 vendedor = 0;
    QDateTime agora;
    QList<ItemConsignado> itens; // the sale's live items, by product
    bool roteador = false; // the journal "cons<number>.pdv"
    QString pastaJournal;
};

struct ConsignacaoGravada {
    qint64 numero = 0;
    QString journal;
    QString avisoJournal;
};

Result<ConsignacaoGravada> gravarConsignacao(data::Database &db, const ConsignacaoParaGravar &c);

// One consigned line as the return screen's grids hold it.
struct LinhaConsignada {
    qint64 sequencial = 0; // its consignment number (0: none)
    QDate data;
    qint64 produto = 0;
    QString nome;
    QString referencia;
    double qtde = 0;
    qint64 vendedor = 0;
    QString nomeVendedor;
    double unitario = 0;
    QString marca;
    QString tamanho;
    QString cor;
    // Same product, seller, unit price (to the centavo) and consignment.
    bool mesmaOrigem(const LinhaConsignada &outra) const;
};

// Preencher_Grid: the customer's consigned lines (of one consignment when
// `sequencial` is above 0), by product.
Result<QList<LinhaConsignada>> consignadosDoCliente(const data::Database &db, qint64 cliente, qint64 sequencial);

// Adiciona_Produto: moves `qtde` of the first line of `origem` with this
// product and seller (and unit price, when given) to `destino`, merged with
// a line of the same origin there; a line left at 0 leaves `origem`.
Status moverConsignado(QList<LinhaConsignada> &origem, QList<LinhaConsignada> &destino, qint64 produto, qint64 vendedor,
                       double qtde, std::optional<double> unitario = std::nullopt);
// Voltar_Produto_Consignacao: the whole line `indice` of `origem` back.
void voltarConsignado(QList<LinhaConsignada> &origem, int indice, QList<LinhaConsignada> &destino);

struct ConclusaoConsignacao {
    qint64 cliente = 0;
    qint64 sequencial = 0; // the consignment called up; 0: the customer's every line
    QList<LinhaConsignada> lidas; // what was called up, as read
    QList<LinhaConsignada> devolvidas;
    QList<LinhaConsignada> vendidas;
    QList<LinhaConsignada> restantes;
    QDateTime agora;
};

// The conclusion in one transaction: the returned and kept lines recorded
// with their stock back in, the called-up lines replaced by what remains.
// Refused, with nothing written, when the consigned lines changed since
// they were called up (another terminal concluded them meanwhile).
Status concluirConsignacao(data::Database &db, const ConclusaoConsignacao &c);

inline const QString kClienteNaoCadastrado = QStringLiteral("Cliente não cadastrado !!!");
inline const QString kLimiteUltrapassado = QStringLiteral("Cliente com Limite de Crédito ultrapassado !!!");
inline const QString kClienteInativo =
    QStringLiteral("Não será possível realizar a consignação para o Cliente pois ele está Inativo!");
inline const QString kInformeCliente = QStringLiteral("Informe o Cliente !!!");
inline const QString kNaoConsignadoVendedor = QStringLiteral("Este produto não está consignado para este vendedor!");
inline const QString kQtdeMaiorConsignada =
    QStringLiteral("A Quantidade informada é maior que a Quantidade consignada!");
inline const QString kConsignacaoAlterada = QStringLiteral(
    "Os produtos consignados deste cliente foram alterados em outro terminal. Nada foi gravado: chame-os de novo.");
inline const QString kSemConsignados = QStringLiteral("Não há produtos consignados para este cliente !!!");

} // namespace pdv::trocas
