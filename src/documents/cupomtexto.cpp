/*
 * Builds the receipt as plain lines of at most cfg.largura columns, with no printing done here.
 * CupomConfig::from reads the configuration and the heading and footer files once.
 * Montar_Cabecalho_Cupom, Montar_Item_Cupom and Finalizar_Impressao_Matricial then build the
 * heading, the item rows and the closing block from it. The closing block appends the contra vale
 * and the debt acknowledgement when due and records where the order line and the voucher start.
 * The helpers keep lines within the width by padding, by laying columns out in fallback forms, and
 * by breaking with Quebrar_Linhas, which every block passes through last in limited.
 */
#include "documents/cupomtexto.h"

#include "documents/cupomarquivos.h"
#include "ui/fields.h"

#include <cmath>

namespace pdv::documents {

namespace {

// A negative count gives an empty string, so width arithmetic that goes negative never fails.
QString spaces(qsizetype n)
{
    return QString(qMax<qsizetype>(0, n), QLatin1Char(' '));
}

QString repeat(QChar c, qsizetype n)
{
    return QString(qMax<qsizetype>(0, n), c);
}

// Uses the configured money decimals, which may differ from the fixed two decimals of money2.
QString money(const CupomConfig &cfg, double v)
{
    return ui::Formatar_Numero(v, cfg.casasValor);
}

// "#,##0.00" whatever the money decimals.
QString money2(double v)
{
    return ui::Formatar_Numero(v, 2);
}

QString date(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString time(const QDateTime &t)
{
    return t.time().toString(QStringLiteral("HH:mm:ss"));
}

// Data from records and screens never carries a control character.
QString clean(const QString &text)
{
    return ui::semControle(text);
}

// The text centred with (width - length) / 2 spaces, halves to even, on
// both sides; the trailing ones are not kept, so a line never grows past
// the width.
QString centredEven(const QString &text, int width)
{
    const QString cut = text.left(width);
    // In 42 columns "CONTRA VALE" (11 characters) gets 16 leading blanks, since 15.5 rounds to
    // even.
    const int n = int(std::nearbyint((width - cut.size()) / 2.0));
    return spaces(n) + cut;
}

// label + blanks + value, the value ending at column `end`; a pair wider
// than the receipt puts the value on a line of its own.
QStringList labelled(const QString &label, const QString &value, int width, int end)
{
    // With "TOTAL:", a 5-character value, width 40 and end 39, the pad is 28 and the line is 39
    // characters long. When the pair is too long even with one blank, the label is cut to the
    // width and the value goes on the next line, ending at end where it fits.
    end = qMin(end, width);
    const qsizetype pad = end - label.size() - value.size();
    if (label.size() + value.size() <= width && pad >= 0)
        return {label + spaces(pad) + value};
    if (label.size() + value.size() + 1 <= width)
        return {label + QLatin1Char(' ') + value};
    return {label.left(width), spaces(end - value.size()) + value.right(width)};
}

// One value of a row: its text, the columns it takes, and whether it is aligned to the right.
struct Column {
    QString text;
    int width;
    bool right;
};

// A text longer than its column gets no padding and is not cut.
QString padded(const Column &c)
{
    if (c.right)
        return spaces(c.width - c.text.size()) + c.text;
    return c.text + spaces(c.width - c.text.size());
}

// Values in fixed columns. When a value does not fit its column (or would
// touch its neighbour), the values are written one blank apart, ending
// where the columns end; when even that is too wide, on two lines. No
// value is ever cut.
QStringList columns(const QList<Column> &cols, int width)
{
    // A row takes one line only when each text fits its column, adjacent values keep a blank
    // between them, and the columns together fit the width.
    int total = 0;
    bool fits = true;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const Column &c = cols.at(i);
        total += c.width;
        if (c.text.size() > c.width)
            fits = false;
        if (i == 0)
            continue;
        // Two values never touch: one of them must leave a blank between.
        const Column &p = cols.at(i - 1);
        // A left-aligned value shorter than its column leaves trailing blanks; a right-aligned one
        // shorter than its column leaves leading blanks. For example, a 6-character code filling
        // its column is followed by a quantity right-aligned in 10, so a blank separates them.
        const bool blankBefore =
            p.text.isEmpty() || p.text.endsWith(QLatin1Char(' ')) || (!p.right && p.text.size() < p.width);
        const bool blankAfter =
            c.text.isEmpty() || c.text.startsWith(QLatin1Char(' ')) || (c.right && c.text.size() < c.width);
        if (!blankBefore && !blankAfter)
            fits = false;
    }
    if (fits && total <= width) {
        QString line;
        for (const Column &c : cols)
            line += padded(c);
        return {line};
    }
    auto compact = [](const QList<Column> &part) {
        QStringList texts;
        for (const Column &c : part)
            texts << c.text;
        return texts.join(QLatin1Char(' '));
    };
    // The compact line is right-aligned to where the fixed columns would have ended.
    const int end = qMin(total, width);
    const QString one = compact(cols);
    if (one.size() <= end)
        return {spaces(end - one.size()) + one};
    if (one.size() <= width)
        return {one};
    // The split takes the first half rounded down: 4 columns give 2 and 2, 5 give 2 and 3. Each
    // part is padded toward end but never past the width.
    const qsizetype half = cols.size() / 2;
    QStringList out;
    for (const QString &part : {compact(cols.mid(0, half)), compact(cols.mid(half))}) {
        if (part.size() <= width)
            out << spaces(end - part.size()).left(width - part.size()) + part;
        else
            out << Quebrar_Linhas(part, width);
    }
    return out;
}

// No line is ever wider than the receipt, whatever the data.
QStringList limited(const QStringList &lines, int width)
{
    // Lines that already fit stay exactly as they are, so limiting twice changes nothing the
    // second time.
    QStringList out;
    for (const QString &line : lines) {
        if (line.size() <= width)
            out << line;
        else
            out << Quebrar_Linhas(line, width);
    }
    return out;
}

bool isWidth38(const CupomConfig &cfg)
{
    return cfg.largura == 38;
}

// The heading's date line: "Data:" + date + blanks + "Hora:" + time.
QString dateLine(const QDateTime &when, int gap)
{
    // The fixed parts take 28 characters, so a gap of w - 28 makes the line exactly w long: 14
    // blanks in 42 columns. The gap is at least 1.
    return QStringLiteral("Data:") + date(when.date()) + spaces(qMax(1, gap)) + QStringLiteral("Hora:") + time(when);
}

QStringList columnHeadings(const CupomConfig &cfg)
{
    const int w = cfg.largura;
    const bool a = cfg.usarPrecoAPrazo;
    // Each pair of headings fills its width exactly. At 38 the first line is 14 + 24 = 38; at 42
    // the item line is 41 characters plus one dash; at 48 it is 18 + 11 + 19 = 48. Any other width
    // gets one empty heading line.
    const QString item42 = a ? QStringLiteral("ITEM---COD----QUANT----A VISTA----A PRAZO")
                             : QStringLiteral("ITEM---COD----QUANT---UNITARIO------TOTAL");
    switch (w) {
    case 38:
        return {QStringLiteral("ITEM-DESCRICAO") + repeat(QLatin1Char('-'), 24),
                a ? QStringLiteral("---COD-----QUANT----A VISTA----A PRAZO")
                  : QStringLiteral("---COD-----QUANT---UNITARIO------TOTAL")};
    case 42:
        return {QStringLiteral("DESCRICAO") + repeat(QLatin1Char('-'), 33), item42 + QLatin1Char('-')};
    case 48:
        return {repeat(QLatin1Char('-'), 18) + QStringLiteral(" DESCRICAO ") + repeat(QLatin1Char('-'), 19),
                item42 + repeat(QLatin1Char('-'), 7)};
    default:
        return {QString()};
    }
}

// Observation lines: pieces at most width - 3 long, each followed by " ->".
QStringList observationLines(const QString &observation, int width)
{
    // Pieces are kept to width - 3 so that adding " ->" still fits.
    const int room = qMax(1, width - 3);
    QString text = observation;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList pieces = text.split(QLatin1Char('\n'));
    // A lone piece gets an empty partner, so the overflow of a long observation has a following
    // piece to go into.
    if (pieces.size() == 1)
        pieces << QString();
    QStringList out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = clean(pieces.at(i));
        // In width 20 (room 17), a 21-character line becomes its first 17 characters plus " ->",
        // then the last 4 plus " ->". Blank pieces print nothing.
        if (piece.size() > room) {
            const QString rest = piece.mid(room);
            piece = piece.left(room);
            // The rest goes before the next piece; there is always a next
            // one, so nothing typed is ever dropped.
            if (i + 1 < pieces.size())
                pieces[i + 1] = pieces.at(i + 1).isEmpty() ? rest : rest + QLatin1Char(' ') + pieces.at(i + 1);
            else
                pieces << rest;
        }
        if (!piece.isEmpty())
            out << piece + QStringLiteral(" ->");
    }
    return out;
}

} // namespace

