#pragma once

// The cash drawer at the end of a sale and on the sale screen's drawer key,
// by the connection Modelo_Gaveta:
//   "Serial": the printer's serial drawer (ECF32M AbrirGaveta(48, 12, 48)),
//             or, on "bematech", the non-fiscal printer's port "LPT1"
//             (mp2032: ESC "v" 140);
//   "ECF":    the drawer wired to a Bematech or Sweda fiscal printer;
//   anything else ("LPT1"): nothing is sent.
// Always followed by a wait of 1 s. NotAvailable when Gaveta is not "S" or
// nothing applies to the connection.

#include "fiscal/fiscalprinter.h"

namespace pdv::fiscal {

FiscalResult Abrir_Gaveta_Caixa(FiscalPrinter &printer, const FiscalServices &services);

} // namespace pdv::fiscal
