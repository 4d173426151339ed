/*
 * Puts the credit sale model on a modal dialog. The dialog builds the controls and forwards every
 * edit, choice, focus change and key to m_modelo. It redraws itself from the model's
 * CamposCrediario through atualizar. m_exibicao guards this round trip: while the controls are
 * being set from the model, their change signals are not sent back to it. The dialog also serves
 * the model's requests for focus, authorisation, the password and credit windows and the wait
 * cursor. Closing goes through encerrar, which the model calls.
 */
#include "payment/crediariojanela.h"

#include "data/sessao.h"
#include "payment/creditocliente.h"
#include "payment/paymenthost.h"
#include "payment/senhacliente.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/janelascliente.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/textodata.h"
#include "ui/widgetbuilders.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::payment {

namespace {

QTableWidget *grade(QWidget *pai, const QString &nome)
{
    auto *g = new QTableWidget(0, 3, pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    const int larguras[] = {1000, 1400, 1400};
    for (int c = 0; c < 3; ++c)
        g->setColumnWidth(c, larguras[c] / 15);
    // Read-only; rows change only through the model, and a double-click on the parcel grid asks
    // the model to delete that row.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    return g;
}

AmbienteCrediario ambienteDe(const shell::AppContext &ctx)
{
    AmbienteCrediario a;
    a.db = ctx.db;
    a.prompter = ctx.prompter;
    a.clock = ctx.clock;
    a.servidor = ctx.servidor;
    return a;
}

ConfigCrediario configDe(const shell::AppContext &ctx)
{
    ConfigCrediario cfg;
    // Without a session the window keeps ConfigCrediario's defaults.
    if (ctx.sessao)
        cfg = ConfigCrediario::from(ctx.sessao->config);
    // The vehicle captions are read only in fuel-station mode and only when there is a database.
    if (cfg.pagamento.postoCombustivel && ctx.db)
        cfg.pagamento.lerRotulosVeiculo(*ctx.db);
    return cfg;
}

// A list shows the model's entries (each with its code) and current row.
void mostrarLista(QComboBox *c, const QList<ItemLista> &itens, int atual)
{
    // Rebuilds the list only when a text or code differs, because clear() would fire
    // currentIndexChanged and move the selection for nothing.
    bool mesma = c->count() == itens.size();
    for (int i = 0; mesma && i < c->count(); ++i)
        mesma = c->itemText(i) == itens[i].texto && c->itemData(i).toLongLong() == itens[i].codigo;
    if (!mesma) {
        c->clear();
        for (const ItemLista &i : itens)
            c->addItem(i.texto, i.codigo);
    }
    if (c->currentIndex() != atual)
        c->setCurrentIndex(atual);
}

} // namespace

CrediarioJanela::CrediarioJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_modelo(ambienteDe(ctx), configDe(ctx), host, static_cast<VistaCrediario &>(*this))
{
    // The object name is also the help context that F1 passes.
    setObjectName(QStringLiteral("Cliente"));
    setWindowTitle(kTitulo);
    setModal(true);
    montar();
    // The lists are loaded only after montar has created the controls, and atualizar then paints
    // the first state.
    m_modelo.carregarListas();
    atualizar();
}

CrediarioJanela::~CrediarioJanela() = default;

void CrediarioJanela::montar()
{
    auto *raiz = new QVBoxLayout(this);
    montarTopo();
    montarAbas();
    raiz->addWidget(SSTab1, 1);
    auto *dicas = new QHBoxLayout;
    dicas->addWidget(ui::rotulo(this, {}, QStringLiteral("ESC - Cancelar")));
    dicas->addStretch();
    dicas->addWidget(ui::rotulo(this, {}, QStringLiteral("(F5) - Finalizar ")));
    raiz->addLayout(dicas);

    // The fields' own filters and Preparar_Campos are set up before the window's filter below.
    ui::Somente_Numeros(txtCliente);
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(m_ctx), *m_ctx.prompter);
    ui::Somente_Numeros(txtParcela);
    ui::Somente_Numeros(txtParcela_CDC);
    ui::Filtrar_Valor(txtValor);
    ui::Filtrar_Valor(txtValor_CDC);
    ui::Preparar_Campos(this);
    // Installed last, so the window sees "=" before the money filter drops it.
    for (QWidget *w :
         {static_cast<QWidget *>(txtCliente), static_cast<QWidget *>(txtParcela), static_cast<QWidget *>(txtValor),
          static_cast<QWidget *>(txtParcela_CDC), static_cast<QWidget *>(txtValor_CDC)})
        w->installEventFilter(this);

