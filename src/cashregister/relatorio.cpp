/*
 * Builds the register report from the database and renders its lines as fixed-width text.
 * Preencher_Caixa reads grouped sums into Dados through lerLedger, lerMovimentos and lerFormas. It
 * then writes sections into two lists, esquerda and direita, while Totais accumulates R, C and the
 * per-form map T. Secao adds a section's heading before its first shown line and, in summarized
 * mode, drops lines that are not above zero. renderizar gives each line its width according to its
 * type.
 */
#include "cashregister/relatorio.h"

#include "cashregister/caixa.h"
#include "ui/fields.h"

#include <QHash>

#include <cmath>

namespace pdv::cashregister {

using Tipo = LinhaRelatorio::Tipo;

// The report is never narrower than kLarguraMinima, whatever the device offers.
int larguraRelatorio(int colunas)
{
    return std::max(colunas, kLarguraMinima);
}

namespace {

// Cuts or pads the text to exactly n characters; an n of zero or less yields an empty string.
QString coluna(const QString &texto, int n)
{
    if (n <= 0)
        return QString();
    return texto.left(n).leftJustified(n, QLatin1Char(' '));
}

// "<prefixo><nome col><sep><valor em n><sufixo>" within the width.
QString comValor(const QString &prefixo, const QString &nome, int colunaNome, const QString &sep, double valor,
                 int colunaValor, const QString &sufixo)
{
    // dinheiro formats the amount; the column widths below are counted in its characters.
    QString v = dinheiro(valor);
    // Without a separator a value that fills its column keeps a space
    // before it.
    if (sep.isEmpty() && v.size() >= colunaValor)
        v.prepend(QLatin1Char(' '));
    // Whatever the value spills past its column comes out of the name, so the line keeps its
    // width. A value of 11 characters in a column of 10 takes one character from the name.
    const int excesso = std::max(0, int(v.size()) - colunaValor);
    // The prefix is counted inside the name column.
    const int n = std::max(0, colunaNome - excesso - int(prefixo.size()));
    return prefixo + coluna(nome, n) + sep + v.rightJustified(colunaValor, QLatin1Char(' ')) + sufixo;
}

} // namespace

QString renderizar(const LinhaRelatorio &l, int largura)
{
    const int w = larguraRelatorio(largura);
    // Width beyond the minimum goes to the name column only, so a wider report gives longer names
    // and keeps the values aligned.
    const int extra = w - kLarguraMinima;
    const QString sinal = QStringLiteral(" ") + l.sinal;
    switch (l.tipo) {
    case Tipo::Texto:
        return l.nome.left(w);
    case Tipo::Traco:
        return QString(w, QLatin1Char('-'));
    case Tipo::Valor:
        // At the minimum width: Valor is 5 + 20 + 1 + 10 + 2 = 38 characters and Largo 0 + 25 + 2
        // + 9 + 2 = 38. Cartao, Discriminado and TotalEm carry no sign and come to 36: 5 + 20 + 2
        // + 9, 8 + 17 + 2 + 9 and 9 + 17 + 10.
        return comValor(QStringLiteral("     "), l.nome, 25 + extra, QStringLiteral(":"), l.valor, 10, sinal);
    case Tipo::Largo:
        return comValor(QString(), l.nome, 25 + extra, QStringLiteral(": "), l.valor, 9, sinal);
    case Tipo::Cartao:
        return comValor(QStringLiteral("     "), l.nome, 25 + extra, QStringLiteral(": "), l.valor, 9, QString());
    case Tipo::Discriminado:
        return comValor(QStringLiteral("        "), l.nome.left(15), 25 + extra, QStringLiteral(": "), l.valor, 9,
                        QString());
    case Tipo::TotalEm:
        return comValor(QStringLiteral("TOTAL EM "), l.nome.toUpper(), 26 + extra, QString(), l.valor, 10, QString());
    }
    // A tipo value outside the cases above renders as an empty line.
    return QString();
}

QStringList RelatorioCaixa::linhasEsquerda(int largura) const
{
    QStringList out;
    for (const LinhaRelatorio &l : esquerda)
        out << renderizar(l, largura);
    return out;
}

QStringList RelatorioCaixa::linhasDireita(int largura) const
{
    QStringList out;
    for (const LinhaRelatorio &l : direita)
        out << renderizar(l, largura);
    return out;
}

// The left lines followed by the right ones, for output in one column.
QStringList RelatorioCaixa::linhas(int largura) const
{
    return linhasEsquerda(largura) + linhasDireita(largura);
}

// Each option comes from its configuration key; the credit-sales option comes from its own getter.
OpcoesRelatorio OpcoesRelatorio::de(const data::Configuracao &c)
{
    OpcoesRelatorio o;
    o.resumido = c.sim(QStringLiteral("Imprimir_Caixa_Resumido"));
    o.considerarCrediario = c.Considerar_Crediario_Caixa();
    o.exibirCancelamentos = c.sim(QStringLiteral("Exibir_Cancelamentos"));
    o.discriminarEnvioTesouraria = c.sim(QStringLiteral("Discriminar_Envio_Tesouraria"));
    o.somarDinheiro = c.sim(QStringLiteral("Somar_Dinheiro"));
    o.mostrarTotaisCaixa = c.sim(QStringLiteral("Mostrar_Totais_Caixa"));
    return o;
}

namespace {

struct FormaPgto {
    int codigo = 0;
    QString descricao;
};

// The sums the report is made of, read with a few grouped queries.
struct Dados {
    QHash<QString, double> porTipoForma; // "V|1" -> sum
    QList<FormaPgto> formas;
    QString abertura; // "ABERTURA: ..." or ""
    int vendas = 0;
    double credito = 0, debito = 0;
    double cancelamentos = 0;
    // One entry per operation type with code 3 or above. porForma sums by payment form, total sums
    // over all forms, and entrada holds when the type's sign is "+".
    struct Operacao {
        qint64 codigo = 0;
        QString descricao;
        bool entrada = false;
        QMap<int, double> porForma;
        double total = 0;
    };
    QList<Operacao> operacoes;

