/*
 * Runs the pump-file import from a one-second timer. iniciar builds an ImportacaoBombas for the
 * configured folder and starts the timer, and each tick runs one pass whose failure is only
 * logged.
 */
#include "posto/automacaobomba.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "posto/logging.h"
#include "shell/appcontext.h"

namespace pdv::posto {

AutomacaoBomba::AutomacaoBomba(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &AutomacaoBomba::passo);
}

void AutomacaoBomba::iniciar(shell::AppContext &ctx)
{
    // Stopped first, so a later call with an empty folder leaves no earlier import ticking.
    m_timer.stop();
    const QString pasta = ctx.sessao->config.valor(QStringLiteral("Pasta_Automacao_Bomba")).trimmed();
    if (pasta.isEmpty()) {
        ctx.prompter->error(kSemPastaIonics);
        return;
    }
    m_importacao = std::make_unique<ImportacaoBombas>(*ctx.db, pasta);
    m_timer.start();
}

void AutomacaoBomba::passo()
{
    if (!m_importacao)
        return;
    Result<ResumoImportacao> r = m_importacao->importar();
    if (!r)
        qCWarning(lcPosto).noquote() << "pump import pass failed:" << r.message();
}

} // namespace pdv::posto
