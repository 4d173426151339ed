#pragma once

// A database with the whole schema, two operators, two card types, a bill to
// pay, and helpers that open, move and close registers and insert what a
// recorded sale leaves in the register's ledger.

#include "cashregister/abertura.h"
#include "cashregister/fechamento.h"
#include "cashregister/movimento.h"

#include "schemadbtest.h"

namespace pdv::test {

class CaixaTest : public SchemaDbTest {
protected:
    void SetUp() override;

    static QDateTime quando(int h, int m, int s = 0) { return QDateTime(QDate(2007, 3, 6), QTime(h, m, s)); }

    cashregister::AlvoCaixa alvo(qint64 usuario = 1, bool multi = false, int terminal = 1) const
    {
        return cashregister::AlvoCaixa{terminal, multi, usuario};
    }

    // Opens the register of user 1 on terminal 1 with these values.
    qint64 abrir(const cashregister::Valores &valores, const QDateTime &agora = quando(8, 0));
    // A movement of one form on the open register.
    cashregister::Movimento mover(int operacao, int forma, double valor, const QString &motivo = QString(),
                                  const QDateTime &agora = quando(10, 0));

    // What a recorded sale leaves: the Venda row and one ledger row per payment.
    void venda(qint64 codigo, qint64 caixa, const QList<QPair<int, double>> &pagamentos, double troco = 0,
               qint64 cartao = 0);
    void ledger(qint64 caixa, const QString &tipo, int forma, double valor, qint64 cartao = 0);

    cashregister::PedidoFechamento fechamento(const cashregister::Valores &contados,
                                              const QDateTime &agora = quando(22, 0)) const;

    int contar(const QString &sql, const QVariantList &values = {});
    double somar(const QString &sql, const QVariantList &values = {});
    QString texto(const QString &sql, const QVariantList &values = {});
};

// Reads a whole file as text.
QString lerArquivo(const QString &path);

} // namespace pdv::test
