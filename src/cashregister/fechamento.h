#pragma once

// Closing the open register with the values counted in the drawer: the
// carried-over cash, the treasury entries and closing rows per form, the
// closing date, all in one transaction; then the router journal "f…pdv"
// and, only once it is safely written, the removal of the register's local
// rows that the back-office now holds.

#include "cashregister/caixa.h"

namespace pdv::cashregister {

inline const QString kDesejaEncerrar = QStringLiteral("Deseja mesmo encerrar este Caixa ?");
inline const QString kCaixaFechadoOk = QStringLiteral("OK, Caixa Fechado !!!");
inline const QString kFalhaFechamento = QStringLiteral("Não foi possível fechar caixa, tente novamente!");

struct PedidoFechamento {
    AlvoCaixa alvo;
    qint64 operador = 0;
    Valores valores{}; // counted per form
    bool roteador = false;
    QString pastaVendas;
    QDateTime agora;
    // Treasury entries (Lancamento_Cartao "S"); the card form only when the
    // cards are not the card client's (Usar_TEF "S" and Cartao_TEF "N").
    bool lancamentoCartao = false;
    bool usarTef = false;
    bool cartaoTef = false;
};

inline const QString kJournaisPendentes =
    QStringLiteral("%1 arquivo(s) para a retaguarda ainda não foram gravados na pasta de vendas.");

struct Fechamento {
    qint64 caixa = 0;
    QString journal; // the "f…pdv" journal written
    QString avisoJournal; // why it could not be written: local rows were kept
    bool dadosLocaisRemovidos = false;
    QString avisoRemocao; // the removal of local rows failed (they stay)
};

// Closes the register. Nothing is written when no register is open
// (Error::Kind::Refused, "O Caixa não está aberto !!!") or when any
// statement fails: the register stays open exactly as it was, and trying
// again closes it once. In router mode the journals left by earlier
// documents are sent first and the closing's own journal is kept with the
// closing; the register's local rows are removed only when every journal of
// the terminal reached the sales folder (otherwise `avisoJournal` says why
// they stay).
Result<Fechamento> Fechar_Caixa(data::Database &db, const PedidoFechamento &pedido);

} // namespace pdv::cashregister