// The heading and footer files are read once here. A missing file leaves nullopt, which later
// leads to "--- VENDA --" or to no footer, contra-vale heading or term heading.
CupomConfig CupomConfig::from(const data::Configuracao &config, const data::TerminalSettings &settings)
{
    CupomConfig c;
    c.largura = settings.couponColumns();
    c.casasQtde = config.Casas_Decimais_Qtde();
    c.casasValor = config.Casas_Decimais_Valor();
    c.usarPrecoAPrazo = config.sim(QStringLiteral("Usar_Preco_APrazo"));
    c.descontoAVista = config.numero(QStringLiteral("Desconto_A_Vista"));
    c.imprimirObservacao = config.sim(QStringLiteral("Imprimir_Observacao"));
    c.imprimirPgto = config.sim(QStringLiteral("Imprimir_Pgto"));
    c.imprimirNome = config.sim(QStringLiteral("Imprimir_Nome_Cupom"));
    c.imprimirCPF = config.sim(QStringLiteral("Imprimir_CPF_Cupom"));
    c.imprimirEndereco = config.sim(QStringLiteral("Imprimir_Endereco_Cupom"));
    c.imprimirBairro = config.sim(QStringLiteral("Imprimir_Bairro_Cupom"));
    c.imprimirTelefone = config.sim(QStringLiteral("Imprimir_Telefone_Cupom"));
    c.saldoDevedor = config.sim(QStringLiteral("Saldo_Devedor"));
    c.chequeImprimirCupom = config.sim(QStringLiteral("Cheque_Imprimir_Cupom"));
    c.contraVale = config.sim(QStringLiteral("Contra_Vale"));
    c.contraTicket = config.sim(QStringLiteral("Contra_Ticket"));
    c.termoCompromisso = config.sim(QStringLiteral("Termo_Compromisso"));
    // A negative Saltos means no blank feed lines.
    c.saltos = qMax(0, config.Saltos());
    c.cabecalho = lerLinhas(settings.pathBanco(), kArquivoCabecalho);
    c.rodape = lerLinhas(settings.pathBanco(), kArquivoRodape);
    return c;
}

