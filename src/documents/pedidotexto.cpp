/*
 * Builds the text pages of the wide order form and the wide quote, and the lines of the
 * receipt-printer quote. Each wide page is built top to bottom: heading lines, customer block, a
 * ruled items table filled by itensDaPagina up to a slot count, then either a page-end filler or
 * the closing block. itensDaPagina advances an item index and a running sum shared across pages,
 * so each builder's loop repeats until every item is placed, and the total on the last page covers
 * all items. larguraVisivel counts width without controls, and caber and juntar carry anything
 * past the page width to further lines.
 */
#include "documents/pedidotexto.h"

#include "documents/cupomarquivos.h"
#include "ui/fields.h"

#include <functional>

namespace pdv::documents {

namespace {

constexpr int W = kLarguraPedido;
// Item slots per page. Unused slots become blank lines, so a short page keeps the same height as a
// full one.
constexpr int kItensPorPagina = 13;

QString limpo(const QString &text)
{
    // Record texts go through here before being placed on a line, so the only controls in a line
    // are the ones the builders add themselves.
    return ui::semControle(ui::Remover_Acentos(text));
}

QString spaces(qsizetype n)
{
    // A negative count, which juntar can compute, gives an empty string instead of padding.
    return QString(qMax<qsizetype>(0, n), QLatin1Char(' '));
}

// "#,###,##0.00" and "#,##0.00".
QString moeda(double v)
{
    return ui::Formatar_Numero(v, 2);
}

// "0.00": no thousands grouping.
QString quantidade(double v)
{
    return ui::Formatar_Numero(v, 2).remove(QLatin1Char('.'));
}

QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString codigo6(qint64 codigo)
{
    // Pads with zeros to at least six digits (42 gives "000042"). Longer codes are kept whole,
    // since the width is only a minimum.
    return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0'));
}

bool ehControle(QChar c)
{
    return c.unicode() < 32;
}

// A line wider than the page goes on in the lines after it.
QStringList caber(const QString &linha)
{
    // Breaks only before a visible character, and only once the current piece already holds W
    // visible ones. Controls after the W-th character therefore stay on that line. For example,
    // 125 visible characters give a 120-character line and a 5-character line. Empty input gives
    // one empty line.
    QStringList out;
    QString atual;
    int largura = 0;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        // ESC and the letter after it are one control.
        if (c == QChar(27) && i + 1 < linha.size()) {
            atual += c;
            atual += linha.at(++i);
            continue;
        }
        if (!ehControle(c) && largura == W) {
            out << atual;
            atual.clear();
            largura = 0;
        }
        atual += c;
        if (!ehControle(c))
            ++largura;
    }
    out << atual;
    return out;
}

// `esquerda`, then `direita` ending at the last column; when both do not
// fit, `direita` goes on a line of its own.
QStringList juntar(const QString &esquerda, const QString &direita)
{
    if (direita.isEmpty())
        return caber(esquerda);
    // For example, a left part of 100 visible columns and a right part of 15 leave 5 spaces, so
    // the right part ends at column 120. A left part of 110 gives -5, and the right part moves to
    // its own right-aligned line.
    const int livre = W - larguraVisivel(esquerda) - larguraVisivel(direita);
    if (livre >= 0)
        return {esquerda + spaces(livre) + direita};
    QStringList out = caber(esquerda);
    out << spaces(W - larguraVisivel(direita)) + direita;
    return out;
}

QString regua(QChar c)
{
    return QString(W, c);
}

QStringList cabecalhoPagina(const PedidoConfig &cfg, bool condensado)
{
    QStringList out;
    // Takes only the first three lines, each cut to W after cleaning, with the condensed prefix
    // before each. A missing file gives no heading lines.
    for (const QString &linha : cfg.cabecalho.value_or(QStringList()).mid(0, 3))
        out << (condensado ? cfg.condensado : QString()) + limpo(linha).left(W);
    return out;
}

QString documentoCliente(const ClientePedido &c)
{
    // Tipo "J" picks the CNPJ and IE labels; any other value picks CPF and RG.
    const bool juridica = c.tipo == QLatin1String("J");
    return (juridica ? QStringLiteral("  CNPJ: ") : QStringLiteral("  CPF: ")) + limpo(c.cpf)
        + (juridica ? QStringLiteral("   IE: ") : QStringLiteral("   RG: ")) + limpo(c.rg) + QStringLiteral("  Fone: ")
        + limpo(c.fone);
}

QStringList blocoCliente(const PedidoVenda &v)
{
    // Both branches give at least three lines: a blank line, then either two customer lines or a
    // line and a blank. The table therefore starts at the same height when nothing wraps.
    QStringList out{QString()};
    if (v.cliente) {
        const ClientePedido &c = *v.cliente;
        // The bold pair wraps the whole line. caber keeps each ESC pair together, so a wrapped
        // line still switches bold off at its end.
        out << caber(kNegritoLiga + QStringLiteral("Cliente: ")
                     + limpo(QString::number(c.codigo) + QLatin1Char('-') + c.nome).left(70) + QStringLiteral("  ")
                     + documentoCliente(c) + kNegritoDesliga);
        out << caber(QStringLiteral("End  : ") + limpo(c.endereco).left(60) + QStringLiteral("     Bairro: ")
                     + limpo(c.bairro).left(40) + QStringLiteral("      Cidade: ") + limpo(c.cidade) + QLatin1Char('-')
                     + limpo(c.estado));
        return out;
    }
    QString texto;
    if (!v.nomeCliente.trimmed().isEmpty())
        texto += QStringLiteral("Cliente: ")
            + (v.clienteCodigo != 0 ? QString::number(v.clienteCodigo) + QLatin1Char('-') : QString())
            + limpo(v.nomeCliente).left(70) + QStringLiteral("   ");
    if (!v.cpfCliente.trimmed().isEmpty())
        texto += QStringLiteral("CPF / CNPJ: ") + limpo(v.cpfCliente);
    if (texto.isEmpty())
        out << QString();
    else
        out << caber(kNegritoLiga + texto + kNegritoDesliga);
    out << QString();
    return out;
}

const QString kCabecalhoItens =
    QStringLiteral("    Quantidade  UN  Código   Descrição                                                          "
                   "Valor Unit.  Valor Total");
const QString kCabecalhoItensReferencia =
    QStringLiteral(" Quantidade  UN  Código Referência Descrição                                                    "
                   "Valor Unit.  Valor Total");

// Left-aligned texts are cut to their width. Right-aligned ones are never cut, which is why they
// can push the row past W.
struct Campo {
    QString texto;
    int largura;
    bool direita;
    bool nome = false; // the one that gives way when the values need room
};

// The row of an item: every field at its width; a value wider than its
// field takes its room from the name.
QStringList linhaItem(QList<Campo> campos)
{
    // Right-aligned values count at their full length, since they are never cut. Both item layouts
    // add up to exactly 120: 14+2+2+8+3+65+13+13 and 11+2+2+8+1+11+59+13+13.
    int total = 0;
    for (const Campo &c : campos)
        total += qMax(c.largura, c.direita ? int(c.texto.size()) : c.largura);
    // For example, a total of 16 characters in its 13-wide field makes the row 123 wide, so the
    // name shrinks from 65 to 62. If the excess exceeds the name's width, the name drops to 0 and
    // caber wraps the rest.
    for (Campo &c : campos)
        if (c.nome && total > W)
            c.largura = qMax(0, c.largura - (total - W));
    QString out;
    for (const Campo &c : campos)
        out += c.direita ? c.texto.rightJustified(c.largura) : c.texto.left(c.largura).leftJustified(c.largura);
    return caber(out);
}

QString unidade2(const QString &unidade)
{
    return limpo(unidade).left(2);
}

QStringList linhaSemReferencia(const ItemPedido &i, const QString &nome)
{
    // Product codes longer than six digits keep only their first six digits.
    return linhaItem({{quantidade(i.quantidade), 14, true},
                      {spaces(2), 2, false},
                      {unidade2(i.unidade), 2, true},
                      {QString::number(i.produto).left(6), 8, true},
                      {spaces(3), 3, false},
                      {limpo(nome), 65, false, true},
                      {moeda(i.unitario), 13, true},
                      {moeda(i.total), 13, true}});
}

QStringList linhaComReferencia(const ItemPedido &i, const QString &nome)
{
    return linhaItem({{quantidade(i.quantidade), 11, true},
                      {spaces(2), 2, false},
                      {unidade2(i.unidade), 2, true},
                      {QString::number(i.produto).left(6), 8, true},
                      {QStringLiteral(" "), 1, false},
                      {limpo(i.referencia).left(10), 11, false},
                      {limpo(nome), 59, false, true},
                      {moeda(i.unitario), 13, true},
                      {moeda(i.total), 13, true}});
}

QString nomeComFator(const ItemPedido &i)
{
    // Only Modelo1 shows the factor, and only when it exceeds 1. The factor goes after the name in
    // brackets with two decimals, and it shares the name's field, so it is cut with the name.
    return i.fator > 1 ? i.nome + QStringLiteral("  (") + ui::Formatar_Numero(i.fator, 2) + QLatin1Char(')') : i.nome;
}

// The lines of the items of one page, `vagas` slots from `inicio`; the
// slots past the last item are empty lines.
QStringList itensDaPagina(const QList<ItemPedido> &itens, qsizetype &inicio, qsizetype vagas,
                          const std::function<QStringList(const ItemPedido &)> &linha, double &soma)
{
    QStringList out;
    // Advances inicio through the caller's variable so the next page continues where this one
    // stopped. soma grows only by the items placed, and one item may take several lines when its
    // row wraps.
    for (qsizetype s = 0; s < vagas; ++s) {
        if (inicio < itens.size()) {
            const ItemPedido &i = itens.at(inicio++);
            out << linha(i);
            soma += i.total;
        } else {
            out << QString();
        }
    }
    return out;
}

QStringList totalNegrito(const QString &esquerda, const QString &rotulo, double soma)
{
    // The sum is rounded to two decimals before formatting. Bold starts at the end of the left
    // part and ends after the value, which does not change the alignment because controls take no
    // width.
    return juntar(esquerda + kNegritoLiga, rotulo + moeda(ui::Arredondar(soma, 2)) + kNegritoDesliga);
}

QString listaParcelas(const QList<ParcelaPedido> &parcelas)
{
    QStringList partes;
    for (const ParcelaPedido &p : parcelas)
        partes << data(p.vencimento) + QStringLiteral(" R$ ") + moeda(p.valor);
    return partes.join(QLatin1Char('-'));
}

void separarParcelas(const QList<ParcelaPedido> &parcelas, const QDate &dia, QList<ParcelaPedido> &entrada,
                     QList<ParcelaPedido> &crediario)
{
    for (const ParcelaPedido &p : parcelas)
        (p.vencimento == dia ? entrada : crediario) << p;
}

QStringList linhasPagamentos(const PedidoConfig &cfg, const PedidoVenda &v)
{
    QStringList formas;
    // The labels keep this fixed order, and only positive amounts appear, joined by '/'. The label
    // "Cliente: " carries the store-credit amount.
    const std::pair<const char *, double> valores[] = {{"Dinheiro: ", v.dinheiro},
                                                       {"Cheque Vista: ", v.chequeVista},
                                                       {"Cheque Prazo: ", v.chequePrazo},
                                                       {"Cartão: ", v.cartao},
                                                       {"Ticket: ", v.ticket},
                                                       {"Cliente: ", v.crediario}};
    for (const auto &[rotulo, valor] : valores)
        if (valor > 0)
            formas << QString::fromUtf8(rotulo) + moeda(valor);
    QStringList out = juntar(limpo(formas.join(QLatin1Char('/'))),
                             v.desconto > 0 ? QStringLiteral("Desconto: ") + moeda(v.desconto) : QString());

    // Cheques are listed only when the option is on, some cheque value was paid and cheques were
    // recorded.
    if (cfg.chequeImprimirCupom && v.chequeVista + v.chequePrazo > 0 && !v.cheques.isEmpty()) {
        QStringList partes;
        for (const data::ChequeCupom &c : v.cheques)
            partes << limpo(c.numero) + QLatin1Char(' ') + data(c.vencimento) + QStringLiteral(" R$ ") + moeda(c.valor);
        const QString texto = limpo(QStringLiteral("Cheques(Nº/Venc/Valor): ") + partes.join(QLatin1Char('-')));
        // The cleaned text is sliced into 80-character pieces. The first piece sits beside the
        // total, and the second beside the sum of change and final value. The pieces from 160 on
        // take whole lines; for example, 200 characters give 0–79, 80–159 and 160–199.
        out << juntar(texto.left(80), kNegritoLiga + QStringLiteral("Total: ") + moeda(v.valorFinal) + kNegritoDesliga);
        out << juntar(texto.mid(80, 80), QStringLiteral("Valor Informado: ") + moeda(v.troco + v.valorFinal));
        // A long list of cheques goes on, 80 characters a line.
        for (qsizetype i = 160; i < texto.size(); i += 80)
            out << texto.mid(i, 80);
    }

    QList<ParcelaPedido> entrada, crediario;
    // The split uses the sale's own date, not the print date.
    separarParcelas(v.parcelas, v.data.date(), entrada, crediario);
    if (!entrada.isEmpty())
        out << caber(QStringLiteral("Entrada: ") + listaParcelas(entrada));
    // This line is always emitted, even when empty, so change has a place on the right.
    out << juntar(crediario.isEmpty() ? QString() : limpo(QStringLiteral("Crediário: ")) + listaParcelas(crediario),
                  v.troco > 0 ? QStringLiteral("Troco: ") + moeda(v.troco) : QString());
    return out;
}

QStringList linhasTexto(const QString &texto, int largura)
{
    QStringList out;
    // Each line of the text is cut to the width, not wrapped.
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        out << limpo(linha).left(largura);
    return out;
}

QStringList fimModelo1(const PedidoConfig &cfg, const PedidoVenda &v, double soma)
{
    // The closing block shows, in order, a ruler, the seller with the total, and the payments.
    // After those come the customer's notes (only with the option on and a registered customer),
    // blank lines, and the configured extra feeds in full-sheet mode only.
    QStringList out{regua(cfg.caracterLinha)};
    out << totalNegrito(QStringLiteral("Vendedor: ") + limpo(v.vendedorAbreviacao).left(10).leftJustified(10),
                        QStringLiteral("Total: "), soma);
    out << linhasPagamentos(cfg, v);
    out << QString();
    if (cfg.observacaoCliente && v.cliente) {
        for (const QString &linha : v.cliente->obs.split(QLatin1Char('\n')))
            out << caber(limpo(linha));
    } else {
        out << QString();
    }
    out << QString() << QString();
    if (cfg.folhaInteira)
        for (int i = 0; i < cfg.saltos; ++i)
            out << QString();
    return out;
}

QStringList fimDePagina(QChar caracter)
{
    QStringList out{regua(caracter)};
    // Ends a page that continues: a ruler and ten blank lines, with no totals.
    for (int i = 0; i < 10; ++i)
        out << QString();
    return out;
}

} // namespace

