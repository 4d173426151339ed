#pragma once

// Asks for one date: the accounts before it are selected. The dialog's Tag
// is "" when a valid date was confirmed and "cancelou" when cancelled.

#include "platform/prompter.h"

#include <QDate>
#include <QDialog>

#include <memory>

class QPushButton;

namespace pdv {
class Clock;
}

namespace pdv::ui {

class TextoData;

class Sel_Data : public QDialog {
    Q_OBJECT

public:
    explicit Sel_Data(QWidget *parent = nullptr, const Clock *clock = nullptr, Prompter *prompter = nullptr);

    // The confirmed date (read from txtData).
    QDate data() const;
    bool cancelou() const;

    TextoData *txtData() const { return m_data; }

public slots:
    void reject() override;

private:
    void confirmar();
    Prompter &prompter();

    TextoData *m_data;
    QPushButton *m_ok;
    QPushButton *m_cancelar;
    Prompter *m_prompter;
    std::unique_ptr<Prompter> m_ownPrompter;
};

} // namespace pdv::ui
