#include "sale/balancatoledo.h"
#include "sale/leitorcodigo.h"

#include "pty.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::sale;

// The scanner on a pseudo-terminal: every scan one code, CR and LF gone,
// even when several scans arrive in one burst.
TEST(SerialScanner, BurstOfScansGivesOneCodeEach)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    LeitorSerial leitor;
    ASSERT_TRUE(leitor.abrir(pty.slavePath()).ok());
    QStringList codigos;
    QObject::connect(&leitor, &LeitorCodigo::codigoLido, [&](const QString &c) { codigos << c; });

    ASSERT_TRUE(pty.write("7891000100103\r\n7891000200200\r\n2001234012345\r\n123\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return codigos.size() >= 4; }, 5000));
    EXPECT_EQ(codigos,
              (QStringList{QStringLiteral("7891000100103"), QStringLiteral("7891000200200"),
                           QStringLiteral("2001234012345"), QStringLiteral("123")}));

    // A scanner that sends no end character: the quiet line ends the code.
    codigos.clear();
    ASSERT_TRUE(pty.write("7891000100103"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !codigos.isEmpty(); }, 5000));
    EXPECT_EQ(codigos, QStringList{QStringLiteral("7891000100103")});

    // A code split over two reads is put back together.
    codigos.clear();
    ASSERT_TRUE(pty.write("78910002"));
    QTest::qWait(5);
    ASSERT_TRUE(pty.write("00200\r\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !codigos.isEmpty(); }, 5000));
    EXPECT_EQ(codigos, QStringList{QStringLiteral("7891000200200")});
}

TEST(SerialScanner, ControlCharactersAndEmptyLinesAreDropped)
{
    LeitorSerial leitor;
    QStringList codigos;
    QObject::connect(&leitor, &LeitorCodigo::codigoLido, [&](const QString &c) { codigos << c; });
    leitor.receber(QByteArray("\x02"
                              "7891000100103"
                              "\x03\r\n\r\n \r\n"));
    EXPECT_EQ(codigos, QStringList{QStringLiteral("7891000100103")});
}

// A device that sends without ever ending a line (the wrong device on the
// port, a stuck scanner) cannot grow the buffer without end, nor turn its
// noise into codes; the next real scan still comes through.
TEST(SerialScanner, AnEndlessLineIsDroppedAndTheNextScanComesThrough)
{
    LeitorSerial leitor;
    QStringList codigos;
    QObject::connect(&leitor, &LeitorCodigo::codigoLido, [&](const QString &c) { codigos << c; });
    for (int i = 0; i < 1000; ++i)
        leitor.receber(QByteArray(64, '7'));
    leitor.receber(QByteArray(300, '8') + "\r\n");
    EXPECT_TRUE(codigos.isEmpty());
    leitor.receber("7891000100103\r\n");
    EXPECT_EQ(codigos, QStringList{QStringLiteral("7891000100103")});
}

TEST(SerialScanner, MissingDeviceIsAnError)
{
    LeitorSerial leitor;
    const Status s = leitor.abrir(QStringLiteral("/dev/nao-existe-leitor"));
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(leitor.aberto());
}

// The Toledo scale on a pseudo-terminal: asked with ESC CR, it answers.
TEST(ToledoScaleOnSerial, AnswerAndGarbledAnswer)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    QByteArray resposta = QByteArray("\x02"
                                     "01.250");
    QByteArray pedido;
    pty.answer([&](const QByteArray &recebido) {
        pedido = recebido;
        return recebido.endsWith("\x1b\r") ? resposta : QByteArray();
    });
    BalancaToledo balanca(pty.slavePath(), 2000);
    LeituraBalanca l = balanca.ler();
    EXPECT_TRUE(l.ok) << l.mensagem.toStdString();
    EXPECT_DOUBLE_EQ(l.quantidade, 1.25);
    EXPECT_EQ(pedido, QByteArray("\x1b\r"));

    pty.stopAnswering();
    resposta = QByteArray("\x02"
                          "0A.2X0");
    pty.answer([&](const QByteArray &recebido) { return recebido.endsWith("\x1b\r") ? resposta : QByteArray(); });
    l = balanca.ler();
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.mensagem, QStringLiteral("ERRO NA LEITURA DA BALANÇA !!!"));
}

TEST(ToledoScaleOnSerial, NoAnswerIsAFailedReading)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    BalancaToledo balanca(pty.slavePath(), 150);
    const LeituraBalanca l = balanca.ler();
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.mensagem, QStringLiteral("ERRO NA LEITURA DA BALANÇA !!!"));
    EXPECT_FALSE(BalancaToledo(QStringLiteral("/dev/nao-existe-balanca")).ler().ok);
}
