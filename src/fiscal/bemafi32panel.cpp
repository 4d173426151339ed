/*
 * Reads the BEMAFI32.INI driver file into three views kept in step: the raw lines, a tree of
 * sections with their parameter names, and a table of parameter-value pairs. open() picks the
 * first existing candidate and loads it. alterar() rewrites matching raw lines, saves the whole
 * file and reloads, so the tree and table follow the file on disk. informacao() reports file
 * details and checks the driver libraries beside the file. downloadMfd() does not use the file and
 * drives a BematechPrinter.
 */
#include "fiscal/bemafi32panel.h"

#include "fiscal/bematechprinter.h"
#include "fiscal/maintenance.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace pdv::fiscal {

namespace {

QString parameterOf(const QString &line)
{
    // Returns the text before the first '=' without trimming, or an empty string when there is no
    // '=', so lines without '=' are never rewritten.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

} // namespace

Result<Bemafi32Panel> Bemafi32Panel::open(const QStringList &candidates)
{
    const QString path = firstExisting(candidates);
    if (path.isEmpty())
        return Error::of(QStringLiteral("arquivo BEMAFI32.INI não encontrado"), Error::Kind::NotFound);
    Bemafi32Panel p;
    p.m_path = path;
    // A file that exists but cannot be read makes open() fail with load()'s error, instead of
    // returning an empty panel.
    if (Status s = p.load(); !s.ok())
        return s.error();
    return p;
}

Status Bemafi32Panel::load()
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return Error::of(f.errorString() + QStringLiteral(" - ") + QString::number(int(f.error())));
    // Bytes are read as Latin-1 and split on LF. A final newline would leave one empty entry,
    // which is dropped so that saving does not add a blank line each time.
    m_lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    // Files with CR LF leave a CR on each line; chopping it keeps values and the rewritten file
    // free of stray CRs.
    for (QString &l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // Both views are rebuilt from scratch, so the reload after alterar() does not duplicate
    // entries.
    m_tree.clear();
    m_rows.clear();
    for (const QString &raw : m_lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[Driver]" opens a section named "Driver", and each later parameter goes into it.
            m_tree.append(Section{line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString parameter = line.left(eq).trimmed();
        // A parameter that comes before the first section header goes into an unnamed section
        // created here.
        if (m_tree.isEmpty())
            m_tree.append(Section{});
        m_tree.last().parameters << parameter;
        // The value is everything after the first '=', with leading spaces kept: "Porta= COM1"
        // gives " COM1".
        m_rows.append(Row{parameter, line.mid(eq + 1)});
    }
    return success();
}

QString Bemafi32Panel::informacao() const
{
    const QFileInfo info(m_path);
    QStringList lines;
    lines << QStringLiteral("Local: ") + m_path.toUpper();
    lines << QStringLiteral("Data do Arquivo: ") + info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString fourth = m_lines.size() >= 4 ? m_lines.at(3) : QString();
    // The fourth raw line loses three characters at the start and two at the end, so a
    // 20-character line keeps its characters 3 to 17. With fewer than four lines, this item is an
    // empty line.
    lines << fourth.mid(3, std::max<qsizetype>(0, fourth.size() - 5)).trimmed();
    lines << QString(20, QLatin1Char(' ')) + QStringLiteral("DLL's necessárias:");
    const QString folder = info.absolutePath() + QLatin1Char('/');
    // The libraries are looked up by lowercase name in the INI file's own folder; the main one is
    // then graded by its modification date.
    const QFileInfo fi(folder + QStringLiteral("bemafi32.dll"));
    if (!fi.exists())
        lines << QStringLiteral("BEMAFI32.DLL ---> ERRO");
    else if (fi.lastModified().date() >= QDate(2007, 7, 1))
        lines << QStringLiteral("BEMAFI32.DLL ---> OK (SUPORTE AO RFD: OK)");
    else
        lines << QStringLiteral("BEMAFI32.DLL ---> OK (AVISO: SEM SUPORTE AO RFD !)");
    lines << (QFileInfo::exists(folder + QStringLiteral("bemamfd.dll")) ? QStringLiteral("BemaMFD.DLL ---> OK")
                                                                        : QStringLiteral("BemaMFD.DLL ---> ERRO"));
    lines << (QFileInfo::exists(folder + QStringLiteral("bemamfd2.dll")) ? QStringLiteral("BemaMFD2.DLL ---> OK")
                                                                         : QStringLiteral("BemaMFD2.DLL ---> ERRO"));
    return lines.join(QStringLiteral("\r\n"));
}

QString Bemafi32Panel::valor(const QString &parameter) const
{
    // Scans in file order. With no match the result is an empty string, the same as an empty
    // value.
    for (const Row &r : m_rows)
        if (r.parameter.compare(parameter, Qt::CaseInsensitive) == 0)
            return r.value;
    return QString();
}

Status Bemafi32Panel::alterar(const QString &parameter, const QString &value)
{
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return Error::of(QStringLiteral("O valor não pode ter quebra de linha."), Error::Kind::Refused);
    // The edit works on a copy, so m_lines stays as it was if saving fails.
    QStringList out = m_lines;
    for (QString &l : out)
        if (!parameterOf(l).isEmpty() && parameterOf(l).compare(parameter, Qt::CaseInsensitive) == 0)
            l = parameter + QLatin1Char('=') + value;
    // QSaveFile writes to a temporary file and replaces the INI only on commit(), so a failed
    // write leaves the old file intact.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return Error::of(f.errorString() + QStringLiteral(" - ") + QString::number(int(f.error())));
    // Lines are joined with CR LF, end with one, and are stored as Latin-1, which matches how
    // load() reads them.
    f.write(out.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    if (!f.commit())
        return Error::of(f.errorString() + QStringLiteral(" - ") + QString::number(int(f.error())));
    // Reloading refreshes the tree and table; a rewritten line carries the parameter spelled as
    // the caller gave it.
    return load();
}

FiscalResult Bemafi32Panel::downloadMfd(BematechPrinter &printer, const QString &folder)
{
    // An empty folder is reported as unavailable without calling the printer.
    if (folder.isEmpty())
        return FiscalResult::unavailable();
    // A slash is added only when missing, so "/tmp" and "/tmp/" both give "/tmp/Download.MFD".
    const QString file =
        folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral("Download.MFD");
    // The library result goes through check(), so a failed download comes back with the printer's
    // status text.
    return printer.check(printer.lib().Bematech_FI_DownloadMFD(file, QStringLiteral("1"), QStringLiteral("280907"),
                                                               QStringLiteral("280907"), QStringLiteral("1")));
}

} // namespace pdv::fiscal
