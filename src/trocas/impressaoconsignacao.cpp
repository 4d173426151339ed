#include "trocas/impressaoconsignacao.h"

#include "data/terminalsettings.h"
#include "documents/textprinter.h"
#include "ui/fields.h"

#include <QRegularExpression>

namespace pdv::trocas {

QStringList textoConsignacao(const DadosImpressaoConsignacao &d)
{
    QStringList l;
    l << QString();
    for (const QString &campo : d.cabecalho)
        l << QString(std::max<qsizetype>(0, (40 - campo.size()) / 2), QLatin1Char(' ')) + campo;
    l << QStringLiteral("Data:") + d.agora.toString(QStringLiteral("dd/MM/yyyy")) + QString(15, QLatin1Char(' '))
            + QStringLiteral("Hora:") + d.agora.toString(QStringLiteral("HH:mm:ss"));
    l << QString() << QStringLiteral("--------------Consignacao---------------")
      << QStringLiteral("Codigo  : ") + QString::number(d.numero)
      << QStringLiteral("Nome    : ") + QString::number(d.cliente) + QStringLiteral(" - ") + d.nome
      << QStringLiteral("Endereco: ") + d.endereco
      << QStringLiteral("Tel.    : ") + d.fone.left(15).leftJustified(16) + QStringLiteral(" Data: ")
            + d.agora.toString(QStringLiteral("dd/MM/yyyy"))
      << QString();
    l << QStringLiteral("-CODIGO--DESCRICAO----------------------")
      << QStringLiteral("-REFERENCIA---QTDE-----VALOR------TOTAL-");
    if (d.modoRoupas)
        l << QStringLiteral("-MARCA-----------COR-------------TAMANHO");
    double total = 0, itens = 0;
    for (const ItemImpresso &i : d.itens) {
        const double t = i.qtde * i.unitario;
        total += t;
        itens += i.qtde;
        l << QString::number(i.produto).rightJustified(7) + QStringLiteral("  ") + i.nome.left(31);
        l << i.referencia.left(13).leftJustified(14) + ui::Formatar_Numero(i.qtde, 0).left(4).rightJustified(4)
                + QStringLiteral("  ") + ui::Formatar_Numero(i.unitario, 2).left(8).rightJustified(8)
                + QStringLiteral("  ") + ui::Formatar_Numero(t, 2).left(9).rightJustified(9) + QStringLiteral("   ");
        if (d.modoRoupas)
            l << i.marca.left(15).leftJustified(15) + QStringLiteral("  ") + i.cor.left(15).leftJustified(15)
                    + QStringLiteral(" ") + i.tamanho;
    }
    l << QString() << QString(18, QLatin1Char(' ')) + QStringLiteral("Total : ") + ui::Formatar_Numero(total, 2)
      << QString(18, QLatin1Char(' ')) + QStringLiteral("Itens : ") + ui::Formatar_Numero(itens, 0) << QString()
      << QStringLiteral("Vendedor: ") + d.vendedor << QString();
    l << d.texto.split(QRegularExpression(QStringLiteral("\r?\n")));
    l << QString() << QString() << QStringLiteral("Ass. Cliente: __________________________") << QString()
      << QStringLiteral("Ass. Responsavel: ______________________") << QString();
    return l;
}

Status imprimirConsignacao(const data::TerminalSettings &settings, const DadosImpressaoConsignacao &d, int vias,
                           int saltos, bool corte)
{
    auto impressora = documents::TextPrinter::open(settings, settings.Porta_Impressao(0));
    if (!impressora)
        return impressora.error();
    const QStringList linhas = textoConsignacao(d);
    for (int v = 0; v < std::max(1, vias); ++v) {
        if (Status s = (*impressora)->lines(linhas); !s)
            return s;
        if (Status s = (*impressora)->blankLines(saltos); !s)
            return s;
        if (corte) {
            if (Status s = (*impressora)->writeControl(QByteArray("\x1bw")); !s)
                return s;
        }
    }
    return (*impressora)->close();
}

} // namespace pdv::trocas
