#pragma once

#include "data/database.h"
#include "platform/clock.h"
#include "platform/result.h"

#include <QStringList>

namespace pdv::admin {

struct DemoLogin {
    QString abbreviation;
    QString password;
    QString role;
};

struct DemoReport {
    int products = 0;
    int customers = 0;
    QList<DemoLogin> logins;
    QString customerWithPassword; // "code (name)": the credit sale asks for her password
    QString customerPassword;
};

// The fiscal printer model the demo's terminal uses (driving the emulated
// printer, whose tape is the ECF_Fita file).
inline constexpr const char *kDemoFiscalModel = "Bematech";

// Fills an empty database (schema already made) with a small shop: users
// with and without rights, about fifty products with bar codes (weighed
// goods, one sold by formula, one inactive, one on offer), price lists,
// stock, customers with credit limits and open receivables (one with a
// password for credit sales), payment plans and cards, and sets up the
// terminal's configuration row as a supermarket's till on its fiscal
// printer. Refuses a database that already has products or users; one
// transaction, so nothing is half-written.
Result<DemoReport> fillDemo(data::Database &db, int terminal, const Clock &clock);

// The shop's receipt heading ("imp_cabe.cfg": name, address, CNPJ) and
// footer ("imp_roda.cfg"), as the demo writes them.
QStringList demoReceiptHeading();
QStringList demoReceiptFooter();
// Writes both files into `folder` (the terminal's PathBanco); a file the
// folder already holds is kept. The paths written.
Result<QStringList> writeDemoReceiptFiles(const QString &folder);

} // namespace pdv::admin
