#pragma once

// The reads (and the one write) of the payment screen: the sale's work
// table, the documents being sold, customers and their vehicles, the
// exchange taken as discount. Every value is bound; the work table's name
// is checked before it reaches SQL text.

#include "data/database.h"
#include "payment/ladovenda.h"
#include "payment/resultado.h"
#include "platform/result.h"

#include <QList>
#include <QString>

#include <optional>

namespace pdv::payment {

struct ItensVolumes {
    int itens = 0;
    double volumes = 0;
};

// Live rows and the sum of their quantities.
Result<ItensVolumes> Itens_Volumes(const data::Database &db, const QString &tabelaVenda);

// The work table's live rows at their cash price (Preco_Desconto; a row
// without one, as a recalled or imported row, gets the unit price less
// `descontoAVista` %), each row with its own total; and the same rows as
// they stand now, to put back if the payment is abandoned.
struct PrecosVista {
    QList<PrecoItem> vista;
    QList<PrecoItem> originais;
};
Result<PrecosVista> precosAVista(const data::Database &db, const QString &tabelaVenda, double descontoAVista,
                                 int casasValor);

// A customer as the payment screen shows it.
struct ClienteLido {
    qint64 codigo = 0;
    QString nome, cpf, endereco, bairro, cidade, fone, contato, obs;
};
Result<std::optional<ClienteLido>> lerCliente(const data::Database &db, qint64 codigo);

// The customer of the document being sold: the quote's (its code, or only
// its name), the service order's, the pet-care attendance's owner; first
// found wins.
Result<ClienteCupom> clienteDoDocumento(const data::Database &db, qint64 orcamento, qint64 ordemServico,
                                        qint64 atendimento);

// The discount value, percentage and surcharge of a service order.
struct AjusteOS {
    double desconto = 0, descontoP = 0, acrescimo = 0;
};
Result<AjusteOS> ajusteDaOS(const data::Database &db, qint64 ordemServico);

// The payment condition and customer of a quote or a service order (F11),
// and the surcharge of the order.
struct CondicaoDocumento {
    qint64 condicao = 0;
    qint64 cliente = 0;
    double acrescimo = 0;
    bool encontrado = false;
};
Result<CondicaoDocumento> condicaoOrcamento(const data::Database &db, qint64 orcamento);
Result<CondicaoDocumento> condicaoOS(const data::Database &db, qint64 ordemServico);
Result<QList<ParcelaCrediario>> parcelasOrcamento(const data::Database &db, qint64 orcamento);

// The owner of a pet-care attendance (0 when none).
Result<qint64> donoDoAtendimento(const data::Database &db, qint64 atendimento);

// The credit an exchange leaves to spend as a discount: what was returned
// less what was taken (goods already taken are not given twice). nullopt
// when there is no such exchange; refused when a sale already spent it.
Result<std::optional<double>> devolvidoNaTroca(const data::Database &db, qint64 troca);
inline const QString kTrocaJaUsada = QStringLiteral("A troca %1 já foi usada como desconto em outra venda.");

// The sequence the sale will get: this terminal's Ultima_Venda + 1.
Result<qint64> proximaSequenciaVenda(const data::Database &db, int terminal);

struct Veiculo {
    qint64 codigo = 0;
    QString identificacao1, identificacao2;
    bool operator==(const Veiculo &) const = default;
};
Result<QList<Veiculo>> veiculosDoCliente(const data::Database &db, qint64 cliente);
// A new vehicle of the customer, numbered after the customer's highest.
Result<qint64> gravarVeiculo(data::Database &db, qint64 cliente, const QString &id1, const QString &id2);

} // namespace pdv::payment
