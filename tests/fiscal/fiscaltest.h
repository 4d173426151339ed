#pragma once

#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalfactory.h"
#include "fiscal/fiscalprinter.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/waiter.h"

#include "fixedclock.h"
#include "recordingwaiter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pdv::fiscal::test {

// A prompter that records every box, answers from a queue (else the box's
// escape answer) and lets a test act when a box appears (put the paper
// back, switch the printer on).
class HookPrompter final : public Prompter {
public:
    Answer ask(const Message &m) override
    {
        shown.append(m);
        if (onAsk)
            onAsk(m);
        return answers.isEmpty() ? m.escapeAnswer : answers.takeFirst();
    }
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &) override
    {
        shown.append(Message{prompt, title, Icon::Question, Buttons::OkCancel, Answer::Cancel});
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.takeFirst();
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto &m : shown)
            t << m.text;
        return t;
    }
    QList<Message> shown;
    QList<Answer> answers;
    QList<std::optional<QString>> textAnswers;
    std::function<void(const Message &)> onAsk;
};

inline const QString kRetryQuestion = QStringLiteral("A impressora não está respondendo. Deseja tentar novamente?");

// A terminal with an emulated fiscal printer in a temporary folder.
struct Bench {
    QTemporaryDir dir;
    FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
    RecordingWaiter waiter;
    HookPrompter prompter;
    std::unique_ptr<EcfEmulator> ecf;
    FiscalServices services;
    FiscalConfig config;

    Bench()
    {
        ecf = std::make_unique<EcfEmulator>(clock, dir.filePath(QStringLiteral("ecf.json")),
                                            dir.filePath(QStringLiteral("fita.txt")));
        services.ecf = ecf.get();
        services.waiter = &waiter;
        services.prompter = &prompter;
        services.clock = &clock;
        config.rodapeFiscal = QStringLiteral("GRATO PELA PREFERENCIA!");
        config.operatorName = QStringLiteral("MARIA");
    }

    std::unique_ptr<FiscalPrinter> printer(const QString &model)
    {
        return createFiscalPrinter(model, services, config);
    }

    // The emulated printer as a new program run would find it.
    std::unique_ptr<EcfEmulator> reopen()
    {
        return std::make_unique<EcfEmulator>(clock, dir.filePath(QStringLiteral("ecf.json")),
                                             dir.filePath(QStringLiteral("fita.txt")));
    }
};

} // namespace pdv::fiscal::test
