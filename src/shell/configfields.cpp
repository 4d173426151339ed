/*
 * Builds the list of fields the configuration screen edits. It runs two passes: a hand-written
 * table gives chosen columns a caption, kind and tab. Every other column of the row that is not
 * excluded then gets a caption made from its name, a kind inferred from the built-in schema, and
 * the last tab. itensDe supplies the fixed choices of list columns in both passes, and the schema
 * supplies the length limits of text fields. camposConfiguracao builds the list once and keeps it
 * in a function-local static. abasConfiguracao returns the tab captions in the order the screen
 * creates its tabs.
 */
#include "shell/configfields.h"

#include "data/schemadef.h"
#include "fiscal/fiscalmodel.h"

#include <QSet>

namespace pdv::shell {

namespace {

using T = CampoConfig::Tipo;

// Tab captions. kDefinidos points at these instead of copying the text, so a caption changes in
// one place and stays equal to the string abasConfiguracao returns and the screen uses as a key.
const QString kTerminal = QStringLiteral("Terminal");
const QString kImpressoras = QStringLiteral("Impressoras");
const QString kVenda = QStringLiteral("Venda");
const QString kLeitor = QStringLiteral("Código de Barras / Balança");
const QString kPagamento = QStringLiteral("Pagamento");
const QString kCupom = QStringLiteral("Cupom");
const QString kRecebimento = QStringLiteral("Recebimento / Caixa");
const QString kMesas = QStringLiteral("Mesas / Posto");
const QString kOutras = QStringLiteral("Outras");

// Every column the configuration row holds, in the order the row is written.
const char *const kColunas[] = {
    "Impressao_Ticket",
    "Ticket_Vias",
    "Saltos",
    "TEF",
    "Porta_Impressora",
    "Gaveta",
    "Impressora_Fiscal",
    "Versao_Impressora",
    "Tipo_Venda",
    "Ultimo_Caixa",
    "Informar_Valor",
    "Casas_Decimais_Qtde",
    "Casas_Decimais_Valor",
    "Numero_Caixa",
    "Vias_TEF",
    "Permitir_Procurar_Produto",
    "Parar_Quantidade",
    "Roteador",
    "Desconto",
    "Acrescimo",
    "Saldo_Devedor",
    "Alterar_Impressora_Venda",
    "Alterar_Fiscal",
    "Alterar_Matricial",
    "Alterar_Nenhuma",
    "Alterar_Padrao",
    "Pedir_Vendedor",
    "Controlar_Cheque",
    "Mostrar_Pgto",
    "Balanca_Caixa",
    "Contra_Vale",
    "Termo_Compromisso",
    "Diversos",
    "Modelo_Ean13",
    "Bloquear_Venda",
    "Selecionar_Tudo_Recebimento",
    "Conexao_Leitor",
    "Modelo_Balanca",
    "Porta_Toledo",
    "Modelo_Gaveta",
    "Senha_Desconto",
    "Senha_Acrescimo",
    "Relatorio_Caixa",
    "Somente_TEF",
    "Ponto_em_Virgula",
    "Consumidor",
    "Recibo_Recebimento",
    "Img_Propaganda",
    "Imprimir_Carne",
    "Informativo_Venda",
    "Vender_Sem_Estoque",
    "Considerar_Crediario_Caixa",
    "Residuo_Juros",
    "Cheque_Imprimir_Cupom",
    "Tipo_Impressao_Venda",
    "Mesmo_Dia",
    "Cod_Barras_Especifico",
    "Cod_Barras_Especifico_Tamanho",
    "Cod_Barras_Especifico_Inicio_Codigo",
    "Cod_Barras_Especifico_Tam_Cod_Interno",
    "ModeloImp",
    "Desconto_A_Vista",
    "Multi_Caixa",
    "Forma_Pgto_Padrao",
    "Desconto_Cliente",
    "Tela_Consulta",
    "Imprimir_Codigo_Venda",
    "Digitar_Total",
    "Vias_Recebimento_Cliente",
    "Voltar_Impressora_Padrao",
    "Finalizar_Modo_Simples",
    "Rec_Cli_Impr_Contas_Pagas",
    "Rec_Cli_Impr_Forma_Pgto",
    "Usar_Consignacao",
    "Dias_Residuo",
    "Texto_Consignacao",
    "Ler_Estoque_Vevizeruda",
    "Exibir_Estoque_Consulta",
    "Mensagem_Orcamento",
    "Travar_APrazo",
    "Imprimir_Vendedor_NF",
    "Informar_Atendimento_PET",
    "Imprimir_Referencia",
    "Imprimir_Folha_Inteira",
    "Dias_Venda",
    "Usar_Observacao",
    "Numero_PDV",
    "Imprimir_Observacao",
    "Ultima_Venda",
    "Usar_Comanda",
    "Vias_Cupom",
    "Informar_CPF",
    "Pedir_Senha_Relatorio",
    "Bloquear_Forma_Pagamento",
    "Imprimir_Debitos_Restantes",
    "Porta_Bina",
    "Velocidade_Bina",
    "DDD_Bina",
    "Modo_Funcionamento",
    "Somar_Dinheiro",
    "Discriminar_Envio_Tesouraria",
    "Automacao_Bomba",
    "Pasta_Automacao_Bomba",
    "Impressora_Pedido",
    "Imprimir_Nome_Cupom",
    "Imprimir_Endereco_Cupom",
    "Imprimir_Bairro_Cupom",
    "Imprimir_Cidade_Cupom",
    "Imprimir_CPF_Cupom",
    "Imprimir_Telefone_Cupom",
    "Pedir_Cliente",
    "Exibir_Cancelamentos",
    "Ultima_Troca",
    "Importar_OS",
    "Rodape_Fiscal",
    "Discriminar_Pagamentos",
    "Imprimir_Observacao_Cliente",
    "Caracter_Impressao_Linha",
    "Crediario_Vinculado",
    "Usar_Autenticacao",
    "Texto_Autenticacao",
    "Usar_Asterisco",
    "Mudar_Crediario_F",
    "Imprimir_Orcamento_Comanda",
    "Imprimir_N_Comanda",
    "Mostrar_Ticket",
    "Venda_Rapida",
    "Imprimir_Fechamento",
    "Usar_Caixa_Rapido",
    "Mostrar_Ultima_Venda",
    "Mostrar_Totais_Caixa",
    "Imprimir_Resumo_Debitos",
    "Contra_Ticket",
    "Imprimir_Caixa_Resumido",
    "Mostrar_Imagem_Venda",
    "Remover_Item_Cancelado",
    "Texto_Venda_Espera",
    "Sempre_Mostrar_Desconto",
    "Usar_Preco_APrazo",
    "Usar_Mesa",
    "Baixar_Pagar",
    "Imprimir_Consignacao",
    "Impressao_Consignacao",
    "Modelo_Pedido",
    "Cartao_TEF",
    "Venda_Espera_Servidor",
    "Lancamento_Cartao",
    "Informar_Valor_a_Pagar",
    "Imprimir_Pgto",
    "Importar_Ultima_OS",
    "Informar_Fator",
    "Usar_Observacao_Sempre_Mostrar",
    "Vias_Consig",
    "Corte_Consig",
    "Usar_CDC",
    "Desconto_Recebimento",
    "Mostrar_Cor",
    "Troca_Desconto",
    "Imprimir_Formas_Orcamento",
    "Digitar_Mensagem",
    "Imprimir_Cabecalho_Pedido",
    "Impressao_Caixa",
    "Segunda_Via_Resumida_Venda",
    "Mostrar_Dinheiro",
    "Mostrar_Cheque",
    "Mostrar_Cartao",
    "Mostrar_Crediario",
};

// Columns the screen does not show as fields of their own: set by the
// program on save, edited through another control, or kept as stored.
const QSet<QString> kForaDaTabela = {
    QStringLiteral("impressao_ticket"),
    QStringLiteral("ticket_vias"),
    QStringLiteral("tef"),
    QStringLiteral("tipo_venda"),
    QStringLiteral("ultimo_caixa"),
    QStringLiteral("alterar_padrao"),
    QStringLiteral("finalizar_modo_simples"),
};

// Single-character columns that hold a character or a code, not a flag.
const QSet<QString> kCaracteres = {QStringLiteral("caracter_impressao_linha"), QStringLiteral("impressao_consignacao")};

// One hand-placed field. aba points at one of the static tab constants above, so the pointer stays
// valid for the whole program.
struct Definido {
    const char *coluna;
    const char *legenda;
    T tipo;
    const QString *aba;
};

// Within each tab, fields appear in this order. A column here is marked done case-insensitively
// and skipped in the second pass. Only that second pass consults kForaDaTabela, so a column listed
// both here and there would still be shown.
const Definido kDefinidos[] = {
    // Terminal
    {"Numero_PDV", "PDV", T::Numero, &kTerminal},
    {"Numero_Caixa", "Cx Interno", T::Numero, &kTerminal},
    {"Ultima_Venda", "Última Venda", T::Numero, &kTerminal},
    {"Ultima_Troca", "Última Troca", T::Numero, &kTerminal},
    {"Consumidor", "Consumidor", T::Numero, &kTerminal},
    {"Modo_Funcionamento", "Modo de Funcionamento", T::Lista, &kTerminal},
    {"Roteador", "Utilizar Roteador", T::Flag, &kTerminal},
    {"Ler_Estoque_Vevizeruda", "Ler estoque do Vevizeruda (Somente com Roteador)", T::Flag, &kTerminal},
    {"Multi_Caixa", "Habilitar múltiplos caixas        (1 caixa por usuário)", T::Flag, &kTerminal},
    {"Img_Propaganda", "Imagem para exibiçao na tela de vendas", T::Texto, &kTerminal},
    // Printers
    {"Impressora_Fiscal", "Marca / Modelo ECF", T::Lista, &kImpressoras},
    {"Versao_Impressora", "Versão", T::Numero, &kImpressoras},
    {"Gaveta", "Gaveta", T::Flag, &kImpressoras},
    {"Modelo_Gaveta", "Modelo da Gaveta do Caixa", T::Lista, &kImpressoras},
    {"Saltos", "Saltos após a impressão", T::Numero, &kImpressoras},
    {"Alterar_Impressora_Venda", "Permitir escolher a impressora durante a Venda", T::Flag, &kImpressoras},
    {"Alterar_Fiscal", "Fiscal", T::Flag, &kImpressoras},
    {"Alterar_Matricial", "Matricial", T::Flag, &kImpressoras},
    {"Alterar_Nenhuma", "Nenhuma", T::Flag, &kImpressoras},
    {"Tipo_Impressao_Venda", "Tipo de Impressão", T::Lista, &kImpressoras},
    {"Vias_Cupom", "Vias Cupom Matricial à Prazo", T::Numero, &kImpressoras},
    {"Vias_TEF", "Vias do TEF", T::Numero, &kImpressoras},
    {"Voltar_Impressora_Padrao", "Voltar Impressora Padrão ao Finalizar a Venda", T::Flag, &kImpressoras},
    {"Segunda_Via_Resumida_Venda", "Imprimir 2ª via resumida da venda", T::Flag, &kImpressoras},
    {"Contra_Ticket", "Apenas para Ticket", T::Flag, &kImpressoras},
    // Sale
    {"Informar_Valor", "Informar Preço", T::Flag, &kVenda},
    {"Casas_Decimais_Qtde", "Casas decimais da quantidade", T::Numero, &kVenda},
    {"Casas_Decimais_Valor", "Casas decimais do valor", T::Numero, &kVenda},
    {"Permitir_Procurar_Produto", "Permitir procurar produto", T::Flag, &kVenda},
    {"Parar_Quantidade", "Parar na quantidade", T::Flag, &kVenda},
    {"Pedir_Vendedor", "Pedir vendedor", T::Flag, &kVenda},
    {"Diversos", "Tecla HOME para DIVERSOS", T::Flag, &kVenda},
    {"Bloquear_Venda", "Bloquear venda quando não encontrar o produto", T::Flag, &kVenda},
    {"Vender_Sem_Estoque", "Vender sem ter no estoque", T::Flag, &kVenda},
    {"Ponto_em_Virgula", "Tratar ponto como vírgula no produto", T::Flag, &kVenda},
    {"Digitar_Total", "Digitar valor total na venda", T::Flag, &kVenda},
    {"Informar_Fator", "Informar fator de multiplicação do Valor Unitário", T::Flag, &kVenda},
    {"Usar_Observacao", "Visualizar observação do produto", T::Flag, &kVenda},
    {"Usar_Observacao_Sempre_Mostrar", "Sempre mostrar observação", T::Flag, &kVenda},
    {"Usar_Asterisco", "Considerar \" * \" como indicador de quantidade", T::Flag, &kVenda},
    {"Desconto_A_Vista", "Desconto à vista (%)", T::Numero, &kVenda},
    {"Desconto_Cliente", "Desconto do cliente", T::Lista, &kVenda},
    {"Mostrar_Pgto", "Mostrar Formas de Pagamento na Venda", T::Flag, &kVenda},
    {"Mostrar_Dinheiro", "Mostrar Dinheiro", T::Flag, &kVenda},
    {"Mostrar_Cheque", "Mostrar Cheque", T::Flag, &kVenda},
    {"Mostrar_Cartao", "Mostrar Cartão", T::Flag, &kVenda},
    {"Mostrar_Crediario", "Mostrar Crediário", T::Flag, &kVenda},
    // Bar codes, scale, scanner
    {"Modelo_Ean13", "Formato da Etiqueta da Balança", T::Lista, &kLeitor},
    {"Cod_Barras_Especifico", "Usar Código de Barras Específico", T::Flag, &kLeitor},
    {"Cod_Barras_Especifico_Tamanho", "Tamanho Total", T::Numero, &kLeitor},
    {"Cod_Barras_Especifico_Inicio_Codigo", "Início do Código Interno", T::Numero, &kLeitor},
    {"Cod_Barras_Especifico_Tam_Cod_Interno", "Tamanho do Código Interno", T::Numero, &kLeitor},
    {"Balanca_Caixa", "Utilizar Balança no Caixa", T::Flag, &kLeitor},
    {"Modelo_Balanca", "Modelo da Balança", T::Lista, &kLeitor},
    {"Porta_Toledo", "Porta da Balança", T::Numero, &kLeitor},
    {"Conexao_Leitor", "Conexão do Leitor de Código de Barras", T::Lista, &kLeitor},
    // Payment
    {"Desconto", "Permitir desconto", T::Flag, &kPagamento},
    {"Senha_Desconto", "Solicitar senha (desconto)", T::Flag, &kPagamento},
    {"Acrescimo", "Permitir Acréscimo", T::Flag, &kPagamento},
    {"Senha_Acrescimo", "Solicitar senha (acréscimo)", T::Flag, &kPagamento},
    {"Forma_Pgto_Padrao", "Forma de pagamento padrão", T::Numero, &kPagamento},
    {"ModeloImp", "Grade de planos de pagamento", T::Lista, &kPagamento},
    {"Controlar_Cheque", "Controlar cheque", T::Flag, &kPagamento},
    {"Contra_Vale", "Emitir Contra Vale", T::Flag, &kPagamento},
    {"Termo_Compromisso", "Imprimir termo de compromisso", T::Flag, &kPagamento},
    {"Saldo_Devedor", "Imprimir saldo devedor do cliente no cupom fiscal", T::Flag, &kPagamento},
    {"Imprimir_Carne", "Imprimir carnê da venda", T::Flag, &kPagamento},
    {"Crediario_Vinculado", "Imprimir carnê na impressora fiscal como cupom vinculado", T::Flag, &kPagamento},
    {"Mudar_Crediario_F", "Ao finalizar a venda no crediário, mudar impressora para F", T::Flag, &kPagamento},
    {"Considerar_Crediario_Caixa", "Considerar valores de crediário no total do caixa", T::Flag, &kPagamento},
    {"Mesmo_Dia", "Gerar vencimentos para o mesmo dia", T::Flag, &kPagamento},
    {"Usar_CDC", "Utilizar CDC como forma de pagamento", T::Flag, &kPagamento},
    {"Cartao_TEF", "Informar cartão mesmo com TEF", T::Flag, &kPagamento},
    {"Somente_TEF", "Somente TEF", T::Flag, &kPagamento},
    // Coupon
    {"Imprimir_Nome_Cupom", "Código - Nome do Cliente", T::Flag, &kCupom},
    {"Imprimir_Endereco_Cupom", "Endereço", T::Flag, &kCupom},
    {"Imprimir_Bairro_Cupom", "Bairro - CEP", T::Flag, &kCupom},
    {"Imprimir_Cidade_Cupom", "Cidade - Estado", T::Flag, &kCupom},
    {"Imprimir_CPF_Cupom", "CPF / CNPJ", T::Flag, &kCupom},
    {"Imprimir_Telefone_Cupom", "Telefone", T::Flag, &kCupom},
    {"Imprimir_Codigo_Venda", "Imprimir código da venda (pedido) no cupom fiscal", T::Flag, &kCupom},
    {"Usar_Autenticacao", "Utilizar impressão de autenticação mecânica", T::Flag, &kCupom},
    {"Texto_Autenticacao", "Texto da autenticação", T::Texto, &kCupom},
    {"Rodape_Fiscal", "Rodapé do cupom fiscal", T::Texto, &kCupom},
    {"Caracter_Impressao_Linha", "Caractere das linhas impressas", T::Texto, &kCupom},
    // Receivables and cash register
    {"Selecionar_Tudo_Recebimento", "Pré-selecionar todos os débitos do cliente", T::Flag, &kRecebimento},
    {"Recibo_Recebimento", "Imprimir recibo do recebimento", T::Flag, &kRecebimento},
    {"Vias_Recebimento_Cliente", "Vias Recebimento Cliente", T::Numero, &kRecebimento},
    {"Residuo_Juros", "Gerar Resíduo de recebimento quando zerar juros", T::Flag, &kRecebimento},
    {"Dias_Residuo", "Dias do resíduo", T::Numero, &kRecebimento},
    {"Relatorio_Caixa", "Mostrar Relatório do Caixa", T::Flag, &kRecebimento},
    {"Imprimir_Caixa_Resumido", "Impressão resumida (não imprime valores zerados)", T::Flag, &kRecebimento},
    // Tables, orders and fuel
    {"Usar_Mesa", "Habilitar Mapa das Mesas", T::Flag, &kMesas},
    {"Usar_Comanda", "Utilizar venda para Comanda / Mesa / Espera", T::Flag, &kMesas},
    {"Texto_Venda_Espera", "Nome da venda em espera", T::Texto, &kMesas},
    {"Imprimir_Orcamento_Comanda", "Ao informar comanda, imprimir orçamento da venda", T::Flag, &kMesas},
    {"Imprimir_N_Comanda", "Imprimir número da comanda no orçamento", T::Flag, &kMesas},
    {"Automacao_Bomba", "Modelo da Automação", T::Lista, &kMesas},
    {"Pasta_Automacao_Bomba", "Pasta Base", T::Texto, &kMesas},
};

// Returns the caption and stored-value pairs of a list column, or an empty list for any other
// column. montar treats an empty result as "not a list". The type of the data matters to the
// screen: Int data is matched by number, anything else by text.
QList<QPair<QString, QVariant>> itensDe(const QString &coluna)
{
    using L = QList<QPair<QString, QVariant>>;
    // The column is lowercased, so callers may pass any case, e.g. "Modelo_Gaveta" or
    // "modelo_gaveta".
    const QString c = coluna.toLower();
    // Builds the lists whose caption is also the stored value, e.g. choosing "LPT1" stores "LPT1".
    auto texto = [](std::initializer_list<const char *> xs) {
        L l;
        for (const char *x : xs)
            l << qMakePair(QString::fromUtf8(x), QVariant(QString::fromUtf8(x)));
        return l;
    };
    // The models come from the fiscal module each time this runs. Because the field list is built
    // only once, the screen keeps the list as it was on the first call.
    if (c == QLatin1String("impressora_fiscal")) {
        L l;
        for (const QString &m : fiscal::fiscalModelChoices())
            l << qMakePair(m, QVariant(m));
        return l;
    }
    if (c == QLatin1String("modelo_gaveta"))
        return texto({"Serial", "LPT1", "ECF"});
    // Stores a single letter, e.g. choosing "Pedido" stores "P".
    if (c == QLatin1String("tipo_impressao_venda"))
        return {{QStringLiteral("Cupom"), QStringLiteral("C")}, {QStringLiteral("Pedido"), QStringLiteral("P")}};
    if (c == QLatin1String("modo_funcionamento"))
        return texto({"PERSONALIZADO", "LOJA ROUPA", "SUPERMERCADO", "LOJA VAREJO", "AUTO POSTO"});
    // Int data: a stored "2" or "2.0" is rounded by the screen to 2 and selects the third item.
    if (c == QLatin1String("desconto_cliente"))
        return {{QStringLiteral("***Nada***"), 0},
                {QStringLiteral("Substituir desconto da Venda"), 1},
                {QStringLiteral("Somar valor ao Desconto da Venda"), 2}};
    // Also Int data, so a stored value outside 0–1 selects nothing instead of being added to the
    // list.
    if (c == QLatin1String("modelo_ean13"))
        return {{QStringLiteral("Preço no Código"), 0}, {QStringLiteral("Peso no Código"), 1}};
    if (c == QLatin1String("modelo_balanca"))
        return texto({"Filizola", "Toledo"});
    // String data "T"/"S". These are compared as text ignoring case, and any other stored letter
    // is appended to the list by the screen.
    if (c == QLatin1String("conexao_leitor"))
        return {{QStringLiteral("Teclado"), QStringLiteral("T")}, {QStringLiteral("Serial"), QStringLiteral("S")}};
    // The data are the strings "0" and "1", not ints, so they are compared as text.
    if (c == QLatin1String("modeloimp"))
        return {{QStringLiteral("Modelo 1"), QStringLiteral("0")}, {QStringLiteral("Modelo 2"), QStringLiteral("1")}};
    // The first item has an empty caption and empty data, so an empty stored value selects it
    // instead of leaving the list unselected.
    if (c == QLatin1String("automacao_bomba"))
        return {{QString(), QString()}, {QStringLiteral("IONICS"), QStringLiteral("IONICS")}};
    return {};
}

// "Imprimir_Folha_Inteira" -> "Imprimir folha inteira".
QString legendaDe(const QString &coluna)
{
    // Example: "Usar_CDC" becomes "Usar cdc". Only the first character keeps its case, and every
    // letter after it is lowercased. An empty name yields an empty caption.
    QString s = coluna;
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    return s.left(1) + s.mid(1).toLower();
}

// Returns the fields in screen order: all of kDefinidos first, then the remaining columns of
// kColunas in their listed order.
QList<CampoConfig> montar()
{
    QList<CampoConfig> out;
    QSet<QString> feitos;
    // The schema lookup may fail. The lambda and the second pass then fall back to size 0 and no
    // column definition.
    const data::TableDef *tabela = data::SchemaDef::builtin().table(QStringLiteral("Configuracoes_PDV"));
    // Gives the schema size of a column, or 0 when the table or column is unknown. The screen
    // treats 0 as "no length limit".
    auto tamanhoDe = [tabela](const QString &coluna) {
        const data::ColumnDef *c = tabela ? tabela->column(coluna) : nullptr;
        return c ? c->size : 0;
    };
    // First pass: the hand-written fields keep their own caption, kind and tab.
    for (const Definido &d : kDefinidos) {
        CampoConfig c;
        c.coluna = QString::fromUtf8(d.coluna);
        c.legenda = QString::fromUtf8(d.legenda);
        c.tipo = d.tipo;
        c.aba = *d.aba;
        // A hand-placed Lista column gets its choices here. A column that itensDe does not know
        // ends up as a combo box with no items.
        c.itens = itensDe(c.coluna);
        // Only Texto fields carry a length; Memo, Numero, Flag and Lista fields keep 0.
        c.tamanho = c.tipo == T::Texto ? tamanhoDe(c.coluna) : 0;
        // The key is lowercased, so the second pass matches it whatever the case in kColunas.
        feitos.insert(c.coluna.toLower());
        out << c;
    }
    // Second pass: every column not placed above and not excluded goes to the last tab with a
    // generated caption.
    for (const char *nome : kColunas) {
        const QString coluna = QString::fromUtf8(nome);
        // Skips columns already placed or handled by other controls. This also prevents a column
        // from getting two controls with the same name.
        if (feitos.contains(coluna.toLower()) || kForaDaTabela.contains(coluna.toLower()))
            continue;
        CampoConfig c;
        c.coluna = coluna;
        c.legenda = legendaDe(coluna);
        c.aba = kOutras;
        c.itens = itensDe(coluna);
        const data::ColumnDef *def = tabela ? tabela->column(coluna) : nullptr;
        // The kind is chosen in this order: known choices make a list; no schema entry makes
        // unlimited text; a numeric column makes a number. Otherwise a memo type makes a
        // multi-line field, and a size of 1–2 makes a check box. For example, a column of size 1
        // becomes a check box, unless it is Impressao_Consignacao, which stays text.
        if (!c.itens.isEmpty())
            c.tipo = T::Lista;
        else if (!def || def->isNumber())
            c.tipo = def ? T::Numero : T::Texto;
        else if (def->type.compare(QLatin1String("memo"), Qt::CaseInsensitive) == 0)
            c.tipo = T::Memo;
        else if (def->size > 0 && def->size <= 2 && !kCaracteres.contains(coluna.toLower()))
            c.tipo = T::Flag;
        else
            c.tipo = T::Texto;
        // A text field takes its limit from the schema. Without a definition it keeps 0 and is
        // unlimited.
        if (c.tipo == T::Texto)
            c.tamanho = def ? def->size : 0;
        out << c;
    }
    // Columns that are neither in kDefinidos nor in kColunas never appear, so a new row column
    // must be listed to be edited.
    return out;
}

} // namespace

// Builds the name under which the screen registers and finds the control. Memo, Numero and Texto
// all share the "txt" prefix, e.g. Numero_PDV becomes "txtNumero_PDV" and Gaveta (Flag) becomes
// "chkGaveta".
QString CampoConfig::nomeControle() const
{
    switch (tipo) {
    case Tipo::Flag:
        return QStringLiteral("chk") + coluna;
    case Tipo::Lista:
        return QStringLiteral("cbo") + coluna;
    default:
        break;
    }
    return QStringLiteral("txt") + coluna;
}

// The list is built on the first call only, and later calls return the same object. The returned
// reference therefore stays valid for the rest of the program.
const QList<CampoConfig> &camposConfiguracao()
{
    static const QList<CampoConfig> campos = montar();
    return campos;
}

// The screen creates its tabs in this order and picks the Terminal, Impressoras and barcode tabs
// by positions 0, 1 and 3. Reordering this list moves those hand-placed controls.
QStringList abasConfiguracao()
{
    return {kTerminal, kImpressoras, kVenda, kLeitor, kPagamento, kCupom, kRecebimento, kMesas, kOutras};
}

} // namespace pdv::shell
