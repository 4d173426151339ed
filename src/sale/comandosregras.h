#pragma once

// The rules of the sale screen's command keys that need no screen: the
// document cycle of F6, the item number typed at F8, the on-screen coupon
// without a cancelled item, and the quick-payment keys.

#include "payment/campos.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pdv::data {
class Configuracao;
}

namespace pdv::sale {

// The switches the terminal allows (Alterar_Fiscal, Alterar_Matricial,
// Alterar_Nenhuma; all off when Alterar_Impressora_Venda is "N").
struct TrocasDocumento {
    bool fiscal = false;
    bool matricial = false;
    bool nenhuma = false;

    static TrocasDocumento from(const data::Configuracao &config);
};

// The next document letter in the cycle X -> F -> M -> X, skipping a letter
// whose switch is not allowed; the letter stays when no switch applies.
QString proximoDocumento(const QString &atual, const TrocasDocumento &trocas);

// The item number typed in "Informe o ITEM que será cancelado:": a whole
// number above 0, nothing else (no letters, signs, decimals or spaces
// inside).
std::optional<int> numeroItemDigitado(const QString &resposta);

// The on-screen coupon once item `item` was cancelled with
// Remover_Item_Cancelado not "N": below the heading line ("ITEM-", any
// case), the item's number line and its other line go. On the 38-column
// coupon the number opens the item (its code line follows); on the wider
// ones the name comes first and the number line closes it. Unchanged when
// the item's lines are not found.
QStringList cupomSemItem(const QStringList &cupom, int item);

// The payment field an Alt+F key preselects on the payment screen (F6
// cash, F7 cheques, F9 card, F10 ticket, F11 store credit); nullopt for
// any other key.
std::optional<payment::Campo> campoTeclaRapida(int teclaQt);

} // namespace pdv::sale
