#pragma once

#include "platform/prompter.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace pdv {

// A prompter for tests: it records what was shown and
// gives the queued answers in order, then each box's escape answer.
class ScriptedPrompter final : public Prompter {
public:
    Answer ask(const Message &message) override
    {
        shown.append(message);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return message.escapeAnswer;
    }
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &initial) override
    {
        shown.append(Message{prompt, title, Icon::Question, Buttons::OkCancel, Answer::Cancel});
        if (!textAnswers.isEmpty())
            return textAnswers.takeFirst();
        return std::nullopt;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : shown)
            out << m.text;
        return out;
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear()
    {
        shown.clear();
        answers.clear();
        textAnswers.clear();
    }

    QList<Message> shown;
    QList<Answer> answers;
    QList<std::optional<QString>> textAnswers;
};

} // namespace pdv
