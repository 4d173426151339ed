#pragma once

#include <QString>

namespace pdv::data {

// The accent- and case-blind form that name searches compare: upper case,
// accents off the vowels and the cedilla, and Z read as S, so "jose" finds
// JOSÉ and JOZE. The database compares pdv_fold(column) with the folded
// pattern on both engines.
QString foldForSearch(const QString &text);

// The SQL text of the same fold as a PostgreSQL function body.
QString postgresFoldFunction();

} // namespace pdv::data
