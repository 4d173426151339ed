/*
 * Assembles a DiaCaixa for one register of one terminal. lerDiaCaixa runs three readers in order:
 * the header from Caixa_PDV and Empresa, the drawer's expected and counted values, and the sales
 * one by one with their sums by hour. It then takes Preencher_Caixa's report and splits its left
 * and right line lists into titled sections with agrupar. The positive rows of the VENDAS section
 * become the per-form slices. Money is summed in integer cents and turned back into reais only at
 * the end. The first reader or query that fails stops everything and its error is returned.
 */
#include "cashregister/diacaixa.h"

#include "cashregister/movimento.h"
#include "ui/fields.h"

#include <QHash>

namespace pdv::cashregister {

using Tipo = LinhaRelatorio::Tipo;

namespace {

// Card rows that arrive with no heading are put under this title. agrupar compares against it so
// that consecutive card rows stay in one section.
const QString kCartoes = QStringLiteral("RECEBIMENTO EM CARTÕES");

// Sums are kept in cents so a day of many sales adds up exactly.
qint64 centavos(double valor)
{
    // Example: centavos(0.1) + centavos(0.2) = 10 + 20 = 30 exactly, while the doubles themselves
    // sum to 0.30000000000000004.
    return qRound64(valor * 100);
}

double reais(qint64 centavos)
{
    return double(centavos) / 100;
}

// The ledger's times as SQLite gives them back ("yyyy-MM-dd HH:mm:ss")
// read directly: a long day has tens of thousands of them, and the general
// reading tries format after format.
QDateTime horaDoLedger(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString();
        // The fast path takes only a 19-character string with '-' at 4, ' ' at 10 and ':' at 13.
        // Year, month, day, hour, minute and second are read from fixed offsets 0, 5, 8, 11, 14
        // and 17.
        if (s.size() == 19 && s[4] == QLatin1Char('-') && s[10] == QLatin1Char(' ') && s[13] == QLatin1Char(':')) {
            auto n = [&s](int de, int tamanho) { return QStringView(s).mid(de, tamanho).toInt(); };
            const QDateTime dt(QDate(n(0, 4), n(5, 2), n(8, 2)), QTime(n(11, 2), n(14, 2), n(17, 2)));
            // An impossible value such as month 13 gives an invalid QDateTime and falls through to
            // the general reading, as does any non-string value.
            if (dt.isValid())
                return dt;
        }
    }
    return data::dateTimeOf(v);
}

bool ehTotal(const QString &nome)
{
    // Only these exact names are bold. "TOTAL EM ..." rows built in agrupar do not match.
    return nome == QLatin1String("SUBTOTAL") || nome == QLatin1String("TOTAL")
        || nome == QLatin1String("TOTAL NO CAIXA");
}

} // namespace

bool TabelaRelatorio::vazia() const
{
    // Comparing in cents means a leftover such as 0.004 (qRound64(0.4) = 0) counts as empty.
    for (const LinhaTabela &l : linhas)
        if (centavos(l.valor) != 0)
            return false;
    return true;
}

namespace {

// `cabecalho`: the list begins with heading lines that are no section.
QList<TabelaRelatorio> agrupar(const QList<LinhaRelatorio> &linhas, bool cabecalho)
{
    // atual is the section being filled; out receives each one as it is closed.
    QList<TabelaRelatorio> out;
    std::optional<TabelaRelatorio> atual;
    auto fechar = [&] {
        // A section with neither title nor rows is dropped, so two dash lines in a row leave
        // nothing behind.
        if (atual && (!atual->titulo.isEmpty() || !atual->linhas.isEmpty()))
            out << *atual;
        atual.reset();
    };
    for (const LinhaRelatorio &l : linhas) {
        switch (l.tipo) {
        case Tipo::Traco:
            // A dash ends the heading and opens a new untitled section.
            cabecalho = false;
            fechar();
            atual = TabelaRelatorio{};
            break;
        case Tipo::Texto: {
            // Text lines before the first dash or value line are heading lines and are skipped.
            // Only the left list starts in that state.
            if (cabecalho)
                break;
            QString titulo = l.nome.trimmed();
            // "VENDAS:" becomes "VENDAS".
            if (titulo.endsWith(QLatin1Char(':')))
                titulo.chop(1);
            // A title right after a dash names the empty section the dash opened. After a titled
            // or filled section, it opens a new one.
            if (!atual || !atual->titulo.isEmpty() || !atual->linhas.isEmpty()) {
                fechar();
                atual = TabelaRelatorio{};
            }
            atual->titulo = titulo;
            break;
        }
        default: {
            cabecalho = false;
            // The card totals may come without their heading (summarized).
            if (l.tipo == Tipo::Cartao && (!atual || atual->titulo != kCartoes)) {
                // A card row outside a cards section closes the current one and starts a section
                // titled kCartoes. Later card rows find that title and stay in it.
                fechar();
                atual = TabelaRelatorio{kCartoes, {}};
            }
            if (!atual)
                atual = TabelaRelatorio{};
            QString nome = l.nome.trimmed();
            if (l.tipo == Tipo::TotalEm) {
                // A per-form total in a fresh section titles it "TOTAL POR FORMA". The row name is
                // uppercased behind "TOTAL EM ", so "dinheiro" becomes "TOTAL EM DINHEIRO".
                if (atual->titulo.isEmpty() && atual->linhas.isEmpty())
                    atual->titulo = QStringLiteral("TOTAL POR FORMA");
                nome = QStringLiteral("TOTAL EM ") + nome.toUpper();
            } else if (l.tipo == Tipo::Discriminado) {
                // Itemized rows are indented four spaces and cut to their first 15 characters.
                nome = QStringLiteral("    ") + nome.left(15);
            }
            // The bold flag is computed from the final name, after the prefixes above.
            atual->linhas << LinhaTabela{nome, l.valor, l.sinal, ehTotal(nome)};
            break;
        }
        }
    }
    // Closes the last open section, which no dash follows.
    fechar();
    return out;
}

} // namespace

