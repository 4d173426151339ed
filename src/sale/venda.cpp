/*
 * Runs the sale screen: seller, product, quantity, price, item total, factor, observation and an
 * on-screen coupon, all backed by an EntradaItem. Each action goes through agir. It copies the
 * widgets into the entry's CamposVenda (lerCampos), runs one entry step, and then aplicar redraws
 * every widget from CamposVenda (mostrar), shows the step's warnings, closes screens when the cash
 * register has closed, and moves focus. Keys are tried in order on the price list, the observation
 * frame, the ComandosVenda shortcuts and then the field handlers. Scanner codes are queued and
 * rung up only while the product field has focus. registrar and registrarVenda connect the serial
 * scanner hooks and the mnuVenda menu entry.
 */
#include "sale/venda.h"

#include "data/terminalsettings.h"
#include "documents/textprinter.h"
#include "sale/balancafilizola.h"
#include "sale/balancatoledo.h"
#include "sale/leitorcodigo.h"
#include "sale/listacupom.h"
#include "sale/textocupomrecibo.h"
#include "sale/vendacupom.h"
#include "search/p_procur.h"
#include "search/searchrequest.h"
#include "shell/mainwindow.h"
#include "shell/menumodel.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::sale {

namespace {

const QString kTituloAviso = QStringLiteral("Aviso");

// The keypad flag is ignored, so keypad Enter counts. Shift+Tab or Ctrl+Enter does not count,
// because any other modifier fails the test.
bool enter(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab) && m == Qt::NoModifier;
}

