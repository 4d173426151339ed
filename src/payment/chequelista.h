#pragma once

// The cheques of one payment, as the cheque window lists them, and the
// rules that fill and change that list without widgets.

#include "payment/planos.h"
#include "payment/resultado.h"

#include <QDate>
#include <QList>

namespace pdv::payment {

// The cheque fields' whole numbers: the typed text read as a number after a
// leading "0", so blank gives 0, leading zeros go and everything from the
// first character that is not a digit is dropped ("001" -> 1, "12345-6" ->
// 12345). The back office keeps bank, agency, account and cheque number as
// numbers.
qint64 numeroInteiro(const QString &texto);

// The blank CPF mask a prepared cheque shows.
inline const QString kCpfEmBranco = QStringLiteral("___.___.___-__");

class ChequeLista {
public:
    const QList<ChequeLinha> &linhas() const { return m_linhas; }
    int quantidade() const { return int(m_linhas.size()); }
    bool vazia() const { return m_linhas.isEmpty(); }
    // The number a new cheque gets: one past the last.
    int proximoNumero() const { return quantidade() + 1; }
    // The cheque with this number, or nullptr.
    const ChequeLinha *cheque(int codigo) const;
    double total() const;

    void limpar() { m_linhas.clear(); }
    void definir(QList<ChequeLinha> linhas);
    // The list reset to one cheque (the cheque field typed without the
    // window): "1", due today, this value.
    void umCheque(const QDate &hoje, double valor);

    // Writes a whole cheque at once: an existing number is rewritten, the
    // next number is added as the last cheque. Any other number changes
    // nothing (false).
    bool gravar(const ChequeLinha &cheque);
    // Removes the cheque and numbers the rest 1, 2, ... again.
    bool remover(int codigo);

    // One cheque per plan row: due today + Dias (the Mesmo_Dia rule when
    // asked), value Porcentagem % of `restante`, the rounding difference on
    // the last cheque so they add up to `restante`; CPF blank, bank, agency
    // and account 0, cheque number the row's number.
    static QList<ChequeLinha> preparar(const QList<DiaPlano> &dias, const QDate &hoje, double restante, bool mesmoDia);

private:
    void renumerar();
    QList<ChequeLinha> m_linhas;
};

} // namespace pdv::payment
