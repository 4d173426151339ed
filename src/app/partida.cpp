/*
 * Runs the database schema update at start-up and hooks it into the shell. atualizarBanco takes
 * the terminal number, folders, settings and date from the AppContext and calls Atualizar_Banco.
 * On success it logs each update block and schema note and puts each returned message to the
 * prompter; registrarPartida only stores a lambda that calls it.
 */
#include "app/partida.h"

#include "app/logging.h"
#include "data/migracao.h"
#include "data/terminalsettings.h"
#include "platform/clock.h"
#include "shell/appcontext.h"
#include "shell/shellhooks.h"

#include <QtGlobal>

namespace pdv::app {

Q_LOGGING_CATEGORY(lcApp, "pdv.app")

Status atualizarBanco(shell::AppContext &ctx)
{
    // The configuration row is keyed by the settings' terminal number, the
    // one the configuration load reads next.
    data::OpcoesMigracao opcoes;
    opcoes.terminal = ctx.settings->terminalNumber();
    opcoes.pastaBanco = ctx.settings->pathBanco();
    opcoes.pastaBase = ctx.settings->baseDir();
    opcoes.settings = ctx.settings;
    // With a clock in the context, that clock fixes the date; otherwise the system date is used.
    opcoes.hoje = ctx.clock ? ctx.clock->today() : QDate::currentDate();
    Result<data::ResultadoMigracao> r = data::Atualizar_Banco(*ctx.db, opcoes);
    if (!r)
        return Error::of(QStringLiteral("Erro ao atualizar o Banco de Dados (") + r.message() + QLatin1Char(')'),
                         r.error().kind, r.error().code);
    for (const QString &bloco : r->blocos)
        qCInfo(lcApp).noquote() << "banco de dados: atualização" << bloco;
    for (const QString &nota : r->esquema.notes)
        qCWarning(lcApp).noquote() << "banco de dados:" << nota;
    for (const Message &m : r->mensagens)
        ctx.prompter->ask(m);
    return {};
}

void registrarPartida(shell::ShellHooks &hooks)
{
    hooks.migrarBanco = [](shell::AppContext &ctx) { return atualizarBanco(ctx); };
}

} // namespace pdv::app
