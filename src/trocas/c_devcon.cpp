/*
 * Runs the consignment return dialog. A consignment number (sairCodigo) finds its customer and
 * chains to sairCliente, which clears the screen, reads the name and loads the consigned lines
 * (chamar). m_listas holds the consigned, returned and kept lines, and mostrar redraws the three
 * grids from them after each change. Lines move by double click (mover, voltar) or in part through
 * the entry rows (entrarLinha). concluir checks, writes everything through concluirConsignacao and
 * then adds the kept lines to the open sale. Reads and the write go through banco().
 */
#include "trocas/c_devcon.h"

#include "data/configuracao.h"
#include "data/database.h"
#include "data/sessao.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "sale/itementry.h"
#include "sale/venda.h"
#include "sale/vendatexto.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "trocas/impressaoconsignacao.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace pdv::trocas {

namespace {

const QString kAviso = QStringLiteral("Aviso");
// Column order shared by all three grids; mostrar builds each row's values in this same order, so
// both must change together. Colunas is the column count.
enum Coluna { Data, Referencia, Codigo, Produto, Qtde, Vendedor, Unitario, CodVendedor, Dev, Ven, Colunas };
// Grid indexes, which also index m_listas, m_sp and m_totais; grid g > 0 uses entry row
// m_entradas[g - 1].
enum Grade { Consignados, Devolvidos, Vendidos };

} // namespace

