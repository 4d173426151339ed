/*
 * Drives the merchandise-exchange screen, which has a header (code, date, sale, customer, seller)
 * and two product grids: index 0 lists the goods returned and index 1 the goods taken. Each grid
 * keeps its rows in Grade::linhas, and the QTableWidget is redrawn from them by Somar_Total after
 * every change. The buttons' enabled state serves as the mode. When cmdGravar is enabled the
 * screen is editing. When cmdFinalizar is enabled and m_codigo is above zero, a saved exchange is
 * still open. The expected order is: fill and gravar, then optionally alterar and gravar again,
 * then finalizar, which settles the price difference through payment, cash, customer credit or a
 * contra vale.
 */
#include "trocas/c_troca.h"

#include "card/cardservice.h"
#include "card/settleflows.h"
#include "cashregister/caixashell.h"
#include "cashregister/guardacaixa.h"
#include "contas/pagamentorecebimento.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "payment/campos.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "sale/comandostela.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/mainwindow.h"
#include "trocas/comprovantetroca.h"
#include "trocas/contravale.h"
#include "trocas/estoque.h"
#include "trocas/impressaotroca.h"
#include "trocas/produtosvenda.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::trocas {

namespace {

// Title passed to the prompter in most of this screen's warnings and confirmations.
const QString kAviso = QStringLiteral("Aviso");
// Used both to show dates and to parse txtData back; gravar rejects any text that does not match
// this pattern.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Column order must match the header labels in montarGrade and the valores list in mostrarGrade;
// Colunas is the count (10), so PrecoVista is column 9.
enum Coluna { Codigo, CodigoBarra, Nome, Cor, Tamanho, Qtde, Unitario, Total, Referencia, PrecoVista, Colunas };

// Gives each grid's widgets distinct object names; index 1 turns "txtProduto" into "txtProduto_1".
QString sufixo(int indice)
{
    return QStringLiteral("_") + QString::number(indice);
}

} // namespace

// Builds the widgets, resets to a blank new exchange and turns editing on; the optional hooks in
// servicos replace the built-in payment window and contra vale printing.
C_Troca::C_Troca(shell::AppContext &ctx, ServicosTroca servicos)
    : Tela(ctx, QStringLiteral("C_Troca"), QStringLiteral("Troca de Mercadoria")), m_servicos(std::move(servicos))
{
    montar();
    Limpa_Campo();
    Habilita(true);
}

C_Troca::~C_Troca() = default;

// Decimal places for quantities, read from the session config with 3 as the default; used in the
// grids and in the stock message.
int C_Troca::casasQtde() const
{
    return int(contexto().sessao->config.inteiro(QStringLiteral("Casas_Decimais_Qtde"), 3));
}