    // What is typed and chosen goes to the model (a field's text as it
    // stands: a rule run by the edit may already have changed it).
    for (int i = 0; i < kTextosCrediario; ++i) {
        // This loop connects only the QLineEdit controls; the two date boxes are TextoData widgets
        // and are connected in the next loop.
        const auto c = ControleCrediario(i);
        const auto digitado = [this, c] {
            // Skipped while m_exibicao is active, so text set from the model is not echoed back as
            // typing.
            if (!m_exibicao.ativa())
                m_modelo.digitado(c, textoDe(c));
        };
        if (auto *e = qobject_cast<QLineEdit *>(controle(c)))
            connect(e, &QLineEdit::textChanged, this, digitado);
    }
    for (ui::TextoData *d : {txtVencimento, txtVencimento_CDC}) {
        const ControleCrediario c =
            d == txtVencimento ? ControleCrediario::Vencimento : ControleCrediario::VencimentoCdc;
        connect(d, &ui::TextoData::changed, this, [this, c] {
            if (!m_exibicao.ativa())
                m_modelo.digitado(c, textoDe(c));
        });
    }
    const QList<std::pair<QComboBox *, ControleCrediario>> listas = {
        {cboForma_Pagamento, ControleCrediario::FormaPagamento},
        {cboEntrada, ControleCrediario::Entrada},
        {cboCDC, ControleCrediario::Cdc},
        {cboDia, ControleCrediario::Prazo}};
    for (const auto &[cbo, c] : listas)
        connect(cbo, &QComboBox::currentIndexChanged, this, [this, c](int i) {
            if (!m_exibicao.ativa())
                m_modelo.listaCorrente(c, i);
        });
    connect(cboForma_Pagamento, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { m_modelo.escolherPlano(i); });
    connect(cboCDC, qOverload<int>(&QComboBox::activated), this, [this](int i) { m_modelo.escolherCdc(i); });
    connect(cboDia, qOverload<int>(&QComboBox::activated), this, [this](int i) { m_modelo.escolherPrazo(i); });
    connect(cboID1, qOverload<int>(&QComboBox::activated), this, [this](int i) { m_modelo.escolheuVeiculo(i); });
    connect(cboID1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_exibicao.ativa())
            m_modelo.veiculoCorrente(i);
    });
    // A row chosen changes the text before the current row is told.
    connect(cboID1, &QComboBox::editTextChanged, this, [this] {
        if (m_exibicao.ativa())
            return;
        // The current row is sent before the text, so the model reads the text against the row
        // just chosen.
        m_modelo.veiculoCorrente(cboID1->currentIndex());
        m_modelo.digitado(ControleCrediario::Veiculo, cboID1->currentText());
    });
    // The row number is passed as it is; the grid's rows are drawn in the order of the model's
    // parcel list.
    connect(Sp, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { m_modelo.excluirParcela(linha); });
    connect(cmdHistorico, &QPushButton::clicked, this, &CrediarioJanela::abrirHistorico);
    connect(cmdClienteCad, &QPushButton::clicked, this, &CrediarioJanela::abrirCadastro);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int aba) {
        if (!m_exibicao.ativa())
            m_modelo.mudouAba(aba);
    });
    connect(txtVencimento, &ui::TextoData::keyDown, this, [this](QKeyEvent *k) {
        // Enter and Return do not count as editing the due date; every other key does.
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            m_modelo.editouVencimento();
    });
}