QString Centralizar_Texto(const QString &text, int width)
{
    // Integer division rounds down: 9 characters in 40 columns get 15 blanks. Text wider than the
    // width gets none.
    const qsizetype n = (width - text.size()) / 2;
    if (n < 0)
        return text;
    return spaces(n) + text;
}

QStringList Quebrar_Linhas(const QString &text, int width)
{
    // Cuts at exactly width characters, not at word boundaries. The rest goes ahead of the next
    // piece with one blank, so width 10 and "ABCDEFGHIJKL\nXY" give "ABCDEFGHIJ" and "KL XY".
    // Empty pieces vanish, and control characters are removed only after splitting, so line ends
    // still act as breaks.
    width = qMax(1, width);
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList pieces = all.split(QLatin1Char('\n'));
    QStringList out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = clean(pieces.at(i));
        if (piece.size() > width) {
            const QString rest = piece.mid(width);
            piece = piece.left(width);
            if (i + 1 < pieces.size())
                pieces[i + 1] = pieces.at(i + 1).isEmpty() ? rest : rest + QLatin1Char(' ') + pieces.at(i + 1);
            else
                pieces << rest;
        }
        if (!piece.isEmpty())
            out << piece;
    }
    return out;
}

Cabecalho Montar_Cabecalho_Cupom(const CupomConfig &cfg, const data::ClienteCupom &consumidor, const QDateTime &quando)
{
    const int w = cfg.largura;
    Cabecalho h;
    // File lines are cleaned, cut to the width and centred, so none needs breaking.
    if (cfg.cabecalho) {
        for (const QString &line : *cfg.cabecalho)
            h.linhas << Centralizar_Texto(clean(line).left(w), w);
    } else {
        h.semArquivo = true;
        h.linhas << QStringLiteral("--- VENDA --");
    }
    // Each consumer line is added only when its field is not blank, and a long one is broken over
    // several lines.
    h.linhas << dateLine(quando, w - 28);
    if (!consumidor.cpf.trimmed().isEmpty())
        h.linhas << Quebrar_Linhas(QStringLiteral("CPF/CNPJ do consumidor: ") + consumidor.cpf, w);
    if (!consumidor.nome.trimmed().isEmpty())
        h.linhas << Quebrar_Linhas(QStringLiteral("Nome: ") + consumidor.nome, w);
    if (!consumidor.endereco.trimmed().isEmpty())
        h.linhas << Quebrar_Linhas(QStringLiteral("Endereco: ") + consumidor.endereco, w);
    h.linhas << columnHeadings(cfg);
    h.linhas = limited(h.linhas, w);
    return h;
}

