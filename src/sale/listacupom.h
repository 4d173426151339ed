#pragma once

// The on-screen coupon (lstCupom): the coupon's lines in a fixed-width
// font, exactly as wide as the printed coupon's columns in that font beside
// its scroll bar, whatever the size of the window around it. The width
// follows the font, so a screen scaled to its monitor keeps every column
// (the totals at the right end) in sight without scrolling sideways.

#include <QListWidget>

namespace pdv::sale {

class ListaCupom : public QListWidget {
public:
    // `colunas`: the coupon's width in characters (Colunas_Cupom).
    explicit ListaCupom(int colunas, QWidget *parent = nullptr);

    int colunas() const { return m_colunas; }
    // The width that shows `colunas` characters of the current font.
    int larguraCupom() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void ajustarLargura();

    int m_colunas;
};

} // namespace pdv::sale
