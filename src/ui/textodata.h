#pragma once

// The date box: a "__/__/____" field that starts on today, steps by day or
// month with the arrow and page keys, completes a two-digit year when it is
// left, refuses an impossible date, and opens a month calendar from its
// button.

#include "platform/prompter.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace pdv {
class Clock;
}

namespace pdv::ui {

class TextoData : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed USER true)
    Q_PROPERTY(QString Mask READ editMask WRITE setEditMask)
    Q_PROPERTY(QString ClipText READ clipText WRITE setClipText)
    Q_PROPERTY(int Appearance READ appearance WRITE setAppearance)

public:
    // Without a clock the system's date is today; without a prompter the
    // messages open as message boxes.
    explicit TextoData(QWidget *parent = nullptr, const Clock *clock = nullptr, Prompter *prompter = nullptr);
    ~TextoData() override;

    // The field as shown: "05/03/2007", "05/03/07__", "__/__/____".
    QString text() const;
    void setText(const QString &text);
    // The date the text holds (invalid when it holds none).
    QDate date() const;
    void setDate(const QDate &date);

    // "##/##/####": "#" is a digit place, other characters are literals.
    QString editMask() const { return m_mask; }
    void setEditMask(const QString &mask);
    // The digits typed, without the mask's separators.
    QString clipText() const;
    void setClipText(const QString &digits);
    // 0 flat, 1 sunken (the default).
    int appearance() const { return m_appearance; }
    void setAppearance(int appearance);

    QLineEdit *field() const { return m_field; }
    QToolButton *button() const { return m_button; }

signals:
    void changed();
    // The field's keys, after the box's own use of them.
    void keyDown(QKeyEvent *event);
    void keyUp(QKeyEvent *event);
    // A typed character the mask refused.
    void validationError(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate today() const;
    Prompter &prompter();
    bool step(int key);
    void leave();
    void openCalendar();

    QLineEdit *m_field;
    QToolButton *m_button;
    const Clock *m_clock;
    Prompter *m_prompter;
    std::unique_ptr<Prompter> m_ownPrompter;
    QString m_mask;
    int m_appearance = 1;
};

} // namespace pdv::ui
