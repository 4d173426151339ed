#pragma once

// A terminal of a clothing shop with its register open, a few products in
// stock and two earlier sales (1001 live, 1002 cancelled), for the exchange
// rules and screens.

#include "shell/terminaltest.h"

#include <QPair>

namespace pdv::test {

class TrocaTest : public TerminalTest {
protected:
    void SetUp() override;

    // Columns of this terminal's configuration row, then the row loaded.
    void configurar(const QList<QPair<QString, QString>> &valores);
    double estoque(qint64 produto);
    double numero(const QString &sql, const QVariantList &valores = {});
    QString texto(const QString &sql, const QVariantList &valores = {});
};

} // namespace pdv::test