// Builds the header, both grids, the footer and the buttons, then wires the signals; the grids
// must exist before the product-search loop at the end, which uses g.txtProduto.
void C_Troca::montar()
{
    auto *corpo = montarMoldura();

    auto *topo = new QGridLayout;
    corpo->addLayout(topo);
    txtCodigo = ui::campo(this, QStringLiteral("txtCodigo"), 10);
    ui::Somente_Numeros(txtCodigo);
    txtData = ui::campo(this, QStringLiteral("txtData"), 10);
    txtVenda = ui::campo(this, QStringLiteral("txtVenda"), 10);
    ui::Somente_Numeros(txtVenda);
    lblVenda = ui::rotulo(this, QStringLiteral("lblVenda"));
    txtCliente = ui::campo(this, QStringLiteral("txtCliente"), 8);
    ui::Somente_Numeros(txtCliente);
    txtNome_Cliente = ui::campo(this, QStringLiteral("txtNome_Cliente"), 50);
    txtVendedor = ui::campo(this, QStringLiteral("txtVendedor"), 10);
    lblVendedor = ui::rotulo(this, QStringLiteral("lblVendedor"));
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Código")), 0, 0);
    topo->addWidget(txtCodigo, 0, 1);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("* Data")), 0, 2);
    topo->addWidget(txtData, 0, 3);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Cód. Venda")), 0, 4);
    topo->addWidget(txtVenda, 0, 5);
    topo->addWidget(lblVenda, 0, 6);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Cliente (F2)")), 1, 0);
    topo->addWidget(txtCliente, 1, 1);
    topo->addWidget(txtNome_Cliente, 1, 2, 1, 3);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("* Vendedor (F2)")), 1, 5);
    topo->addWidget(txtVendedor, 1, 6);
    topo->addWidget(lblVendedor, 1, 7);

    // Grid index 0 is the returned goods; every other method relies on this index meaning.
    corpo->addWidget(montarGrade(0, QStringLiteral("Produtos a serem devolvidos")));
    corpo->addWidget(ui::rotulo(this, QStringLiteral("lblDica_F7"),
                                QStringLiteral("Pressione F7 para consultar os produtos da venda")));
    corpo->addWidget(montarGrade(1, QStringLiteral("Produtos a serem levados")));
    lblDiferenca = ui::rotulo(this, QStringLiteral("lblDiferenca"));
    lblTipo = ui::rotulo(this, QStringLiteral("lblTipo"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblDiferenca, 1);
    rodape->addWidget(lblTipo);
    corpo->addLayout(rodape);

    auto *botoes = new QHBoxLayout;
    cmdImprimir = ui::botao(this, QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"));
    cmdFinalizar = ui::botao(this, QStringLiteral("cmdFinalizar"), QStringLiteral("&Finalizar"));
    cmdGravar = ui::botao(this, QStringLiteral("cmdGravar"), QStringLiteral("&Gravar"));
    cmdAlterar = ui::botao(this, QStringLiteral("cmdAlterar"), QStringLiteral("&Alterar"));
    cmdExcluir = ui::botao(this, QStringLiteral("cmdExcluir"), QStringLiteral("&Excluir"));
    cmdExcluir->setToolTip(
        QStringLiteral("Exclui a troca do sistema (Se finalizada, tem que cancelar no retaguarda a troca)"));
    for (QPushButton *b : {cmdImprimir, cmdFinalizar, cmdGravar, cmdAlterar, cmdExcluir})
        botoes->addWidget(b);
    botoes->addWidget(cmdMenu());
    corpo->addLayout(botoes);

    connect(cmdGravar, &QPushButton::clicked, this, &C_Troca::gravar);
    connect(cmdFinalizar, &QPushButton::clicked, this, &C_Troca::finalizar);
    connect(cmdAlterar, &QPushButton::clicked, this, &C_Troca::alterar);
    connect(cmdExcluir, &QPushButton::clicked, this, &C_Troca::excluir);
    connect(cmdImprimir, &QPushButton::clicked, this, &C_Troca::imprimirComprovante);
    // editingFinished fires on Enter or on losing focus, so each lookup runs as the user leaves
    // its field.
    connect(txtCodigo, &QLineEdit::editingFinished, this, &C_Troca::sairCodigo);
    connect(txtVenda, &QLineEdit::editingFinished, this, &C_Troca::sairVenda);
    connect(txtCliente, &QLineEdit::editingFinished, this, &C_Troca::sairCliente);
    connect(txtVendedor, &QLineEdit::editingFinished, this, &C_Troca::sairVendedor);
    // Lets eventFilter offer to clear the screen when the code field gains focus.
    txtCodigo->installEventFilter(this);

    const search::SearchEnvironment env = search::ambientePesquisa(contexto());
    search::Pesquisar_Cliente(txtCliente, env, *contexto().prompter);
    search::instalarPesquisa(
        txtVendedor, env, *contexto().prompter, [] { return std::optional(search::sellerSearch()); }, false);
    for (Grade &g : m_grades)
        search::Pesquisar_Produto(g.txtProduto, env, *contexto().prompter);
}

// Creates one grid's group box and stores the widget pointers in m_grades[indice]; each lambda
// captures indice so the shared handlers know which grid sent the event.
QWidget *C_Troca::montarGrade(int indice, const QString &titulo)
{
    Grade &g = m_grades[indice];
    auto *caixa = new QGroupBox(titulo, this);
    caixa->setObjectName(QStringLiteral("fraGrade") + sufixo(indice));
    auto *l = new QGridLayout(caixa);
    g.txtProduto = ui::campo(this, QStringLiteral("txtProduto") + sufixo(indice), 14);
    g.lblProduto = ui::rotulo(this, QStringLiteral("lblProduto") + sufixo(indice));
    g.txtQtde = ui::campo(this, QStringLiteral("txtQtde") + sufixo(indice), 10);
    ui::Filtrar_Valor(g.txtQtde);
    g.txtUnitario = ui::campo(this, QStringLiteral("txtUnitario") + sufixo(indice), 12);
    ui::Filtrar_Valor(g.txtUnitario);
    g.txtTotal = ui::campo(this, QStringLiteral("txtTotal") + sufixo(indice), 12);
    // The total is written only by Calcular_Total, so it is read-only and skipped by keyboard
    // focus.
    g.txtTotal->setReadOnly(true);
    g.txtTotal->setFocusPolicy(Qt::NoFocus);
    // The table is only a view of g.linhas and is rebuilt by mostrarGrade, so in-place editing is
    // turned off.
    g.sp = new QTableWidget(0, Colunas, this);
    g.sp->setObjectName(QStringLiteral("Sp") + sufixo(indice));
    g.sp->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Código Barra"), QStringLiteral("Nome"),
                                     QStringLiteral("Cor"), QStringLiteral("Tamanho"), QStringLiteral("Qtde"),
                                     QStringLiteral("Unitário"), QStringLiteral("Total"), QStringLiteral("Referência"),
                                     QStringLiteral("Preco_Vista")});
    g.sp->setColumnHidden(PrecoVista, true);
    g.sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.sp->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.sp->verticalHeader()->hide();
    g.lblTotal = ui::rotulo(this, QStringLiteral("lblTotal") + sufixo(indice));
    l->addWidget(ui::rotulo(this, {}, QStringLiteral("Produto (F2)")), 0, 0);
    l->addWidget(g.txtProduto, 0, 1);
    l->addWidget(g.lblProduto, 0, 2);
    l->addWidget(ui::rotulo(this, {}, QStringLiteral("Qtde")), 0, 3);
    l->addWidget(g.txtQtde, 0, 4);
    l->addWidget(ui::rotulo(this, {}, QStringLiteral("Preço Unitário")), 0, 5);
    l->addWidget(g.txtUnitario, 0, 6);
    l->addWidget(ui::rotulo(this, {}, QStringLiteral("Preço Total")), 0, 7);
    l->addWidget(g.txtTotal, 0, 8);
    l->addWidget(g.sp, 1, 0, 1, 9);
    l->addWidget(ui::rotulo(this, {}, QStringLiteral("Clique duas vezes na grade para remover um produto")), 2, 0, 1,
                 5);
    l->addWidget(g.lblTotal, 2, 6, 1, 3);

    connect(g.txtProduto, &QLineEdit::editingFinished, this, [this, indice] { sairProduto(indice); });
    // textEdited is not emitted by setText, so any code that changes the quantity or price must
    // call Calcular_Total itself, as sairProduto does.
    connect(g.txtQtde, &QLineEdit::textEdited, this, [this, indice] { Calcular_Total(indice); });
    connect(g.txtUnitario, &QLineEdit::textEdited, this, [this, indice] { Calcular_Total(indice); });
    // The double-clicked row index is used directly as an index into g.linhas; removerLinha
    // ignores it unless the screen is editing.
    connect(g.sp, &QTableWidget::cellDoubleClicked, this,
            [this, indice](int linha, int) { removerLinha(indice, linha); });
    // Filtered so that focusing the product field resets the entry row and tabbing out of the
    // price adds the line.
    g.txtProduto->installEventFilter(this);
    g.txtUnitario->installEventFilter(this);
    return caixa;
}

