#pragma once

#include "data/linhaspagamento.h"

#include <QString>
#include <QStringList>

namespace pdv::card {

// How a card receipt is printed: as a voucher linked to the sale's fiscal
// coupon ("CV") or as a managerial report ("RG": receivables and the
// administrative functions; also any receipt on a text printer).
enum class ReceiptKind { LinkedVoucher, ManagerialReport };

// One card receipt to print: the client's lines (one copy, no control
// characters) and how many copies.
struct CardReceipt {
    ReceiptKind kind = ReceiptKind::LinkedVoucher;
    QStringList lines;
    int copies = 2;
    QString identification; // the transaction's identification (the coupon number on Bematech)
    QString valueText; // the card value "#,###,##0.00", for opening the linked voucher
    QString paymentForm = data::kFormaCartaoTef; // the coupon's payment the voucher is linked to

    // Every line to print, copies in order. Between two copies the
    // separator; an empty client line prints as `emptyLine`.
    QStringList printLines(const QStringList &separator, const QString &emptyLine) const;

    // Bematech's separator: the tear-off line with three lines of one space
    // before it and two after (the copy's last line break, then " ", " ").
    static QStringList tearOffSeparator();
    // Bematech also feeds one line of one space after the last copy.
    static QStringList tearOffTrailer() { return {QStringLiteral(" ")}; }
    // Daruma, Schalter, text printers: five lines of one space.
    static QStringList blankSeparator();
    static inline const QString kTearOff = QStringLiteral("----------- DESTAQUE AQUI -----------");
};

// What a printing attempt gave.
struct ReceiptPrintResult {
    bool printed = false;
    // The printer already asked the operator to retry and was told no: the
    // card flow does not ask again.
    bool operatorGaveUp = false;
    QString reason;

    static ReceiptPrintResult ok() { return {true, false, {}}; }
    static ReceiptPrintResult failed(QString why, bool gaveUp = false) { return {false, gaveUp, std::move(why)}; }
};

// Prints card receipts. The payment screen hands in the one of its printer:
// on a fiscal printer a linked voucher or a managerial report (the fiscal
// printer's Imprimir_Vinculado / Imprimir_Gerencial), otherwise the text
// printer of the sale document. A printer that fails without asking the
// operator lets the card flow ask "A impressora não está respondendo.
// Deseja tentar novamente?"; giving up undoes the card.
class CardReceiptPrinter {
public:
    virtual ~CardReceiptPrinter() = default;
    virtual ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) = 0;
};

} // namespace pdv::card
