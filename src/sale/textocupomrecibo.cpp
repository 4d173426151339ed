/*
 * Produces the sale screen's coupon lines by passing the stored coupon settings to the document
 * builders, along with the clock's current time for headings.
 */
#include "sale/textocupomrecibo.h"

#include "platform/clock.h"

namespace pdv::sale {

TextoCupomRecibo::TextoCupomRecibo(documents::CupomConfig config, const Clock &clock)
    : m_config(std::move(config)), m_clock(clock)
{
}

QStringList TextoCupomRecibo::cabecalho(const data::ClienteCupom &cliente)
{
    const documents::Cabecalho h = documents::Montar_Cabecalho_Cupom(m_config, cliente, m_clock.now());
    // Set on every call, so faltouCabecalho describes only the latest heading.
    m_faltouCabecalho = h.semArquivo;
    return h.linhas;
}

QStringList TextoCupomRecibo::item(int item, qint64 codigo, const QString &descricao, double unitario,
                                   double quantidade, const QString &observacao)
{
    return documents::Montar_Item_Cupom(m_config, {item, codigo, descricao, unitario, quantidade, observacao});
}

} // namespace pdv::sale
