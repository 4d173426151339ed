// F10: with consignment in use the sale is handed over on consignment;
// otherwise a sale another system left as a text file in the folder
// `Caminho_txt` is rung up and taken to payment, with the file's discount
// filled in.

#include "data/sessao.h"
#include "platform/prompter.h"
#include "sale/comandostela.h"
#include "sale/venda.h"
#include "sale/vendatexto.h"
#include "shell/appcontext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pdv::sale {

namespace {

const QString kAviso = QStringLiteral("Aviso");

// The first "*.zlt" file by name; "" when the folder or the file is missing.
QString primeiroArquivo(const QString &pasta)
{
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta).isDir())
        return {};
    const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.zlt")}, QDir::Files, QDir::Name);
    return nomes.isEmpty() ? QString() : QDir(pasta).filePath(nomes.first());
}

Result<QByteArray> ler(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return Error::of(QStringLiteral("Não foi possível abrir %1: %2").arg(caminho, f.errorString()));
    // One byte past the limit is enough to know the file is too big.
    return f.read(kTamanhoMaximoVendaTexto + 1);
}

} // namespace

bool ComandosTela::importarVendaTexto(Venda &v)
{
    if (m_ctx.sessao->config.valor(QStringLiteral("Usar_Consignacao")).trimmed().toUpper() != QLatin1String("N")) {
        // Consignment: the goods leave with the customer, the sale is emptied.
        if (!m_servicos.consignar || recusarSePaga() || v.cupom().isEmpty() || v.totalVenda() <= 0)
            return true;
        if (m_servicos.consignar(v))
            esvaziarVenda(v);
        return true;
    }
    if (recusarSePaga())
        return true;
    // Imported on top of a sale, its items would take numbers already used.
    if (v.vendaEmAndamento() || !v.cupom().isEmpty()) {
        m_ctx.prompter->warn(kTermineOuCancele, kAviso);
        return true;
    }
    const QString caminho = primeiroArquivo(m_ctx.sessao->config.valor(QStringLiteral("Caminho_txt")).trimmed());
    if (caminho.isEmpty())
        return true;
    Result<VendaTexto> venda = [&]() -> Result<VendaTexto> {
        Result<QByteArray> bytes = ler(caminho);
        if (!bytes)
            return bytes.error();
        return lerVendaTexto(*bytes);
    }();
    QString recusa = venda ? v.entrada().recusaImportacao(venda->itens) : venda.message();
    if (!recusa.isEmpty()) {
        m_ctx.prompter->warn(recusa + QStringLiteral("\n\nO arquivo foi mantido: ") + caminho, kAviso);
        return true;
    }
    for (const ItemTexto &item : venda->itens) {
        bool entrou = false;
        v.agir([&](EntradaItem &e) {
            Passo p = e.adicionarImportado(item);
            entrou = p.adicionado;
            return p;
        });
        if (!entrou) {
            m_ctx.prompter->warn(QStringLiteral("A importação parou no registro %1: os itens anteriores estão na "
                                                "venda e o arquivo foi mantido: %2")
                                     .arg(item.registro)
                                     .arg(caminho),
                                 kAviso);
            return true;
        }
    }
    // The items are in the sale: the file is done with, but kept aside
    // rather than deleted, so a stop before the sale is recorded loses
    // nothing another system sent.
    const QString feito = caminho + QStringLiteral(".importado");
    QFile::remove(feito);
    if (!QFile::rename(caminho, feito) && !QFile::remove(caminho))
        m_ctx.prompter->warn(QStringLiteral("O arquivo %1 não pôde ser retirado da pasta.").arg(caminho), kAviso);
    m_descontoImportado = venda->desconto;
    return finalizar(v);
}

} // namespace pdv::sale
