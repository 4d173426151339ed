/*
 * Builds a credit sale's booklet from the payment result and splits it into one page per
 * installment. Each page is laid out as fixed-column text lines, some preceded by a raw printer
 * command, and imprimirFolhaCarne writes them to a text printer. imprimirCarne opens the booklet
 * port, prints the pages in order and closes the port even after a failure. Separately,
 * textoCarneFiscal builds the fiscal voucher text, carneFiscalPendente decides whether that
 * voucher still needs printing, and imprimirCarneFiscal sends it only to a Bematech printer.
 */
#include "payment/carne.h"

#include "data/configuracao.h"
#include "documents/textprinter.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/fiscalprinter.h"
#include "ui/fields.h"

namespace pdv::payment {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QByteArray kOitoLinhasPorPolegada("\x1b"
                                        "0");
const QByteArray kSeisLinhasPorPolegada("\x1b"
                                        "2");
// Blank lines added only after the last page of a booklet.
constexpr int kLinhasDeSaida = 18;

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString campo(const QString &texto)
{
    return ui::semControle(texto);
}

QString entrada(const QStringList &lista, int i)
{
    // An index past the list's end gives an empty text, so a page with fewer than four entries
    // leaves those columns blank.
    return i < lista.size() ? campo(lista[i]) : QString();
}

bool eData(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), kFormatoData).isValid();
}

// The last due date: the entry before the first one that is not a date.
QString ultimoVencimento(const QStringList &datas)
{
    QString ultimo;
    for (const QString &d : datas) {
        // Stops at the first blank or non-date entry. With three dates followed by blanks, the
        // result is the third date; an empty list or a non-date first entry gives an empty string.
        if (!eData(d))
            break;
        ultimo = d.trimmed();
    }
    return ultimo;
}

} // namespace

QList<LinhaCarne> linhasFolhaCarne(const FolhaCarne &f)
{
    const QString venda = campo(f.venda);
    // The customer code is zero-padded to six digits, so customer 42 prints as "000042".
    const QString codigo6 = QStringLiteral("%1").arg(f.cliente, 6, 10, QLatin1Char('0'));
    const QString total = ui::Formatar_Numero(f.total, 2).rightJustified(10);
    const QString d0 = entrada(f.vencimentos, 0), d1 = entrada(f.vencimentos, 1), d2 = entrada(f.vencimentos, 2),
                  d3 = entrada(f.vencimentos, 3);
    const QString v0 = entrada(f.valores, 0), v1 = entrada(f.valores, 1), v2 = entrada(f.valores, 2),
                  v3 = entrada(f.valores, 3);
    const QString vencimento = campo(f.vencimento);
    const QString valor = campo(f.valor);
    // The name is cut to 32 characters and padded to 35, so the page ordinal that follows always
    // starts in the same column.
    const QString nome = campo(f.nome).left(32).leftJustified(35);

    QList<LinhaCarne> l;
    auto texto = [&l](const QString &t) { l << LinhaCarne{{}, t}; };
    auto vazias = [&texto](int n) {
        for (int i = 0; i < n; ++i)
            texto(QString());
    };
    // The first line carries the kOitoLinhasPorPolegada command ahead of the sale code, which is
    // printed twice.
    l << LinhaCarne{kOitoLinhasPorPolegada, sp(40) + venda + sp(15) + venda};
    vazias(2);
    texto(ui::Remover_Acentos(sp(7) + codigo6 + sp(7) + nome + QString::number(f.ordem) + QStringLiteral("  de  ")
                              + QString::number(f.paginas)));
    vazias(3);
    texto(sp(15) + campo(f.hoje) + sp(4) + d0 + sp(4) + v0 + sp(14) + codigo6);
    texto(sp(15) + total + sp(4) + d1 + sp(4) + v1);
    texto(sp(15) + d0 + sp(4) + d2 + sp(4) + v2);
    vazias(1);
    texto(sp(15) + ultimoVencimento(f.vencimentos) + sp(6) + d3.leftJustified(16) + v3.leftJustified(10) + vencimento);
    vazias(3);
    texto(sp(7) + QString::number(f.ordem).leftJustified(8) + vencimento + sp(15) + valor.leftJustified(18) + valor);
    vazias(2);
    // The kSeisLinhasPorPolegada command goes out with empty text, so it is still followed by a
    // line break.
    l << LinhaCarne{kSeisLinhasPorPolegada, QString()};
    vazias(1);
    if (f.ultima)
        vazias(kLinhasDeSaida);
    return l;
}

Status imprimirFolhaCarne(documents::TextPrinter &impressora, const FolhaCarne &folha)
{
    for (const LinhaCarne &l : linhasFolhaCarne(folha)) {
        // A line's command is written before its text. The first failing write returns at once,
        // and the remaining lines are not printed.
        if (!l.comando.isEmpty())
            if (Status s = impressora.writeControl(l.comando); !s)
                return s;
        if (Status s = impressora.line(l.texto); !s)
            return s;
    }
    return success();
}

