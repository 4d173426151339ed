/*
 * Fills an empty database with a demonstration supermarket and writes its receipt heading and
 * footer files. fillDemo rejects any database that already has products, users or customers.
 * Inside one transaction it then writes the users and their rights; the shop with its cities, tax
 * codes, groups and settings; payment plans and cards; products with stock, bar codes, a kit and
 * price lists; customers with their open installments; and finally this terminal's printer
 * settings. Every insert goes through RowWriter, while the terminal's settings are UPDATEs of an
 * existing Configuracoes_PDV row. Only after the commit does the report list the logins and their
 * passwords in clear.
 */
#include "admin/demo.h"

#include "admin/codes.h"
#include "admin/users.h"
#include "data/passwords.h"
#include "data/transaction.h"
#include "documents/cupomarquivos.h"
#include "ui/fields.h"

#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace pdv::admin {

using data::Database;

namespace {

// Writes one row; column names are the program's own constants.
class RowWriter {
public:
    explicit RowWriter(Database &db) : m_db(db) {}

    // Builds one "?" per column and binds the values to them in order. values must hold one entry
    // per column, in the same order, and nothing here checks that. The table and column names are
    // pasted into the SQL text.
    Status row(const char *table, const QStringList &columns, const QVariantList &values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        return m_db.exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
    }

private:
    Database &m_db;
};

// Evaluates expr once and returns its Status from the enclosing function on failure. It therefore
// fits only functions that return Status, which is why fillDemo checks its results by hand. The
// do/while(false) wrapper lets the macro stand as one statement after an unbraced if or for.
#define PDV_TRY(expr)                                                                                                  \
    do {                                                                                                               \
        if (Status s_ = (expr); !s_)                                                                                   \
            return s_;                                                                                                 \
    } while (false)

QString text(const char *utf8)
{
    // Free text keeps the program's apostrophe rule, as if typed on a screen.
    return ui::Trocar_Apostrofo(QString::fromUtf8(utf8));
}

double money(double v)
{
    // Rounds to whole cents: 24.90 × 0.92 = 22.908, times 100 is 2290.8, which rounds to 2291 and
    // gives 22.91.
    return std::round(v * 100.0) / 100.0;
}

// ---- Users and rights ------------------------------------------------------

struct DemoUser {
    int code;
    const char *abbreviation;
    const char *password;
    const char *name;
    // Written as "S" or "N" in Demitido.
    bool dismissed;
    // Used only in the report shown after the fill, never stored.
    const char *role;
};

const DemoUser kUsers[] = {
    {1, "ADMIN", "123456", "Administrador", false, "todos os direitos"},
    {2, "CAIXA", "111111", "Operador de Caixa", false,
     "operador: desconto, acréscimo, cancelamento e configuração pedem supervisor"},
    {3, "MARIA", "222222", "Maria Vendedora", false, "vendedora, com as mesmas restrições"},
    {4, "JOAO", "333333", "João Demitido", true, "demitido: não entra"},
};

// Operations restricted to users listed in Autorizacao.
const int kRestrictedOperations[] = {502, 503, 505, 506};

// Needs the terminal's Configuracoes_PDV row to exist already, or the final UPDATE changes
// nothing.
Status writeUsers(Database &db, RowWriter &w, int terminal)
{
    for (const DemoUser &u : kUsers) {
        const QString hash = data::hashPassword(QLatin1String(u.password));
        // An empty hash is treated as failure, and no user row is written with it.
        if (hash.isEmpty())
            return Error::of(QStringLiteral("Não foi possível proteger a senha (memória insuficiente)"));
        PDV_TRY(w.row("Usuario",
                      {QStringLiteral("Codigo"), QStringLiteral("Abreviacao"), QStringLiteral("Senha"),
                       QStringLiteral("Nome"), QStringLiteral("Demitido")},
                      {u.code, QLatin1String(u.abbreviation), hash, text(u.name),
                       u.dismissed ? QStringLiteral("S") : QStringLiteral("N")}));
    }

    // The configuration screen is a program of its own (the menu entry
    // without its "mnu" prefix), restricted like the operations.
    PDV_TRY(
        w.row("Programa",
              {QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Nome"),
               QStringLiteral("Autorizar"), QStringLiteral("Sistema"), QStringLiteral("Tipo")},
              {1, text("Configurações"), QStringLiteral("_Config2"), QStringLiteral("X"), 2, QString::fromLatin1("")}));
    // Starts with the configuration program's code, 1, so it gets the same Autorizacao rows as the
    // listed operations.
    QList<int> restricted = {1};
    for (int op : kRestrictedOperations) {
        // Marks the existing program rows of Sistema 2 as needing authorization. A code with no
        // row matches nothing, and its Autorizacao row is still written below.
        PDV_TRY(db.exec(QStringLiteral("UPDATE Programa SET Autorizar = 'X' WHERE Codigo = ? AND Sistema = 2"), {op}));
        restricted << op;
    }
    const QStringList rights = {QStringLiteral("Programa"), QStringLiteral("Sistema"), QStringLiteral("Usuario"),
                                QStringLiteral("Gravar"),   QStringLiteral("Alterar"), QStringLiteral("Excluir"),
                                QStringLiteral("Imprimir")};
    // Each row gives user 1 all four rights (Gravar, Alterar, Excluir, Imprimir) on the program in
    // Sistema 2.
    for (int program : restricted)
        PDV_TRY(w.row("Autorizacao", rights, {program, 2, 1, 1, 1, 1, 1}));
    // The cashier may see the discount fields but a supervisor must allow it.
    PDV_TRY(w.row("Autorizacao", rights, {505, 2, 2, 0, 0, 0, 0}));
    // Turns on the password prompts for discounts and surcharges on this terminal only.
    PDV_TRY(db.exec(QStringLiteral("UPDATE Configuracoes_PDV SET Senha_Desconto = 'S', Senha_Acrescimo = 'S' "
                                   "WHERE Numero_PDV = ?"),
                    {terminal}));
    return {};
}

// ---- Shop, cities, tax codes, groups ----------------------------------------

// The shop as its company row and its receipts show it.
const char *const kShopName = "MERCADINHO BOM PREÇO LTDA";
const char *const kShopFantasy = "Mercadinho Bom Preço";
const char *const kShopStreet = "Rua Duque de Caxias, 1200";
const char *const kShopDistrict = "Centro";
const char *const kShopCity = "Ribeirão Preto";
const char *const kShopState = "SP";
const char *const kShopPhone = "(16) 3610-1234";
const char *const kShopIe = "582.123.456.119";

QString shopCnpj()
{
    // The shop's CNPJ is derived from these twelve digits by cnpjFrom; the receipt heading uses
    // the same value.
    return cnpjFrom(QStringLiteral("123456780001"));
}

Status writeShop(RowWriter &w)
{
    const struct {
        int code;
        const char *name;
        const char *state;
    } cities[] = {{1, "Ribeirão Preto", "SP"}, {2, "São Paulo", "SP"}, {3, "Campinas", "SP"}, {4, "Sertãozinho", "SP"}};
    for (const auto &c : cities)
        PDV_TRY(w.row("Cidade", {QStringLiteral("Codigo"), QStringLiteral("Cidade"), QStringLiteral("Estado")},
                      {c.code, text(c.name), QLatin1String(c.state)}));

    // Cidade 1 refers to the first city written above.
    PDV_TRY(w.row("Empresa",
                  {QStringLiteral("Codigo"), QStringLiteral("Razao_Social"), QStringLiteral("Fantasia"),
                   QStringLiteral("Endereco"), QStringLiteral("Bairro"), QStringLiteral("Cidade"),
                   QStringLiteral("CNPJ"), QStringLiteral("IE"), QStringLiteral("Fone")},
                  {1, text(kShopName), text(kShopFantasy), text(kShopStreet), text(kShopDistrict), 1, shopCnpj(),
                   QLatin1String(kShopIe), QLatin1String(kShopPhone)}));

    const struct {
        const char *code;
        const char *name;
    } taxes[] = {{"01", "ICMS 18%"},
                 {"02", "ICMS 7%"},
                 {"F", "Substituição tributária"},
                 {"I", "Isento"},
                 {"N", "Não tributado"}};
    for (const auto &t : taxes)
        PDV_TRY(w.row("Aliquota", {QStringLiteral("Codigo"), QStringLiteral("Nome")},
                      {QLatin1String(t.code), text(t.name)}));

    const char *groups[] = {"Mercearia",          "Bebidas", "Hortifrúti", "Padaria",
                            "Frios e Laticínios", "Limpeza", "Higiene",    "Açougue"};
    // The bound 8 matches the number of names in groups. The codes run 1 to 8, which is what the
    // products' group field refers to.
    for (int i = 0; i < 8; ++i)
        PDV_TRY(
            w.row("Grupo_Produto", {QStringLiteral("Codigo"), QStringLiteral("Descricao")}, {i + 1, text(groups[i])}));

    // Columns of the product search window.
    const struct {
        const char *column;
        const char *title;
        int width;
    } search[] = {{"Codigo", "Código", 800}, {"Nome", "Descrição", 4200}, {"Preco_Produto", "Preço", 1200},
                  {"Qtde", "Estoque", 1000}, {"Unidade", "Un", 500},      {"Codigo_Barra", "Código de Barras", 1800}};
    // Display order of the search columns, 1 to 6 in the order listed.
    int order = 1;
    for (const auto &s : search)
        PDV_TRY(w.row("Configuracao_Procura",
                      {QStringLiteral("Nome_Banco"), QStringLiteral("Nome_Fantasia"), QStringLiteral("Tamanho"),
                       QStringLiteral("Ordem"), QStringLiteral("Aparecer")},
                      {QLatin1String(s.column), text(s.title), s.width, order++, QStringLiteral("S")}));

    PDV_TRY(w.row("Configuracoes_Vevizeruda",
                  {QStringLiteral("Juros"), QStringLiteral("Carencia"), QStringLiteral("Bloquear_Dias_Atraso"),
                   QStringLiteral("Estabelecimento"), QStringLiteral("Tela_Consulta"),
                   QStringLiteral("Pesquisar_Observacao")},
                  {3.0, 5.0, 0, 3, QStringLiteral("S"), QStringLiteral("N")}));
    PDV_TRY(w.row("Configuracao_Ponto",
                  {QStringLiteral("Tipo_Ponto"), QStringLiteral("Qtde_1Ponto"), QStringLiteral("Valor_Real_Ponto")},
                  {QStringLiteral("V"), 10.0, 0.05}));
    // Tables 1 to 8, named with two digits: 3 becomes "Mesa 03".
    for (int m = 1; m <= 8; ++m)
        PDV_TRY(w.row("Mesa", {QStringLiteral("Codigo"), QStringLiteral("Descricao")},
                      {m, QStringLiteral("Mesa %1").arg(m, 2, 10, QLatin1Char('0'))}));
    return {};
}

// ---- Products -------------------------------------------------------------

struct DemoProduct {
    int code;
    const char *name;
    const char *unit;
    int group;
    double cost;
    double price;
    const char *tax;
    double stock;
};

const DemoProduct kProducts[] = {
    {1, "Arroz Tipo 1 5kg", "UN", 1, 18.20, 24.90, "02", 60},
    {2, "Feijão Carioca 1kg", "UN", 1, 6.10, 8.49, "02", 80},
    {3, "Açúcar Refinado 1kg", "UN", 1, 3.20, 4.59, "02", 90},
    {4, "Café Torrado e Moído 500g", "UN", 1, 11.50, 16.90, "02", 40},
    {5, "Óleo de Soja 900ml", "UN", 1, 5.40, 7.49, "02", 70},
    {6, "Macarrão Espaguete 500g", "UN", 1, 2.60, 3.99, "02", 100},
    {7, "Farinha de Trigo 1kg", "UN", 1, 3.10, 4.79, "02", 50},
    {8, "Sal Refinado 1kg", "UN", 1, 1.20, 2.19, "02", 60},
    {9, "Molho de Tomate 340g", "UN", 1, 1.80, 2.99, "01", 75},
    {10, "Leite em Pó Integral 400g", "UN", 1, 12.00, 16.49, "02", 30},
    {11, "Biscoito Cream Cracker 400g", "UN", 1, 3.40, 5.29, "01", 45},
    {12, "Achocolatado em Pó 400g", "UN", 1, 5.90, 8.99, "01", 35},
    {13, "Extrato de Tomate 190g", "UN", 1, 1.70, 2.79, "01", 55},
    {14, "Milho Verde em Conserva 170g", "UN", 1, 2.10, 3.29, "01", 40},
    {15, "Sardinha em Óleo 125g", "UN", 1, 3.60, 5.49, "01", 48},
    {16, "Refrigerante Cola 2L", "UN", 2, 6.20, 9.49, "F", 96},
    {17, "Refrigerante Guaraná 2L", "UN", 2, 5.10, 7.99, "F", 84},
    {18, "Água Mineral sem Gás 500ml", "UN", 2, 0.80, 1.99, "F", 240},
    {19, "Suco de Laranja Integral 1L", "UN", 2, 4.50, 6.99, "F", 36},
    {20, "Cerveja Pilsen Lata 350ml", "UN", 2, 2.40, 3.99, "F", 288},
    {21, "Cerveja Pilsen Lata 350ml Caixa c/12", "CX", 2, 27.00, 44.90, "F", 24},
    {22, "Energético 250ml", "UN", 2, 4.20, 7.49, "F", 48},
    {23, "Leite Integral 1L", "UN", 5, 3.90, 5.49, "02", 120},
    {24, "Iogurte Natural 170g", "UN", 5, 1.90, 3.29, "01", 40},
    {25, "Manteiga com Sal 200g", "UN", 5, 8.40, 12.90, "01", 25},
    {26, "Requeijão Cremoso 200g", "UN", 5, 5.10, 7.89, "01", 30},
    {27, "Margarina 500g", "UN", 5, 5.60, 8.49, "01", 35},
    {28, "Ovos Brancos Dúzia", "DZ", 3, 8.50, 12.90, "I", 40},
    {29, "Detergente Líquido 500ml", "UN", 6, 1.60, 2.79, "01", 90},
    {30, "Sabão em Pó 1kg", "UN", 6, 8.90, 13.90, "01", 40},
    {31, "Água Sanitária 1L", "UN", 6, 2.10, 3.99, "01", 50},
    {32, "Desinfetante 2L", "UN", 6, 5.30, 8.99, "01", 30},
    {33, "Esponja de Aço c/8", "PC", 6, 1.70, 2.99, "01", 60},
    {34, "Papel Higiênico Folha Dupla c/12", "PC", 7, 13.90, 21.90, "01", 30},
    {35, "Creme Dental 90g", "UN", 7, 2.40, 4.29, "01", 70},
    {36, "Sabonete 90g", "UN", 7, 1.30, 2.49, "01", 100},
    {37, "Shampoo 350ml", "UN", 7, 7.80, 12.99, "01", 25},
    {38, "Desodorante Aerosol 150ml", "UN", 7, 8.90, 14.90, "01", 30},
    {39, "Pão de Forma 500g", "UN", 4, 5.20, 8.49, "01", 20},
    {40, "Bolo Caseiro (preço no balcão)", "UN", 4, 0.00, 0.00, "01", 10},
    {41, "Torrada Integral 160g", "UN", 4, 3.10, 5.29, "01", 25},
    {42, "Salgadinho de Milho 100g", "UN", 1, 2.80, 4.99, "01", 50},
    {43, "Chocolate ao Leite 90g", "UN", 1, 3.50, 5.99, "01", 60},
    {44, "Bala de Goma 100g", "UN", 1, 2.20, 3.99, "01", 40},
    {45, "Pilha Alcalina AA c/2", "PC", 1, 6.50, 11.90, "F", 30},
    {46, "Fósforo Pacote c/10", "PC", 1, 2.10, 3.49, "01", 40},
    {47, "Carvão Vegetal 3kg", "PC", 1, 9.00, 15.90, "01", 20},
    {48, "Gelo em Cubos 5kg", "PC", 2, 4.00, 8.99, "I", 15},
    {49, "Refrigerante Tubaína 2L (fora de linha)", "UN", 2, 3.10, 4.99, "F", 0},
    // Weighed goods: the scale label carries the product in its first seven
    // characters ("2" + code) and the price or weight after them.
    {101, "Banana Prata", "KG", 3, 3.20, 5.98, "I", 45.5},
    {102, "Tomate Italiano", "KG", 3, 4.10, 7.49, "I", 30.2},
    {103, "Batata Lavada", "KG", 3, 2.90, 4.99, "I", 60},
    {104, "Queijo Mussarela Fatiado", "KG", 5, 32.00, 44.90, "02", 12.35},
    {105, "Presunto Cozido Fatiado", "KG", 5, 24.00, 34.90, "02", 10.8},
    {106, "Carne Moída de Patinho", "KG", 8, 28.00, 39.90, "02", 18},
    {107, "Pão Francês", "KG", 4, 9.00, 14.90, "I", 8},
    // Sold as one item, taken out of stock as its parts.
    {200, "Cesta Básica Econômica", "UN", 1, 0.00, 79.90, "02", 10},
};

struct DemoPriceList {
    int product;
    bool wholesaleOnly;
};
// The rice and the coffee have wholesale and staff prices, the beer case a
// wholesale price.
const DemoPriceList kPriceLists[] = {{1, false}, {4, false}, {21, true}};

// These four codes select the single products that get the special column values in writeProducts.
constexpr int kInactiveProduct = 49;
constexpr int kOfferProduct = 43;
constexpr int kTypedPriceProduct = 40;
constexpr int kPackProduct = 21;

bool weighed(const DemoProduct &p)
{
    // Codes 101 to 107 are the weighed goods. They get Balanca 1 and a scale bar code instead of
    // an EAN.
    return p.code >= 101 && p.code <= 107;
}

QString barCodeOf(const DemoProduct &p)
{
    if (weighed(p))
        return QStringLiteral("2%1").arg(p.code, 6, 10, QLatin1Char('0'));
    // Seven fixed digits plus the code padded to five make twelve digits for ean13. Product 1
    // passes "789123400001".
    return ean13(QStringLiteral("7891234%1").arg(p.code, 5, 10, QLatin1Char('0')));
}

// The price lists of a product: list code and share of the normal price.
QList<QPair<int, double>> priceListsOf(int product)
{
    // Only the three products in kPriceLists get lists. Each gets list 1 at 92% of its price and,
    // unless wholesaleOnly, list 2 at 90%; every other product gets none.
    for (const DemoPriceList &l : kPriceLists)
        if (l.product == product)
            return l.wholesaleOnly ? QList<QPair<int, double>>{{1, 0.92}}
                                   : QList<QPair<int, double>>{{1, 0.92}, {2, 0.90}};
    return {};
}

// Adds one to count per product written; it does not reset the counter first.
Status writeProducts(RowWriter &w, const QDateTime &now, int &count)
{
    const QStringList columns = {
        QStringLiteral("Codigo"),          QStringLiteral("Nome"),           QStringLiteral("Unidade"),
        QStringLiteral("Grupo"),           QStringLiteral("Preco_Custo"),    QStringLiteral("Preco_Produto"),
        QStringLiteral("Taxa_Tributaria"), QStringLiteral("Codigo_Barra"),   QStringLiteral("Inativo"),
        QStringLiteral("Balanca"),         QStringLiteral("Informar_Preco"), QStringLiteral("Preco_Desconto"),
        QStringLiteral("Quantidade"),      QStringLiteral("Referencia"),     QStringLiteral("Data_Cadastro"),
        QStringLiteral("Combustivel"),     QStringLiteral("Pesado_Caixa"),   QStringLiteral("Preco_Porcentagem"),
    };
    for (const DemoProduct &p : kProducts) {
        // Inativo is S only for the inactive product, Informar_Preco S only for the typed-price
        // one, and Preco_Desconto 4.49 only for the offer. Quantidade is 12 for the case and 1
        // otherwise. Referencia pads the code, so product 7 gets "REF-0007".
        PDV_TRY(w.row("Produto", columns,
                      {p.code, text(p.name), QLatin1String(p.unit), p.group, p.cost, p.price, QLatin1String(p.tax),
                       barCodeOf(p), p.code == kInactiveProduct ? QStringLiteral("S") : QStringLiteral("N"),
                       weighed(p) ? 1 : 0, p.code == kTypedPriceProduct ? QStringLiteral("S") : QStringLiteral("N"),
                       p.code == kOfferProduct ? 4.49 : 0.0, p.code == kPackProduct ? 12.0 : 1.0,
                       QStringLiteral("REF-%1").arg(p.code, 4, 10, QLatin1Char('0')), now, QStringLiteral("N"),
                       QStringLiteral("N"), 0.0}));
        // One stock row per product, all in deposit 1.
        PDV_TRY(w.row("Estoque", {QStringLiteral("Deposito"), QStringLiteral("Produto"), QStringLiteral("Qtde")},
                      {1, p.code, p.stock}));
        ++count;
    }
    // Extra bar codes: an older package of the rice, the cola's multipack.
    const struct {
        int product;
        const char *code;
    } extra[] = {{1, "7896543210018"}, {16, "17891234000169"}, {20, "7896543210025"}};
    for (const auto &e : extra)
        PDV_TRY(w.row("Produto_Barra", {QStringLiteral("Produto"), QStringLiteral("Codigo_Barra")},
                      {e.product, QLatin1String(e.code)}));

    // The basic basket: its parts leave the stock when it is sold.
    const struct {
        int part;
        double qty;
    } basket[] = {{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 3}, {8, 1}, {9, 2}};
    // Every part row belongs to product 200; qty is how many of that part one basket takes.
    for (const auto &b : basket)
        PDV_TRY(w.row("Produto_Formula", {QStringLiteral("Produto"), QStringLiteral("Materia"), QStringLiteral("Qtde")},
                      {200, b.part, b.qty}));

    // Price lists on the few goods a supermarket sells by the case or to its
    // staff: ringing one up offers its prices; every other item goes
    // straight into the sale.
    PDV_TRY(w.row("Lista_Preco", {QStringLiteral("Codigo"), QStringLiteral("Descricao")}, {1, text("Atacado")}));
    PDV_TRY(w.row("Lista_Preco", {QStringLiteral("Codigo"), QStringLiteral("Descricao")}, {2, text("Funcionários")}));
    const QStringList priceColumns = {QStringLiteral("Produto"), QStringLiteral("Lista_Preco"), QStringLiteral("Valor"),
                                      QStringLiteral("Margem")};
    for (const DemoProduct &p : kProducts) {
        const auto lists = priceListsOf(p.code);
        for (const auto &[list, share] : lists) {
            // Rice on list 2: 24.90 × 0.90 = 22.41.
            const double price = money(p.price * share);
            // Margem is the markup over cost in percent, rounded to cents. Rice on list 1 sells at
            // 22.91 against cost 18.20: (22.91 / 18.20 − 1) × 100 = 25.879…, stored as 25.88.
            PDV_TRY(w.row("Produto_Preco", priceColumns, {p.code, list, price, money((price / p.cost - 1) * 100)}));
        }
    }
    return {};
}

// ---- Customers and what they owe -------------------------------------------

struct DemoCustomer {
    int code;
    const char *name;
    const char *kind; // F or J
    const char *document;
    const char *address;
    const char *district;
    int city;
    const char *phone;
    double limit;
    double debt;
    double credit;
    double points;
    const char *inactive;
    const char *blocked;
    const char *fantasy;
};

const DemoCustomer kCustomers[] = {
    {1, "Maria Aparecida da Silva", "F", "123456789", "Rua Amador Bueno, 455", "Centro", 1, "(16) 99123-4567", 500, 0,
     0, 40, "N", "N", ""},
    {2, "José Carlos Pereira", "F", "234567891", "Av. Independência, 2100", "Jardim Sumaré", 1, "(16) 98877-1122", 1000,
     120.50, 0, 0, "N", "N", ""},
    {3, "Joana D'Arc Souza", "F", "345678912", "Rua São José, 88", "Vila Tibério", 1, "(16) 3625-7788", 300, 0, 0, 0,
     "N", "N", ""},
    {4, "Padaria Pão Quente Ltda", "J", "987654320001", "Rua Tamandaré, 310", "Campos Elíseos", 1, "(16) 3636-4455",
     2000, 0, 0, 0, "N", "N", "Pão Quente"},
    {5, "Antônio Ferreira", "F", "456789123", "Rua Lafaiete, 1500", "Centro", 4, "(16) 3945-1020", 0, 0, 0, 0, "N", "S",
     ""},
    {6, "Carlos Eduardo Lima", "F", "567891234", "Rua Goiás, 77", "Vila Seixas", 1, "(16) 99700-3344", 400, 0, 0, 0,
     "S", "N", ""},
    {7, "Ana Paula Rodrigues", "F", "678912345", "Av. Presidente Vargas, 980", "Jardim Irajá", 1, "(16) 99811-5566",
     800, 0, 25.00, 120, "N", "N", ""},
    {8, "Francisca Oliveira", "F", "789123456", "Rua Cerqueira César, 410", "Centro", 1, "(16) 99234-7788", 200, 180.00,
     0, 0, "N", "N", ""},
};

// A customer whose credit sales ask for her password.
constexpr int kPasswordCustomer = 1;
const char *const kCustomerPassword = "112233";

Status writeCustomers(Database &db, RowWriter &w, const QDateTime &now, int &count)
{
    const QStringList columns = {
        QStringLiteral("Codigo"),
        QStringLiteral("Nome"),
        QStringLiteral("Tipo"),
        QStringLiteral("CPF"),
        QStringLiteral("Endereco"),
        QStringLiteral("Bairro"),
        QStringLiteral("Cidade"),
        QStringLiteral("Cep"),
        QStringLiteral("Fone"),
        QStringLiteral("Limite_Credito"),
        QStringLiteral("Saldo_Devedor"),
        QStringLiteral("Valor_Credito"),
        QStringLiteral("Pontos_Fidelidade"),
        QStringLiteral("Inativo"),
        QStringLiteral("Bloquear_Crediario"),
        QStringLiteral("Nome_Fantasia"),
        QStringLiteral("Data_Cadastro"),
        QStringLiteral("Classe"),
        QStringLiteral("Desconto_Venda"),
        QStringLiteral("Condicao_Pagamento"),
    };
    for (const DemoCustomer &c : kCustomers) {
        // Kind "J" takes the CNPJ form of the document; any other kind takes the CPF form.
        const bool company = QLatin1String(c.kind) == QLatin1String("J");
        const QString document = company ? cnpjFrom(QLatin1String(c.document)) : cpfFrom(QLatin1String(c.document));
        // Classe is B for a customer who owes something and A otherwise. Companies get a 3%
        // Desconto_Venda. Every customer gets the same Cep and Condicao_Pagamento 0.
        PDV_TRY(w.row("Cliente", columns,
                      {c.code,
                       text(c.name),
                       QLatin1String(c.kind),
                       document,
                       text(c.address),
                       text(c.district),
                       c.city,
                       QStringLiteral("14010-000"),
                       QLatin1String(c.phone),
                       c.limit,
                       c.debt,
                       c.credit,
                       c.points,
                       QLatin1String(c.inactive),
                       QLatin1String(c.blocked),
                       text(c.fantasy),
                       now,
                       c.debt > 0 ? QStringLiteral("B") : QStringLiteral("A"),
                       company ? 3.0 : 0.0,
                       0}));
        ++count;
    }
    // The customer's password is set by a separate UPDATE after the insert, stored only as this
    // hash; a hashing failure ends the fill with its error.
    Result<QString> hash = hashSixDigitPassword(QLatin1String(kCustomerPassword));
    if (!hash)
        return hash.error();
    PDV_TRY(db.exec(QStringLiteral("UPDATE Cliente SET Senha = ? WHERE Codigo = ?"), {*hash, kPasswordCustomer}));
    // Open installments behind the debts above: one overdue, one to come.
    const QStringList receivable = {
        QStringLiteral("Codigo"),       QStringLiteral("Codigo_Cliente"),  QStringLiteral("N_Doc_Merc"),
        QStringLiteral("Parcela"),      QStringLiteral("Conta_Contabil"),  QStringLiteral("Conta_Corrente"),
        QStringLiteral("Data_Emissao"), QStringLiteral("Data_Vencimento"), QStringLiteral("Valor"),
        QStringLiteral("Baixa"),        QStringLiteral("Operador"),        QStringLiteral("Doc_Merc"),
    };
    const QDate today = now.date();
    const struct {
        int code;
        int customer;
        int installment;
        int issuedDaysAgo;
        int dueInDays;
        double value;
    } bills[] = {
        {1, 2, 1, 45, -15, 60.25}, {2, 2, 2, 45, 15, 60.25}, {3, 8, 1, 20, 10, 90.00}, {4, 8, 2, 20, 40, 90.00}};
    // Dates are stored at midnight of the computed day. Baixa "N" leaves every installment open.
    for (const auto &b : bills)
        PDV_TRY(w.row("Contas_Receber", receivable,
                      {b.code, b.customer, QStringLiteral("SALDO ANT."), b.installment, 1, QStringLiteral("1"),
                       QDateTime(today.addDays(-b.issuedDaysAgo), QTime(0, 0)),
                       QDateTime(today.addDays(b.dueInDays), QTime(0, 0)), b.value, QStringLiteral("N"), 1, 2}));
    return {};
}

// ---- Payment plans and cards ---------------------------------------------

Status writePayments(RowWriter &w)
{
    PDV_TRY(
        w.row("Categoria_Pagamento", {QStringLiteral("Codigo"), QStringLiteral("Descricao")}, {1, text("À vista")}));
    PDV_TRY(
        w.row("Categoria_Pagamento", {QStringLiteral("Codigo"), QStringLiteral("Descricao")}, {2, text("A prazo")}));
    const struct {
        int code;
        const char *name;
        int kind; // 0 none, 1 surcharge, 2 discount, 3 interest per installment
        double value;
        int category;
        QList<QPair<int, double>> days; // days after the sale, share of the total
    } plans[] = {
        {1, "À Vista", 0, 0, 1, {{0, 100}}},
        {2, "À Vista com 5% de Desconto", 2, 5, 1, {{0, 100}}},
        {3, "30 Dias", 0, 0, 2, {{30, 100}}},
        {4, "Entrada + 30/60 Dias", 0, 0, 2, {{0, 33.34}, {30, 33.33}, {60, 33.33}}},
        {5, "3x Sem Juros", 0, 0, 2, {{30, 33.34}, {60, 33.33}, {90, 33.33}}},
        {6, "5x com Juros de 2,5% a.m.", 3, 2.5, 2, {{30, 20}, {60, 20}, {90, 20}, {120, 20}, {150, 20}}},
    };
    for (const auto &p : plans) {
        PDV_TRY(w.row("Forma_Pagamento",
                      {QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Tipo"),
                       QStringLiteral("Valor"), QStringLiteral("Categoria"), QStringLiteral("Tipo_Dia")},
                      {p.code, text(p.name), p.kind, p.value, p.category, 0}));
        // One row per due date: days after the sale and the share of the total due then.
        for (const auto &[days, share] : p.days)
            PDV_TRY(w.row("Forma_Pagamento_Dias",
                          {QStringLiteral("Codigo"), QStringLiteral("Dias"), QStringLiteral("Porcentagem")},
                          {p.code, days, share}));
    }

    const struct {
        int code;
        const char *name;
        const char *kind; // C credit, D debit
        double fee;
        QList<QPair<int, double>> days;
    } cards[] = {
        {1, "Visa Crédito", "C", 3.5, {{30, 100}}},
        {2, "Mastercard Crédito", "C", 3.2, {{30, 100}}},
        {3, "Visa Electron Débito", "D", 1.8, {{1, 100}}},
        {4, "Maestro Débito", "D", 1.8, {{1, 100}}},
        {5, "Visa Crédito Parcelado 3x", "C", 4.0, {{30, 33.34}, {60, 33.33}, {90, 33.33}}},
    };
    for (const auto &c : cards) {
        // Descontado carries the card's fee, and every card uses Conta_Corrente "1".
        PDV_TRY(w.row("Cartao",
                      {QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Tipo"),
                       QStringLiteral("Descontado"), QStringLiteral("Conta_Corrente")},
                      {c.code, text(c.name), QLatin1String(c.kind), c.fee, QStringLiteral("1")}));
        // Juros is 0 on every card due date.
        for (const auto &[days, share] : c.days)
            PDV_TRY(w.row("Cartao_Dias",
                          {QStringLiteral("Cartao"), QStringLiteral("Dias"), QStringLiteral("Porcentagem"),
                           QStringLiteral("Juros")},
                          {c.code, days, share, 0.0}));
    }
    return {};
}

// ---- The checkout ------------------------------------------------------------

// A supermarket's till on its fiscal printer (the emulated one): every sale
// a fiscal coupon, each item printed as it is rung up, F6 switching a sale
// to a receipt on the text printer; the sale screen lists its keys.
Status writeTerminal(Database &db, int terminal)
{
    const QList<QPair<const char *, QVariant>> columns = {
        {"Impressora_Fiscal", QString::fromUtf8(kDemoFiscalModel)},
        {"Alterar_Padrao", QStringLiteral("F")},
        {"Alterar_Impressora_Venda", QStringLiteral("S")},
        {"Alterar_Fiscal", QStringLiteral("S")},
        {"Alterar_Matricial", QStringLiteral("S")},
        {"Impressao_Ticket", 1},
        {"Imprimir_Pgto", QStringLiteral("S")},
        {"Informativo_Venda", QStringLiteral("S")},
    };
    // One UPDATE per setting, with the column name pasted into the SQL; a terminal without a row
    // is left unchanged.
    for (const auto &[column, value] : columns)
        PDV_TRY(db.exec(
            QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = ?").arg(QLatin1String(column)),
            {value, terminal}));
    return {};
}

Status writeTextFile(const QString &path, const QStringList &lines)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Error::of(QStringLiteral("%1: %2").arg(path, f.errorString()));
    // Every line, the last included, ends in CR LF, and the text is written as UTF-8.
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!f.commit())
        return Error::of(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return {};
}