int larguraVisivel(const QString &linha)
{
    // ESC skips itself and the character after it; any other code below 32 is skipped alone. For
    // example, "\x1bGTotal\x1bH" has width 5.
    int n = 0;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        if (linha.at(i) == QChar(27))
            ++i;
        else if (!ehControle(linha.at(i)))
            ++n;
    }
    return n;
}

PedidoConfig PedidoConfig::from(const data::Configuracao &config, const data::TerminalSettings &settings)
{
    PedidoConfig c;
    const QString caracter = config.valor(QStringLiteral("Caracter_Impressao_Linha")).trimmed();
    // Uses the first character of the trimmed setting. A blank setting or a control character
    // keeps the default '_'.
    if (!caracter.isEmpty() && !ehControle(caracter.at(0)))
        c.caracterLinha = caracter.at(0);
    c.imprimirReferencia = config.sim(QStringLiteral("Imprimir_Referencia"));
    c.folhaInteira = config.sim(QStringLiteral("Imprimir_Folha_Inteira"));
    c.chequeImprimirCupom = config.sim(QStringLiteral("Cheque_Imprimir_Cupom"));
    c.observacaoCliente = config.sim(QStringLiteral("Imprimir_Observacao_Cliente"));
    // The number of extra feeds is clamped to 0..100.
    c.saltos = qBound(0, config.Saltos(), 100);
    c.larguraCupom = settings.couponColumns();
    c.condensado = settings.condensedPrint();
    c.cabecalho = lerLinhas(settings.pathBanco(), kArquivoCabecalhoPedido);
    return c;
}

