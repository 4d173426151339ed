#pragma once

// The settings the payment windows read, taken once from the terminal's
// configuration row and settings file when a payment begins.

#include "payment/campos.h"

#include <QString>

namespace pdv::data {
class Configuracao;
class Database;
} // namespace pdv::data

namespace pdv::payment {

struct ConfigPagamento {
    bool desconto = false; // Desconto "S": discounts allowed
    bool descontoNaoN = true; // Desconto other than "N" (F8, Ctrl+T)
    bool senhaDesconto = false; // Senha_Desconto "S": 505 before a discount
    bool sempreMostrarDesconto = true; // Sempre_Mostrar_Desconto other than "N"
    bool acrescimo = false; // Acrescimo "S"
    bool acrescimoNaoN = true; // Acrescimo other than "N"
    bool senhaAcrescimo = false; // Senha_Acrescimo "S": 506 before a surcharge
    bool senhaAcrescimoNaoN = true; // Senha_Acrescimo other than "N" (Ctrl+F8)
    bool trocaDesconto = false; // Troca_Desconto "S"
    bool trocaDescontoNaoN = true; // Troca_Desconto other than "N" (the "..." button)
    bool informarValorAPagar = false; // Informar_Valor_a_Pagar "S"
    bool mostrarPgto = false; // Mostrar_Pgto "S": the plan grid
    bool controlarCheque = false; // Controlar_Cheque "S": cheques one by one
    bool usarTef = false; // Usar_TEF (settings file): cards through the card client
    bool cartaoTef = false; // Cartao_TEF "S": the card window even with the card client
    bool usarCdc = false; // Usar_CDC "S"
    bool usarPrecoAPrazo = false; // Usar_Preco_APrazo "S": the cash-price mode
    double descontoAVista = 0; // Desconto_A_Vista (percent)
    int modeloGrade = 1; // ModeloImp: 0 or none = model 1, other = model 2
    qint64 formaPgtoPadrao = 0; // Forma_Pgto_Padrao (0 = none)
    bool informarCpf = false; // Informar_CPF "S"
    bool pedirCliente = false; // Pedir_Cliente "S"
    bool mudarCrediarioF = false; // Mudar_Crediario_F "S"
    bool mesmoDia = false; // Mesmo_Dia "S"
    bool postoCombustivel = false; // Modo_Funcionamento "AUTO POSTO"
    bool lancamentoCartao = false; // Lancamento_Cartao "S"
    bool roteador = false; // Roteador "S"
    int casasValor = 2; // Casas_Decimais_Valor
    int casasQtde = 3; // Casas_Decimais_Qtde
    QString mostrar[5]; // Mostrar_Dinheiro, _Cheque, _Cartao, _Ticket, _Crediario as read
    QString rotuloVeiculo1 = QStringLiteral("Placa"); // Configuracoes_Vevizeruda.Veiculo_Identificacao1
    QString rotuloVeiculo2 = QStringLiteral("Carro"); // ... Veiculo_Identificacao2

    // The card window takes the cards (no card client, or the card window
    // asked for even with it).
    bool cartaoPelaJanela() const { return !usarTef || cartaoTef; }

    static ConfigPagamento from(const data::Configuracao &config);
    // The vehicle captions are the back office's; empty ones keep the defaults.
    void lerRotulosVeiculo(const data::Database &db);
};

} // namespace pdv::payment