    // A type and form with no ledger row sums to 0.
    double soma(const QString &tipo, int forma) const
    {
        return porTipoForma.value(tipo + QLatin1Char('|') + QString::number(forma));
    }
};

// Each amount read is rounded to 2 decimals before it is added.
double valorLido(const data::Rows &r, int i)
{
    return ui::Arredondar(r.number(i), 2);
}

// Each ledger key is built from the type trimmed and upper-cased, so types differing only in case
// or spaces land on one key; += adds up their groups. Card sums of type "C" count as credit and
// every other type counts as debit.
Status lerLedger(const data::Database &db, int terminal, qint64 caixa, Dados &d)
{
    const QVariantList chave{terminal, caixa};
    auto rows = db.select(QStringLiteral("SELECT Tipo, Forma, SUM(Valor) FROM Caixa_Movimentacao_PDV "
                                         "WHERE PDV = ? AND Caixa = ? GROUP BY Tipo, Forma"),
                          chave);
    if (!rows)
        return rows.error();
    while (rows->next())
        d.porTipoForma[rows->text(0).trimmed().toUpper() + QLatin1Char('|') + QString::number(rows->integer(1))] +=
            valorLido(*rows, 2);

    auto vendas = db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Venda) FROM Caixa_Movimentacao_PDV "
                                           "WHERE PDV = ? AND Caixa = ? AND Tipo = 'V'"),
                            chave);
    if (!vendas)
        return vendas.error();
    d.vendas = int(data::integerOf(*vendas));

    auto cartoes = db.select(QStringLiteral("SELECT C.Tipo, SUM(M.Valor) FROM Caixa_Movimentacao_PDV M "
                                            "INNER JOIN Cartao C ON C.Codigo = M.Codigo_Cartao "
                                            "WHERE M.PDV = ? AND M.Caixa = ? GROUP BY C.Tipo"),
                             chave);
    if (!cartoes)
        return cartoes.error();
    while (cartoes->next()) {
        if (cartoes->text(0).trimmed().toUpper() == QLatin1String("C"))
            d.credito += valorLido(*cartoes, 1);
        else
            d.debito += valorLido(*cartoes, 1);
    }

    auto cancel = db.scalar(QStringLiteral("SELECT SUM(Valor_Total) FROM Caixa_Movimentacao_PDV_Cancelamentos "
                                           "WHERE PDV = ? AND Caixa = ?"),
                            chave);
    if (!cancel)
        return cancel.error();
    d.cancelamentos = ui::Arredondar(data::numberOf(*cancel), 2);
    return success();
}

