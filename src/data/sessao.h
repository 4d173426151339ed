#pragma once

#include "data/configuracao.h"

#include <QString>

namespace pdv::data {

// What the program holds for the life of one run: who is logged in, this
// terminal's identity and work tables, and the few values screens pass to
// each other. One Sessao per run; screens get it from the application
// context.
struct Sessao {
    // Login.
    QString operador = QStringLiteral("0"); // Usuario.Codigo as text ("0" for maintenance)
    QString abreviacao; // Usuario.Abreviacao
    qint64 operadorNumero = 0; // the code as a number
    bool manutencao = false; // the maintenance login
    QString supervisor; // last supervisor code; "" when abandoned

    // Terminal.
    int terminal = 1; // Numero_PDV
    int colunasCupom = 42; // coupon width of the text printer
    QString impressoraFiscal; // model, lower-cased

    // Work tables of this host and operator.
    QString tabelaVenda; // "Temp_Venda_" + host + operator
    QString tabelaImpressao; // tabelaVenda + "_Impressao"

    // Sale.
    bool vendaEmAndamento = false;
    QString tipoDocumento = QStringLiteral("X"); // "F" fiscal, "M" text printer, "X" none
    bool truncarTotais = false;
    // The print type switch (F6 on the sale and exchange screens) was
    // authorised once: it holds until the program ends.
    bool podeAlterarImpressora = false;

    // Values handed between the sale screen and its dialogs.
    QString mesaOuPedido; // held table or order to recall
    QString orcamento, ordemServico, atendimento;
    qint64 clientePredefinido = 0;
    // While a table is being closed: its people and the value per person
    // (the quote prints them); 0 people otherwise.
    int mesaPessoas = 0;
    double mesaPorPessoa = 0;

    Configuracao config;
};

} // namespace pdv::data
