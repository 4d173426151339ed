/*
 * Maps menu entry names to callbacks, matching names case-insensitively through lower-cased keys
 * while keeping each name's first spelling, in registration order, for listing. registrarTela
 * wraps a screen factory into an ordinary action, so executar runs both kinds the same way.
 */
#include "shell/screenregistry.h"

#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/tela.h"

namespace pdv::shell {

void ScreenRegistry::registrarAcao(const QString &entrada, Acao acao)
{
    // Registering "mnuVenda" and then "MNUVENDA" replaces the action, but the name list keeps only
    // "mnuVenda".
    const QString key = entrada.toLower();
    if (!m_acoes.contains(key))
        m_nomes << entrada;
    m_acoes.insert(key, std::move(acao));
}

void ScreenRegistry::registrarTela(const QString &entrada, Fabrica fabrica)
{
    registrarAcao(entrada, [fabrica = std::move(fabrica)](AppContext &ctx) {
        Tela *tela = fabrica(ctx);
        if (!tela)
            return;
        if (ctx.janela)
            ctx.janela->abrirTela(tela);
        else
            tela->show();
    });
}

bool ScreenRegistry::tem(const QString &entrada) const
{
    return m_acoes.contains(entrada.toLower());
}

bool ScreenRegistry::executar(const QString &entrada, AppContext &ctx) const
{
    auto it = m_acoes.constFind(entrada.toLower());
    if (it == m_acoes.constEnd() || !it.value())
        return false;
    it.value()(ctx);
    return true;
}

QStringList ScreenRegistry::entradas() const
{
    return m_nomes;
}

} // namespace pdv::shell