void CrediarioJanela::montarTopo()
{
    auto *topo = new QGridLayout;
    // layout() is the QVBoxLayout created in montar, so montarTopo must run after it; the top grid
    // is added before the tabs and sits above them.
    static_cast<QVBoxLayout *>(layout())->addLayout(topo);

    txtCliente = ui::campo(this, QStringLiteral("txtCliente"), 6);
    txtCliente->setAlignment(Qt::AlignRight);
    lblCliente = ui::rotulo(this, QStringLiteral("lblCliente"), QString());
    lblSaldo_Devedor = ui::rotulo(this, QStringLiteral("lblSaldo_Devedor"), QString());
    lblSaldo_Devedor->setStyleSheet(QStringLiteral("color: red"));
    lblUltima_Compra = ui::rotulo(this, QStringLiteral("lblUltima_Compra"), QString());
    lblUltima_Compra->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblClasse = ui::rotulo(this, QStringLiteral("lblClasse"), QString());
    lblInformativo = ui::rotulo(this, QStringLiteral("lblInformativo"), QString());
    // The & makes Alt+H and Alt+C press these buttons.
    cmdHistorico = new QPushButton(QStringLiteral("&Histórico"), this);
    cmdHistorico->setObjectName(QStringLiteral("cmdHistorico"));
    cmdClienteCad = new QPushButton(QStringLiteral("&Cadastro"), this);
    cmdClienteCad->setObjectName(QStringLiteral("cmdClienteCad"));
    for (QPushButton *b : {cmdHistorico, cmdClienteCad})
        b->setAutoDefault(false);

    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Cliente (F2)")), 0, 0);
    topo->addWidget(txtCliente, 0, 1);
    topo->addWidget(lblCliente, 0, 2, 1, 3);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Saldo Devedor")), 1, 0);
    topo->addWidget(lblSaldo_Devedor, 1, 1);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Última Venda para o Cliente:")), 1, 2);
    topo->addWidget(lblUltima_Compra, 1, 3);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Classe:")), 2, 0);
    topo->addWidget(lblClasse, 2, 1);
    topo->addWidget(ui::rotulo(this, {}, QStringLiteral("Informativo:")), 2, 2);
    topo->addWidget(lblInformativo, 2, 3);
    topo->addWidget(cmdHistorico, 0, 5);
    topo->addWidget(cmdClienteCad, 1, 5);

    // The vehicle of a fuel-station sale.
    lblID1 = ui::rotulo(this, QStringLiteral("lblID1"), m_modelo.config().pagamento.rotuloVeiculo1);
    lblID2 = ui::rotulo(this, QStringLiteral("lblID2"), m_modelo.config().pagamento.rotuloVeiculo2);
    lblKm = ui::rotulo(this, QStringLiteral("lblKm"), QStringLiteral("Km"));
    cboID1 = new QComboBox(this);
    cboID1->setObjectName(QStringLiteral("cboID1"));
    cboID1->setEditable(true);
    txtID2 = ui::campo(this, QStringLiteral("txtID2"), 50);
    txtKm = ui::campo(this, QStringLiteral("txtKm"), 10);
    topo->addWidget(lblID1, 3, 0);
    topo->addWidget(cboID1, 3, 1);
    topo->addWidget(lblID2, 3, 2);
    topo->addWidget(txtID2, 3, 3);
    topo->addWidget(lblKm, 3, 4);
    topo->addWidget(txtKm, 3, 5);
    for (QWidget *w : {static_cast<QWidget *>(lblID1), static_cast<QWidget *>(lblID2), static_cast<QWidget *>(lblKm),
                       static_cast<QWidget *>(cboID1), static_cast<QWidget *>(txtID2), static_cast<QWidget *>(txtKm)})
        w->setVisible(m_modelo.config().pagamento.postoCombustivel);
}