// The opening line comes from the first row with operation 1, taken in form order. It reads
// "ABERTURA: ", then the date as dd/MM/yyyy, the time and the operator's abbreviation. The
// parameters are bound in the WHERE clause's order, register first and terminal second.
Status lerMovimentos(const data::Database &db, int terminal, qint64 caixa, Dados &d)
{
    auto abertura = db.select(QStringLiteral("SELECT U.Abreviacao, M.Data, M.Hora FROM Movimentacao_PDV M "
                                             "LEFT JOIN Usuario U ON U.Codigo = M.Operador "
                                             "WHERE M.Caixa = ? AND M.PDV = ? AND M.Operacao = 1 "
                                             "ORDER BY M.Forma LIMIT 1"),
                              {caixa, terminal});
    if (!abertura)
        return abertura.error();
    if (abertura->next())
        d.abertura = QStringLiteral("ABERTURA: ")
            + abertura->date(QStringLiteral("Data")).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
            + abertura->text(2) + QLatin1Char(' ') + abertura->text(0);

    auto tipos = db.select(QStringLiteral("SELECT Codigo, Descricao, Operacao FROM Tipo_Operacao "
                                          "WHERE Codigo >= 3 ORDER BY Codigo ASC"));
    if (!tipos)
        return tipos.error();
    // Maps each operation code to its position in d.operacoes. Movements of codes not listed here,
    // such as those below 3, are skipped.
    QHash<qint64, int> indice;
    while (tipos->next()) {
        Dados::Operacao op;
        op.codigo = tipos->integer(0);
        op.descricao = tipos->text(1);
        op.entrada = tipos->text(2).trimmed() == QLatin1String("+");
        indice.insert(op.codigo, int(d.operacoes.size()));
        d.operacoes << op;
    }
    auto movs = db.select(QStringLiteral("SELECT Operacao, Forma, SUM(Valor) FROM Movimentacao_PDV "
                                         "WHERE Caixa = ? AND PDV = ? GROUP BY Operacao, Forma"),
                          {caixa, terminal});
    if (!movs)
        return movs.error();
    while (movs->next()) {
        const auto it = indice.constFind(movs->integer(0));
        if (it == indice.constEnd())
            continue;
        Dados::Operacao &op = d.operacoes[*it];
        const double v = valorLido(*movs, 2);
        op.porForma[int(movs->integer(1))] += v;
        op.total += v;
    }
    return success();
}

// Forms come in code order, and that order is the order of every per-form line in the report.
Status lerFormas(const data::Database &db, Dados &d)
{
    auto rows = db.select(QStringLiteral("SELECT Codigo, Descricao FROM Forma_Pgto ORDER BY Codigo ASC"));
    if (!rows)
        return rows.error();
    while (rows->next())
        d.formas << FormaPgto{int(rows->integer(0)), rows->text(1)};
    return success();
}

// Lines of a section, with its heading shown only before the first line
// shown; in the summarized mode lines of zero are left out.
class Secao {
public:
    Secao(QList<LinhaRelatorio> &destino, bool resumido, QList<LinhaRelatorio> cabecalho)
        : m_destino(destino), m_resumido(resumido), m_cabecalho(std::move(cabecalho))
    {
    }
    // !(x > 0) drops zero and negative amounts alike in summarized mode.
    void valor(Tipo tipo, const QString &nome, double v, QChar sinal)
    {
        if (m_resumido && !(ui::Arredondar(v, 2) > 0))
            return;
        sempre(tipo, nome, v, sinal);
    }
    // Bypasses the summarized filter but still emits the heading once, before the first line.
    void sempre(Tipo tipo, const QString &nome, double v, QChar sinal)
    {
        if (!m_cabecalhoFeito) {
            m_destino += m_cabecalho;
            m_cabecalhoFeito = true;
        }
        m_destino << LinhaRelatorio{tipo, nome, v, sinal};
    }

private:
    // Holds a reference, so a Secao must not outlive the list it writes to.
    QList<LinhaRelatorio> &m_destino;
    bool m_resumido;
    QList<LinhaRelatorio> m_cabecalho;
    bool m_cabecalhoFeito = false;
};

