// The back office's dated sequence (Data_Atualizacao_Vevizeruda), which the
// terminal runs first on its own database.
#include "data/migracao.h"
#include "data/migracaoconversoes.h"

namespace pdv::data::migracao {

namespace {

// Lists the back office's dated blocks in ascending order and wraps them, with the name
// "Vevizeruda" and its date column, in one Sequencia that sequenciaVevizeruda creates on first
// use. The helpers here return steps or lists of steps, and nothing runs until the Sequencia does.
// The d(5, 4, 2006) block also calls caixaPdvDatado and adds Desconto_A_Vista with 0 and
// Multi_Caixa with N to Configuracoes_PDV. The PDV sequence does the same with the same values.
const QString CV = QStringLiteral("Configuracoes_Vevizeruda");

// The same day-first helper as in the PDV sequence: d(26, 9, 2005) is 26 September 2005.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

// The item name copied from the product where the row has none.
Passo nomeDoProduto(const QString &table)
{
    // Only NULL names are filled, so any stored name is kept. max() yields one name per row, and a
    // row whose product is not found stays NULL. The d(7, 11, 2005) block adds all three
    // Produto_Nome columns before running these.
    return comando(table,
                   QStringLiteral("UPDATE %1 SET Produto_Nome = (SELECT max(P.Nome) FROM Produto P "
                                  "WHERE P.Codigo = %1.Produto) WHERE Produto_Nome IS NULL")
                       .arg(table));
}

// Row 9 of the load tables, replaced (the Caixa_PDV block of the back office).
QList<Passo> cargaConfiguracoes()
{
    // Both replacements use code 9, and the Carga_Tabela row also names the settings table with
    // Vigencia 0. The pair is spliced into the d(5, 4, 2006) block after Usuario.Codigo_Barra.
    return {substituida(QStringLiteral("Carga_Item"), {QStringLiteral("Codigo"), QStringLiteral("Descricao")},
                        {9, QStringLiteral("Configurações do Vevizeruda")}),
            substituida(QStringLiteral("Carga_Tabela"),
                        {QStringLiteral("Codigo"), QStringLiteral("Tabela"), QStringLiteral("Vigencia")},
                        {9, QStringLiteral("Configuracoes_Vevizeruda"), 0})};
}

QList<Bloco> blocos()
{
    // Usuario gains ten personal columns in d(30, 1, 2006) and Codigo_Barra in d(5, 4, 2006).
    const QString usuario = QStringLiteral("Usuario");
    const QString cliente = QStringLiteral("Cliente");
    // The d(5, 4, 2006) block starts from an explicit QList<Passo> so that << can append both the
    // list from cargaConfiguracoes and single steps. autorizacaoReconstruida takes false for
    // Autorizacao2 and true for Autorizacao3. The Programa rename matches Nome in lowercase, so an
    // upper-case R_ENTSAI is also renamed.
    return {
        {d(26, 9, 2005), {tabela(QStringLiteral("Temp_ProBal"))}},
        {d(5, 10, 2005),
         {tabela(QStringLiteral("Solicitacao")), tabela(QStringLiteral("Solicitacao_Item")),
          tabela(QStringLiteral("Cotacao")), tabela(QStringLiteral("Cotacao_Item"))}},
        {d(6, 10, 2005), {tabela(QStringLiteral("Pedido_Compra")), tabela(QStringLiteral("Pedido_Compra_Item"))}},
        {d(7, 10, 2005), {tabela(QStringLiteral("Temp_MARPER"))}},
        {d(21, 10, 2005),
         {tabela(QStringLiteral("Temp_PedPen")),
          coluna(QStringLiteral("Pedido_Compra"), QStringLiteral("NF_Entrada"))}},
        {d(7, 11, 2005),
         {coluna(QStringLiteral("Pedido_Compra_Item"), QStringLiteral("Produto_Nome")),
          coluna(QStringLiteral("Cotacao_Item"), QStringLiteral("Produto_Nome")),
          coluna(QStringLiteral("Solicitacao_Item"), QStringLiteral("Produto_Nome")),
          nomeDoProduto(QStringLiteral("Pedido_Compra_Item")), nomeDoProduto(QStringLiteral("Cotacao_Item")),
          nomeDoProduto(QStringLiteral("Solicitacao_Item"))}},
        {d(18, 11, 2005), {coluna(QStringLiteral("Produto"), QStringLiteral("Informar_Preco"), QStringLiteral("N"))}},
        {d(8, 12, 2005), {coluna(cliente, QStringLiteral("Dia_Pgto"))}},
        {d(14, 12, 2005), {tabela(QStringLiteral("Kardex"))}},
        {d(4, 1, 2006), {coluna(CV, QStringLiteral("Bloquear_Dias_Atraso"))}},
        {d(9, 1, 2006),
         {coluna(CV, QStringLiteral("Texto_Consignacao")),
          coluna(QStringLiteral("Consignacao"), QStringLiteral("Data_Encerrada"))}},
        {d(12, 1, 2006), {coluna(QStringLiteral("Consignacao"), QStringLiteral("Vendedor"))}},
        {d(18, 1, 2006),
         {colunas(CV,
                  {QStringLiteral("Papel_Consignacao"), QStringLiteral("Texto_Consignacao"),
                   QStringLiteral("Bloquear_Dias_Atraso")})}},
        {d(19, 1, 2006), {tabela(QStringLiteral("De_Para")), tabela(QStringLiteral("De_Para_Tabela"))}},
        {d(30, 1, 2006),
         {colunas(usuario,
                  {QStringLiteral("Bairro"), QStringLiteral("Celular"), QStringLiteral("Estado_Civil"),
                   QStringLiteral("CPF"), QStringLiteral("RG"), QStringLiteral("Data_Emissao"),
                   QStringLiteral("Orgao_Exp"), QStringLiteral("Carteira_Habilitacao"),
                   QStringLiteral("Qtde_Passe_Dia"), QStringLiteral("Horas_Trabalhar")}),
          coluna(CV, QStringLiteral("PortaArgoX"), QStringLiteral("lpt1:")),
          coluna(CV, QStringLiteral("TemperaturaArgoX"), 11), tabela(QStringLiteral("Layout_ArgoX"))}},
        {d(31, 1, 2006),
         {tabela(QStringLiteral("Devolucao_Mercadoria")), tabela(QStringLiteral("Devolucao_Mercadoria_Item"))}},
        {d(14, 2, 2006),
         {tabela(QStringLiteral("Categoria_Pagamento")),
          coluna(QStringLiteral("Forma_Pagamento"), QStringLiteral("Categoria")),
          coluna(QStringLiteral("Forma_Pagamento"), QStringLiteral("Imprimir_Carne"), 0)}},
        // A count sheet of the back office, dropped again on 31/05/2007.
        {d(16, 2, 2006), {}},
        {d(22, 2, 2006), {tabela(QStringLiteral("Funcionario_Ponto"))}},
        {d(2, 3, 2006), {autorizacaoReconstruida(QStringLiteral("Autorizacao2"), false)}},
        {d(3, 3, 2006), {coluna(CV, QStringLiteral("Modelo_Balanca_Etiqueta"), QStringLiteral("F"))}},
        {d(10, 3, 2006), {tabela(QStringLiteral("Configuracao_Coluna"))}},
        {d(15, 3, 2006), {coluna(QStringLiteral("Caixa_Movimentacao_PDV"), QStringLiteral("Documento"))}},
        {d(16, 3, 2006), {coluna(QStringLiteral("Produto"), QStringLiteral("Validade_Desconto"))}},
        {d(25, 3, 2006), {tabela(QStringLiteral("Tour_Pagina")), tabela(QStringLiteral("Tour_Link"))}},
        {d(30, 3, 2006),
         {colunas(cliente, {QStringLiteral("Classe"), QStringLiteral("Informativo")}),
          coluna(CV, QStringLiteral("ModeloTer"))}},
        {d(31, 3, 2006), {coluna(cliente, QStringLiteral("Forma_Pagamento"))}},
        {d(4, 4, 2006), {cfopDeXml()}},
        {d(5, 4, 2006),
         QList<Passo>{coluna(usuario, QStringLiteral("Codigo_Barra"))}
             << cargaConfiguracoes() << caixaPdvDatado()
             << coluna(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Desconto_A_Vista"), 0)
             << coluna(QStringLiteral("Configuracoes_PDV"), QStringLiteral("Multi_Caixa"), QStringLiteral("N"))},
        {d(6, 4, 2006),
         {mensagem(QStringLiteral("Na tabela configuracoes_Vevizeruda quando for passar para o PDV colocar permitir "
                                  "comprimento zero 'sim' nos campos texto"),
                   Icon::Critical)}},
        {d(8, 4, 2006),
         {autorizacaoReconstruida(QStringLiteral("Autorizacao3"), true),
          comando(QStringLiteral("Programa"), QStringLiteral("UPDATE Programa SET Descricao = ? WHERE lower(Nome) = ?"),
                  {QStringLiteral("Relação Entrada/Saída/Contagem Estoque"), QStringLiteral("r_entsai")})}},
    };
}

} // namespace

const Sequencia &sequenciaVevizeruda()
{
    // Built on first call and shared afterwards, as sequenciaPdv does, so blocos() runs once.
    static const Sequencia seq{QStringLiteral("Vevizeruda"), QStringLiteral("Data_Atualizacao_Vevizeruda"), blocos()};
    return seq;
}

} // namespace pdv::data::migracao
