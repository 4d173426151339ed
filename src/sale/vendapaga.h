#pragma once

// A paid sale not yet recorded, kept on the terminal's own disk from the
// moment it is paid until the recording committed, so that a crash, a
// power cut or a database that stays away never loses it: the next start
// finds the file, tells whether the sale reached the database after all,
// and otherwise puts its items back and records it - once.
//
//     ArquivoVendaPaga arquivo(pasta, terminal);
//     arquivo.guardar(VendaPaga::de(venda, itens, ultimaVendaAntes, agora));  // paid
//     Finalizar_Venda(...);                                                     // recorded
//     arquivo.apagar();

#include "data/database.h"
#include "sale/gravacao.h"
#include "sale/tabelavenda.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::sale {

struct VendaPaga {
    VendaParaGravar venda; // what the recording needs, payment included
    QList<LinhaVenda> itens; // the work table's rows at payment
    qint64 ultimaVendaAntes = 0; // this terminal's Ultima_Venda when it was paid
    // Looked for after the stop and not found: only this file can record it
    // now, so the terminal's later sales are never taken for it.
    bool conferidaNaoGravada = false;
    // Kept just before the coupon closed and not known to have closed since:
    // a stop in between may have left the coupon open on the printer.
    bool cupomFechado = true;
    QDateTime pagaEm;

    QByteArray json() const;
    static Result<VendaPaga> deJson(const QByteArray &json);
};

// The file of this terminal's paid sale ("venda_paga_<terminal>.json"),
// written whole (a temporary file synced and renamed into place) so a cut in
// the middle leaves the previous state, never half a sale.
class ArquivoVendaPaga {
public:
    ArquivoVendaPaga(QString pasta, int terminal);

    QString caminho() const { return m_caminho; }
    Status guardar(const VendaPaga &venda) const;
    // Nothing when there is no file; an error when it cannot be read.
    Result<std::optional<VendaPaga>> ler() const;
    Status apagar() const;

private:
    QString m_caminho;
};

// Whether a kept sale reached the database before the program stopped: a
// sale of this terminal numbered after `ultimaVendaAntes`, made by the same
// operator for the same value no earlier than it was paid. Looked for only
// at the first start after the stop (nothing else is sold in between).
Result<std::optional<qint64>> vendaJaGravada(const data::Database &db, const VendaPaga &paga);

// Puts the kept items back into the (empty) work table and records the sale.
Result<VendaGravada> gravarVendaPaga(data::Database &db, VendaPaga &paga, const ConfigGravacao &cfg,
                                     const Clock &clock);

// This terminal's Ultima_Venda now (0 when it has no row).
Result<qint64> ultimaVendaDoTerminal(const data::Database &db, int terminal);

} // namespace pdv::sale