void CrediarioJanela::montarAbas()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto *aba0 = new QWidget(SSTab1);
    auto *g0 = new QGridLayout(aba0);
    cboForma_Pagamento = new QComboBox(aba0);
    cboForma_Pagamento->setObjectName(QStringLiteral("cboForma_Pagamento"));
    cboEntrada = new QComboBox(aba0);
    cboEntrada->setObjectName(QStringLiteral("cboEntrada"));
    txtParcela = ui::campo(aba0, QStringLiteral("txtParcela"), 3);
    // Starting texts until the model's first redraw replaces them.
    txtParcela->setText(QStringLiteral("1"));
    txtVencimento = new ui::TextoData(aba0, m_ctx.clock, m_ctx.prompter);
    txtVencimento->setObjectName(QStringLiteral("txtVencimento"));
    txtValor = ui::campo(aba0, QStringLiteral("txtValor"), 10);
    txtValor->setAlignment(Qt::AlignRight);
    txtValor->setText(QStringLiteral("0,00"));
    Sp = grade(aba0, QStringLiteral("Sp"));
    g0->addWidget(ui::rotulo(aba0, {}, QStringLiteral("Forma de Pagamento")), 0, 0);
    g0->addWidget(cboForma_Pagamento, 1, 0);
    g0->addWidget(ui::rotulo(aba0, {}, QStringLiteral("Pagamento - Entrada")), 0, 1, 1, 2);
    g0->addWidget(cboEntrada, 1, 1, 1, 2);
    g0->addWidget(ui::rotulo(aba0, {}, QStringLiteral("Parcela")), 2, 0);
    g0->addWidget(ui::rotulo(aba0, {}, QStringLiteral("Vencimento")), 2, 1);
    g0->addWidget(ui::rotulo(aba0, {}, QStringLiteral("Valor")), 2, 2);
    g0->addWidget(txtParcela, 3, 0);
    g0->addWidget(txtVencimento, 3, 1);
    g0->addWidget(txtValor, 3, 2);
    g0->addWidget(Sp, 4, 0, 1, 3);
    g0->addWidget(ui::rotulo(aba0, {}, QStringLiteral("Clique duas vezes sobre uma parcela para excluí-la.")), 5, 0, 1,
                  3);
    SSTab1->addTab(aba0, QStringLiteral("Crediário"));

    auto *aba1 = new QWidget(SSTab1);
    auto *g1 = new QGridLayout(aba1);
    cboCDC = new QComboBox(aba1);
    cboCDC->setObjectName(QStringLiteral("cboCDC"));
    cboDia = new QComboBox(aba1);
    cboDia->setObjectName(QStringLiteral("cboDia"));
    cboDia->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtParcela_CDC = ui::campo(aba1, QStringLiteral("txtParcela_CDC"), 3);
    txtVencimento_CDC = new ui::TextoData(aba1, m_ctx.clock, m_ctx.prompter);
    txtVencimento_CDC->setObjectName(QStringLiteral("txtVencimento_CDC"));
    txtValor_CDC = ui::campo(aba1, QStringLiteral("txtValor_CDC"), 10);
    txtValor_CDC->setAlignment(Qt::AlignRight);
    Sp2 = grade(aba1, QStringLiteral("Sp2"));
    g1->addWidget(ui::rotulo(aba1, {}, QStringLiteral("Forma CDC")), 0, 0);
    g1->addWidget(cboCDC, 1, 0);
    g1->addWidget(ui::rotulo(aba1, {}, QStringLiteral("Parcelas - Taxa")), 0, 1, 1, 2);
    g1->addWidget(cboDia, 1, 1, 1, 2);
    g1->addWidget(ui::rotulo(aba1, {}, QStringLiteral("Parcela")), 2, 0);
    g1->addWidget(ui::rotulo(aba1, {}, QStringLiteral("Vencimento")), 2, 1);
    g1->addWidget(ui::rotulo(aba1, {}, QStringLiteral("Valor")), 2, 2);
    g1->addWidget(txtParcela_CDC, 3, 0);
    g1->addWidget(txtVencimento_CDC, 3, 1);
    g1->addWidget(txtValor_CDC, 3, 2);
    g1->addWidget(Sp2, 4, 0, 1, 3);
    // Without CDC the second tab still exists but has an empty caption.
    SSTab1->addTab(aba1, m_modelo.config().pagamento.usarCdc ? QStringLiteral("CDC") : QString());
    // The CDC page's controls in tab order; eventFilter compares positions in this list.
    m_ordemCdc = {cboCDC, cboDia, txtParcela_CDC, txtVencimento_CDC->field(), txtValor_CDC, Sp2};

    // The tab chain starts at the customer field and follows the calls to seguir in order.
    QWidget *anterior = txtCliente;
    auto seguir = [&anterior, this](QWidget *w) {
        setTabOrder(anterior, w);
        anterior = w;
    };
    // The vehicle controls join the tab chain only in fuel-station mode, right after the customer.
    if (m_modelo.config().pagamento.postoCombustivel) {
        seguir(cboID1);
        seguir(txtID2);
        seguir(txtKm);
    }
    for (QWidget *w : {static_cast<QWidget *>(cboForma_Pagamento), static_cast<QWidget *>(cboEntrada),
                       static_cast<QWidget *>(txtParcela), static_cast<QWidget *>(txtVencimento->field()),
                       static_cast<QWidget *>(txtValor), static_cast<QWidget *>(Sp)})
        seguir(w);
    for (QWidget *w : m_ordemCdc)
        seguir(w);
    seguir(cmdHistorico);
    seguir(cmdClienteCad);
}

