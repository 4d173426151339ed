#pragma once

// The Filizola checkout scale through its maker's library (PcScale): the
// library's functions by their own names, an emulator that plays the scale
// from the settings, and the reading with its status texts.

#include "sale/itemdispositivos.h"

#include <QList>
#include <QString>

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::sale {

// What the library offers. ObtemInformacao(scale, 0) is the status
// (-1..4), (scale, 1) and (scale, 3) the weight in grams, (scale, 2) asks
// the scale to weigh.
class PcScale {
public:
    virtual ~PcScale() = default;
    virtual int InicializaLeitura(int balanca) = 0; // 0: failed
    virtual int ObtemInformacao(int balanca, int informacao) = 0;
    virtual int FinalizaLeitura(int balanca) = 0;
};

// A scale that answers what it is told: a list of statuses (the last one
// repeats) and the weight in grams.
class PcScaleEmulador final : public PcScale {
public:
    int InicializaLeitura(int balanca) override;
    int ObtemInformacao(int balanca, int informacao) override;
    int FinalizaLeitura(int balanca) override;

    // Keys Filizola_Status (default 2, stable) and Filizola_Peso (grams,
    // default 0) of the terminal's settings.
    static PcScaleEmulador fromSettings(const data::TerminalSettings &settings);

    QList<int> status{2};
    int peso = 0; // information 1
    int pesoAlternativo = 0; // information 3
    bool inicializa = true;
    bool aberta = false;
    int leituras = 0; // weighings asked (information 2)
};

// "O número da balança deve ser de 0 a 7." ... for the statuses -1 to 4.
QString textoStatusFilizola(int status);

class BalancaFilizola final : public Balanca {
public:
    BalancaFilizola(PcScale &biblioteca, int casasQtde) : m_lib(biblioteca), m_casasQtde(casasQtde) {}

    // InicializaLeitura(0); false: "Erro ao inicializar a filizola !".
    bool inicializar() { return m_lib.InicializaLeitura(0) != 0; }
    void finalizar() { m_lib.FinalizaLeitura(0); }

    LeituraBalanca ler() override;

private:
    PcScale &m_lib;
    int m_casasQtde;
};

} // namespace pdv::sale
