// The files the card work keeps: the requests put in place, the recovery
// file, the monthly log and its listing.
#include "cardtest.h"

#include "card/clientchannel.h"
#include "card/requests.h"

#include <QFileInfo>

#include <sys/stat.h>

using namespace pdv::card;
using namespace pdv::card::test;

using CardFiles = CardTest;

TEST_F(CardFiles, RequestsArrivePutInPlaceWhole)
{
    // The folder already holds a stale IntPos.001, so the checks below show that putRequest
    // replaces it whole rather than appending to it.
    QDir().mkpath(folders.dial + QStringLiteral("Req"));
    writeFile(folders.dial + QStringLiteral("Req/IntPos.001"), "old request");
    ClientChannel ch(folders.dial);
    ASSERT_TRUE(ch.putRequest(activityCheck(QStringLiteral("0000000001"))).ok());
    // The request is a sequence of "NNN-NNN = value" lines, each ended by CR LF and closed by
    // 999-999 = 0. Here ATV carries the identification in field 001-000.
    EXPECT_EQ(readFile(folders.dial + QStringLiteral("Req/IntPos.001")),
              QByteArray("000-000 = ATV\r\n001-000 = 0000000001\r\n999-999 = 0\r\n"));
    // After a successful put no IntPos.tmp remains and the folder holds only the request file.
    // IntPos.tmp is the name the next test plants as a link to check the write path.
    EXPECT_FALSE(QFileInfo::exists(folders.dial + QStringLiteral("Req/IntPos.tmp")));
    EXPECT_EQ(QDir(folders.dial + QStringLiteral("Req")).entryList(QDir::Files),
              QStringList{QStringLiteral("IntPos.001")});
}

// A symbolic link is planted where the request goes. putRequest must report failure instead of
// writing through it, and the linked file keeps its bytes.
TEST_F(CardFiles, RequestsNeverFollowALink)
{
    QDir().mkpath(folders.dial + QStringLiteral("Req"));
    const QString victim = path(QStringLiteral("victim.txt"));
    writeFile(victim, "precious");
    ASSERT_TRUE(QFile::link(victim, folders.dial + QStringLiteral("Req/IntPos.001")));
    ClientChannel ch(folders.dial);
    const pdv::Status s = ch.putRequest(activityCheck(QStringLiteral("1")));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(readFile(victim), QByteArray("precious"));

    // A link planted as the temporary file is removed, not written through.
    QFile::remove(folders.dial + QStringLiteral("Req/IntPos.001"));
    ASSERT_TRUE(QFile::link(victim, folders.dial + QStringLiteral("Req/IntPos.tmp")));
    ASSERT_TRUE(ch.putRequest(activityCheck(QStringLiteral("1"))).ok());
    EXPECT_EQ(readFile(victim), QByteArray("precious"));
}

// The folder and file names are written in upper and lower case unlike those the channel asks for.
// statusPresent, answerBytes and both removals still reach them.
TEST_F(CardFiles, ClientFilesAreFoundWhateverTheirCase)
{
    writeFile(folders.dial + QStringLiteral("RESP/intpos.sts"), "x");
    writeFile(folders.dial + QStringLiteral("RESP/INTPOS.001"), "y");
    ClientChannel ch(folders.dial);
    EXPECT_TRUE(ch.statusPresent());
    EXPECT_EQ(ch.answerBytes(), std::optional<QByteArray>("y"));
    ch.removeStatus();
    ch.removeAnswer();
    EXPECT_FALSE(ch.statusPresent());
    // Once the answer is removed, answerBytes gives an empty optional rather than empty bytes.
    EXPECT_FALSE(ch.answerBytes());
}