// --- state ------------------------------------------------------------------

void C_Troca::Limpa_Campo()
{
    // Zero marks an exchange not yet saved. This does not touch txtCodigo or the enabled state, so
    // callers clear or enable those themselves.
    m_codigo = 0;
    txtData->setText(contexto().clock->today().toString(kFormatoData));
    for (QLineEdit *e : {txtVenda, txtCliente, txtNome_Cliente, txtVendedor})
        e->clear();
    lblVenda->clear();
    lblVendedor->clear();
    // Starts the print type at the configured default, trimmed and upper-cased; F6 cycles it and
    // imprimirPagamento reads it.
    lblTipo->setText(contexto().sessao->config.valor(QStringLiteral("Alterar_Padrao")).trimmed().toUpper());
    for (Grade &g : m_grades) {
        // After the rows are emptied, Somar_Total below redraws both grids empty with zero totals.
        g.linhas.clear();
        limparEntrada(g);
    }
    Somar_Total();
}

// Resets a grid's entry row to "no product selected", with quantity 1 and zero prices written with
// a comma decimal.
void C_Troca::limparEntrada(Grade &g)
{
    g.produto.reset();
    g.txtProduto->clear();
    g.lblProduto->clear();
    g.txtQtde->setText(QStringLiteral("1"));
    g.txtUnitario->setText(QStringLiteral("0,00"));
    g.txtTotal->setText(QStringLiteral("0,00"));
}

// With true the screen edits: inputs and Gravar are on, and Alterar, Excluir, Imprimir and
// Finalizar are off; false is the reverse. txtCodigo is never touched, so a code can always be
// typed.
void C_Troca::Habilita(bool ligado)
{
    for (QWidget *w : std::initializer_list<QWidget *>{txtData, txtVenda, txtCliente, txtNome_Cliente, txtVendedor})
        w->setEnabled(ligado);
    for (Grade &g : m_grades)
        for (QWidget *w : std::initializer_list<QWidget *>{g.txtProduto, g.txtQtde, g.txtUnitario, g.sp})
            w->setEnabled(ligado);
    cmdGravar->setEnabled(ligado);
    for (QPushButton *b : {cmdAlterar, cmdExcluir, cmdImprimir, cmdFinalizar})
        b->setEnabled(!ligado);
}

// True only for a saved exchange whose Finalizar is enabled. Because alterar turns Finalizar off,
// an exchange being altered reports false until it is saved again.
bool C_Troca::emAberto() const
{
    return m_codigo > 0 && cmdFinalizar->isEnabled();
}

// Taken total minus returned total, rounded by payment::centavos; returned 100,00 and taken 130,00
// gives 30,00 for the customer to pay, while a negative value is owed to the customer.
double C_Troca::diferenca() const
{
    return payment::centavos(totalLinhas(m_grades[1].linhas) - totalLinhas(m_grades[0].linhas));
}

// Rebuilds every cell from g.linhas; Código Barra, Cor and Tamanho are left empty. The hidden cash
// price subtracts the Desconto_A_Vista percent, so 50,00 with 10 shows 45,00.
void C_Troca::mostrarGrade(int indice)
{
    Grade &g = m_grades[indice];
    g.sp->setRowCount(int(g.linhas.size()));
    const double descontoVista = contexto().sessao->config.numero(QStringLiteral("Desconto_A_Vista"));
    for (int r = 0; r < g.linhas.size(); ++r) {
        const LinhaTroca &l = g.linhas[r];
        const QStringList valores{QString::number(l.produto),
                                  QString(),
                                  l.nome,
                                  QString(),
                                  QString(),
                                  ui::Formatar_Numero(l.qtde, casasQtde()),
                                  ui::Formatar_Numero(l.unitario, 2),
                                  ui::Formatar_Numero(l.total(), 2),
                                  l.referencia,
                                  ui::Formatar_Numero(l.unitario - l.unitario * descontoVista / 100, 2)};
        // setItem replaces any item already in the cell, so a redraw does not pile up old items.
        for (int c = 0; c < Colunas; ++c)
            g.sp->setItem(r, c, new QTableWidgetItem(valores[c]));
    }
}

// Must be called after any change to either grid's rows, because the tables, both totals and the
// difference label are refreshed only here.
void C_Troca::Somar_Total()
{
    for (int i = 0; i < 2; ++i) {
        mostrarGrade(i);
        m_grades[i].lblTotal->setText(QStringLiteral("Total: ")
                                      + ui::Formatar_Numero(totalLinhas(m_grades[i].linhas), 2));
    }
    lblDiferenca->setText(QStringLiteral("Valor da Diferença: ") + ui::Formatar_Numero(diferenca(), 2));
}

