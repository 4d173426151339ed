/*
 * Generates reproducible bulk product data. generateProducts opens one transaction, locks Produto,
 * reads the highest Codigo, then passes each new code through three BatchInsert writers (Produto,
 * Produto_Barra, Estoque), finishes all three and commits. A product's name, price, cost, group
 * and stock all come from its code alone, through scramble and the fixed word tables, so the same
 * starting code and count always give the same rows. productBarCode and extraBarCode turn a code
 * into its two distinct bar codes, so callers can rebuild them without reading the database.
 */
#include "benchdata.h"

#include "admin/codes.h"
#include "data/batchinsert.h"
#include "data/transaction.h"

namespace pdv::bench {

namespace {

// Its 40 entries must match the code % 40 in nameOf.
const char *const kNouns[] = {
    "ARROZ", "FEIJAO",       "ACUCAR",   "CAFE",         "OLEO",      "MACARRAO",  "FARINHA",   "SAL",
    "MOLHO", "LEITE",        "BISCOITO", "ACHOCOLATADO", "EXTRATO",   "MILHO",     "SARDINHA",  "REFRIGERANTE",
    "AGUA",  "SUCO",         "CERVEJA",  "IOGURTE",      "MANTEIGA",  "REQUEIJAO", "MARGARINA", "DETERGENTE",
    "SABAO", "DESINFETANTE", "ESPONJA",  "PAPEL",        "CREME",     "SABONETE",  "SHAMPOO",   "DESODORANTE",
    "PAO",   "BOLO",         "TORRADA",  "SALGADINHO",   "CHOCOLATE", "BALA",      "PILHA",     "FOSFORO",
};
// Its 25 entries must match the (code / 40) % 25 in nameOf.
const char *const kBrands[] = {
    "BOM PRECO", "SAO JOSE", "DA FAZENDA", "PREMIUM", "TRADICIONAL", "ECONOMICO", "DONA MARIA", "IDEAL",   "SUPREMO",
    "NATURAL",   "REAL",     "PRIMOR",     "DO VALE", "SERRANO",     "LIDER",     "FAMILIA",    "CRISTAL", "OURO",
    "PRATA",     "ESTRELA",  "NOBRE",      "SABOR",   "VIDA",        "MINAS",     "NORDESTE",
};
// Its 12 entries must match the (code / 1000) % 12 in nameOf.
const char *const kSizes[] = {"100G", "200G", "500G", "1KG", "2KG", "5KG", "250ML", "500ML", "1L", "2L", "UN", "PCT"};

// A fixed sequence, so every run makes the same database.
quint32 scramble(qint64 code)
{
    // The unsigned multiply-add wraps modulo 2^64. Shifting by 33 keeps the top 31 bits, so the
    // result is below 2^31.
    quint64 x = quint64(code) * 6364136223846793005ULL + 1442695040888963407ULL;
    return quint32(x >> 33);
}

QString nameOf(qint64 code)
{
    // The three words are filled first and the code is filled as %4, which makes each name unique.
    // Code 1234 gives "TORRADA ECONOMICO 200G 1234", from nouns[34], brands[30 % 25 = 5] and
    // sizes[1].
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(kNouns[code % 40]), QLatin1String(kBrands[(code / 40) % 25]),
             QLatin1String(kSizes[(code / 1000) % 12]))
        .arg(code);
}

} // namespace

QString productBarCode(qint64 code)
{
    // "789" plus the code zero-padded to nine digits gives 12 digits, for example 42 →
    // "789000000042", which is then passed to admin::ean13.
    return admin::ean13(QStringLiteral("789%1").arg(code, 9, 10, QLatin1Char('0')));
}

QString extraBarCode(qint64 code)
{
    // The "780" prefix keeps the extra code apart from every "789" main code.
    return admin::ean13(QStringLiteral("780%1").arg(code, 9, 10, QLatin1Char('0')));
}

Result<GeneratedProducts> generateProducts(data::Database &db, qint64 count)
{
    // Negative counts and counts above 999 999 999 are refused; a count of zero passes.
    if (count < 0 || count > 999999999)
        return Error::of(QStringLiteral("Quantidade de produtos inválida: %1").arg(count));
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    // The lock is taken before max(Codigo) is read, so the read is done under it.
    if (Status s = tx.lock(QStringLiteral("Produto")); !s)
        return s.error();
    Result<QVariant> max = db.scalar(QStringLiteral("SELECT max(Codigo) FROM Produto"));
    if (!max)
        return max.error();
    // New codes follow the highest one already in the table; for example, max 1000 gives first =
    // 1001.
    GeneratedProducts out{data::integerOf(*max) + 1, count};

    // The column order here must match the order of the values in products.add below.
    data::BatchInsert products(db, QStringLiteral("Produto"),
                               {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Unidade"),
                                QStringLiteral("Grupo"), QStringLiteral("Preco_Produto"), QStringLiteral("Preco_Custo"),
                                QStringLiteral("Taxa_Tributaria"), QStringLiteral("Codigo_Barra"),
                                QStringLiteral("Inativo"), QStringLiteral("Balanca"),
                                QStringLiteral("Informar_Preco")});
    data::BatchInsert barCodes(db, QStringLiteral("Produto_Barra"),
                               {QStringLiteral("Produto"), QStringLiteral("Codigo_Barra")});
    data::BatchInsert stock(db, QStringLiteral("Estoque"),
                            {QStringLiteral("Deposito"), QStringLiteral("Produto"), QStringLiteral("Qtde")});
    const QString unit = QStringLiteral("UN");
    const QString tax = QStringLiteral("01");
    const QString no = QStringLiteral("N");
    for (qint64 code = out.first; code < out.first + count; ++code) {
        const quint32 r = scramble(code);
        // r % 50000 is 0 to 49999 cents, and adding 50 gives the range. The cost is 60% of the
        // price rounded to cents: a price of 10,00 gives qRound(600.0) = 600, so a cost of 6,00.
        const double price = double(50 + r % 50000) / 100.0; // 0,50 to 500,49
        const double cost = double(qRound(price * 60.0)) / 100.0;
        // The group cycles from 1 to 8 with code % 8. The main bar code goes into Codigo_Barra,
        // and the extra one goes into Produto_Barra below.
        if (Status s = products.add(
                {code, nameOf(code), unit, int(code % 8) + 1, price, cost, tax, productBarCode(code), no, 0, no});
            !s)
            return s.error();
        if (Status s = barCodes.add({code, extraBarCode(code)}); !s)
            return s.error();
        // Bits 8 and up of r, taken mod 1000, give a stock of 0 to 999 in depot 1.
        if (Status s = stock.add({1, code, double((r >> 8) % 1000)}); !s)
            return s.error();
    }
    // Each writer's finish is called before the commit, so what they still hold is written in the
    // same transaction.
    for (data::BatchInsert *b : {&products, &barCodes, &stock})
        if (Status s = b->finish(); !s)
            return s.error();
    if (Status s = tx.commit(); !s)
        return s.error();
    // first and count are returned as given; count is the requested number, not a count read back
    // from the table.
    return out;
}

} // namespace pdv::bench