double totalItemCupom(const CupomConfig &cfg, double quantidade, double unitario)
{
    // The quantity is taken as it is printed (formatted at casasQtde and read back), and the unit
    // price and the product are rounded to 5 places before ui::Truncar applies the money decimals,
    // so the total follows from the printed quantity.
    const double shown = ui::Valor_Numerico(ui::Formatar_Numero(quantidade, cfg.casasQtde));
    const double product = ui::Arredondar(shown * ui::Arredondar(unitario, 5), 5);
    return ui::Truncar(product, cfg.casasValor);
}

QStringList Montar_Item_Cupom(const CupomConfig &cfg, const ItemCupom &item)
{
    const int w = cfg.largura;
    const QString q = ui::Formatar_Numero(item.quantidade, cfg.casasQtde);
    const double total = totalItemCupom(cfg, item.quantidade, item.unitario);
    // In credit-price mode the first price column shows the total less the cash discount: a total
    // of 100 with Desconto_A_Vista 5 shows 95.
    const double unitColumn = cfg.usarPrecoAPrazo ? total - total * cfg.descontoAVista / 100 : item.unitario;
    const QString u = money(cfg, unitColumn);
    const QString t = money(cfg, total);
    const QString code = QString::number(item.produto);
    const QString number = QString::number(item.item);
    const QString description = clean(item.descricao);

    QStringList out;
    if (isWidth38(cfg)) {
        // At width 38 the item number is right-aligned in 4 columns before the description ("   7
        // "), and the number column drops out of the values row. Other widths give the description
        // a line of its own.
        const QString prefix = spaces(4 - number.size()) + number + QLatin1Char(' ');
        out << prefix + description.left(qMax(0, int(w - prefix.size())));
        out << columns({{code, 6, true}, {q, 10, true}, {u, 11, true}, {t, 11, true}}, w);
    } else {
        out << description.left(w);
        out << columns({{number, 4, false}, {code, 6, true}, {q, 9, true}, {u, 11, true}, {t, 11, true}}, w);
    }
    // Observation lines print only when enabled and the observation is not blank.
    if (cfg.imprimirObservacao && !item.observacao.trimmed().isEmpty())
        out << observationLines(item.observacao, w);
    return limited(out, w);
}

QString linhaItemCancelado(int item)
{
    return QStringLiteral("CANCELADO ITEM: ") + QString::number(item);
}

