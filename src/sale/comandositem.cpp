// F8: cancelling one item of the sale in progress.

#include "data/sessao.h"
#include "documents/cupomimpressao.h"
#include "documents/cupomtexto.h"
#include "fiscal/fiscalprinter.h"
#include "platform/prompter.h"
#include "sale/comandos.h"
#include "sale/comandosregras.h"
#include "sale/comandostela.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"

namespace pdv::sale {

// Always returns true. It refuses paid sales and empty totals, and checks permission before asking
// for the item number.
bool ComandosTela::cancelarItem(Venda &v)
{
    if (recusarSePaga())
        return true;
    if (v.totalVenda() <= 0)
        return true;
    Prompter &p = *m_ctx.prompter;
    if (!m_ctx.Verificar_Autorizacao(shell::operacao::CancelarItem)) {
        p.error(kSemPermissaoItem, QStringLiteral("Aviso"));
        v.focarProduto();
        return true;
    }
    const std::optional<QString> resposta = p.askText(kInformeItem, QStringLiteral("Cancelar Item"), QString());
    // If the dialog is cancelled or the answer is not an item number, nothing is cancelled and
    // nothing is reported.
    const std::optional<int> item = resposta ? numeroItemDigitado(*resposta) : std::nullopt;
    if (item)
        Cancelar_Item(v, *item);
    v.focarProduto();
    return true;
}

void ComandosTela::Cancelar_Item(Venda &v, int item)
{
    Prompter &p = *m_ctx.prompter;
    const data::Configuracao &config = m_ctx.sessao->config;
    EntradaItem &entrada = v.entrada();

    const Result<QList<LinhaVenda>> linhas = entrada.tabela().linhas();
    if (!linhas) {
        p.error(linhas.message());
        return;
    }
    const LinhaVenda *linha = nullptr;
    // If several rows share the item number, the last one wins.
    for (const LinhaVenda &l : *linhas)
        if (l.item == item)
            linha = &l;
    if (!linha) {
        p.error(kItemNaoEncontrado);
        return;
    }
    if (linha->cancelado) {
        p.error(kItemJaCancelado);
        return;
    }

    const QString documento = v.tipoDocumento();
    const bool ticket = config.valor(QStringLiteral("Impressao_Ticket")).trimmed() == QLatin1String("1");
    const bool remover =
        config.valor(QStringLiteral("Remover_Item_Cancelado")).trimmed().toUpper() != QLatin1String("N");

    // The printer first: an item it would not cancel stays in the sale, so
    // the coupon and the sale never disagree.
    fiscal::FiscalPrinter *fiscal = v.servicos().fiscal ? v.servicos().fiscal : m_ctx.fiscal;
    // The printer cancels the item only for an "F" document in ticket mode, with no table and a
    // printer present. If the printer refuses, the sale keeps the item.
    if (documento == QLatin1String("F") && ticket && v.mesa().isEmpty() && fiscal) {
        fiscal::FiscalItem fi;
        fi.code = QString::number(linha->produto);
        fi.description = linha->nome;
        fi.quantity = linha->quantidade;
        fi.unitPrice = linha->unitario;
        fi.tax = linha->taxa;
        fi.unit = linha->unidade;
        fi.total = linha->total;
        fi.item = item;
        const fiscal::FiscalResult r = fiscal->Cancela_Item(item, fi);
        if (r.failed()) {
            p.error(r.text.isEmpty() ? QStringLiteral("A impressora fiscal não cancelou o item.") : r.text);
            return;
        }
    }

    CamposVenda &campos = entrada.campos();
    // Any setting but "N" removes the item's line from the coupon text; "N" keeps it and adds a
    // cancelled-item line.
    if (remover)
        campos.cupom = cupomSemItem(campos.cupom, item);
    else
        campos.cupom << documents::linhaItemCancelado(item);
    if (Status s = v.Recalcular_Valor(item); !s) {
        p.error(s.message());
        return;
    }

    // The cancelled-item line goes to the matrix printer only for an "M" document in ticket mode,
    // with print type "C", when lines are kept and settings exist. A print failure is reported
    // after the item is already cancelled.
    if (documento == QLatin1String("M") && ticket && config.Tipo_Impressao_Venda() == QLatin1String("C") && !remover
        && m_ctx.settings) {
        if (Status s = documents::Imprimir_Produto_Matricial(*m_ctx.settings, {documents::linhaItemCancelado(item)}, 0);
            !s)
            p.error(documents::mensagemErroImpressao(s));
    }

    // Clears the product name and code so the next item starts blank.
    campos.nome.clear();
    campos.produto.clear();
    v.mostrar();
}

} // namespace pdv::sale
