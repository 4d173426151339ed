#pragma once

#include <QObject>

namespace pdv::cardui {

// Keyboard and pointer of the program's own windows, blocked while a card
// receipt prints (the printer's card mode) so that nothing typed lands in a
// screen meanwhile. A modal window shown in the middle (the printer's retry
// question) still gets its input. Only this program is blocked, never the
// machine.
class InputBlocker final : public QObject {
    Q_OBJECT
public:
    explicit InputBlocker(QObject *parent = nullptr);
    ~InputBlocker() override;

    void setBlocked(bool blocked);
    bool isBlocked() const { return m_blocked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_blocked = false;
};

} // namespace pdv::cardui