C_DevCon::C_DevCon(shell::AppContext &ctx, sale::Venda *venda, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_venda(venda)
{
    setObjectName(QStringLiteral("C_DevCon"));
    setWindowTitle(QStringLiteral("Devolução de Consignação"));
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    txtCodigo = ui::campo(this, QStringLiteral("txtCodigo"), 14);
    ui::Somente_Numeros(txtCodigo);
    txtCliente = ui::campo(this, QStringLiteral("txtCliente"), 14);
    ui::Somente_Numeros(txtCliente);
    lblCliente = ui::rotulo(this, QStringLiteral("lblCliente"));
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Código")));
    topo->addWidget(txtCodigo);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Cliente (F2)")));
    topo->addWidget(txtCliente);
    topo->addWidget(lblCliente, 1);
    raiz->addLayout(topo);

    const QStringList titulos = {QStringLiteral("Produtos consignados para o cliente"),
                                 QStringLiteral("Produtos que serão devolvidos pelo Cliente"),
                                 QStringLiteral("Produtos que serão vendidos para o Cliente")};
    const QStringList nomes = {QStringLiteral("Sp"), QStringLiteral("Sp2"), QStringLiteral("Sp3")};
    const QStringList totais = {QStringLiteral("lblTotal_Con"), QStringLiteral("lblTotal_Dev"),
                                QStringLiteral("lblTotal_Ven")};
    for (int g = 0; g < 3; ++g) {
        auto *caixa = new QGroupBox(titulos[g], this);
        auto *l = new QVBoxLayout(caixa);
        // Only the returned and kept grids get an entry row, its field names suffixed _0 and _1.
        if (g > 0) {
            Entrada &e = m_entradas[g - 1];
            const QString n = QStringLiteral("_") + QString::number(g - 1);
            auto *linha = new QHBoxLayout;
            e.txtProduto = ui::campo(this, QStringLiteral("txtProduto") + n, 13);
            e.txtVendedor = ui::campo(this, QStringLiteral("txtVendedor") + n, 13);
            e.txtQtde = ui::campo(this, QStringLiteral("txtQtde") + n, 16);
            ui::Filtrar_Valor(e.txtQtde);
            linha->addWidget(ui::rotulo(this, {}, QStringLiteral("Produto (F2)")));
            linha->addWidget(e.txtProduto);
            linha->addWidget(ui::rotulo(this, {}, QStringLiteral("Vendedor (F2)")));
            linha->addWidget(e.txtVendedor);
            linha->addWidget(ui::rotulo(this, {}, QStringLiteral("Quantidade")));
            linha->addWidget(e.txtQtde);
            l->addLayout(linha);
            // Lets eventFilter see the quantity field lose focus, which is what moves the typed
            // quantity.
            e.txtQtde->installEventFilter(this);
            search::Pesquisar_Produto(e.txtProduto, search::ambientePesquisa(ctx), *ctx.prompter);
        }
        m_sp[g] = new QTableWidget(0, Colunas, this);
        m_sp[g]->setObjectName(nomes[g]);
        m_sp[g]->setHorizontalHeaderLabels(
            {QStringLiteral("Data"), QStringLiteral("Referência"), QStringLiteral("Código"), QStringLiteral("Produto"),
             QStringLiteral("Qtde."), QStringLiteral("Vendedor"), QStringLiteral("Unitário"),
             QStringLiteral("Cód Vendedor"), QStringLiteral("Dev."), QStringLiteral("Ven.")});
        // CodVendedor is always hidden; Dev and Ven show only in the consigned grid, the one place
        // where double clicking them moves a line.
        m_sp[g]->setColumnHidden(CodVendedor, true);
        m_sp[g]->setColumnHidden(Dev, g > 0);
        m_sp[g]->setColumnHidden(Ven, g > 0);
        m_sp[g]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_sp[g]->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_sp[g]->verticalHeader()->hide();
        l->addWidget(m_sp[g]);
        m_totais[g] = ui::rotulo(this, totais[g], QStringLiteral("Total: 0"));
        l->addWidget(m_totais[g]);
        raiz->addWidget(caixa);
        connect(m_sp[g], &QTableWidget::cellDoubleClicked, this, [this, g](int linha, int coluna) {
            // In the returned or kept grid any cell sends the whole line back to the consigned
            // grid; in the consigned grid only the Dev and Ven columns act.
            if (g != Consignados)
                voltar(g, linha);
            else if (coluna == Dev)
                mover(Devolvidos, linha);
            else if (coluna == Ven)
                mover(Vendidos, linha);
        });
    }
    raiz->addWidget(ui::rotulo(this, {},
                               QStringLiteral("Duplo clique na coluna 'Dev' para passar o produto para a grade de "
                                              "Devolução ou na coluna 'Ven' para a grade de Venda")));
    auto *botoes = new QHBoxLayout;
    auto *cmdImprimir =
        ui::botao(this, QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir Produtos Consignados"));
    auto *cmdOK = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("F5 - &Concluir"));
    auto *cmdMenu = ui::botao(this, QStringLiteral("cmdMenu"), QStringLiteral("ESC - &Cancelar"));
    for (QPushButton *b : {cmdImprimir, cmdOK, cmdMenu}) {
        // Not auto-default, so Enter does not press one of these buttons as the dialog's default
        // button.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(cmdImprimir, &QPushButton::clicked, this, &C_DevCon::imprimirConsignados);
    connect(cmdOK, &QPushButton::clicked, this, &C_DevCon::concluir);
    connect(cmdMenu, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtCodigo, &QLineEdit::editingFinished, this, &C_DevCon::sairCodigo);
    connect(txtCliente, &QLineEdit::editingFinished, this, &C_DevCon::sairCliente);
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(ctx), *ctx.prompter);
    ui::Enter_Como_Tab(this);
    resize(900, 700);
    // In router mode the screen opens its own back-office connection; a failure is kept in
    // m_erroServidor and reported once the dialog shows.
    if (ctx.sessao->config.sim(QStringLiteral("Roteador"))) {
        Result<std::unique_ptr<data::Database>> servidor = data::Database::open(ctx.servidor);
        if (servidor)
            m_servidor = std::move(*servidor);
        else
            m_erroServidor = erroServidor(ctx.servidor.location, servidor.message());
    }
}

data::Database &C_DevCon::banco() const
{
    return m_servidor ? *m_servidor : *m_ctx.db;
}

void C_DevCon::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_erroServidor.isEmpty())
        return;
    // exchange empties the message so a later show does not report it again; the zero-delay call
    // lets the dialog finish showing before it is rejected.
    const QString erro = std::exchange(m_erroServidor, QString());
    QTimer::singleShot(0, this, [this, erro] {
        m_ctx.prompter->error(erro);
        reject();
    });
}

// The list behind grid `grade` (Consignados, Devolvidos or Vendidos).
QList<LinhaConsignada> &C_DevCon::lista(int grade)
{
    return m_listas[grade];
}

// Empties the three lists and the read lines, forgets the customer and resets both entry rows to
// quantity 1 before redrawing; txtCodigo and m_sequencial are left as they are.
void C_DevCon::limpar()
{
    for (auto &l : m_listas)
        l.clear();
    m_lidas.clear();
    m_cliente = 0;
    lblCliente->clear();
    for (Entrada &e : m_entradas) {
        e.txtProduto->clear();
        e.txtVendedor->clear();
        e.txtQtde->setText(QStringLiteral("1"));
    }
    mostrar();
}

