/*
 * Works out and applies the wait before a password check: the wait doubles once for each wrong try
 * after the first, and never goes past the largest wait.
 */
#include "shell/freiosenhas.h"

#include "platform/waiter.h"

#include <QtGlobal>

namespace pdv::shell {

FreioSenhas::FreioSenhas(Waiter &waiter, int primeiraEsperaMs, int maiorEsperaMs)
    : m_waiter(waiter), m_primeira(primeiraEsperaMs), m_maior(maiorEsperaMs)
{
}

int FreioSenhas::esperaMs() const
{
    if (m_erros <= 0)
        return 0;
    qint64 espera = m_primeira;
    // With a first wait of 1000 ms and three wrong tries, i=1 and i=2 give 4000 ms. The loop stops
    // once the cap is reached, so a long run of errors doubles no further.
    for (int i = 1; i < m_erros && espera < m_maior; ++i)
        espera *= 2;
    return int(qMin<qint64>(espera, m_maior));
}

void FreioSenhas::antesDeConferir()
{
    if (const int ms = esperaMs(); ms > 0)
        m_waiter.waitMs(ms);
}

} // namespace pdv::shell
