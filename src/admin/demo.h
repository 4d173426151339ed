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

// Fills an empty database (schema already made) with a small shop: users
// with and without rights, about fifty products with bar codes (weighed
// goods, one sold by formula, one inactive, one on offer), price lists,
// stock, customers with credit limits and open receivables (one with a
// password for credit sales), payment plans and cards. Refuses a database
// that already has products or users; one transaction, so nothing is
// half-written.
Result<DemoReport> fillDemo(data::Database &db, int terminal, const Clock &clock);

} // namespace pdv::admin