// --- fields -----------------------------------------------------------------

void C_Troca::sairCodigo()
{
    // A non-positive code, or the one already loaded, is ignored, so leaving the field again does
    // not reload and discard the shown state.
    const qint64 codigo = txtCodigo->text().trimmed().toLongLong();
    if (codigo <= 0 || codigo == m_codigo)
        return;
    // There are three outcomes: a read error, no exchange with that code, or the exchange to load.
    Result<std::optional<TrocaLida>> lida = lerTroca(*contexto().db, codigo);
    if (!lida) {
        contexto().prompter->error(lida.message(), kAviso);
        return;
    }
    if (!*lida) {
        contexto().prompter->warn(kTrocaNaoEncontrada, kAviso);
        txtCodigo->clear();
        txtCodigo->setFocus();
        return;
    }
    carregar(**lida);
}

// Limpa_Campo runs first and zeroes m_codigo, so the code is set only after it. sairVendedor fills
// lblVendedor, which gravar later requires; sairVenda is not called, so lblVenda stays empty.
void C_Troca::carregar(const TrocaLida &t)
{
    Limpa_Campo();
    m_codigo = t.codigo;
    txtCodigo->setText(QString::number(t.codigo));
    txtData->setText(t.data.toString(kFormatoData));
    // A zero sale or customer is shown as an empty field.
    txtVenda->setText(t.venda > 0 ? QString::number(t.venda) : QString());
    txtCliente->setText(t.cliente > 0 ? QString::number(t.cliente) : QString());
    txtNome_Cliente->setText(t.nomeCliente);
    txtVendedor->setText(QString::number(t.vendedor));
    sairVendedor();
    m_grades[0].linhas = t.devolvidos;
    m_grades[1].linhas = t.levados;
    Somar_Total();
    // The screen becomes read-only; Finalizar, Excluir and Alterar come back only for an open
    // exchange, so a closed one allows just Imprimir.
    Habilita(false);
    const bool aberta = t.aberta();
    cmdFinalizar->setEnabled(aberta);
    cmdExcluir->setEnabled(aberta);
    cmdAlterar->setEnabled(aberta);
    cmdAlterar->setFocus();
}

// Shows a summary of the sale, copies its seller and customer when set, and moves on to the
// returned-goods product field; an unknown sale clears the field and keeps focus there.
void C_Troca::sairVenda()
{
    lblVenda->clear();
    const qint64 venda = txtVenda->text().trimmed().toLongLong();
    if (venda <= 0)
        return;
    Result<VendaDaTroca> v = lerVenda(*contexto().db, venda);
    if (!v) {
        contexto().prompter->warn(v.message(), kAviso);
        txtVenda->clear();
        txtVenda->setFocus();
        return;
    }
    QString texto = QStringLiteral("Valor Venda: ") + ui::Formatar_Numero(v->valor, 2);
    if (v->desconto > 0)
        texto += QStringLiteral("  Desconto: ") + ui::Formatar_Numero(v->desconto, 2);
    texto += QStringLiteral("  Data: ") + v->data.date().toString(kFormatoData);
    lblVenda->setText(texto);
    if (v->vendedor > 0) {
        txtVendedor->setText(QString::number(v->vendedor));
        sairVendedor();
    }
    if (v->cliente > 0) {
        txtCliente->setText(QString::number(v->cliente));
        sairCliente();
    }
    m_grades[0].txtProduto->setFocus();
}

void C_Troca::sairCliente()
{
    const qint64 cliente = txtCliente->text().trimmed().toLongLong();
    // A blank or non-positive code clears the field without any lookup.
    if (cliente <= 0) {
        txtCliente->clear();
        return;
    }
    Result<QVariant> nome =
        contexto().db->scalar(QStringLiteral("SELECT Nome FROM Cliente WHERE Codigo = ?"), {cliente});
    if (nome && !nome->isNull()) {
        txtNome_Cliente->setText(nome->toString());
        return;
    }
    // A query that succeeded but found nothing gives the not-found text; a failed query shows its
    // own error.
    contexto().prompter->warn(nome ? kClienteNaoEncontrado : nome.message(), kAviso);
    txtCliente->clear();
    txtNome_Cliente->clear();
}

// An empty lblVendedor means no valid seller, and gravar refuses to save in that case.
void C_Troca::sairVendedor()
{
    lblVendedor->clear();
    const QString texto = txtVendedor->text().trimmed();
    if (texto.isEmpty())
        return;
    Result<QVariant> abreviacao =
        contexto().db->scalar(QStringLiteral("SELECT Abreviacao FROM Usuario WHERE Codigo = ?"), {texto.toLongLong()});
    if (abreviacao && !abreviacao->isNull()) {
        lblVendedor->setText(abreviacao->toString());
        return;
    }
    contexto().prompter->warn(abreviacao ? kVendedorNaoEncontrado : abreviacao.message(), kAviso);
    txtVendedor->clear();
}