QList<TabelaRelatorio> tabelasDoRelatorio(const RelatorioCaixa &r, int *daEsquerda)
{
    // The left list starts with heading lines and the right one does not. The left count is taken
    // before the two lists are joined.
    QList<TabelaRelatorio> out = agrupar(r.esquerda, true);
    if (daEsquerda)
        *daEsquerda = int(out.size());
    return out + agrupar(r.direita, false);
}

namespace {

Status lerCaixa(const data::Database &db, DiaCaixa &d)
{
    auto caixa = db.select(QStringLiteral("SELECT C.Data_Abertura, C.Data_Fechamento, U.Abreviacao, U.Nome "
                                          "FROM Caixa_PDV C LEFT JOIN Usuario U ON U.Codigo = C.Usuario "
                                          "WHERE C.PDV = ? AND C.Caixa = ?"),
                           {d.terminal, d.caixa});
    if (!caixa)
        return caixa.error();
    // No matching row is a Refused error naming the register and the terminal.
    if (!caixa->next())
        return Error::of(QStringLiteral("O caixa %1 do PDV %2 não foi encontrado.").arg(d.caixa).arg(d.terminal),
                         Error::Kind::Refused);
    d.abertura = data::dateTimeOf(caixa->value(0));
    // An open register has no valid closing date, so fechamento stays nullopt.
    if (const QDateTime f = data::dateTimeOf(caixa->value(1)); f.isValid())
        d.fechamento = f;
    const QString abreviacao = caixa->text(2).trimmed(), nome = caixa->text(3).trimmed();
    // The abbreviation alone is used when the name is empty or equal to it; otherwise the form is
    // "abbreviation - name".
    d.operador = nome.isEmpty() || nome == abreviacao ? abreviacao : abreviacao + QStringLiteral(" - ") + nome;

    auto empresa = db.select(QStringLiteral("SELECT Fantasia, Razao_Social, CNPJ, Fone FROM Empresa "
                                            "ORDER BY Codigo LIMIT 1"));
    if (!empresa)
        return empresa.error();
    // Only the company with the lowest Codigo is used. With none, loja and lojaDetalhe stay empty.
    if (empresa->next()) {
        const QString fantasia = empresa->text(0).trimmed(), razao = empresa->text(1).trimmed();
        d.loja = fantasia.isEmpty() ? razao : fantasia;
        QStringList detalhe;
        // The legal name goes into the detail only when it is not already the shown name.
        if (!razao.isEmpty() && razao != d.loja)
            detalhe << razao;
        if (const QString cnpj = empresa->text(2).trimmed(); !cnpj.isEmpty())
            detalhe << QStringLiteral("CNPJ ") + cnpj;
        if (const QString fone = empresa->text(3).trimmed(); !fone.isEmpty())
            detalhe << QStringLiteral("Fone ") + fone;
        d.lojaDetalhe = detalhe.join(QStringLiteral(" · "));
    }
    return success();
}

// The expected values are those the closing screen proposes; once closed,
// the register's closing rows (the counted values) are left out of them.
Status lerGaveta(const data::Database &db, DiaCaixa &d)
{
    auto esperado = Get_Valores(db, d.terminal, d.caixa);
    if (!esperado)
        return esperado.error();
    // Tipo 'F' rows are the closing's counted amounts, summed per form.
    auto contados = db.select(QStringLiteral("SELECT Forma, SUM(Valor) FROM Caixa_Movimentacao_PDV "
                                             "WHERE PDV = ? AND Caixa = ? AND Tipo = 'F' GROUP BY Forma"),
                              {d.terminal, d.caixa});
    if (!contados)
        return contados.error();
    Valores contado{};
    bool algum = false;
    while (contados->next()) {
        const qint64 f = contados->integer(0);
        // Form codes outside 1..kFormas are ignored.
        if (f < 1 || f > kFormas)
            continue;
        contado[f - 1] = ui::Arredondar(contados->number(1), 2);
        algum = true;
    }
    for (int i = 0; i < kFormas; ++i)
        d.esperado[i] = reais(centavos((*esperado)[i]) - centavos(contado[i]));
    // contado is set only when at least one closing row exists, so a register with none keeps
    // nullopt.
    if (algum)
        d.contado = contado;
    return success();
}

Status lerVendas(const data::Database &db, DiaCaixa &d)
{
    QHash<int, QString> formas;
    auto fp = db.select(QStringLiteral("SELECT Codigo, Descricao FROM Forma_Pgto"));
    if (!fp)
        return fp.error();
    while (fp->next())
        formas.insert(int(fp->integer(0)), fp->text(1).trimmed());

    // Payments and the change of each sale; the change of a sale is cash.
    auto rows = db.select(QStringLiteral("SELECT M.Venda, M.Data, M.Tipo, M.Forma, M.Valor, U.Abreviacao "
                                         "FROM Caixa_Movimentacao_PDV M "
                                         "LEFT JOIN Venda V ON V.Codigo = M.Venda AND V.PDV = M.PDV "
                                         "LEFT JOIN Usuario U ON U.Codigo = V.Operador "
                                         "WHERE M.PDV = ? AND M.Caixa = ? AND M.Venda IS NOT NULL "
                                         "AND (M.Tipo = 'V' OR (M.Tipo = 'T' AND M.Forma = ?)) "
                                         "ORDER BY M.Venda"),
                          {d.terminal, d.caixa, forma::Dinheiro});
    if (!rows)
        return rows.error();
    // Rows come ordered by sale, so a new number always starts a new entry. valores keeps the same
    // index as d.vendas.
    QList<qint64> valores; // cents, beside d.vendas
    while (rows->next()) {
        const qint64 numero = rows->integer(0);
        if (d.vendas.isEmpty() || d.vendas.last().numero != numero) {
            d.vendas << VendaDoDia{numero, {}, rows->text(5).trimmed(), {}, 0};
            valores << 0;
        }
        VendaDoDia &v = d.vendas.last();
        const qint64 valor = centavos(ui::Arredondar(rows->number(4), 2));
        // Change rows ('T') only lower the sale's total. They do not set its time or add a form.
        if (rows->text(2).trimmed().toUpper() == QLatin1String("T")) {
            valores.last() -= valor;
            continue;
        }
        valores.last() += valor;
        const QDateTime hora = horaDoLedger(rows->value(1));
        // The sale's time is its earliest payment.
        if (!v.hora.isValid() || hora < v.hora)
            v.hora = hora;
        const int f = int(rows->integer(3));
        const QString nome = formas.value(f, rotuloForma(f));
        if (!v.formas.contains(nome))
            v.formas << nome;
    }
    QMap<int, qint64> porHora;
    for (int i = 0; i < d.vendas.size(); ++i) {
        d.vendas[i].valor = reais(valores[i]);
        // QMap keeps hours ascending, so the slices come out in clock order, one per hour that had
        // sales.
        porHora[d.vendas[i].hora.time().hour()] += valores[i];
    }
    for (auto it = porHora.cbegin(); it != porHora.cend(); ++it)
        d.vendasPorHora << Fatia{QStringLiteral("%1h").arg(it.key(), 2, 10, QLatin1Char('0')), reais(it.value())};
    return success();
}

} // namespace

Result<DiaCaixa> lerDiaCaixa(const data::Database &db, int terminal, qint64 caixa, const OpcoesRelatorio &opcoes,
                             const QDateTime &agora)
{
    DiaCaixa d;
    d.terminal = terminal;
    d.caixa = caixa;
    d.emitido = agora;
    // The readers run in this order, and the first failure is returned.
    for (auto ler : {lerCaixa, lerGaveta, lerVendas})
        if (Status s = ler(db, d); !s)
            return s.error();
    // The register report itself comes from Preencher_Caixa with the caller's options and time.
    auto r = Preencher_Caixa(db, terminal, caixa, opcoes, agora);
    if (!r)
        return r.error();
    d.relatorio = *r;
    d.tabelas = tabelasDoRelatorio(d.relatorio, &d.tabelasEsquerda);
    for (const TabelaRelatorio &t : d.tabelas) {
        if (t.titulo != QLatin1String("VENDAS"))
            continue;
        for (const LinhaTabela &l : t.linhas)
            if (l.sinal == QLatin1Char('+') && centavos(l.valor) != 0)
                d.vendasPorForma << Fatia{l.nome, l.valor};
    }
    return d;
}

} // namespace pdv::cashregister
