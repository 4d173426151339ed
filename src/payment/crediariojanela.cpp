#include "payment/crediariojanela.h"

#include "data/codes.h"
#include "data/sessao.h"
#include "payment/host.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "search/searchkeys.h"
#include "search/p_procur.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/textodata.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace pdv::payment {

namespace {

QLabel *rotulo(const QString &texto, QWidget *pai, const QString &nome = {})
{
    auto *l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QLineEdit *campoTexto(QWidget *pai, const QString &nome, int tamanho)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

QTableWidget *grade(QWidget *pai, const QString &nome)
{
    auto *g = new QTableWidget(0, 3, pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    const int larguras[] = {1000, 1400, 1400};
    for (int c = 0; c < 3; ++c)
        g->setColumnWidth(c, larguras[c] / 15);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setVisible(false);
    return g;
}

} // namespace

ConfigCrediario ConfigCrediario::from(const data::Configuracao &c)
{
    ConfigCrediario cfg;
    cfg.pagamento = ConfigPagamento::from(c);
    cfg.bloquearFormaPagamento = c.sim(QStringLiteral("Bloquear_Forma_Pagamento"));
    cfg.descontoCliente = int(c.inteiro(QStringLiteral("Desconto_Cliente")));
    cfg.diasVenda = int(c.numero(QStringLiteral("Dias_Venda")));
    cfg.roteador = c.valor(QStringLiteral("Roteador")).trimmed().toUpper();
    return cfg;
}

QString CrediarioJanela::limiteUltrapassado(double limite)
{
    return QStringLiteral("Cliente com Limite de Crédito ultrapassado. \r\nLimite Definido: R$ ")
           + ui::Formatar_Numero(limite, 2);
}

QString CrediarioJanela::contasVencidas(int dias)
{
    return QStringLiteral("Cliente com contas vencidas há mais de %1 dias !!!").arg(dias);
}

QString CrediarioJanela::semCompras(int dias)
{
    return QStringLiteral("Cliente não compra há %1 dias").arg(dias);
}

QString CrediarioJanela::semServidor(const QString &descricao)
{
    return QStringLiteral("Não é possível determinar se o cliente possui débitos pois\r\n"
                          "não foi possível conectar-se ao servidor. (")
           + descricao + QLatin1Char(')');
}

QString CrediarioJanela::creditoComoDesconto(const QString &credito)
{
    return QStringLiteral("Este cliente possui crédito de R$ ") + credito
           + QStringLiteral(". Deseja aplicar crédito como desconto na venda?");
}

CrediarioJanela::CrediarioJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_host(host)
{
    setObjectName(QStringLiteral("Cliente"));
    setWindowTitle(kTitulo);
    setModal(true);
    if (m_ctx.sessao)
        m_cfg = ConfigCrediario::from(m_ctx.sessao->config);
    if (m_cfg.pagamento.postoCombustivel && m_ctx.db)
        m_cfg.pagamento.lerRotulosVeiculo(*m_ctx.db);
    montar();
    carregarListas();
}

CrediarioJanela::~CrediarioJanela() = default;

void CrediarioJanela::montar()
{
    auto *raiz = new QVBoxLayout(this);
    montarTopo();
    montarAbas();
    raiz->addWidget(SSTab1, 1);
    auto *dicas = new QHBoxLayout;
    dicas->addWidget(rotulo(QStringLiteral("ESC - Cancelar"), this));
    dicas->addStretch();
    dicas->addWidget(rotulo(QStringLiteral("(F5) - Finalizar "), this));
    raiz->addLayout(dicas);

    ui::Somente_Numeros(txtCliente);
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(m_ctx), *m_ctx.prompter);
    ui::Somente_Numeros(txtParcela);
    ui::Somente_Numeros(txtParcela_CDC);
    ui::Filtrar_Valor(txtValor);
    ui::Filtrar_Valor(txtValor_CDC);
    ui::Preparar_Campos(this);
    // Installed last, so the window sees "=" before the money filter drops it.
    for (QWidget *w : {static_cast<QWidget *>(txtCliente), static_cast<QWidget *>(txtParcela),
                       static_cast<QWidget *>(txtValor), static_cast<QWidget *>(txtParcela_CDC),
                       static_cast<QWidget *>(txtValor_CDC)})
        w->installEventFilter(this);

    connect(txtCliente, &QLineEdit::textChanged, this, &CrediarioJanela::mudouCliente);
    connect(cboForma_Pagamento, qOverload<int>(&QComboBox::activated), this, &CrediarioJanela::escolherPlano);
    connect(cboCDC, qOverload<int>(&QComboBox::activated), this, &CrediarioJanela::escolherCdc);
    connect(cboDia, qOverload<int>(&QComboBox::activated), this, &CrediarioJanela::escolherPrazo);
    connect(cboID1, qOverload<int>(&QComboBox::activated), this, &CrediarioJanela::escolheuVeiculo);
    connect(cboID1, &QComboBox::editTextChanged, this, [this](const QString &) {
        if (cboID1->hasFocus())
            txtID2->clear();
    });
    connect(Sp, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { excluirParcela(linha); });
    connect(cmdHistorico, &QPushButton::clicked, this, &CrediarioJanela::abrirHistorico);
    connect(cmdClienteCad, &QPushButton::clicked, this, &CrediarioJanela::abrirCadastro);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 1 && !m_cfg.pagamento.usarCdc)
            SSTab1->setCurrentIndex(0);
    });
    connect(txtVencimento, &ui::TextoData::keyDown, this, [this](QKeyEvent *k) {
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            m_edicaoPendente = true;
    });
}

