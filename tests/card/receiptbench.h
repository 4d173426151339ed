#pragma once

// The per-model card receipt tests' bench: an emulated fiscal printer with
// its tape in a temporary folder, waits and questions that a test can
// watch and act on (the paper put back when the question comes up, a
// command refused after the second line), and the coupon the payment screen
// leaves closed before a card receipt prints.

#include "card/print/receiptlines.h"
#include "card/receipt.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "fiscal/fiscalprinter.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/waiter.h"

#include "fixedclock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pdv::card::test {

class HookWaiter final : public Waiter {
public:
    void waitMs(int ms) override
    {
        waits.append(ms);
        if (onWait)
            onWait(ms);
    }
    QList<int> waits;
    std::function<void(int)> onWait;
};

class HookPrompter final : public Prompter {
public:
    Answer ask(const Message &m) override
    {
        shown.append(m);
        if (onAsk)
            onAsk(m);
        return answers.isEmpty() ? m.escapeAnswer : answers.takeFirst();
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QStringList texts() const
    {
        QStringList t;
        for (const auto &m : shown)
            t << m.text;
        return t;
    }
    QList<Message> shown;
    QList<Answer> answers;
    std::function<void(const Message &)> onAsk;
};

struct ReceiptBench {
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
    HookWaiter waiter;
    HookPrompter prompter;
    std::unique_ptr<fiscal::EcfEmulator> ecf;
    fiscal::FiscalServices fiscalServices;
    fiscal::FiscalConfig config;

    ReceiptBench()
    {
        ecf = std::make_unique<fiscal::EcfEmulator>(clock, dir.filePath(QStringLiteral("ecf.json")),
                                                    dir.filePath(QStringLiteral("fita.txt")));
        fiscalServices.ecf = ecf.get();
        fiscalServices.waiter = &waiter;
        fiscalServices.prompter = &prompter;
        fiscalServices.clock = &clock;
        config.operatorName = QStringLiteral("MARIA");
    }

    std::unique_ptr<fiscal::FiscalPrinter> printer(const QString &model)
    {
        return fiscal::createFiscalPrinter(model, fiscalServices, config);
    }
    ReceiptServices services() { return ReceiptServices{&waiter, &prompter}; }

    // The coupon the payment screen closed before the receipt: one item,
    // paid by card (and cash).
    static void cardCoupon(fiscal::EcfEmulator &e, double card, double cash = 0)
    {
        ASSERT_TRUE(e.openCoupon().ok());
        ASSERT_TRUE(e.sellItem(QStringLiteral("1"), QStringLiteral("ARROZ"), 1, card + cash, QStringLiteral("I"),
                               QStringLiteral("UN"))
                        .ok());
        if (cash > 0) {
            ASSERT_TRUE(e.pay(QStringLiteral("Dinheiro"), cash).ok());
        }
        ASSERT_TRUE(e.pay(QStringLiteral("Cartao"), card).ok());
        ASSERT_TRUE(e.closeCoupon(QStringLiteral("OBRIGADO")).ok());
    }
    void cardCoupon(double card, double cash = 0) { cardCoupon(*ecf, card, cash); }

    // What the printer printed after `mark` characters of the tape.
    QString tapeFrom(qsizetype mark) const { return ecf->tape().mid(mark); }
};

// A two-copy receipt of a 12,34 card payment.
inline CardReceipt twoCopies(ReceiptKind kind,
                             QStringList lines = {QStringLiteral("VIA CLIENTE"), QString(),
                                                  QStringLiteral("VALOR 12,34")})
{
    CardReceipt r;
    r.kind = kind;
    r.lines = std::move(lines);
    r.copies = 2;
    r.identification = QStringLiteral("000002");
    r.valueText = QStringLiteral("12,34");
    return r;
}

} // namespace pdv::card::test
