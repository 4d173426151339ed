#pragma once

// The message boxes and input boxes the operator sees. This is the one
// place of the program that opens a QMessageBox or a QInputDialog: screens
// and services speak through a pdv::Prompter, and tests script it.

#include "platform/prompter.h"

#include <QPointer>

class QMessageBox;
class QWidget;

namespace pdv::ui {

class QtPrompter final : public Prompter {
public:
    // Boxes open over `parent`, or over the active window when none is given.
    explicit QtPrompter(QWidget *parent = nullptr);

    Answer ask(const Message &message) override;
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &initial) override;

    // The box ask() shows, built but not opened (tests look at it).
    static QMessageBox *buildBox(const Message &message, QWidget *parent);
    // The answer of a built box once it was closed.
    static Answer answerOf(const QMessageBox &box, const Message &message);

private:
    QWidget *parentWidget() const;
    QPointer<QWidget> m_parent;
};

} // namespace pdv::ui
