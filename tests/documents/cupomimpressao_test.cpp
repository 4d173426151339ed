/*
 * Tests the matrix-printer path. Lines given to Imprimir_Produto_Matricial go to the sale port,
 * which in this setup ends up in Impressoras/LPT1.txt under a temporary directory, and the tests
 * read those bytes back. Heading and footer files are read from the PathBanco directory whatever
 * the case of their names or their encoding. Imprimir_Cabecalho and Imprimir_Rodape print them
 * centred on that port.
 */
#include "documents/cupomarquivos.h"
#include "documents/cupomimpressao.h"
#include "documents/cupomtexto.h"

#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::documents;

namespace {

// ASSERT_TRUE in a void helper returns only from the helper: a failed open fails the test without
// stopping it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // A missing file reads as <missing>, so it never equals an expected empty output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class CupomImpressaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("pdv.ini")));
        settings = std::make_unique<data::TerminalSettings>(*store, dir.path());
        QDir().mkpath(dir.filePath(QStringLiteral("Banco")));
        settings->setValue(QStringLiteral("PathBanco"), dir.filePath(QStringLiteral("Banco")));
        settings->setValue(QStringLiteral("Porta_venda"), QStringLiteral("LPT1:"));
        printed = dir.filePath(QStringLiteral("Impressoras/LPT1.txt"));
    }

    QString banco(const QString &name) const { return dir.filePath(QStringLiteral("Banco/") + name); }

    // Members are destroyed in reverse order, so the settings go before the store they wrap and
    // the directory outlives both.
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    QString printed;
};

TEST_F(CupomImpressaoTest, PrintedLinesAreCondensedCrLfAndWithoutAccents)
{
    const QStringList lines = {QStringLiteral("CABEÇALHO"), QStringLiteral("   1 CAFÉ SÃO JOÃO"),
                               QStringLiteral("Cheques(Nº/Venc/Valor): ")};
    // With 1 as the third argument the first line, CABEÇALHO, is absent from the output, while 0
    // in the next test prints every line. With Condensado_Matricial unset, each printed line
    // starts with the same prefix byte.
    ASSERT_TRUE(Imprimir_Produto_Matricial(*settings, lines, 1).ok());
    EXPECT_EQ(read(printed),
              QByteArray("\x0f   1 CAFE SAO JOAO\r\n\x0f"
                         "Cheques(No/Venc/Valor): \r\n"));
}

TEST_F(CupomImpressaoTest, AFullReceiptPrintsEveryLineWithinTheWidth)
{
    // Cleared, this drops the prefix byte, so each printed line is its text plus CR LF.
    settings->setValue(QStringLiteral("Condensado_Matricial"), QString());
    CupomConfig c;
    c.largura = 38;
    c.cabecalho = QStringList{QStringLiteral("PADARIA PÃO QUENTE")};
    QStringList all = Montar_Cabecalho_Cupom(c, {}, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))).linhas;
    all << Montar_Item_Cupom(c, {1, 7, QString(100, QChar(0x00C9)), 9999999.99, 1, {}});
    FechamentoCupom f;
    f.venda = QStringLiteral("1000001");
    f.total = f.totalFinal = 9999999.99;
    all << Finalizar_Impressao_Matricial(c, f).linhas;
    ASSERT_TRUE(Imprimir_Produto_Matricial(*settings, all, 0).ok());

    const QByteArray bytes = read(printed);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Dropping the last LF lets split give one entry per line, each ending in CR; the count must
    // match the lines handed in.
    const QList<QByteArray> printedLines = bytes.chopped(1).split('\n');
    ASSERT_EQ(printedLines.size(), all.size());
    for (const QByteArray &l : printedLines) {
        ASSERT_TRUE(l.endsWith('\r')) << l.toStdString();
        EXPECT_LE(l.size() - 1, 38) << l.toStdString();
        for (char ch : l)
            EXPECT_TRUE(uchar(ch) < 128) << l.toStdString();
    }
    // 18 characters at width 38: (38 - 18) / 2 = 10 leading spaces.
    EXPECT_EQ(printedLines.first(), QByteArray("          PADARIA PAO QUENTE\r"));
    EXPECT_TRUE(bytes.contains("   1 EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE\r\n")) << bytes.toStdString();
}