void C_DevCon::sairCodigo()
{
    // An empty field gives 0: the consignment is forgotten and nothing is looked up.
    const qint64 numero = txtCodigo->text().trimmed().toLongLong();
    if (numero <= 0) {
        m_sequencial = 0;
        return;
    }
    Result<QVariant> cliente =
        banco().scalar(QStringLiteral("SELECT Cliente FROM Consignacao WHERE Sequencial = ?"), {numero});
    if (!cliente || cliente->isNull()) {
        // A failed query shows its own message; a missing row or null customer shows
        // kNaoCadastrada.
        m_ctx.prompter->warn(cliente ? kNaoCadastrada : cliente.message(), kAviso);
        txtCodigo->clear();
        txtCodigo->setFocus();
        return;
    }
    m_sequencial = numero;
    txtCliente->setText(QString::number(cliente->toLongLong()));
    sairCliente();
}

void C_DevCon::sairCliente()
{
    const qint64 cliente = txtCliente->text().trimmed().toLongLong();
    // Leaving the field with the customer already loaded keeps the lines moved so far; any other
    // value starts over through limpar.
    if (cliente == m_cliente && cliente > 0)
        return;
    limpar();
    if (cliente <= 0) {
        txtCliente->clear();
        return;
    }
    Result<QVariant> nome = banco().scalar(QStringLiteral("SELECT Nome FROM Cliente WHERE Codigo = ?"), {cliente});
    if (!nome || nome->isNull()) {
        m_ctx.prompter->warn(nome ? QStringLiteral("Cliente não encontrado !!!") : nome.message(), kAviso);
        txtCliente->clear();
        txtCliente->setFocus();
        return;
    }
    m_cliente = cliente;
    lblCliente->setText(nome->toString());
    chamar();
}

void C_DevCon::chamar()
{
    // Rereads the field, so m_sequencial is 0 when txtCodigo is empty.
    m_sequencial = txtCodigo->text().trimmed().toLongLong();
    Result<QList<LinhaConsignada>> linhas = consignadosDoCliente(banco(), m_cliente, m_sequencial);
    // Nothing consigned, or a failed read, undoes the customer so the screen stays empty.
    if (!linhas || linhas->isEmpty()) {
        m_ctx.prompter->warn(linhas ? kSemConsignados : linhas.message(), kAviso);
        m_cliente = 0;
        txtCliente->clear();
        lblCliente->clear();
        txtCliente->setFocus();
        return;
    }
    // m_lidas keeps the lines as first read and goes unchanged to concluirConsignacao beside the
    // three edited lists.
    m_lidas = *linhas;
    m_listas[Consignados] = *linhas;
    mostrar();
}

void C_DevCon::mostrar()
{
    // Quantities use the configured decimals (3 when the setting is absent); prices always use 2.
    const int casas = int(m_ctx.sessao->config.inteiro(QStringLiteral("Casas_Decimais_Qtde"), 3));
    for (int g = 0; g < 3; ++g) {
        const QList<LinhaConsignada> &l = m_listas[g];
        m_sp[g]->setRowCount(int(l.size()));
        for (int r = 0; r < l.size(); ++r) {
            const LinhaConsignada &x = l[r];
            const QStringList v = {x.data.toString(QStringLiteral("dd/MM/yyyy")),
                                   x.referencia,
                                   QString::number(x.produto),
                                   x.nome,
                                   ui::Formatar_Numero(x.qtde, casas),
                                   x.nomeVendedor,
                                   ui::Formatar_Numero(x.unitario, 2),
                                   QString::number(x.vendedor),
                                   QString(),
                                   QString()};
            // Rows are rebuilt from the list each time, so grid row r is always list entry r,
            // which mover and voltar rely on.
            for (int c = 0; c < Colunas; ++c)
                m_sp[g]->setItem(r, c, new QTableWidgetItem(v[c]));
        }
        // Counts lines, not units: two lines of 3 units each show "Total: 2".
        m_totais[g]->setText(QStringLiteral("Total: ") + QString::number(l.size()));
    }
}

void C_DevCon::mover(int destino, int linhaSp)
{
    // A row index outside the consigned list does nothing.
    if (linhaSp < 0 || linhaSp >= m_listas[Consignados].size())
        return;
    const LinhaConsignada l = m_listas[Consignados][linhaSp];
    // The whole line, exactly that one (its price and consignment).
    QList<LinhaConsignada> so{l};
    QList<LinhaConsignada> &alvo = m_listas[destino];
    if (Status s = moverConsignado(so, alvo, l.produto, l.vendedor, l.qtde, l.unitario); !s) {
        m_ctx.prompter->warn(s.message(), kAviso);
        return;
    }
    m_listas[Consignados].removeAt(linhaSp);
    mostrar();
}