// Looks up the typed product and fills its name and price; typing a different code drops the
// previous selection first.
void C_Troca::sairProduto(int indice)
{
    Grade &g = m_grades[indice];
    const QString texto = g.txtProduto->text().trimmed();
    // Returns early when the text already names the selected product, so the call from
    // adicionarLinha keeps the price the user typed.
    if (texto.isEmpty() || (g.produto && QString::number(g.produto->codigo) == texto))
        return;
    g.produto.reset();
    g.lblProduto->clear();
    Result<std::optional<ProdutoTroca>> p = buscarProduto(*contexto().db, texto);
    if (!p || !*p) {
        contexto().prompter->warn(p ? kProdutoNaoEncontrado : p.message());
        g.txtProduto->clear();
        return;
    }
    const qint64 venda = txtVenda->text().trimmed().toLongLong();
    // When a sale is given, a returned product must have been sold in that sale; the taken grid
    // has no such check.
    if (indice == 0 && venda > 0) {
        Result<VendidoNaVenda> v = vendidoNaVenda(*contexto().db, venda, (*p)->codigo, m_codigo);
        if (!v || v->vendido <= 0) {
            contexto().prompter->warn(v ? kNaoPertence : v.message());
            g.txtProduto->clear();
            return;
        }
    }
    g.produto = *p;
    g.txtProduto->setText(QString::number((*p)->codigo));
    g.lblProduto->setText((*p)->nome);
    // The product price is only a default; the user may overwrite it before the line is added.
    g.txtUnitario->setText(ui::Formatar_Numero((*p)->preco, 2));
    Calcular_Total(indice);
}

void C_Troca::Calcular_Total(int indice)
{
    Grade &g = m_grades[indice];
    // Quantity times price, rounded to cents: 2 at 10,50 gives 21,00.
    const double total =
        payment::centavos(ui::Valor_Numerico(g.txtQtde->text()) * ui::Valor_Numerico(g.txtUnitario->text()));
    g.txtTotal->setText(ui::Formatar_Numero(total, 2));
}

// Validates the entry row and adds it to the grid; it is reached from eventFilter when the user
// tabs out of the price field.
void C_Troca::adicionarLinha(int indice)
{
    Grade &g = m_grades[indice];
    sairProduto(indice);
    if (!g.produto)
        return;
    const double qtde = ui::Valor_Numerico(g.txtQtde->text());
    const double unitario = ui::Valor_Numerico(g.txtUnitario->text());
    if (qtde <= 0) {
        contexto().prompter->warn(
            QStringLiteral("A Quantidade ")
                + (indice == 0 ? QStringLiteral(" a ser devolvida ") : QStringLiteral(" a ser levada "))
                + QStringLiteral("não pode ser zero !!!"),
            kAviso);
        g.txtQtde->setFocus();
        return;
    }
    if (unitario <= 0) {
        contexto().prompter->warn(kInformePreco, kAviso);
        g.txtUnitario->setFocus();
        return;
    }
    LinhaTroca linha{g.produto->codigo, g.produto->nome, g.produto->referencia, qtde, unitario};
    // Works on a copy, so a line refused by the checks below leaves the grid unchanged.
    QList<LinhaTroca> novas = g.linhas;
    juntarLinha(novas, linha);
    const LinhaTroca *juntada = nullptr;
    // Finds the product's row after merging, so the checks use the combined quantity: 2 already
    // listed plus 1 typed are checked as 3.
    for (const LinhaTroca &l : novas)
        if (l.produto == linha.produto)
            juntada = &l;
    // The line's whole quantity checked against the sale or the stock.
    const qint64 venda = txtVenda->text().trimmed().toLongLong();
    if (indice == 0 && venda > 0) {
        Result<VendidoNaVenda> v = vendidoNaVenda(*contexto().db, venda, linha.produto, m_codigo);
        // The 0.0005 margin absorbs floating-point error for quantities with up to three decimals.
        // If the query fails, this check is skipped.
        if (v && juntada->qtde > v->disponivel() + 0.0005) {
            contexto().prompter->warn(kMaiorQueVendida, kAviso);
            g.txtQtde->setFocus();
            return;
        }
    }
    // The stock limit applies only to taken goods, and only when Vender_Sem_Estoque is "N".
    if (indice == 1
        && contexto().sessao->config.valor(QStringLiteral("Vender_Sem_Estoque")).trimmed().toUpper()
            == QLatin1String("N")) {
        Result<double> estoque = estoqueTotal(*contexto().db, linha.produto);
        if (estoque && juntada->qtde > *estoque + 0.0005) {
            contexto().prompter->inform(kSemEstoque.arg(ui::Formatar_Numero(*estoque, casasQtde())));
            // Unlike the sale check, which keeps the product and returns focus to the quantity, a
            // stock refusal drops the product.
            g.txtProduto->clear();
            g.produto.reset();
            return;
        }
    }
    g.linhas = novas;
    limparEntrada(g);
    Somar_Total();
    g.txtProduto->setFocus();
}

void C_Troca::removerLinha(int indice, int linha)
{
    Grade &g = m_grades[indice];
    // Only while editing; the row index matches g.linhas because mostrarGrade writes the rows in
    // list order.
    if (!cmdGravar->isEnabled() || linha < 0 || linha >= g.linhas.size())
        return;
    g.linhas.removeAt(linha);
    Somar_Total();
}

