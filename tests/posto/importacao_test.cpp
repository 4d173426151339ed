/*
 * Imports pump controller files into the database through ImportacaoBombas. SetUp makes an
 * "ionics" folder and registers five pumps whose file names cover case differences, a missing
 * extension, a path that leaves the folder, a missing file and a plain name. The main test imports
 * three times on one connection, then once on another, and checks what was inserted, the refusal
 * messages and the resulting rows. The last test checks nomeArquivoBomba alone.
 */
#include "posto/importacaobombas.h"

#include "arquivoteste.h"

#include "schemadbtest.h"

#include <QDir>
#include <QFile>

using namespace pdv;
using namespace pdv::posto;
using pdv::test::escreverArquivoBomba;
using pdv::test::quando;
using pdv::test::RegistroTeste;

class ImportacaoTest : public pdv::test::SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        // The base setup may skip or fail; returning here avoids touching a database that is not
        // there.
        if (IsSkipped() || HasFatalFailure())
            return;
        pasta = tempPath(QStringLiteral("ionics"));
        QDir().mkpath(pasta);
        run(QStringLiteral("INSERT INTO Posto_Bomba (Codigo, Descricao, Tanque, Arquivo_IONICS) VALUES "
                           "(1, 'BOMBA 1', 1, 'bomba01.dbf'), (2, 'BOMBA 2', 1, 'BOMBA02'), "
                           "(3, 'BOMBA 3', 1, '../fora.dbf'), (4, 'BOMBA 4', 1, 'sumiu'), "
                           "(5, 'BOMBA 5', 1, 'bomba05')"));
    }

    QString arquivo(const char *nome) const { return QDir(pasta).filePath(QLatin1String(nome)); }

    // Rows come back as "Codigo|Bomba|Data|Litros|Valor|Venda" ordered by code. QString::arg
    // prints 123.0 as 123.
    QStringList abastecimentos()
    {
        QStringList out;
        auto r = db().select(QStringLiteral("SELECT Codigo, Bomba, Data, Litros, Valor, Venda"
                                            " FROM Posto_Bomba_Abastecimento ORDER BY Codigo"));
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        while (r && r->next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(r->integer(0))
                       .arg(r->integer(1))
                       .arg(r->dateTime(QStringLiteral("Data")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       .arg(r->number(3))
                       .arg(r->number(4))
                       .arg(r->text(5));
        return out;
    }

    QString pasta;
    const QList<RegistroTeste> tres{
        {quando(2, 9, 15, 42), 20.5, 123.0}, {quando(1, 18, 0, 1), 10, 59.9}, {quando(2, 9, 15, 41), 30.25, 181.5}};
};

// Each pump's file, found whatever the case of its name, is imported once
// however often it is read; a bad file, a name that leaves the folder and
// a missing file are each said once and the other pumps go on.
TEST_P(ImportacaoTest, ImportsEachFuellingOnceAndSkipsWhatCannotBeRead)
{
    ASSERT_TRUE(escreverArquivoBomba(arquivo("BOMBA01.DBF"), tres));
    QFile lixo(arquivo("bomba02.dbf"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    // Too short for a dBase header, so it is refused as truncated, and later inserts show the
    // table is still there.
    lixo.write("'; DROP TABLE Posto_Bomba_Abastecimento; --");
    lixo.close();
    ASSERT_TRUE(escreverArquivoBomba(tempPath(QStringLiteral("fora.dbf")), tres)); // outside the folder
    ASSERT_TRUE(escreverArquivoBomba(arquivo("bomba05.dbf"), {{quando(4, 7, 0, 0), 1, 6}}));

    ImportacaoBombas importacao(db(), pasta);
    Result<ResumoImportacao> r = importacao.importar();
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // Three rows from pump 1 and one from pump 5. Codes follow date order, not file order, and the
    // refusals come in pump order 2, 3, 4, each prefixed with the pump code and its registered
    // name.
    EXPECT_EQ(r->inseridos, 4);
    ASSERT_EQ(r->recusados.size(), 3) << r->recusados.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r->recusados.at(0).startsWith(QLatin1String("2: BOMBA02: arquivo truncado")));
    EXPECT_TRUE(r->recusados.at(1).startsWith(QString::fromUtf8("3: ../fora.dbf: o nome não é")));
    EXPECT_TRUE(r->recusados.at(2).startsWith(QString::fromUtf8("4: sumiu: arquivo não encontrado")));
    const QStringList esperado{
        QStringLiteral("1|1|2025-03-01 18:00:01|10|59.9|N"), QStringLiteral("2|1|2025-03-02 09:15:41|30.25|181.5|N"),
        QStringLiteral("3|1|2025-03-02 09:15:42|20.5|123|N"), QStringLiteral("4|5|2025-03-04 07:00:00|1|6|N")};
    EXPECT_EQ(abastecimentos(), esperado);

    // Nothing changed: nothing is read, nothing said again.
    r = importacao.importar();
    ASSERT_TRUE(r.ok());
    // No file changed, so none is read and no refusal is repeated.
    EXPECT_EQ(r->arquivosLidos, 0);
    EXPECT_EQ(r->inseridos, 0);
    EXPECT_TRUE(r->recusados.isEmpty());

    // The controller adds a fuelling; the broken file is mended.
    QList<RegistroTeste> quatro = tres;
    quatro << RegistroTeste{quando(3, 8, 0, 0), 2, 12.5};
    ASSERT_TRUE(escreverArquivoBomba(arquivo("BOMBA01.DBF"), quatro));
    ASSERT_TRUE(QFile::remove(arquivo("bomba02.dbf")));
    ASSERT_TRUE(escreverArquivoBomba(arquivo("bomba02.dbf"), {{quando(3, 8, 0, 0), 3, 18}}));
    r = importacao.importar();
    ASSERT_TRUE(r.ok());
    // Only the new pump 1 record (code 5) and the mended pump 2 record (code 6) are added.
    EXPECT_EQ(r->inseridos, 2);
    EXPECT_TRUE(r->recusados.isEmpty());
    EXPECT_EQ(abastecimentos().size(), 6);
    EXPECT_EQ(abastecimentos().at(4), QStringLiteral("5|1|2025-03-03 08:00:00|2|12.5|N"));
    EXPECT_EQ(abastecimentos().at(5), QStringLiteral("6|2|2025-03-03 08:00:00|3|18|N"));

    // Another terminal importing the same folder finds them all there.
    auto outro = openAnother();
    // A fresh importer on another connection reads the files again, yet inserts nothing, so
    // duplicates are found from the database rather than from the first importer's state.
    ImportacaoBombas segunda(*outro, pasta);
    r = segunda.importar();
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_EQ(r->inseridos, 0);
    EXPECT_EQ(abastecimentos().size(), 6);
}

// The file names a pump may register: a plain name inside the folder.
TEST(NomeArquivoBomba, OnlyPlainNamesInsideTheFolder)
{
    // Surrounding spaces and a ".dbf" extension in either case are dropped, and the name keeps its
    // case. Empty names, parent references, either path separator, drive paths, control characters
    // and absolute paths all give an empty string.
    EXPECT_EQ(nomeArquivoBomba(QStringLiteral("bomba01.dbf")), QStringLiteral("bomba01"));
    EXPECT_EQ(nomeArquivoBomba(QStringLiteral(" BOMBA01.DBF ")), QStringLiteral("BOMBA01"));
    EXPECT_EQ(nomeArquivoBomba(QStringLiteral("bomba01")), QStringLiteral("bomba01"));
    for (const char *ruim : {"", "../x.dbf", "..", "a/b", "c:\\ionics\\b1.dbf", "b\x01.dbf", "/etc/passwd"})
        EXPECT_EQ(nomeArquivoBomba(QString::fromLatin1(ruim)), QString()) << ruim;
}

// Instantiates the parameterised fixture through the suite macro.
PDV_DB_TEST_SUITE(ImportacaoTest);
