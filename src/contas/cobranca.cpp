/*
 * Reads the interest settings, a customer's open receivables and the customer record, works out
 * each receivable's days late and interest, and keeps the collection's totals in Cobranca.
 * Cobranca holds the loaded receivables with their marks, and every method that changes marks ends
 * in somarMarcadas. That method re-sums the marked debt and interest and resets the paid amount to
 * the full total due. The interest and surcharge setters reset the paid amount in the same way, so
 * a typed payment has to be set after any of these calls.
 */
#include "contas/cobranca.h"

#include "payment/campos.h"
#include "ui/fields.h"

#include <algorithm>
#include <iterator>

namespace pdv::contas {

using payment::centavos;

ParametrosJuros lerParametrosJuros(const data::Database &db)
{
    ParametrosJuros p;
    // Only the first row's Carencia is read, and a negative value becomes zero; if the query
    // fails, the field keeps its default from ParametrosJuros.
    if (Result<data::Rows> c = db.select(QStringLiteral("SELECT Carencia FROM Configuracoes_Vevizeruda"));
        c && c->next())
        p.carencia = std::max(0.0, ui::Valor_Numerico(c->text(0)));
    if (Result<QVariant> j = db.scalar(QStringLiteral("SELECT SUM(Juros) FROM Configuracoes_Vevizeruda")); j)
        p.taxaDiaria = std::max(0.0, data::numberOf(*j)) / 30.0;
    return p;
}

double ContaAberta::aPagar() const
{
    return centavos(valor + juros);
}

QString ContaAberta::textoJuros() const
{
    return atrasada() ? payment::dinheiro(juros) : QString();
}

QString ContaAberta::atraso() const
{
    if (!atrasada())
        return QStringLiteral("NÃO");
    QString texto = QString::number(dias) + QStringLiteral(" dias");
    if (carencia)
        texto += QStringLiteral(" (Carência)");
    return texto;
}

qint64 ContaAberta::codigoVenda() const
{
    return venda.trimmed().toLongLong();
}

void calcularJuros(ContaAberta &conta, const QDate &hoje, const ParametrosJuros &p)
{
    // Counts days from the due date to today, so the count is negative when the receivable is not
    // yet due; an invalid due date counts as zero days.
    conta.dias = conta.vencimento.isValid() ? int(conta.vencimento.daysTo(hoje)) : 0;
    // With a grace of 5 days, an account 5 days late is in grace and is charged no interest, while
    // one 6 days late is charged for all 6 days.
    conta.carencia = conta.atrasada() && conta.dias <= p.carencia;
    // Daily percentage times days times value: 0.1 × 10 days / 100 × 200.00 gives 2.00.
    conta.juros = conta.atrasada() && !conta.carencia ? centavos(p.taxaDiaria * conta.dias / 100.0 * conta.valor) : 0;
}

Result<QList<ContaAberta>> contasAbertas(const data::Database &db, qint64 cliente, const QDate &hoje,
                                         const ParametrosJuros &p)
{
    Result<data::Rows> q = db.select(
        QStringLiteral("SELECT Codigo, Numero_Documento, N_Doc_Merc, Data_Emissao, Data_Vencimento, Valor, Parcela"
                       " FROM Contas_Receber WHERE Codigo_Cliente = ? AND (Baixa IS NULL OR Baixa <> 'S')"
                       " ORDER BY Data_Vencimento, Codigo"),
        {cliente});
    if (!q)
        return q.error();
    QList<ContaAberta> contas;
    while (q->next()) {
        ContaAberta c;
        c.codigo = q->integer(0);
        c.cliente = cliente;
        // Uses the document number when present, otherwise the merchandise document text;
        // codigoVenda later parses either one back as a number.
        c.venda = q->value(1).isNull() ? q->text(2) : QString::number(q->integer(1));
        c.emissao = q->date(QStringLiteral("Data_Emissao"));
        c.vencimento = q->date(QStringLiteral("Data_Vencimento"));
        c.valor = centavos(q->number(5));
        c.parcela = q->integer(6);
        calcularJuros(c, hoje, p);
        contas << c;
    }
    return contas;
}

Result<std::optional<ClienteCobranca>> lerClienteCobranca(const data::Database &db, qint64 cliente)
{
    Result<data::Rows> q =
        db.select(QStringLiteral("SELECT Codigo, Nome, Dia_Pgto FROM Cliente WHERE Codigo = ?"), {cliente});
    if (!q)
        return q.error();
    // A missing customer is an empty optional, which callers can tell apart from a failed query.
    if (!q->next())
        return std::optional<ClienteCobranca>{};
    return std::optional<ClienteCobranca>{ClienteCobranca{q->integer(0), q->text(1), q->integer(2)}};
}

Result<std::optional<qint64>> clienteDaConta(const data::Database &db, qint64 conta)
{
    Result<data::Rows> q =
        db.select(QStringLiteral("SELECT Codigo_Cliente FROM Contas_Receber WHERE Codigo = ?"), {conta});
    if (!q)
        return q.error();
    if (!q->next())
        return std::optional<qint64>{};
    return std::optional<qint64>{q->integer(0)};
}

void Cobranca::carregar(QList<ContaAberta> contas, bool marcarTodas)
{
    m_contas = std::move(contas);
    for (ContaAberta &c : m_contas)
        c.marcada = marcarTodas;
    // Each newly loaded list starts with no surcharge.
    m_acrescimo = 0;
    somarMarcadas();
}

void Cobranca::limpar()
{
    m_contas.clear();
    m_acrescimo = 0;
    somarMarcadas();
}

QList<ContaAberta> Cobranca::marcadas() const
{
    QList<ContaAberta> r;
    std::copy_if(m_contas.begin(), m_contas.end(), std::back_inserter(r),
                 [](const ContaAberta &c) { return c.marcada; });
    return r;
}

void Cobranca::alternar(int linha)
{
    if (linha < 0 || linha >= m_contas.size())
        return;
    m_contas[linha].marcada = !m_contas[linha].marcada;
    somarMarcadas();
}

bool Cobranca::alternarCodigo(qint64 codigo)
{
    for (int i = 0; i < m_contas.size(); ++i) {
        if (m_contas[i].codigo == codigo) {
            alternar(i);
            return true;
        }
    }
    return false;
}

void Cobranca::marcarOuDesmarcarTodas()
{
    // Marks every account when the marked debt is zero, and otherwise clears every mark.
    const bool marcar = m_debito == 0;
    for (ContaAberta &c : m_contas)
        c.marcada = marcar;
    somarMarcadas();
}

void Cobranca::marcarEmitidasAte(const QDate &data)
{
    for (ContaAberta &c : m_contas)
        c.marcada = c.emissao.isValid() && c.emissao <= data;
    somarMarcadas();
}

double Cobranca::debitoTotal() const
{
    double total = 0;
    for (const ContaAberta &c : m_contas)
        total += c.aPagar();
    return centavos(total);
}

double Cobranca::aPagar() const
{
    return centavos(m_debito + m_juros + m_acrescimo);
}

double Cobranca::residuo() const
{
    const double total = aPagar();
    // Paying more than the total gives a residue of zero, never a negative one.
    return total >= m_pago ? centavos(total - m_pago) : 0.0;
}

void Cobranca::definirJuros(double valor)
{
    m_juros = centavos(std::max(0.0, valor));
    // Changing the interest discards any payment typed earlier and sets it to the new total.
    m_pago = aPagar();
}

void Cobranca::definirAcrescimo(double valor)
{
    m_acrescimo = centavos(std::max(0.0, valor));
    m_pago = aPagar();
}

void Cobranca::definirValorPago(double valor)
{
    m_pago = centavos(std::max(0.0, valor));
}

void Cobranca::somarMarcadas()
{
    double debito = 0, juros = 0;
    for (const ContaAberta &c : m_contas) {
        if (!c.marcada)
            continue;
        debito += c.valor;
        juros += c.juros;
    }
    m_debito = centavos(debito);
    m_juros = centavos(juros);
    m_pago = aPagar();
}

} // namespace pdv::contas