bool CrediarioJanela::mostrar()
{
    // The model is told before exec, and its result is read only after exec returns, once the
    // dialog has closed.
    m_modelo.abrindo();
    exec();
    return m_modelo.concluido();
}

// --- showing, finishing, cancelling -----------------------------------------

void CrediarioJanela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Called after the base showEvent, so the widgets are already visible when the model reacts,
    // for example by moving focus.
    m_modelo.mostrado();
}

void CrediarioJanela::reject()
{
    // Esc and the close box alike.
    m_modelo.cancelar();
}

void CrediarioJanela::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is ignored, so a key reported with it still counts as unmodified.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F5) {
        m_modelo.finalizar();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F1) {
        m_ctx.ajuda(this, kTitulo, objectName(), false);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CrediarioJanela::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Only txtValor's keys go to the model, whose answer decides whether the key is eaten;
        // keys in the other watched fields pass through.
        if (watched == txtValor)
            return m_modelo.teclaValor(k->key(), k->text());
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        m_modelo.entrouEm(controleDe(watched));
        return false;
    }
    // Focus lost while the dialog is hidden, for example while closing, is not reported.
    if (event->type() != QEvent::FocusOut || !isVisible())
        return false;
    const auto razao = static_cast<QFocusEvent *>(event)->reason();
    // Switching to another window or opening a popup, such as a list's drop-down, does not count
    // as leaving the field.
    if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
        return false;
    if (watched == txtCliente) {
        m_modelo.sairCliente();
    } else if (watched == txtValor_CDC) {
        // Only going on from it counts as leaving it.
        QWidget *destino = QApplication::focusWidget();
        const int de = int(m_ordemCdc.indexOf(txtValor_CDC));
        const int para = int(m_ordemCdc.indexOf(destino));
        // Tabbing on to Sp2 (position 5, after 4) or leaving the CDC page (-1) counts; Shift+Tab
        // back, or a click on cboCDC (position 0), does not.
        if (razao != Qt::BacktabFocusReason && (para < 0 || para > de))
            m_modelo.sairDoCampo(ControleCrediario::ValorCdc);
    } else if (watched == txtParcela || watched == txtValor || watched == txtParcela_CDC) {
        m_modelo.sairDoCampo(controleDe(watched));
    }
    return false;
}

// --- the model on the controls ------------------------------------------------

QWidget *CrediarioJanela::controle(ControleCrediario c) const
{
    switch (c) {
    case ControleCrediario::Cliente:
        return txtCliente;
    case ControleCrediario::ID2:
        return txtID2;
    case ControleCrediario::Km:
        return txtKm;
    case ControleCrediario::Parcela:
        return txtParcela;
    case ControleCrediario::Vencimento:
        return txtVencimento;
    case ControleCrediario::Valor:
        return txtValor;
    case ControleCrediario::ParcelaCdc:
        return txtParcela_CDC;
    case ControleCrediario::VencimentoCdc:
        return txtVencimento_CDC;
    case ControleCrediario::ValorCdc:
        return txtValor_CDC;
    case ControleCrediario::Veiculo:
        return cboID1;
    case ControleCrediario::FormaPagamento:
        return cboForma_Pagamento;
    case ControleCrediario::Entrada:
        return cboEntrada;
    case ControleCrediario::Cdc:
        return cboCDC;
    case ControleCrediario::Prazo:
        return cboDia;
    case ControleCrediario::Nenhum:
        break;
    }
    return nullptr;
}