void CrediarioJanela::montarTopo()
{
    auto *topo = new QGridLayout;
    static_cast<QVBoxLayout *>(layout())->addLayout(topo);

    txtCliente = campoTexto(this, QStringLiteral("txtCliente"), 6);
    txtCliente->setAlignment(Qt::AlignRight);
    lblCliente = rotulo(QString(), this, QStringLiteral("lblCliente"));
    lblSaldo_Devedor = rotulo(QString(), this, QStringLiteral("lblSaldo_Devedor"));
    lblSaldo_Devedor->setStyleSheet(QStringLiteral("color: red"));
    lblUltima_Compra = rotulo(QString(), this, QStringLiteral("lblUltima_Compra"));
    lblUltima_Compra->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblClasse = rotulo(QString(), this, QStringLiteral("lblClasse"));
    lblInformativo = rotulo(QString(), this, QStringLiteral("lblInformativo"));
    cmdHistorico = new QPushButton(QStringLiteral("&Histórico"), this);
    cmdHistorico->setObjectName(QStringLiteral("cmdHistorico"));
    cmdClienteCad = new QPushButton(QStringLiteral("&Cadastro"), this);
    cmdClienteCad->setObjectName(QStringLiteral("cmdClienteCad"));
    for (QPushButton *b : {cmdHistorico, cmdClienteCad})
        b->setAutoDefault(false);

    topo->addWidget(rotulo(QStringLiteral("Cliente (F2)"), this), 0, 0);
    topo->addWidget(txtCliente, 0, 1);
    topo->addWidget(lblCliente, 0, 2, 1, 3);
    topo->addWidget(rotulo(QStringLiteral("Saldo Devedor"), this), 1, 0);
    topo->addWidget(lblSaldo_Devedor, 1, 1);
    topo->addWidget(rotulo(QStringLiteral("Última Venda para o Cliente:"), this), 1, 2);
    topo->addWidget(lblUltima_Compra, 1, 3);
    topo->addWidget(rotulo(QStringLiteral("Classe:"), this), 2, 0);
    topo->addWidget(lblClasse, 2, 1);
    topo->addWidget(rotulo(QStringLiteral("Informativo:"), this), 2, 2);
    topo->addWidget(lblInformativo, 2, 3);
    topo->addWidget(cmdHistorico, 0, 5);
    topo->addWidget(cmdClienteCad, 1, 5);

    // The vehicle of a fuel-station sale.
    lblID1 = rotulo(m_cfg.pagamento.rotuloVeiculo1, this, QStringLiteral("lblID1"));
    lblID2 = rotulo(m_cfg.pagamento.rotuloVeiculo2, this, QStringLiteral("lblID2"));
    lblKm = rotulo(QStringLiteral("Km"), this, QStringLiteral("lblKm"));
    cboID1 = new QComboBox(this);
    cboID1->setObjectName(QStringLiteral("cboID1"));
    cboID1->setEditable(true);
    txtID2 = campoTexto(this, QStringLiteral("txtID2"), 50);
    txtKm = campoTexto(this, QStringLiteral("txtKm"), 10);
    topo->addWidget(lblID1, 3, 0);
    topo->addWidget(cboID1, 3, 1);
    topo->addWidget(lblID2, 3, 2);
    topo->addWidget(txtID2, 3, 3);
    topo->addWidget(lblKm, 3, 4);
    topo->addWidget(txtKm, 3, 5);
    for (QWidget *w : {static_cast<QWidget *>(lblID1), static_cast<QWidget *>(lblID2),
                       static_cast<QWidget *>(lblKm), static_cast<QWidget *>(cboID1),
                       static_cast<QWidget *>(txtID2), static_cast<QWidget *>(txtKm)})
        w->setVisible(m_cfg.pagamento.postoCombustivel);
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
    txtParcela = campoTexto(aba0, QStringLiteral("txtParcela"), 3);
    txtParcela->setText(QStringLiteral("1"));
    txtVencimento = new ui::TextoData(aba0, m_ctx.clock, m_ctx.prompter);
    txtVencimento->setObjectName(QStringLiteral("txtVencimento"));
    txtValor = campoTexto(aba0, QStringLiteral("txtValor"), 10);
    txtValor->setAlignment(Qt::AlignRight);
    txtValor->setText(QStringLiteral("0,00"));
    Sp = grade(aba0, QStringLiteral("Sp"));
    g0->addWidget(rotulo(QStringLiteral("Forma de Pagamento"), aba0), 0, 0);
    g0->addWidget(cboForma_Pagamento, 1, 0);
    g0->addWidget(rotulo(QStringLiteral("Pagamento - Entrada"), aba0), 0, 1, 1, 2);
    g0->addWidget(cboEntrada, 1, 1, 1, 2);
    g0->addWidget(rotulo(QStringLiteral("Parcela"), aba0), 2, 0);
    g0->addWidget(rotulo(QStringLiteral("Vencimento"), aba0), 2, 1);
    g0->addWidget(rotulo(QStringLiteral("Valor"), aba0), 2, 2);
    g0->addWidget(txtParcela, 3, 0);
    g0->addWidget(txtVencimento, 3, 1);
    g0->addWidget(txtValor, 3, 2);
    g0->addWidget(Sp, 4, 0, 1, 3);
    g0->addWidget(rotulo(QStringLiteral("Clique duas vezes sobre uma parcela para excluí-la."), aba0), 5, 0, 1, 3);
    SSTab1->addTab(aba0, QStringLiteral("Crediário"));

    auto *aba1 = new QWidget(SSTab1);
    auto *g1 = new QGridLayout(aba1);
    cboCDC = new QComboBox(aba1);
    cboCDC->setObjectName(QStringLiteral("cboCDC"));
    cboDia = new QComboBox(aba1);
    cboDia->setObjectName(QStringLiteral("cboDia"));
    cboDia->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtParcela_CDC = campoTexto(aba1, QStringLiteral("txtParcela_CDC"), 3);
    txtVencimento_CDC = new ui::TextoData(aba1, m_ctx.clock, m_ctx.prompter);
    txtVencimento_CDC->setObjectName(QStringLiteral("txtVencimento_CDC"));
    txtValor_CDC = campoTexto(aba1, QStringLiteral("txtValor_CDC"), 10);
    txtValor_CDC->setAlignment(Qt::AlignRight);
    Sp2 = grade(aba1, QStringLiteral("Sp2"));
    g1->addWidget(rotulo(QStringLiteral("Forma CDC"), aba1), 0, 0);
    g1->addWidget(cboCDC, 1, 0);
    g1->addWidget(rotulo(QStringLiteral("Parcelas - Taxa"), aba1), 0, 1, 1, 2);
    g1->addWidget(cboDia, 1, 1, 1, 2);
    g1->addWidget(rotulo(QStringLiteral("Parcela"), aba1), 2, 0);
    g1->addWidget(rotulo(QStringLiteral("Vencimento"), aba1), 2, 1);
    g1->addWidget(rotulo(QStringLiteral("Valor"), aba1), 2, 2);
    g1->addWidget(txtParcela_CDC, 3, 0);
    g1->addWidget(txtVencimento_CDC, 3, 1);
    g1->addWidget(txtValor_CDC, 3, 2);
    g1->addWidget(Sp2, 4, 0, 1, 3);
    SSTab1->addTab(aba1, m_cfg.pagamento.usarCdc ? QStringLiteral("CDC") : QString());
    m_ordemCdc = {cboCDC, cboDia, txtParcela_CDC, txtVencimento_CDC->field(), txtValor_CDC, Sp2};

    QWidget *anterior = txtCliente;
    auto seguir = [&anterior, this](QWidget *w) {
        setTabOrder(anterior, w);
        anterior = w;
    };
    if (m_cfg.pagamento.postoCombustivel) {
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

void CrediarioJanela::carregarListas()
{
    const data::Database &db = *m_ctx.db;
    // Errors leave a list empty: the window still takes installments by hand.
    cboCDC->addItem(kNaoUsarCdc);
    if (auto cdcs = data::Preencher_Lista(db, QStringLiteral("Descricao"), QStringLiteral("CDC"),
                                          QStringLiteral("Codigo")))
        for (const data::ListItem &i : *cdcs)
            cboCDC->addItem(i.text, i.id);
    cboCDC->setCurrentIndex(0);

    if (auto formas = db.select(QStringLiteral("SELECT Codigo, Descricao FROM Forma_Pgto ORDER BY Codigo"))) {
        while (formas->next())
            cboEntrada->addItem(formas->text(1), formas->integer(0));
    }
    cboEntrada->setCurrentIndex(cboEntrada->count() > 0 ? 0 : -1);

    // The plan list keeps itself sorted by text.
    QList<std::pair<QString, qint64>> planos;
    if (auto linhas = db.select(QStringLiteral("SELECT Codigo, Descricao FROM Forma_Pagamento"))) {
        while (linhas->next())
            planos << std::pair{linhas->text(1), linhas->integer(0)};
    }
    const bool personalizar = !m_cfg.bloquearFormaPagamento;
    if (personalizar)
        planos << std::pair{kTextoPersonalizar, kPlanoPersonalizar};
    std::stable_sort(planos.begin(), planos.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto &[texto, codigo] : planos)
        cboForma_Pagamento->addItem(texto, codigo);
    cboForma_Pagamento->setCurrentIndex(personalizar ? cboForma_Pagamento->findData(kPlanoPersonalizar) : -1);

    for (QWidget *w : {static_cast<QWidget *>(txtParcela), static_cast<QWidget *>(txtVencimento),
                       static_cast<QWidget *>(txtValor), static_cast<QWidget *>(cboEntrada),
                       static_cast<QWidget *>(cboForma_Pagamento)})
        w->setEnabled(personalizar);
    SSTab1->setCurrentIndex(0);
}

// --- JanelaCrediario ----------------------------------------------------------

void CrediarioJanela::selecionarPlano(qint64 plano)
{
    // Once finished with F5 the window shows as it was left, the plan the
    // operator chose in it included, unless the caller's plan changed since.
    const bool mesmoDoCaller = m_planoDoCaller && *m_planoDoCaller == plano;
    m_planoDoCaller = plano;
    if (m_ativado && mesmoDoCaller)
        return;
    const int indice = cboForma_Pagamento->findData(plano);
    if (indice >= 0 && indice == cboForma_Pagamento->currentIndex())
        return;
    escolherPlanoPorCodigo(plano);
}

void CrediarioJanela::definirCliente(qint64 cliente)
{
    const QString texto = cliente > 0 ? QString::number(cliente) : QString();
    if (txtCliente->text() == texto)
        return;
    txtCliente->setText(texto);
    m_verificarAoMostrar = m_ativado;
}

void CrediarioJanela::importarParcelas(const QList<ParcelaCrediario> &parcelas)
{
    if (!m_ativado) {
        m_importar = parcelas;
        return;
    }
    m_parcelas = parcelas;
    renumerar(m_parcelas);
    mostrarParcelas();
}

bool CrediarioJanela::mostrar()
{
    m_concluido = false;
    exec();
    return m_concluido;
}

qint64 CrediarioJanela::planoEscolhido() const
{
    return cboForma_Pagamento->currentIndex() < 0 ? 0 : cboForma_Pagamento->currentData().toLongLong();
}

ResultadoCrediario CrediarioJanela::resultado() const
{
    ResultadoCrediario r;
    r.cliente = codigoCliente();
    r.nomeCliente = lblCliente->text();
    const qint64 plano = planoEscolhido();
    r.plano = plano == kPlanoPersonalizar ? 0 : plano;
    r.parcelas = m_parcelas;
    r.formaEntrada = cboEntrada->currentIndex() < 0 ? 0 : cboEntrada->currentData().toLongLong();
    if (cboCDC->currentIndex() > 0) {
        r.cdc = cboCDC->currentData().toLongLong();
        const int prazo = cboDia->currentIndex();
        r.cdcDias = prazo >= 0 && prazo < m_prazos.size() ? m_prazos[prazo].parcelas : 0;
    }
    r.parcelasCdc = m_parcelasCdc;
    r.creditoUsado = m_creditoUsado;
    return r;
}

// --- showing, finishing, cancelling -----------------------------------------

void CrediarioJanela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_ativado) {
        primeiraAtivacao();
    } else if (m_verificarAoMostrar) {
        m_verificarAoMostrar = false;
        txtCliente->setFocus();
        verificarCliente();
    }
}

