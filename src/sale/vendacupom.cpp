/*
 * Builds the lines of the built-in receipt text, both the on-screen coupon and the text-printer
 * receipt, from the layout in m_l. cabecalho gives the header: shop lines from a file, or a fixed
 * title when no file is found, then the date and time, any customer data and the column titles.
 * item gives one product's two lines, plus any wrapped observation. Widths 38, 42 and 48 have
 * their own column titles. A width of 38 also has its own item layout.
 */
#include "sale/vendacupom.h"

#include "platform/clock.h"
#include "ui/fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace pdv::sale {

namespace {

// The file in its folder whatever the case of its name.
QString acharArquivo(const QString &caminho)
{
    // An empty path means no header file. If the exact name is missing, the first file in the same
    // folder whose name matches without regard to case is used.
    if (caminho.isEmpty())
        return QString();
    const QFileInfo info(caminho);
    if (info.isFile())
        return caminho;
    const QDir dir = info.dir();
    for (const QString &nome : dir.entryList(QDir::Files))
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(nome);
    return QString();
}

QStringList lerLinhas(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Bytes that are not valid UTF-8 are read again as Latin-1, so older header files still show
    // their accented letters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes);
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // A file that ends with a newline would otherwise add a blank last line.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

QString direita(const QString &texto, int largura)
{
    // Keeps the rightmost characters, then pads on the left: ("1234567", 6) gives "234567" and
    // ("12", 6) gives "    12".
    return texto.right(largura).rightJustified(largura);
}

} // namespace

QString TextoCupomPadrao::centralizar(const QString &texto, int largura)
{
    // Pads only on the left. A text of 10 characters in 42 columns gets 16 spaces. A text wider
    // than the line is returned as it is.
    const int n = (largura - int(texto.size())) / 2;
    return n < 0 ? texto : QString(n, QLatin1Char(' ')) + texto;
}

QStringList TextoCupomPadrao::cabecalho(const data::ClienteCupom &cliente)
{
    const int w = m_l.colunas;
    QStringList out;
    const QString arquivo = acharArquivo(m_l.arquivoCabecalho);
    if (arquivo.isEmpty()) {
        out << QStringLiteral("--- VENDA --");
    } else {
        for (const QString &l : lerLinhas(arquivo))
            out << centralizar(ui::semControle(l).left(w), w);
    }
    const QDateTime agora = m_clock.now();
    // The fixed parts take 28 characters, so w - 28 spaces make the line exactly w wide, for
    // example 14 spaces at 42 columns.
    out << QStringLiteral("Data:") + agora.toString(QStringLiteral("dd/MM/yyyy"))
            + QString(qMax(0, w - 28), QLatin1Char(' ')) + QStringLiteral("Hora:")
            + agora.toString(QStringLiteral("HH:mm:ss"));
    if (!cliente.cpf.trimmed().isEmpty())
        out << QStringLiteral("CPF/CNPJ do consumidor: ") + cliente.cpf;
    if (!cliente.nome.trimmed().isEmpty())
        out << QStringLiteral("Nome: ") + cliente.nome;
    if (!cliente.endereco.trimmed().isEmpty())
        out << QStringLiteral("Endereco: ") + cliente.endereco;
    const QString aPrazo = QStringLiteral("ITEM---COD----QUANT----A VISTA----A PRAZO");
    const QString normal = QStringLiteral("ITEM---COD----QUANT---UNITARIO------TOTAL");
    switch (w) {
    case 38:
        out << QStringLiteral("ITEM-DESCRICAO") + QString(24, QLatin1Char('-'));
        out << (m_l.precoAPrazo ? QStringLiteral("---COD-----QUANT----A VISTA----A PRAZO")
                                : QStringLiteral("---COD-----QUANT---UNITARIO------TOTAL"));
        break;
    case 42:
        out << QStringLiteral("DESCRICAO") + QString(33, QLatin1Char('-'));
        out << (m_l.precoAPrazo ? aPrazo : normal) + QLatin1Char('-');
        break;
    case 48:
        out << QString(18, QLatin1Char('-')) + QStringLiteral(" DESCRICAO ") + QString(19, QLatin1Char('-'));
        out << (m_l.precoAPrazo ? aPrazo : normal) + QString(7, QLatin1Char('-'));
        break;
    // Any other width gets a blank line in place of column titles.
    default:
        out << QString();
    }
    return out;
}

QStringList TextoCupomPadrao::item(int item, qint64 codigo, const QString &descricao, double unitario,
                                   double quantidade, const QString &observacao)
{
    const int w = m_l.colunas;
    const QString q = ui::Formatar_Numero(quantidade, m_l.casasQtde);
    QString u = ui::Formatar_Numero(unitario, m_l.casasValor);
    // The total of the receipt is truncated at the money decimals.
    const double produto = ui::Arredondar(ui::Valor_Numerico(q) * ui::Arredondar(unitario, 5), 5);
    const double total = ui::Truncar(produto, m_l.casasValor);
    const QString t = ui::Formatar_Numero(total, m_l.casasValor);
    // With the credit price on, the unit column holds the cash price instead. A total of 100.00
    // with a 5 percent discount shows 95.00.
    if (m_l.precoAPrazo)
        u = ui::Formatar_Numero(total - total * m_l.descontoAVista / 100.0, m_l.casasValor);
    const QString nome = ui::semControle(descricao);
    QStringList out;
    if (w == 38) {
        out << QString::number(item).rightJustified(4) + QLatin1Char(' ') + nome.left(33);
        out << direita(QString::number(codigo), 6) + QLatin1Char(' ') + direita(q, 9) + direita(u, 11) + direita(t, 11);
    } else {
        out << nome.left(w);
        // Only the last four digits of the item number are kept. This line is 41 characters at any
        // width other than 38.
        out << QString::number(item).right(4).trimmed().leftJustified(4) + direita(QString::number(codigo), 6)
                + direita(q, 9) + direita(u, 11) + direita(t, 11);
    }
    if (m_l.imprimirObservacao && !observacao.trimmed().isEmpty()) {
        // Each piece plus " ->" fills w columns. At 42 columns, a 100-character line becomes
        // pieces of 39, 39 and 22 characters. The minimum of 1 keeps the loop moving on very
        // narrow layouts.
        const int largura = qMax(1, w - 3);
        QString texto = observacao;
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (QString pedaco : texto.split(QLatin1Char('\n'))) {
            pedaco = ui::semControle(pedaco);
            while (pedaco.size() > largura) {
                out << pedaco.left(largura) + QStringLiteral(" ->");
                pedaco = pedaco.mid(largura);
            }
            if (!pedaco.isEmpty())
                out << pedaco + QStringLiteral(" ->");
        }
    }
    return out;
}

} // namespace pdv::sale
