/*
 * Builds the card context once per run from the terminal settings and owns the log, the
 * recovery-file store and the random generator it points into; applySession then fills in the
 * operator and the receipt copies.
 */
#include "card/cardservice.h"

#include "card/logging.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"

namespace pdv::card {

CardService::CardService(const data::TerminalSettings &settings, Prompter &prompter, const Clock &clock)
    : m_rng(QRandomGenerator::securelySeeded())
{
    m_ctx.folders = CardFolders::from(settings);
    m_ctx.timings = CardTimings::from(settings);
    // Only "N" turns the test line off, after trimming and in any case; any other value keeps it.
    m_ctx.testLine = settings.value(QStringLiteral("TEF_Linha_Teste")).trimmed().toUpper() != QLatin1String("N");
    m_log = std::make_unique<CardLog>(m_ctx.folders.database, clock);
    m_log->onFirstFailure = [](const QString &message) { qCWarning(lcCard).noquote() << "log:" << message; };
    m_pending = std::make_unique<PendingStore>(m_ctx.folders.state);
    // The context holds plain pointers to the prompter and to members of this service, so it is
    // valid only while both live.
    m_ctx.prompter = &prompter;
    m_ctx.log = m_log.get();
    m_ctx.pending = m_pending.get();
    m_ctx.rng = &m_rng;
}

CardService::~CardService() = default;

void CardService::applySession(const data::Sessao &sessao)
{
    m_log->setOperator(sessao.abreviacao);
    m_ctx.receiptCopies = sessao.config.Vias_TEF();
}

} // namespace pdv::card
