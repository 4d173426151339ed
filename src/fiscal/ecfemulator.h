#pragma once

// The emulated fiscal printer (ECF). Every per-model stand-in library drives
// one of these, so the sale, the maintenance commands and the tests all meet
// the same fiscal rules whatever model is configured.
//
// What it keeps, as a real ECF does:
//   - counters: COO (every document opened), CRZ (Z reductions), X readings,
//     the grand total GT;
//   - the day's totals per tax code and per payment form, cancellations,
//     discounts, surcharges, withdrawals and supplies;
//   - the open document: a fiscal coupon (items -> totalised -> paying ->
//     paid), a linked voucher (tied to a form the last coupon used) or a
//     managerial report;
//   - the Z records of the fiscal memory, with the day lock: after today's
//     Z no fiscal document is issued until tomorrow, and a day with movement
//     must be reduced before a coupon of a later day is opened.
// It refuses what a fiscal printer refuses (an item with no coupon open, a
// close of an unpaid coupon, a second Z on the same day, a voucher tied to a
// form the coupon did not use...), and a refused command changes nothing.
//
// The state is saved to a small JSON file after every change, so a coupon
// left open survives a restart of the program. What the printer prints is
// appended to a tape text file: one block per document, deterministic (the
// date and time come from the injected clock), so tests and people can read
// it.
//
// Failures on demand for tests and demos: no answer (printer off or cable
// out), paper out or low, a garbled line (NAK). A stand-in library can also
// answer a given code of its own without reaching the printer.

#include "platform/clock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace pdv::fiscal {

enum class EcfError {
    None,
    NoAnswer, // off, or the line is dead: nothing happened
    Nak, // the command arrived garbled: nothing happened
    PaperOut, // end of paper: nothing printed
    InvalidParameter, // a field the printer cannot read
    TaxNotProgrammed, // a tax code the printer does not know
    CouponOpen, // a fiscal coupon is open and blocks this command
    DocumentOpen, // another document (voucher, report) is open
    NoDocument, // the command needs an open document of its kind
    WrongPhase, // the coupon is not at the step this command belongs to
    NotPaid, // closing a coupon whose payments do not reach the total
    CancelNotAllowed, // nothing that may still be cancelled
    VoucherRefused, // no payment of that form on the last coupon (or too little)
    DayClosed, // today's Z reduction was already issued
    ZPending, // a previous day's movement still waits for its Z
};

// What the printer answers to one command.
struct EcfReply {
    EcfError error = EcfError::None;
    bool paperLow = false;
    qint64 number = 0; // COO of the document a command opened, readings
    bool ok() const { return error == EcfError::None; }
};

// A short Portuguese description of an error, for the operator.
QString ecfErrorText(EcfError error);

class EcfEmulator {
public:
    enum class Paper { Ok, Low, Out };
    enum class DocKind { None, Coupon, Voucher, Report };
    enum class Phase { Items, Totalised, Paying, Paid };

    struct Item {
        int number = 0;
        QString code;
        QString description;
        double quantity = 0;
        double unitPrice = 0;
        QString tax; // canonical: "I", "F", "N" or "Tnn"
        QString unit;
        double total = 0;
        bool cancelled = false;
    };
    struct Payment {
        QString form;
        double value = 0;
    };
    struct ZRecord {
        int crz = 0;
        int coo = 0;
        QDate movementDate;
        QDateTime issuedAt;
        double dayGross = 0; // sold in the day, before cancellations
        double dayNet = 0; // after cancellations and discounts
        double grandTotal = 0; // GT after the reduction
    };
    struct LastCoupon {
        int coo = 0;
        bool closed = false;
        bool cancelled = false;
        double total = 0;
        QList<Payment> payments;
        QMap<QString, double> byTax;
    };

    // `stateFile` and `tapeFile` may be empty (kept in memory only).
    EcfEmulator(const Clock &clock, QString stateFile, QString tapeFile);

    // --- fiscal coupon ---
    EcfReply openCoupon(const QString &customerDoc = QString(), const QString &customerName = QString(),
                        const QString &customerAddress = QString());
    EcfReply sellItem(const QString &code, const QString &description, double quantity, double unitPrice,
                      const QString &tax, const QString &unit);
    EcfReply cancelItem(int number);
    EcfReply cancelLastItem();
    // Cancels the open coupon, or else the last coupon while nothing was
    // issued after it; refused otherwise.
    EcfReply cancelCoupon();
    // Surcharge ('A') or discount ('D') on the subtotal, as a value or as a
    // percentage; ends the item phase. Refused when the discount reaches
    // the subtotal.
    EcfReply totalise(QChar kind, double amount, bool percent = false);
    // A payment; totalises first (without adjustment) when the coupon is
    // still taking items, as the printers do. A zero payment is accepted and
    // records nothing.
    EcfReply pay(const QString &form, double value);
    EcfReply closeCoupon(const QString &footer);

