/*
 * Checks lerArquivoBomba on raw bytes: bytesDe writes records with shapelib into a temporary .dbf
 * and hands back its contents. There are three cases: a good file whose valid records come back
 * sorted by date and time, a file cut inside its last record, and a table of damaged files that
 * must each be refused with a reason. The damaged files come from editing the standard dBase
 * header fields in the good bytes: the record count at offset 4, the header length at 8 and the
 * record length at 10.
 */
#include "posto/arquivobomba.h"

#include "arquivoteste.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::posto;
using pdv::test::escreverArquivoBomba;
using pdv::test::quando;
using pdv::test::RegistroTeste;

namespace {

// Uses EXPECT rather than ASSERT because this function returns a value. The file is read before
// return, because the temporary folder is deleted when it goes out of scope.
QByteArray bytesDe(const QList<RegistroTeste> &registros, const QStringList &campos = {})
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("bomba.dbf"));
    EXPECT_TRUE(escreverArquivoBomba(caminho, registros, campos));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Out of order on purpose, with two records one second apart on the same day, so sorting by time
// is checked as well as by date.
const QList<RegistroTeste> kTres{
    {quando(2, 9, 15, 42), 20.5, 123.0}, {quando(1, 18, 0, 1), 10, 59.9}, {quando(2, 9, 15, 41), 30.25, 181.5}};

} // namespace

// The controller's records come back by date and time; a record with no
// value, a deleted one and one without a valid date never count.
TEST(ArquivoBomba, ReadsTheFuellingsWithValueAndDateInOrder)
{
    QList<RegistroTeste> registros = kTres;
    registros << RegistroTeste{quando(3, 10, 0, 0), 5, 0} // Valor 0
              << RegistroTeste{quando(3, 11, 0, 0), 5, 30, true} // deleted
              << RegistroTeste{QDateTime(), 5, 30}; // no date
    Result<LeituraBomba> r = lerArquivoBomba(bytesDe(registros));
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // lidos counts all six records scanned, while registros keeps only the three valid ones.
    EXPECT_EQ(r->lidos, 6);
    EXPECT_FALSE(r->incompleto);
    ASSERT_EQ(r->registros.size(), 3);
    EXPECT_EQ(r->registros.at(0).data, quando(1, 18, 0, 1));
    EXPECT_EQ(r->registros.at(1).data, quando(2, 9, 15, 41));
    EXPECT_EQ(r->registros.at(2).data, quando(2, 9, 15, 42));
    EXPECT_DOUBLE_EQ(r->registros.at(2).litros, 20.5);
    EXPECT_DOUBLE_EQ(r->registros.at(2).valor, 123.0);
    EXPECT_DOUBLE_EQ(r->registros.at(0).valor, 59.9);
}

// The controller counted a record whose bytes have not all arrived: what
// is complete is read and the rest waits for the next pass.
TEST(ArquivoBomba, ARecordStillBeingWrittenIsLeftForTheNextPass)
{
    const QByteArray inteiro = bytesDe(kTres);
    const int cabecalho = qFromLittleEndian<quint16>(inteiro.constData() + 8);
    const int registro = qFromLittleEndian<quint16>(inteiro.constData() + 10);
    // The cut falls at header + two whole records + half of the third, so two records are read and
    // the result is flagged incomplete.
    const QByteArray metade = inteiro.left(cabecalho + 2 * registro + registro / 2);
    Result<LeituraBomba> r = lerArquivoBomba(metade);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_TRUE(r->incompleto);
    EXPECT_EQ(r->registros.size(), 2);
}

// Every kind of broken file is refused whole, with a reason a technician
// can act on, and nothing of it is read.
TEST(ArquivoBomba, BrokenFilesAreRefusedWithTheirReason)
{
    const QByteArray bom = bytesDe(kTres);
    const int cabecalho = qFromLittleEndian<quint16>(bom.constData() + 8);
    const int registro = qFromLittleEndian<quint16>(bom.constData() + 10);
    // Copies the good file and overwrites the given bytes in place, keeping its length.
    const auto comBytes = [&bom](int posicao, QByteArray bytes) {
        QByteArray b = bom;
        b.replace(posicao, bytes.size(), bytes);
        return b;
    };
    // Fixed seed 42 makes the garbage the same on every run. Its reason is empty because
    // contains("") is true for any message, so only the refusal is checked.
    QByteArray lixo(4096, '\0');
    QRandomGenerator gerador(42);
    for (char &c : lixo)
        c = char(gerador.bounded(256));

    struct Caso {
        const char *nome;
        QByteArray bytes;
        const char *motivo;
    };
    const Caso casos[] = {
        {"vazio", QByteArray(), "arquivo truncado"},
        {"truncado no cabeçalho", bom.left(20), "arquivo truncado"},
        {"truncado na lista de campos", bom.left(cabecalho - 40), "cabeçalho inválido"},
        {"registros que não estão lá", bom.left(cabecalho + registro), "declara 3 registros e o arquivo tem 1"},
        {"contagem enorme", comBytes(4, QByteArray("\xff\xff\xff\x7f", 4)), "declara 2147483647 registros"},
        {"registro menor que os campos", comBytes(10, QByteArray("\x05\x00", 2)), "cabeçalho inválido"},
        {"cabeçalho curto demais", comBytes(8, QByteArray("\x0a\x00", 2)), "cabeçalho inválido"},
        {"cabeçalho maior que o arquivo", comBytes(8, QByteArray("\xff\xff", 2)), "cabeçalho inválido"},
        {"campos errados",
         bytesDe(kTres,
                 {QStringLiteral("Dia:D:8:0"), QStringLiteral("Hora:C:8:0"), QStringLiteral("Litros:N:10:3"),
                  QStringLiteral("Valor:N:12:2")}),
         "falta o campo Data"},
        {"tipos errados",
         bytesDe(kTres,
                 {QStringLiteral("Data:D:8:0"), QStringLiteral("Hora:C:8:0"), QStringLiteral("Litros:N:10:3"),
                  QStringLiteral("Valor:C:12:0")}),
         "o campo Valor é do tipo 'C'"},
        {"lixo", lixo, ""},
        {"grande demais", QByteArray(kMaximoArquivoBomba + 1, ' '), "grande demais"},
    };
    // ASSERT_FALSE ends the test at the first case that parses, so error() is only read on a
    // failed result.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Result<LeituraBomba> r = lerArquivoBomba(c.bytes);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, Error::Kind::Refused);
        EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.motivo))) << r.message().toStdString();
    }
}
