#pragma once

#include "data/database.h"
#include "platform/result.h"

namespace pdv::bench {

struct GeneratedProducts {
    qint64 first = 0; // code of the first new product
    qint64 count = 0;
};

// Adds `count` products after the highest code already there: each with
// its EAN-13 in Produto.Codigo_Barra and a second one in Produto_Barra, a
// sale and a cost price, and its stock in depot 1. One transaction; the
// statements are prepared once and reused. The schema must exist.
Result<GeneratedProducts> generateProducts(data::Database &db, qint64 count);

// The bar codes the generator gives product `code` (up to 999 999 999).
QString productBarCode(qint64 code);
QString extraBarCode(qint64 code);

} // namespace pdv::bench
