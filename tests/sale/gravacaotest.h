#pragma once

// A database with the schema, an open register on terminal 1, a few
// products with stock, and the sale's work table; helpers to ring items up,
// record the sale and read back what was written.

#include "platform/clock.h"
#include "sale/gravacao.h"
#include "sale/tabelavenda.h"
#include "shell/tabelastrabalho.h"

#include "fixedclock.h"

#include "schemadbtest.h"

#include <QTemporaryDir>

namespace pdv::test {

class GravacaoTest : public SchemaDbTest {
protected:
    void SetUp() override;

    // Appends a row to the work table (item numbers as the sale screen gives them).
    void item(qint64 produto, double quantidade, double unitario, qint64 atendimento = 0);
    void cancelarItem(int item);

    // A sale of terminal 1 with the work table's rows and a payment of `pago`
    // in cash against `total`.
    sale::VendaParaGravar vendaDinheiro(double total, double pago);

    Result<sale::VendaGravada> gravar(sale::VendaParaGravar &venda);

    qint64 contar(const QString &tabela);
    double numero(const QString &sql, const QVariantList &valores = {});

    shell::TabelasTrabalho tabelas;
    std::unique_ptr<sale::TabelaVenda> trabalho;
    FixedClock clock{QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30))};
    sale::ConfigGravacao cfg;
    QTemporaryDir pasta;

    QDate hoje() const { return clock.today(); }
};

} // namespace pdv::test
