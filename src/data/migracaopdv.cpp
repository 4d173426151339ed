// The terminal's dated sequence (Data_Atualizacao_PDV): the settings
// columns of Configuracoes_PDV and the tables the terminal's screens need.
#include "data/migracao.h"
#include "data/migracaoconversoes.h"

namespace pdv::data::migracao {

namespace {

// Builds the dated blocks of the terminal's sequence and wraps them, with the name "PDV" and the
// Data_Atualizacao_PDV column, in one Sequencia that sequenciaPdv creates on first use. Each Bloco
// pairs a QDate made by d with a list of Passo steps. The helpers here only compose steps from
// coluna, tabela, comando and the other step builders, and run nothing themselves. Settings
// columns go through cfg and cfgs, which fix the table to CP. Where a block fills data, the step
// that names the column comes before the UPDATE that uses it, as in the Unitario, Vendedor and
// Vias_Recebimento_Cliente blocks.
const QString CP = QStringLiteral("Configuracoes_PDV");
// The two flag letters passed as QString column values throughout the list. inativoN and the
// Combustivel update write the same letters as SQL literals instead.
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// Takes the day first, as the block list is written, and reorders the arguments for QDate: d(17,
// 10, 2005) is 17 October 2005. An impossible day gives an invalid QDate.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

// Delegates to the two-argument coluna with the table fixed to CP. cfgs picks this overload for an
// entry whose value is an invalid QVariant.
Passo cfg(const QString &column)
{
    return coluna(CP, column);
}

// Passes the value through unchanged, so its type follows the literal. cfg("Dias_Residuo", 30)
// carries an int, and cfg(..., N) carries a QString.
Passo cfg(const QString &column, const QVariant &value)
{
    return coluna(CP, column, value);
}

// Several settings columns, each with its value.
Passo cfgs(const QList<QPair<QString, QVariant>> &columns)
{
    // Every Passo is built here, once, when cfgs is called; the lambda below only runs them. An
    // entry written as {} holds an invalid QVariant and takes the value-less cfg, so
    // {"Cod_Barras_Especifico_Tamanho", {}} becomes cfg("Cod_Barras_Especifico_Tamanho").
    QList<Passo> passos;
    for (const auto &[column, value] : columns)
        passos << (value.isValid() ? cfg(column, value) : cfg(column));
    // Captures the built list by value, so the returned step does not depend on the local list.
    // The whole group then counts as a single Passo in its block.
    return [passos](Contexto &ctx) -> Status {
        // Runs the steps in list order and returns the first failing Status as it came. The rest
        // of the group is skipped: with three entries where the second fails, the third never
        // runs.
        for (const Passo &p : passos)
            if (Status s = p(ctx); !s)
                return s;
        // Reached only when every step has passed. With an empty list it is reached at once.
        return {};
    };
}

Passo inativoN(const QString &table)
{
    // Writes 'N' only where Inativo is NULL, so rows already marked 'S' or 'N' keep their value.
    // The table name is both the first argument to comando and the %1 of the statement. It is
    // applied to Produto in d(26, 7, 2006) and to Cliente in d(1, 8, 2006).
    return comando(table, QStringLiteral("UPDATE %1 SET Inativo = 'N' WHERE Inativo IS NULL").arg(table));
}

// The posted price of the product where a consignment row has none.
Passo unitarioDoProduto(const QString &table)
{
    // max() reduces the correlated subquery to one value even if several Produto rows share a
    // Codigo. A row whose product is not found gets NULL. Both NULL and 0 count as missing, so a
    // row with Unitario 0 for a product priced 12.50 ends with 12.50. The d(23, 8, 2006) block
    // adds the three Unitario columns before these UPDATEs run, since the statements refer to that
    // column.
    return comando(table,
                   QStringLiteral("UPDATE %1 SET Unitario = (SELECT max(P.Preco_Produto) FROM Produto P "
                                  "WHERE P.Codigo = %1.Produto) WHERE Unitario IS NULL OR Unitario = 0")
                       .arg(table));
}

// Four lines joined by CR LF, the last without a line ending. Written as the value of
// Texto_Consignacao in the d(4, 7, 2006) block.
const QString kTextoConsignacao = QStringLiteral("PREZADOS CLIENTES PEDIMOS ATENÇÃO \r\n"
                                                 "NO PRAZO DE DEVOLUCAO DAS MERCADORIAS\r\n"
                                                 "POIS AS MESMAS SERAO FATURADAS \r\n"
                                                 "NO PRAZO DE 48 HORAS");

// Builds a new list on each call. The d(8, 1, 2007) block uses it as it is, and the d(17, 1, 2007)
// block calls it again and appends more steps with <<. Here Modo_Funcionamento is given the value
// PERSONALIZADO. That later block also sets it to PERSONALIZADO wherever it is empty or NULL.
QList<Passo> postoDeCombustivel()
{
    return {tabela(QStringLiteral("Posto_Bomba")),
            tabela(QStringLiteral("Posto_Tanque")),
            tabela(QStringLiteral("Posto_Bomba_Bico")),
            colunas(QStringLiteral("Venda_Item"), {QStringLiteral("Bomba"), QStringLiteral("Bico")}),
            tabela(QStringLiteral("Produto_Bomba")),
            tabela(QStringLiteral("Posto_Bomba_Abastecimento")),
            cfg(QStringLiteral("Caminho_IONICS")),
            cfg(QStringLiteral("Modo_Funcionamento"), QStringLiteral("PERSONALIZADO"))};
}

// Returns the blocks in ascending date order, with no date repeated. A block may hold no steps, as
// d(28, 4, 2006) does.
QList<Bloco> blocos()
{
    // Venda: the d(5, 2, 2007) block adds Acrescimo, computed as Valor_Final - Valor and only
    // where Valor_Final > Valor. A sale with Valor 100 and Valor_Final 110 gets 10.
    const QString venda = QStringLiteral("Venda");
    // Venda_Item: in d(26, 10, 2006) Vendedor is added first. Then, inside comIndice on
    // Venda.Codigo, items with Vendedor NULL or 0 take max(V.Vendedor) of their sale, and an item
    // whose sale is missing gets NULL. Lista_Preco is added with 999999 in d(28, 5, 2007).
    const QString item = QStringLiteral("Venda_Item");
    // Cliente: d(3, 11, 2006) adds Contato_Cliente computed from Fone. Troca.Nome_Cliente in d(3,
    // 6, 2007) is read from here as max(C.Nome) for the exchange's Cliente code.
    const QString cliente = QStringLiteral("Cliente");
    // Produto: in d(17, 1, 2007) Combustivel is added and then set to 'N' wherever it is not 'S'.
    // The IS NULL test is needed because NULL <> 'S' is not true in SQL, so without it NULL rows
    // would keep NULL.
    const QString produto = QStringLiteral("Produto");
    // Venda_Espera: created in d(29, 3, 2006). Later blocks name Observacao, Cliente, Mesa, Data
    // and Numero_Entrega on it.
    const QString espera = QStringLiteral("Venda_Espera");
    // Orcamento: created and given five columns in the single d(5, 10, 2006) block, which also
    // creates Orcamento_Item and Orcamento_Pagamento.
    const QString orc = QStringLiteral("Orcamento");
    // Orcamento_Item: created in d(5, 10, 2006) before Valor_Total is named on it, and given
    // Observacao and Fator in later blocks.
    const QString orcItem = QStringLiteral("Orcamento_Item");
    // Caixa_Movimentacao: its three Codigo_ columns are listed in both d(23, 2, 2007) and d(19, 3,
    // 2007).
    const QString cmov = QStringLiteral("Caixa_Movimentacao");
    // Each entry is {date, steps}. Some blocks name columns again that earlier blocks listed, with
    // other values or none. d(17, 3, 2006) gives Considerar_Crediario_Caixa and Residuo_Juros N
    // where earlier blocks gave S. d(19, 3, 2007) lists the February and March 2007 columns again
    // without values. In d(31, 5, 2006) the column is added without a value and NULLs then become
    // 1. The Forma_Pgto renames in d(19, 10, 2006) change a description only while it still equals
    // the old name, compared in lowercase. The d(5, 12, 2006) condition reads Usar_Observacao,
    // which d(30, 11, 2006) adds.
    QList<Bloco> b = {
        {d(17, 10, 2005), {cfg(QStringLiteral("Saldo_Devedor"), N)}},
        {d(1, 12, 2005), {cfg(QStringLiteral("Informativo_Venda"), S)}},
        {d(14, 12, 2005),
         {coluna(produto, QStringLiteral("Informar_Preco"), N), coluna(cliente, QStringLiteral("Dia_Pgto")),
          tabela(QStringLiteral("Kardex"))}},
        {d(6, 1, 2006), {cfg(QStringLiteral("Considerar_Crediario_Caixa"), S)}},
        {d(7, 1, 2006), {cfg(QStringLiteral("Residuo_Juros"), S)}},
        {d(18, 1, 2006),
         {tabela(QStringLiteral("Troca")), tabela(QStringLiteral("Troca_Item")),
          coluna(produto, QStringLiteral("Validade_Desconto"))}},
        {d(4, 2, 2006),
         {tabela(QStringLiteral("Categoria_Pagamento")),
          linha(QStringLiteral("Categoria_Pagamento"), {QStringLiteral("Codigo"), QStringLiteral("Descricao")},
                {1, QStringLiteral("Consumidor")}),
          coluna(QStringLiteral("Forma_Pagamento"), QStringLiteral("Categoria"), 1)}},
        {d(15, 2, 2006), {tabela(QStringLiteral("Configuracao_Pagamento"))}},
        {d(20, 2, 2006),
         {cfg(QStringLiteral("Cheque_Imprimir_Cupom"), N),
          cfg(QStringLiteral("Tipo_Impressao_Venda"), QStringLiteral("C")), portasPorDocumento()}},
        {d(22, 2, 2006), {portasPorDocumento(), cfg(QStringLiteral("Mesmo_Dia"))}},
        {d(15, 3, 2006), {coluna(QStringLiteral("Caixa_Movimentacao_PDV"), QStringLiteral("Documento"))}},
        {d(16, 3, 2006),
         {cfgs({{QStringLiteral("Cod_Barras_Especifico"), N},
                {QStringLiteral("Cod_Barras_Especifico_Tamanho"), {}},
                {QStringLiteral("Cod_Barras_Especifico_Inicio_Codigo"), {}},
                {QStringLiteral("Cod_Barras_Especifico_Tam_Cod_Interno"), {}}})}},
        {d(17, 3, 2006),
         {cfgs({{QStringLiteral("Vender_Sem_Estoque"), N},
                {QStringLiteral("Considerar_Crediario_Caixa"), N},
                {QStringLiteral("Residuo_Juros"), N},
                {QStringLiteral("Cheque_Imprimir_Cupom"), N},
                {QStringLiteral("Tipo_Impressao_Venda"), QStringLiteral("C")},
                {QStringLiteral("Mesmo_Dia"), N}}),
          tabela(QStringLiteral("Configuracao_Pagamento"))}},
        {d(25, 3, 2006), {semTabela(QStringLiteral("Temp_Venda"))}},
        {d(28, 3, 2006), {cfg(QStringLiteral("Ultima_Troca"), 9)}},
        {d(29, 3, 2006),
         {tabela(espera), cfg(QStringLiteral("ModeloImp")), cfg(QStringLiteral("Acrescimo")),
          cfg(QStringLiteral("Senha_Acrescimo"))}},
        {d(30, 3, 2006), {colunas(cliente, {QStringLiteral("Classe"), QStringLiteral("Informativo")})}},
        {d(4, 4, 2006), {caixaPdvDatado(), cfg(QStringLiteral("Desconto_A_Vista"), 0)}},
        {d(5, 4, 2006), {cfg(QStringLiteral("Multi_Caixa"), N)}},
        // The protected operations of Programa are the schema's fixed rows,
        // inserted when missing by the last step (never replaced, so the
        // back office's restrictions stay).
        {d(11, 4, 2006), {cfg(QStringLiteral("Forma_Pgto_Padrao"), 100)}},
        {d(19, 4, 2006), {cfg(QStringLiteral("Preco_Custo_Clientes"))}},
        {d(20, 4, 2006),
         {colunas(cliente,
                  {QStringLiteral("Preco_Custo"), QStringLiteral("Senha"), QStringLiteral("Desconto_Venda")})}},
        {d(21, 4, 2006), {cfg(QStringLiteral("Desconto_Cliente"))}},
        {d(24, 4, 2006), {cfg(QStringLiteral("Tela_Consulta"), S)}},
        {d(27, 4, 2006), {coluna(venda, QStringLiteral("Condicao_Pagamento"))}},
        {d(28, 4, 2006), {}},
        {d(29, 4, 2006),
         {cfg(QStringLiteral("Imprimir_Codigo_Venda"), S), coluna(venda, QStringLiteral("Codigo_Cupom_Fiscal"))}},
        {d(20, 5, 2006), {codigoEsperaEmTexto()}},
        {d(22, 5, 2006), {cfg(QStringLiteral("Digitar_Total"), N)}},
        {d(31, 5, 2006),
         {cfg(QStringLiteral("Vias_Recebimento_Cliente")),
          comando(CP,
                  QStringLiteral("UPDATE Configuracoes_PDV SET Vias_Recebimento_Cliente = 1 "
                                 "WHERE Vias_Recebimento_Cliente IS NULL"))}},
        {d(1, 6, 2006), {cfg(QStringLiteral("Voltar_Impressora_Padrao"), S)}},
        {d(6, 6, 2006), {cfg(QStringLiteral("Finalizar_Modo_Simples"), N)}},
        {d(7, 6, 2006), {coluna(produto, QStringLiteral("Preco_Porcentagem"))}},
        {d(8, 6, 2006),
         {cfg(QStringLiteral("Rec_Cli_Impr_Contas_Pagas"), S), cfg(QStringLiteral("Rec_Cli_Impr_Forma_Pgto"), S)}},
        {d(3, 7, 2006), {tabela(QStringLiteral("Consignacao")), cfg(QStringLiteral("Usar_Consignacao"), N)}},
        {d(4, 7, 2006),
         {tabela(QStringLiteral("Consignacao_Devolucao")), tabela(QStringLiteral("Consignacao_Venda")),
          cfg(QStringLiteral("Texto_Consignacao"), kTextoConsignacao), cfg(QStringLiteral("Dias_Residuo"), 30)}},
        {d(12, 7, 2006), {cfg(QStringLiteral("Ler_Estoque_Vevizeruda"), N), portasParaConfiguracoes()}},
        {d(14, 7, 2006), {tabela(QStringLiteral("Produto_Barra"))}},
        {d(26, 7, 2006), {inativoN(produto)}},
        {d(27, 7, 2006),
         {coluna(QStringLiteral("Kardex"), QStringLiteral("Tela")),
          mensagem(QStringLiteral("É necessário que o Vevizeruda seja atualizado!"))}},
        {d(1, 8, 2006), {inativoN(cliente)}},
        {d(11, 8, 2006), {cfg(QStringLiteral("Exibir_Estoque_Consulta"), S)}},
        {d(23, 8, 2006),
         {coluna(QStringLiteral("Consignacao"), QStringLiteral("Unitario")),
          coluna(QStringLiteral("Consignacao_Devolucao"), QStringLiteral("Unitario")),
          coluna(QStringLiteral("Consignacao_Venda"), QStringLiteral("Unitario")),
          unitarioDoProduto(QStringLiteral("Consignacao")), unitarioDoProduto(QStringLiteral("Consignacao_Devolucao")),
          unitarioDoProduto(QStringLiteral("Consignacao_Venda"))}},
        {d(24, 8, 2006), {tabela(QStringLiteral("Venda_Pagamento"))}},
        {d(28, 8, 2006), {coluna(item, QStringLiteral("Atendimento"))}},
        {d(30, 8, 2006), {cfg(QStringLiteral("Mensagem_Orcamento"))}},
        {d(27, 9, 2006),
         {coluna(QStringLiteral("Consignacao"), QStringLiteral("Sequencial")),
          coluna(QStringLiteral("Consignacao_Venda"), QStringLiteral("Sequencial")),
          coluna(QStringLiteral("Consignacao_Devolucao"), QStringLiteral("Sequencial"))}},
        {d(5, 10, 2006),
         {tabela(orc),
          colunas(orc,
                  {QStringLiteral("Vendedor"), QStringLiteral("Desconto"), QStringLiteral("DescontoP"),
                   QStringLiteral("Total_Produtos"), QStringLiteral("Condicao_Pagamento")}),
          tabela(orcItem), coluna(orcItem, QStringLiteral("Valor_Total")),
          tabela(QStringLiteral("Orcamento_Pagamento"))}},
        {d(10, 10, 2006), {coluna(QStringLiteral("Troca"), QStringLiteral("Vendedor"))}},
        {d(19, 10, 2006),
         {comando(QStringLiteral("Forma_Pgto"),
                  QStringLiteral("UPDATE Forma_Pgto SET Descricao = ? WHERE Codigo = 2 AND lower(Descricao) = ?"),
                  {QStringLiteral("Cheque à Vista"), QStringLiteral("cheque próprio")}),
          comando(QStringLiteral("Forma_Pgto"),
                  QStringLiteral("UPDATE Forma_Pgto SET Descricao = ? WHERE Codigo = 6 AND lower(Descricao) = ?"),
                  {QStringLiteral("Cheque à Prazo"), QStringLiteral("cheque terceiro")})}},
        {d(20, 10, 2006), {cfg(QStringLiteral("Travar_APrazo"))}},
        {d(23, 10, 2006), {cfg(QStringLiteral("Imprimir_Vendedor_NF"))}},
        {d(25, 10, 2006), {cfg(QStringLiteral("Informar_Atendimento_PET"))}},
        {d(26, 10, 2006),
         {coluna(item, QStringLiteral("Vendedor")),
          comIndice(venda, QStringLiteral("Codigo"),
                    comando(item,
                            QStringLiteral("UPDATE Venda_Item SET Vendedor = (SELECT max(V.Vendedor) FROM "
                                           "Venda V WHERE V.Codigo = Venda_Item.Venda) "
                                           "WHERE Vendedor IS NULL OR Vendedor = 0"))),
          mensagem(QStringLiteral("Atenção. Foi feita uma alteração que necessita que o Vevizeruda seja atualizado"))}},
        {d(3, 11, 2006), {colunaCalculada(cliente, QStringLiteral("Contato_Cliente"), QStringLiteral("Fone"))}},
        {d(4, 11, 2006), {coluna(venda, QStringLiteral("Cliente_Delivery"))}},
        {d(8, 11, 2006), {cfg(QStringLiteral("Digitar_Total"), N)}},
        {d(10, 11, 2006), {cfg(QStringLiteral("Imprimir_Referencia"))}},
        {d(13, 11, 2006), {cfg(QStringLiteral("Imprimir_Folha_Inteira"))}},
        {d(25, 11, 2006), {coluna(produto, QStringLiteral("Preco_Dolar"))}},
        {d(27, 11, 2006), {cfg(QStringLiteral("Dias_Venda"))}},
        {d(30, 11, 2006),
         {coluna(item, QStringLiteral("Observacao")),
          colunas(espera, {QStringLiteral("Observacao"), QStringLiteral("Cliente")}),
          cfg(QStringLiteral("Usar_Observacao"))}},
        {d(5, 12, 2006),
         {coluna(CP, QStringLiteral("Imprimir_Observacao"), S, QStringLiteral("trim(Usar_Observacao) = 'S'"))}},
        {d(8, 12, 2006), {cfg(QStringLiteral("Usar_Comanda"), S), cfg(QStringLiteral("Vias_Cupom"), 1)}},
        {d(12, 12, 2006),
         {cfg(QStringLiteral("Informar_CPF")),
          colunas(venda, {QStringLiteral("Nome_Cliente"), QStringLiteral("CPF_Cliente")})}},
        {d(15, 12, 2006),
         {cfg(QStringLiteral("Pedir_Senha_Relatorio"), N), cfg(QStringLiteral("Bloquear_Forma_Pagamento"), N)}},
        {d(28, 12, 2006), {cfg(QStringLiteral("Imprimir_Debitos_Restantes"), S)}},
        {d(3, 1, 2007),
         {cfg(QStringLiteral("Porta_Bina"), 1), cfg(QStringLiteral("Velocidade_Bina"), 9600),
          cfg(QStringLiteral("DDD_BIna"), 16)}},
        {d(4, 1, 2007), {tabela(QStringLiteral("Caixa_Movimentacao_PDV_Cancelamentos"))}},
        {d(8, 1, 2007), postoDeCombustivel()},
        {d(12, 1, 2007), {colunas(venda, {QStringLiteral("Cod_Veiculo"), QStringLiteral("Km")})}},
        {d(17, 1, 2007),
         postoDeCombustivel() << comando(CP,
                                         QStringLiteral("UPDATE Configuracoes_PDV SET Modo_Funcionamento = ? "
                                                        "WHERE Modo_Funcionamento = '' OR Modo_Funcionamento IS NULL"),
                                         {QStringLiteral("PERSONALIZADO")})
                              << coluna(QStringLiteral("Entrada_Produto_Itens"), QStringLiteral("Tanque"))
                              << colunas(QStringLiteral("Configuracoes_Vevizeruda"),
                                         {QStringLiteral("Veiculo_Identificacao1"),
                                          QStringLiteral("Veiculo_Identificacao2")})
                              << tabela(QStringLiteral("Cliente_Veiculo"))
                              << coluna(produto, QStringLiteral("Combustivel"))
                              << comando(produto,
                                         QStringLiteral("UPDATE Produto SET Combustivel = 'N' "
                                                        "WHERE Combustivel <> 'S' OR Combustivel IS NULL"))},
        {d(19, 1, 2007), {cfg(QStringLiteral("Somar_Dinheiro")), cfg(QStringLiteral("Discriminar_Envio_Tesouraria"))}},
        {d(31, 1, 2007), {tabela(QStringLiteral("Mapa_ECF")), tabela(QStringLiteral("Mapa_ECF_Taxa"))}},
        {d(1, 2, 2007), {cfg(QStringLiteral("Automacao_Bomba")), cfg(QStringLiteral("Pasta_Automacao_Bomba"))}},
        {d(2, 2, 2007), {tabela(QStringLiteral("Convenio")), coluna(cliente, QStringLiteral("Convenio"))}},
        {d(5, 2, 2007),
         {coluna(venda, QStringLiteral("Tipo_Impressao")),
          colunaCalculada(venda, QStringLiteral("Acrescimo"), QStringLiteral("Valor_Final - Valor"),
                          QStringLiteral("Valor_Final > Valor"))}},
        {d(10, 2, 2007), {cfg(QStringLiteral("Impressora_Pedido"))}},
        {d(13, 2, 2007),
         {cfgs({{QStringLiteral("Imprimir_Nome_Cupom"), S},
                {QStringLiteral("Imprimir_Endereco_Cupom"), S},
                {QStringLiteral("Imprimir_Bairro_Cupom"), S},
                {QStringLiteral("Imprimir_Cidade_Cupom"), S},
                {QStringLiteral("Imprimir_CPF_Cupom"), S},
                {QStringLiteral("Imprimir_Telefone_Cupom"), S}})}},
        {d(14, 2, 2007), {cfg(QStringLiteral("Pedir_Cliente"))}},
        {d(15, 2, 2007),
         {coluna(cliente, QStringLiteral("Vender_Preco_Custo")), coluna(venda, QStringLiteral("Venda_Preco_Custo"))}},
        {d(19, 2, 2007), {coluna(cliente, QStringLiteral("Valor_Credito"))}},
        {d(21, 2, 2007), {cfg(QStringLiteral("Exibir_Cancelamentos"), S)}},
        {d(23, 2, 2007),
         {colunas(cmov,
                  {QStringLiteral("Codigo_Cheque"), QStringLiteral("Codigo_Cartao"), QStringLiteral("Codigo_Venda")}),
          coluna(QStringLiteral("Cartao"), QStringLiteral("Conta_Corrente"))}},
        {d(10, 3, 2007), {cfg(QStringLiteral("Importar_OS"), N)}},
        {d(13, 3, 2007), {cfg(QStringLiteral("Rodape_Fiscal"), QStringLiteral("GRATO PELA PREFERENCIA!"))}},
        {d(14, 3, 2007), {cfg(QStringLiteral("Discriminar_Pagamentos"), N)}},
        {d(16, 3, 2007), {cfg(QStringLiteral("Automacao_Bomba")), cfg(QStringLiteral("Pasta_Automacao_Bomba"))}},
        {d(19, 3, 2007),
         {cfgs({{QStringLiteral("Automacao_Bomba"), {}},
                {QStringLiteral("Pasta_Automacao_Bomba"), {}},
                {QStringLiteral("Impressora_Pedido"), {}},
                {QStringLiteral("Imprimir_Nome_Cupom"), {}},
                {QStringLiteral("Imprimir_Endereco_Cupom"), {}},
                {QStringLiteral("Imprimir_Bairro_Cupom"), {}},
                {QStringLiteral("Imprimir_Cidade_Cupom"), {}},
                {QStringLiteral("Imprimir_CPF_Cupom"), {}},
                {QStringLiteral("Imprimir_Telefone_Cupom"), {}},
                {QStringLiteral("Pedir_Cliente"), {}},
                {QStringLiteral("Exibir_Cancelamentos"), {}},
                {QStringLiteral("Importar_OS"), {}},
                {QStringLiteral("Rodape_Fiscal"), {}},
                {QStringLiteral("Discriminar_Pagamentos"), {}}}),
          tabela(QStringLiteral("Convenio")),
          colunas(cliente,
                  {QStringLiteral("Convenio"), QStringLiteral("Vender_Preco_Custo"), QStringLiteral("Valor_Credito")}),
          colunas(venda,
                  {QStringLiteral("Tipo_Impressao"), QStringLiteral("Acrescimo"), QStringLiteral("Venda_Preco_Custo")}),
          colunas(cmov,
                  {QStringLiteral("Codigo_Cheque"), QStringLiteral("Codigo_Cartao"), QStringLiteral("Codigo_Venda")}),
          coluna(QStringLiteral("Cartao"), QStringLiteral("Conta_Corrente")),
          coluna(QStringLiteral("Configuracoes_Vevizeruda"), QStringLiteral("Pesquisar_Observacao"))}},
        {d(20, 3, 2007),
         {cfg(QStringLiteral("Imprimir_Observacao_Cliente")),
          cfg(QStringLiteral("Caracter_Impressao_Linha"), QStringLiteral("_"))}},
        {d(21, 3, 2007), {coluna(produto, QStringLiteral("Servico_Pet"))}},
        {d(30, 3, 2007),
         {cfgs({{QStringLiteral("Usar_Asterisco"), S},
                {QStringLiteral("Crediario_Vinculado"), N},
                {QStringLiteral("Usar_Autenticacao"), N},
                {QStringLiteral("Texto_Autenticacao"), QString(QLatin1String(""))},
                {QStringLiteral("Mudar_Crediario_F"), N}})}},
        {d(31, 3, 2007),
         {cfg(QStringLiteral("Imprimir_Orcamento_Comanda"), N), cfg(QStringLiteral("Imprimir_N_Comanda"), N)}},
        {d(4, 4, 2007),
         {novoTipo(QStringLiteral("Programa"), QStringLiteral("Descricao")), cfg(QStringLiteral("Mostrar_Ticket"), S)}},
        {d(9, 4, 2007), {cfg(QStringLiteral("Trazer_Dinheiro"), N)}},
        {d(10, 4, 2007), {cfg(QStringLiteral("Aplicar_Acrescimo"), QStringLiteral("V"))}},
        {d(11, 4, 2007), {cfg(QStringLiteral("Venda_Rapida"), N), cfg(QStringLiteral("Imprimir_Fechamento"), S)}},
        {d(16, 4, 2007),
         {comando(QStringLiteral("Forma_Pgto"), QStringLiteral("UPDATE Forma_Pgto SET Descricao = ? WHERE Codigo = 4"),
                  {QStringLiteral("Crediário")})}},
        {d(17, 4, 2007), {clienteVeiculoPorEstabelecimento()}},
        {d(20, 4, 2007),
         {cfg(QStringLiteral("Usar_Caixa_Rapido"), N), tabela(QStringLiteral("Abertura_Caixa")),
          coluna(QStringLiteral("Troca"), QStringLiteral("Desconto"))}},
        {d(21, 4, 2007),
         {indice(QStringLiteral("PK_Caixa_Movimentacao_PDV_001")),
          indice(QStringLiteral("PK_Caixa_Movimentacao_PDV_002")),
          indice(QStringLiteral("PK_Caixa_Movimentacao_PDV_003")),
          indice(QStringLiteral("PK_Caixa_Movimentacao_PDV_004")), indice(QStringLiteral("PK_Caixa_PDV_001")),
          indice(QStringLiteral("PK_Caixa_PDV_002")), indice(QStringLiteral("PK_Movimentacao_PDV_001")),
          indice(QStringLiteral("PK_Movimentacao_PDV_002")), indice(QStringLiteral("PK_Movimentacao_PDV_003")),
          indice(QStringLiteral("PK_Venda_Data")), indice(QStringLiteral("Venda_Item_001")),
          indice(QStringLiteral("Venda_Item_002"))}},
        {d(25, 4, 2007), {cfg(QStringLiteral("Mostrar_Ultima_Venda"), S)}},
        {d(1, 5, 2007),
         {coluna(QStringLiteral("Contas_Receber"), QStringLiteral("Codigo_Troca")),
          coluna(QStringLiteral("Cheques"), QStringLiteral("Codigo_Troca")),
          coluna(QStringLiteral("Cartao_Recebido"), QStringLiteral("Codigo_Troca")),
          coluna(QStringLiteral("Caixa_Movimentacao_PDV"), QStringLiteral("Codigo_Troca")),
          cfg(QStringLiteral("Mostrar_Totais_Caixa"), N)}},
        {d(4, 5, 2007), {cfg(QStringLiteral("Imprimir_Resumo_Debitos"), N), cfg(QStringLiteral("Contra_Ticket"), S)}},
        {d(9, 5, 2007), {cfg(QStringLiteral("Imprimir_Caixa_Resumido"))}},
        {d(22, 5, 2007),
         {cfgs({{QStringLiteral("Mostrar_Imagem_Venda"), S},
                {QStringLiteral("Texto_Venda_Espera"), QStringLiteral("Mesa / Comanda")},
                {QStringLiteral("Sempre_Mostrar_Desconto"), S},
                {QStringLiteral("Mostrar_Dinheiro"), S},
                {QStringLiteral("Mostrar_Cheque"), S},
                {QStringLiteral("Mostrar_Cartao"), S},
                {QStringLiteral("Mostrar_Crediario"), S},
                {QStringLiteral("Mostrar_Dinheiro_AVista"), N},
                {QStringLiteral("Remover_Item_Cancelado"), N},
                {QStringLiteral("Usar_Preco_APrazo"), N}})}},
        {d(24, 5, 2007), {descontoAVistaDouble()}},
        {d(25, 5, 2007),
         {tabela(QStringLiteral("Mesa")), coluna(venda, QStringLiteral("Comanda_Mesa")),
          coluna(espera, QStringLiteral("Mesa"))}},
        {d(26, 5, 2007), {cfg(QStringLiteral("Usar_Mesa"), N)}},
        {d(27, 5, 2007),
         {cfg(QStringLiteral("Baixar_Pagar"), N), tabela(QStringLiteral("Mesa_Reserva")),
          coluna(espera, QStringLiteral("Data"))}},
        {d(28, 5, 2007), {coluna(item, QStringLiteral("Lista_Preco"), 999999)}},
        {d(29, 5, 2007), {cfg(QStringLiteral("Imprimir_Consignacao"), S)}},
        {d(30, 5, 2007),
         {tabela(QStringLiteral("Venda_Ponto")), tabela(QStringLiteral("Configuracao_Ponto")),
          colunas(venda, {QStringLiteral("Qtde_Ponto"), QStringLiteral("Valor_Ponto")})}},
        {d(1, 6, 2007),
         {coluna(QStringLiteral("Configuracao_Ponto"), QStringLiteral("Valor_Real_Ponto")),
          coluna(QStringLiteral("Venda_Ponto"), QStringLiteral("Valor_Ponto"))}},
        {d(2, 6, 2007), {cfg(QStringLiteral("Impressao_Consignacao"), N)}},
        {d(3, 6, 2007),
         {colunaCalculada(QStringLiteral("Troca"), QStringLiteral("Nome_Cliente"),
                          QStringLiteral("(SELECT max(C.Nome) FROM Cliente C WHERE C.Codigo = Troca.Cliente)"))}},
        {d(4, 6, 2007), {coluna(orcItem, QStringLiteral("Observacao"))}},
        {d(5, 6, 2007), {coluna(item, QStringLiteral("Valor_Venda"))}},
        {d(6, 6, 2007), {coluna(cliente, QStringLiteral("Bloquear_Crediario"))}},
        {d(7, 6, 2007), {cfg(QStringLiteral("Modelo_Pedido"), QStringLiteral("Modelo 1"))}},
        {d(8, 6, 2007), {cfg(QStringLiteral("Cartao_TEF"), N)}},
        {d(9, 6, 2007), {cfg(QStringLiteral("Venda_Espera_Servidor"), N)}},
        {d(10, 6, 2007), {cfg(QStringLiteral("Lancamento_Cartao"), S)}},
        {d(11, 6, 2007), {cfg(QStringLiteral("Informar_Valor_a_Pagar"), N)}},
        {d(12, 6, 2007), {cfg(QStringLiteral("Imprimir_Pgto"), S)}},
        {d(13, 6, 2007), {cfg(QStringLiteral("Importar_Ultima_OS"))}},
        {d(14, 6, 2007), {coluna(venda, QStringLiteral("Valor_Contra_Vale"))}},
        {d(15, 6, 2007), {cfg(QStringLiteral("Informar_Fator"))}},
        {d(16, 6, 2007), {coluna(item, QStringLiteral("Fator"))}},
        {d(17, 6, 2007), {cfg(QStringLiteral("Usar_Observacao_Sempre_Mostrar"), N)}},
        {d(18, 6, 2007), {colunas(cliente, {QStringLiteral("Observacao_Endereco"), QStringLiteral("Apelido")})}},
        {d(19, 6, 2007), {tabela(QStringLiteral("Configuracao_Ponto_Desconto"))}},
        {d(20, 6, 2007), {coluna(orcItem, QStringLiteral("Fator"))}},
        {d(21, 6, 2007), {cfg(QStringLiteral("Vias_Consig"), 1), cfg(QStringLiteral("Corte_Consig"), N)}},
        {d(22, 6, 2007),
         {colunas(QStringLiteral("Forma_Pagamento"), {QStringLiteral("CDC"), QStringLiteral("CDC_Valor")})}},
        {d(23, 6, 2007),
         {tabela(QStringLiteral("CDC")), tabela(QStringLiteral("CDC_Dia")), cfg(QStringLiteral("Usar_CDC"), N),
          colunas(venda, {QStringLiteral("CDC"), QStringLiteral("CDC_Dias")})}},
        {d(24, 6, 2007), {cfg(QStringLiteral("Desconto_Recebimento"))}},
        {d(25, 6, 2007), {cfg(QStringLiteral("Mostrar_Cor"))}},
        {d(26, 6, 2007), {coluna(QStringLiteral("Forma_Pagamento"), QStringLiteral("Tipo_Dia"), 0)}},
        {d(27, 6, 2007), {reconstruida(QStringLiteral("Forma_Pagamento_Dias"), QStringLiteral("Temp_Dias"), false)}},
        {d(28, 6, 2007), {coluna(QStringLiteral("CDC"), QStringLiteral("Dias_Debito"))}},
        {d(29, 6, 2007),
         {tabela(QStringLiteral("Configuracao_Contabil_Venda_Pagamento")),
          tabela(QStringLiteral("Configuracao_Contabil_Venda_Grupo"))}},
        {d(30, 6, 2007),
         {colunas(QStringLiteral("CDC"), {QStringLiteral("Descontado"), QStringLiteral("Dias_Debito")})}},
        {d(1, 7, 2007), {coluna(item, QStringLiteral("Preco_Desconto"))}},
        {d(2, 7, 2007), {coluna(venda, QStringLiteral("Vista_Prazo"))}},
        {d(3, 7, 2007),
         {cfg(QStringLiteral("Troca_Desconto"), N), cfg(QStringLiteral("Imprimir_Formas_Orcamento"), N)}},
        {d(4, 7, 2007), {cfg(QStringLiteral("Digitar_Mensagem"), N)}},
        {d(5, 7, 2007), {cfg(QStringLiteral("Troca_Desconto")), cfg(QStringLiteral("Imprimir_Formas_Orcamento"))}},
        {d(6, 7, 2007),
         {colunas(
             produto,
             {QStringLiteral("Validade_Desconto_Final"), QStringLiteral("Peso_Produto"), QStringLiteral("Fator")})}},
        {d(8, 7, 2007), {pontosFidelidade()}},
        {d(9, 7, 2007), {cfg(QStringLiteral("Imprimir_Cabecalho_Pedido"), N)}},
        {d(10, 7, 2007), {cfg(QStringLiteral("Impressao_Caixa"), QStringLiteral("Matricial"))}},
        {d(11, 7, 2007), {cfg(QStringLiteral("Segunda_Via_Resumida_Venda"), N)}},
        {d(12, 7, 2007),
         {coluna(venda, QStringLiteral("Numero_Entrega")), coluna(espera, QStringLiteral("Numero_Entrega")),
          tabela(QStringLiteral("Venda_Entrega"))}},
        // The customer's payment condition is a number: the blank the block
        // wrote cannot be held, so the column is added empty.
        {d(13, 7, 2007), {coluna(cliente, QStringLiteral("Condicao_Pagamento"))}},
    };
    return b;
}

} // namespace

// The function-local static is initialized once, even with concurrent first callers, so blocos()
// runs a single time. Every caller gets the same object for the rest of the program.
const Sequencia &sequenciaPdv()
{
    static const Sequencia seq{QStringLiteral("PDV"), QStringLiteral("Data_Atualizacao_PDV"), blocos()};
    return seq;
}

} // namespace pdv::data::migracao
