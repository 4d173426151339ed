#pragma once

// F12: the terminal's last recorded sale printed as a fiscal coupon (a sale
// made on the text printer or without a document that the customer now
// wants on the fiscal printer); the receipt reprint does the same for any
// recorded sale. No widgets: the command shows the outcome.
//
// The sale is marked fiscal (Cupom_Fiscal 'S') only once the printer closed
// the coupon; a sale already marked is not printed again (it would enter the
// fiscal memory twice); a model that cannot print it is left alone, and so
// is a cancelled sale.

#include "data/configuracao.h"
#include "data/database.h"
#include "fiscal/fiscalprinter.h"

#include <QString>
#include <QStringList>

namespace pdv {
class Waiter;
}

namespace pdv::sale {

struct CupomUltimaVenda {
    enum class Estado {
        SemVenda, // the terminal has no sale
        JaFiscal, // the last sale is already on a fiscal coupon
        Cancelada, // the sale was cancelled: no coupon for it
        SemSuporte, // the printer model does not print it
        Impresso, // printed and marked fiscal
        Falhou // the printer refused (nothing marked); `erro` says why
    };
    Estado estado = Estado::SemVenda;
    qint64 venda = 0;
    QString erro;
    // Items the printer refused while the coupon went on, on the models
    // that go on after an item error ("ERRO NA IMPRESSÃO: " + the printer's
    // code).
    QStringList errosItens;
    // Router mode: the journal file that carries the mark. When it could
    // not be written yet (it stays kept), Impresso comes with `erro`.
    QString arquivoJournal;
};

inline const QString kVendaCancelada = QStringLiteral("Esta venda foi cancelada: não pode ir para o ECF.");

// The tax code F12 sends for the model (the setting, in any case).
QString taxaUltimaVenda(const QString &modelo, const QString &taxa);

struct ServicosUltimaVenda {
    data::Database *db = nullptr; // the terminal's: the fiscal mark is written here
    // Where the sale is read (a router terminal's reprint reads the back
    // office); null: `db`.
    const data::Database *origem = nullptr;
    fiscal::FiscalPrinter *impressora = nullptr;
    const data::Configuracao *config = nullptr;
    Waiter *waiter = nullptr;
    int terminal = 1;
    QString pastaVendas; // PathVendas (router mode)
};

CupomUltimaVenda imprimirUltimaVenda(const ServicosUltimaVenda &s);

// The same for the sale of a code (the receipt reprint's fiscal coupon):
// SemVenda when there is no such sale.
CupomUltimaVenda imprimirVendaFiscal(const ServicosUltimaVenda &s, qint64 venda);

} // namespace pdv::sale