// F7 handler: the dialog gets the sale's items and the quantity already returned per product. On
// accept, rows for products of that sale are replaced by the dialog's choices, and rows for other
// products are kept.
void C_Troca::produtosDaVenda()
{
    if (!cmdGravar->isEnabled())
        return;
    const qint64 venda = txtVenda->text().trimmed().toLongLong();
    if (venda <= 0) {
        contexto().prompter->warn(kInformeVenda, kAviso);
        txtVenda->setFocus();
        return;
    }
    Result<QList<ItemVendido>> itens = itensDaVenda(*contexto().db, venda);
    if (!itens) {
        contexto().prompter->error(itens.message(), kAviso);
        return;
    }
    // Summed per product, so duplicate rows still count in full.
    QHash<qint64, double> devolvidos;
    for (const LinhaTroca &l : m_grades[0].linhas)
        devolvidos[l.produto] += l.qtde;
    ProdutosVenda dialogo(*itens, devolvidos, *contexto().prompter, casasQtde(), this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QList<LinhaTroca> linhas;
    // Keeps only returned rows whose product is not among the sale's items; those rows are rebuilt
    // from the dialog below.
    for (const LinhaTroca &l : m_grades[0].linhas) {
        bool listado = false;
        for (const ItemVendido &i : *itens)
            listado = listado || i.produto == l.produto;
        if (!listado)
            linhas << l;
    }
    for (const ProdutosVenda::Devolucao &d : dialogo.devolucoes())
        juntarLinha(linhas, LinhaTroca{d.item.produto, d.item.nome, d.item.referencia, d.qtde, d.item.unitario});
    m_grades[0].linhas = linhas;
    Somar_Total();
}

// --- buttons ----------------------------------------------------------------

void C_Troca::gravar()
{
    // Checks, in this order, the date, a resolved seller, at least one returned row and an open
    // cash register; the taken grid may be empty.
    shell::AppContext &ctx = contexto();
    const QDate data = QDate::fromString(txtData->text().trimmed(), kFormatoData);
    if (!data.isValid()) {
        ctx.prompter->warn(kDataInvalida, kAviso);
        txtData->setFocus();
        return;
    }
    const qint64 vendedor = txtVendedor->text().trimmed().toLongLong();
    if (vendedor <= 0 || lblVendedor->text().isEmpty()) {
        ctx.prompter->warn(kInformeVendedor, kAviso);
        txtVendedor->setFocus();
        return;
    }
    if (m_grades[0].linhas.isEmpty()) {
        ctx.prompter->warn(kInformeDevolvido, kAviso);
        m_grades[0].txtProduto->setFocus();
        return;
    }
    if (!cashregister::Verificar_Caixa_Aberto(ctx))
        return;
    const data::Configuracao &config = ctx.sessao->config;
    TrocaParaGravar t;
    // Zero asks for a new exchange and any other value updates that one; g->nova reports which
    // case happened.
    t.codigo = m_codigo;
    t.terminal = ctx.sessao->terminal;
    t.data = data;
    t.agora = ctx.clock->now();
    t.venda = txtVenda->text().trimmed().toLongLong();
    t.cliente = txtCliente->text().trimmed().toLongLong();
    t.nomeCliente = txtNome_Cliente->text();
    t.operador = ctx.sessao->operadorNumero;
    t.vendedor = vendedor;
    t.devolvidos = m_grades[0].linhas;
    t.levados = m_grades[1].linhas;
    // Any value other than "N" allows selling without stock.
    t.venderSemEstoque = config.valor(QStringLiteral("Vender_Sem_Estoque")).trimmed().toUpper() != QLatin1String("N");
    t.roteador = config.sim(QStringLiteral("Roteador"));
    t.pastaJournal = ctx.settings ? ctx.settings->pathVendas() : QString();
    t.caixa = cashregister::alvoDaSessao(*ctx.sessao);
    // The save result carries the assigned code and an optional warning about the file for the
    // back office.
    Result<TrocaGravada> g = gravarTroca(*ctx.db, t);
    if (!g) {
        ctx.prompter->warn(g.message(), kAviso);
        return;
    }
    m_codigo = g->codigo;
    txtCodigo->setText(QString::number(g->codigo));
    if (!g->avisoJournal.isEmpty())
        ctx.prompter->warn(QStringLiteral("O arquivo da troca para a retaguarda ficou pendente: ") + g->avisoJournal,
                           kAviso);
    ctx.prompter->inform(g->nova ? kGravada : kAlterada, kAviso);
    // The saved exchange becomes read-only with Finalizar enabled, so emAberto is now true.
    Habilita(false);
    if (ctx.prompter->confirm(kImprimirComprovante, kAviso))
        imprimirComprovante();
    // The lambda captures only the context pointer and runs once the event loop resumes, after the
    // screen has been closed.
    if (config.sim(QStringLiteral("Usar_Preco_APrazo"))) {
        // The returned value is spent as the discount of the sale that follows.
        shell::AppContext *c = &ctx;
        Fechar_Tela();
        if (c->janela)
            QTimer::singleShot(0, c->janela, [c] { c->janela->executarMenu(QStringLiteral("mnuVenda")); });
        return;
    }
    cmdFinalizar->setFocus();
}

// Only an open exchange can be finalized. A positive difference needs a payment and a cancelled
// payment aborts the whole step. Zero or negative becomes cash, customer credit or a contra vale.
void C_Troca::finalizar()
{
    shell::AppContext &ctx = contexto();
    if (!emAberto())
        return;
    if (!cashregister::Verificar_Caixa_Aberto(ctx))
        return;
    const data::Configuracao &config = ctx.sessao->config;
    FinalizacaoTroca f;
    f.codigo = m_codigo;
    f.terminal = ctx.sessao->terminal;
    f.caixa = cashregister::alvoDaSessao(*ctx.sessao);
    f.operador = ctx.sessao->operadorNumero;
    f.agora = ctx.clock->now();
    f.controlarCheque = config.sim(QStringLiteral("Controlar_Cheque"));
    f.lancamentoCartao = config.sim(QStringLiteral("Lancamento_Cartao"));
    f.roteador = config.sim(QStringLiteral("Roteador"));
    f.pastaJournal = ctx.settings ? ctx.settings->pathVendas() : QString();
    const double dif = diferenca();
    const qint64 cliente = txtCliente->text().trimmed().toLongLong();
    std::optional<card::CardTransaction> tef;
    if (dif > 0) {
        std::optional<contas::PagamentoCobranca> pago;
        if (m_servicos.pagar) {
            // The injected payer yields no card transaction, so the TEF handling below is skipped.
            pago = m_servicos.pagar(dif, cliente, this);
        } else {
            contas::PagamentoRecebimento janela(ctx, dif, payment::ClienteCupom{}, this);
            janela.permitirCrediario();
            if (janela.mostrar()) {
                pago = janela.pagamento();
                tef = janela.transacaoTef();
            }
        }
        if (!pago)
            return;
        f.destino = DestinoDiferenca::Pagamento;
        f.pagamento = *pago;
        // The payment print happens before finalizarTroca, and imprimirPagamento reads the
        // exchange back from the database.
        imprimirPagamento(f.pagamento);
    } else {
        f.destino = DestinoDiferenca::Dinheiro;
        // Credit is offered only for a customer who is given and still exists; otherwise the
        // difference stays cash.
        if (cliente > 0 && ctx.prompter->confirm(kLancarCredito, kAviso)) {
            Result<bool> existe = ctx.db->exists(QStringLiteral("SELECT 1 FROM Cliente WHERE Codigo = ?"), {cliente});
            if (existe && *existe)
                f.destino = DestinoDiferenca::CreditoCliente;
            else
                ctx.prompter->warn(kClienteSumiu, kAviso);
        }
        // A contra vale needs a strictly negative difference, so a zero difference is always
        // settled as cash or credit.
        if (f.destino == DestinoDiferenca::Dinheiro && dif < 0 && config.sim(QStringLiteral("Contra_Vale"))
            && ctx.prompter->confirm(kEmitirContraVale, kAviso))
            f.destino = DestinoDiferenca::ContraVale;
    }
    Result<TrocaFinalizada> r = finalizarTroca(*ctx.db, f);
    if (!r) {
        QString texto = r.message();
        // A card may already have been charged by TEF, so the error message adds its amount and
        // NSU for the operator.
        if (tef)
            texto += QStringLiteral("\n\nO cartão de %1 (NSU %2) já foi cobrado pelo TEF.")
                         .arg(payment::dinheiro(f.pagamento.cartao), tef->nsu.trimmed());
        ctx.prompter->warn(texto, kAviso);
        return;
    }
    // The card transaction is settled only after the database step succeeded; the result is
    // ignored.
    if (tef && ctx.cartoes)
        (void)card::settleRecorded(ctx.cartoes->pending(), *tef);
    // Only these buttons are turned off; Habilita is not called, so Imprimir stays available.
    cmdFinalizar->setEnabled(false);
    cmdExcluir->setEnabled(false);
    cmdAlterar->setEnabled(false);
    if (!r->avisoJournal.isEmpty())
        ctx.prompter->warn(QStringLiteral("O arquivo da troca para a retaguarda ficou pendente: ") + r->avisoJournal,
                           kAviso);
    if (f.destino == DestinoDiferenca::ContraVale)
        imprimirVale();
    ctx.prompter->inform(kFinalizada, kAviso);
    txtCodigo->setFocus();
}

// F6 handler: moves lblTipo to the next print type given by the sale module, and leaves the label
// as it was when that type is unchanged.
void C_Troca::alternarTipo()
{
    // "MF" moves on as "X" does.
    QString atual = lblTipo->text();
    if (atual == QLatin1String("MF"))
        atual = QStringLiteral("X");
    const QString proximo = sale::proximoTipoImpressao(contexto(), atual);
    if (proximo != atual)
        lblTipo->setText(proximo);
}

// Prints the payment of the difference only for print types F and M. F prints a fiscal coupon on
// the bematech model. M asks first, with No as the default, and then prints a receipt.
void C_Troca::imprimirPagamento(const contas::PagamentoCobranca &pago)
{
    shell::AppContext &ctx = contexto();
    const QString tipo = lblTipo->text();
    if (tipo != QLatin1String("F") && tipo != QLatin1String("M"))
        return;
    Result<std::optional<TrocaLida>> lida = lerTroca(*ctx.db, m_codigo);
    // When the saved exchange cannot be read back, nothing is printed and nothing is shown.
    if (!lida || !*lida)
        return;
    PagamentoTroca t;
    t.codigo = m_codigo;
    t.levados = (*lida)->levados;
    t.devolvido = (*lida)->totalDevolvido;
    t.pagamento = pago;
    // The operator is printed as "code-abbreviation" from the seller fields.
    t.operador = txtVendedor->text() + QStringLiteral("-") + lblVendedor->text();
    const data::Configuracao &config = ctx.sessao->config;
    if (tipo == QLatin1String("F")) {
        // Only the Bematech printer has this coupon.
        if (!ctx.fiscal || config.modeloFiscal() != QLatin1String("bematech"))
            return;
        Result<CupomTrocaImpresso> cupom = imprimirCupomTroca(*ctx.db, *ctx.fiscal, t);
        if (!cupom) {
            ctx.prompter->error(cupom.message(), kAviso);
            return;
        }
        for (const QString &aviso : cupom->avisos)
            ctx.prompter->warn(aviso, kAviso);
        return;
    }
    if (ctx.prompter->ask(
            Message{kImprimirRecebimento, kProductName, Icon::Question, Buttons::YesNo, Answer::No, Answer::No})
        != Answer::Yes)
        return;
    if (Status s = imprimirRecebimentoTroca(*ctx.settings, t, ctx.sessao->colunasCupom, config.Saltos()); !s)
        ctx.prompter->error(s.message(), kAviso);
}

// The difference is negative here, so it is negated: -20,00 prints a contra vale of 20,00. The
// injected printer is used when one is set.
void C_Troca::imprimirVale()
{
    const QString operador = txtVendedor->text() + QStringLiteral("-") + lblVendedor->text();
    const Status s = m_servicos.imprimirContraVale
        ? m_servicos.imprimirContraVale(-diferenca(), operador)
        : imprimirContraVale(*contexto().settings, -diferenca(), operador, contexto().clock->now(),
                             int(contexto().sessao->config.inteiro(QStringLiteral("Saltos"))));
    if (!s)
        contexto().prompter->error(s.message(), kAviso);
}

void C_Troca::imprimirComprovante()
{
    if (m_codigo <= 0)
        return;
    Result<std::optional<TrocaLida>> t = lerTroca(*contexto().db, m_codigo);
    // A read error becomes the status; a missing exchange leaves success, so nothing is printed
    // and nothing is reported.
    Status s = t ? success() : Status(t.error());
    if (t && *t)
        s = imprimirComprovanteTroca(*contexto().settings, **t, txtNome_Cliente->text(), casasQtde(),
                                     contexto().clock->now(),
                                     int(contexto().sessao->config.inteiro(QStringLiteral("Saltos"))));
    if (!s)
        contexto().prompter->error(s.message(), kAviso);
}

// Reopens a saved open exchange for editing and keeps Finalizar off until it is saved again.
void C_Troca::alterar()
{
    if (!emAberto())
        return;
    Habilita(true);
    cmdFinalizar->setEnabled(false);
    m_grades[1].txtProduto->setFocus();
}

void C_Troca::excluir()
{
    // Only an open exchange can be deleted, and only after confirmation.
    if (!emAberto() || !contexto().prompter->confirm(kExcluir, kAviso))
        return;
    if (Status s = excluirTroca(*contexto().db, m_codigo, contexto().clock->now()); !s) {
        contexto().prompter->warn(s.message(), kAviso);
        return;
    }
    // After deletion the screen returns to a blank new exchange ready for editing.
    txtCodigo->clear();
    Limpa_Campo();
    Habilita(true);
    txtCodigo->setFocus();
}

// --- keys -------------------------------------------------------------------

bool C_Troca::teclaPressionada(QKeyEvent *event)
{
    // F7 and F6 are taken only without modifiers; every other key goes to the base screen.
    if (event->key() == Qt::Key_F7 && event->modifiers() == Qt::NoModifier) {
        produtosDaVenda();
        return true;
    }
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        alternarTipo();
        return true;
    }
    return Tela::teclaPressionada(event);
}

