#pragma once

// The sale on screen saved as a customer's quote (OrcCli without widgets):
// the payment plans and the installments a plan makes of the sale total,
// the customer's checks, and the save of Orcamento, its items and its
// installments in one transaction.

#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::orcamentos {

// The plan list's own last entry: installments typed by hand.
inline constexpr qint64 kPlanoPersonalizado = 1000;
inline const QString kPersonalizar = QStringLiteral("<<Personalizar>>");

inline const QString kClienteNaoCadastrado = QStringLiteral("Cliente não cadastrado!");
inline const QString kClienteInativo = QStringLiteral("Cliente Inativo !!!");
inline const QString kNenhumCliente = QStringLiteral("Nenhum Cliente Selecionado!");
inline const QString kExcluirParcela = QStringLiteral("Deseja realmente excluir esta parcela?");
inline const QString kOrcamentoCadastrado = QStringLiteral("Orçamento %1 cadastrado com sucesso!");

struct PlanoPagamento {
    qint64 codigo = 0;
    QString descricao;
};
// Every Forma_Pagamento row by description, then "<<Personalizar>>".
Result<QList<PlanoPagamento>> planosPagamento(const data::Database &db);

struct DiaPlano {
    int dias = 0;
    double porcentagem = 0;
};
Result<QList<DiaPlano>> diasDoPlano(const data::Database &db, qint64 plano);

struct ParcelaOrcamento {
    int parcela = 0;
    QDate vencimento; // invalid: none typed
    double valor = 0;
};

// The installments of a plan over `total`: one per row, due `dias` days
// after today (with `mesmoDia`, a number of days that is a multiple of 30
// is that many months, on today's day of the month or the month's last
// day), each its percentage of the total in cents; the last absorbs what
// the rounding left. No rows: none.
QList<ParcelaOrcamento> parcelasDoPlano(double total, const QList<DiaPlano> &dias, const QDate &hoje, bool mesmoDia);

// The sum of the installments, exact to the cent.
double somaParcelas(const QList<ParcelaOrcamento> &parcelas);

struct ClienteOrcamento {
    qint64 codigo = 0;
    QString nome;
    QString classe;
    QString informativo;
    bool inativo = false;
};
Result<std::optional<ClienteOrcamento>> clienteOrcamento(const data::Database &db, qint64 codigo);

struct OrcamentoNovo {
    qint64 cliente = 0; // 0: a name typed without a code (Null)
    QString nome;
    QString mensagem; // Observacao
    qint64 vendedor = 0;
    double total = 0; // the sale total: Valor_Total and Total_Produtos
    qint64 plano = kPlanoPersonalizado; // the plan chosen
    QList<ParcelaOrcamento> parcelas;
    QDate hoje;
};

// What the customer's quote printout needs of the dialog.
struct OrcamentoParaImprimir {
    qint64 cliente = 0; // 0: a name typed
    QString nome;
    QList<ParcelaOrcamento> parcelas;
    QString mensagem;
};

// Writes the quote with the live items of the sale's work table (read from
// `terminal`) on `escrita` (the terminal or the back office), in one
// transaction that takes the next code under a lock. The code written.
Result<qint64> gravarOrcamento(data::Database &escrita, const data::Database &terminal, const QString &tabelaVenda,
                               const OrcamentoNovo &orcamento);

} // namespace pdv::orcamentos