// The editor works with bare line feeds.
QString observacaoParaTela(QString t)
{
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Line ends are first made bare, so existing CRLFs are not doubled. For example "A\r\nB\nC"
// becomes "A\r\nB\r\nC".
QString observacaoDaTela(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// The specific bar code's sizes as stored now (they are read again when
// the screen opens).
void relerCodigoEspecifico(data::Database &db, int terminal, ItemConfig &cfg)
{
    Result<data::Rows> r =
        db.select(QStringLiteral("SELECT Cod_Barras_Especifico, Cod_Barras_Especifico_Tamanho,"
                                 " Cod_Barras_Especifico_Inicio_Codigo, Cod_Barras_Especifico_Tam_Cod_Interno"
                                 " FROM Configuracoes_PDV WHERE Numero_PDV = ?"),
                  {terminal});
    // If the query fails or finds no row for this terminal, cfg keeps the values loaded from the
    // session configuration.
    if (!r || !r->next())
        return;
    // The flag is on for "S", trimmed and in any case.
    cfg.codBarrasEspecifico = r->text(0).trimmed().toUpper() == QLatin1String("S");
    cfg.especificoTamanho = int(r->integer(1));
    cfg.especificoInicio = int(r->integer(2));
    cfg.especificoTamanhoCodigo = int(r->integer(3));
}

} // namespace

Venda::Venda(shell::AppContext &ctx, VendaServicos servicos, QWidget *parent)
    : shell::Tela(ctx, QStringLiteral("Venda"), QStringLiteral("Venda"), parent), m_servicos(std::move(servicos))
{
    data::Sessao &sessao = *ctx.sessao;
    ItemConfig cfg = ItemConfig::from(sessao.config);
    // The configuration is read first and the four bar-code fields are then overwritten from the
    // table.
    relerCodigoEspecifico(*ctx.db, sessao.terminal, cfg);

    // The receipt builder is chosen in this order: the one injected in servicos, then
    // TextoCupomRecibo when terminal settings exist, then TextoCupomPadrao.
    TextoCupom *texto = m_servicos.textoCupom;
    if (!texto && ctx.settings) {
        // The receipt builder of the printed documents: the on-screen coupon
        // is the receipt the text printer prints.
        auto recibo =
            std::make_unique<TextoCupomRecibo>(documents::CupomConfig::from(sessao.config, *ctx.settings), *ctx.clock);
        // m_recibo is a non-owning pointer kept so agir can ask faltouCabecalho; m_textoPadrao
        // owns the object.
        m_recibo = recibo.get();
        m_textoPadrao = std::move(recibo);
        texto = m_textoPadrao.get();
    }
    if (!texto) {
        LayoutCupom l;
        l.colunas = sessao.colunasCupom;
        l.casasQtde = cfg.casasQtde;
        l.casasValor = cfg.casasValor;
        l.precoAPrazo = sessao.config.sim(QStringLiteral("Usar_Preco_APrazo"));
        l.descontoAVista = cfg.descontoAVista;
        l.imprimirObservacao = sessao.config.sim(QStringLiteral("Imprimir_Observacao"));
        if (ctx.settings)
            l.arquivoCabecalho = ctx.settings->pathBanco() + QStringLiteral("imp_cabe.cfg");
        m_textoPadrao = std::make_unique<TextoCupomPadrao>(l, *ctx.clock);
        texto = m_textoPadrao.get();
    }

    EntradaServicos s;
    s.db = ctx.db;
    s.sessao = ctx.sessao;
    s.fiscal = m_servicos.fiscal ? m_servicos.fiscal : ctx.fiscal;
    s.textoCupom = texto;
    s.waiter = ctx.waiter;
    s.imprimirTicket = m_servicos.imprimirTicket;
    // The default ticket printer opens the sale port on every call. It writes the condensed
    // control before each line when one is set, and closes at the end. The first failing open,
    // control or line status is returned at once.
    if (!s.imprimirTicket && ctx.settings) {
        data::TerminalSettings *settings = ctx.settings;
        const QByteArray condensado = sessao.config.Condensado_Matricial.toLatin1();
        s.imprimirTicket = [settings, condensado](const QStringList &linhas) -> Status {
            auto impressora =
                documents::TextPrinter::open(*settings, settings->Porta_Impressao(data::TerminalSettings::Sale));
            if (!impressora)
                return impressora.error();
            for (const QString &linha : linhas) {
                if (!condensado.isEmpty())
                    if (Status st = (*impressora)->writeControl(condensado); !st)
                        return st;
                if (Status st = (*impressora)->line(linha); !st)
                    return st;
            }
            return (*impressora)->close();
        };
    }
    // A missing hook counts as an open cash register. ctx is captured by reference, so it must
    // outlive the entry.
    s.caixaAberto = [&ctx]() { return !ctx.hooks || !ctx.hooks->caixaAberto || ctx.hooks->caixaAberto(ctx) > 0; };
    s.balanca = balancaDaConfiguracao();
    m_entrada = std::make_unique<EntradaItem>(s, cfg);
    m_entrada->vendedorPadrao = sessao.operadorNumero;
    m_entrada->vendedorPadraoNome = sessao.abreviacao;

    registrarComandosItem(m_comandos);
    if (m_servicos.comandos)
        m_servicos.comandos(m_comandos);

    // The default document type is set only when no sale is in progress, so a resumed sale keeps
    // its type.
    if (!sessao.vendaEmAndamento)
        sessao.tipoDocumento = sessao.config.Alterar_Padrao();

    montar();
    // Scanner codes reach the screen only when a reader was given and Conexao_Leitor is "S".
    if (m_servicos.leitor && sessao.config.Conexao_Leitor() == QLatin1String("S")) {
        connect(m_servicos.leitor, &LeitorCodigo::codigoLido, this, &Venda::codigoLido);
        // Without a box: the cashier goes on typing codes, and sees why
        // scans no longer arrive.
        connect(m_servicos.leitor, &LeitorCodigo::leitorPerdido, this, [this](const QString &mensagem) {
            lblLeitor->setText(mensagem);
            lblLeitor->show();
        });
    }
}

Venda::~Venda() = default;

// An injected scale wins. Otherwise the configuration picks Toledo (which needs settings) or
// Filizola. The result is owned by m_balancaPadrao, or is nullptr when no scale is configured.
Balanca *Venda::balancaDaConfiguracao()
{
    if (m_servicos.balanca)
        return m_servicos.balanca;
    const ItemConfig cfg = ItemConfig::from(contexto().sessao->config);
    // The port is at least 1, and the answer limit is clamped to 100–10000 ms with 1000 as the
    // default. A setting of 50 becomes 100.
    if (cfg.balancaToledo() && contexto().settings) {
        // Toledo_Limite_Ms: how long the scale may take to answer.
        m_balancaPadrao = std::make_unique<BalancaToledo>(
            contexto().settings->serialDevice(qMax(1, cfg.portaToledo)),
            qBound(100, contexto().settings->number(QStringLiteral("Toledo_Limite_Ms"), 1000), 10000));
        return m_balancaPadrao.get();
    }
    if (cfg.balancaFilizola()) {
        // Without an injected library, an owned emulator stands in for it. m_filizola is kept so
        // abrir and closeEvent can initialize and finish the scale.
        PcScale *lib = m_servicos.filizola;
        if (!lib) {
            auto emulador = std::make_unique<PcScaleEmulador>(
                contexto().settings ? PcScaleEmulador::fromSettings(*contexto().settings) : PcScaleEmulador());
            lib = emulador.get();
            m_filizolaPadrao = std::move(emulador);
        }
        auto f = std::make_unique<BalancaFilizola>(*lib, cfg.casasQtde);
        m_filizola = f.get();
        m_balancaPadrao = std::move(f);
        return m_balancaPadrao.get();
    }
    return nullptr;
}

void Venda::montar()
{
    const data::Configuracao &config = contexto().sessao->config;
    const ItemConfig &cfg = m_entrada->config();
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto *raiz = new QVBoxLayout(this);
    auto *principal = new QFrame(this);
    principal->setObjectName(shell::kMolduraPrincipal);
    raiz->addWidget(principal);
    auto *grade = new QGridLayout(principal);

    auto *tituloVendedor = ui::rotulo(principal, QStringLiteral("lblTituloVendedor"), QStringLiteral("Vendedor"));
    txtVendedor = ui::campo(principal, QStringLiteral("txtVendedor"), 13);
    lblVendedor = ui::rotulo(principal, QStringLiteral("lblVendedor"));
    grade->addWidget(tituloVendedor, 0, 0);
    grade->addWidget(txtVendedor, 0, 1);
    grade->addWidget(lblVendedor, 0, 2, 1, 2);
    // With pedirVendedorNao the seller row is hidden, and abrir puts first focus on the product.
    const bool semVendedor = cfg.pedirVendedorNao;
    for (QWidget *w : {static_cast<QWidget *>(tituloVendedor), static_cast<QWidget *>(txtVendedor),
                       static_cast<QWidget *>(lblVendedor)})
        w->setVisible(!semVendedor);

    grade->addWidget(ui::rotulo(principal, QStringLiteral("lblTituloProduto"), QStringLiteral("Produto")), 1, 0);
    txtProduto = ui::campo(principal, QStringLiteral("txtProduto"), 20);
    grade->addWidget(txtProduto, 1, 1);
    lblProduto = ui::rotulo(principal, QStringLiteral("lblProduto"));
    QFont grande = lblProduto->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    lblProduto->setFont(grande);
    grade->addWidget(lblProduto, 2, 0, 1, 4);
    lblCor = ui::rotulo(principal, QStringLiteral("lblCor"));
    lblCor->setVisible(cfg.mostrarCor);
    grade->addWidget(lblCor, 3, 0, 1, 4);

    grade->addWidget(ui::rotulo(principal, QStringLiteral("lblTituloQtde"), QStringLiteral("Quantidade")), 4, 0);
    lblQtde = ui::campo(principal, QStringLiteral("lblQtde"));
    grade->addWidget(lblQtde, 5, 0);
    grade->addWidget(ui::rotulo(principal, QStringLiteral("lblTituloUnitario"), QStringLiteral("Unitário")), 4, 1);
    txtUnitario = ui::campo(principal, QStringLiteral("txtUnitario"));
    grade->addWidget(txtUnitario, 5, 1);
    grade->addWidget(ui::rotulo(principal, QStringLiteral("lblTituloSubtotal"), QStringLiteral("Total do Item")), 4, 2);
    lblSubtotal = ui::campo(principal, QStringLiteral("lblSubtotal"));
    // The item total can be typed and focused only with digitarTotal; otherwise it is computed and
    // read-only.
    lblSubtotal->setReadOnly(!cfg.digitarTotal);
    lblSubtotal->setFocusPolicy(cfg.digitarTotal ? Qt::StrongFocus : Qt::NoFocus);
    grade->addWidget(lblSubtotal, 5, 2);
    // With zero quantity decimals, the quantity takes digits only.
    if (cfg.casasQtde == 0)
        ui::Somente_Numeros(lblQtde);
    else
        ui::Filtrar_Valor(lblQtde);
    ui::Filtrar_Valor(txtUnitario);
    ui::Filtrar_Valor(lblSubtotal);

    frmFator = new QFrame(principal);
    frmFator->setObjectName(QStringLiteral("frmFator"));
    auto *fator = new QHBoxLayout(frmFator);
    fator->addWidget(ui::rotulo(frmFator, QStringLiteral("lblTituloFator"), QStringLiteral("Fator")));
    txtFator = ui::campo(frmFator, QStringLiteral("txtFator"));
    ui::Filtrar_Valor(txtFator);
    fator->addWidget(txtFator);
    frmFator->hide();
    grade->addWidget(frmFator, 6, 0, 1, 2);

    lstPreco = new QListWidget(principal);
    lstPreco->setObjectName(QStringLiteral("lstPreco"));
    lstPreco->setFont(fixa);
    lstPreco->hide();
    grade->addWidget(lstPreco, 6, 2, 2, 2);

    frmObs = new QFrame(principal);
    frmObs->setObjectName(QStringLiteral("frmObs"));
    auto *obs = new QGridLayout(frmObs);
    obs->addWidget(ui::rotulo(frmObs, QStringLiteral("lblTituloCodPro"), QStringLiteral("Produto")), 0, 0);
    txtCodPro = ui::campo(frmObs, QStringLiteral("txtCodPro"), 20);
    obs->addWidget(txtCodPro, 0, 1);
    txtObservacao = new QPlainTextEdit(frmObs);
    txtObservacao->setObjectName(QStringLiteral("txtObservacao"));
    obs->addWidget(txtObservacao, 1, 0, 1, 2);
    frmObs->hide();
    grade->addWidget(frmObs, 7, 0, 1, 2);

    auto *cupomArea = new QWidget(principal);
    // The stack shows the logo while the coupon is empty and the list once it has lines; mostrar
    // switches between them.
    m_pilhaCupom = new QStackedLayout(cupomArea);
    imgLogotipo = ui::rotulo(cupomArea, QStringLiteral("imgLogotipo"));
    imgLogotipo->setAlignment(Qt::AlignCenter);
    // As wide as the receipt the list holds: the width its builder reads.
    const int colunasCupom =
        contexto().settings ? contexto().settings->couponColumns() : contexto().sessao->colunasCupom;
    lstCupom = new ListaCupom(colunasCupom, cupomArea);
    lstCupom->setObjectName(QStringLiteral("lstCupom"));
    lstCupom->setFont(fixa);
    lstCupom->setFocusPolicy(Qt::NoFocus);
    m_pilhaCupom->addWidget(imgLogotipo);
    m_pilhaCupom->addWidget(lstCupom);
    grade->addWidget(cupomArea, 0, 4, 8, 3);

    lblTotalTitulo = ui::rotulo(principal, QStringLiteral("lblTituloTotal"), QStringLiteral("Total do Cupom"));
    lblTotal = ui::rotulo(principal, QStringLiteral("lblTotal"));
    QFont total = lblTotal->font();
    total.setBold(true);
    total.setPointSizeF(total.pointSizeF() * 2);
    lblTotal->setFont(total);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(lblTotalTitulo, 8, 4);
    grade->addWidget(lblTotal, 9, 4, 1, 3);
    lblItens = ui::rotulo(principal, QStringLiteral("lblItens"), QStringLiteral("000"));
    grade->addWidget(lblItens, 8, 6);

    lblBloqueado = ui::rotulo(principal, QStringLiteral("lblBloqueado"),
                              QStringLiteral("Venda Bloqueada. Pressione \"N\" para Desbloquear"));
    lblBloqueado->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblBloqueado->hide();
    grade->addWidget(lblBloqueado, 8, 0, 1, 4);
    lblLeitor = ui::rotulo(principal, QStringLiteral("lblLeitor"));
    lblLeitor->setStyleSheet(QStringLiteral("color: red"));
    lblLeitor->hide();
    grade->addWidget(lblLeitor, 10, 0, 1, 7);

    lblTipo = ui::rotulo(principal, QStringLiteral("lblTipo"));
    lblTipo->setVisible(config.sim(QStringLiteral("Alterar_Impressora_Venda")));
    grade->addWidget(lblTipo, 9, 0);
    lblCaixa = ui::rotulo(principal, QStringLiteral("lblCaixa"));
    grade->addWidget(lblCaixa, 9, 1);
    lblUltima_Venda = ui::rotulo(principal, QStringLiteral("lblUltima_Venda"));
    grade->addWidget(lblUltima_Venda, 9, 2);
    lblDelivery = ui::rotulo(principal, QStringLiteral("lblDelivery"));
    lblDelivery->hide();
    grade->addWidget(lblDelivery, 9, 3, 1, 4);
    imgPropaganda = ui::rotulo(principal, QStringLiteral("imgPropaganda"));
    grade->addWidget(imgPropaganda, 10, 4, 1, 3);

    // The shortcut legend (Informativo_Venda).
    const QString espera = config.valor(QStringLiteral("Texto_Venda_Espera"));
    struct Atalho {
        const char *nome;
        QString texto;
        bool visivel;
    };
    // The F12 entry is shown when the fiscal printer may be changed or the current document type
    // is "F".
    const bool f12 = config.Alterar_Fiscal() || contexto().sessao->tipoDocumento == QLatin1String("F");
    const QList<Atalho> atalhos = {
        {"lblAtalhoHome", QStringLiteral("Home   - Produto Diversos"), true},
        {"lblAtalhoF3", QStringLiteral("F3   - Gravar ") + espera, true},
        {"lblAtalhoF5", QStringLiteral("F5   - Finalizar Venda"), true},
        {"lblAtalhoF8", QStringLiteral("F8   - Cancelar Item do Cupom"), true},
        {"lblAtalhoF9", QStringLiteral("F9   - Buscar ") + espera, true},
        {"lblAtalhoF10", QStringLiteral("F10 - Consignação"), config.sim(QStringLiteral("Usar_Consignacao"))},
        {"lblAtalhoF11", QStringLiteral("F11 - Cancelar Venda"), true},
        {"lblAtalhoF12", QStringLiteral("F12  - Reimprimir última venda no ECF"), f12},
        {"lblAtalhoOS", QStringLiteral("Shift + F6 - Importar OS"), config.sim(QStringLiteral("Importar_OS"))},
        {"lblAtalhoPet", QStringLiteral("Shift + F7 - Informar um Atendimento do Pet "),
         config.sim(QStringLiteral("Informar_Atendimento_PET"))},
        {"lblAtalhoRapida",
         QStringLiteral(
             "ALT+F6 (Dinheiro)   ALT+F7 (Cheque)   ALT+F9 (Cartão)   ALT+F10 (Ticket)   ALT+F11 (Crediário)"),
         config.sim(QStringLiteral("Venda_Rapida"))},
    };
    auto *legenda = new QVBoxLayout();
    const bool informativo = config.sim(QStringLiteral("Informativo_Venda"));
    // An entry shows only when Informativo_Venda is on and its own condition holds.
    for (const Atalho &a : atalhos) {
        QLabel *l = ui::rotulo(principal, QString::fromLatin1(a.nome), a.texto);
        l->setProperty(ui::kTag, QStringLiteral("atalho"));
        l->setVisible(informativo && a.visivel);
        legenda->addWidget(l);
        m_atalhos << l;
    }
    grade->addLayout(legenda, 10, 0, 1, 4);

    auto *botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(cmdMenu());
    raiz->addLayout(botoes);

    // The item total follows what is typed in the quantity and the price.
    auto subtotal = [this]() {
        lerCampos();
        m_entrada->atualizarSubtotal();
        lblSubtotal->setText(m_entrada->campos().subtotal);
    };
    connect(lblQtde, &QLineEdit::textEdited, this, subtotal);
    connect(txtUnitario, &QLineEdit::textEdited, this, subtotal);
    // The observation is forced to upper case. The signal blocker keeps setPlainText from calling
    // this handler again, and the cursor goes back to where it was, clamped to the old length.
    connect(txtObservacao, &QPlainTextEdit::textChanged, this, [this]() {
        const QString t = txtObservacao->toPlainText();
        if (t == t.toUpper())
            return;
        QTextCursor c = txtObservacao->textCursor();
        const int pos = c.position();
        QSignalBlocker bloqueio(txtObservacao);
        txtObservacao->setPlainText(t.toUpper());
        c = txtObservacao->textCursor();
        c.setPosition(qMin(pos, int(t.size())));
        txtObservacao->setTextCursor(c);
    });

    CamposVenda &c = m_entrada->campos();
    const data::Sessao &sessao = *contexto().sessao;
    // A logged operator with a positive number becomes the default seller.
    if (sessao.operadorNumero > 0) {
        c.vendedor = QString::number(sessao.operadorNumero);
        c.vendedorNome = sessao.abreviacao;
    }
    if (config.valor(QStringLiteral("Mostrar_Ultima_Venda")).trimmed().toUpper() != QLatin1String("N"))
        lblUltima_Venda->setText(QString::number(sessao.terminal) + QString::number(config.Ultima_Venda()));
    // The active cash register is shown when Multi_Caixa is set to anything other than "N".
    if (config.valor(QStringLiteral("Multi_Caixa")).trimmed().toUpper() != QLatin1String("N")
        && !config.valor(QStringLiteral("Multi_Caixa")).trimmed().isEmpty())
        lblCaixa->setText(QStringLiteral("Caixa Ativo: ") + sessao.abreviacao.toUpper());

    if (contexto().settings) {
        const QString logo = contexto().settings->pathBanco() + QStringLiteral("zelto.jpg");
        if (QFileInfo::exists(logo))
            imgLogotipo->setPixmap(QPixmap(logo));
        const QString propaganda = config.valor(QStringLiteral("Img_Propaganda"));
        if (!propaganda.isEmpty() && QFileInfo::exists(propaganda))
            imgPropaganda->setPixmap(QPixmap(propaganda));
    }
    imgPropaganda->setVisible(config.sim(QStringLiteral("Mostrar_Imagem_Venda")));
    resize(800, 600);
    // The widgets are filled from the entry's initial CamposVenda.
    mostrar();
}

void Venda::showEvent(QShowEvent *event)
{
    shell::Tela::showEvent(event);
    // abrir runs only on the first show, not each time the screen is shown again.
    if (m_aberta)
        return;
    m_aberta = true;
    abrir();
}

void Venda::abrir()
{
    shell::AppContext &ctx = contexto();
    if (ctx.janela) {
        // While the sale is open, the top bar is hidden and mnuC_DevCon is shown; closeEvent
        // undoes both.
        ctx.janela->setBarraSuperiorVisivel(false);
        if (ctx.janela->menus().existe(QStringLiteral("mnuC_DevCon")))
            ctx.janela->menus().setVisivel(QStringLiteral("mnuC_DevCon"), true);
    }
    if (m_filizola && !m_filizola->inicializar())
        ctx.prompter->error(QStringLiteral("Erro ao inicializar a filizola !"));
    // Until the timer below fires, usarProduto holds any product in m_produtoInicial instead of
    // ringing it up.
    m_focoInicialPendente = true;
    // The delayed step runs after the window has been shown. It raises and activates the window,
    // lets the commands run abrindo, sets the first focus, and then rings up any held product.
    QTimer::singleShot(10, this, [this]() {
        m_focoInicialPendente = false;
        if (QWidget *janela = window()) {
            janela->raise();
            janela->activateWindow();
        }
        m_comandos.abrindo(*this);
        focar(m_entrada->config().pedirVendedorNao ? Campo::Produto : Campo::Vendedor);
        if (!m_produtoInicial.isEmpty())
            passarProduto(std::exchange(m_produtoInicial, QString()));
    });
}

void Venda::usarProduto(const QString &codigo)
{
    if (m_focoInicialPendente)
        m_produtoInicial = codigo;
    else
        passarProduto(codigo);
}

void Venda::passarProduto(const QString &codigo)
{
    // A disabled product field ignores the code.
    if (!txtProduto->isEnabled())
        return;
    // Before the first item, a screen that asks for the seller runs the seller exit step first. If
    // the seller typed there has no name, the product is dropped.
    if (!m_entrada->config().pedirVendedorNao && !m_entrada->emAndamento()) {
        agir([](EntradaItem &e) { return e.sairVendedor(); });
        // An unknown default seller stays to be corrected; the product
        // waits for the cashier.
        if (!txtVendedor->text().trimmed().isEmpty() && lblVendedor->text().isEmpty())
            return;
    }
    txtProduto->setText(codigo);
    agir([](EntradaItem &e) { return e.sairProduto(); });
}

bool Venda::podeFechar()
{
    // Closing is refused while a sale is in progress.
    if (m_entrada->emAndamento()) {
        contexto().prompter->warn(QStringLiteral("Termine ou Cancele a venda antes de sair !!!"), kTituloAviso);
        return false;
    }
    return true;
}

void Venda::closeEvent(QCloseEvent *event)
{
    shell::Tela::closeEvent(event);
    // Nothing is undone if the base class or podeFechar refused the close.
    if (!event->isAccepted())
        return;
    if (m_filizola)
        m_filizola->finalizar();
    shell::AppContext &ctx = contexto();
    if (ctx.janela) {
        ctx.janela->setBarraSuperiorVisivel(true);
        if (ctx.janela->menus().existe(QStringLiteral("mnuC_DevCon")))
            ctx.janela->menus().setVisivel(QStringLiteral("mnuC_DevCon"), false);
    }
}

// --- state for the other steps --------------------------------------------

QString Venda::tabelaVenda() const
{
    return contexto().sessao->tabelaVenda;
}

QString Venda::tipoDocumento() const
{
    return contexto().sessao->tipoDocumento;
}

void Venda::setTipoDocumento(const QString &letra)
{
    contexto().sessao->tipoDocumento = letra;
    lblTipo->setText(letra);
}

qint64 Venda::vendedor() const
{
    // The seller is the numeric value of the seller field.
    return qint64(ui::Valor_Numerico(txtVendedor->text()));
}

void Venda::mostrarDelivery(const QString &nome)
{
    lblDelivery->setText(QStringLiteral("Delivery Ativado: ") + nome);
    lblDelivery->show();
}

bool Venda::deliveryAtivo() const
{
    // Delivery counts as active once mostrarDelivery has shown the label; nothing here hides it
    // again.
    return !lblDelivery->isHidden();
}

void Venda::novaVenda()
{
    agir([](EntradaItem &e) { return e.novaVenda(); });
}

Status Venda::Recalcular_Valor(int item)
{
    // Each of these wrappers runs one entry operation and then redraws the fields, returning the
    // entry's status unchanged.
    const Status s = m_entrada->recalcularValor(item);
    mostrar();
    return s;
}

Status Venda::Substituir_Preco_Cupom(qint64 produto, double unitario, double total)
{
    const Status s = m_entrada->substituirPrecoCupom(produto, unitario, total);
    mostrar();
    return s;
}

void Venda::Refazer_Titulo_Cupom()
{
    m_entrada->refazerTituloCupom();
    mostrar();
}

// --- fields <-> item entry -----------------------------------------------

void Venda::lerCampos()
{
    CamposVenda &c = m_entrada->campos();
    c.vendedor = txtVendedor->text();
    c.produto = txtProduto->text();
    c.quantidade = lblQtde->text();
    c.unitario = txtUnitario->text();
    c.subtotal = lblSubtotal->text();
    c.fator = txtFator->text();
    // The observation goes back to the entry with CRLF line ends.
    c.observacao = observacaoDaTela(txtObservacao->toPlainText());
}

void Venda::mostrar()
{
    const CamposVenda &c = m_entrada->campos();
    txtVendedor->setText(c.vendedor);
    lblVendedor->setText(c.vendedorNome);
    txtProduto->setText(c.produto);
    lblProduto->setText(c.nome);
    lblCor->setText(c.cor);
    lblQtde->setText(c.quantidade);
    txtUnitario->setText(c.unitario);
    txtUnitario->setReadOnly(c.unitarioTravado);
    lblSubtotal->setText(c.subtotal);
    lblTotal->setText(c.total);
    lblTotalTitulo->setText(c.legendaTotal);
    lblItens->setText(c.itens);
    txtFator->setText(c.fator);
    frmFator->setVisible(c.fatorVisivel);
    {
        // Signals are blocked so setting the text does not run the upper-case handler. The text is
        // set only when it differs, so the cursor is not reset on every redraw.
        QSignalBlocker bloqueio(txtObservacao);
        const QString obs = observacaoParaTela(c.observacao);
        if (txtObservacao->toPlainText() != obs)
            txtObservacao->setPlainText(obs);
    }
    frmObs->setVisible(c.observacaoVisivel);
    lblBloqueado->setVisible(c.bloqueadoVisivel);
    lblTipo->setText(contexto().sessao->tipoDocumento);

    // The coupon grows line by line; anything else is drawn again.
    bool prefixo = lstCupom->count() <= c.cupom.size();
    for (int i = 0; prefixo && i < lstCupom->count(); ++i)
        prefixo = lstCupom->item(i)->text() == c.cupom.at(i);
    if (!prefixo)
        lstCupom->clear();
    const int antes = lstCupom->count();
    for (int i = antes; i < c.cupom.size(); ++i)
        lstCupom->addItem(c.cupom.at(i));
    // The list scrolls only when lines were added.
    if (lstCupom->count() != antes)
        lstCupom->scrollToBottom();
    m_pilhaCupom->setCurrentWidget(c.cupom.isEmpty() ? static_cast<QWidget *>(imgLogotipo) : lstCupom);
}

void Venda::agir(const std::function<Passo(EntradaItem &)> &acao)
{
    lerCampos();
    // The coupon state is read before the step so the missing-header warning is raised only on the
    // step that adds the first coupon line.
    const bool semCupom = m_entrada->cupomVazio();
    Passo passo = acao(*m_entrada);
    if (semCupom && !m_entrada->cupomVazio() && m_recibo && m_recibo->faltouCabecalho())
        passo.avisos.prepend(Aviso{documents::kErroCabecalho, kProductName, Icon::Critical});
    aplicar(passo);
}

void Venda::aplicar(const Passo &passo)
{
    mostrar();
    for (const Aviso &a : passo.avisos)
        contexto().prompter->ask(Message{a.texto, a.titulo, a.icone, Buttons::Ok, Answer::Ok});
    // The close is deferred until the current key or signal handling returns. It closes every
    // screen of the main window, or only this one without a window, and focus is not moved.
    if (passo.caixaFechado) {
        QTimer::singleShot(0, this, [this]() {
            if (shell::MainWindow *janela = contexto().janela) {
                for (shell::Tela *t : janela->telas())
                    t->Fechar_Tela();
            } else {
                Fechar_Tela();
            }
        });
        return;
    }
    // A step asking to finish runs the F5 command as if the key had been pressed.
    if (passo.finalizar)
        m_comandos.executar(*this, Qt::Key_F5);
    focar(passo.foco);
}

void Venda::focarProduto()
{
    focar(Campo::Produto);
}

void Venda::focar(Campo campo)
{
    switch (campo) {
    case Campo::Nenhum:
        return;
    case Campo::Vendedor:
        ui::Dar_Foco(txtVendedor);
        txtVendedor->selectAll();
        return;
    case Campo::Produto:
        lstPreco->hide();
        ui::Dar_Foco(txtProduto);
        txtProduto->selectAll();
        return;
    case Campo::Quantidade: {
        ui::Dar_Foco(lblQtde);
        lblQtde->selectAll();
        // Entering the quantity runs its own entry step. Its warnings are shown here, but the
        // widgets are not redrawn, as they would be through aplicar.
        const Passo p = m_entrada->entrarQuantidade();
        for (const Aviso &a : p.avisos)
            contexto().prompter->ask(Message{a.texto, a.titulo, a.icone, Buttons::Ok, Answer::Ok});
        return;
    }
    case Campo::Unitario: {
        ui::Dar_Foco(txtUnitario);
        txtUnitario->selectAll();
        // Entering the price may ask to open the price list instead.
        const Passo p = m_entrada->entrarUnitario();
        if (p.foco == Campo::ListaPreco)
            focar(Campo::ListaPreco);
        return;
    }
    case Campo::Subtotal:
        ui::Dar_Foco(lblSubtotal);
        lblSubtotal->selectAll();
        return;
    case Campo::Fator:
        frmFator->show();
        ui::Dar_Foco(txtFator);
        txtFator->selectAll();
        return;
    case Campo::Observacao:
        frmObs->show();
        ui::Dar_Foco(txtObservacao);
        return;
    case Campo::CodPro:
        frmObs->show();
        ui::Dar_Foco(txtCodPro);
        return;
    case Campo::ListaPreco:
        lstPreco->clear();
        // The list is rebuilt from listaPrecoTextos each time, with the first row current.
        lstPreco->addItems(m_entrada->campos().listaPrecoTextos);
        lstPreco->show();
        lstPreco->setCurrentRow(0);
        lstPreco->setFocus();
        return;
    }
}

// --- keys ----------------------------------------------------------------

bool Venda::reservaTecla(const QKeyEvent *event) const
{
    return m_comandos.reserva(event);
}

bool Venda::teclaPressionada(QKeyEvent *event)
{
    QWidget *foco = QApplication::focusWidget();
    if (foco == lstPreco) {
        // Enter picks the current row and Escape passes -1. Both hide the list before the step, so
        // the step's focus lands elsewhere.
        if (enter(event)) {
            const int linha = lstPreco->currentRow();
            lstPreco->hide();
            agir([linha](EntradaItem &e) { return e.escolherPreco(linha); });
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            lstPreco->hide();
            agir([](EntradaItem &e) { return e.escolherPreco(-1); });
            return true;
        }
        return false; // the list's own movement keys
    }
    // Escape inside the observation frame closes it and returns to the product.
    if (event->key() == Qt::Key_Escape && frmObs->isVisible() && (foco == txtObservacao || foco == txtCodPro)) {
        m_entrada->campos().observacaoVisivel = false;
        frmObs->hide();
        focar(Campo::Produto);
        return true;
    }
    // Registered commands come before the field keys, so a command key is never seen by a field.
    if (m_comandos.executar(*this, event))
        return true;
    if (teclaCampo(event))
        return true;
    return shell::Tela::teclaPressionada(event);
}

bool Venda::teclaCampo(QKeyEvent *event)
{
    QWidget *foco = QApplication::focusWidget();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // F2 searches only from the product or seller field. An empty search result leaves the seller
    // unchanged; a chosen code runs the seller exit step.
    if (event->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
        if (foco == txtProduto) {
            procurarProduto(QString());
            return true;
        }
        if (foco == txtVendedor) {
            QString codigo;
            if (m_servicos.procurarVendedor) {
                codigo = m_servicos.procurarVendedor(this);
            } else {
                search::SearchEnvironment env{contexto().db, &contexto().sessao->config, contexto().servidor,
                                              contexto().sessao->terminal};
                search::P_Procur janela(env, search::sellerSearch(), *contexto().prompter, this);
                janela.exec();
                codigo = janela.Procura_Resultado();
            }
            if (!codigo.isEmpty()) {
                txtVendedor->setText(codigo);
                agir([](EntradaItem &e) { return e.sairVendedor(); });
            }
            return true;
        }
        return false;
    }
    if (foco == txtProduto)
        return teclaProduto(event);
    // A dot typed in the seller field is swallowed.
    if (foco == txtVendedor && event->text() == QLatin1String("."))
        return true;
    if (!enter(event))
        return false;
    if (foco == txtVendedor) {
        // Enter on an empty seller skips to the product without a lookup.
        if (txtVendedor->text().trimmed().isEmpty()) {
            focar(Campo::Produto);
            return true;
        }
        agir([](EntradaItem &e) { return e.sairVendedor(); });
    } else if (foco == lblQtde) {
        agir([](EntradaItem &e) { return e.sairQuantidade(); });
    } else if (foco == txtUnitario) {
        agir([](EntradaItem &e) { return e.sairUnitario(); });
    } else if (foco == lblSubtotal) {
        agir([](EntradaItem &e) { return e.sairSubtotal(); });
    } else if (foco == txtFator) {
        agir([](EntradaItem &e) { return e.sairFator(); });
    } else if (foco == txtCodPro) {
        // The field is cleared before the step. Focus is forced back to the observation
        // afterwards, overriding the focus the step chose.
        const QString codigo = txtCodPro->text();
        txtCodPro->clear();
        agir([codigo](EntradaItem &e) { return e.codigoObservacao(codigo); });
        focar(Campo::Observacao);
    } else if (foco == txtObservacao) {
        agir([](EntradaItem &e) { return e.sairObservacao(); });
    } else {
        return false;
    }
    return true;
}

bool Venda::teclaProduto(QKeyEvent *event)
{
    if (enter(event)) {
        // Enter on an empty product runs its own step, not a product lookup.
        if (txtProduto->text().trimmed().isEmpty())
            agir([](EntradaItem &e) { return e.enterProdutoVazio(); });
        else
            agir([](EntradaItem &e) { return e.sairProduto(); });
        return true;
    }
    const QString texto = event->text();
    // Only single printable characters without Ctrl go to the entry; other keys keep the line
    // edit's handling.
    if (texto.size() != 1 || !texto.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier))
        return false;
    lerCampos();
    // What is typed counts from the cursor on: a selected text is replaced.
    if (txtProduto->hasSelectedText())
        m_entrada->campos().produto =
            txtProduto->text().remove(txtProduto->selectionStart(), txtProduto->selectedText().size());
    // The entry may open the search with a text, take the key itself (the field is redrawn with
    // the cursor at the end), or give a substitute text inserted instead of the key. Otherwise the
    // line edit types the key normally.
    const TeclaProduto t = m_entrada->teclaProduto(texto.at(0));
    if (t.abrirBusca) {
        procurarProduto(t.textoBusca);
        return true;
    }
    if (t.consumida) {
        mostrar();
        txtProduto->end(false);
        return true;
    }
    if (!t.substituta.isEmpty()) {
        txtProduto->insert(t.substituta);
        return true;
    }
    return false;
}