void CrediarioJanela::primeiraAtivacao()
{
    m_ativado = true;
    m_verificarAoMostrar = false;
    if (cboCDC->currentIndex() > 0 && m_cfg.pagamento.usarCdc)
        SSTab1->setCurrentIndex(1);
    txtCliente->setFocus();
    verificarCliente();
    if (cboForma_Pagamento->currentIndex() < 0 && m_cfg.pagamento.formaPgtoPadrao > 0)
        escolherPlanoPorCodigo(m_cfg.pagamento.formaPgtoPadrao);
    if (codigoCliente() == 0)
        lblUltima_Compra->clear();
    if (m_importar) {
        m_parcelas = *m_importar;
        m_importar.reset();
        renumerar(m_parcelas);
        mostrarParcelas();
    }
}

void CrediarioJanela::finalizar()
{
    if (m_edicaoPendente && txtValor->isEnabled()) {
        const Message pergunta{kConfirmarAlteracao, kProductName, Icon::Question, Buttons::YesNo, Answer::No};
        if (m_ctx.prompter->ask(pergunta) == Answer::Yes)
            sairDoCampo(txtValor);
        m_edicaoPendente = false;
    }
    // What is being typed counts, as if the field was left: a customer code
    // is never taken without its checks.
    if (QWidget *foco = QApplication::focusWidget(); foco && foco != txtCliente && isAncestorOf(foco)
                                                         && !txtParcela->isEnabled()
                                                         && !cboForma_Pagamento->isEnabled())
        sairDoCampo(foco);
    if (!txtCliente->text().trimmed().isEmpty() && txtCliente->text().trimmed() != m_clienteVerificado) {
        if (!verificarCliente(false))
            return;
    }

    const double aFinanciar = financiado();
    const bool comCdc = cboCDC->currentIndex() > 0;
    if (!comCdc) {
        const double total = totalParcelas(m_parcelas);
        const qint64 plano = planoEscolhido();
        if (plano > 0 && plano != kPlanoPersonalizar && !m_parcelas.isEmpty()) {
            auto p = lerPlanoCrediario(*m_ctx.db, plano);
            if (p && p->has_value() && (*p)->tipo == 3 && (*p)->valor > 0 && total > aFinanciar)
                m_host.definirJuros(ui::Arredondar(total - aFinanciar, 2));
        }
        if (m_parcelas.isEmpty()) {
            m_host.definirCampo(Campo::Crediario, QString());
            lblCliente->clear();
        } else {
            m_host.definirCampo(Campo::Crediario, dinheiro(total));
        }
    } else if (m_parcelasCdc.isEmpty()) {
        m_host.definirCampo(Campo::Crediario, QString());
        lblCliente->clear();
    } else {
        const double total = totalParcelas(m_parcelasCdc);
        m_host.definirCampo(Campo::Crediario, dinheiro(total));
        m_host.definirJuros(ui::Arredondar(total - aFinanciar, 2));
    }

    if (m_cfg.pagamento.postoCombustivel) {
        const qint64 veiculo = cboID1->currentIndex() >= 0 ? cboID1->currentData().toLongLong() : 0;
        m_host.definirClientePosto(codigoCliente(), veiculo, txtID2->text(), txtKm->text());
    }
    if (m_descontoCliente > 0)
        m_host.definirDescontoPercentual(m_descontoCliente);
    m_host.travarDescontoPercentual(m_descontoCliente > 0);

    m_concluido = true;
    QDialog::accept();
}

