#pragma once

#include "shell/permissions.h"

#include <QStringList>

namespace pdv::test {

// A supervisor dialog that answers from a queue (empty: abandoned).
class ScriptedSupervisor final : public shell::SupervisorPrompt {
public:
    QString pedirSupervisor(const QString &legenda) override
    {
        legendas << legenda;
        return respostas.isEmpty() ? QString() : respostas.takeFirst();
    }
    QStringList respostas;
    QStringList legendas;
};

} // namespace pdv::test
