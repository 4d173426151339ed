#pragma once

#include "card/cardfolders.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace pdv::cardui {

// The card network window "Bandeira" ("Escolha Entre as Bandeiras"): one
// button per installation of the card client, "&1 OK", "&2 OK", "&3 OK"
// (buttons cmdOK_0 to cmdOK_2); the keys 1, 2 and 3 choose as well; Escape
// chooses nothing, which cancels the card work that asked.
class Bandeira final : public QDialog {
    Q_OBJECT
public:
    explicit Bandeira(QWidget *parent = nullptr);

    std::optional<card::Installation> escolha() const { return m_escolha; }

    // Shows the window modally; nullopt when nothing was chosen.
    static std::optional<card::Installation> escolher(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void escolherNumero(int numero);

    std::optional<card::Installation> m_escolha;
};

} // namespace pdv::cardui
