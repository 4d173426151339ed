/*
 * Spells a date as Portuguese weekday, day, month and year from fixed tables, independent of the
 * locale. It also sets the system clock by running the time service's command line with a
 * deadline, turning a failure to start, a timeout or a non-zero exit into an error of its own
 * kind.
 */
#include "cashregister/relogiosistema.h"

#include <QProcess>

namespace pdv::cashregister {

QString DataHora(const QDate &data)
{
    // Indexed by dayOfWeek() - 1: Qt numbers Monday 1 through Sunday 7, so Monday is the first
    // entry.
    static const char *const dias[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                       "sexta-feira",   "sábado",      "domingo"};
    static const char *const meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // An invalid date has dayOfWeek() 0 and month() 0, which would index before both tables; it
    // gives an empty string instead.
    if (!data.isValid())
        return QString();
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(dias[data.dayOfWeek() - 1]))
        .arg(data.day())
        .arg(QString::fromUtf8(meses[data.month() - 1]))
        .arg(data.year());
}

Status RelogioTimedatectl::definir(const QDateTime &quando)
{
    QProcess processo;
    // The channels are merged so that the text read after exit holds the service's error messages
    // as well as its output.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(m_programa,
                   {QStringLiteral("--no-ask-password"), QStringLiteral("set-time"),
                    quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    // The code is the QProcess error plus one, so even FailedToStart, which is 0, gives a non-zero
    // code.
    if (!processo.waitForStarted(m_limiteMs))
        return Error::of(processo.errorString(), Error::Kind::Device, int(processo.error()) + 1);
    if (!processo.waitForFinished(m_limiteMs)) {
        // The process is killed so it does not outlive the call; the short wait lets it finish.
        processo.kill();
        processo.waitForFinished(1000);
        return Error::of(QStringLiteral("O serviço de data e hora não respondeu."), Error::Kind::Timeout, -1);
    }
    const QString saida = QString::fromLocal8Bit(processo.readAll()).trimmed();
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return Error::of(saida.isEmpty() ? processo.errorString() : saida, Error::Kind::Refused,
                         processo.exitCode() ? processo.exitCode() : -1);
    return success();
}

} // namespace pdv::cashregister