TEST_F(CardFiles, RecoveryFileKeepsNoCardDataAndOnlyItsOwner)
{
    PendingTransaction p;
    p.transaction.kind = CardFlowKind::Receivable;
    p.transaction.installation = Installation::Maxicred;
    p.transaction.identification = QStringLiteral("0000004321");
    p.transaction.valueCents = QStringLiteral("123456");
    p.transaction.network = QStringLiteral("REDE X");
    p.transaction.nsu = QStringLiteral("000777");
    p.transaction.finalisation = QStringLiteral("FIN");
    // The message and the receipt lines both carry a card number, so the checks on the saved bytes
    // prove that neither reaches the disk.
    p.transaction.message = QStringLiteral("CARTAO 4111111111111111");
    p.transaction.receiptLines << QStringLiteral("RECIBO 4111111111111111");
    p.phase = PendingPhase::ConfirmSent;
    p.recorded = true;
    PendingStore &store = terminal->pending;
    ASSERT_TRUE(store.save(p).ok());

    const QByteArray bytes = readFile(store.path());
    EXPECT_FALSE(bytes.contains("4111111111111111"));
    EXPECT_FALSE(bytes.contains("RECIBO"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(store.path()).constData(), &st), 0);
    // Masking with 0777 drops the file-type bits, leaving only the permissions, which must be read
    // and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto loaded = store.load();
    ASSERT_TRUE(loaded.ok());
    ASSERT_TRUE(loaded->has_value());
    const PendingTransaction &q = **loaded;
    EXPECT_EQ(q.transaction.kind, CardFlowKind::Receivable);
    EXPECT_EQ(q.transaction.installation, Installation::Maxicred);
    EXPECT_EQ(q.transaction.identification, p.transaction.identification);
    EXPECT_EQ(q.transaction.valueCents, p.transaction.valueCents);
    EXPECT_EQ(q.transaction.nsu, p.transaction.nsu);
    EXPECT_EQ(q.phase, PendingPhase::ConfirmSent);
    EXPECT_TRUE(q.recorded);
    // receiptLines are not kept, so a reloaded transaction always comes back without them.
    EXPECT_TRUE(q.transaction.receiptLines.isEmpty());

    // A coupon closed with an undone card, still to be cancelled.
    p.phase = PendingPhase::Undone;
    // Saving again overwrites the earlier record. The closed-coupon state and its two numbers must
    // survive the round trip, so a later start can cancel that coupon.
    p.couponClosed = true;
    p.couponNumber = 123;
    p.printerNumber = 125;
    ASSERT_TRUE(store.save(p).ok());
    const auto undone = store.load();
    ASSERT_TRUE(undone.ok() && undone->has_value());
    EXPECT_EQ((*undone)->phase, PendingPhase::Undone);
    EXPECT_TRUE((*undone)->couponClosed);
    EXPECT_EQ((*undone)->couponNumber, 123);
    EXPECT_EQ((*undone)->printerNumber, 125);

    ASSERT_TRUE(store.clear().ok());
    EXPECT_FALSE(store.exists());
    EXPECT_FALSE(store.load()->has_value());
}

TEST_F(CardFiles, AnUnreadableRecoveryFileIsAnErrorAndCanBeSetAside)
{
    // Field 901-000 holds a value load cannot read. load fails, and setAside moves the file to the
    // same path with ".invalido" added, so the store reads as empty.
    writeFile(terminal->pending.path(), "000-000 = CRT\r\n901-000 = ???\r\n999-999 = 0\r\n");
    EXPECT_FALSE(terminal->pending.load().ok());
    terminal->pending.setAside();
    EXPECT_FALSE(terminal->pending.exists());
    EXPECT_TRUE(QFileInfo::exists(terminal->pending.path() + QStringLiteral(".invalido")));
}

// Each expected line has eight fields: date;time;network;NSU;value;operator;status;message. The
// date, time and operator come from the fixture. Cents are shown in reais, e.g. "123456" becomes
// 1.234,56 and "1234" becomes 12,34; an empty or non-numeric value becomes 0,00.
TEST_F(CardFiles, LogLinesHaveTheirEightFields)
{
    CardLog &log = terminal->log;
    const struct {
        const char *cents;
        int status;
        const char *message;
        const char *line;
    } cases[] = {
        {"1234", 2, "NEGADA", "15/03/2024;10:20:30;REDE X;000777;12,34;ANA;2;NEGADA"},
        {"123456", 1, "APROVADA", "15/03/2024;10:20:30;REDE X;000777;1.234,56;ANA;1;APROVADA"},
        {"", 0, "FIN", "15/03/2024;10:20:30;REDE X;000777;0,00;ANA;0;FIN"},
        {"abc", 1, "X", "15/03/2024;10:20:30;REDE X;000777;0,00;ANA;1;X"},
        // Client text can neither add a line nor shift a column.
        {"100", 1, "OK\r\n01/01/2024;00:00:00;FORJADA;1;9,99;X;1;Y",
         "15/03/2024;10:20:30;REDE X;000777;1,00;ANA;1;OK  01/01/2024,00:00:00,FORJADA,1,9,99,X,1,Y"},
    };
    for (const auto &c : cases)
        ASSERT_TRUE(log.Gravar_Log_TEF(QStringLiteral("REDE X"), QStringLiteral("000777"), QLatin1String(c.cents),
                                       QLatin1String(c.message), c.status)
                        .ok());
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), int(std::size(cases)));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i), QLatin1String(cases[i].line));
    // The file is named after the month and year of the line's date, as MMYYYY: 032024.log for
    // March 2024.
    EXPECT_TRUE(QFileInfo::exists(folders.database + QStringLiteral("LOG_TEF/032024.log")));
}

TEST_F(CardFiles, ALogThatCannotBeWrittenIsReportedOnceAndStopsNothing)
{
    // A plain file occupies the folder's name, so every write fails. onFirstFailure must fire on
    // the first failure only, not on the second.
    writeFile(folders.database + QStringLiteral("LOG_TEF"), "a file where the folder should be");
    QStringList reported;
    terminal->log.onFirstFailure = [&reported](const QString &m) { reported << m; };
    EXPECT_FALSE(
        terminal->log.Gravar_Log_TEF(QStringLiteral("R"), QStringLiteral("1"), QStringLiteral("1"), {}, 1).ok());
    EXPECT_FALSE(
        terminal->log.Gravar_Log_TEF(QStringLiteral("R"), QStringLiteral("1"), QStringLiteral("1"), {}, 2).ok());
    EXPECT_EQ(reported.size(), 1);
}

