#pragma once

#include <QString>

namespace pdv::data {
class Configuracao;
}

namespace pdv::sale {

// The settings that steer ringing up an item, read once from the terminal's
// configuration row when the sale screen opens. Flags compare with "S"
// unless the name says "nao" (the rules that compare with "N").
struct ItemConfig {
    bool usarAsterisco = true; // Usar_Asterisco
    bool pontoEmVirgula = false; // Ponto_em_Virgula
    bool bloquearVenda = false; // Bloquear_Venda
    bool permitirProcurar = true; // Permitir_Procurar_Produto
    bool diversos = true; // Diversos
    bool informarFator = false; // Informar_Fator
    bool informarValor = false; // Informar_Valor
    QString pararQuantidade = QStringLiteral("N"); // Parar_Quantidade as stored ("S", "N", other)
    bool digitarTotal = false; // Digitar_Total
    bool usarObservacao = false; // Usar_Observacao
    bool observacaoSempre = false; // Usar_Observacao_Sempre_Mostrar
    bool venderSemEstoqueNao = false; // Vender_Sem_Estoque = "N"
    bool roteadorNao = true; // Roteador = "N"
    int modeloEan13 = 0; // 0 price in the code, 1 weight in the code
    bool codBarrasEspecifico = false; // Cod_Barras_Especifico
    int especificoTamanho = 0;
    int especificoInicio = 0;
    int especificoTamanhoCodigo = 0;
    bool balancaCaixa = false; // Balanca_Caixa non-zero
    QString modeloBalanca; // Modelo_Balanca, lower-cased
    int portaToledo = 0; // Porta_Toledo
    int casasQtde = 3; // Casas_Decimais_Qtde
    int casasValor = 2; // Casas_Decimais_Valor
    double descontoAVista = 0; // Desconto_A_Vista (percent)
    bool postoCombustivel = false; // Modo_Funcionamento 4
    bool imprimeDuranteVenda = false; // Impressao_Ticket = "1"
    bool ticketCupom = true; // Tipo_Impressao_Venda = "C"
    bool pedirVendedorNao = false; // Pedir_Vendedor = "N"
    bool mostrarCor = false; // Mostrar_Cor
    bool finalizarModoSimples = false; // Finalizar_Modo_Simples
    QString modeloFiscal; // Impressora_Fiscal, lower-cased
    QString unidadesFracionarias = QStringLiteral("kg|lt|litro|kilo|mt|metro");

    bool pararS() const { return pararQuantidade == QLatin1String("S"); }
    bool pararN() const { return pararQuantidade == QLatin1String("N"); }
    bool balancaToledo() const { return balancaCaixa && modeloBalanca == QLatin1String("toledo"); }
    bool balancaFilizola() const { return balancaCaixa && modeloBalanca == QLatin1String("filizola"); }

    static ItemConfig from(const data::Configuracao &config);
};

} // namespace pdv::sale