void CrediarioJanela::cancelar()
{
    txtCliente->clear();
    lblCliente->clear();
    limparParcelas();
    m_ativado = false;
    m_clienteVerificado.clear();
    if (m_cfg.pagamento.postoCombustivel)
        m_host.definirClientePosto(0, 0, QString(), QString());
    m_host.definirCampo(Campo::Crediario, QString());
    desfazerDescontoCliente();
    m_host.travarDescontoPercentual(false);
    if (m_creditoAplicado)
        m_host.definirDescontoValor(0);
    m_creditoAplicado = false;
    m_creditoUsado = 0;
    m_edicaoPendente = false;
    m_concluido = false;
    QDialog::reject();
}

void CrediarioJanela::reject()
{
    // Esc and the close box alike.
    cancelar();
}

void CrediarioJanela::keyPressEvent(QKeyEvent *event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F5) {
        finalizar();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F1) {
        m_ctx.ajuda(this, kTitulo, objectName(), false);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CrediarioJanela::sairDoCampo(QWidget *campo)
{
    // A leaving rule that moves the focus does not run the rule of the
    // field it leaves again.
    if (m_emSaida)
        return false;
    m_emSaida = true;
    const auto fim = qScopeGuard([this] { m_emSaida = false; });
    if (campo == txtParcela_CDC)
        sairParcelaCdc();
    else if (campo == txtValor_CDC)
        sairValorCdc();
    else if (campo == txtParcela)
        sairParcela();
    else if (campo == txtValor)
        sairValor();
    else
        return false;
    return true;
}

bool CrediarioJanela::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == txtValor)
            return teclaValor(k);
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtCliente)
            entrarCliente();
        else if (watched == txtParcela)
            entrarParcela();
        else if (watched == txtParcela_CDC)
            entrarParcelaCdc();
        if (watched == txtParcela_CDC || watched == txtValor_CDC)
            SSTab1->setCurrentIndex(m_cfg.pagamento.usarCdc ? 1 : 0);
        return false;
    }
    if (event->type() != QEvent::FocusOut || !isVisible())
        return false;
    const auto razao = static_cast<QFocusEvent *>(event)->reason();
    if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
        return false;
    if (watched == txtCliente) {
        if (!m_verificando)
            verificarCliente();
    } else if (watched == txtValor_CDC) {
        QWidget *destino = QApplication::focusWidget();
        const int de = int(m_ordemCdc.indexOf(txtValor_CDC));
        const int para = int(m_ordemCdc.indexOf(destino));
        if (razao != Qt::BacktabFocusReason && (para < 0 || para > de))
            sairDoCampo(txtValor_CDC);
    } else if (watched == txtParcela || watched == txtValor || watched == txtParcela_CDC) {
        sairDoCampo(static_cast<QWidget *>(watched));
    }
    return false;
}

} // namespace pdv::payment