// listLog reads one file per month of the period and keeps rows dated from..to inclusive, so 19/01
// and 06/02 drop out. The unparseable line gives no row at all, the short row is padded to eight
// empty-filled fields, and a message is cut at its first ";".
TEST_F(CardFiles, TheListingReadsTheMonthsOfThePeriodAndFilters)
{
    const QString logDir = folders.database + QStringLiteral("LOG_TEF/");
    writeFile(logDir + QStringLiteral("012024.log"),
              "19/01/2024;09:00:00;REDE A;1;10,00;ANA;1;ANTES DO PERIODO\r\n"
              "20/01/2024;09:00:00;REDE A;2;10,00;ANA;1;APROVADA\r\n"
              "31/01/2024;09:00:00; rede b ;3;1.234,56;bia;2;NEGADA;COM;PONTOS\r\n"
              "linha estragada\r\n"
              "25/01/2024;09:00:00;CURTA\r\n");
    writeFile(logDir + QStringLiteral("022024.log"),
              "05/02/2024;18:00:00;REDE A;4;5,00;ANA;0;FIN\r\n"
              "06/02/2024;09:00:00;REDE A;5;5,00;ANA;1;DEPOIS DO PERIODO\r\n");
    writeFile(logDir + QStringLiteral("042024.log"), "01/04/2024;09:00:00;REDE A;6;5,00;ANA;1;OUTRO MES\r\n");

    LogFilter f;
    f.from = QDate(2024, 1, 20);
    f.to = QDate(2024, 2, 5);
    auto nsus = [&]() {
        QStringList out;
        for (const QStringList &row : listLog(logDir, f))
            out << row.at(3);
        return out;
    };
    // Rows come in file order within a month and months in order. The empty NSU is the padded
    // CURTA row.
    EXPECT_EQ(nsus(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QString(), QStringLiteral("4")}));
    const QList<QStringList> rows = listLog(logDir, f);
    EXPECT_EQ(rows.at(1).at(7), QStringLiteral("NEGADA")); // up to its first ";"
    EXPECT_EQ(rows.at(2),
              (QStringList{QStringLiteral("25/01/2024"), QStringLiteral("09:00:00"), QStringLiteral("CURTA"), QString(),
                           QString(), QString(), QString(), QString()}));

    f.status = statusOfKind(logKinds().indexOf(QStringLiteral("Venda Aprovada")));
    EXPECT_EQ(nsus(), QStringList{QStringLiteral("2")});
    f.status = statusOfKind(logKinds().indexOf(QStringLiteral("Cancelamento")));
    EXPECT_EQ(nsus(), QStringList{QStringLiteral("4")});
    f.status = statusOfKind(logKinds().indexOf(QStringLiteral("Adm Aprovado")));
    EXPECT_TRUE(nsus().isEmpty());
    // A status of -1 turns the status filter off. Afterwards the operator and network filters
    // match regardless of case, and the network also regardless of surrounding spaces: "BIA" finds
    // "bia", "Rede B" finds " rede b ".
    f.status = -1;
    f.operatorAbbreviation = QStringLiteral("BIA");
    EXPECT_EQ(nsus(), QStringList{QStringLiteral("3")});
    f.operatorAbbreviation.clear();
    f.network = QStringLiteral("Rede B");
    EXPECT_EQ(nsus(), QStringList{QStringLiteral("3")});
    f.network.clear();
    // The filter value 1234.56 matches the text 1.234,56 written in the log.
    f.value = 1234.56;
    EXPECT_EQ(nsus(), QStringList{QStringLiteral("3")});

    // March has no file: April is still listed.
    LogFilter g;
    // No file exists for March, yet April's row is listed, so a missing month is skipped rather
    // than ending the listing.
    g.from = QDate(2024, 3, 1);
    g.to = QDate(2024, 4, 30);
    EXPECT_EQ(listLog(logDir, g).size(), 1);
}

TEST(CardLogPeriod, TheViewerChecksThePeriod)
{
    // checkPeriod returns the message to show, or an empty string when the period is valid.
    // Through the optional pointer it gives the field to correct: 0 for the start date, 1 for the
    // end date. Equal dates are accepted.
    int which = -1;
    EXPECT_EQ(checkPeriod(QDate(), QDate(2024, 1, 1), &which), QStringLiteral("Informe a Data Inicial !"));
    EXPECT_EQ(which, 0);
    EXPECT_EQ(checkPeriod(QDate(2024, 1, 1), QDate(), &which), QStringLiteral("Informe a Data Final !"));
    EXPECT_EQ(which, 1);
    EXPECT_EQ(checkPeriod(QDate(2024, 2, 1), QDate(2024, 1, 1), &which),
              QStringLiteral("A Data Final deve ser maior que a Data Inicial !"));
    EXPECT_EQ(which, 1);
    EXPECT_TRUE(checkPeriod(QDate(2024, 1, 1), QDate(2024, 1, 1)).isEmpty());
}
