/*
 * Keeps the sale screen's command keys in the order they were added and matches a key against them
 * after removing the keypad and group-switch modifiers. executar runs the first matching command
 * that takes the key, while reserva and tem only look for a match. registrarComandosItem adds the
 * Home key.
 */
#include "sale/comandosvenda.h"

#include "sale/venda.h"

#include <QKeyEvent>

namespace pdv::sale {

namespace {

// Both the stored and the looked-up modifiers pass through this, so Ctrl+Enter on the keypad
// (Control|Keypad) matches a command added as Ctrl+Enter (Control).
Qt::KeyboardModifiers semTeclado(Qt::KeyboardModifiers m)
{
    return m & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
}

} // namespace

void ComandosVenda::adicionar(int tecla, Qt::KeyboardModifiers modificadores, Acao acao, bool reservar)
{
    m_comandos.append(Comando{tecla, semTeclado(modificadores), std::move(acao), reservar});
}

bool ComandosVenda::executar(Venda &venda, int tecla, Qt::KeyboardModifiers modificadores) const
{
    const Qt::KeyboardModifiers m = semTeclado(modificadores);
    // A match with an empty action, or whose action answers false, does not stop the search, so a
    // later command for the same key still gets its turn.
    for (const Comando &c : m_comandos)
        if (c.tecla == tecla && c.modificadores == m && c.acao && c.acao(venda))
            return true;
    return false;
}

bool ComandosVenda::executar(Venda &venda, const QKeyEvent *evento) const
{
    return executar(venda, evento->key(), evento->modifiers());
}

bool ComandosVenda::reserva(const QKeyEvent *evento) const
{
    const Qt::KeyboardModifiers m = semTeclado(evento->modifiers());
    for (const Comando &c : m_comandos)
        if (c.reservar && c.tecla == evento->key() && c.modificadores == m)
            return true;
    return false;
}

bool ComandosVenda::tem(int tecla, Qt::KeyboardModifiers modificadores) const
{
    const Qt::KeyboardModifiers m = semTeclado(modificadores);
    for (const Comando &c : m_comandos)
        if (c.tecla == tecla && c.modificadores == m)
            return true;
    return false;
}

void registrarComandosItem(ComandosVenda &comandos)
{
    comandos.adicionar(Qt::Key_Home, Qt::NoModifier, [](Venda &v) {
        // Without the miscellaneous setting, Home answers false and goes on to the field.
        if (!v.entrada().config().diversos)
            return false;
        v.agir([](EntradaItem &e) { return e.diversos(); });
        return true;
    });
}

} // namespace pdv::sale