QStringList linhasClienteCupom(const CupomConfig &cfg, qint64 codigo, const ClienteCupom &c)
{
    const int w = cfg.largura;
    QStringList out;
    const QString code = QString::number(codigo);
    if (cfg.imprimirNome)
        out << Quebrar_Linhas(QStringLiteral("Cliente...: ") + code + QLatin1Char('-') + c.nome, w);
    // Tipo "J" (after trimming and upper-casing) gets the CNPJ label; any other type gets CPF.
    if (cfg.imprimirCPF && !c.cpf.trimmed().isEmpty())
        out << Quebrar_Linhas((c.tipo.trimmed().toUpper() == QLatin1String("J") ? QStringLiteral("CNPJ......: ")
                                                                                : QStringLiteral("CPF.......: "))
                                  + c.cpf,
                              w);
    if (cfg.imprimirEndereco) {
        // With the address flag set, the address line prints even when the address is empty.
        out << Quebrar_Linhas(QStringLiteral("Endereço..: ") + c.endereco, w);
        if (!c.observacaoEndereco.trimmed().isEmpty())
            out << Quebrar_Linhas(QStringLiteral("Obs: ") + c.observacaoEndereco, w);
    }
    if (cfg.imprimirBairro)
        out << Quebrar_Linhas(QStringLiteral("Bairro....: ") + c.bairro + QStringLiteral("   CEP: ") + c.cep, w);
    if (cfg.imprimirTelefone)
        out << Quebrar_Linhas(QStringLiteral("Telefone..: ") + c.fone, w);
    // A payment day of 0 or less, as from an empty column, prints nothing.
    if (c.diaPgto > 0)
        out << QStringLiteral("Dia Pgto..: ") + QString::number(c.diaPgto);
    return out;
}

namespace {

void customerLines(const CupomConfig &cfg, const FechamentoCupom &f, QStringList &out)
{
    const int w = cfg.largura;
    if (f.cliente) {
        out << linhasClienteCupom(cfg, f.clienteCodigo, *f.cliente);
        if (cfg.saldoDevedor && f.debito) {
            // With somarCrediarioAoSaldo, this sale's credit joins the balance: a balance of 150,
            // credit of 50 and interest of 3 print 200, 3 and 203.
            double saldo = f.debito->saldo;
            if (f.somarCrediarioAoSaldo && f.crediario > 0)
                saldo += f.crediario;
            out << QStringLiteral("Saldo Devedor......: ") + money2(saldo);
            if (f.debito->juros > 0) {
                out << QStringLiteral("Juros..............: ") + money2(f.debito->juros);
                out << QStringLiteral("Saldo Devedor Total: ") + money2(saldo + f.debito->juros);
            }
        }
    }
    out << QString();
    // 16 label characters plus up to 26 underscores: 42 columns at width 42 or more, 38 at width
    // 38.
    out << QStringLiteral("ASS. DO CLIENTE:") + repeat(QLatin1Char('_'), qMin(26, w - 16));
    out << QStringLiteral("VALORES A RECEBER");
    out << QString();
    if (f.crediario > 0 && !f.parcelas.isEmpty()) {
        out << QStringLiteral("PARCELA   VENCIMENTO          VALOR");
        const QDate today = f.quando.date();
        for (const ParcelaCupom &p : f.parcelas) {
            // An installment due on the sale's date is printed as the down payment, ENTRADA.
            const QString when =
                p.vencimento == today ? QStringLiteral("ENTRADA      ") : date(p.vencimento) + spaces(3);
            out << columns({{QString::number(p.numero), 7, true},
                            {QStringLiteral("   ") + when, 16, false},
                            {money(cfg, p.valor), 12, true}},
                           w);
        }
    }
}

void chequeLines(const CupomConfig &cfg, const FechamentoCupom &f, QStringList &out)
{
    const int w = cfg.largura;
    out << QStringLiteral("Cheques(Nº/Venc/Valor): ");
    // Number, due date and value with three blanks between them where the
    // receipt is wide enough, one blank otherwise.
    const int gap = w >= 43 ? 3 : 1;
    // The number column takes what the other three leave, up to 12: 11 at width 38 (11 + 11 + 4 +
    // 12 = 38), and 12 at 42 and 48.
    const int numberWidth = qMin(12, w - (gap + 10 + gap + 3 + 12));
    for (const ChequeCupom &c : f.cheques) {
        // Cheques without a valid due date are left off the list.
        if (!c.vencimento.isValid())
            continue;
        const QString number = clean(c.numero).left(12);
        out << columns({{number, numberWidth, true},
                        {date(c.vencimento), gap + 10, true},
                        {QStringLiteral("R$ "), gap + 3, true},
                        {money2(c.valor), 12, true}},
                       w);
    }
    out << repeat(QLatin1Char('-'), w);
}

bool voucherDue(const CupomConfig &cfg, const FechamentoCupom &f)
{
    if (!cfg.contraVale)
        return false;
    // With Contra_Ticket, a voucher is due when the ticket payment exceeds the final total;
    // otherwise it is due when there is change. Either way the voucher shows the change.
    if (cfg.contraTicket)
        return f.ticket > 0 && f.ticket > f.totalFinal;
    return f.troco > 0;
}

} // namespace

