#pragma once

// What a quote, a service order or pet-care attendances bring into the
// sale: their items, read whole and checked before the first one is rung
// up, so a refusal leaves the sale as it was.
//
//   Result<DocumentoImportado> d = itensOrcamento(docs, terminal, 123);
//   if (!d) { show d.message() with iconeDe(d.error()); return; }
//   for (const ItemImportado &i : d->itens) ... EntradaItem::adicionarDocumento(i.item) ...
//
// `docs` is the database the documents are read from (the back office's
// in router mode), `terminal` the one whose products the till sells.

#include "data/database.h"
#include "platform/prompter.h"
#include "platform/result.h"
#include "sale/itementry.h"

#include <QList>
#include <QString>

namespace pdv::orcamentos {

inline const QString kOrcamentoNaoCadastrado = QStringLiteral("Orcamento não cadastrado!");
inline const QString kOrcamentoJaVendido = QStringLiteral("Já foi feita venda para este Orçamento!");
inline const QString kOSNaoCadastrada = QStringLiteral("OS não cadastrada!");
inline const QString kOSJaVendida = QStringLiteral("Já foi feita venda para esta OS!");
inline const QString kAtendimentoNaoCadastrado = QStringLiteral("Atendimento não cadastrado !");
inline const QString kAtendimentoPago = QStringLiteral("Atendimento já foi pago !");
inline const QString kProdutoNaoCadastrado =
    QStringLiteral("O produto %1 (%2) não está mais cadastrado. Nada foi importado.");
inline const QString kProdutoInativo = QStringLiteral("O produto %1 - %2 está inativo. Nada foi importado.");

struct DocumentoImportado {
    qint64 codigo = 0; // the quote or order (0 for attendances)
    QList<sale::ItemDocumento> itens;
};

// The icon a refusal is shown with: Information for "not there" and
// "already sold" (as the sale screen always said), Warning for a product
// the document can no longer sell, Critical for a database failure.
Icon iconeDe(const Error &e);

// The quote's items, in the order they were typed.
Result<DocumentoImportado> itensOrcamento(const data::Database &docs, data::Database &terminal, qint64 orcamento);

// The order's products, then its services (each service sold as the
// product of the same code). An order that is sold is refused whatever
// rows it has.
Result<DocumentoImportado> itensOS(const data::Database &docs, data::Database &terminal, qint64 os);

// The services of the attendances, by attendance and date; every service
// carries its attendance. Refused when none exists or any is already paid.
Result<DocumentoImportado> servicosAtendimentos(const data::Database &docs, data::Database &terminal,
                                                const QList<qint64> &atendimentos);

} // namespace pdv::orcamentos
