/*
 * Gives each fiscal printer model a fixed Capabilities record and turns tax codes into the form
 * each model expects. capabilitiesOf returns references to file-scope constants that are built
 * once, so a caller can keep the reference. taxCodeFor trims the code and compares it in upper
 * case, but a code it passes through keeps its original case. reprintTaxCodeFor does the same for
 * reprinted coupons. It has its own rules for the Bematech, Daruma and Elgin Térmica models and
 * hands every other model to taxCodeFor.
 */
#include "fiscal/capabilities.h"

#include <QRegularExpression>

namespace pdv::fiscal {

namespace {

// The BEMAFI32 models: the older one also waits after opening the reprinted
// coupon and is reset after an undone card.
Capabilities bematech(bool thermal)
{
    // Fields not named here keep the Capabilities defaults. The thermal model gets no pause after
    // opening the reprint (0 against 4000 ms) and no reset after an undone card.
    return {
        .couponIdentifiesCard = true,
        .couponNumberRequired = true,
        .resetAfterCardUndone = !thermal,
        .cardReceipt = CardReceiptRoutine::Bematech,
        .tearOffBetweenCopies = true,
        .controlPanel = true,
        .managerialReports = true,
        .drawer = true,
        .reprint = {.supported = true,
                    .pauseAfterOpeningMs = thermal ? 0 : 4000,
                    .afterItemError = AfterItemError::NextItem,
                    .itemizedPayments = true,
                    .footer = ReprintFooter::CustomerDetails},
    };
}

// All defaults. It is returned for None and for any value the switch does not list.
const Capabilities kNone;
const Capabilities kBematech = bematech(false);
const Capabilities kBematechTermica = bematech(true);
const Capabilities kDaruma{
    .pauseAfterOpeningMs = 250,
    .pauseAfterCancelMs = 2000,
    .couponIdentifiesCard = true,
    .cardReceipt = CardReceiptRoutine::Daruma,
    .reprint = {.supported = true, .pauseAfterItemMs = 200, .footer = ReprintFooter::SaleAndCustomer},
};
const Capabilities kElginTermica{
    .cardReceipt = CardReceiptRoutine::OwnOperations,
    .reprint = {.supported = true,
                .subtotalOnlyWhenAdjusted = true,
                .defaultUnit = QStringLiteral("UN"),
                .footer = ReprintFooter::SaleAndSeller},
};
// Elgin and Digiarte share this record.
const Capabilities kEcf32m{.cardReceipt = CardReceiptRoutine::OwnOperations};
const Capabilities kSchalter{.cardReceipt = CardReceiptRoutine::Dll32phi};
const Capabilities kSweda{
    .cardReceipt = CardReceiptRoutine::Sweda,
    .drawer = true,
    .reprint = {.supported = true,
                .surchargeOnSubtotal = false,
                .singlePaymentForm = QStringLiteral("01"),
                .footer = ReprintFooter::SaleNumberOnly},
};
const Capabilities kCorisco{
    .cardReceipt = CardReceiptRoutine::OwnOperations,
    .reprint = {.supported = true, .payments = false},
};

} // namespace

const Capabilities &capabilitiesOf(FiscalModel model)
{
    switch (model) {
    case FiscalModel::None:
        return kNone;
    case FiscalModel::Bematech:
        return kBematech;
    case FiscalModel::BematechTermica:
        return kBematechTermica;
    case FiscalModel::Daruma:
        return kDaruma;
    case FiscalModel::ElginTermica:
        return kElginTermica;
    case FiscalModel::Elgin:
    case FiscalModel::Digiarte:
        return kEcf32m;
    case FiscalModel::Schalter:
        return kSchalter;
    case FiscalModel::Sweda:
        return kSweda;
    case FiscalModel::Corisco:
        return kCorisco;
    }
    // Reached only when the model holds a value outside the listed enum cases.
    return kNone;
}

const Capabilities &capabilitiesOf(const QString &modelSetting)
{
    // Only the model part of what fiscalModelOf parses from the setting is used.
    return capabilitiesOf(fiscalModelOf(modelSetting).model);
}

QString taxCodeFor(FiscalModel model, const QString &tax)
{
    const QString t = tax.trimmed();
    const QString u = t.toUpper();
    // Exempt means blank, "I" or "II". Sweda and Elgin Térmica rely on it.
    const bool isento = u.isEmpty() || u == QLatin1String("I") || u == QLatin1String("II");
    switch (model) {
    case FiscalModel::Bematech:
    case FiscalModel::BematechTermica:
        return (u.isEmpty() || u.contains(QLatin1Char('I'))) ? QStringLiteral("I1") : t;
    case FiscalModel::Sweda:
        return isento ? QStringLiteral("I") : t;
    case FiscalModel::Elgin: {
        static const QRegularExpression aliquota(QStringLiteral("^[0-9]+$"));
        if (u.isEmpty())
            return QStringLiteral("I00");
        if (aliquota.match(u).hasMatch())
            return QStringLiteral("T%1").arg(u.toInt(), 2, 10, QLatin1Char('0'));
        // Otherwise the first letter decides. A code starting with any other letter is returned in
        // upper case.
        switch (u.at(0).unicode()) {
        case 'I':
            return QStringLiteral("I00");
        case 'F':
            return QStringLiteral("F00");
        case 'N':
            return QStringLiteral("N00");
        default:
            return u;
        }
    }
    case FiscalModel::ElginTermica:
        // At registration "N" also maps to "-3", the same as exempt.
        if (isento || u == QLatin1String("N"))
            return QStringLiteral("-3");
        if (u == QLatin1String("F"))
            return QStringLiteral("-2");
        return t;
    case FiscalModel::Schalter:
        return u.isEmpty() ? QStringLiteral("00") : t;
    case FiscalModel::Daruma:
        // "I" becomes "II" and blank becomes "I". "II" and any other code pass through unchanged.
        if (u == QLatin1String("I"))
            return QStringLiteral("II");
        return u.isEmpty() ? QStringLiteral("I") : t;
    case FiscalModel::None:
    case FiscalModel::Digiarte:
    case FiscalModel::Corisco:
        // These models return the trimmed code unchanged.
        break;
    }
    return t;
}

QString reprintTaxCodeFor(FiscalModel model, const QString &tax)
{
    const QString t = tax.trimmed();
    const QString u = t.toUpper();
    switch (model) {
    case FiscalModel::Bematech:
    case FiscalModel::BematechTermica:
        // Unlike at registration, any code of one character also becomes "I1", so "F" or "N" gives
        // "I1".
        return (u.size() <= 1 || u.contains(QLatin1Char('I'))) ? QStringLiteral("I1") : t;
    case FiscalModel::Daruma:
        // Blank gives "II" here, where taxCodeFor gives "I".
        return (u.isEmpty() || u == QLatin1String("I")) ? QStringLiteral("II") : t;
    case FiscalModel::ElginTermica:
        if (u.isEmpty() || u == QLatin1String("I"))
            return QStringLiteral("-3");
        if (u == QLatin1String("F"))
            return QStringLiteral("-2");
        // "N" gives "-4" on reprint but "-3" at registration. Codes not matched here are returned
        // in upper case.
        if (u == QLatin1String("N"))
            return QStringLiteral("-4");
        return u;
    default:
        // Every other model uses the registration rules.
        return taxCodeFor(model, t);
    }
}

} // namespace pdv::fiscal
