#pragma once

#include "card/receipt.h"

#include <QString>

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::card {

// Card receipts on the text printer of a document kind (the sale's when the
// terminal prints no fiscal coupon): the port is opened, the copies written
// (five blank lines between them, lines without accents or control
// characters, CR LF) and closed. A port that cannot be opened or written
// is a failure the card flow puts to the operator.
class TextCardReceiptPrinter final : public CardReceiptPrinter {
public:
    TextCardReceiptPrinter(const data::TerminalSettings &settings, QString port)
        : m_settings(settings), m_port(std::move(port))
    {
    }
    ReceiptPrintResult printCardReceipt(const CardReceipt &receipt) override;

private:
    const data::TerminalSettings &m_settings;
    QString m_port;
};

} // namespace pdv::card