    // --- other documents ---
    EcfReply openVoucher(const QString &form, double value, int coo);
    // A free line on the open voucher or report, or in the message area of a
    // coupon whose payments began.
    EcfReply printLine(const QString &text);
    EcfReply closeVoucher();
    EcfReply reportLine(const QString &text); // opens the report when none is open
    EcfReply closeReport();
    EcfReply withdrawal(double value); // sangria
    EcfReply supply(double value, const QString &form); // suprimento
    EcfReply readingX();
    EcfReply reductionZ();
    EcfReply fiscalMemoryReading(const QDate &from, const QDate &to);
    EcfReply printCheque(const QString &bank, double value, const QString &payee, const QString &city,
                         const QDate &date);
    EcfReply openDrawer();
    EcfReply setTefMode(bool on);
    EcfReply toggleDaylightSaving();
    EcfReply setOneLineMode(bool on);
    // Copies the printed tape to a file (the MFD download of thermal models).
    EcfReply downloadTape(const QString &path);
    // Asks the printer whether it answers (changes nothing).
    EcfReply ping();

    // --- readings (no state change) ---
    int coo() const { return m_coo; }
    int crz() const { return m_crz; }
    int xReadings() const { return m_xCount; }
    double grandTotal() const { return m_gt; }
    DocKind documentKind() const { return m_doc; }
    Phase phase() const { return m_phase; }
    bool couponOpen() const { return m_doc == DocKind::Coupon; }
    // 33 while a fiscal coupon is open (open, may be cancelled); 8 when
    // today's Z was issued; 0 otherwise.
    int fiscalFlags() const;
    const QList<Item> &items() const { return m_items; }
    const QList<Payment> &payments() const { return m_payments; }
    double subtotal() const;
    double adjustment() const { return m_adjustment; } // + surcharge, - discount
    double couponTotal() const { return subtotal() + m_adjustment; }
    double paid() const;
    double change() const;
    const LastCoupon &lastCoupon() const { return m_last; }
    const QList<ZRecord> &zRecords() const { return m_zRecords; }
    QMap<QString, double> dayByTax() const { return m_dayByTax; }
    QMap<QString, double> dayByForm() const { return m_dayByForm; }
    double dayCancelled() const { return m_dayCancelled; }
    double dayDiscounts() const { return m_dayDiscounts; }
    double dayWithdrawals() const { return m_dayWithdrawals; }
    double daySupplies() const { return m_daySupplies; }
    int drawerOpenings() const { return m_drawerOpenings; }
    bool tefMode() const { return m_tef; }
    bool daylightSaving() const { return m_dst; }
    bool oneLineMode() const { return m_oneLine; }
    Paper paper() const { return m_paper; }
    bool powered() const { return m_powered; }
    QString tapeFile() const { return m_tapeFile; }
    QString stateFile() const { return m_stateFile; }
    // The whole tape printed so far (read from the tape file when there is one).
    QString tape() const;

    // --- failures on demand ---
    void setPaper(Paper paper);
    void setPowered(bool on);
    // The next `times` commands fail this way without reaching the printer.
    void failNext(EcfError error, int times = 1);

    // Forgets everything (a new printer); the files are rewritten.
    void reset();

private:
    EcfReply begin(bool prints);
    EcfReply finish(EcfReply r);
    EcfReply refuse(EcfError e) const;
    int newDocument(const QString &title);
    void tape(const QString &line);
    void tapeLines(const QStringList &lines);
    void endDocument();
    bool dayLocked() const;
    bool zPending() const;
    void noteMovement();
    void addToDay(const QMap<QString, double> &byTax, const QList<Payment> &payments, double sign);
    void save() const;
    void load();
    QString money(double v) const;
    QString line(const QString &left, const QString &right) const;

    const Clock &m_clock;
    QString m_stateFile;
    QString m_tapeFile;
    QString m_memoryTape; // when there is no tape file

    // counters
    int m_coo = 0;
    int m_crz = 0;
    int m_xCount = 0;
    double m_gt = 0;

    // the day
    QDate m_movementDate; // first document since the last Z (invalid: none)
    QDate m_lastZMovement; // movement day of the last Z
    QMap<QString, double> m_dayByTax;
    QMap<QString, double> m_dayByForm;
    double m_dayGross = 0;
    double m_dayCancelled = 0;
    double m_dayDiscounts = 0;
    double m_daySurcharges = 0;
    double m_dayWithdrawals = 0;
    double m_daySupplies = 0;

    // the open document
    DocKind m_doc = DocKind::None;
    int m_docCoo = 0;
    Phase m_phase = Phase::Items;
    QList<Item> m_items;
    double m_adjustment = 0;
    QList<Payment> m_payments;
    QString m_voucherForm;

    LastCoupon m_last;
    bool m_lastWasCoupon = false; // nothing issued since the last coupon
    QList<ZRecord> m_zRecords;

    int m_drawerOpenings = 0;
    bool m_tef = false;
    bool m_dst = false;
    bool m_oneLine = false;
    Paper m_paper = Paper::Ok;
    bool m_powered = true;
    QList<EcfError> m_injected;
};

// The tax codes the stand-ins read, in one place: "II", "I", "I1", "I ",
// "I00", "-3" ... exempt ("I"); "F*", "-2" substitution ("F"); "N*" not
// levied ("N"); "Tnn", "nn" and "TA".."TE" a programmed rate ("Tnn").
// Returns "" for a code no printer knows.
QString canonicalTax(const QString &code);

} // namespace pdv::fiscal
