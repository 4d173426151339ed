/*
 * Builds an ItemConfig from the terminal's configuration row, reading each setting once through
 * Configuracao. Yes-or-no settings go through its `sim` test. The "nao" rules go through igualN,
 * so only an explicit "N" turns them on. A few values stay as text or are normalised here so the
 * header's small tests can compare them directly.
 */
#include "sale/itemconfig.h"

#include "data/configuracao.h"

namespace pdv::sale {

namespace {

// True only when the stored value, trimmed and upper-cased, is exactly "N": " n" counts, while an
// empty value or any other text gives false and leaves the rule off.
bool igualN(const data::Configuracao &c, const char *coluna)
{
    return c.valor(QLatin1String(coluna)).trimmed().toUpper() == QLatin1String("N");
}

} // namespace

ItemConfig ItemConfig::from(const data::Configuracao &c)
{
    auto sim = [&c](const char *coluna) { return c.sim(QLatin1String(coluna)); };
    auto inteiro = [&c](const char *coluna) { return int(c.inteiro(QLatin1String(coluna))); };
    ItemConfig k;
    k.usarAsterisco = sim("Usar_Asterisco");
    k.pontoEmVirgula = sim("Ponto_em_Virgula");
    k.bloquearVenda = sim("Bloquear_Venda");
    k.permitirProcurar = sim("Permitir_Procurar_Produto");
    k.diversos = sim("Diversos");
    k.informarFator = sim("Informar_Fator");
    k.informarValor = sim("Informar_Valor");
    // Kept as text rather than a flag because pararS and pararN test "S" and "N" separately; any
    // other value makes both false, which decidirRoteiro treats as a third case.
    k.pararQuantidade = c.valor(QStringLiteral("Parar_Quantidade")).trimmed().toUpper();
    k.digitarTotal = sim("Digitar_Total");
    k.usarObservacao = sim("Usar_Observacao");
    k.observacaoSempre = sim("Usar_Observacao_Sempre_Mostrar");
    k.venderSemEstoqueNao = igualN(c, "Vender_Sem_Estoque");
    k.roteadorNao = igualN(c, "Roteador");
    k.modeloEan13 = c.Modelo_Ean13();
    k.codBarrasEspecifico = sim("Cod_Barras_Especifico");
    k.especificoTamanho = inteiro("Cod_Barras_Especifico_Tamanho");
    k.especificoInicio = inteiro("Cod_Barras_Especifico_Inicio_Codigo");
    k.especificoTamanhoCodigo = inteiro("Cod_Barras_Especifico_Tam_Cod_Interno");
    k.balancaCaixa = c.Balanca_Caixa();
    // Lower-cased so balancaToledo and balancaFilizola can compare with fixed lower-case names.
    k.modeloBalanca = c.valor(QStringLiteral("Modelo_Balanca")).trimmed().toLower();
    k.portaToledo = inteiro("Porta_Toledo");
    // Clamped at 0 because these counts feed Formatar_Numero and Arredondar; a negative setting
    // becomes 0 places.
    k.casasQtde = qMax(0, c.Casas_Decimais_Qtde());
    k.casasValor = qMax(0, c.Casas_Decimais_Valor());
    k.descontoAVista = c.numero(QStringLiteral("Desconto_A_Vista"));
    k.postoCombustivel = c.postoDeCombustivel();
    // Only the exact trimmed text "1" turns printing during the sale on.
    k.imprimeDuranteVenda = c.valor(QStringLiteral("Impressao_Ticket")).trimmed() == QLatin1String("1");
    k.ticketCupom = c.Tipo_Impressao_Venda() == QLatin1String("C");
    k.pedirVendedorNao = igualN(c, "Pedir_Vendedor");
    k.mostrarCor = sim("Mostrar_Cor");
    k.finalizarModoSimples = sim("Finalizar_Modo_Simples");
    k.modeloFiscal = c.modeloFiscal();
    k.unidadesFracionarias = c.unidadesFracionarias();
    return k;
}

} // namespace pdv::sale
