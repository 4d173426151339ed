/*
 * Resolves the session's register target and asks for its open register; Verificar_Caixa_Aberto
 * turns a missing or unreadable register into an error message and the caixaFechado signal.
 */
#include "cashregister/guardacaixa.h"

namespace pdv::cashregister {

AlvoCaixa alvoDaSessao(const data::Sessao &sessao)
{
    return AlvoCaixa{sessao.terminal, sessao.config.Multi_Caixa(), sessao.operadorNumero};
}

GuardaCaixa::GuardaCaixa(data::Database &db, data::Sessao &sessao, Prompter &prompter, QObject *parent)
    : QObject(parent), m_db(db), m_sessao(sessao), m_prompter(prompter)
{
}

Result<qint64> GuardaCaixa::caixaAberto() const
{
    return cashregister::Caixa_Aberto(m_db, alvoDaSessao(m_sessao));
}

qint64 GuardaCaixa::Caixa_Aberto() const
{
    // A read error counts the same as no open register: 0.
    return caixaAberto().valueOr(0);
}

bool GuardaCaixa::Verificar_Caixa_Aberto()
{
    if (Caixa_Aberto() != 0)
        return true;
    m_prompter.error(kCaixaFoiFechado);
    emit caixaFechado();
    return false;
}

} // namespace pdv::cashregister
