// The searches of quotes, service orders and sales and what a document
// brings into a sale, on SQLite and PostgreSQL: periods and numbers as the
// operator types them, names found whatever their accents, and documents
// that can no longer be sold refused whole.

#include "orcamentos/documentos.h"
#include "orcamentos/importacao.h"
#include "orcamentos/orcamentocliente.h"

#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::orcamentos;

namespace {

// Fixture run on each database: seller MARIA with code 12, three products (125 inactive) and four
// quotes. Quotes 900 and 901 are open in June 2025, 902 is already sold as sale 1245, and 903
// falls on the first instant of July.
class DocumentosTest : public pdv::test::SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        // If the base setup was skipped or failed there is no schema to insert into, so nothing
        // more is added.
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome) VALUES (12, 'MARIA', 'MARIA')"));
        run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Unidade, Preco_Produto, Preco_Custo, Taxa_Tributaria,"
                           " Inativo) VALUES (123, 'ARROZ 5KG', 'UN', 10, 6, 'F', 'N'), (124, 'FEIJAO', 'KG', 7.5, 4,"
                           " 'F', 'N'), (125, 'OLEO', 'UN', 5, 3, 'F', 'S')"));
        // The back office keeps apostrophes turned (U+2018).
        quote(900, QDateTime(QDate(2025, 6, 2), QTime(9, 0)), 0, QStringLiteral("JOSÉ D\u2018ÁVILA"), 0);
        // Quote 901 at 18:40 on the last day of June, with customer 55, shows that the period's
        // end date covers the whole day.
        quote(901, QDateTime(QDate(2025, 6, 30), QTime(18, 40)), 55, QStringLiteral("Conceição Souza"), 0);
        quote(902, QDateTime(QDate(2025, 6, 15), QTime(10, 0)), 0, QStringLiteral("JOSE VENDIDO"), 1245);
        quote(903, QDateTime(QDate(2025, 7, 1), QTime(0, 0)), 0, QStringLiteral("JOSE JULHO"), 0);
    }

    // A customer or sale code of zero is written as NULL, so an unsold quote has Venda NULL rather
    // than 0.
    void quote(qint64 codigo, const QDateTime &data, qint64 cliente, const QString &nome, qint64 venda)
    {
        run(QStringLiteral("INSERT INTO Orcamento (Codigo, Data, Codigo_Cliente, Nome_Cliente, Vendedor, Valor_Total,"
                           " Desconto, DescontoP, Venda) VALUES (?, ?, ?, ?, 12, 100, 10, 10, ?)"),
            {codigo, data, cliente > 0 ? QVariant(cliente) : QVariant(), nome,
             venda > 0 ? QVariant(venda) : QVariant()});
    }

    // Returns the listed codes in list order. A failing query becomes a test failure with its
    // message and gives an empty list.
    QList<qint64> codigos(TipoDocumento tipo, const FiltroDocumentos &f)
    {
        Result<QList<LinhaDocumento>> l = listarDocumentos(db(), tipo, f);
        EXPECT_TRUE(l.ok()) << l.message().toStdString();
        QList<qint64> out;
        if (l)
            for (const LinhaDocumento &d : *l)
                out << d.codigo;
        return out;
    }

    // Ends on a date, not a time, yet 901 at 18:40 that day must still be inside.
    const Periodo junho{QDate(2025, 6, 1), QDate(2025, 6, 30)};
};

} // namespace

TEST(PeriodoDocumentos, DatesTypedWrongOrReversedAreRefusedWithTheirMessage)
{
    struct Caso {
        const char *inicio, *fim;
        QString mensagem; // empty: accepted
    } casos[] = {
        {"01/06/2025", "30/06/2025", {}},
        {"30/06/2025", "30/06/2025", {}},
        {"31/06/2025", "30/06/2025", kDataInicialErrada},
        {"__/__/____", "30/06/2025", kDataInicialErrada},
        {"01/06/25__", "30/06/2025", kDataInicialErrada},
        {"01/06/2025", "", kDataFinalErrada},
        {"01/06/2025", "29/02/2025", kDataFinalErrada},
        {"02/06/2025", "01/06/2025", kDataInicialMaior},
    };
    // lerPeriodo must accept each case or fail with exactly the given message. Impossible days
    // such as 31/06 and 29/02/2025, blank or half-typed mask text and an empty end are refused. An
    // end before the start is refused too, while a start equal to the end is accepted.
    for (const Caso &c : casos) {
        Result<Periodo> p = lerPeriodo(QString::fromLatin1(c.inicio), QString::fromLatin1(c.fim));
        EXPECT_EQ(p.ok() ? QString() : p.message(), c.mensagem) << c.inicio << " - " << c.fim;
    }
}