Result<bool> alreadyFilled(const Database &db)
{
    // Stops at the first of the three tables that has any row.
    for (const char *table : {"Produto", "Usuario", "Cliente"}) {
        Result<bool> any = db.exists(QStringLiteral("SELECT 1 FROM %1").arg(QLatin1String(table)));
        if (!any)
            return any.error();
        if (*any)
            return true;
    }
    return false;
}

} // namespace

Result<DemoReport> fillDemo(Database &db, int terminal, const Clock &clock)
{
    Result<bool> filled = alreadyFilled(db);
    if (!filled)
        return filled.error();
    // Any product, user or customer already present makes the fill refuse with a Conflict error
    // before anything is written.
    if (*filled)
        return Error::of(QStringLiteral("O banco de dados já tem produtos, clientes ou usuários: a demonstração só "
                                        "preenche um banco vazio"),
                         Error::Kind::Conflict);
    DemoReport report;
    // One timestamp serves every registration date and every installment date.
    const QDateTime now = clock.now();
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    RowWriter w(db);
    // The shop's cities, tax codes and groups are written before the products and customers that
    // refer to them by code.
    if (Status s = writeUsers(db, w, terminal); !s)
        return s.error();
    if (Status s = writeShop(w); !s)
        return s.error();
    if (Status s = writePayments(w); !s)
        return s.error();
    if (Status s = writeProducts(w, now, report.products); !s)
        return s.error();
    if (Status s = writeCustomers(db, w, now, report.customers); !s)
        return s.error();
    if (Status s = writeTerminal(db, terminal); !s)
        return s.error();
    // The report's logins and customer fields are filled only once the commit has succeeded.
    if (Status s = tx.commit(); !s)
        return s.error();
    for (const DemoUser &u : kUsers)
        report.logins << DemoLogin{QLatin1String(u.abbreviation), QLatin1String(u.password), QString::fromUtf8(u.role)};
    for (const DemoCustomer &c : kCustomers)
        if (c.code == kPasswordCustomer)
            report.customerWithPassword = QStringLiteral("%1 (%2)").arg(c.code).arg(QString::fromUtf8(c.name));
    report.customerPassword = QLatin1String(kCustomerPassword);
    return report;
}

