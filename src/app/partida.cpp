#include "app/partida.h"

#include "app/logging.h"
#include "data/schema.h"
#include "data/terminalsettings.h"
#include "shell/appcontext.h"
#include "shell/shellhooks.h"

#include <QtGlobal>

namespace pdv::app {

Q_LOGGING_CATEGORY(lcApp, "pdv.app")

Status atualizarBanco(shell::AppContext &ctx)
{
    // The configuration row is keyed by the settings' terminal number, the
    // one the configuration load reads next.
    Result<data::SchemaReport> r = data::createSchema(*ctx.db, ctx.settings->terminalNumber());
    if (!r)
        return Error::of(QStringLiteral("Erro ao atualizar o Banco de Dados (") + r.message() + QLatin1Char(')'),
                         r.error().kind, r.error().code);
    for (const QString &nota : r->notes)
        qCWarning(lcApp).noquote() << "banco de dados:" << nota;
    return {};
}

void registrarPartida(shell::ShellHooks &hooks)
{
    hooks.migrarBanco = [](shell::AppContext &ctx) { return atualizarBanco(ctx); };
}

} // namespace pdv::app
