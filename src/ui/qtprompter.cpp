/*
 * Turns a Prompter Message into a QMessageBox: the icon and button set are mapped, each button
 * gets a fixed Portuguese caption and a role, and its Answer is stored on it as a dynamic
 * property. ask builds the box, runs it modally and reads the clicked button's property back,
 * falling back to the message's escape answer. askText runs a QInputDialog with the same captions
 * and gives nullopt when it is not accepted.
 */
#include "ui/qtprompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace pdv::ui {

namespace {

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    // Values outside the enum fall back to no icon.
    return QMessageBox::NoIcon;
}

QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {Answer::Ok};
    case Buttons::OkCancel:
        return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    // An unknown button set shows a single OK.
    return {Answer::Ok};
}

// The captions the shop's staff read, whatever translations are installed.
QString caption(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return QStringLiteral("Cancelar");
    case Answer::Yes:
        return QStringLiteral("&Sim");
    case Answer::No:
        return QStringLiteral("&Não");
    case Answer::Retry:
        return QStringLiteral("&Repetir");
    case Answer::Abort:
        return QStringLiteral("&Anular");
    case Answer::Ignore:
        return QStringLiteral("&Ignorar");
    }
    return QString();
}

// The role sets each button's place in the box's layout; Cancel and Abort take the reject role.
QMessageBox::ButtonRole role(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::AcceptRole;
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    case Answer::Cancel:
    case Answer::Abort:
        return QMessageBox::RejectRole;
    case Answer::Retry:
    case Answer::Ignore:
        return QMessageBox::ActionRole;
    }
    return QMessageBox::ActionRole;
}

constexpr char kAnswerProperty[] = "pdvAnswer";

} // namespace

QtPrompter::QtPrompter(QWidget *parent) : m_parent(parent)
{
}

QWidget *QtPrompter::parentWidget() const
{
    // A parent destroyed since construction reads as null through the QPointer, and the active
    // window is used instead.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

QMessageBox *QtPrompter::buildBox(const Message &message, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setIcon(boxIcon(message.icon));
    box->setWindowTitle(message.title);
    box->setText(message.text);
    QAbstractButton *escape = nullptr;
    bool first = true;
    for (Answer answer : answersOf(message.buttons)) {
        QPushButton *button = box->addButton(caption(answer), role(answer));
        button->setProperty(kAnswerProperty, int(answer));
        // A default answer not in the button set leaves no default button, for example Ok with a
        // default of No.
        if (message.defaultAnswer ? answer == *message.defaultAnswer : first)
            box->setDefaultButton(button); // the first button, as the operator expects, unless told
        first = false;
        // escape stays null when the escape answer has no button of its own.
        if (answer == message.escapeAnswer)
            escape = button;
    }
    // Escape gives the message's escape answer even when no button carries it.
    box->setEscapeButton(escape);
    return box;
}

Answer QtPrompter::answerOf(const QMessageBox &box, const Message &message)
{
    const QAbstractButton *clicked = box.clickedButton();
    // A box closed without a clicked button, or by a button not built here, yields the escape
    // answer.
    if (!clicked || !clicked->property(kAnswerProperty).isValid())
        return message.escapeAnswer;
    return Answer(clicked->property(kAnswerProperty).toInt());
}

Answer QtPrompter::ask(const Message &message)
{
    // The box is deleted when ask returns, after its answer has been read.
    std::unique_ptr<QMessageBox> box(buildBox(message, parentWidget()));
    box->exec();
    return answerOf(*box, message);
}

std::optional<QString> QtPrompter::askText(const QString &prompt, const QString &title, const QString &initial)
{
    QInputDialog dialog(parentWidget());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancel or closing the dialog gives nullopt; OK returns the text, which may be empty.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace pdv::ui
