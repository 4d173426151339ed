#include "reports/janelascliente.h"

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/r_c_clie.h"
#include "reports/r_hist_c.h"
#include "shell/appcontext.h"

#include <functional>
#include <memory>

namespace pdv::reports {

namespace {

// Receivables and records are the back office's: on a router terminal they
// are read from its database (a connection opened for the read), falling
// back on the terminal's own copy when it cannot be reached.
void comBanco(shell::AppContext &ctx, const std::function<void(const data::Database &)> &ler)
{
    if (ctx.sessao && ctx.sessao->config.Roteador()) {
        auto servidor = data::Database::open(ctx.servidor);
        if (servidor) {
            ler(**servidor);
            return;
        }
    }
    ler(*ctx.db);
}

QString erro(const Error &e)
{
    return e.message + QLatin1Char('\r') + QString::number(e.code);
}

} // namespace

void mostrarHistoricoCliente(shell::AppContext &ctx, qint64 cliente, QWidget *parent)
{
    HistoricoCliente historico;
    comBanco(ctx, [&](const data::Database &db) {
        auto lido = lerHistoricoCliente(db, cliente);
        if (lido)
            historico = *lido;
        else
            ctx.prompter->inform(erro(lido.error()));
    });
    R_Hist_C janela(historico, ctx.clock->today(), parent);
    janela.exec();
}

void mostrarCadastroCliente(shell::AppContext &ctx, qint64 cliente, QWidget *parent)
{
    R_C_Clie janela(parent);
    janela.LimpaCampo();
    comBanco(ctx, [&](const data::Database &db) {
        auto lido = lerCadastroCliente(db, cliente);
        if (!lido) {
            ctx.prompter->inform(erro(lido.error()));
            return;
        }
        if (!lido->has_value()) {
            ctx.prompter->inform(R_C_Clie::kNaoCadastrado);
            return;
        }
        const QString pasta = ctx.settings ? ctx.settings->folder(QStringLiteral("PathFotoCliente")) : QString();
        janela.mostrar(**lido, fotoCliente(pasta, (*lido)->codigo));
    });
    janela.exec();
}

} // namespace pdv::reports