TEST(NumeroDocumento, OnlyDigitsMakeADocumentNumber)
{
    struct Caso {
        const char *texto;
        std::optional<qint64> numero;
    } casos[] = {
        {"900", 900},           {" 900 ", 900},       {"0", std::nullopt},        {"", std::nullopt},
        {"9a", std::nullopt},   {"-5", std::nullopt}, {"1 OR 1=1", std::nullopt}, {"1234567890", std::nullopt},
        {"900'", std::nullopt},
    };
    // Only a trimmed run of digits counts. Zero, a sign, letters, SQL text, a trailing apostrophe
    // and the ten-digit value all give no number.
    for (const Caso &c : casos)
        EXPECT_EQ(numeroDocumento(QString::fromLatin1(c.texto)), c.numero) << c.texto;
}

TEST(ParcelasDoPlano, ThreeThirdsOfAHundredAndMonthsOnTheSameDay)
{
    // Each day of the plan takes 33,33 % of 100. The first two installments are 33,33 and the last
    // takes the rest, 33,34, so the three add up to 100.
    const QList<DiaPlano> tres{{30, 33.33}, {60, 33.33}, {90, 33.33}};
    QList<double> valores;
    for (const ParcelaOrcamento &p : parcelasDoPlano(100, tres, QDate(2007, 1, 15), false))
        valores << p.valor;
    EXPECT_EQ(valores, (QList<double>{33.33, 33.33, 33.34}));

    // With Mesmo_Dia a multiple of 30 days is that many months, never an
    // impossible date nor today.
    struct Caso {
        QDate hoje;
        int dias;
        bool mesmoDia;
        QDate vencimento;
    } casos[] = {
        {QDate(2007, 1, 15), 30, true, QDate(2007, 2, 15)}, {QDate(2007, 3, 1), 30, true, QDate(2007, 4, 1)},
        {QDate(2007, 1, 30), 30, true, QDate(2007, 2, 28)}, {QDate(2007, 1, 31), 60, true, QDate(2007, 3, 31)},
        {QDate(2007, 1, 31), 45, true, QDate(2007, 3, 17)}, {QDate(2007, 3, 1), 30, false, QDate(2007, 3, 31)},
        {QDate(2007, 3, 1), 0, true, QDate(2007, 3, 1)},
    };
    // Each case is a one-day plan at 100 % of 50. With mesmoDia, 30 and 60 days move by whole
    // months, so 1 Mar gives 1 Apr. A day the month lacks drops to its last day: 30 Jan gives 28
    // Feb. Without mesmoDia, or at 45 days, the days are simply counted: 31 Jan + 45 is 17 Mar,
    // and 1 Mar + 30 is 31 Mar. Zero days gives the same date.
    for (const Caso &c : casos) {
        const QList<ParcelaOrcamento> p = parcelasDoPlano(50, {{c.dias, 100}}, c.hoje, c.mesmoDia);
        ASSERT_EQ(p.size(), 1);
        EXPECT_EQ(p[0].vencimento, c.vencimento) << c.hoje.toString().toStdString() << " + " << c.dias;
        EXPECT_DOUBLE_EQ(p[0].valor, 50);
    }
    // An empty plan gives no installments.
    EXPECT_TRUE(parcelasDoPlano(50, {}, QDate(2007, 3, 1), true).isEmpty());
}

