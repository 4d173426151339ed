#pragma once

namespace pdv {
class Waiter;
}

namespace pdv::ui {

// A pause of whole seconds between device steps, with the busy pointer on
// screen; input is not processed meanwhile. The waiter does the waiting, so
// tests do not sleep.
void Aguardar(Waiter &waiter, int seconds);

} // namespace pdv::ui
