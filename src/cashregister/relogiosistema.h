#pragma once

// The date of the register opening in words, and the request to set the
// computer's clock.

#include "platform/result.h"

#include <QDateTime>
#include <QString>

namespace pdv::cashregister {

// "terça-feira, 6 de março de 2007": weekday, day, month and year in
// Portuguese words, whatever the machine's locale.
QString DataHora(const QDate &data);

// The computer's clock. The program never runs privileged to set it: it asks
// the system's time service, and the system's policy decides.
class RelogioSistema {
public:
    virtual ~RelogioSistema() = default;
    // On refusal the error carries the service's exit code and its words.
    virtual Status definir(const QDateTime &quando) = 0;
};

// Asks systemd's time-date service through `timedatectl set-time`, waiting
// at most `limiteMs` for its answer.
class RelogioTimedatectl final : public RelogioSistema {
public:
    explicit RelogioTimedatectl(int limiteMs = 15000, QString programa = QStringLiteral("timedatectl"))
        : m_limiteMs(limiteMs), m_programa(std::move(programa))
    {
    }
    Status definir(const QDateTime &quando) override;

private:
    int m_limiteMs;
    QString m_programa;
};

} // namespace pdv::cashregister
