/*
 * Wires the card service into the shell. registrar creates one shared CardService, gives it the
 * run's fiscal printer for coupon work, hooks recovery and configuration changes, and registers
 * the administrative, receivable card and log entries. Each hook and action captures the same
 * shared pointer, so the service lives as long as any of them. recuperar, reached through the
 * recovery hook, applies the session again and warns about answer folders anyone may write. 100 ms
 * later it runs a CardRecovery that closes the program when the client is inactive.
 */
#include "card/ui/montagem.h"

#include "card/cardrecovery.h"
#include "card/cardservice.h"
#include "card/logging.h"
#include "card/paymentflow.h"
#include "card/print/fiscalreceiptprinter.h"
#include "card/settleflows.h"
#include "card/ui/bandeira.h"
#include "card/ui/r_logtef.h"
#include "card/ui/tefjanelas.h"
#include "data/sessao.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace pdv::cardui {

namespace {

bool vendaLivre(shell::AppContext &ctx)
{
    // Card work from the menu is refused while a sale is open, using the payment flow's warning
    // text.
    if (ctx.sessao && ctx.sessao->vendaEmAndamento) {
        ctx.prompter->warn(card::CardPaymentFlow::kSaleInProgress, QStringLiteral("Aviso"));
        return false;
    }
    return true;
}

// Settles what an earlier run left open, once the main window is up.
void recuperar(shell::AppContext &ctx, const std::shared_ptr<card::CardService> &cards)
{
    if (ctx.sessao)
        cards->applySession(*ctx.sessao);
    QStringList avisos;
    for (card::Installation i : {card::Installation::Dial, card::Installation::Disc, card::Installation::Maxicred}) {
        card::ClientChannel ch(cards->context().folders.folder(i));
        // Only a running client whose answer folder anyone may write is reported; the warning
        // never stops recovery.
        if (ch.isRunning() && ch.answerFolderWorldWritable())
            qCWarning(card::lcCard).noquote() << ch.folder() + QStringLiteral("/resp may be written by anyone");
    }
    QPointer<shell::MainWindow> janela = ctx.janela;
    // The timer's context is the main window when there is one, so a window closed within the
    // delay cancels recovery; otherwise the application owns it.
    QObject *dono = janela ? static_cast<QObject *>(janela.data()) : QCoreApplication::instance();
    QTimer::singleShot(100, dono, [cards, janela]() {
        auto *flow = new card::CardRecovery(cards->context(), janela.data(), true);
        flow->setAutoDelete(true);
        // The connection has no context object, so the QPointer is checked in case the window is
        // gone when the flow finishes.
        QObject::connect(flow, &card::CardFlow::finished, [janela](const card::CardOutcome &o) {
            // The program cannot take cards, nor settle the open one.
            if (o.result == card::CardResult::ClientInactive && janela)
                janela->encerrarAgora();
        });
        flow->start();
    });
}

} // namespace

std::shared_ptr<card::CardService> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas,
                                             shell::ShellHooks &hooks)
{
    auto cards = std::make_shared<card::CardService>(*ctx.settings, *ctx.prompter, *ctx.clock);
    // The run's fiscal printer, for the coupon of a sale whose card was undone.
    cards->context().coupon = card::couponHooksFor([&ctx]() { return ctx.fiscal; });
    if (ctx.sessao)
        cards->applySession(*ctx.sessao);

    hooks.recuperarTef = [cards](shell::AppContext &c) { recuperar(c, cards); };
    auto anterior = hooks.configuracaoAplicada;
    // The earlier hook is kept and called first, so this one chains after it instead of replacing
    // it; then the new session reaches the service.
    hooks.configuracaoAplicada = [anterior, cards](shell::AppContext &c) {
        if (anterior)
            anterior(c);
        if (c.sessao)
            cards->applySession(*c.sessao);
    };

    telas.registrarAcao(QStringLiteral("mnuTEF_Adm"), [cards](shell::AppContext &c) {
        if (!vendaLivre(c))
            return;
        // Choosing nothing in the network window cancels the administrative function.
        const auto instalacao = Bandeira::escolher(c.janela);
        if (instalacao)
            TEF_Adm::executar(c, *cards, *instalacao);
    });
    telas.registrarAcao(QStringLiteral("mnuRelat_G"), [cards](shell::AppContext &c) {
        if (!vendaLivre(c))
            return;
        // A paid card is settled right away, as vendaGravada does after a sale; the Status from
        // settleRecorded is discarded.
        const card::CardOutcome o = Relat_G::pagar(c, *cards, 0, false);
        // Opened from the menu nothing is recorded after the payment.
        if (o.paid() && o.transaction)
            (void)card::settleRecorded(cards->pending(), *o.transaction);
    });
    // The log window is registered as a screen built on demand, not as an action.
    telas.registrarTela(QStringLiteral("mnuR_LogTef"), [](shell::AppContext &c) { return new R_LogTef(c); });
    return cards;
}

} // namespace pdv::cardui