TEST_P(DocumentosTest, TheListShowsTheUnsoldQuotesOfThePeriodFoundByCodeOrByAnyFormOfTheName)
{
    // The whole last day counts; a sold quote and one of July never show.
    EXPECT_EQ(codigos(TipoDocumento::Orcamento, {junho, 0, {}}), (QList<qint64>{900, 901}));
    // Customer code 55 narrows June to quote 901.
    EXPECT_EQ(codigos(TipoDocumento::Orcamento, {junho, 55, {}}), QList<qint64>{901});

    struct Caso {
        QString nome;
        QList<qint64> achados;
    } casos[] = {
        {QStringLiteral("jose"), {900}},         {QStringLiteral("d'avila"), {900}},
        {QStringLiteral("D\u2018ÁVILA"), {900}}, {QStringLiteral("conceicao"), {901}},
        {QStringLiteral("CONCEIÇÃO"), {901}},    {QStringLiteral("joze"), {900}},
        {QStringLiteral("x' OR '1'='1"), {}},    {QStringLiteral("%'; DELETE FROM Orcamento; --"), {}},
    };
    // Only open June quotes can match, so "jose" finds 900 but not 902 or 903. Case, accents and
    // the turned apostrophe are ignored, and "joze" still finds JOSÉ. SQL typed as a name finds
    // nothing, and the count afterwards shows all four quotes remain.
    for (const Caso &c : casos)
        EXPECT_EQ(codigos(TipoDocumento::Orcamento, {junho, 0, c.nome}), c.achados) << c.nome.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Orcamento")), QStringList{QStringLiteral("4")});
}

TEST_P(DocumentosTest, AQuoteIsReadWithItsSellerDiscountAndInstallments)
{
    // Installments are inserted out of order; the read must return them by number, with the first
    // one due on 2 July.
    run(QStringLiteral("INSERT INTO Orcamento_Pagamento (Orcamento, Parcela, Vencimento, Valor) VALUES"
                       " (900, 2, '2025-08-02', 50), (900, 1, '2025-07-02', 50)"));
    // The seller abbreviation is read from Usuario through Vendedor 12.
    Result<std::optional<FichaDocumento>> f = lerDocumento(db(), TipoDocumento::Orcamento, 900);
    ASSERT_TRUE(f.ok()) << f.message().toStdString();
    ASSERT_TRUE(f->has_value());
    EXPECT_EQ((*f)->abreviacao, QStringLiteral("MARIA"));
    EXPECT_EQ((*f)->vendedor, 12);
    EXPECT_DOUBLE_EQ((*f)->desconto, 10);
    ASSERT_EQ((*f)->parcelas.size(), 2);
    EXPECT_EQ((*f)->parcelas[0].vencimento, QDate(2025, 7, 2));
    // Quote 900 has Venda NULL, so it is not sold; 902 below points at sale 1245 and is.
    EXPECT_FALSE((*f)->vendido());

    Result<std::optional<FichaDocumento>> vendido = lerDocumento(db(), TipoDocumento::Orcamento, 902);
    ASSERT_TRUE(vendido.ok());
    EXPECT_TRUE((*vendido)->vendido());
    // An unknown code is a successful read with no value, not an error.
    Result<std::optional<FichaDocumento>> nenhum = lerDocumento(db(), TipoDocumento::Orcamento, 999);
    ASSERT_TRUE(nenhum.ok());
    EXPECT_FALSE(nenhum->has_value());
}

