/*
 * Gives the screens a factory for the credit window and prints a recorded sale's booklets. The
 * factory captures the context by reference, so the context must outlive every window it makes.
 * Printing has two independent steps, the booklet pages and the fiscal voucher. Each failure is
 * shown, and any failure makes the result false.
 */
#include "payment/crediariofabrica.h"

#include "data/sessao.h"
#include "payment/carne.h"
#include "payment/crediariojanela.h"
#include "payment/paymenthost.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"

#include <QGuiApplication>

namespace pdv::payment {

FabricaCrediario fabricaCrediario(shell::AppContext &ctx)
{
    // Each call makes a new window, parented to the host's janelaHost.
    return [&ctx](PaymentHost &host) -> std::unique_ptr<JanelaCrediario> {
        return std::make_unique<CrediarioJanela>(ctx, host, host.janelaHost());
    };
}

bool imprimirCarnesDaVenda(shell::AppContext &ctx, const QString &codigoVenda, const Resultado_Pagamento &pagamento,
                           QWidget *)
{
    const data::Configuracao &config = ctx.sessao->config;
    const CarneVenda carne = carneDaVenda(codigoVenda, pagamento);
    bool ok = true;
    // When the sale has no booklet, the question is not asked at all.
    if (config.sim(QStringLiteral("Imprimir_Carne")) && !carne.vazio()) {
        const Message pergunta{kConfirmarCarne, QStringLiteral("Aviso"), Icon::Question, Buttons::OkCancel,
                               Answer::Cancel};
        if (ctx.prompter->ask(pergunta) == Answer::Ok) {
            // The wait cursor covers only the printing and is restored before any error message
            // appears.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const Status s = imprimirCarne(*ctx.settings, carne, ctx.clock->today());
            QGuiApplication::restoreOverrideCursor();
            if (!s) {
                ctx.prompter->error(s.message());
                ok = false;
            }
        }
    }
    // Runs even when the booklet step was cancelled or failed; it needs only a fiscal printer in
    // the context.
    if (ctx.fiscal && carneFiscalPendente(config, pagamento, config.Usar_TEF)) {
        // After a card sale the voucher goes out as a managerial report.
        const Result<bool> r = imprimirCarneFiscal(*ctx.fiscal, carne, true);
        if (!r) {
            ctx.prompter->error(r.message());
            ok = false;
        }
    }
    return ok;
}

} // namespace pdv::payment
