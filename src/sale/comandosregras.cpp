/*
 * Pure rules behind the sale screen's command keys, with no screen or database access: reading the
 * document-switch permissions from configuration, stepping the document letter, checking a typed
 * item number, removing a cancelled item's two lines from the on-screen coupon, and mapping
 * function keys to payment fields. Each function depends only on its arguments.
 */
#include "sale/comandosregras.h"

#include "data/configuracao.h"

#include <Qt>

namespace pdv::sale {

TrocasDocumento TrocasDocumento::from(const data::Configuracao &config)
{
    return TrocasDocumento{config.Alterar_Fiscal(), config.Alterar_Matricial(), config.Alterar_Nenhuma()};
}

// Tries the preferred next letter first, then the other one: from X, F before M; from M, X before
// F; from F, M before X. An unknown letter, or one whose two targets are both disallowed, comes
// back unchanged.
QString proximoDocumento(const QString &atual, const TrocasDocumento &t)
{
    const QString x = QStringLiteral("X"), f = QStringLiteral("F"), m = QStringLiteral("M");
    if (atual == x) {
        if (t.fiscal)
            return f;
        if (t.matricial)
            return m;
    } else if (atual == m) {
        if (t.nenhuma)
            return x;
        if (t.fiscal)
            return f;
    } else if (atual == f) {
        if (t.matricial)
            return m;
        if (t.nenhuma)
            return x;
    }
    return atual;
}

std::optional<int> numeroItemDigitado(const QString &resposta)
{
    const QString t = resposta.trimmed();
    // The nine-character cap keeps the digits within int range before toInt; "0" or "000" pass the
    // digit check but are refused below.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = t.toInt();
    if (n <= 0)
        return std::nullopt;
    return n;
}

QStringList cupomSemItem(const QStringList &cupom, int item)
{
    int cabecalho = -1;
    for (int i = 0; i < cupom.size() && cabecalho < 0; ++i)
        if (cupom.at(i).left(5).compare(QLatin1String("ITEM-"), Qt::CaseInsensitive) == 0)
            cabecalho = i;
    if (cabecalho < 0)
        return cupom;
    // The 38-column heading names the description beside the number: the
    // number line comes first there.
    const bool numeroPrimeiro = cupom.at(cabecalho).startsWith(QLatin1String("ITEM-DESCRICAO"), Qt::CaseInsensitive);
    // The narrow heading spans two lines.
    const int inicio = cabecalho + (numeroPrimeiro ? 2 : 1);
    const QString numero = QString::number(item);
    // Compares the first four characters trimmed, so item 12 matches a line starting " 12 " but
    // not one starting "123 ".
    for (int i = inicio; i < cupom.size(); ++i) {
        if (cupom.at(i).left(4).trimmed() != numero)
            continue;
        QStringList out = cupom;
        if (numeroPrimeiro) {
            // A number line with nothing after it leaves the coupon unchanged.
            if (i + 1 >= out.size())
                return cupom;
            out.remove(i, 2);
        } else {
            if (i - 1 < inicio)
                continue; // a name line that happens to start with the number
            out.remove(i - 1, 2);
        }
        return out;
    }
    return cupom;
}

std::optional<payment::Campo> campoTeclaRapida(int teclaQt)
{
    switch (teclaQt) {
    case Qt::Key_F6:
        return payment::Campo::Dinheiro;
    case Qt::Key_F7:
        return payment::Campo::Cheque;
    case Qt::Key_F9:
        return payment::Campo::Cartao;
    case Qt::Key_F10:
        return payment::Campo::Ticket;
    case Qt::Key_F11:
        return payment::Campo::Crediario;
    default:
        return std::nullopt;
    }
}

} // namespace pdv::sale
