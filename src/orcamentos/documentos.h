#pragma once

// The back-office documents the till looks for: quotes (Orcamento), service
// orders (OS) and past sales (Venda). The three search windows share one
// layout; this is what they read, without widgets:
//
//   Result<Periodo> p = lerPeriodo(txtDataInicial, txtDataFinal);   // the typed dates
//   Result<QList<LinhaDocumento>> l = listarDocumentos(db, TipoDocumento::Orcamento, {*p, cliente, nome});
//   Result<std::optional<FichaDocumento>> f = lerDocumento(db, TipoDocumento::Orcamento, 123);
//   Result<QList<LinhaDetalhe>> d = detalheDocumento(db, TipoDocumento::Orcamento, 123);
//
// Every value is bound; a customer's name is compared accent- and
// case-blind (pdv_fold) on both engines.

#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::orcamentos {

enum class TipoDocumento { Orcamento, OS, Venda };

// The messages of each window.
struct TextosDocumento {
    QString listaVazia; // no row in the period
    QString naoCadastrado; // the typed number is unknown
    QString selecione; // "&OK" with no number
};
TextosDocumento textosDe(TipoDocumento tipo);

inline const QString kDataInicialErrada = QStringLiteral("Informe a Data Inicial corretamente!");
inline const QString kDataFinalErrada = QStringLiteral("Informe a Data Final corretamente!");
inline const QString kDataInicialMaior = QStringLiteral("Data Inicial maior que a Data Final!");
inline const QString kOrcamentoVendido = QStringLiteral("Já foi feita venda para este orçamento!");
inline const QString kOSVendida = QStringLiteral("Já foi feita venda para esta OS!");
inline const QString kVendaCancelada = QStringLiteral("Esta Venda está cancelada!");
inline const QString kOSSemResponsavel =
    QStringLiteral("Não será possível importar a OS porque existe serviço onde não foi informado o responsável!");
inline const QString kOSSemVendedor = QStringLiteral("Esta OS não possui vendedor! Informe na OS e importe novamente!");

// A period typed as "dd/mm/yyyy" twice: both whole days.
struct Periodo {
    QDate inicio, fim;
};
// Refused (kind Refused) with the window's message when a date is not a
// date or the first comes after the last.
Result<Periodo> lerPeriodo(const QString &inicio, const QString &fim);

// A document number as typed: digits only (at most nine); nullopt for
// anything else, 0 included.
std::optional<qint64> numeroDocumento(const QString &texto);

struct FiltroDocumentos {
    Periodo periodo;
    qint64 cliente = 0; // a customer chosen by code (0: none)
    QString nomeCliente; // otherwise part of the name, any accents or case
};

struct LinhaDocumento {
    qint64 codigo = 0;
    QDateTime data;
    QString cliente;
    QString vendedor; // the seller's Abreviacao
    double valor = 0;
};

// The unsold quotes or orders, or the sales, of the period, oldest first.
Result<QList<LinhaDocumento>> listarDocumentos(const data::Database &db, TipoDocumento tipo,
                                               const FiltroDocumentos &filtro);

struct ParcelaDocumento {
    int parcela = 0;
    QDate vencimento;
    double valor = 0;
};

// One document as its window's labels show it.
struct FichaDocumento {
    qint64 codigo = 0;
    QDateTime data;
    double valor = 0; // Valor_Total (Valor_Final of a sale)
    double desconto = 0;
    qint64 cliente = 0;
    QString nomeCliente;
    qint64 vendedor = 0;
    QString abreviacao;
    QString observacao;
    QString pagamento; // a sale: one line per form paid
    qint64 venda = 0; // the sale that settled a quote or an order (0: none)
    bool cancelada = false; // a sale
    QList<ParcelaDocumento> parcelas; // a quote's installments

    bool vendido() const { return venda > 0; }
};
Result<std::optional<FichaDocumento>> lerDocumento(const data::Database &db, TipoDocumento tipo, qint64 codigo);

// Whether any service of the order lacks its responsible person.
Result<bool> osSemResponsavel(const data::Database &db, qint64 os);
// Resp_Serv_Obrigar_Finalizar_Venda of Configuracoes_OS is "S".
Result<bool> exigeResponsavel(const data::Database &db);

// The detail grid: one line per item (an order: its services first).
struct LinhaDetalhe {
    QString secao; // "Serviços" or "Produtos" for an order, else ""
    qint64 produto = 0;
    QString nome;
    double unitario = 0;
    double quantidade = 0;
    double total = 0;
};
Result<QList<LinhaDetalhe>> detalheDocumento(const data::Database &db, TipoDocumento tipo, qint64 codigo);

} // namespace pdv::orcamentos