void Venda::procurarProduto(const QString &inicial)
{
    QString codigo;
    if (m_servicos.procurarProduto) {
        codigo = m_servicos.procurarProduto(this, inicial);
    } else {
        data::Sessao &sessao = *contexto().sessao;
        Result<std::optional<search::SearchRequest>> pedido = search::productSearch(*contexto().db, sessao.config);
        // When no search request is returned, nothing opens and focus stays where it is; a failed
        // request shows its message.
        if (!pedido) {
            contexto().prompter->error(pedido.message());
            return;
        }
        if (!pedido->has_value())
            return;
        search::SearchEnvironment env{contexto().db, &sessao.config, contexto().servidor, sessao.terminal};
        search::P_Procur janela(env, **pedido, *contexto().prompter, this);
        janela.setTextoInicial(inicial);
        janela.exec();
        codigo = janela.Procura_Resultado();
    }
    // A cancelled search returns focus to the product.
    if (codigo.isEmpty()) {
        focar(Campo::Produto);
        return;
    }
    txtProduto->setText(codigo);
    agir([](EntradaItem &e) { return e.sairProduto(); });
}

// --- the scanner ---------------------------------------------------------

void Venda::codigoLido(const QString &codigo)
{
    // A new read hides the lost-scanner message. The code is queued and rung up on a later turn of
    // the event loop.
    lblLeitor->hide();
    m_leituras.enqueue(codigo);
    QTimer::singleShot(0, this, &Venda::processarLeituras);
}