TEST_F(CupomImpressaoTest, PrinterThatCannotBeOpenedIsReported)
{
    settings->setValue(QStringLiteral("Dispositivo_LPT1"), QStringLiteral("/dev/nao-existe/lp0"));
    const Status s = Imprimir_Produto_Matricial(*settings, {QStringLiteral("X")}, 0);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(mensagemErroImpressao(s).startsWith(QStringLiteral("Erro ao Imprimir: ")));
}

TEST_F(CupomImpressaoTest, HeadingAndFooterFilesWhateverTheirCaseAndEncoding)
{
    EXPECT_FALSE(lerLinhas(settings->pathBanco(), kArquivoCabecalho).has_value());
    // Written by the old system: upper-case name, Windows-1252 text.
    write(banco(QStringLiteral("IMP_CABE.CFG")), QByteArray("MERCADO S\xc3O JOS\xc9\r\nRUA A, 10\r\n"));
    // Mixed-case name and UTF-8 text; with no Colunas_Cupom setting the width comes out as 42.
    write(banco(QStringLiteral("Imp_Roda.cfg")), QByteArray("Obrigado pela preferência\n"));
    const CupomConfig c = CupomConfig::from(data::Configuracao(), *settings);
    ASSERT_TRUE(c.cabecalho.has_value());
    EXPECT_EQ(*c.cabecalho, (QStringList{QStringLiteral("MERCADO SÃO JOSÉ"), QStringLiteral("RUA A, 10")}));
    ASSERT_TRUE(c.rodape.has_value());
    EXPECT_EQ(*c.rodape, QStringList{QStringLiteral("Obrigado pela preferência")});
    EXPECT_EQ(c.largura, 42);
}

TEST_F(CupomImpressaoTest, HeadingFileOnAPortFieldByField)
{
    // No heading file: nothing printed, no error.
    ASSERT_TRUE(
        Imprimir_Cabecalho(*settings, data::TerminalSettings::Sale, true, 40, QDateTime::currentDateTime()).ok());
    EXPECT_FALSE(QFile::exists(printed));

    write(banco(QStringLiteral("imp_cabe.cfg")), QByteArray("LOJA, \"RUA A, 10\"\r\n"));
    // Here the prefix byte comes once, before the first line, not before each.
    ASSERT_TRUE(Imprimir_Cabecalho(*settings, data::TerminalSettings::Sale, true, 40,
                                   QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)))
                    .ok());
    // LOJA starts at column (40 - 4) / 2 = 18, "RUA A, 10" at column 15.
    EXPECT_EQ(read(printed),
              QByteArray("\x0f") + QByteArray(17, ' ') + "LOJA\r\n" + QByteArray(14, ' ')
                  + "RUA A, 10\r\nData:15/03/2024    Hora:09:05:07\r\n");
}

TEST_F(CupomImpressaoTest, FooterOnAPortAndItsAbsenceIsAnError)
{
    // Unlike the heading, a missing footer file is a failure.
    EXPECT_FALSE(Imprimir_Rodape(*settings, data::TerminalSettings::Sale).ok());
    settings->setValue(QStringLiteral("Colunas_Cupom"), QStringLiteral("38"));
    write(banco(QStringLiteral("imp_roda.cfg")), QByteArray("VOLTE SEMPRE\n"));
    ASSERT_TRUE(Imprimir_Rodape(*settings, data::TerminalSettings::Sale).ok());
    // VOLTE SEMPRE has 12 characters: (38 - 12) / 2 = 13 spaces, with no prefix byte.
    EXPECT_EQ(read(printed), QByteArray(13, ' ') + "VOLTE SEMPRE\r\n");
}

TEST(CupomArquivosTest, CommaSeparatedFields)
{
    // Fields are trimmed, quotes keep a comma inside, and a trailing comma gives an empty last
    // field.
    EXPECT_EQ(camposSeparados(QStringLiteral("  A , B,\"C, D\" ,")), (QStringList{"A", "B", "C, D", ""}));
    EXPECT_EQ(camposSeparados(QStringLiteral("SO UM")), QStringList{"SO UM"});
}