LinhaRelatorio texto(const QString &t)
{
    return LinhaRelatorio{Tipo::Texto, t, 0, QLatin1Char(' ')};
}
LinhaRelatorio traco()
{
    return LinhaRelatorio{Tipo::Traco, QString(), 0, QLatin1Char(' ')};
}

// R takes every amount that counts toward the register total, C only cash movements, and T the
// signed sum of each form's code.
struct Totais {
    double R = 0, C = 0;
    QMap<int, double> T;
};

// For each form, a document type's sum always goes to T. It goes to R except for credit sales,
// which count only when considerarCrediario is set, and to C only for cash. The change is then
// taken from C, R and the section total, but not from T. With cash 100, card 50 and change 20:
// SUBTOTAL 150, TROCO 20, TOTAL 130, C grows by 80 and R by 130.
void secaoDocumento(QList<LinhaRelatorio> &out, const Dados &d, const OpcoesRelatorio &o, Totais &t,
                    const QString &nome, const QString &tipo, int formaTroco)
{
    Secao secao(out, o.resumido, {traco(), texto(nome)});
    double S = 0;
    for (const FormaPgto &f : d.formas) {
        const double v = d.soma(tipo, f.codigo);
        S += v;
        t.T[f.codigo] += v;
        if (f.codigo != forma::APrazo || o.considerarCrediario)
            t.R += v;
        if (f.codigo == forma::Dinheiro)
            t.C += v;
        secao.valor(Tipo::Valor, f.descricao, v, QLatin1Char('+'));
    }
    secao.valor(Tipo::Valor, QStringLiteral("SUBTOTAL"), S, QLatin1Char('='));
    const double troco = d.soma(QStringLiteral("T"), formaTroco);
    t.C -= troco;
    t.R -= troco;
    S -= troco;
    secao.valor(Tipo::Valor, QStringLiteral("TROCO"), troco, QLatin1Char('-'));
    secao.valor(Tipo::Valor, QStringLiteral("TOTAL"), S, QLatin1Char('='));
}

// Not summarized: the heading and both lines are always shown. Summarized: each line appears only
// when its sum is above zero, and the heading only when both are.
void secaoCartoes(QList<LinhaRelatorio> &out, const Dados &d, const OpcoesRelatorio &o)
{
    const bool credito = d.credito > 0, debito = d.debito > 0;
    if (!o.resumido || (credito && debito))
        out << texto(QStringLiteral("RECEBIMENTO EM CARTÕES:"));
    if (!o.resumido || credito)
        out << LinhaRelatorio{Tipo::Cartao, QStringLiteral("TOTAL CRÉDITO"), d.credito, QLatin1Char(' ')};
    if (!o.resumido || debito)
        out << LinhaRelatorio{Tipo::Cartao, QStringLiteral("TOTAL DÉBITO"), d.debito, QLatin1Char(' ')};
}

void secaoMovimentos(QList<LinhaRelatorio> &out, const Dados &d, const OpcoesRelatorio &o, Totais &t)
{
    Secao secao(out, o.resumido, {traco(), texto(QStringLiteral("MOVIMENTAÇÕES"))});
    for (const Dados::Operacao &op : d.operacoes) {
        for (auto it = op.porForma.cbegin(); it != op.porForma.cend(); ++it)
            t.T[it.key()] += op.entrada ? it.value() : -it.value();
        secao.valor(Tipo::Largo, QStringLiteral("     ") + op.descricao, op.total,
                    op.entrada ? QLatin1Char('+') : QLatin1Char('-'));
        t.R += op.entrada ? op.total : -op.total;
        // Only operation codes 5 and 6 move the cash total C.
        if (op.codigo == 5 || op.codigo == 6)
            t.C += op.entrada ? op.total : -op.total;
        if (op.codigo == operacao::EnvioTesouraria && o.discriminarEnvioTesouraria) {
            for (auto it = op.porForma.cbegin(); it != op.porForma.cend(); ++it) {
                QString descricao;
                // When several forms share the code, the last one's description wins; an unknown
                // code gives an empty name.
                for (const FormaPgto &f : d.formas)
                    if (f.codigo == it.key())
                        descricao = f.descricao;
                // Each form of the treasury transfer is listed even in summarized mode, and its
                // cash part is taken from C.
                secao.sempre(Tipo::Discriminado, descricao, it.value(), QLatin1Char(' '));
                if (it.key() == forma::Dinheiro)
                    t.C -= it.value();
            }
        }
    }
}

} // namespace

