#pragma once

// The sale screen's coupon text (TextoCupom) from the receipt builder of the
// printed documents, so the on-screen coupon and the printed receipt are
// the same lines.
//
//   auto texto = std::make_unique<sale::TextoCupomRecibo>(
//       documents::CupomConfig::from(sessao.config, *ctx.settings), *ctx.clock);

#include "documents/cupomtexto.h"
#include "sale/itemdispositivos.h"

namespace pdv {
class Clock;
}

namespace pdv::sale {

class TextoCupomRecibo final : public TextoCupom {
public:
    TextoCupomRecibo(documents::CupomConfig config, const Clock &clock);

    QStringList cabecalho(const data::ClienteCupom &cliente) override;
    QStringList item(int item, qint64 codigo, const QString &descricao, double unitario, double quantidade,
                     const QString &observacao) override;

    // The last heading was made without "imp_cabe.cfg": the screen says
    // documents::kErroCabecalho.
    bool faltouCabecalho() const { return m_faltouCabecalho; }
    const documents::CupomConfig &config() const { return m_config; }

private:
    documents::CupomConfig m_config;
    const Clock &m_clock;
    bool m_faltouCabecalho = false;
};

} // namespace pdv::sale