QList<PaginaTexto> Imprimir_Pedido_Modelo1(const PedidoConfig &cfg, const PedidoVenda &v, const QDate &hoje)
{
    QList<PaginaTexto> paginas;
    // In full-sheet mode there is one slot per item plus one blank, so everything fits one page.
    // Otherwise there are 13 per page: 30 items give pages of 13, 13 and 4 items plus 9 blanks,
    // and only the third gets the closing.
    const qsizetype vagas = cfg.folhaInteira ? v.itens.size() + 1 : kItensPorPagina;
    qsizetype proximo = 0;
    double soma = 0;
    for (;;) {
        PaginaTexto pagina = cabecalhoPagina(cfg, true);
        pagina << blocoCliente(v);
        // A sale without items gets only the heading, the customer block and the closing, with a
        // total of 0. The loop then runs once.
        if (!v.itens.isEmpty()) {
            pagina << QStringLiteral("Cod. Venda: ") + codigo6(v.codigo) + spaces(20) + kNegritoLiga
                    + QStringLiteral("Data: ") + data(hoje) + kNegritoDesliga;
            pagina << regua(cfg.caracterLinha)
                   << limpo(cfg.imprimirReferencia ? kCabecalhoItensReferencia : kCabecalhoItens)
                   << regua(cfg.caracterLinha);
            pagina << itensDaPagina(
                v.itens, proximo, vagas,
                [&](const ItemPedido &i) {
                    return cfg.imprimirReferencia ? linhaComReferencia(i, nomeComFator(i))
                                                  : linhaSemReferencia(i, nomeComFator(i));
                },
                soma);
            // While items remain, the page is closed with the filler, and the next page repeats
            // the heading and customer block.
            if (proximo < v.itens.size()) {
                paginas << pagina + fimDePagina(cfg.caracterLinha);
                continue;
            }
        }
        paginas << pagina + fimModelo1(cfg, v, soma);
        return paginas;
    }
}

