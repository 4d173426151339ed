/*
 * Implements the Filizola scale reading on top of the PcScale interface; PcScaleEmulador answers
 * the same calls from the terminal's settings. BalancaFilizola::ler asks for a weighing, then for
 * the status, and reads the weight only once the status is stable. textoStatusFilizola turns each
 * status into the message shown.
 */
#include "sale/balancafilizola.h"

#include "data/terminalsettings.h"
#include "ui/fields.h"

namespace pdv::sale {

int PcScaleEmulador::InicializaLeitura(int)
{
    aberta = inicializa;
    return inicializa ? 1 : 0;
}

int PcScaleEmulador::ObtemInformacao(int balanca, int informacao)
{
    // Outside 0 to 7 the answer is -1, which textoStatusFilizola reports as a bad scale number.
    if (balanca < 0 || balanca > 7)
        return -1;
    switch (informacao) {
    case 0: {
        // Statuses are used up in order while more than one remains, and the last one repeats;
        // e.g. {1, 1, 2} answers 1, 1, 2, 2 and so on. An empty list answers 0.
        const int s = status.isEmpty() ? 0 : status.first();
        if (status.size() > 1)
            status.removeFirst();
        return s;
    }
    case 1:
        return peso;
    case 2:
        ++leituras;
        return 1;
    case 3:
        return pesoAlternativo;
    default:
        return 0;
    }
}

int PcScaleEmulador::FinalizaLeitura(int)
{
    aberta = false;
    return 1;
}

PcScaleEmulador PcScaleEmulador::fromSettings(const data::TerminalSettings &settings)
{
    PcScaleEmulador e;
    // A single status, so every status query returns that same value.
    e.status = {settings.number(QStringLiteral("Filizola_Status"), 2)};
    e.peso = settings.number(QStringLiteral("Filizola_Peso"), 0);
    return e;
}

QString textoStatusFilizola(int status)
{
    switch (status) {
    case -1:
        return QStringLiteral("O número da balança deve ser de 0 a 7.");
    case 0:
        return QStringLiteral("Erro de leitura da balança.");
    case 1:
        return QStringLiteral("Peso oscilando.");
    case 2:
        return QStringLiteral("Peso estável.");
    case 3:
        return QStringLiteral("Sobrecarga no peso ou falta bandeja.");
    case 4:
        return QStringLiteral("Licença de software não encontrada.");
    default:
        return QStringLiteral("Erro ao ler a balança.");
    }
}

LeituraBalanca BalancaFilizola::ler()
{
    LeituraBalanca l;
    int status = 0;
    // Up to six weigh-and-check rounds, stopping at the first status other than 1 (oscillating);
    // with statuses {1, 1, 2} the third round ends the loop with 2.
    for (int tentativa = 1; tentativa <= 6; ++tentativa) {
        m_lib.ObtemInformacao(0, 2);
        status = m_lib.ObtemInformacao(0, 0);
        if (status != 1)
            break;
    }
    const QString texto = textoStatusFilizola(status);
    // Still oscillating after six rounds is reported as a warning titled "Aviso", not as an error.
    if (status == 1) {
        l.nome = texto + QStringLiteral(" Tente novamente");
        l.mensagem = texto;
        l.titulo = QStringLiteral("Aviso");
        return l;
    }
    if (status != 2) {
        l.nome = texto + QStringLiteral(" Tente novamente");
        l.mensagem = texto;
        return l;
    }
    int peso = m_lib.ObtemInformacao(0, 1);
    // When information 1 reads zero, information 3 is tried before giving up on the weight.
    if (peso == 0)
        peso = m_lib.ObtemInformacao(0, 3);
    if (peso <= 0) {
        l.nome = QStringLiteral("Balança sem peso. Tente novamente");
        l.mensagem = QStringLiteral("Balança sem peso !!!");
        return l;
    }
    l.ok = true;
    // Grams become kilograms, rounded to the configured places or to 3 when none are set; e.g.
    // 1250 gives 1.25.
    l.quantidade = ui::Arredondar(peso / 1000.0, m_casasQtde > 0 ? m_casasQtde : 3);
    return l;
}

} // namespace pdv::sale