ControleCrediario CrediarioJanela::controleDe(const QObject *w) const
{
    if (!w)
        return ControleCrediario::Nenhum;
    // Focus lands on the date box's inner field, which maps back to that date box.
    if (w == txtVencimento->field())
        return ControleCrediario::Vencimento;
    if (w == txtVencimento_CDC->field())
        return ControleCrediario::VencimentoCdc;
    // An editable combo's inner line edit is what takes focus, so a widget inside a combo maps to
    // that combo.
    for (int i = 0; i <= int(ControleCrediario::Prazo); ++i) {
        QWidget *c = controle(ControleCrediario(i));
        if (c == w || (qobject_cast<QComboBox *>(c) && c->isAncestorOf(qobject_cast<const QWidget *>(w))))
            return ControleCrediario(i);
    }
    return ControleCrediario::Nenhum;
}

QString CrediarioJanela::textoDe(ControleCrediario c) const
{
    // TextoData is tried first, so a date box returns its own text rather than its inner field's.
    if (auto *d = qobject_cast<ui::TextoData *>(controle(c)))
        return d->text();
    if (auto *e = qobject_cast<QLineEdit *>(controle(c)))
        return e->text();
    return QString();
}

// A text field shows the model's text; what it makes of it (a length
// limit, the date box's mask) goes back to the model.
void CrediarioJanela::mostrarTexto(ControleCrediario c, const QString &texto)
{
    // Unchanged text is not set again, which keeps the cursor and selection where they are.
    if (textoDe(c) == texto)
        return;
    if (auto *d = qobject_cast<ui::TextoData *>(controle(c)))
        d->setText(texto);
    else if (auto *e = qobject_cast<QLineEdit *>(controle(c)))
        e->setText(texto);
    if (textoDe(c) != texto)
        m_modelo.digitado(c, textoDe(c));
}

// A change of the model shows at once; one that comes while the controls
// are taking the previous one is shown right after.
void CrediarioJanela::atualizar()
{
    m_exibicao.pedir([this] { mostrarCampos(); });
}

void CrediarioJanela::mostrarCampos()
{
    const CamposCrediario &c = m_modelo.campos();
    // The text controls come first, by their index in CamposCrediario::textos.
    for (int i = 0; i < kTextosCrediario; ++i)
        mostrarTexto(ControleCrediario(i), c.textos[size_t(i)]);
    const auto texto = [](QLabel *l, const QString &t) {
        if (l->text() != t)
            l->setText(t);
    };
    texto(lblCliente, c.nome);
    texto(lblSaldo_Devedor, c.saldoDevedor);
    texto(lblUltima_Compra, c.ultimaCompra);
    texto(lblClasse, c.classe);
    texto(lblInformativo, c.informativo);

    bool mesmosVeiculos = cboID1->count() == c.veiculos.size();
    for (int i = 0; mesmosVeiculos && i < cboID1->count(); ++i)
        mesmosVeiculos = cboID1->itemText(i) == c.veiculos[i].identificacao1
            && cboID1->itemData(i).toLongLong() == c.veiculos[i].codigo
            && cboID1->itemData(i, Qt::UserRole + 1).toString() == c.veiculos[i].identificacao2;
    if (!mesmosVeiculos) {
        cboID1->clear();
        for (const VeiculoCliente &v : c.veiculos) {
            cboID1->addItem(v.identificacao1, v.codigo);
            cboID1->setItemData(cboID1->count() - 1, v.identificacao2, Qt::UserRole + 1);
        }
    }
    // The index is set before the edit text, because choosing a row replaces the combo's edit
    // text.
    if (cboID1->currentIndex() != c.veiculoAtual)
        cboID1->setCurrentIndex(c.veiculoAtual);
    if (cboID1->currentText() != c.veiculoTexto)
        cboID1->setEditText(c.veiculoTexto);

    mostrarLista(cboForma_Pagamento, c.planos, c.planoAtual);
    mostrarLista(cboEntrada, c.entradas, c.entradaAtual);
    mostrarLista(cboCDC, c.cdcs, c.cdcAtual);
    mostrarLista(cboDia, c.prazos, c.prazoAtual);
    // personalizar turns the whole credit input row, plus the plan and down payment lists, on or
    // off together.
    for (QWidget *w :
         {static_cast<QWidget *>(txtParcela), static_cast<QWidget *>(txtVencimento), static_cast<QWidget *>(txtValor),
          static_cast<QWidget *>(cboEntrada), static_cast<QWidget *>(cboForma_Pagamento)})
        if (w->isEnabled() != c.personalizar)
            w->setEnabled(c.personalizar);
    if (SSTab1->currentIndex() != c.aba)
        SSTab1->setCurrentIndex(c.aba);
    // Each grid is redrawn only when the model's list differs from the copy drawn last.
    if (m_mostradas != c.parcelas) {
        m_mostradas = c.parcelas;
        mostrarParcelas();
    }
    if (m_mostradasCdc != c.parcelasCdc) {
        m_mostradasCdc = c.parcelasCdc;
        mostrarParcelasCdc();
    }
}

