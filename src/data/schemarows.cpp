/*
 * Puts into the database the fixed rows the program reads (protected operations, payment forms,
 * cash register operations, the terminal's configuration row and, on a new database, the
 * migrations' tracking dates). Each table is filled the same way: a `SELECT 1` checks for the row
 * by its key, and an `INSERT` runs only when nothing was found, so existing rows keep whatever the
 * back office set. `insertFixedRows` runs the steps in a fixed order and returns the first error
 * it meets. Rows inserted before that error are not undone here; undoing them is left to the
 * caller's transaction.
 */
#include "data/schemarows.h"

#include <QDate>

namespace pdv::data {

namespace {

// One row of Programa: `code` goes to Codigo, `description` to Descricao and `name` to Nome. All
// are UTF-8 literals converted at insert time.
struct Operation {
    int code;
    const char *description;
    const char *name;
};

// The operations a supervisor may be asked to allow; the back office restricts
// one by setting Autorizar to "X".
const Operation kOperations[] = {
    {501, "Cancelar Item do Cupom", "c_itmcup"},
    {502, "Cancelar Venda", "c_canven"},
    {503, "Vender para cliente com Limite de Crédito excedido", "v_limcred"},
    {504, "Vender para cliente com contas vencidas", "v_conven"},
    {505, "Permitir Desconto", "a_desconto"},
    {506, "Permitir Acréscimo", "a_acrescimo"},
    {507, "Venda - Permitir Alterar Impressora", "Permitir"},
    {600, "Vender para cliente sem movimento no período", "v_semven"},
};

// A code and its UTF-8 description, for tables keyed by Codigo with only a Descricao beside it.
struct CodedRow {
    int code;
    const char *description;
};

// Payment forms by the codes the cash register and the sale write
// (Forma of the cash movements); reports take their names from here.
const CodedRow kPaymentForms[] = {
    {1, "Dinheiro"}, {2, "Cheque à Vista"}, {3, "Cartão"}, {4, "Crediário"}, {5, "Ticket"}, {6, "Cheque à Prazo"},
};

// One row of Tipo_Operacao. `sign` ("+" or "-") goes to Operacao and `showReason` (0 or 1) to
// Exibir_Motivo.
struct CashOperation {
    int code;
    const char *description;
    const char *sign;
    int showReason;
};

// 1 opens and 2 closes the register; from 3 on, movements. The report counts
// 4 as money sent to the treasury and 5 and 6 as cash taken out or put in.
const CashOperation kCashOperations[] = {
    {1, "Abertura do Caixa", "+", 0},
    {2, "Fechamento do Caixa", "-", 0},
    {3, "Pagamento de Contas", "-", 1},
    {4, "Envio para Tesouraria", "-", 1},
    {5, "Sangria", "-", 1},
    {6, "Suprimento", "+", 1},
};

// Existence check shared by every insert below. A failed query comes back as an error Result,
// which each caller returns at once instead of inserting blindly.
Result<bool> present(Database &db, const QString &sql, const QVariantList &values)
{
    return db.exists(sql, values);
}

// The lookup matches on Codigo together with Sistema = 2. A row with the same code under another
// Sistema does not count, and the operation is inserted beside it.
Status insertOperations(Database &db)
{
    for (const Operation &op : kOperations) {
        Result<bool> there =
            present(db, QStringLiteral("SELECT 1 FROM Programa WHERE Codigo = ? AND Sistema = 2"), {op.code});
        if (!there)
            return there.error();
        // A row that is already there is skipped rather than overwritten, so an Autorizar value
        // set to "X" by the back office survives every run.
        if (*there)
            continue;
        // New operations start with Autorizar empty, which leaves them unrestricted until the back
        // office marks them.
        Status s = db.exec(QStringLiteral("INSERT INTO Programa (Codigo, Descricao, Nome, Autorizar, Sistema, Tipo) "
                                          "VALUES (?, ?, ?, '', 2, 'O')"),
                           {op.code, QString::fromUtf8(op.description), QString::fromUtf8(op.name)});
        if (!s)
            return s;
    }
    return {};
}

// Fills Forma_Pgto with the six forms by code. A code already present keeps its existing
// description, even if it differs from the one in `kPaymentForms`.
Status insertPaymentForms(Database &db)
{
    for (const CodedRow &form : kPaymentForms) {
        Result<bool> there = present(db, QStringLiteral("SELECT 1 FROM Forma_Pgto WHERE Codigo = ?"), {form.code});
        if (!there)
            return there.error();
        if (*there)
            continue;
        Status s = db.exec(QStringLiteral("INSERT INTO Forma_Pgto (Codigo, Descricao) VALUES (?, ?)"),
                           {form.code, QString::fromUtf8(form.description)});
        if (!s)
            return s;
    }
    return {};
}

// Fills Tipo_Operacao in the same way, keyed only by Codigo.
Status insertCashOperations(Database &db)
{
    for (const CashOperation &op : kCashOperations) {
        Result<bool> there = present(db, QStringLiteral("SELECT 1 FROM Tipo_Operacao WHERE Codigo = ?"), {op.code});
        if (!there)
            return there.error();
        if (*there)
            continue;
        Status s =
            db.exec(QStringLiteral(
                        "INSERT INTO Tipo_Operacao (Codigo, Descricao, Operacao, Exibir_Motivo) VALUES (?, ?, ?, ?)"),
                    {op.code, QString::fromUtf8(op.description), QLatin1String(op.sign), op.showReason});
        if (!s)
            return s;
    }
    return {};
}

// Adds this terminal's Configuracoes_PDV row when no row has its Numero_PDV. The statement is
// built from `defaultTerminalConfiguration`, so adding a pair there is enough to add a column to
// the insert.
Status insertTerminalRow(Database &db, int terminal)
{
    Result<bool> there =
        present(db, QStringLiteral("SELECT 1 FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
    if (!there)
        return there.error();
    if (*there)
        return {};
    QStringList columns;
    QStringList marks;
    QVariantList values;
    // Columns, placeholders and values are appended in one pass so they stay in the same order.
    // For example, three pairs A, B, C give "(A, B, C) VALUES (?, ?, ?)" with the three values
    // bound in that order.
    for (const auto &[column, value] : defaultTerminalConfiguration(terminal)) {
        columns << column;
        marks << QStringLiteral("?");
        values << value;
    }
    // Only column names from the fixed list are spliced into the SQL text; every value goes
    // through a bound placeholder.
    return db.exec(QStringLiteral("INSERT INTO Configuracoes_PDV (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
}

// A database made here already has what every dated migration makes: its
// tracking tables hold the date of the last block of each sequence.
Status markMigrationsDone(Database &db)
{
    // Each sequence pairs a tracking table with the date of its last migration block. The table
    // names are fixed here, which is why they can be spliced into the SQL text.
    const struct {
        const char *table;
        QDate last;
    } sequences[] = {
        {"Data_Atualizacao_Vevizeruda", QDate(2007, 9, 13)},
        {"Data_Atualizacao_PDV", QDate(2007, 7, 13)},
    };
    for (const auto &seq : sequences) {
        const QString table = QLatin1String(seq.table);
        // There is no WHERE clause: any row at all in the tracking table means the sequence is
        // already tracked, and that table is left alone.
        Result<bool> there = present(db, QStringLiteral("SELECT 1 FROM %1").arg(table), {});
        if (!there)
            return there.error();
        if (*there)
            continue;
        // The `if` with initializer keeps `s` scoped to the check, so the loop moves on to the
        // next sequence only when the insert succeeded.
        if (Status s = db.exec(QStringLiteral("INSERT INTO %1 (Data_Atualizacao) VALUES (?)").arg(table), {seq.last});
            !s)
            return s;
    }
    return {};
}

} // namespace

// Returns (column, value) pairs in the order they are inserted. The terminal number fills both
// Numero_PDV and Numero_Caixa, so terminal 3 starts as register 3. The value types are mixed:
// ints, doubles, text codes and "S"/"N" flags, with Vias_TEF given as the text "2" rather than a
// number.
QList<QPair<QString, QVariant>> defaultTerminalConfiguration(int terminal)
{
    // Shared "S"/"N" flag values, reused by most of the entries below.
    const QString S = QStringLiteral("S");
    const QString N = QStringLiteral("N");
    // Lines are joined with CR LF, and some lines keep a trailing space before the break, exactly
    // as the text is stored.
    const QString consignmentText = QStringLiteral("PREZADOS CLIENTES PEDIMOS ATENÇÃO \r\n"
                                                   "NO PRAZO DE DEVOLUCAO DAS MERCADORIAS\r\n"
                                                   "POIS AS MESMAS SERAO FATURADAS \r\n"
                                                   "NO PRAZO DE 48 HORAS");
    // The values the dated migrations give an older database, and for the
    // rest what a small shop without a fiscal printer starts with: receipts
    // on the text printer, no card client, no router.
    return {
        {QStringLiteral("Numero_PDV"), terminal},
        {QStringLiteral("Numero_Caixa"), terminal},
        {QStringLiteral("Ultima_Venda"), 0},
        {QStringLiteral("Ultima_Troca"), 9},
        {QStringLiteral("Ultimo_Caixa"), 0},
        {QStringLiteral("Impressora_Fiscal"), QStringLiteral("<< Nenhuma >>")},
        {QStringLiteral("Versao_Impressora"), 0},
        {QStringLiteral("Impressao_Ticket"), 0},
        {QStringLiteral("Ticket_Vias"), 1},
        {QStringLiteral("Tipo_Venda"), 0},
        {QStringLiteral("Saltos"), 0},
        {QStringLiteral("TEF"), N},
        {QStringLiteral("Porta_Impressora"), QStringLiteral("LPT1:")},
        {QStringLiteral("Gaveta"), N},
        {QStringLiteral("Modelo_Gaveta"), QStringLiteral("Serial")},
        {QStringLiteral("Alterar_Impressora_Venda"), S},
        {QStringLiteral("Alterar_Fiscal"), N},
        {QStringLiteral("Alterar_Matricial"), S},
        {QStringLiteral("Alterar_Nenhuma"), S},
        {QStringLiteral("Alterar_Padrao"), QStringLiteral("M")},
        {QStringLiteral("Tipo_Impressao_Venda"), QStringLiteral("C")},
        {QStringLiteral("Vias_Cupom"), 1},
        {QStringLiteral("Vias_TEF"), QStringLiteral("2")},
        {QStringLiteral("Informar_Valor"), N},
        {QStringLiteral("Casas_Decimais_Qtde"), 3},
        {QStringLiteral("Casas_Decimais_Valor"), 2},
        {QStringLiteral("Permitir_Procurar_Produto"), S},
        {QStringLiteral("Parar_Quantidade"), N},
        {QStringLiteral("Pedir_Vendedor"), N},
        {QStringLiteral("Diversos"), S},
        {QStringLiteral("Bloquear_Venda"), N},
        {QStringLiteral("Vender_Sem_Estoque"), S},
        {QStringLiteral("Ponto_em_Virgula"), N},
        {QStringLiteral("Digitar_Total"), N},
        {QStringLiteral("Informar_Fator"), N},
        {QStringLiteral("Usar_Observacao"), N},
        {QStringLiteral("Usar_Observacao_Sempre_Mostrar"), N},
        {QStringLiteral("Imprimir_Observacao"), N},
        {QStringLiteral("Modelo_Ean13"), 0},
        {QStringLiteral("Cod_Barras_Especifico"), N},
        {QStringLiteral("Balanca_Caixa"), 0},
        {QStringLiteral("Modelo_Balanca"), QStringLiteral("Toledo")},
        {QStringLiteral("Conexao_Leitor"), QStringLiteral("T")},
        {QStringLiteral("Desconto"), S},
        {QStringLiteral("Acrescimo"), S},
        {QStringLiteral("Senha_Desconto"), N},
        {QStringLiteral("Senha_Acrescimo"), N},
        {QStringLiteral("Desconto_A_Vista"), 0.0},
        {QStringLiteral("Desconto_Cliente"), 0.0},
        {QStringLiteral("Forma_Pgto_Padrao"), 1000},
        {QStringLiteral("Mostrar_Pgto"), N},
        {QStringLiteral("Controlar_Cheque"), N},
        {QStringLiteral("Contra_Vale"), N},
        {QStringLiteral("Contra_Ticket"), N},
        {QStringLiteral("Termo_Compromisso"), N},
        {QStringLiteral("Saldo_Devedor"), N},
        {QStringLiteral("Imprimir_Carne"), N},
        {QStringLiteral("Crediario_Vinculado"), N},
        {QStringLiteral("Mudar_Crediario_F"), N},
        {QStringLiteral("Considerar_Crediario_Caixa"), N},
        {QStringLiteral("Mesmo_Dia"), N},
        {QStringLiteral("Usar_CDC"), N},
        {QStringLiteral("Cartao_TEF"), N},
        {QStringLiteral("Somente_TEF"), N},
        {QStringLiteral("Lancamento_Cartao"), S},
        {QStringLiteral("Roteador"), N},
        {QStringLiteral("Ler_Estoque_Vevizeruda"), N},
        {QStringLiteral("Venda_Espera_Servidor"), N},
        {QStringLiteral("Multi_Caixa"), N},
        {QStringLiteral("Modo_Funcionamento"), QStringLiteral("LOJA VAREJO")},
        {QStringLiteral("Usar_Mesa"), N},
        {QStringLiteral("Usar_Comanda"), S},
        {QStringLiteral("Texto_Venda_Espera"), QStringLiteral("Mesa / Comanda")},
        {QStringLiteral("Imprimir_Nome_Cupom"), S},
        {QStringLiteral("Imprimir_Endereco_Cupom"), S},
        {QStringLiteral("Imprimir_Bairro_Cupom"), S},
        {QStringLiteral("Imprimir_Cidade_Cupom"), S},
        {QStringLiteral("Imprimir_CPF_Cupom"), S},
        {QStringLiteral("Imprimir_Telefone_Cupom"), S},
        {QStringLiteral("Imprimir_Codigo_Venda"), S},
        {QStringLiteral("Imprimir_Orcamento_Comanda"), N},
        {QStringLiteral("Imprimir_N_Comanda"), N},
        {QStringLiteral("Usar_Autenticacao"), N},
        {QStringLiteral("Usar_Asterisco"), S},
        {QStringLiteral("Selecionar_Tudo_Recebimento"), N},
        {QStringLiteral("Recibo_Recebimento"), S},
        {QStringLiteral("Vias_Recebimento_Cliente"), 1},
        {QStringLiteral("Rec_Cli_Impr_Contas_Pagas"), S},
        {QStringLiteral("Rec_Cli_Impr_Forma_Pgto"), S},
        {QStringLiteral("Imprimir_Debitos_Restantes"), S},
        {QStringLiteral("Residuo_Juros"), N},
        {QStringLiteral("Dias_Residuo"), 30},
        {QStringLiteral("Relatorio_Caixa"), S},
        {QStringLiteral("Pedir_Senha_Relatorio"), N},
        {QStringLiteral("Usar_Caixa_Rapido"), N},
        {QStringLiteral("Imprimir_Caixa_Resumido"), N},
        {QStringLiteral("Imprimir_Fechamento"), S},
        {QStringLiteral("Exibir_Cancelamentos"), S},
        {QStringLiteral("Mostrar_Totais_Caixa"), N},
        {QStringLiteral("Somar_Dinheiro"), N},
        {QStringLiteral("Discriminar_Envio_Tesouraria"), N},
        {QStringLiteral("Baixar_Pagar"), N},
        {QStringLiteral("Voltar_Impressora_Padrao"), S},
        {QStringLiteral("Finalizar_Modo_Simples"), N},
        {QStringLiteral("Segunda_Via_Resumida_Venda"), N},
        {QStringLiteral("Informativo_Venda"), S},
        {QStringLiteral("Venda_Rapida"), N},
        {QStringLiteral("Mostrar_Ultima_Venda"), S},
        {QStringLiteral("Mostrar_Imagem_Venda"), S},
        {QStringLiteral("Mostrar_Ticket"), S},
        {QStringLiteral("Mostrar_Dinheiro"), S},
        {QStringLiteral("Mostrar_Cheque"), S},
        {QStringLiteral("Mostrar_Cartao"), S},
        {QStringLiteral("Mostrar_Crediario"), S},
        {QStringLiteral("Mostrar_Dinheiro_AVista"), N},
        {QStringLiteral("Sempre_Mostrar_Desconto"), S},
        {QStringLiteral("Remover_Item_Cancelado"), N},
        {QStringLiteral("Usar_Preco_APrazo"), N},
        {QStringLiteral("Informar_Valor_a_Pagar"), N},
        {QStringLiteral("Trazer_Dinheiro"), N},
        {QStringLiteral("Aplicar_Acrescimo"), QStringLiteral("V")},
        {QStringLiteral("Imprimir_Pgto"), S},
        {QStringLiteral("Discriminar_Pagamentos"), N},
        {QStringLiteral("Cheque_Imprimir_Cupom"), N},
        {QStringLiteral("Rodape_Fiscal"), QStringLiteral("GRATO PELA PREFERENCIA!")},
        {QStringLiteral("Caracter_Impressao_Linha"), QStringLiteral("_")},
        {QStringLiteral("Tela_Consulta"), S},
        {QStringLiteral("Exibir_Estoque_Consulta"), S},
        {QStringLiteral("Informar_CPF"), N},
        {QStringLiteral("Pedir_Cliente"), N},
        {QStringLiteral("Bloquear_Forma_Pagamento"), N},
        {QStringLiteral("Importar_OS"), N},
        {QStringLiteral("Importar_Ultima_OS"), N},
        {QStringLiteral("Informar_Atendimento_PET"), N},
        {QStringLiteral("Usar_Consignacao"), N},
        {QStringLiteral("Imprimir_Consignacao"), S},
        {QStringLiteral("Impressao_Consignacao"), QStringLiteral("M")},
        {QStringLiteral("Vias_Consig"), 1},
        {QStringLiteral("Corte_Consig"), N},
        {QStringLiteral("Texto_Consignacao"), consignmentText},
        {QStringLiteral("Modelo_Pedido"), QStringLiteral("Modelo 1")},
        {QStringLiteral("Imprimir_Cabecalho_Pedido"), N},
        {QStringLiteral("Imprimir_Formas_Orcamento"), N},
        {QStringLiteral("Troca_Desconto"), N},
        {QStringLiteral("Desconto_Recebimento"), N},
        {QStringLiteral("Mostrar_Cor"), N},
        {QStringLiteral("Digitar_Mensagem"), N},
        {QStringLiteral("Porta_Bina"), 1},
        {QStringLiteral("Velocidade_Bina"), 9600},
        {QStringLiteral("DDD_Bina"), 16},
    };
}

// Order of the steps: operations, payment forms, cash operations, then the tracking dates (on a
// fresh database only), then the terminal row. The first failing step ends the call with its
// status, and the later steps do not run.
Status insertFixedRows(Database &db, int terminal, bool freshDatabase)
{
    if (Status s = insertOperations(db); !s)
        return s;
    if (Status s = insertPaymentForms(db); !s)
        return s;
    if (Status s = insertCashOperations(db); !s)
        return s;
    // On a database that was not freshly made, the tracking tables are left untouched here, so
    // whatever they hold still decides which migrations run.
    if (freshDatabase)
        if (Status s = markMigrationsDone(db); !s)
            return s;
    // The terminal row comes last. Its status is the call's result, success included.
    return insertTerminalRow(db, terminal);
}

} // namespace pdv::data