Fechamento Finalizar_Impressao_Matricial(const CupomConfig &cfg, const FechamentoCupom &f)
{
    const int w = cfg.largura;
    Fechamento out;
    QStringList &l = out.linhas;
    l << repeat(QLatin1Char('-'), w);

    // The subtotal block prints only when the totals differ at the money decimals. A total of 100
    // with a discount of 10 and a final total of 90 prints SUBTOTAL, DESCONTO and TOTAL; equal
    // totals print TOTAL alone.
    if (ui::Arredondar(f.totalFinal, cfg.casasValor) != ui::Arredondar(f.total, cfg.casasValor)) {
        if (!cfg.usarPrecoAPrazo)
            l << labelled(QStringLiteral("SUBTOTAL:"), money2(f.total), w, w - 1);
        else if (f.vistaEscolhida)
            l << labelled(QStringLiteral("A VISTA: "), money2(f.vista), w, w);
        else
            l << labelled(QStringLiteral("A PRAZO: "), money2(f.total), w, w);
        if (f.desconto != 0)
            l << labelled(QStringLiteral("DESCONTO:"), money(cfg, f.desconto), w, w - 1);
        if (f.acrescimo != 0)
            l << labelled(QStringLiteral("ACRESCIMO:"), money(cfg, f.acrescimo), w, w - 1);
    }
    l << labelled(QStringLiteral("TOTAL:"), money(cfg, f.totalFinal), w, w - 1);

    if (cfg.imprimirPgto) {
        l << repeat(QLatin1Char('-'), w);
        const struct {
            const char *label;
            double value;
        } payments[] = {{"DINHEIRO:", f.dinheiro}, {"CHEQUE:", f.cheque},     {"CARTAO:", f.cartao},
                        {"TICKET:", f.ticket},     {"CLIENTE:", f.crediario}, {"TROCO:", f.troco}};
        // Only positive amounts print, in the fixed order of this table.
        for (const auto &p : payments) {
            if (p.value > 0)
                l << labelled(QString::fromLatin1(p.label), money(cfg, p.value), w, w - 1);
        }
    }
    l << repeat(QLatin1Char('-'), w);

    // Limiting before taking the index means the closing call at the end finds these lines already
    // within the width and leaves them alone, so indicePedido still points at the order line.
    l = limited(l, w);
    out.indicePedido = int(l.size());
    l << Quebrar_Linhas(QStringLiteral("Pedido....: ") + f.venda, w);
    // The sale's seller code and name are preferred. The screen's seller is used only when the
    // sale lacks either of them.
    if (!f.vendedorCodigo.isEmpty() && !f.vendedorNome.isEmpty())
        l << Quebrar_Linhas(
            QStringLiteral("Atendente.: ") + f.vendedorCodigo + QLatin1Char('-') + f.vendedorNome.toUpper(), w);
    else if (!f.telaVendedorCodigo.isEmpty() || !f.telaVendedorAbreviacao.isEmpty())
        l << Quebrar_Linhas(QStringLiteral("Atendente.: ") + f.telaVendedorCodigo + QLatin1Char('-')
                                + f.telaVendedorAbreviacao.toUpper(),
                            w);

    if (f.clienteCodigo > 0)
        customerLines(cfg, f, l);
    if (cfg.chequeImprimirCupom && !f.cheques.isEmpty())
        chequeLines(cfg, f, l);

    // Footer lines are trimmed, cut to the width and centred like the heading.
    if (cfg.rodape) {
        for (const QString &line : *cfg.rodape)
            l << Centralizar_Texto(clean(line).trimmed().left(w), w);
    }
    for (int i = 0; i < cfg.saltos; ++i)
        l << QStringLiteral("  ");

    if (voucherDue(cfg, f)) {
        // The voucher's first line index is recorded only when a voucher is appended.
        out.inicioContraVale = int(l.size());
        l << Imprimir_Contra_Vale(cfg, f.troco, f.quando);
    }
    if (cfg.termoCompromisso && f.crediario > 0)
        l << termoCompromisso(cfg, f);
    l = limited(l, w);
    return out;
}