void CrediarioJanela::focar(ControleCrediario c, ModoFoco modo)
{
    QWidget *w = controle(c);
    // Focus on a date box goes to its inner field.
    if (auto *d = qobject_cast<ui::TextoData *>(w))
        w = d->field();
    switch (modo) {
    // Direto calls setFocus on the widget as it is; Disponivel goes through ui::Dar_Foco; SeAtiva
    // does the same, but only while this window is active.
    case ModoFoco::Direto:
        if (w)
            w->setFocus();
        return;
    case ModoFoco::Disponivel:
        ui::Dar_Foco(w);
        return;
    case ModoFoco::SeAtiva:
        if (isActiveWindow())
            ui::Dar_Foco(w);
        return;
    }
}

ControleCrediario CrediarioJanela::foco() const
{
    QWidget *w = QApplication::focusWidget();
    // Focus in another window, or no focus at all, gives Nenhum.
    if (!w || !isAncestorOf(w))
        return ControleCrediario::Nenhum;
    return controleDe(w);
}

bool CrediarioJanela::autorizar(int operacao)
{
    return m_ctx.Verificar_Autorizacao(operacao);
}

bool CrediarioJanela::pedirSenha(qint64 cliente)
{
    // Each request opens a new modal child window and returns its answer when that window closes.
    SenhaCliente janela(m_ctx, cliente, this);
    return janela.pedir();
}

std::optional<double> CrediarioJanela::pedirCredito(double credito, double valorVenda)
{
    CreditoCliente janela(m_ctx, credito, valorVenda, this);
    return janela.pedir();
}

void CrediarioJanela::aguardar(bool aguardando)
{
    // Override cursors stack, so each call with true must be paired with one call with false.
    if (aguardando)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void CrediarioJanela::encerrar(bool concluido)
{
    // Calls QDialog's own accept and reject directly; this class's reject would hand control back
    // to the model's cancelar.
    if (concluido)
        QDialog::accept();
    else
        QDialog::reject();
}

void CrediarioJanela::abrirHistorico()
{
    // A code of 0 or less means no customer has been chosen yet.
    if (m_modelo.codigoCliente() <= 0) {
        m_ctx.prompter->inform(kNenhumCliente);
        return;
    }
    reports::mostrarHistoricoCliente(m_ctx, m_modelo.codigoCliente(), this);
}

void CrediarioJanela::abrirCadastro()
{
    if (m_modelo.codigoCliente() <= 0) {
        m_ctx.prompter->inform(kNenhumCliente);
        return;
    }
    reports::mostrarCadastroCliente(m_ctx, m_modelo.codigoCliente(), this);
}

} // namespace pdv::payment
