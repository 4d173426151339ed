#pragma once

// What the program around the fiscal printer must know of each model: the
// waits its library needs, the card receipt routine, what the last sale's
// reprint sends... Screens and services ask these instead of comparing model
// names, so a model is described here and nowhere else.
//
//     const fiscal::Capabilities &caps = printer.capabilities();
//     if (caps.pauseAfterOpeningMs > 0) waiter.waitMs(caps.pauseAfterOpeningMs);
//
// or, from the setting alone: fiscal::capabilitiesOf(config.Impressora_Fiscal()).
// The setting "<< Nenhuma >>", "Sigtron" and any unknown text have none.

#include "fiscal/fiscalmodel.h"

#include <QString>

namespace pdv::fiscal {

// The routine a model's card receipts are printed with.
enum class CardReceiptRoutine {
    None, // no driver: the text printer prints them
    Bematech, // BEMAFI32's linked voucher or managerial report
    Daruma, // Daruma32's voucher calls
    Sweda, // the command strings
    Dll32phi, // dll32phi's documents, in every card window
    OwnOperations, // the model's own voucher operations; the window of a
                   // receivable has no routine for them
};

// What the last sale's reprint does when the printer refuses an item.
enum class AfterItemError {
    CancelCoupon, // the coupon is cancelled and the reprint fails
    NextItem, // the refusal is listed and the next item goes on
};

// The lines the last sale's reprint puts above the configured footer.
enum class ReprintFooter {
    ConfiguredOnly, // the configured footer alone
    SaleAndCustomer, // sale code, customer code and name
    SaleAndSeller, // sale code, seller (when configured)
    CustomerDetails, // sale code (when configured), customer's document, address, phone
    SaleNumberOnly, // the sale's number, no configured footer
};

// The last sale printed as a fiscal coupon afterwards (F12).
struct ReprintCapabilities {
    bool supported = false;
    int pauseAfterOpeningMs = 0;
    int pauseAfterItemMs = 0;
    AfterItemError afterItemError = AfterItemError::CancelCoupon;
    // False: the coupon closes right after the items (no subtotal, no payments).
    bool payments = true;
    // The subtotal step only when the sale had a surcharge or a discount.
    bool subtotalOnlyWhenAdjusted = false;
    // False: the subtotal step always sends the discount, never a surcharge.
    bool surchargeOnSubtotal = true;
    // Not empty: the whole total paid in one line of this payment form.
    QString singlePaymentForm{};
    // Each card receipt and installment on a payment line of its own, when
    // Discriminar_Pagamentos is on.
    bool itemizedPayments = false;
    // The unit sent for an item whose product has none.
    QString defaultUnit{};
    ReprintFooter footer = ReprintFooter::ConfiguredOnly;
};

struct Capabilities {
    // --- a sale printed item by item ---------------------------------------
    // After the coupon opened at the first item.
    int pauseAfterOpeningMs = 0;
    // After the coupon of the sale on screen was cancelled.
    int pauseAfterCancelMs = 0;

    // --- card payments -------------------------------------------------------
    // The coupon number identifies a card transaction (else a random number).
    bool couponIdentifiesCard = false;
    // A coupon number the printer cannot give stops the card payment.
    bool couponNumberRequired = false;
    // The printer is reset after a card transaction was undone.
    bool resetAfterCardUndone = false;
    CardReceiptRoutine cardReceipt = CardReceiptRoutine::None;
    // The receipt's copies separated by the tear-off line (else blank lines).
    bool tearOffBetweenCopies = false;

    // --- the printer's own commands and reports ------------------------------
    // The maker's control panel, its configuration buttons (daylight saving,
    // one-line sale) and the Z reduction caption that names the fiscal file.
    bool controlPanel = false;
    // The register's papers and the day's fuel report printed as managerial
    // reports on the fiscal printer.
    bool managerialReports = false;
    // A drawer wired to the printer ("ECF" drawer) opens through it.
    bool drawer = false;

    ReprintCapabilities reprint{};
};

const Capabilities &capabilitiesOf(FiscalModel model);
// The capabilities of the model the setting names (in any case).
const Capabilities &capabilitiesOf(const QString &modelSetting);

// The tax code an item is sent with, from the product's Taxa_Tributaria.
QString taxCodeFor(FiscalModel model, const QString &tax);
// The tax code the last sale's reprint sends (its own table on some models).
QString reprintTaxCodeFor(FiscalModel model, const QString &tax);

} // namespace pdv::fiscal
