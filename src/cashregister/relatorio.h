#pragma once

// The register report: what the opening put in, what sales, receivables
// and exchanges brought per form, the change given, cards, refunds,
// cancellations, movements and the total that should be in the register.
// Built as lines that know their value, then written at a width: the
// screen's two lists, the printers, the page report and the spreadsheet
// all take the same lines.

#include "data/configuracao.h"
#include "data/database.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>

namespace pdv::cashregister {

struct LinhaRelatorio {
    enum class Tipo {
        Texto, // free text ("PDV: 01  DATA: ...", a heading)
        Traco, // a rule across the width
        Valor, // amount line: name, ":", value, sign
        Largo, // wide line: name, ": ", value, sign
        Cartao, // card total: name, ": ", value
        Discriminado, // a form of the money sent to the treasury
        TotalEm, // "TOTAL EM " + form, value
    };
    Tipo tipo = Tipo::Texto;
    QString nome;
    double valor = 0;
    QChar sinal = QLatin1Char(' ');

    bool temValor() const { return tipo != Tipo::Texto && tipo != Tipo::Traco; }
};

// The narrowest report: every layout fits 38 columns; wider reports give
// the extra room to the names, so values stay flush right.
constexpr int kLarguraMinima = 38;
int larguraRelatorio(int colunas);

// One line as text at the width. Names are cut to their column, never past
// the width; a value too long for its column is kept whole and takes room
// from the name.
QString renderizar(const LinhaRelatorio &linha, int largura);

struct RelatorioCaixa {
    qint64 caixa = 0;
    QList<LinhaRelatorio> esquerda; // lstCaixa
    QList<LinhaRelatorio> direita; // lstCaixa2
    int vendas = 0; // sales (not payment rows)
    double totalCaixa = 0; // R: the total in the register
    double dinheiro = 0; // C: the cash
    QMap<int, double> totalPorForma;

    QStringList linhasEsquerda(int largura) const;
    QStringList linhasDireita(int largura) const;
    // Left list, then right list.
    QStringList linhas(int largura) const;
    QList<LinhaRelatorio> todas() const { return esquerda + direita; }
};

// The settings the report follows.
struct OpcoesRelatorio {
    bool resumido = false; // Imprimir_Caixa_Resumido: no lines of zero
    bool considerarCrediario = true; // Considerar_Crediario_Caixa: credit sales count in the total
    bool exibirCancelamentos = false; // Exibir_Cancelamentos
    bool discriminarEnvioTesouraria = false;
    bool somarDinheiro = false; // TOTAL NO CAIXA is the cash only
    bool mostrarTotaisCaixa = false; // "TOTAL EM" per form

    static OpcoesRelatorio de(const data::Configuracao &config);
};

// Preencher_Caixa: the report of the register `caixa` of the terminal (0:
// "CAIXA FECHADO").
Result<RelatorioCaixa> Preencher_Caixa(const data::Database &db, int terminal, qint64 caixa,
                                       const OpcoesRelatorio &opcoes, const QDateTime &agora);

} // namespace pdv::cashregister