void Venda::processarLeituras()
{
    // agir can show modal message boxes that run the event loop. A processarLeituras queued
    // meanwhile returns here, and the outer loop drains the queue.
    if (m_lendo)
        return;
    m_lendo = true;
    while (!m_leituras.isEmpty()) {
        const QString codigo = m_leituras.dequeue().trimmed();
        // A code read while the cashier is in another field is not rung up.
        if (QApplication::focusWidget() != txtProduto || codigo.isEmpty())
            continue;
        txtProduto->setText(codigo);
        agir([](EntradaItem &e) { return e.sairProduto(); });
    }
    m_lendo = false;
}

// --- the menu entry --------------------------------------------------------

std::shared_ptr<LeitorSerial> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks,
                                        std::function<void(ComandosVenda &)> comandos)
{
    (void)ctx;
    // One reader is shared by the open and close hooks and by every sale screen. It is returned so
    // the caller keeps it alive, and it opens at 9600 baud.
    auto leitor = std::make_shared<LeitorSerial>();
    hooks.abrirLeitor = [leitor](shell::AppContext &c, int porta) -> Status {
        if (!c.settings)
            return Error::of(QStringLiteral("Sem configuração do terminal"));
        return leitor->abrir(c.settings->serialDevice(porta), 9600);
    };
    hooks.fecharLeitor = [leitor](shell::AppContext &) { leitor->fechar(); };
    registrarVenda(telas, [leitor, comandos](shell::AppContext &c) {
        VendaServicos s;
        s.fiscal = c.fiscal;
        s.leitor = leitor.get();
        s.comandos = comandos;
        return s;
    });
    return leitor;
}

void registrarVenda(shell::ScreenRegistry &telas, std::function<VendaServicos(shell::AppContext &)> servicos)
{
    telas.registrarAcao(QStringLiteral("mnuVenda"), [servicos](shell::AppContext &ctx) {
        // The menu entry needs a hook reporting an open cash register; a missing hook counts as
        // closed here.
        const bool aberto = ctx.hooks && ctx.hooks->caixaAberto && ctx.hooks->caixaAberto(ctx) > 0;
        if (!aberto) {
            ctx.prompter->error(QStringLiteral("Abra o Caixa !!!"));
            return;
        }
        // Only one sale screen is open at a time.
        if (ctx.janela && ctx.janela->Tela_Aberta(QStringLiteral("Venda")))
            return;
        // Without a services function, the screen gets default services and builds its own
        // printer, scale and receipt.
        auto *venda = new Venda(ctx, servicos ? servicos(ctx) : VendaServicos{});
        if (ctx.janela)
            ctx.janela->abrirTela(venda);
        else
            venda->show();
    });
}

} // namespace pdv::sale
