/*
 * Plays the card client against the terminal through files in one installation folder. A poll
 * timer looks for Req/IntPos.001, takes it by renaming it, and dispatches on its kind. Activity
 * checks and settlements get a status in resp/IntPos.Sts; transaction requests also get an answer
 * in resp/IntPos.001 chosen by the next mode in the queue. Files go out under a temporary name and
 * are renamed, except where a mode needs a partial file. Approved transactions are kept with their
 * settlement state and logged to a semicolon-separated file that start reloads. While m_busy is
 * set, no new request is taken.
 */
#include "card/sim/tefsimulator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace pdv::card::sim {

namespace {

// Pairs each mode with its command-line name; kModes serves lookups in both directions.
struct ModeName {
    SimMode mode;
    const char *name;
};

const ModeName kModes[] = {
    {SimMode::Approve, "approve"},
    {SimMode::Refuse, "refuse"},
    {SimMode::RefuseWithLines, "refuse-with-lines"},
    {SimMode::ApproveNoLines, "approve-no-lines"},
    {SimMode::NotRunning, "not-running"},
    {SimMode::NoStatus, "no-status"},
    {SimMode::LateStatus, "late-status"},
    {SimMode::StatusAsTmp, "status-tmp"},
    {SimMode::Torn, "torn"},
    {SimMode::Garbled, "garbled"},
    {SimMode::ForeignId, "foreign-id"},
    {SimMode::ControlChars, "control-chars"},
    {SimMode::DieAfterApproval, "die-after-approval"},
};

// The request's fields the simulator needs, read the client's way: the
// field number is the first three characters, the value starts at the
// eleventh.
QString field(const QStringList &lines, const QString &key)
{
    // Returns the first matching line, untrimmed, so callers trim where spaces do not matter;
    // "003-000 = 1500" gives "1500".
    for (const QString &line : lines)
        if (line.startsWith(key + QLatin1String(" = ")))
            return line.mid(10);
    return {};
}

QString entry(const QDir &dir, const QString &name)
{
    // The folder is listed so the name matches in any letter case, hidden files included; the full
    // path is returned, or an empty string when none matches.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return {};
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Not atomic: a reader may see the file partly written, which is why answers go through a
    // temporary name. Success needs every byte written.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok;
}

QString valueText(const QString &cents)
{
    const qlonglong c = cents.trimmed().toLongLong();
    // "1505" gives "15,05"; text that does not parse counts as 0 and gives "0,00".
    return QStringLiteral("%1,%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

QString modeName(SimMode mode)
{
    for (const ModeName &m : kModes)
        if (m.mode == mode)
            return QLatin1String(m.name);
    return {};
}

std::optional<SimMode> modeFromName(const QString &name)
{
    for (const ModeName &m : kModes)
        if (name.trimmed().compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return m.mode;
    return std::nullopt;
}

QStringList modeNames()
{
    QStringList out;
    for (const ModeName &m : kModes)
        out << QLatin1String(m.name);
    return out;
}

TefSimulator::TefSimulator(QString folder, SimOptions options, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_options(std::move(options))
{
    // An empty queue would leave nextMode nothing to return, so it gets approve; the poll interval
    // below is at least 1 ms.
    if (m_options.modes.isEmpty())
        m_options.modes << SimMode::Approve;
    m_logPath =
        m_options.logPath.isEmpty() ? QDir(m_folder).filePath(QStringLiteral("tef-sim.log")) : m_options.logPath;
    m_timer.setInterval(std::max(1, m_options.pollMs));
    connect(&m_timer, &QTimer::timeout, this, &TefSimulator::tick);
}

TefSimulator::~TefSimulator() = default;

QString TefSimulator::path(const QString &relative) const
{
    return QDir(m_folder).filePath(relative);
}

bool TefSimulator::start(QString *error)
{
    // Both folders are created with owner and group access; a failed permission change is ignored,
    // a failed creation stops start.
    for (const char *sub : {"Req", "resp"}) {
        if (!QDir().mkpath(path(QLatin1String(sub)))) {
            if (error)
                *error = QStringLiteral("cannot create %1").arg(path(QLatin1String(sub)));
            return false;
        }
        QFile::setPermissions(path(QLatin1String(sub)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    }
    // The log is read before any request, so NSUs continue after the highest logged one.
    loadLog();
    m_dead = false;
    // In the not-running mode no activity file is written and the timer never starts, so requests
    // stay unanswered, yet start still succeeds.
    if (m_options.modes.first() == SimMode::NotRunning)
        return true;
    // The activity file tells the terminal a client is running; stop removes it.
    writeWhole(path(QStringLiteral("resp/ativo.001")), QByteArray("000-000 = ATV\r\n999-999 = 0\r\n"));
    m_timer.start();
    return true;
}

void TefSimulator::stop()
{
    m_timer.stop();
    QFile::remove(path(QStringLiteral("resp/ativo.001")));
}

void TefSimulator::die()
{
    // m_dead is set first, so pending single shots and poll timers see it and write nothing more.
    m_dead = true;
    stop();
    emit died();
}

SimMode TefSimulator::nextMode()
{
    // The last mode is never taken: with refuse,approve the first transaction is refused and every
    // later one approved.
    if (m_options.modes.size() > 1)
        return m_options.modes.takeFirst();
    return m_options.modes.first();
}

void TefSimulator::tick()
{
    // While a transaction's answer is still to come, requests wait in Req.
    if (m_dead || m_busy)
        return;
    const QString request = entry(QDir(path(QStringLiteral("Req"))), QStringLiteral("IntPos.001"));
    if (request.isEmpty())
        return;
    // Taking the request is one rename: the terminal may withdraw it at the
    // same moment, and only one of the two wins.
    const QString taken = path(QStringLiteral("Req/.tef-sim-taken"));
    // A leftover from an earlier take is removed so the rename has a free target.
    QFile::remove(taken);
    // If the rename fails, the request was withdrawn or is not there to take; the next tick looks
    // again.
    if (std::rename(QFile::encodeName(request).constData(), QFile::encodeName(taken).constData()) != 0)
        return;
    QFile f(taken);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    f.close();
    // The request is consumed whether or not it could be read; empty bytes end up as an unknown
    // kind.
    QFile::remove(taken);
    handle(bytes);
}

void TefSimulator::handle(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The kind is trimmed but the identification kept with its padding, so answers echo it as
    // sent.
    const QString kind = field(lines, QStringLiteral("000-000")).trimmed();
    const QString id = field(lines, QStringLiteral("001-000"));
    // Every request is recorded, unknown kinds included, before any answer is written.
    m_kinds << kind;
    m_requests << bytes;

    if (kind == QLatin1String("ATV")) {
        // An activity check takes no mode from the queue; only transaction requests do.
        acknowledge(true, {});
    } else if (kind == QLatin1String("CRT") || kind == QLatin1String("ADM")) {
        m_current = nextMode();
        // Busy is set before the status, so with a late status the next request still waits until
        // the answer is written.
        m_busy = true;
        const QString cents = field(lines, QStringLiteral("003-000")).trimmed();
        acknowledge(false, [this, kind, id, cents]() { transactionRequest(kind, id, cents); });
    } else if (kind == QLatin1String("CNF") || kind == QLatin1String("NCN")) {
        // The settlement is applied and logged before its status appears.
        settle(kind, id, field(lines, QStringLiteral("012-000")).trimmed());
        acknowledge(false, {});
    } else {
        // An unknown kind gets neither status nor answer, only a log line.
        Transaction junk;
        junk.kind = kind;
        logEvent(QStringLiteral("pedido-desconhecido"), junk);
    }
}

void TefSimulator::acknowledge(bool activityCheck, std::function<void()> then)
{
    // The activity check comes before the transaction: it gets the mode the
    // next transaction will have; the rest get the current one.
    const SimMode mode = activityCheck ? m_options.modes.first() : m_current;
    const QByteArray status("000-000 = STS\r\n999-999 = 0\r\n");
    auto writeStatus = [this, activityCheck, mode, status]() {
        if (m_dead)
            return;
        // The status stays under the temporary name resp/IntPos.tmp and is never renamed, so no
        // resp/IntPos.Sts appears for this check.
        if (activityCheck && mode == SimMode::StatusAsTmp) {
            writeWhole(path(QStringLiteral("resp/IntPos.tmp")), status);
            return;
        }
        // Written under a temporary name and renamed so the status appears whole.
        const QString tmp = path(QStringLiteral("resp/IntPos.sts.tmp"));
        writeWhole(tmp, status);
        std::rename(QFile::encodeName(tmp).constData(),
                    QFile::encodeName(path(QStringLiteral("resp/IntPos.Sts"))).constData());
    };
    // No status is written, but a transaction still gets its answer at once.
    if (mode == SimMode::NoStatus) {
        if (then)
            then();
        return;
    }
    if (mode == SimMode::LateStatus) {
        // Both status and answer wait lateMs; if the simulator died meanwhile, neither is written.
        QTimer::singleShot(m_options.lateMs, this, [this, writeStatus, then]() {
            if (m_dead)
                return;
            writeStatus();
            if (then)
                then();
        });
        return;
    }
    writeStatus();
    if (then)
        then();
}

void TefSimulator::writeAnswer(const QByteArray &bytes)
{
    // An empty answer writes nothing. The temporary name is the same one the status-tmp mode
    // leaves its stray status under.
    if (bytes.isEmpty() || m_dead)
        return;
    const QString tmp = path(QStringLiteral("resp/IntPos.tmp"));
    writeWhole(tmp, bytes);
    std::rename(QFile::encodeName(tmp).constData(),
                QFile::encodeName(path(QStringLiteral("resp/IntPos.001"))).constData());
}

QByteArray TefSimulator::approval(const QString &kind, const QString &id, const QString &cents, Transaction *tx,
                                  bool lines, bool controls)
{
    tx->kind = kind;
    tx->identification = id;
    // The NSU is the counter in six digits: 7 gives "000007" and the finalisation "FIN000007".
    tx->nsu = QStringLiteral("%1").arg(m_nextNsu++, 6, 10, QLatin1Char('0'));
    tx->network = m_options.network;
    tx->finalisation = QStringLiteral("FIN") + tx->nsu;
    tx->valueCents = cents;
    QStringList receipt;
    if (lines) {
        const QString esc = QString(QChar(27));
        receipt << QStringLiteral("      COMPROVANTE DE PAGAMENTO") << QString()
                << QStringLiteral("REDE: ") + tx->network << QStringLiteral("CARTAO: ************1234")
                << QStringLiteral("VALOR: R$ ") + valueText(cents) << QStringLiteral("NSU: ") + tx->nsu
                << QStringLiteral("AUTORIZACAO: 654321") << QString()
                << QStringLiteral("RECONHECO E PAGAREI A IMPORTANCIA ACIMA");
        // An administrative function gets a four-line receipt in place of the payment one.
        if (kind == QLatin1String("ADM"))
            receipt =
                QStringList{QStringLiteral("      FUNCOES ADMINISTRATIVAS"), QStringLiteral("REDE: ") + tx->network,
                            QStringLiteral("NSU: ") + tx->nsu, QStringLiteral("OPERACAO CONCLUIDA")};
        // In the control-chars mode, control characters are wrapped round the third line, appended
        // to the fifth and added as a last line, and the closing message carries an escape too.
        if (controls) {
            receipt[2] = esc + QStringLiteral("@") + receipt[2] + QString(QChar(7));
            receipt[4] += esc + QStringLiteral("!\x10}") + QString(QChar(12));
            receipt << esc + QStringLiteral(".13S}") + QString(QChar(0)) + QStringLiteral("FIM");
        }
    }
    QByteArray out;
    auto line = [&out](const QString &key, const QString &value) {
        out += (key + QLatin1String(" = ") + value).toLatin1() + "\r\n";
    };
    line(QStringLiteral("000-000"), kind);
    line(QStringLiteral("001-000"), id);
    // The value field is left out when the request had none, as an administrative request has
    // none.
    if (!cents.isEmpty())
        line(QStringLiteral("003-000"), cents);
    line(QStringLiteral("009-000"), QStringLiteral("0"));
    line(QStringLiteral("010-000"), tx->network);
    line(QStringLiteral("012-000"), tx->nsu);
    line(QStringLiteral("022-000"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    line(QStringLiteral("027-000"), tx->finalisation);
    // The count comes before the lines: three receipt lines give 028-000 = 3 and 029-001 to
    // 029-003, each quoted.
    line(QStringLiteral("028-000"), QString::number(receipt.size()));
    for (int i = 0; i < receipt.size(); ++i)
        line(QStringLiteral("029-%1").arg(i + 1, 3, 10, QLatin1Char('0')),
             QLatin1Char('"') + receipt.at(i) + QLatin1Char('"'));
    line(QStringLiteral("030-000"),
         controls ? QStringLiteral("APROVADA") + QString(QChar(27)) + QStringLiteral("}TRANSACAO")
                  : QStringLiteral("TRANSACAO APROVADA"));
    out += "999-999 = 0\r\n";
    return out;
}

QByteArray TefSimulator::refusal(const QString &kind, const QString &id, const QString &cents, bool lines) const
{
    QStringList receipt;
    if (lines)
        receipt << QStringLiteral("   TRANSACAO NAO AUTORIZADA") << QStringLiteral("REDE: ") + m_options.network
                << QStringLiteral("CARTAO: ************1234") << QStringLiteral("VALOR: R$ ") + valueText(cents)
                << QStringLiteral("MOTIVO: SALDO INSUFICIENTE");
    QByteArray out;
    auto line = [&out](const QString &key, const QString &value) {
        out += (key + QLatin1String(" = ") + value).toLatin1() + "\r\n";
    };
    line(QStringLiteral("000-000"), kind);
    line(QStringLiteral("001-000"), id);
    if (!cents.isEmpty())
        line(QStringLiteral("003-000"), cents);
    // A refusal carries status 05 and no NSU or finalisation, and it is never kept for settlement.
    line(QStringLiteral("009-000"), QStringLiteral("05"));
    line(QStringLiteral("010-000"), m_options.network);
    line(QStringLiteral("028-000"), QString::number(receipt.size()));
    for (int i = 0; i < receipt.size(); ++i)
        line(QStringLiteral("029-%1").arg(i + 1, 3, 10, QLatin1Char('0')),
             QLatin1Char('"') + receipt.at(i) + QLatin1Char('"'));
    line(QStringLiteral("030-000"), QStringLiteral("TRANSACAO NEGADA - SALDO INSUFICIENTE"));
    out += "999-999 = 0\r\n";
    return out;
}

void TefSimulator::transactionRequest(const QString &kind, const QString &id, const QString &cents)
{
    if (m_dead)
        return;
    const SimMode mode = m_current;
    auto remember = [this, kind](const Transaction &tx, bool lines) {
        // An administrative function without a receipt has nothing to confirm.
        if (kind == QLatin1String("ADM") && !lines)
            return;
        // Kept before the terminal can answer, so its CNF or NCN finds the transaction.
        m_transactions << tx;
        logEvent(QStringLiteral("aprovada"), tx);
    };
    switch (mode) {
    case SimMode::Refuse:
    case SimMode::RefuseWithLines: {
        writeAnswer(refusal(kind, id, cents, mode == SimMode::RefuseWithLines));
        Transaction tx;
        tx.kind = kind;
        tx.identification = id;
        tx.valueCents = cents;
        logEvent(QStringLiteral("recusada"), tx);
        break;
    }
    case SimMode::Garbled: {
        // These bytes do not form field lines; only the closing line is well formed.
        QByteArray junk("\x01\x02garbage \xff\xfe line\r\n??? = !!\r\n0000000000000000000000000\r\n");
        junk += QByteArray(64, '\x1b');
        junk += "\r\n999-999 = 0\r\n";
        writeAnswer(junk);
        Transaction tx;
        tx.kind = kind;
        tx.identification = id;
        logEvent(QStringLiteral("ilegivel"), tx);
        break;
    }
    case SimMode::Torn: {
        Transaction tx;
        const QByteArray whole = approval(kind, id, cents, &tx, true, false);
        remember(tx, true);
        // Half the answer goes straight to its final name, without a rename, so the terminal finds
        // an incomplete record; the whole one replaces it after lateMs, and only then is the
        // simulator free again.
        writeWhole(path(QStringLiteral("resp/IntPos.001")), whole.left(whole.size() / 2));
        QTimer::singleShot(m_options.lateMs, this, [this, whole]() {
            if (m_dead)
                return;
            writeWhole(path(QStringLiteral("resp/IntPos.001")), whole);
            m_busy = false;
        });
        return;
    }
    case SimMode::ForeignId: {
        Transaction stale;
        bool ok = false;
        const qulonglong n = id.trimmed().toULongLong(&ok);
        // The stale answer names the request's number plus 7: "0000000042" becomes "0000000049";
        // an identification that does not parse becomes "0000000007".
        const QString other = QStringLiteral("%1").arg(ok ? n + 7 : 7, 10, 10, QLatin1Char('0'));
        const QByteArray foreign = approval(kind, other, cents, &stale, true, false);
        // The counter is given back, so the real approval gets the NSU the stale one showed.
        --m_nextNsu; // the stale answer is not a transaction of ours
        logEvent(QStringLiteral("resposta-estranha"), stale);
        writeAnswer(foreign);
        auto waited = std::make_shared<int>(0);
        auto timer = new QTimer(this);
        timer->setInterval(std::max(1, m_options.pollMs));
        connect(timer, &QTimer::timeout, this, [this, timer, waited, kind, id, cents, remember]() {
            *waited += timer->interval();
            if (m_dead) {
                timer->deleteLater();
                return;
            }
            // Waits until the terminal deletes the stale answer or lateMs has passed, counted in
            // poll intervals, then writes the real approval.
            if (QFileInfo::exists(path(QStringLiteral("resp/IntPos.001"))) && *waited < m_options.lateMs)
                return;
            timer->stop();
            timer->deleteLater();
            Transaction tx;
            writeAnswer(approval(kind, id, cents, &tx, true, false));
            remember(tx, true);
            m_busy = false;
        });
        timer->start();
        return;
    }
    case SimMode::ApproveNoLines: {
        Transaction tx;
        writeAnswer(approval(kind, id, cents, &tx, false, false));
        remember(tx, false);
        break;
    }
    case SimMode::ControlChars: {
        Transaction tx;
        writeAnswer(approval(kind, id, cents, &tx, true, true));
        remember(tx, true);
        break;
    }
    case SimMode::DieAfterApproval: {
        Transaction tx;
        writeAnswer(approval(kind, id, cents, &tx, true, false));
        remember(tx, true);
        // Busy is cleared before dying; die stops the timer, removes the activity file and emits
        // died.
        m_busy = false;
        die();
        return;
    }
    default: {
        Transaction tx;
        writeAnswer(approval(kind, id, cents, &tx, true, false));
        remember(tx, true);
        break;
    }
    }
    // Reached only by the modes answered at once; torn, foreign-id and die-after-approval clear
    // busy themselves.
    m_busy = false;
}

void TefSimulator::settle(const QString &kind, const QString &id, const QString &nsu)
{
    const bool confirm = kind == QLatin1String("CNF");
    Transaction *found = nullptr;
    // The NSU decides when given; without one, the trimmed identification does. The last match in
    // the list is taken.
    for (Transaction &t : m_transactions)
        if ((!nsu.isEmpty() && t.nsu == nsu) || (nsu.isEmpty() && t.identification.trimmed() == id.trimmed()))
            found = &t;
    if (!found) {
        Transaction unknown;
        unknown.kind = kind;
        unknown.identification = id;
        unknown.nsu = nsu;
        // An unknown transaction counts as a conflict and changes no state.
        m_conflicts << QStringLiteral("%1 for unknown transaction %2").arg(kind, nsu);
        logEvent(QStringLiteral("desconhecida"), unknown);
        return;
    }
    Transaction &t = *found;
    QString event;
    if (confirm) {
        ++t.confirmations;
        // Only a pending transaction changes state; a repeat is counted, and the opposite
        // settlement afterwards is a conflict that leaves the state as it was.
        if (t.state == TxState::Pending) {
            t.state = TxState::Confirmed;
            event = QStringLiteral("confirmada");
        } else if (t.state == TxState::Confirmed) {
            event = QStringLiteral("confirmacao-repetida");
        } else {
            event = QStringLiteral("conflito-confirmada");
            m_conflicts << QStringLiteral("CNF after NCN for %1").arg(t.nsu);
        }
    } else {
        ++t.undos;
        if (t.state == TxState::Pending) {
            t.state = TxState::Undone;
            event = QStringLiteral("desfeita");
        } else if (t.state == TxState::Undone) {
            event = QStringLiteral("desfazimento-repetido");
        } else {
            event = QStringLiteral("conflito-desfeita");
            m_conflicts << QStringLiteral("NCN after CNF for %1").arg(t.nsu);
        }
    }
    logEvent(event, t);
}

void TefSimulator::logEvent(const QString &event, const Transaction &tx)
{
    QFile f(m_logPath);
    // A log that cannot be opened is skipped silently; the event is still applied in memory.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Eight fields: time, event, kind, trimmed identification, NSU, network, finalisation and
    // cents; readLog skips lines with fewer.
    const QString line = QStringList{QDateTime::currentDateTime().toString(Qt::ISODate),
                                     event,
                                     tx.kind,
                                     tx.identification.trimmed(),
                                     tx.nsu,
                                     tx.network,
                                     tx.finalisation,
                                     tx.valueCents}
                             .join(QLatin1Char(';'));
    f.write(line.toLatin1() + "\n");
}

QList<TefSimulator::Transaction> TefSimulator::readLog(const QString &path)
{
    QList<Transaction> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QStringList c = QString::fromLatin1(f.readLine()).trimmed().split(QLatin1Char(';'));
        if (c.size() < 8)
            continue;
        const QString &event = c.at(1);
        // Only approvals create transactions; refusals and unreadable or stale answers are not
        // replayed.
        if (event == QLatin1String("aprovada")) {
            Transaction t;
            t.kind = c.at(2);
            t.identification = c.at(3);
            t.nsu = c.at(4);
            t.network = c.at(5);
            t.finalisation = c.at(6);
            t.valueCents = c.at(7);
            out << t;
            continue;
        }
        // A settlement event applies to every approval with its NSU: names containing "confirma"
        // count as confirmations and those containing "desf" as undos, changing state only from
        // pending, as settle does.
        for (Transaction &t : out) {
            if (t.nsu != c.at(4) || t.nsu.isEmpty())
                continue;
            if (event.contains(QLatin1String("confirma"))) {
                ++t.confirmations;
                if (t.state == TxState::Pending)
                    t.state = TxState::Confirmed;
            } else if (event.contains(QLatin1String("desf"))) {
                ++t.undos;
                if (t.state == TxState::Pending)
                    t.state = TxState::Undone;
            }
        }
    }
    return out;
}

void TefSimulator::loadLog()
{
    m_transactions = readLog(m_logPath);
    // The counter never drops; an NSU that does not parse counts as 0.
    for (const Transaction &t : m_transactions)
        m_nextNsu = std::max(m_nextNsu, t.nsu.toInt() + 1);
}

} // namespace pdv::card::sim
