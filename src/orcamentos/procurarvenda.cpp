/*
 * Opens the document database, runs the sale search window over it and turns the confirmed sale
 * into a VendaProcurada. A database that fails to open is reported through the prompter and
 * returns nothing, like a cancel.
 */
#include "orcamentos/procurarvenda.h"

#include "data/sessao.h"
#include "orcamentos/bancodocumentos.h"
#include "orcamentos/p_documento.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"

namespace pdv::orcamentos {

std::optional<VendaProcurada> procurarVenda(shell::AppContext &ctx, QWidget *parent)
{
    BancoDocumentos banco;
    if (Status s = banco.abrir(*ctx.db, ctx.sessao->config.sim(QStringLiteral("Roteador")), ctx.servidor); !s) {
        ctx.prompter->error(s.message());
        return std::nullopt;
    }
    P_Documento janela(TipoDocumento::Venda, banco.db(), ctx, parent);
    if (janela.exec() != QDialog::Accepted || !janela.ficha())
        return std::nullopt;
    VendaProcurada v;
    v.codigo = janela.ficha()->codigo;
    v.valor = janela.ficha()->valor;
    // Index 0 maps to Matricial; any other index maps to Fiscal.
    v.impressora = janela.impressora() == 0 ? VendaProcurada::Matricial : VendaProcurada::Fiscal;
    return v;
}

} // namespace pdv::orcamentos
