#pragma once

// A terminal with a customer, her open receivables and the back office's
// interest settings, for the collection's rules and screen.

#include "shell/terminaltest.h"

#include <QDate>
#include <QPair>

namespace pdv::test {

class ContasTest : public TerminalTest {
protected:
    void SetUp() override;

    // Columns of this terminal's configuration row, then the row loaded.
    void configurar(const QList<QPair<QString, QString>> &valores);
    void cliente(qint64 codigo, const QString &nome, const QVariant &pontos = {});
    void conta(qint64 codigo, qint64 cliente, const QVariant &venda, const QDate &emissao, const QDate &vencimento,
               double valor, int parcela = 1);
    void juros(double mensal, double carencia);
    void abrirCaixa(qint64 caixa = 7);
    // Interest of 3 % a month after 5 days of grace, and customer 55 with
    // three installments on 10/03/2026: 11 three days late (in grace), 12
    // ten days late (1,00 of interest), 13 not yet due.
    void tresParcelas(const QString &nome);
    // Every table the collection writes, as text: the same before and after
    // a refused collection.
    QStringList escrito();

    QDate hoje() const { return clock.today(); }
};

} // namespace pdv::test
