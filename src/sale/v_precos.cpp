/*
 * Builds the price-lookup screen. A product typed, searched for or read by the code reader is
 * looked up through m_service and shown with its prices, details, stock, a drawn label and the
 * other sizes of the same article. m_codigoMostrado holds the code on display: limpar empties it,
 * mostrar sets it, a focus loss skips the lookup while the field still holds it, and F5 hands it
 * to the abrirVenda callback to start a sale, closing the screen on success. The constructor
 * decides once, from the configuration, which price and stock labels show.
 */
#include "sale/v_precos.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "sale/leitorcodigo.h"
#include "sale/precosetiqueta.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::sale {

namespace {

// Without a session, one shared empty configuration is returned, so callers still get a reference
// they can read.
const data::Configuracao &configOf(const shell::AppContext &ctx)
{
    static const data::Configuracao vazia;
    return ctx.sessao ? ctx.sessao->config : vazia;
}

} // namespace

V_Precos::V_Precos(shell::AppContext &ctx, AbrirVenda abrirVenda, LeitorCodigo *leitor, QWidget *parent)
    : shell::Tela(ctx, QStringLiteral("V_Precos"), QStringLiteral("Vendas - Consulta de Preços"), parent),
      m_service(*ctx.db, configOf(ctx), ctx.servidor), m_abrirVenda(std::move(abrirVenda))
{
    auto *frame = new QWidget(this);
    frame->setObjectName(shell::kMolduraPrincipal);
    m_produto = new QLineEdit(frame);
    m_produto->setObjectName(QStringLiteral("txtProduto"));
    m_produto->setMaxLength(15);
    m_codigo = ui::rotulo(frame, "lblCodigo");
    m_nome = ui::rotulo(frame, "lblNome");
    m_tituloPreco = ui::rotulo(frame, "lblTituloPreco", QStringLiteral("Preço de Venda"));
    m_preco = ui::rotulo(frame, "lblPreco");
    m_oferta = ui::rotulo(frame, "lblOferta");
    m_tituloVista = ui::rotulo(frame, "lblTituloVista", QStringLiteral("Preço à Vista"));
    m_vista = ui::rotulo(frame, "lblPrecoVista");
    m_marca = ui::rotulo(frame, "lblMarca");
    m_cor = ui::rotulo(frame, "lblCor");
    m_linha = ui::rotulo(frame, "lblLinha");
    m_tamanho = ui::rotulo(frame, "lblTamanho");
    m_referencia = ui::rotulo(frame, "lblReferencia");
    m_tituloEstoque = ui::rotulo(frame, "lblTituloEstoque", QStringLiteral("Estoque"));
    m_estoque = ui::rotulo(frame, "lblEstoque");
    m_etiqueta = ui::rotulo(frame, "picEtiqueta");
    m_etiqueta->setMinimumSize(320, 150);
    m_tituloTamanhos = ui::rotulo(frame, "lblTamanhos", QStringLiteral("Produtos do mesmo tipo e tamanhos diferentes"));
    m_tamanhos = new QTableWidget(0, 4, frame);
    m_tamanhos->setObjectName(QStringLiteral("grdTamanhos"));
    m_tamanhos->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Tamanho"), QStringLiteral("Estoque")});
    // Each width is divided by 15 in integer division: 700 gives 46 pixels and 2500 gives 166.
    const int larguras[] = {700, 2500, 1500, 700};
    for (int i = 0; i < 4; ++i)
        m_tamanhos->setColumnWidth(i, larguras[i] / 15);
    m_tamanhos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tamanhos->verticalHeader()->hide();
    // The table takes no focus, so the keyboard stays with the product field.
    m_tamanhos->setFocusPolicy(Qt::NoFocus);

    auto *grid = new QGridLayout(frame);
    int row = 0;
    // Adds a title and a widget in the next grid row. A title widget passed in replaces the new
    // label, which lets the constructor rename or hide the price and stock titles later.
    auto linha = [&](const QString &titulo, QWidget *w, QWidget *titleWidget = nullptr) {
        grid->addWidget(titleWidget ? titleWidget : new QLabel(titulo, frame), row, 0);
        grid->addWidget(w, row++, 1);
    };
    linha(QStringLiteral("Produto:"), m_produto);
    linha(QStringLiteral("Código:"), m_codigo);
    linha(QStringLiteral("Nome:"), m_nome);
    linha({}, m_preco, m_tituloPreco);
    linha(QStringLiteral("Oferta:"), m_oferta);
    linha({}, m_vista, m_tituloVista);
    linha(QStringLiteral("Marca:"), m_marca);
    linha(QStringLiteral("Cor:"), m_cor);
    linha(QStringLiteral("Linha:"), m_linha);
    linha(QStringLiteral("Tamanho:"), m_tamanho);
    linha({}, m_referencia, new QLabel(frame));
    linha({}, m_estoque, m_tituloEstoque);
    // The label picture sits in a third column beside the first six rows. The sizes title and
    // table then span all three columns below the rows.
    grid->addWidget(m_etiqueta, 0, 2, 6, 1);
    grid->addWidget(m_tituloTamanhos, row++, 0, 1, 3);
    grid->addWidget(m_tamanhos, row++, 0, 1, 3);

    auto *dica = ui::rotulo(this, "lblDica", kDica);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(dica, 1);
    rodape->addWidget(cmdMenu());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(rodape);
    setToolTip(kDica);

    // A terminal with a cash-price discount shows the price above as the
    // credit price and the cash price beside it.
    const bool vista = m_service.descontoAVista() != 0;
    if (vista)
        m_tituloPreco->setText(QStringLiteral("Preço à Prazo"));
    m_tituloVista->setVisible(vista);
    m_vista->setVisible(vista);
    // Stock shows unless the setting reads "N" after trimming and upper-casing, so a missing or
    // empty setting shows it.
    const bool estoque =
        configOf(ctx).valor(QStringLiteral("Exibir_Estoque_Consulta")).trimmed().toUpper() != QLatin1String("N");
    m_tituloEstoque->setVisible(estoque);
    m_estoque->setVisible(estoque);
    m_tituloTamanhos->hide();
    m_tamanhos->hide();

    if (ctx.prompter) {
        search::CodeFieldOptions opcoes;
        // With a prompter present, typing a letter in the product field opens the product search.
        opcoes.abreCom = [](QChar c) { return c.isLetter(); };
        search::Pesquisar_Produto(m_produto, ambiente(), *ctx.prompter, opcoes);
    }
    // Enter shows the product; it does not move on.
    m_produto->setProperty(ui::kKeepEnter, true);
    m_produto->installEventFilter(this);
    // Reader codes are connected only when a reader is given and the reader connection setting is
    // "S".
    if (leitor && configOf(ctx).Conexao_Leitor() == QLatin1String("S"))
        connect(leitor, &LeitorCodigo::codigoLido, this, &V_Precos::codigoLido);
    resize(800, 560);
}