void C_DevCon::voltar(int origem, int linha)
{
    // Moves the line from the returned or kept list back into the consigned list, then redraws all
    // grids.
    voltarConsignado(m_listas[origem], linha, m_listas[Consignados]);
    mostrar();
}

void C_DevCon::entrarLinha(int destino)
{
    // destino is Devolvidos (1) or Vendidos (2), so its entry row is m_entradas[destino - 1].
    Entrada &e = m_entradas[destino - 1];
    const qint64 produto = e.txtProduto->text().trimmed().toLongLong();
    const double qtde = ui::Valor_Numerico(e.txtQtde->text());
    // An empty product or a zero quantity is ignored without a message.
    if (produto <= 0 || qtde <= 0)
        return;
    qint64 vendedor = e.txtVendedor->text().trimmed().toLongLong();
    if (vendedor <= 0) {
        // One seller for every line of the product: that one.
        QSet<qint64> vendedores;
        for (const LinhaConsignada &l : m_listas[Consignados])
            if (l.produto == produto)
                vendedores << l.vendedor;
        if (vendedores.size() != 1) {
            m_ctx.prompter->warn(vendedores.isEmpty() ? QStringLiteral("Este produto não foi consignado!")
                                                      : QStringLiteral("Informe o Vendedor do Produto!"),
                                 kAviso);
            (vendedores.isEmpty() ? e.txtProduto : e.txtVendedor)->setFocus();
            return;
        }
        vendedor = *vendedores.begin();
    }
    // Unlike mover, the source is the whole consigned list and the quantity is the typed one, so
    // part of a line can move.
    if (Status s = moverConsignado(m_listas[Consignados], m_listas[destino], produto, vendedor, qtde); !s) {
        m_ctx.prompter->warn(s.message(), kAviso);
        e.txtQtde->setFocus();
        return;
    }
    // On success the row is reset for the next product.
    e.txtProduto->clear();
    e.txtVendedor->clear();
    e.txtQtde->setText(QStringLiteral("1"));
    mostrar();
    e.txtProduto->setFocus();
}

// Adds each kept line to the sale as an imported item and stops at the first one the sale refuses;
// true only when every line entered. Unit and tax rate come from the terminal's database, not
// banco(); a product not found there leaves them empty.
bool C_DevCon::venderNaTela()
{
    sale::Venda &v = *m_venda;
    for (const LinhaConsignada &l : m_listas[Vendidos]) {
        Result<data::Rows> p = m_ctx.db->select(
            QStringLiteral("SELECT Unidade, Taxa_Tributaria FROM Produto WHERE Codigo = ?"), {l.produto});
        sale::ItemTexto item;
        item.produto = l.produto;
        item.nome = l.nome;
        item.quantidade = l.qtde;
        item.unitario = l.unitario;
        if (p && p->next()) {
            item.unidade = p->text(0);
            item.taxa = p->text(1);
        }
        // A line with no price asks for one; a cancelled or non-positive answer becomes 0.01, so
        // no item enters at zero.
        if (ui::Valor_Numerico(item.unitario) <= 0) {
            const std::optional<QString> preco = m_ctx.prompter->askText(
                QStringLiteral("Informe o Preço Unitário para o produto ") + l.nome + QStringLiteral(":"),
                QStringLiteral("Consignação"), QString());
            item.unitario = preco ? ui::Valor_Numerico(*preco) : 0;
            if (item.unitario <= 0)
                item.unitario = 0.01;
        }
        bool entrou = false;
        // agir runs the callback on the sale's item entry; entrou records whether the item was
        // really added.
        v.agir([&](sale::EntradaItem &e) {
            // The line goes to its own seller's account.
            if (l.vendedor > 0) {
                e.campos().vendedor = QString::number(l.vendedor);
                e.campos().vendedorNome = l.nomeVendedor;
            }
            sale::Passo passo = e.adicionarImportado(item);
            entrou = passo.adicionado;
            return passo;
        });
        if (!entrou)
            return false;
    }
    return true;
}