TEST_P(DocumentosTest, AQuoteThatCanNoLongerBeSoldIsRefusedWhole)
{
    // Quote 900 holds active products only. 901 refers to product 777, which does not exist. 902
    // is sold, and 903 includes product 125, which is inactive.
    run(QStringLiteral("INSERT INTO Orcamento_Item (Orcamento, Produto, Quantidade, Valor, Fator) VALUES"
                       " (900, 123, 2, 10, 1), (900, 124, 1.5, 7.5, 2)"));
    run(QStringLiteral("INSERT INTO Orcamento_Item (Orcamento, Produto, Nome_Produto, Quantidade, Valor) VALUES"
                       " (901, 123, 'ARROZ', 1, 10), (901, 777, 'CAFE APAGADO', 1, 10),"
                       " (902, 123, 'ARROZ', 1, 10), (903, 123, 'ARROZ', 1, 10), (903, 125, 'OLEO', 1, 5)"));

    Result<DocumentoImportado> bom = itensOrcamento(db(), db(), 900);
    ASSERT_TRUE(bom.ok()) << bom.message().toStdString();
    ASSERT_EQ(bom->itens.size(), 2);
    // The item name is the product's, followed by two spaces and the factor in brackets with comma
    // decimals; the unit comes from Produto.
    EXPECT_EQ(bom->itens[1].nome, QStringLiteral("FEIJAO  (2,00)"));
    EXPECT_EQ(bom->itens[1].produto.unidade, QStringLiteral("KG"));
    EXPECT_DOUBLE_EQ(bom->itens[1].quantidade, 1.5);
    EXPECT_DOUBLE_EQ(bom->itens[1].fator, 2);

    struct Caso {
        qint64 orcamento;
        QString mensagem;
        Icon icone;
    } casos[] = {
        {901, kProdutoNaoCadastrado.arg(777).arg(QStringLiteral("CAFE APAGADO")), Icon::Warning},
        {903, kProdutoInativo.arg(125).arg(QStringLiteral("OLEO")), Icon::Warning},
        {902, kOrcamentoJaVendido, Icon::Information},
        {999, kOrcamentoNaoCadastrado, Icon::Information},
    };
    // Each refusal fails the whole import with its message, and the first bad item names its code
    // and stored name. Product problems carry a warning icon, while a sold or unknown quote
    // carries an information icon.
    for (const Caso &c : casos) {
        Result<DocumentoImportado> d = itensOrcamento(db(), db(), c.orcamento);
        ASSERT_FALSE(d.ok()) << c.orcamento;
        EXPECT_EQ(d.message(), c.mensagem) << c.orcamento;
        EXPECT_EQ(iconeDe(d.error()), c.icone) << c.orcamento;
    }
}

TEST_P(DocumentosTest, AnOrderIsCheckedOnItsOwnRowEvenWithServicesOnly)
{
    // Order 800 is open and 801 is sold to 1245. Order 800 has a product item and a service with
    // no Vendedor (NULL); 801's service has seller 12.
    run(QStringLiteral("INSERT INTO OS (Codigo, Data, Vendedor, Valor_Total, Venda) VALUES"
                       " (800, '2025-06-03 10:00:00', 12, 30, 0), (801, '2025-06-03 10:00:00', 12, 30, 1245)"));
    run(QStringLiteral("INSERT INTO OS_Servico (OS, Servico, Quantidade, Valor, Total, Vendedor) VALUES"
                       " (800, 124, 2, 7.5, 15, NULL), (801, 124, 1, 7.5, 7.5, 12)"));
    run(QStringLiteral("INSERT INTO OS_Item (OS, Produto, Quantidade, Valor, Total) VALUES (800, 123, 1, 15, 15)"));

    Result<DocumentoImportado> d = itensOS(db(), db(), 800);
    ASSERT_TRUE(d.ok()) << d.message().toStdString();
    ASSERT_EQ(d->itens.size(), 2);
    EXPECT_EQ(d->itens[0].produto.codigo, 123); // products first, then services
    EXPECT_EQ(d->itens[1].produto.codigo, 124);

    // An order already sold is refused on its own row, whatever its items.
    Result<DocumentoImportado> vendida = itensOS(db(), db(), 801);
    ASSERT_FALSE(vendida.ok());
    EXPECT_EQ(vendida.message(), kOSJaVendida);

    // Without a Configuracoes_OS row the rule is off. With the flag S it is on, and only the order
    // whose service lacks a Vendedor is flagged.
    EXPECT_FALSE(*exigeResponsavel(db()));
    run(QStringLiteral("INSERT INTO Configuracoes_OS (Resp_Serv_Obrigar_Finalizar_Venda) VALUES ('S')"));
    EXPECT_TRUE(*exigeResponsavel(db()));
    EXPECT_TRUE(*osSemResponsavel(db(), 800));
    EXPECT_FALSE(*osSemResponsavel(db(), 801));
    // The order list for June shows only the unsold 800.
    EXPECT_EQ(codigos(TipoDocumento::OS, {junho, 0, {}}), QList<qint64>{800});
}

PDV_DB_TEST_SUITE(DocumentosTest);
