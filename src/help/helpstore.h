#pragma once

#include "data/database.h"
#include "platform/result.h"

#include <QString>

namespace pdv::help {

// The help pages of the screens, one per screen, kept in table Help: `Tela`
// is the screen's name in lower case, `Texto` the page as rich text (HTML).
// Inside `Texto` every apostrophe is stored as the character of code 2, the
// form the shop's existing pages already have.

// The stored form of a page and back.
QString paraArmazenar(const QString &texto);
QString doArmazenado(const QString &armazenado);

// Pages written by the old program are RTF; Qt cannot read RTF, so such a
// page is shown as its plain text with the control words taken out.
bool pareceRtf(const QString &texto);
QString rtfParaTexto(const QString &rtf);

// The page of a screen ("" when it has none). The name is compared in
// lower case, so "Venda" finds the page of "venda".
Result<QString> carregarAjuda(const data::Database &db, const QString &tela);

// Replaces the page of a screen: delete and insert in one transaction, so a
// failed save leaves the previous page as it was.
Status gravarAjuda(data::Database &db, const QString &tela, const QString &texto);

} // namespace pdv::help
