#pragma once

#include <QString>

namespace pdv::data {

// The one table of accented letters (either case, case kept), read two ways:
// - Impressao, the printers' plain text: accents, the cedilla, º and ª off;
//   letters with a diaeresis pass unchanged.
// - Pesquisa, the search fold: every accented letter and the cedilla off,
//   diaeresis included; º and ª pass unchanged.
enum class UsoAcentos { Impressao, Pesquisa };
QString semAcentos(const QString &text, UsoAcentos uso);

// The accent- and case-blind form that name searches compare: upper case,
// accents off the vowels and the cedilla, and Z read as S, so "jose" finds
// JOSÉ and JOZE. The database compares pdv_fold(column) with the folded
// pattern on both engines.
QString foldForSearch(const QString &text);

// The SQL text of the same fold as a PostgreSQL function body.
QString postgresFoldFunction();

} // namespace pdv::data