QList<PaginaTexto> Imprimir_Pedido_Modelo2(const PedidoConfig &cfg, const PedidoVenda &v, const QDate &hoje,
                                           const QString &operador)
{
    // Modelo2 always rules with '_', ignoring caracterLinha, and prints neither reference columns
    // nor the factor.
    const QChar traco = QLatin1Char('_');
    QList<PaginaTexto> paginas;
    qsizetype proximo = 0;
    double soma = 0;
    for (;;) {
        PaginaTexto pagina = cabecalhoPagina(cfg, false);
        pagina << blocoCliente(v);
        if (!v.itens.isEmpty()) {
            // The first installment of this sale, not of the screen's.
            const QString vencimento = v.parcelas.isEmpty()
                ? QString()
                : spaces(10) + QStringLiteral("Data Vencimento: ") + data(v.parcelas.first().vencimento);
            pagina << QStringLiteral("Cod. Venda: ") + codigo6(v.codigo) + spaces(20) + kNegritoLiga
                    + QStringLiteral("Data Emissao: ") + data(hoje) + vencimento + kNegritoDesliga;
            pagina << regua(traco) << limpo(kCabecalhoItens) << regua(traco);
            pagina << itensDaPagina(
                v.itens, proximo, kItensPorPagina, [](const ItemPedido &i) { return linhaSemReferencia(i, i.nome); },
                soma);
            if (proximo < v.itens.size()) {
                paginas << pagina + fimDePagina(traco);
                continue;
            }
        }
        pagina << regua(traco);
        // With no left part, the total ends alone at the right edge under its label, which has no
        // colon.
        pagina << totalNegrito(QString(), QStringLiteral("Total"), soma);
        pagina << caber(QStringLiteral("Vendedor: ") + limpo(operador)) << QString();
        for (const char *texto : {"RECEBI____/____/______ Ass:____________________________",
                                  "Favor conferir as mercadorias, pois não aceitamos", "reclamações posteriores."})
            pagina << limpo(QString::fromUtf8(texto)).rightJustified(W);
        pagina << QString() << QString();
        paginas << pagina;
        return paginas;
    }
}