QStringList Imprimir_Contra_Vale(const CupomConfig &cfg, double troco, const QDateTime &quando)
{
    // A 42-column voucher, narrowed on a narrower receipt.
    const int z = qMin(42, cfg.largura);
    const QString stars = repeat(QLatin1Char('*'), z);
    QStringList l;
    if (cfg.cabecalho) {
        l << stars;
        for (const QString &line : *cfg.cabecalho)
            l << centredEven(clean(line).trimmed(), z);
    }
    // The date line's gap is at most 13: 41 characters at z 42, and exactly 38 at z 38.
    l << stars << dateLine(quando, qMin(13, z - 28)) << stars << centredEven(QStringLiteral("CONTRA VALE"), z) << stars;
    const QString value = money(cfg, troco);
    // "VALOR", the dots, two blanks and the value make exactly z: in 42 columns a 5-character
    // value gets 30 dots.
    const qsizetype dots = z - 7 - value.size();
    if (dots >= 0)
        l << QStringLiteral("VALOR") + repeat(QLatin1Char('.'), dots) + QStringLiteral("  ") + value;
    else
        l << labelled(QStringLiteral("VALOR"), value, z, z);
    l << QString() << repeat(QLatin1Char('-'), qMin(32, z)) << QStringLiteral("Assinatura");
    for (int i = 0; i < cfg.saltos; ++i)
        l << QStringLiteral("  ");
    return limited(l, z);
}

QStringList termoCompromisso(const CupomConfig &cfg, const FechamentoCupom &f)
{
    const int z = cfg.largura;
    const QString stars = repeat(QLatin1Char('*'), z);
    QStringList l;
    if (cfg.cabecalho) {
        l << stars;
        for (const QString &line : *cfg.cabecalho)
            l << centredEven(clean(line).trimmed(), z);
    }
    l << stars << dateLine(f.quando, qMin(13, z - 28)) << stars
      << centredEven(QStringLiteral("COMPROVANTE DE DEBITO"), z) << stars;
    // The heading row is 33 characters, matching the 8 + 10 + 15 columns of the installment rows.
    l << QStringLiteral("PARC") + spaces(4) + QStringLiteral("VENCIMENTO") + spaces(10) + QStringLiteral("VALOR");
    for (const ParcelaCupom &p : f.parcelas)
        l << columns(
            {{QString::number(p.numero), 8, false}, {date(p.vencimento), 10, false}, {money(cfg, p.valor), 15, true}},
            z);
    // Broken between words where the receipt is narrower than the sentence.
    const QString acknowledgement = QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA");
    // The sentence is 46 characters: one line at width 48, and two lines of 28 and 17 at 42 or 38.
    if (acknowledgement.size() <= z)
        l << acknowledgement;
    else
        l << QStringLiteral("RECONHECO E PAGAREI A DIVIDA") << QStringLiteral("AQUI REPRESENTADA");
    l << QString() << repeat(QLatin1Char('-'), z - 10);
    // The customer's number and name, and the CPF only when one was given.
    l << Quebrar_Linhas(QString::number(f.parcelasCliente) + QStringLiteral(" - ") + f.parcelasNome, z);
    if (f.parcelasCPF)
        l << Quebrar_Linhas(QStringLiteral("CPF: ") + *f.parcelasCPF, z);
    for (int i = 0; i < cfg.saltos; ++i)
        l << QStringLiteral("  ");
    return limited(l, z);
}

} // namespace pdv::documents
