/*
 * Keeps the numbered cheques of one payment, whose codes run 1, 2, ... in list order. definir and
 * remover renumber after changing the list, gravar only rewrites an existing code or appends the
 * next one, and umCheque resets the list to a single cheque with code 1. Values go through
 * centavos when they are stored and again in total. preparar is static: it builds a new list from
 * plan rows without touching any instance.
 */
#include "payment/chequelista.h"

#include "payment/campos.h"
#include "payment/vencimentos.h"

#include <limits>

namespace pdv::payment {

qint64 numeroInteiro(const QString &texto)
{
    const QString t = QStringLiteral("0") + texto.trimmed();
    qint64 n = 0;
    for (QChar c : t) {
        // isDigit also accepts other Unicode digits, so the test for code 127 or below keeps only
        // ASCII 0-9, and c - '0' stays between 0 and 9.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        // Stops before n * 10 + 9 could pass the qint64 maximum, so an over-long number keeps its
        // leading digits instead of overflowing.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

const ChequeLinha *ChequeLista::cheque(int codigo) const
{
    if (codigo < 1 || codigo > quantidade())
        return nullptr;
    // Codes are 1-based, so code 1 is index 0.
    return &m_linhas[codigo - 1];
}

double ChequeLista::total() const
{
    double soma = 0;
    for (const ChequeLinha &c : m_linhas)
        soma += c.valor;
    // The sum of already rounded values is passed through centavos once more, since adding doubles
    // can leave stray fractions.
    return centavos(soma);
}

void ChequeLista::definir(QList<ChequeLinha> linhas)
{
    m_linhas = std::move(linhas);
    // The codes of the incoming rows are ignored and replaced by their positions.
    renumerar();
}

void ChequeLista::umCheque(const QDate &hoje, double valor)
{
    ChequeLinha c;
    c.codigo = 1;
    c.vencimento = hoje;
    c.valor = centavos(valor);
    c.cpf = kCpfEmBranco;
    m_linhas = {c};
}

bool ChequeLista::gravar(const ChequeLinha &cheque)
{
    ChequeLinha c = cheque;
    c.valor = centavos(c.valor);
    // With three cheques, code 2 rewrites the second, code 4 appends a fourth, and code 0 or 5
    // returns false.
    if (c.codigo >= 1 && c.codigo <= quantidade()) {
        m_linhas[c.codigo - 1] = c;
        return true;
    }
    if (c.codigo == proximoNumero()) {
        m_linhas << c;
        return true;
    }
    return false;
}

bool ChequeLista::remover(int codigo)
{
    if (codigo < 1 || codigo > quantidade())
        return false;
    m_linhas.removeAt(codigo - 1);
    // Closes the gap: removing 2 from 1, 2, 3 makes the old 3 become 2.
    renumerar();
    return true;
}

void ChequeLista::renumerar()
{
    for (int i = 0; i < m_linhas.size(); ++i)
        m_linhas[i].codigo = i + 1;
}

QList<ChequeLinha> ChequeLista::preparar(const QList<DiaPlano> &dias, const QDate &hoje, double restante, bool mesmoDia)
{
    QList<int> prazos;
    for (const DiaPlano &d : dias)
        prazos << d.dias;
    // One date per plan row, in row order, so datas[k] belongs to dias[k].
    const QList<QDate> datas = vencimentosPlano(hoje, prazos, mesmoDia);
    QList<ChequeLinha> out;
    double soma = 0;
    for (int k = 0; k < dias.size(); ++k) {
        ChequeLinha c;
        c.codigo = k + 1;
        c.vencimento = datas[k];
        c.valor = centavos(dias[k].porcentagem * restante / 100);
        c.cpf = kCpfEmBranco;
        c.cheque = k + 1;
        soma += c.valor;
        out << c;
    }
    // With values kept in cents: restante 100 over three rows of 33.33% gives 33.33 each, summing
    // to 99.99, so the difference of 0.01 goes to the last cheque, which becomes 33.34.
    const double diferenca = centavos(centavos(restante) - centavos(soma));
    if (!out.isEmpty() && diferenca != 0)
        out.last().valor = centavos(out.last().valor + diferenca);
    return out;
}

} // namespace pdv::payment
