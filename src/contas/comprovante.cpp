/*
 * Builds the text lines of the collection printouts (the receipt body, the paid-accounts block,
 * the open-debt list, the statement and the residue note) and sends them to the printer port the
 * settings give for receivables. The line builders take plain values, and only debitosCliente
 * reads the database, so every printout can be produced and checked without a printer. The
 * imprimir functions open a TextPrinter through abrir, write, feed `saltos` blank lines and close.
 * The receipt and the statement print the shop heading first, the receipt also prints the footer
 * after its body, and each function returns the first failing Status.
 */
#include "contas/comprovante.h"

#include "documents/cupomimpressao.h"
#include "documents/textprinter.h"
#include "payment/campos.h"
#include "payment/extenso.h"
#include "platform/waiter.h"
#include "ui/fields.h"

namespace pdv::contas {

namespace {

// Date format shared by every builder here; it is 10 characters wide, which is why the date
// columns are justified to 10.
const QString kData = QStringLiteral("dd/MM/yyyy");

// The customer's name on the receipt: passed through Remover_Acentos, cut to 38 characters, then
// upper-cased.
QString nomeImpresso(const QString &nome)
{
    return ui::Remover_Acentos(nome).left(38).toUpper();
}

// The text written with writeControl before the body lines, converted to Latin-1 there.
QString condensado(const data::TerminalSettings &settings)
{
    return settings.condensedPrint();
}

// Every printout here opens the port of the Receivable role; imp.settings is dereferenced without
// a check, so callers must set it.
Result<std::unique_ptr<documents::TextPrinter>> abrir(const ImpressaoCobranca &imp)
{
    return documents::TextPrinter::open(*imp.settings,
                                        imp.settings->Porta_Impressao(data::TerminalSettings::Receivable));
}

// With `rodape` the body's printer is closed before Imprimir_Rodape prints the footer on its own,
// and a second printer is then opened only for the `saltos` blank lines, so the paper feed comes
// after the footer. Without it the blank lines go on the same printer. Any failing step returns
// its Status at once.
Status imprimirLinhas(const ImpressaoCobranca &imp, const QStringList &linhas, bool rodape)
{
    Result<std::unique_ptr<documents::TextPrinter>> impressora = abrir(imp);
    if (!impressora)
        return impressora.error();
    if (Status s = (*impressora)->writeControl(condensado(*imp.settings).toLatin1()); !s)
        return s;
    if (Status s = (*impressora)->lines(linhas); !s)
        return s;
    if (rodape) {
        if (Status s = (*impressora)->close(); !s)
            return s;
        // Pause of 2000 ms between the body and the footer, skipped when no waiter is given.
        if (imp.waiter)
            imp.waiter->waitMs(2000);
        if (Status s = documents::Imprimir_Rodape(*imp.settings, data::TerminalSettings::Receivable); !s)
            return s;
        Result<std::unique_ptr<documents::TextPrinter>> fim = abrir(imp);
        if (!fim)
            return fim.error();
        if (Status s = (*fim)->blankLines(imp.saltos); !s)
            return s;
        return (*fim)->close();
    }
    if (Status s = (*impressora)->blankLines(imp.saltos); !s)
        return s;
    return (*impressora)->close();
}

} // namespace

// Each line is the emission and due dates padded to 10 with a space after each, the value plus
// interest right-justified to 10, then the code right-justified to 10, so code 42 ends as eight
// spaces and "42".
QStringList linhasContasPagas(const QList<ContaAberta> &pagas)
{
    QStringList l{QStringLiteral("CONTAS PAGAS: "), QStringLiteral("Emissao    Vencimento      Valor    Codigo")};
    for (const ContaAberta &c : pagas)
        l << c.emissao.toString(kData).leftJustified(10) + QLatin1Char(' ')
                + c.vencimento.toString(kData).leftJustified(10) + QLatin1Char(' ')
                + payment::dinheiro(c.aPagar()).rightJustified(10) + QString::number(c.codigo).rightJustified(10);
    return l;
}

Result<QStringList> debitosCliente(const data::Database &db, qint64 cliente, bool resumo)
{
    // One WHERE clause for both queries, so the summary and the list count the same rows: the
    // customer's receivables with Baixa 'N' or null.
    const QString onde =
        QStringLiteral(" FROM Contas_Receber WHERE Codigo_Cliente = ? AND (Baixa = 'N' OR Baixa IS NULL)");
    if (resumo) {
        Result<QVariant> soma = db.scalar(QStringLiteral("SELECT SUM(Valor)") + onde, {cliente});
        if (!soma)
            return soma.error();
        // SUM over no rows is NULL, so a customer with nothing open gets an empty list rather than
        // a zero total line.
        if (soma->isNull() || !soma->isValid())
            return QStringList{};
        return QStringList{QStringLiteral("Debito Total Restante: ") + payment::dinheiro(data::numberOf(*soma)),
                           QString()};
    }
    Result<data::Rows> q = db.select(QStringLiteral("SELECT Parcela, Data_Vencimento, Valor") + onde
                                         + QStringLiteral(" ORDER BY Data_Vencimento"),
                                     {cliente});
    if (!q)
        return q.error();
    QStringList l;
    // The two heading lines are added with the first row only, so with no open receivable nothing
    // is printed, not even the heading.
    while (q->next()) {
        if (l.isEmpty())
            l << QStringLiteral("Debitos Pendentes do Cliente:") << QStringLiteral("Parcela Vencimento        Valor");
        // Parcela right-justified to 7 and the value to 12; columns 0 and 2 are read by position,
        // the due date by name.
        l << QString::number(q->integer(0)).rightJustified(7) + QLatin1Char(' ')
                + q->date(QStringLiteral("Data_Vencimento")).toString(kData) + QLatin1Char(' ')
                + payment::dinheiro(q->number(2)).rightJustified(12);
    }
    // A closing blank line only after a non-empty list.
    if (!l.isEmpty())
        l << QString();
    return l;
}

QStringList linhasComprovante(const ComprovanteCobranca &c)
{
    QStringList l{QStringLiteral("          COMPROVANTE  DE  RECEBIMENTO"),
                  QString(),
                  QStringLiteral("Declaramos que Recebemos de:"),
                  QLatin1Char(' ') + nomeImpresso(c.nomeCliente),
                  QString(),
                  QStringLiteral("A quantia de: R$") + payment::dinheiro(c.valorPago)};
    const QString extenso = payment::Valor_Por_Extenso(c.valorPago);
    // Under 35 characters the amount in words fits one line; longer, it is split at 34 with "( "
    // opening the first part and " )" closing the second. A 50-character text gives 34 and 16; the
    // second part is not cut further.
    if (extenso.size() < 35) {
        l << QStringLiteral("( ") + extenso + QLatin1Char(')');
    } else {
        l << QStringLiteral("( ") + extenso.left(34);
        l << extenso.mid(34) + QStringLiteral(" )");
    }
    l << QString();
    // The paid-accounts block, when present, is followed by one blank line.
    if (!c.contasPagas.isEmpty())
        l << c.contasPagas << QString();
    if (c.formasPagamento) {
        const PagamentoCobranca &p = c.pagamento;
        const std::pair<QString, double> formas[] = {{QStringLiteral("Dinheiro: "), p.dinheiro},
                                                     {QStringLiteral("Cheque: "), p.cheque},
                                                     {QStringLiteral("Cartao: "), p.cartao},
                                                     {QStringLiteral("Ticket: "), p.ticket},
                                                     {QStringLiteral("Troco: "), p.troco}};
        // Only forms worth at least a centavo get a line, so a payment made only in cash prints
        // only the "Dinheiro: " line.
        for (const auto &[rotulo, valor] : formas) {
            if (payment::centavos(valor) > 0)
                l << rotulo + ui::Formatar_Numero(valor, 2);
        }
    }
    // The debts go last; when not empty they already end with their own blank line.
    l << c.debitos;
    return l;
}

QStringList linhasExtrato(qint64 cliente, const QString &nome, const QList<ContaAberta> &contas)
{
    // Venda cut and padded to 7, emission padded to 14, value right-justified to 9, five spaces,
    // due date; the whole line goes through Remover_Acentos.
    auto linha = [](const QString &venda, const QString &emissao, double valor, const QString &vencimento) {
        return ui::Remover_Acentos(venda.left(7).leftJustified(7) + emissao.left(14).leftJustified(14)
                                   + ui::Formatar_Numero(valor, 2).rightJustified(9) + QStringLiteral("     ")
                                   + vencimento);
    };
    // The value is right-justified so the line is 30 wide: "       JUROS" has 12 characters, so
    // the value is padded to 18. qMax keeps the width at 0 for a label of 30 or more.
    auto total = [](const QString &rotulo, double valor) {
        const QString v = ui::Formatar_Numero(valor, 2);
        return rotulo + v.rightJustified(qMax(0, 30 - int(rotulo.size())));
    };
    QStringList l{QString(),
                  QStringLiteral("DEBITO DO CLIENTE     ") + QString::number(cliente) + QLatin1Char('-')
                      + ui::Remover_Acentos(ui::semControle(nome)),
                  QString(), QString(), QStringLiteral("Venda  Emissao           Valor     Vencimento")};
    // The sums run over every row passed, and are rounded to 2 places only once the loop is done;
    // the subtotal uses the row layout with "SUB TOTAL" in the emission column.
    double valor = 0, juros = 0, aPagar = 0;
    for (const ContaAberta &c : contas) {
        l << linha(ui::semControle(c.venda), c.emissao.toString(kData), c.valor, c.vencimento.toString(kData));
        valor += c.valor;
        juros += c.juros;
        aPagar += c.aPagar();
    }
    l << QString() << linha(QString(), QStringLiteral("SUB TOTAL"), ui::Arredondar(valor, 2), QString())
      << total(QStringLiteral("       JUROS"), ui::Arredondar(juros, 2))
      << total(QStringLiteral("       TOTAL"), ui::Arredondar(aPagar, 2));
    return l;
}

Status imprimirExtrato(const ImpressaoCobranca &imp, const QStringList &linhas)
{
    // Heading at 48 columns with the third argument false, then the body without footer.
    if (Status s =
            documents::Imprimir_Cabecalho(*imp.settings, data::TerminalSettings::Receivable, false, 48, imp.agora);
        !s)
        return s;
    return imprimirLinhas(imp, linhas, false);
}

QStringList linhasResiduo(const QString &nomeCliente, double residuo)
{
    // Unlike the receipt, the name here is not upper-cased; it is still cut to 38 characters.
    return {QString(),
            QStringLiteral("Residuo do Cliente:"),
            QStringLiteral("    ") + ui::Remover_Acentos(nomeCliente).left(38),
            QString(),
            QStringLiteral("Residuo: R$") + payment::dinheiro(residuo),
            QString(),
            QString(),
            QString(),
            QStringLiteral("_________________________________"),
            QStringLiteral("     Assinatura do Cliente       "),
            QString()};
}

Status imprimirComprovante(const ImpressaoCobranca &imp, const QStringList &corpo, int vias)
{
    // A copy that fails stops the ones after it; `vias` of 0 or less prints nothing and returns
    // success.
    for (int via = 0; via < vias; ++via) {
        // Heading at 56 columns with the third argument true, then a 2000 ms pause before the body
        // and footer.
        if (Status s =
                documents::Imprimir_Cabecalho(*imp.settings, data::TerminalSettings::Receivable, true, 56, imp.agora);
            !s)
            return s;
        if (imp.waiter)
            imp.waiter->waitMs(2000);
        if (Status s = imprimirLinhas(imp, corpo, true); !s)
            return s;
    }
    return success();
}

// No heading, control text or footer: the lines and the feed on a single open printer.
Status imprimirResiduo(const ImpressaoCobranca &imp, const QStringList &linhas)
{
    Result<std::unique_ptr<documents::TextPrinter>> impressora = abrir(imp);
    if (!impressora)
        return impressora.error();
    if (Status s = (*impressora)->lines(linhas); !s)
        return s;
    if (Status s = (*impressora)->blankLines(imp.saltos); !s)
        return s;
    return (*impressora)->close();
}

} // namespace pdv::contas
