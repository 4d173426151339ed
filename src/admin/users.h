#pragma once

#include "data/database.h"
#include "platform/result.h"

namespace pdv::admin {

struct NewUser {
    qint64 code = 0;
    QString abbreviation; // stored upper-case
    QString password; // six digits, stored as a hash
    QString name;
    bool dismissed = false;
};

// Whether a password is what the login screen accepts: six digits.
bool isSixDigitPassword(const QString &password);

// The hash stored for a six-digit password: operators' and customers'
// passwords alike are never kept in clear. Anything but six digits is refused.
Result<QString> hashSixDigitPassword(const QString &password);

// Adds an operator. The code and the abbreviation must both be new.
Status addUser(data::Database &db, const NewUser &user);

// Gives the user of that abbreviation (any case) a new password.
Status changePassword(data::Database &db, const QString &abbreviation, const QString &password);

// Gives the customer of that code the password the credit sale asks for.
Status changeCustomerPassword(data::Database &db, qint64 code, const QString &password);

} // namespace pdv::admin