Result<RelatorioCaixa> Preencher_Caixa(const data::Database &db, int terminal, qint64 caixa, const OpcoesRelatorio &o,
                                       const QDateTime &agora)
{
    RelatorioCaixa r;
    r.caixa = caixa;
    r.esquerda << texto(QStringLiteral("PDV: ") + QString::number(terminal).rightJustified(2, QLatin1Char('0'))
                        + QStringLiteral("  DATA: ") + agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // A register number of 0 yields only the header and "CAIXA FECHADO", without any query.
    if (caixa == 0) {
        r.esquerda << texto(QStringLiteral("CAIXA FECHADO"));
        return r;
    }

    Dados d;
    // All three readers run while the list is being built, before any status is checked. The first
    // failure in list order is returned.
    for (Status s : {lerLedger(db, terminal, caixa, d), lerMovimentos(db, terminal, caixa, d), lerFormas(db, d)})
        if (!s)
            return s.error();

    if (!d.abertura.isEmpty())
        r.esquerda << texto(d.abertura);
    r.vendas = d.vendas;
    r.esquerda << texto(QStringLiteral("No. de Vendas: ") + QString::number(d.vendas));

    Totais t;
    {
        // The opening sums go to R and T, and to C for cash.
        Secao abertura(r.esquerda, o.resumido, {traco(), texto(QStringLiteral("ABERTURA"))});
        for (const FormaPgto &f : d.formas) {
            const double a = d.soma(QStringLiteral("A"), f.codigo);
            t.R += a;
            t.T[f.codigo] += a;
            if (f.codigo == forma::Dinheiro)
                t.C += a;
            abertura.valor(Tipo::Valor, f.descricao, a, QLatin1Char('+'));
        }
    }
    secaoDocumento(r.esquerda, d, o, t, QStringLiteral("VENDAS"), QStringLiteral("V"), forma::Dinheiro);
    secaoDocumento(r.esquerda, d, o, t, QStringLiteral("RECEBIMENTO DE CLIENTE"), QStringLiteral("R"),
                   forma::TrocoRecebimento);

    // From the card summary on, the report goes to the right list.
    QList<LinhaRelatorio> &dir = r.direita;
    secaoCartoes(dir, d, o);
    secaoDocumento(dir, d, o, t, QStringLiteral("TROCA"), QStringLiteral("X"), forma::TrocoTroca);

    // The cash refund is taken as an absolute value and subtracted from R only, not from C or T.
    const double devolucao = std::abs(d.soma(QStringLiteral("D"), forma::Dinheiro));
    t.R -= devolucao;
    {
        Secao secao(dir, o.resumido, {traco()});
        secao.valor(Tipo::Largo, QStringLiteral("DEVOLUÇÃO DE DINHEIRO"), devolucao, QLatin1Char('-'));
    }
    // Without exibirCancelamentos the cancellations are left out of the report entirely.
    if (o.exibirCancelamentos) {
        Secao secao(dir, o.resumido, {traco()});
        secao.valor(Tipo::Largo, QStringLiteral("CANCELAMENTOS "), d.cancelamentos, QLatin1Char(' '));
    }
    secaoMovimentos(dir, d, o, t);

    // The line shows the cash total alone when somarDinheiro is set, and the whole register total
    // otherwise.
    r.totalCaixa = ui::Arredondar(t.R, 2);
    r.dinheiro = ui::Arredondar(t.C, 2);
    dir << traco()
        << LinhaRelatorio{Tipo::Valor, QStringLiteral("TOTAL NO CAIXA"), o.somarDinheiro ? r.dinheiro : r.totalCaixa,
                          QLatin1Char('=')};

    // totalPorForma is filled for every form. The TOTAL EM lines skip forms whose description is
    // blank.
    for (const FormaPgto &f : d.formas)
        r.totalPorForma[f.codigo] = ui::Arredondar(t.T.value(f.codigo), 2);
    if (o.mostrarTotaisCaixa) {
        dir << traco();
        for (const FormaPgto &f : d.formas)
            if (!f.descricao.trimmed().isEmpty())
                dir << LinhaRelatorio{Tipo::TotalEm, f.descricao, r.totalPorForma.value(f.codigo), QLatin1Char(' ')};
    }
    return r;
}

} // namespace pdv::cashregister