search::SearchEnvironment V_Precos::ambiente() const
{
    return search::ambientePesquisa(contexto());
}

void V_Precos::limpar()
{
    for (QLabel *l :
         {m_codigo, m_nome, m_preco, m_oferta, m_vista, m_marca, m_cor, m_linha, m_tamanho, m_referencia, m_estoque})
        l->clear();
    m_etiqueta->clear();
    m_tamanhos->setRowCount(0);
    m_tituloTamanhos->hide();
    m_tamanhos->hide();
    // Clearing the shown code makes the next focus loss look up the field again.
    m_codigoMostrado.clear();
}

void V_Precos::Procurar_Produto(const QString &texto)
{
    Prompter *prompter = contexto().prompter;
    Result<std::optional<ProdutoPreco>> found = m_service.Procurar_Produto(texto);
    // A lookup error is only reported; the screen keeps showing the previous product.
    if (!found) {
        if (prompter)
            prompter->error(found.message());
        return;
    }
    if (!found->has_value()) {
        limpar();
        if (prompter)
            prompter->inform(kNaoCadastrado);
        m_produto->setFocus();
        m_produto->selectAll();
        return;
    }
    mostrar(**found);
}

void V_Precos::mostrar(const ProdutoPreco &p)
{
    limpar();
    m_codigoMostrado = QString::number(p.codigo);
    m_codigo->setText(m_codigoMostrado);
    m_nome->setText(p.nome);
    m_preco->setText(m_service.textoPrecoVenda(p));
    m_oferta->setText(m_service.textoOferta(p));
    m_vista->setText(m_service.textoPrecoAVista(p));
    m_marca->setText(p.marca);
    m_cor->setText(p.cor);
    m_linha->setText(p.linha);
    m_tamanho->setText(p.tamanho);
    m_referencia->setText(QStringLiteral("Ref.: ") + p.referencia);
    // Stock is fetched only when the constructor left its label visible.
    if (m_estoque->isVisibleTo(this))
        m_estoque->setText(m_service.estoque(p.codigo));

    // The label prints the discount price when one is set, and the product price otherwise: a
    // discount price of 0 with a product price of 12.90 prints 12.90.
    const double precoEtiqueta = p.precoDesconto != 0 ? p.precoDesconto : p.precoProduto;
    m_etiqueta->setPixmap(QPixmap::fromImage(
        desenharEtiqueta(p.nome, textoEtiqueta(p.codigoBarra, p.codigo), ui::Formatar_Numero(precoEtiqueta, 2))));

    Result<QList<TamanhoArtigo>> outros = m_service.mesmoArtigo(p);
    // A failed or empty sizes lookup leaves the table hidden, as limpar left it.
    if (outros && !outros->isEmpty()) {
        m_tamanhos->setRowCount(int(outros->size()));
        for (int i = 0; i < outros->size(); ++i) {
            const TamanhoArtigo &t = outros->at(i);
            const QString cells[] = {QString::number(t.codigo), t.nome, t.tamanho, t.estoque};
            for (int j = 0; j < 4; ++j)
                m_tamanhos->setItem(i, j, new QTableWidgetItem(cells[j]));
        }
        m_tituloTamanhos->show();
        m_tamanhos->show();
    }
    // The field is rewritten with the shown code, which matches m_codigoMostrado, so leaving the
    // field does not search again.
    m_produto->setText(m_codigoMostrado);
    m_produto->setFocus();
    m_produto->selectAll();
}

