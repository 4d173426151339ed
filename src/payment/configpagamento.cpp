/*
 * Builds the payment settings from the configuration row in one pass, turning each column into a
 * flag, number or text. A caller can then overwrite the two vehicle captions from the database
 * with lerRotulosVeiculo. A flag column can be read in two ways: through sim(), or through naoN,
 * which counts anything but "N" as true, blank included. A blank column can therefore read
 * differently in the two paired fields.
 */
#include "payment/configpagamento.h"

#include "data/configuracao.h"
#include "data/database.h"

namespace pdv::payment {

namespace {

bool naoN(const data::Configuracao &c, const char *coluna)
{
    // Trimmed and upper-cased, so " n " counts as "N".
    return c.valor(QString::fromLatin1(coluna)).trimmed().toUpper() != QLatin1String("N");
}

} // namespace

ConfigPagamento ConfigPagamento::from(const data::Configuracao &c)
{
    ConfigPagamento p;
    auto sim = [&c](const char *coluna) { return c.sim(QString::fromLatin1(coluna)); };
    p.desconto = sim("Desconto");
    p.descontoNaoN = naoN(c, "Desconto");
    p.senhaDesconto = sim("Senha_Desconto");
    p.sempreMostrarDesconto = naoN(c, "Sempre_Mostrar_Desconto");
    p.acrescimo = sim("Acrescimo");
    p.acrescimoNaoN = naoN(c, "Acrescimo");
    p.senhaAcrescimo = sim("Senha_Acrescimo");
    p.senhaAcrescimoNaoN = naoN(c, "Senha_Acrescimo");
    p.trocaDesconto = sim("Troca_Desconto");
    p.trocaDescontoNaoN = naoN(c, "Troca_Desconto");
    p.informarValorAPagar = sim("Informar_Valor_a_Pagar");
    p.mostrarPgto = sim("Mostrar_Pgto");
    p.controlarCheque = sim("Controlar_Cheque");
    p.usarTef = c.Usar_TEF;
    p.cartaoTef = c.Cartao_TEF();
    p.usarCdc = c.Usar_CDC();
    p.usarPrecoAPrazo = sim("Usar_Preco_APrazo");
    p.descontoAVista = c.numero(QStringLiteral("Desconto_A_Vista"));
    // Only 0 gives model 1; any other number gives model 2.
    p.modeloGrade = c.inteiro(QStringLiteral("ModeloImp")) == 0 ? 1 : 2;
    p.formaPgtoPadrao = c.inteiro(QStringLiteral("Forma_Pgto_Padrao"));
    p.informarCpf = sim("Informar_CPF");
    p.pedirCliente = sim("Pedir_Cliente");
    p.mudarCrediarioF = sim("Mudar_Crediario_F");
    p.mesmoDia = sim("Mesmo_Dia");
    p.postoCombustivel = c.postoDeCombustivel();
    p.lancamentoCartao = sim("Lancamento_Cartao");
    p.roteador = c.Roteador();
    // A zero or negative number of decimal places falls back to 2 for values and 3 for quantities.
    p.casasValor = c.Casas_Decimais_Valor() > 0 ? c.Casas_Decimais_Valor() : 2;
    p.casasQtde = c.Casas_Decimais_Qtde() > 0 ? c.Casas_Decimais_Qtde() : 3;
    for (Campo campo : kCampos)
        p.mostrar[int(campo)] = c.valor(colunaMostrar(campo)).trimmed().toUpper();
    return p;
}

void ConfigPagamento::lerRotulosVeiculo(const data::Database &db)
{
    auto linhas = db.select(
        QStringLiteral("SELECT Veiculo_Identificacao1, Veiculo_Identificacao2 FROM Configuracoes_Vevizeruda"));
    // A failed query or a table without rows keeps both default captions.
    if (!linhas || !linhas->next())
        return;
    // Each caption is replaced on its own, and only by non-empty trimmed text.
    if (const QString r = linhas->text(0).trimmed(); !r.isEmpty())
        rotuloVeiculo1 = r;
    if (const QString r = linhas->text(1).trimmed(); !r.isEmpty())
        rotuloVeiculo2 = r;
}

} // namespace pdv::payment