QStringList demoReceiptHeading()
{
    // No commas: other documents read the heading as comma-separated fields.
    return {QString::fromUtf8(kShopFantasy).toUpper(),
            QStringLiteral("%1 - %2").arg(QString::fromUtf8(kShopStreet).remove(QLatin1Char(',')),
                                          QString::fromUtf8(kShopDistrict)),
            QStringLiteral("%1-%2  Fone %3")
                .arg(QString::fromUtf8(kShopCity), QLatin1String(kShopState), QLatin1String(kShopPhone)),
            QStringLiteral("CNPJ %1").arg(shopCnpj()), QStringLiteral("IE %1").arg(QLatin1String(kShopIe))};
}

QStringList demoReceiptFooter()
{
    return {QStringLiteral("Obrigado pela preferência!"), QStringLiteral("Trocas em até 7 dias com este cupom"),
            QStringLiteral("Volte sempre")};
}

Result<QStringList> writeDemoReceiptFiles(const QString &folder)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return Error::of(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
    QStringList written;
    const QList<QPair<QString, QStringList>> files = {{documents::kArquivoCabecalho, demoReceiptHeading()},
                                                      {documents::kArquivoRodape, demoReceiptFooter()}};
    // Returns only the paths written now, so the list is empty when both files were already there.
    // If the second write fails, the first file stays written.
    for (const auto &[name, lines] : files) {
        // A shop's own heading is never replaced.
        if (!documents::acharArquivo(folder, name).isEmpty())
            continue;
        const QString path = QDir(folder).filePath(name);
        if (Status s = writeTextFile(path, lines); !s)
            return s.error();
        written << path;
    }
    return written;
}

} // namespace pdv::admin
