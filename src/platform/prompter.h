#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pdv {

// The product name: the title of every message box that has no title of its own.
inline const QString kProductName = QStringLiteral("Zelto PDV");

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString text;
    QString title = kProductName;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    // The answer given when the box is closed without choosing (Escape).
    Answer escapeAnswer = Answer::Ok;
    // The button Enter presses as the box opens; none: the first button.
    // Questions whose Yes cannot be undone preselect No.
    std::optional<Answer> defaultAnswer = std::nullopt;
};

// Every message box, question and small input box of the program goes
// through a Prompter. Screens use the widget one; tests script the answers.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const Message &message) = 0;
    // A one-line input box; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString &prompt, const QString &title, const QString &initial) = 0;

    void inform(const QString &text, const QString &title = kProductName)
    {
        ask(Message{text, title, Icon::Information, Buttons::Ok, Answer::Ok});
    }
    void warn(const QString &text, const QString &title = kProductName)
    {
        ask(Message{text, title, Icon::Warning, Buttons::Ok, Answer::Ok});
    }
    void error(const QString &text, const QString &title = kProductName)
    {
        ask(Message{text, title, Icon::Critical, Buttons::Ok, Answer::Ok});
    }
    bool confirm(const QString &text, const QString &title = kProductName, Icon icon = Icon::Question)
    {
        return ask(Message{text, title, icon, Buttons::YesNo, Answer::No}) == Answer::Yes;
    }
};

} // namespace pdv