void C_DevCon::imprimirConsignados()
{
    // Needs a loaded customer and printer settings; otherwise nothing happens.
    if (m_cliente <= 0 || !m_ctx.settings)
        return;
    const data::Configuracao &config = m_ctx.sessao->config;
    DadosImpressaoConsignacao d;
    d.numero = m_sequencial;
    d.cliente = m_cliente;
    d.nome = lblCliente->text();
    // Address and phone are filled only when the customer record can be read; a failed read still
    // prints without them.
    Result<std::optional<ClienteConsignacao>> cliente = lerClienteConsignacao(banco(), m_cliente, false);
    if (cliente && *cliente) {
        d.endereco = (*cliente)->endereco;
        d.fone = (*cliente)->fone;
    }
    d.vendedor = m_ctx.sessao->operador + QStringLiteral(" - ") + m_ctx.sessao->abreviacao;
    d.texto = config.valor(QStringLiteral("Texto_Consignacao"));
    d.cabecalho = cabecalhoConsignacao(*m_ctx.settings);
    // Only the lines still consigned are printed, not those moved to the returned or kept grids.
    for (const LinhaConsignada &l : m_listas[Consignados])
        d.itens << ItemImpresso{l.produto, l.nome, l.referencia, l.qtde, l.unitario, l.marca, l.cor, l.tamanho};
    d.modoRoupas = config.valor(QStringLiteral("Modo_Funcionamento")).trimmed() == QLatin1String("1");
    d.agora = m_ctx.clock->now();
    if (Status s = trocas::imprimirConsignados(*m_ctx.settings, *m_ctx.waiter, d, config.Saltos()); !s)
        m_ctx.prompter->error(s.message());
}

// Order: customer and product checks, sale checks, confirmation, optional print, the write, then
// the sale.
void C_DevCon::concluir()
{
    if (m_cliente <= 0) {
        m_ctx.prompter->warn(kInformeCliente, kAviso);
        txtCliente->setFocus();
        return;
    }
    if (m_listas[Devolvidos].isEmpty() && m_listas[Vendidos].isEmpty()) {
        m_ctx.prompter->warn(kInformeProduto, kAviso);
        return;
    }
    // Kept goods become the sale on screen: a sale under way is finished or
    // cancelled first, never dropped by this screen.
    if (!m_listas[Vendidos].isEmpty()) {
        if (!m_venda) {
            m_ctx.prompter->warn(kSemVenda, kAviso);
            return;
        }
        // A sale under way or with a positive total blocks concluding with kept goods.
        if (m_venda->vendaEmAndamento() || m_venda->totalVenda() > 0) {
            m_ctx.prompter->warn(kTermineVenda, kAviso);
            return;
        }
    }
    if (!m_ctx.prompter->confirm(kConcluir))
        return;
    // Printing what stays consigned is offered only when something stays, defaults to No, and
    // happens before the write.
    if (!m_listas[Consignados].isEmpty()
        && m_ctx.prompter->ask(
               Message{kImprimirRestantes, kProductName, Icon::Question, Buttons::YesNo, Answer::No, Answer::No})
            == Answer::Yes)
        imprimirConsignados();
    ConclusaoConsignacao c;
    c.cliente = m_cliente;
    c.sequencial = m_sequencial;
    c.lidas = m_lidas;
    c.devolvidas = m_listas[Devolvidos];
    c.vendidas = m_listas[Vendidos];
    c.restantes = m_listas[Consignados];
    c.agora = m_ctx.clock->now();
    // On failure the dialog stays open with all lists intact, so the user can retry.
    if (Status s = concluirConsignacao(banco(), c); !s) {
        m_ctx.prompter->warn(s.message(), kAviso);
        return;
    }
    // The kept goods reach the sale only after the write succeeds; if some fail, the consignment
    // is already recorded, so the user is told to check the sale and the dialog still closes.
    if (!m_listas[Vendidos].isEmpty() && !venderNaTela())
        m_ctx.prompter->warn(QStringLiteral("Nem todos os produtos vendidos entraram na venda: confira a venda."),
                             kAviso);
    accept();
}

bool C_DevCon::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the quantity forward (Enter, Tab) moves it.
    for (int i = 0; i < 2; ++i) {
        // Only a focus loss with Tab reason counts, so clicking elsewhere or Shift+Tab does not
        // move. The call is queued so the move runs after focus has left; entry row i feeds grid i
        // + 1.
        if (watched == m_entradas[i].txtQtde && event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason)
            QMetaObject::invokeMethod(
                this, [this, i] { entrarLinha(i + 1); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void C_DevCon::keyPressEvent(QKeyEvent *event)
{
    // F5 with no modifier concludes from any field; every other key, Escape included, goes to
    // QDialog.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        concluir();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pdv::trocas