void V_Precos::codigoLido(const QString &codigo)
{
    // Reads are ignored unless the product field has focus, so a scan made while another widget is
    // active is dropped.
    if (!m_produto->hasFocus())
        return;
    QString limpo = codigo;
    // The reader's line-end characters are removed before the code is searched.
    limpo.remove(QLatin1Char('\r'));
    limpo.remove(QLatin1Char('\n'));
    m_produto->setText(limpo.trimmed());
    Procurar_Produto(m_produto->text());
}

void V_Precos::usarNaVenda()
{
    shell::AppContext &ctx = contexto();
    // The cash must be open as reported by the caixaAberto hook; a missing hook counts as closed.
    const bool caixa = ctx.hooks && ctx.hooks->caixaAberto && ctx.hooks->caixaAberto(ctx) != 0;
    if (!caixa) {
        if (ctx.prompter)
            ctx.prompter->error(QStringLiteral("Abra o Caixa!"));
        return;
    }
    // Nothing happens when no product is shown or no sale callback was given.
    if (m_codigoMostrado.isEmpty() || !m_abrirVenda)
        return;
    // The screen closes only when the callback reports that the sale was opened.
    if (m_abrirVenda(ctx, m_codigoMostrado))
        Fechar_Tela();
}

bool V_Precos::teclaPressionada(QKeyEvent *event)
{
    // Only plain F5 is handled here; other keys and F5 with a modifier go to the base screen.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        usarNaVenda();
        return true;
    }
    return shell::Tela::teclaPressionada(event);
}

bool V_Precos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_produto) {
        if (event->type() == QEvent::KeyPress) {
            auto *e = static_cast<QKeyEvent *>(event);
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
                if (!m_produto->text().trimmed().isEmpty())
                    Procurar_Produto(m_produto->text());
                // Enter is swallowed even when the field is blank, and in that case nothing is
                // searched.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const QString texto = m_produto->text().trimmed();
            // On focus loss a lookup runs only for new text while the screen is visible; the code
            // already shown is not searched again.
            if (!texto.isEmpty() && texto != m_codigoMostrado && isVisible())
                Procurar_Produto(texto);
        }
    }
    return shell::Tela::eventFilter(watched, event);
}

void registrarConsultaPrecos(shell::ScreenRegistry &registry, V_Precos::AbrirVenda abrirVenda,
                             std::shared_ptr<LeitorCodigo> leitor)
{
    // The factory keeps copies of abrirVenda and of the shared reader, and hands each new screen
    // the reader's raw pointer.
    registry.registrarTela(QStringLiteral("mnuV_Precos"),
                           [abrirVenda, leitor](shell::AppContext &ctx) -> shell::Tela * {
                               return new V_Precos(ctx, abrirVenda, leitor.get());
                           });
}

} // namespace pdv::sale