bool C_Troca::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the code field of an unfinished exchange asks first; a new
    // exchange starts from a clean screen.
    if (watched == txtCodigo && event->type() == QEvent::FocusIn && m_codigo > 0) {
        // When the user declines, focus is sent back to Finalizar on the next event-loop pass
        // rather than inside this focus event; returning false still delivers the event.
        if (emAberto() && !contexto().prompter->confirm(kLimparSemFinalizar, kAviso)) {
            QTimer::singleShot(0, cmdFinalizar, [this] { cmdFinalizar->setFocus(); });
            return false;
        }
        // A closed exchange, or an open one the user agreed to drop, is cleared for a new entry.
        Limpa_Campo();
        Habilita(true);
        txtCodigo->clear();
    }
    for (int i = 0; i < 2; ++i) {
        Grade &g = m_grades[i];
        // Leaving the price forward (Enter, Tab) enters the line.
        if (watched == g.txtUnitario && event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason && g.produto)
            QTimer::singleShot(0, this, [this, i] { adicionarLinha(i); });
        // Focusing the product field with no product selected resets the quantity and prices of
        // the entry row.
        if (watched == g.txtProduto && event->type() == QEvent::FocusIn && !g.produto) {
            g.txtQtde->setText(QStringLiteral("1"));
            g.txtUnitario->setText(QStringLiteral("0,00"));
            g.txtTotal->setText(QStringLiteral("0,00"));
        }
    }
    return Tela::eventFilter(watched, event);
}

void C_Troca::showEvent(QShowEvent *event)
{
    Tela::showEvent(event);
    // The screen's set-up disabled "&Gravar": a new exchange starts editable.
    if (!m_mostrada) {
        m_mostrada = true;
        // Runs only on the first show: code zero means editing, and an exchange already loaded
        // stays read-only.
        Habilita(m_codigo == 0);
    }
}

bool C_Troca::podeFechar()
{
    // Closing while an exchange is open asks first; declining keeps the screen and focuses
    // Finalizar.
    if (emAberto() && !contexto().prompter->confirm(kSairSemFinalizar, kAviso)) {
        cmdFinalizar->setFocus();
        return false;
    }
    return true;
}

} // namespace pdv::trocas