CarneVenda carneDaVenda(const QString &codigoVenda, const Resultado_Pagamento &pagamento)
{
    CarneVenda c;
    c.venda = codigoVenda;
    // Without credit detail or a positive credit amount, the booklet has no customer and no
    // installments, so vazio() is true.
    if (!pagamento.crediarioDetalhe || pagamento.crediario <= 0)
        return c;
    const ResultadoCrediario &r = *pagamento.crediarioDetalhe;
    c.cliente = r.cliente;
    c.nome = r.nomeCliente;
    c.total = pagamento.crediario;
    // For a CDC sale the installments stay empty, so vazio() is true and imprimirCarne prints
    // nothing.
    if (!r.usaCdc())
        c.parcelas = r.parcelas;
    return c;
}

QList<FolhaCarne> folhasCarne(const CarneVenda &carne, const QDate &hoje, int entradas)
{
    QStringList datas, valores;
    // The date and value columns are built once and shared by every page, always with `entradas`
    // entries. With 3 installments and entradas 8, the last five are blank. Installments beyond
    // `entradas` are not listed, though each still gets its own page.
    for (int i = 0; i < entradas; ++i) {
        const bool tem = i < carne.parcelas.size();
        datas << (tem ? carne.parcelas[i].vencimento.toString(kFormatoData) : QString());
        valores << (tem ? ui::Formatar_Numero(carne.parcelas[i].valor, 2) : QString());
    }
    QList<FolhaCarne> folhas;
    for (int i = 0; i < carne.parcelas.size(); ++i) {
        const ParcelaCrediario &p = carne.parcelas[i];
        FolhaCarne f;
        f.venda = carne.venda;
        f.cliente = carne.cliente;
        f.nome = carne.nome;
        f.vencimentos = datas;
        f.valores = valores;
        f.hoje = hoje.toString(kFormatoData);
        f.total = carne.total;
        f.ordem = i + 1;
        f.paginas = int(carne.parcelas.size());
        f.vencimento = p.vencimento.toString(kFormatoData);
        f.valor = ui::Formatar_Numero(p.valor, 2);
        f.ultima = i == carne.parcelas.size() - 1;
        folhas << f;
    }
    return folhas;
}

Status imprimirCarne(const data::TerminalSettings &settings, const CarneVenda &carne, const QDate &hoje, int entradas)
{
    if (carne.vazio())
        return success();
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(data::TerminalSettings::Booklet));
    if (!impressora)
        return impressora.error();
    for (const FolhaCarne &f : folhasCarne(carne, hoje, entradas)) {
        // On a failing page the port is closed, the close status is dropped and the page's error
        // is returned.
        if (Status s = imprimirFolhaCarne(**impressora, f); !s) {
            (void)(*impressora)->close();
            return s;
        }
    }
    // After all pages print, the close status is the result.
    return (*impressora)->close();
}

QString textoCarneFiscal(const CarneVenda &carne)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = QStringLiteral("Contrato: ") + campo(carne.venda) + crlf;
    t += QStringLiteral("Cliente: ") + QString::number(carne.cliente) + QLatin1Char('-') + campo(carne.nome) + crlf;
    t += crlf + QStringLiteral("Vencimentos");
    for (const ParcelaCrediario &p : carne.parcelas)
        t += crlf + QString::number(p.parcela) + QLatin1Char(' ') + p.vencimento.toString(kFormatoData)
            + QLatin1Char(' ') + ui::Formatar_Numero(p.valor, 2).rightJustified(10);
    return t;
}

bool carneFiscalPendente(const data::Configuracao &config, const Resultado_Pagamento &pagamento, bool usarTef)
{
    // Applies only when Crediario_Vinculado is set and the payment's print type is "F".
    if (!config.sim(QStringLiteral("Crediario_Vinculado")) || pagamento.tipoImpressao != QLatin1String("F"))
        return false;
    if (pagamento.crediario <= 0 || pagamento.clienteVenda() <= 0)
        return false;
    // The closing prints it unless the card client took a card payment.
    return usarTef && pagamento.cartoes > 0;
}

Result<bool> imprimirCarneFiscal(fiscal::FiscalPrinter &impressora, const CarneVenda &carne, bool comoRelatorio)
{
    auto *bematech = dynamic_cast<fiscal::BematechPrinter *>(&impressora);
    // A non-Bematech printer or a booklet without a customer returns false: nothing is printed and
    // no error is raised.
    if (!bematech || carne.cliente <= 0)
        return false;
    const fiscal::FiscalResult r = bematech->imprimirCrediario(textoCarneFiscal(carne), carne.total, comoRelatorio);
    // A printer failure becomes a Device error carrying the printer's text.
    if (!r.ok())
        return Error::of(r.text, Error::Kind::Device);
    return true;
}

} // namespace pdv::payment
