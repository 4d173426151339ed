/*
 * Builds the card network window as a grid of three name labels above three numbered buttons. A
 * click, or one of the keys 1 to 3, picks an installation by its number. The window closes as
 * accepted only when that number maps to an installation.
 */
#include "card/ui/bandeira.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace pdv::cardui {

Bandeira::Bandeira(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Bandeira"));
    setWindowTitle(QStringLiteral("Escolha Entre as Bandeiras"));
    auto *grade = new QGridLayout(this);
    // The client installations in the order of their keys.
    const QStringList nomes{QStringLiteral("TEF Dial"), QStringLiteral("TEF Discado"), QStringLiteral("Maxicred")};
    // Column i holds the name and the button numbered i + 1, so the second button asks for
    // installation number 2.
    for (int i = 0; i < 3; ++i) {
        auto *logo = new QLabel(nomes.at(i), this);
        logo->setObjectName(QStringLiteral("imgBandeira_%1").arg(i));
        logo->setFrameShape(QFrame::Box);
        logo->setAlignment(Qt::AlignCenter);
        logo->setMinimumSize(120, 48);
        auto *ok = new QPushButton(QStringLiteral("&%1 OK").arg(i + 1), this);
        ok->setObjectName(QStringLiteral("cmdOK_%1").arg(i));
        ok->setAutoDefault(false);
        connect(ok, &QPushButton::clicked, this, [this, i]() { escolherNumero(i + 1); });
        grade->addWidget(logo, 0, i);
        grade->addWidget(ok, 1, i);
    }
}

void Bandeira::escolherNumero(int numero)
{
    m_escolha = card::installationFromNumber(numero);
    // A number with no installation empties m_escolha and leaves the window open.
    if (m_escolha)
        accept();
}

void Bandeira::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    if (k >= Qt::Key_1 && k <= Qt::Key_3) {
        // Key_1 to Key_3 are consecutive key codes, so subtracting Key_0 gives 1 to 3.
        escolherNumero(k - Qt::Key_0);
        return;
    }
    // Other keys go to QDialog, which rejects the window on Escape.
    QDialog::keyPressEvent(event);
}

std::optional<card::Installation> Bandeira::escolher(QWidget *parent)
{
    Bandeira janela(parent);
    // Any ending other than accept gives nullopt.
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.escolha();
}

} // namespace pdv::cardui
