#include "documents/textprinter.h"

#include "pty.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::documents;

TEST(TextPrinterTest, LinesGoToThePortFileWithoutAccentsOrControls)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
    data::TerminalSettings settings(store, dir.path());
    {
        auto p = TextPrinter::open(settings, QStringLiteral("LPT1:"));
        ASSERT_TRUE(p.ok()) << p.message().toStdString();
        ASSERT_TRUE((*p)->writeControl(QByteArray(1, char(15))).ok());
        ASSERT_TRUE((*p)->line(QString::fromUtf8("AÇÃO nº 5 D’Ávila")).ok());
        ASSERT_TRUE((*p)->line(QStringLiteral("ARROZ\x1b@\x0c TIPO 1")).ok());
        ASSERT_TRUE((*p)->blankLines(2).ok());
        ASSERT_TRUE((*p)->close().ok());
    }
    // A second document appends.
    auto again = TextPrinter::open(settings, QStringLiteral("LPT1:"));
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE((*again)->line(QStringLiteral("FIM")).ok());
    ASSERT_TRUE((*again)->close().ok());

    QFile f(dir.filePath(QStringLiteral("Impressoras/LPT1.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("\x0f"
                         "ACAO no 5 D'Avila\r\nARROZ@ TIPO 1\r\n\r\n\r\nFIM\r\n"));
}

// No byte of a data field reaches the printer as a C0 or C1 control.
TEST(TextPrinterTest, EncodedTextHoldsNoControlByte)
{
    QString todos;
    for (char16_t u = 1; u < 0x180; ++u)
        todos += QChar(u);
    const QByteArray bytes = TextPrinter::encode(todos);
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        EXPECT_FALSE(u < 32 || (u >= 127 && u <= 0x9F)) << int(u);
    }
    EXPECT_TRUE(bytes.contains("ABC"));
}

TEST(TextPrinterTest, UnwritableDeviceIsAnError)
{
    QTemporaryDir dir;
    EXPECT_FALSE(TextPrinter::openPath(QStringLiteral("/dev/nao-existe/lp0")).ok());
    EXPECT_FALSE(TextPrinter::openPath(dir.path()).ok()); // a folder is not a printer
}

// A printer that never takes the lines (off, jammed, a pipe nobody reads)
// fails within the time limit instead of freezing the till.
TEST(TextPrinterTest, ADeviceThatTakesNothingFailsWithinTheLimit)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("lp0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nobody reads the pipe: opening fails at once.
    EXPECT_FALSE(TextPrinter::openPath(fifo, 200).ok());

    // A reader that never reads: the pipe fills up and the write times out.
    const int leitor = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    auto p = TextPrinter::openPath(fifo, 200);
    ASSERT_TRUE(p.ok()) << p.message().toStdString();
    Status s = (*p)->writeControl(QByteArray(1 << 20, 'x'));
    ::close(leitor);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind, Error::Kind::Timeout);
}

TEST(TextPrinterTest, LinesReachADeviceThatReads)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    auto p = TextPrinter::openPath(pty.slavePath(), 2000);
    ASSERT_TRUE(p.ok()) << p.message().toStdString();
    ASSERT_TRUE((*p)->line(QStringLiteral("CUPOM")).ok());
    ASSERT_TRUE((*p)->close().ok());
    EXPECT_EQ(pty.read(2000), QByteArray("CUPOM\r\n"));
}