QList<PaginaTexto> orcamentoLargo(const PedidoConfig &cfg, const OrcamentoLargo &o, const QDate &hoje)
{
    QList<PaginaTexto> paginas;
    qsizetype proximo = 0;
    double soma = 0;
    for (;;) {
        PaginaTexto pagina = cabecalhoPagina(cfg, true);
        pagina << spaces(51) + kExpandidoLiga + QStringLiteral("ORCAMENTO") + kExpandidoDesliga;
        pagina << kExpandidoDesliga;
        if (o.cliente) {
            const ClientePedido &c = *o.cliente;
            pagina << caber(kNegritoLiga + QStringLiteral("Cliente: ") + limpo(c.nome).left(70) + QStringLiteral("  ")
                            + documentoCliente(c) + kNegritoDesliga);
            pagina << juntar(QStringLiteral("End  : ") + limpo(c.endereco).left(100), data(hoje));
            const QString obs = limpo(c.observacaoEndereco);
            // The width comes from the coupon columns, at least 8. With 42, the first line holds
            // "Obs  : " plus 35 characters and the second the next 42; characters past 77 are not
            // printed.
            const int largura = qMax(8, cfg.larguraCupom);
            if (!obs.trimmed().isEmpty()) {
                pagina << QStringLiteral("Obs  : ") + obs.left(largura - 7);
                if (obs.size() > largura - 7)
                    pagina << obs.mid(largura - 7, largura);
            }
        } else {
            if (o.nomeDigitado.trimmed().isEmpty())
                pagina << QString();
            else
                pagina << caber(kNegritoLiga + QStringLiteral("Cliente: ") + limpo(o.nomeDigitado) + kNegritoDesliga);
            // With no registered customer, the date takes its own right-aligned line. Otherwise
            // juntar places it beside the address.
            pagina << data(hoje).rightJustified(W);
        }
        pagina << regua(cfg.caracterLinha) << limpo(kCabecalhoItens) << regua(cfg.caracterLinha);
        pagina << itensDaPagina(
            o.itens, proximo, kItensPorPagina, [](const ItemPedido &i) { return linhaSemReferencia(i, i.nome); }, soma);
        if (proximo < o.itens.size()) {
            paginas << pagina + fimDePagina(cfg.caracterLinha);
            continue;
        }
        pagina << regua(cfg.caracterLinha);
        pagina << totalNegrito(QStringLiteral("Vendedor: ") + limpo(o.vendedor).left(10).leftJustified(10),
                               QStringLiteral("Total: "), soma);
        QList<ParcelaPedido> entrada, crediario;
        // The quote has no sale date, so the split uses the print date.
        separarParcelas(o.parcelas, hoje, entrada, crediario);
        if (!entrada.isEmpty())
            pagina << caber(QStringLiteral("Entrada: ") + listaParcelas(entrada));
        // The store-credit line is printed even when there are no such installments.
        pagina << caber(limpo(QStringLiteral("Crediário: ")) + listaParcelas(crediario));
        pagina << QString() << linhasTexto(o.mensagem, W);
        for (int i = 0; i < 4; ++i)
            pagina << QString();
        paginas << pagina;
        return paginas;
    }
}

