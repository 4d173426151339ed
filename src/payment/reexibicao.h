#pragma once

// Showing a model that changes while it is being shown: a window copies
// the whole model into its controls at every change, and a control that
// reacts (a field hidden with the focus runs its leaving rule) may change
// the model again in the middle of the copy.

#include <utility>

namespace pdv::payment {

// Sets `campo` to `valor`; true when that was a change.
template <typename T> bool trocar(T &campo, const T &valor)
{
    if (campo == valor)
        return false;
    campo = valor;
    return true;
}

class Reexibicao {
public:
    // Runs `mostrar` now; asked again while it runs, runs it once more
    // right after instead, until a run asks for none.
    template <typename F> void pedir(F &&mostrar)
    {
        if (m_ativa) {
            m_deNovo = true;
            return;
        }
        m_ativa = true;
        do {
            m_deNovo = false;
            mostrar();
        } while (m_deNovo);
        m_ativa = false;
    }
    // The controls are taking the model's state (what they signal now is
    // not the operator's).
    bool ativa() const { return m_ativa; }

private:
    bool m_ativa = false;
    bool m_deNovo = false;
};

} // namespace pdv::payment
