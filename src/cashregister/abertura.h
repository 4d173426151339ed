#pragma once

// Opening a cash register: the register number, the opening rows per form,
// the register row, the terminal's Ultimo_Caixa and the router journal.

#include "cashregister/caixa.h"

namespace pdv::cashregister {

inline const QString kCaixaJaAberto = QStringLiteral("O Caixa já está aberto !!!");
inline const QString kCaixaAbertoOk = QStringLiteral("Caixa Aberto !!!");

struct PedidoAbertura {
    AlvoCaixa alvo; // terminal and active user (the register's owner)
    qint64 operador = 0; // operator code written on the rows
    Valores valores{}; // the amounts in the drawer per form
    bool roteador = false; // Roteador "S": journal "a…pdv" for the back-office
    QString pastaVendas; // PathVendas
    QDateTime agora;
};

struct Abertura {
    qint64 caixa = 0;
    QString journal; // the journal file written ("" without router mode)
    QString avisoJournal; // why the journal file could not be written yet (it stays kept)
};

// Opens the register in one transaction. Refused (Error::Kind::Conflict,
// "O Caixa já está aberto !!!") while the terminal's register (the user's,
// with Multi_Caixa) is open; nothing is written then, and the cash carried
// over from the last closing (Abertura_Caixa) is kept.
Result<Abertura> Abrir_Caixa(data::Database &db, const PedidoAbertura &pedido);

// The values offered for a quick opening: the cash carried over by the
// terminal's last closing, per form.
Result<Valores> Get_Valores_Abertura(const data::Database &db, int terminal);

} // namespace pdv::cashregister
