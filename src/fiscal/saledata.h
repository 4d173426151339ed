#pragma once

// What the closing sequences read from the database: the sale's work table
// (with the product's name and unit), the registered customer with the
// city, a card type's receipt rules, the back-office interest rate. Every
// value is bound; the work table's name is checked before it reaches SQL.

#include "fiscal/fiscalinputs.h"
#include "platform/result.h"

#include <QList>
#include <QString>

namespace pdv::data {
class Database;
}

namespace pdv::fiscal {

// A row of the work table that is not cancelled, in Item order.
struct WorkItem {
    FiscalItem item; // code = Produto, description = the work table's Nome
    QString productName; // Produto.Nome ("" when the product is gone)
    QString productUnit; // Produto.Unidade
};

struct CustomerRecord {
    qint64 code = 0;
    QString name;
    QString cpf;
    QString tipo; // "J" for a company
    QString rg;
    QString street; // Endereco
    QString district; // Bairro
    QString city; // Cidade.Cidade
    QString state; // Cidade.Estado
    QString phone; // Fone
    bool company() const { return tipo.trimmed().toUpper() == QLatin1String("J"); }
};

struct CardRule {
    double percent = 0; // Porcentagem
    double interest = 0; // Juros
};

Result<QList<WorkItem>> readWorkItems(data::Database &db, const QString &workTable);
// NotFound when there is no such customer.
Result<CustomerRecord> readCustomer(data::Database &db, qint64 code);
Result<QList<CardRule>> readCardRules(data::Database &db, qint64 card);
// Configuracoes_Vevizeruda.Juros (0 when the table or row is missing).
double readMonthlyInterest(data::Database &db);

} // namespace pdv::fiscal
