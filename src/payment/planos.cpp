/*
 * Reads the payment plans from the database and lays them out as text rows for the plan grid.
 * lerPlanos loads the categories, then one join per category, and merges consecutive rows that
 * share a plan code into one Plano. montarGrade turns those into heading rows and plan rows. Its
 * columns depend on the model (1 or 2), and in model 1 they grow as plans with more installments
 * appear. basePlano gives the amount that each installment percentage is taken of.
 */
#include "payment/planos.h"

#include "payment/campos.h"

namespace pdv::payment {

namespace {

// The base the plan's installments are shares of.
double basePlano(const Plano &p, const OpcoesGrade &o)
{
    // Type 2 discounts and type 1 surcharges the whole total; type 3 (interest) is applied per
    // installment in montarGrade, not here.
    double desconto = p.tipo == 2 ? p.valor : 0;
    const double acrescimo = p.tipo == 1 ? p.valor : 0;
    // In the cash-price mode a single immediate payment is shown at the
    // cash price: the cash discount comes on top of the plan's own.
    if (o.modoVista && p.avistaUnico())
        desconto += o.descontoAVista;
    // Example: total 200, a type 2 plan of 5, cash-price mode, a single immediate payment and
    // descontoAVista 3 give 200 − 200·8/100 = 184.
    return o.totalVenda + o.totalVenda * acrescimo / 100 - o.totalVenda * desconto / 100;
}

} // namespace

bool Plano::avistaUnico() const
{
    // Relies on dias being in ascending Dias, which the ORDER BY of both readers gives.
    return !dias.isEmpty() && dias.first().dias == 0 && dias.first().porcentagem == 100;
}

int GradePlanos::linhaDoPlano(qint64 codigo) const
{
    for (int i = 0; i < linhas.size(); ++i)
        if (!linhas[i].cabecalho && linhas[i].codigo == codigo)
            return i;
    return -1;
}

Result<QList<DiaPlano>> lerDiasPlano(const data::Database &db, qint64 plano)
{
    auto linhas = db.select(QStringLiteral("SELECT Dias, Porcentagem FROM Forma_Pagamento_Dias WHERE Codigo = ? "
                                           "ORDER BY Dias"),
                            {plano});
    if (!linhas)
        return linhas.error();
    QList<DiaPlano> dias;
    while (linhas->next())
        dias << DiaPlano{int(linhas->integer(0)), linhas->number(1)};
    return dias;
}

Result<QList<CategoriaPlanos>> lerPlanos(const data::Database &db)
{
    auto cats = db.select(QStringLiteral("SELECT Codigo, Descricao FROM Categoria_Pagamento ORDER BY Codigo"));
    if (!cats)
        return cats.error();
    QList<CategoriaPlanos> out;
    while (cats->next())
        out << CategoriaPlanos{cats->integer(0), cats->text(1), {}};
    for (CategoriaPlanos &c : out) {
        // The INNER JOIN drops plans without day rows, and ordering by PD.Codigo keeps each plan's
        // rows adjacent for the merge below.
        auto rows = db.select(QStringLiteral("SELECT P.Codigo, P.Descricao, P.Tipo, P.Valor, PD.Dias, PD.Porcentagem "
                                             "FROM Forma_Pagamento P "
                                             "INNER JOIN Forma_Pagamento_Dias PD ON PD.Codigo = P.Codigo "
                                             "WHERE P.Categoria = ? ORDER BY PD.Codigo, PD.Dias"),
                              {c.codigo});
        if (!rows)
            return rows.error();
        while (rows->next()) {
            const qint64 codigo = rows->integer(0);
            // A new code starts a Plano, and each following row with the same code adds one
            // installment to it.
            if (c.planos.isEmpty() || c.planos.last().codigo != codigo)
                c.planos << Plano{codigo, rows->text(1), int(rows->integer(2)), rows->number(3), {}};
            c.planos.last().dias << DiaPlano{int(rows->integer(4)), rows->number(5)};
        }
    }
    return out;
}

GradePlanos montarGrade(const QList<CategoriaPlanos> &categorias, const OpcoesGrade &o)
{
    GradePlanos g;
    g.modelo = o.modelo;
    g.titulos = {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Parcelas"),
                 QStringLiteral("Desconto(%)"), QStringLiteral("Acrésc.(%)")};
    // Width 0 hides the code column.
    g.larguras = {0, 5000, 1000, 1300, 1200};
    // Model 2 has two fixed columns after the counts: the value per installment and the total.
    // Model 1 has the down-payment column and gains "Parc n" columns on demand.
    if (o.modelo == 2) {
        g.titulos << QStringLiteral("Valor Parcelas") << QStringLiteral("Total");
        g.larguras << 1500 << 1000;
    } else {
        g.titulos << QStringLiteral("Entrada");
        g.larguras << 1000;
    }

    // Adds columns up to n, named by their distance from kColEntrada: column 6 becomes "Parc 1".
    // Rows already built are padded at the end of the function.
    auto garantirColunas = [&g](int n) {
        while (g.titulos.size() < n) {
            g.titulos << QStringLiteral("Parc ") + QString::number(g.titulos.size() - kColEntrada);
            g.larguras << 1000;
        }
    };

    for (const CategoriaPlanos &c : categorias) {
        // In cash-price mode there are no headings; a heading row has codigo 0 and only a
        // description cell.
        if (!o.modoVista) {
            LinhaGrade cab;
            cab.cabecalho = true;
            cab.celulas = QStringList(g.titulos.size());
            cab.celulas[kColDescricao] = c.descricao.toUpper();
            g.linhas << cab;
        }
        for (const Plano &p : c.planos) {
            LinhaGrade l;
            l.codigo = p.codigo;
            l.celulas = QStringList(g.titulos.size());
            l.celulas[kColCodigo] = QString::number(p.codigo);
            l.celulas[kColDescricao] = p.descricao + QStringLiteral("    ");
            if (p.tipo == 2)
                l.celulas[kColDesconto] = dinheiro(p.valor);
            else if (p.tipo == 1)
                l.celulas[kColAcrescimo] = dinheiro(p.valor);
            const double base = basePlano(p, o);
            // Interest multiplies each installment only in model 1 for type 3 plans; model 2
            // leaves it out.
            const double juros = (o.modelo == 1 && p.tipo == 3) ? p.valor : 0;
            int entradas = 0;
            int parcelas = 0;
            double soma = 0;
            for (const DiaPlano &d : p.dias) {
                // Example: a base of 110 and a 50 % row give 55; with a plan interest of 2 it
                // becomes 56.1.
                double v = base * d.porcentagem / 100;
                if (juros != 0)
                    v *= 1 + juros / 100;
                if (d.dias == 0)
                    ++entradas;
                else
                    ++parcelas;
                if (o.modelo == 1) {
                    // The down payment goes to the Entrada column and the nth later installment
                    // goes to kColEntrada + n.
                    const int col = d.dias == 0 ? kColEntrada : kColEntrada + parcelas;
                    garantirColunas(col + 1);
                    while (l.celulas.size() < g.titulos.size())
                        l.celulas << QString();
                    l.celulas[col] = dinheiro(v);
                } else {
                    // Model 2 only accumulates each value through centavos; it does not fill
                    // per-installment cells.
                    soma += centavos(v);
                }
            }
            l.celulas[kColParcelas] = QString::number(entradas) + QStringLiteral(" + ") + QString::number(parcelas);
            if (o.modelo == 2 && !p.dias.isEmpty()) {
                soma = centavos(soma);
                // The average installment divides the sum by every row, the down payment included:
                // three rows summing 110 show 110/3.
                l.celulas[kColEntrada] = dinheiro(soma / p.dias.size());
                l.celulas[kColEntrada + 1] = dinheiro(soma);
            }
            g.linhas << l;
        }
    }
    // Rows made before later columns were added get empty cells, so every row has as many cells as
    // titles.
    for (LinhaGrade &l : g.linhas)
        while (l.celulas.size() < g.titulos.size())
            l.celulas << QString();
    return g;
}

} // namespace pdv::payment
