#pragma once

// The credit voucher ("CONTRA VALE") of an exchange and of "Emitir Contra
// Vale": 42 columns, printed on the sale's text printer.

#include "platform/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::trocas {

inline constexpr int kColunasContraVale = 42;

// Montar_Contra_Vale: the heading lines (imp_cabe.cfg, none when the file
// is missing), date and time, "CONTRA VALE", the value line, the operator
// ("code-abbreviation"), the signature line and `saltos` filler lines. No
// line is wider than 42 columns.
QStringList Montar_Contra_Vale(double valor, const QString &operador, const QStringList &cabecalho,
                               const QDateTime &agora, int saltos);

// The voucher printed on the sale's port ("Porta_venda"), its heading read
// from the database folder.
Status imprimirContraVale(const data::TerminalSettings &settings, double valor, const QString &operador,
                          const QDateTime &agora, int saltos);

inline const QString kErroImpressora = QStringLiteral("Erro ao conectar-se na impressora !");

} // namespace pdv::trocas