QStringList Imprimir_Orcamento_Cupom(const CupomConfig &cfg, const OrcamentoCupom &o)
{
    const int w = cfg.largura;
    // The comanda is shown only with the option on and a non-blank comanda. It appears both after
    // the title and after the total.
    const bool comComanda = o.imprimirComanda && !o.comanda.trimmed().isEmpty();
    const QString comanda = limpo(o.textoEspera) + QStringLiteral(": ") + limpo(o.comanda);
    QStringList out;
    bool marcado = false;
    for (const QString &linha : o.cupom) {
        // Only the first line containing "data:", in any case, gets the title and comanda block
        // before it. A coupon with no such line gets no title.
        if (!marcado && linha.contains(QStringLiteral("data:"), Qt::CaseInsensitive)) {
            out << spaces(20) + QStringLiteral("ORCAMENTO");
            if (comComanda)
                out << QString(w, QLatin1Char('-')) << comanda << QString(w, QLatin1Char('-'));
            marcado = true;
        }
        out << limpo(linha);
    }
    out << QString(w, QLatin1Char('*'));
    out << QStringLiteral("TOTAL: ") + moeda(o.total).rightJustified(12);
    if (comComanda)
        out << QStringLiteral(" ") << QStringLiteral(" ") + comanda;
    out << QString(w, QLatin1Char('*'));
    if (!o.mensagem.trimmed().isEmpty())
        out << linhasTexto(o.mensagem, w);
    if (o.pessoas) {
        // The head count and per-person value appear only when pessoas is set.
        out << QStringLiteral("No. de Pessoas...: ") + QString::number(*o.pessoas).rightJustified(10);
        out << QStringLiteral("Valor por Pessoa.: ") + moeda(o.valorPorPessoa).rightJustified(10);
    }
    if (o.entrega > 0)
        out << limpo(QStringLiteral("*** Nº de Entrega: ")) + QString::number(o.entrega) << QStringLiteral(" ");
    out << limpo(QStringLiteral("Vendedor: ") + o.vendedorCodigo + QLatin1Char('-') + o.vendedorAbreviacao);
    if (!o.proprietario.isEmpty())
        out << QStringLiteral("Proprietario: ") + limpo(o.proprietario).left(qMax(0, w - 14));
    // Customer lines require both the customer and a positive code.
    if (o.cliente && o.clienteCodigo > 0)
        for (const QString &linha : linhasClienteCupom(cfg, o.clienteCodigo, *o.cliente))
            out << limpo(linha);
    if (o.formasPagamento) {
        out << QStringLiteral("FORMAS DE PAGAMENTO:");
        for (const QString &linha : o.formasPagamento->split(QLatin1Char('\n')))
            out << limpo(linha);
    }
    return out;
}

} // namespace pdv::documents
