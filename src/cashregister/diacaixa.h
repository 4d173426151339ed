#pragma once

// The register's day as the owner reads it: the register report of the
// screen split into tables (one per section), the drawer's expected and
// counted values, the day's sales one by one and their sums by hour and by
// payment form. The page report, its charts and the spreadsheet are drawn
// from it; every figure in it is one of the report's own.

#include "cashregister/caixa.h"
#include "cashregister/relatorio.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>

#include <optional>

namespace pdv::cashregister {

// One row of a section: a form (or SUBTOTAL, TROCO, TOTAL...) and its value.
struct LinhaTabela {
    QString nome;
    double valor = 0;
    QChar sinal = QLatin1Char(' ');
    bool total = false; // SUBTOTAL, TOTAL, TOTAL NO CAIXA: set in bold
};

// One section of the report ("VENDAS", "MOVIMENTAÇÕES"...). A section with
// no title is a lone figure (DEVOLUÇÃO DE DINHEIRO, TOTAL NO CAIXA).
struct TabelaRelatorio {
    QString titulo;
    QList<LinhaTabela> linhas;
    // Nothing in it: every value zero (totals included).
    bool vazia() const;
};

// The report's lines grouped into sections, in the report's order; the
// heading lines (terminal, opening, number of sales) are not sections.
// `daEsquerda`: how many of them come from the left list.
QList<TabelaRelatorio> tabelasDoRelatorio(const RelatorioCaixa &r, int *daEsquerda = nullptr);

struct VendaDoDia {
    qint64 numero = 0;
    QDateTime hora;
    QString operador;
    QStringList formas; // the payment forms' descriptions
    double valor = 0; // what the sale brought in: payments less change
};

// A bar or slice of a chart.
struct Fatia {
    QString nome;
    double valor = 0;
};

struct DiaCaixa {
    QString loja; // Empresa.Fantasia (else Razao_Social)
    QString lojaDetalhe; // company name, CNPJ, phone
    int terminal = 0;
    qint64 caixa = 0;
    QString operador; // who opened the register
    QDateTime abertura;
    std::optional<QDateTime> fechamento;
    QDateTime emitido; // when this report was made

    RelatorioCaixa relatorio;
    QList<TabelaRelatorio> tabelas;
    int tabelasEsquerda = 0; // the first ones come from the left list

    // The drawer per form 1..6: what the register's rows say should be there,
    // and what was counted (the closing's values, or those typed on the
    // screen); none while nothing was counted.
    Valores esperado{};
    std::optional<Valores> contado;

    QList<VendaDoDia> vendas;
    QList<Fatia> vendasPorHora; // "08h" ... in order, hours with sales only
    QList<Fatia> vendasPorForma; // the VENDAS section's forms with a value
};

// Reads the register `caixa` of the terminal: its report with the options,
// its sales and its counted values (the closing's, when it was closed).
Result<DiaCaixa> lerDiaCaixa(const data::Database &db, int terminal, qint64 caixa, const OpcoesRelatorio &opcoes,
                             const QDateTime &agora);

} // namespace pdv::cashregister
