#include "payment/pagto2.h"

#include "data/sessao.h"
#include "payment/cartaojanela.h"
#include "payment/chequejanela.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "platform/prompter.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::payment {

namespace {

QLabel *rotulo(const QString &texto, QWidget *parent, const QString &nome = {})
{
    auto *l = new QLabel(texto, parent);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

} // namespace

Pagto2::Pagto2(const ServicosPagamento &servicos, EstadoVendaPagamento &estado, const EntradaPagamento &entrada,
               QWidget *parent)
    : QDialog(parent), m_serv(servicos), m_estado(estado), m_in(entrada)
{
    setObjectName(QStringLiteral("Pagto2"));
    setWindowTitle(kTitulo);
    setModal(true);
    m_cfg = ConfigPagamento::from(m_serv.ctx->sessao->config);
    m_cfg.lerRotulosVeiculo(*m_serv.ctx->db);
    m_tipo = m_in.tipoImpressao;
    montarTela();
    estilizar();
    carregar();
}

Pagto2::~Pagto2() = default;

QString Pagto2::parcelaInvalida(int parcela)
{
    return QStringLiteral("Atenção, a parcela ") + QString::number(parcela)
           + QStringLiteral(" do cliente está com o valor menor ou igual a zero!");
}

QLineEdit *Pagto2::novoCampo(const QString &nome, bool dinheiroCampo)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    if (dinheiroCampo)
        ui::Filtrar_Valor(e);
    return e;
}

void Pagto2::montarTela()
{
    auto *raiz = new QVBoxLayout(this);
    auto *valores = new QGridLayout;
    raiz->addLayout(valores);

    txtTotal = novoCampo(QStringLiteral("txtTotal"), false);
    txtTotal->setReadOnly(true);
    txtTotal->setFocusPolicy(Qt::NoFocus);
    lblTotal = rotulo(QStringLiteral("Valor da Venda"), this, QStringLiteral("lblTotal"));
    txtVista = novoCampo(QStringLiteral("txtVista"), false);
    txtVista->setReadOnly(true);
    txtVista->setFocusPolicy(Qt::NoFocus);
    txtVista->setProperty(ui::kTag, QStringLiteral("N"));
    lblVista = rotulo(QStringLiteral("Valor a Vista"), this, QStringLiteral("lblVista"));
    txtDescontoR = novoCampo(QStringLiteral("txtDescontoR"), true);
    lblDescontoR = rotulo(QStringLiteral("Desconto (R$)"), this, QStringLiteral("lblDescontoR"));
    txtDescontoP = novoCampo(QStringLiteral("txtDescontoP"), true);
    lblDescontoP = rotulo(QStringLiteral("Desconto (%)"), this, QStringLiteral("lblDescontoP"));
    txtDescVista_R = novoCampo(QStringLiteral("txtDescVista_R"), true);
    lblDescVista_R = rotulo(QStringLiteral("Desc. Vista (R$)"), this, QStringLiteral("lblDescVista_R"));
    txtDescVista_P = novoCampo(QStringLiteral("txtDescVista_P"), true);
    txtDescVista_P->setVisible(false);
    txtAcrescimoR = novoCampo(QStringLiteral("txtAcrescimoR"), true);
    lblAcrescimoR = rotulo(QStringLiteral("Acréscimo (R$)"), this, QStringLiteral("lblAcrescimoR"));
    txtAcrescimoP = novoCampo(QStringLiteral("txtAcrescimoP"), true);
    lblAcrescimoP = rotulo(QStringLiteral("Acréscimo (%)"), this, QStringLiteral("lblAcrescimoP"));
    txtJuros = novoCampo(QStringLiteral("txtJuros"), true);
    txtJuros->setVisible(false);
    txtSubTotal_Prazo = novoCampo(QStringLiteral("txtSubTotal_Prazo"), false);
    txtSubTotal_Prazo->setVisible(false);
    txtSubTotal_Vista = novoCampo(QStringLiteral("txtSubTotal_Vista"), false);
    txtSubTotal_Vista->setVisible(false);
    txtTotal_Final = novoCampo(QStringLiteral("txtTotal_Final"), true);
    txtTotal_Recebido = novoCampo(QStringLiteral("txtTotal_Recebido"), false);
    txtTotal_Recebido->setReadOnly(true);
    txtTotal_Recebido->setFocusPolicy(Qt::NoFocus);
    txtTroco = novoCampo(QStringLiteral("txtTroco"), false);
    txtTroco->setReadOnly(true);
    txtTroco->setFocusPolicy(Qt::NoFocus);

    int r = 0;
    valores->addWidget(lblTotal, r, 0);
    valores->addWidget(txtTotal, r, 1);
    valores->addWidget(lblVista, r, 2);
    valores->addWidget(txtVista, r, 3);
    ++r;
    valores->addWidget(lblDescontoR, r, 0);
    valores->addWidget(txtDescontoR, r, 1);
    valores->addWidget(lblDescontoP, r, 2);
    valores->addWidget(txtDescontoP, r, 3);
    valores->addWidget(lblDescVista_R, r, 4);
    valores->addWidget(txtDescVista_R, r, 5);
    ++r;
    valores->addWidget(lblAcrescimoR, r, 0);
    valores->addWidget(txtAcrescimoR, r, 1);
    valores->addWidget(lblAcrescimoP, r, 2);
    valores->addWidget(txtAcrescimoP, r, 3);
    ++r;
    valores->addWidget(rotulo(QStringLiteral("A Pagar"), this, QStringLiteral("lblTotal_Final")), r, 0);
    valores->addWidget(txtTotal_Final, r, 1);
    valores->addWidget(rotulo(QStringLiteral("Total Recebido"), this), r, 2);
    valores->addWidget(txtTotal_Recebido, r, 3);
    valores->addWidget(rotulo(QStringLiteral("Troco"), this), r, 4);
    valores->addWidget(txtTroco, r, 5);

    // The five payment fields, each with its caption, key hint and "+".
    auto *formas = new QGridLayout;
    raiz->addLayout(formas);
    const QList<std::pair<Campo, QString>> legendas = {
        {Campo::Dinheiro, QStringLiteral("Dinheiro")}, {Campo::Cheque, QStringLiteral("Cheque(s)")},
        {Campo::Cartao, QStringLiteral("Cartão")},     {Campo::Ticket, QStringLiteral("Ticket")},
        {Campo::Crediario, QStringLiteral("Crediário")}};
    const QStringList teclas = {QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("F9"), QStringLiteral("F10"),
                                QStringLiteral("F11")};
    int col = 0;
    for (const auto &[c, legenda] : legendas) {
        QLineEdit *e = novoCampo(nomeCampo(c), true);
        auto *cap = rotulo(legenda, this, QStringLiteral("lblForma_") + nomeCampo(c).mid(3));
        auto *dica = rotulo(QStringLiteral("(") + teclas[col] + QLatin1Char(')'), this);
        auto *mais = rotulo(c == Campo::Crediario ? QString() : QStringLiteral("+"), this);
        const QString coluna = colunaMostrar(c);
        for (QWidget *w : QList<QWidget *>{e, cap, dica, mais}) {
            w->setProperty(ui::kTag, coluna);
            m_formas[int(c)] << w;
        }
        formas->addWidget(cap, 0, col * 2);
        formas->addWidget(dica, 0, col * 2 + 1);
        formas->addWidget(e, 1, col * 2);
        formas->addWidget(mais, 1, col * 2 + 1);
        if (c == Campo::Crediario)
            lblCrediario = cap;
        ++col;
    }
    txtDinheiro = qobject_cast<QLineEdit *>(m_formas[int(Campo::Dinheiro)].first());
    txtCheque = qobject_cast<QLineEdit *>(m_formas[int(Campo::Cheque)].first());
    txtCartao = qobject_cast<QLineEdit *>(m_formas[int(Campo::Cartao)].first());
    txtTicket = qobject_cast<QLineEdit *>(m_formas[int(Campo::Ticket)].first());
    txtCliente = qobject_cast<QLineEdit *>(m_formas[int(Campo::Crediario)].first());
    txtCliente->setReadOnly(true);

    auto *contagem = new QHBoxLayout;
    raiz->addLayout(contagem);
    contagem->addWidget(rotulo(QStringLiteral("ITENS"), this));
    lblItens = rotulo(QStringLiteral("0"), this, QStringLiteral("lblItens"));
    contagem->addWidget(lblItens);
    contagem->addWidget(rotulo(QStringLiteral("VOLUMES"), this));
    lblVolumes = rotulo(QStringLiteral("0"), this, QStringLiteral("lblVolumes"));
    contagem->addWidget(lblVolumes);
    lblTipo = rotulo(m_tipo, this, QStringLiteral("lblTipo"));
    contagem->addWidget(lblTipo);
    lblDCliente = rotulo(QStringLiteral("Cliente:"), this, QStringLiteral("lblDCliente"));
    lblCliente = rotulo(QString(), this, QStringLiteral("lblCliente"));
    contagem->addWidget(lblDCliente);
    contagem->addWidget(lblCliente, 1);
    pctDevolucao = rotulo(QStringLiteral("Desconto de Troca"), this, QStringLiteral("pctDevolucao"));
    pctDevolucao->setVisible(false);
    contagem->addWidget(pctDevolucao);

    lblSp = rotulo(QStringLiteral("Formas de Pagamento (Pressione SETA PARA CIMA ou SETA PARA BAIXO para escolher a forma)"),
                   this, QStringLiteral("lblSp"));
    raiz->addWidget(lblSp);
    Sp = new QTableWidget(this);
    Sp->setObjectName(QStringLiteral("Sp"));
    Sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sp->setSelectionMode(QAbstractItemView::NoSelection);
    Sp->verticalHeader()->setVisible(false);
    raiz->addWidget(Sp, 1);
    connect(Sp, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha != anterior && linha >= 0)
            aplicarLinha(linha);
    });
    connect(Sp, &QTableWidget::cellClicked, this, [this](int linha, int) {
        if (linha == m_linhaAplicada)
            aplicarLinha(linha);
    });

    // Fuel-station panel.
    pctPosto = new QFrame(this);
    pctPosto->setObjectName(QStringLiteral("pctPosto"));
    auto *posto = new QGridLayout(pctPosto);
    txtCodCliente = new QLineEdit(pctPosto);
    txtCodCliente->setObjectName(QStringLiteral("txtCodCliente"));
    ui::Somente_Numeros(txtCodCliente);
    lblPostoNome = rotulo(QString(), pctPosto, QStringLiteral("lblNomeCliente"));
    lblPostoCPF = rotulo(QString(), pctPosto, QStringLiteral("lblCPF"));
    lblPostoEndereco = rotulo(QString(), pctPosto, QStringLiteral("lblEndereco"));
    lblPostoBairro = rotulo(QString(), pctPosto, QStringLiteral("lblBairro"));
    lblPostoCidade = rotulo(QString(), pctPosto, QStringLiteral("lblCidade"));
    lblPostoFone = rotulo(QString(), pctPosto, QStringLiteral("lblFone"));
    lblPostoContato = rotulo(QString(), pctPosto, QStringLiteral("lblContato"));
    lblPostoObs = rotulo(QString(), pctPosto, QStringLiteral("lblObs"));
    cboID1 = new QComboBox(pctPosto);
    cboID1->setObjectName(QStringLiteral("cboID1"));
    cboID1->setEditable(true);
    cboID1->setInsertPolicy(QComboBox::NoInsert);
    txtID2 = new QLineEdit(pctPosto);
    txtID2->setObjectName(QStringLiteral("txtID2"));
    txtKm = new QLineEdit(pctPosto);
    txtKm->setObjectName(QStringLiteral("txtKm"));
    ui::Somente_Numeros(txtKm);
    lblID1 = rotulo(m_cfg.rotuloVeiculo1, pctPosto, QStringLiteral("lblID1"));
    lblID2 = rotulo(m_cfg.rotuloVeiculo2, pctPosto, QStringLiteral("lblID2"));
    int p = 0;
    posto->addWidget(rotulo(QStringLiteral("Cliente (F2)"), pctPosto), p, 0);
    posto->addWidget(txtCodCliente, p, 1);
    posto->addWidget(lblPostoNome, p, 2, 1, 3);
    ++p;
    posto->addWidget(rotulo(QStringLiteral("CPF / CNPJ:"), pctPosto), p, 0);
    posto->addWidget(lblPostoCPF, p, 1);
    posto->addWidget(rotulo(QStringLiteral("Endereço:"), pctPosto), p, 2);
    posto->addWidget(lblPostoEndereco, p, 3, 1, 2);
    ++p;
    posto->addWidget(rotulo(QStringLiteral("Bairro:"), pctPosto), p, 0);
    posto->addWidget(lblPostoBairro, p, 1);
    posto->addWidget(rotulo(QStringLiteral("Cidade:"), pctPosto), p, 2);
    posto->addWidget(lblPostoCidade, p, 3);
    ++p;
    posto->addWidget(rotulo(QStringLiteral("Fone:"), pctPosto), p, 0);
    posto->addWidget(lblPostoFone, p, 1);
    posto->addWidget(rotulo(QStringLiteral("Contato:"), pctPosto), p, 2);
    posto->addWidget(lblPostoContato, p, 3);
    ++p;
    posto->addWidget(rotulo(QStringLiteral("Observação:"), pctPosto), p, 0);
    posto->addWidget(lblPostoObs, p, 1, 1, 4);
    ++p;
    posto->addWidget(lblID1, p, 0);
    posto->addWidget(cboID1, p, 1);
    posto->addWidget(lblID2, p, 2);
    posto->addWidget(txtID2, p, 3);
    posto->addWidget(rotulo(QStringLiteral("Km"), pctPosto), p, 4);
    posto->addWidget(txtKm, p, 5);
    raiz->addWidget(pctPosto);
    connect(cboID1, qOverload<int>(&QComboBox::activated), this, [this](int i) { escolheuVeiculo(i); });
    connect(cboID1, &QComboBox::editTextChanged, this, [this](const QString &) {
        if (cboID1->hasFocus())
            txtID2->clear();
    });
    if (m_serv.ctx->db && m_serv.ctx->sessao) {
        search::SearchEnvironment env;
        env.db = m_serv.ctx->db;
        env.config = &m_serv.ctx->sessao->config;
        env.servidor = m_serv.ctx->servidor;
        env.terminal = m_serv.ctx->sessao->terminal;
        search::Pesquisar_Cliente(txtCodCliente, env, *m_serv.ctx->prompter);
    }

    lblTEF = rotulo(QString(), this, QStringLiteral("lblTEF"));
    lblTEF->setVisible(false);
    raiz->addWidget(lblTEF);

    auto *dicas = new QHBoxLayout;
    raiz->addLayout(dicas);
    lblHintDesconto = rotulo(QStringLiteral("F8 - Desconto"), this, QStringLiteral("lblDica_Desconto"));
    lblHintAcrescimo = rotulo(QStringLiteral("Ctrl + F8 - Acréscimo"), this, QStringLiteral("lblDica_Acrescimo"));
    lblHintTroca = rotulo(QStringLiteral("CTRL+T - Obter desconto da troca"), this, QStringLiteral("lblDica_Troca"));
    lblHintFidelidade = rotulo(QStringLiteral("F3 - Utilizar Pontos de Fidelidade"), this, QStringLiteral("lblDica_Fidelidade"));
    lblHintCliente = rotulo(QStringLiteral("F4 - Informar Cliente para o Cupom"), this, QStringLiteral("lblDica_Cliente"));
    lblHintAlternar = rotulo(QStringLiteral("SHIFT+ F6 - Alternar"), this, QStringLiteral("lblDica_Alternar"));
    for (QLabel *l : {lblHintDesconto, lblHintAcrescimo, lblHintTroca, lblHintFidelidade, lblHintCliente, lblHintAlternar})
        dicas->addWidget(l);

    auto *botoes = new QHBoxLayout;
    raiz->addLayout(botoes);
    cmdTroca_Desconto = new QPushButton(QStringLiteral("..."), this);
    cmdTroca_Desconto->setObjectName(QStringLiteral("cmdTroca_Desconto"));
    cmdTroca_Desconto->setToolTip(QStringLiteral("Importar desconto do valor de uma troca que não foi finalizada"));
    cmdTroca_Desconto->setProperty(ui::kTag, QString());
    cmdTroca_Desconto->setFocusPolicy(Qt::NoFocus);
    cmdConcluir = new QPushButton(QStringLiteral("C&oncluir (F5)"), this);
    cmdConcluir->setObjectName(QStringLiteral("cmdConcluir"));
    cmdConcluir->setAutoDefault(false);
    cmdVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdVoltar->setObjectName(QStringLiteral("cmdVoltar"));
    cmdVoltar->setAutoDefault(false);
    cmdVoltar->setProperty(ui::kTag, ui::kAbandonar);
    botoes->addWidget(cmdTroca_Desconto);
    botoes->addStretch(1);
    botoes->addWidget(cmdConcluir);
    botoes->addWidget(cmdVoltar);
    connect(cmdConcluir, &QPushButton::clicked, this, [this] {
        if (confirmarCampoAtual())
            Concluir();
    });
    connect(cmdVoltar, &QPushButton::clicked, this, [this] { Voltar(); });
    connect(cmdTroca_Desconto, &QPushButton::clicked, this, [this] { CtrlT_Troca(); });

    // Received and change follow every payment field; discount and
    // surcharge changes move the value to pay.
    for (Campo c : kCampos)
        connect(campo(c), &QLineEdit::textChanged, this, [this] { Total(); });
    for (QLineEdit *e : {txtDescontoR, txtAcrescimoR, txtDescVista_R, txtJuros})
        connect(e, &QLineEdit::textChanged, this, [this] { mudouDescontoAcrescimo(); });
    connect(txtAcrescimoP, &QLineEdit::textEdited, this, [this] { digitouAcrescimoP(); });
    connect(txtTotal_Final, &QLineEdit::textEdited, this, [this] { m_valorFinalEditado = true; });

    setTabOrder(txtDescontoR, txtDescontoP);
    setTabOrder(txtDescontoP, txtDescVista_R);
    setTabOrder(txtDescVista_R, txtAcrescimoR);
    setTabOrder(txtAcrescimoR, txtAcrescimoP);
    setTabOrder(txtAcrescimoP, txtTotal_Final);
    setTabOrder(txtTotal_Final, txtDinheiro);
    setTabOrder(txtDinheiro, txtCheque);
    setTabOrder(txtCheque, txtCartao);
    setTabOrder(txtCartao, txtTicket);
    setTabOrder(txtTicket, txtCliente);
    setTabOrder(txtCliente, cmdConcluir);
    setTabOrder(cmdConcluir, cmdVoltar);
    setTabOrder(cmdVoltar, txtCodCliente);
    setTabOrder(txtCodCliente, cboID1);
    setTabOrder(cboID1, txtID2);
    setTabOrder(txtID2, txtKm);

    ui::Preparar_Campos(this);
    // The screen sees every key of its fields before they do.
    qApp->installEventFilter(this);
}

void Pagto2::estilizar()
{
    // The field with the focus is light grey with black text; the others dark
    // grey, white text for the totals and green for the payment fields.
    setStyleSheet(QStringLiteral(
        "QLineEdit { background: #808080; color: white; }"
        "QLineEdit#txtDinheiro, QLineEdit#txtCheque, QLineEdit#txtCartao, QLineEdit#txtTicket, QLineEdit#txtCliente "
        "{ color: #00FF00; }"
        "QLineEdit:focus { background: #E0E0E0; color: black; }"));
}

void Pagto2::carregar()
{
    shell::AppContext &ctx = *m_serv.ctx;
    limparPosto();
    lblID1->setText(m_cfg.rotuloVeiculo1);
    lblID2->setText(m_cfg.rotuloVeiculo2);
    pctPosto->setVisible(false);

    // Discount fields and the pending password.
    if (!m_cfg.desconto) {
        Habilita_Desconto(false);
        m_estado.senhaDescontoPendente = false;
    } else if (!m_cfg.senhaDesconto) {
        Habilita_Desconto(true);
        m_estado.senhaDescontoPendente = false;
    } else {
        Habilita_Desconto(false);
    }
    Habilita_Acrescimo(m_cfg.acrescimo && !m_cfg.senhaAcrescimo);
    lblHintDesconto->setVisible(m_cfg.desconto && (m_cfg.senhaDesconto || !m_cfg.sempreMostrarDesconto));
    lblHintAcrescimo->setVisible(m_cfg.acrescimo && m_cfg.senhaAcrescimo);

    Sp->setVisible(m_cfg.mostrarPgto);
    lblSp->setVisible(m_cfg.mostrarPgto);
    escrever(txtTotal, m_in.totalVenda);
    escrever(txtTotal_Final, m_in.totalVenda);
    txtTotal_Final->setReadOnly(!m_cfg.informarValorAPagar);
    txtTotal_Final->setFocusPolicy(m_cfg.informarValorAPagar ? Qt::StrongFocus : Qt::NoFocus);
    txtCheque->setReadOnly(m_cfg.controlarCheque);
    txtCartao->setReadOnly(!m_cfg.usarTef || m_cfg.cartaoTef);

    preencherGrade();
    lblHintCliente->setVisible(m_cfg.informarCpf || m_cfg.pedirCliente);
    lblHintFidelidade->setVisible(m_serv.fidelidade != nullptr);
    lblHintAlternar->setVisible(ctx.sessao->config.sim(QStringLiteral("Alterar_Impressora_Venda")));
    preencherClienteInicial();

    // A service order brings its own discount and surcharge.
    if (m_in.ordemServico > 0) {
        auto os = ajusteDaOS(*ctx.db, m_in.ordemServico);
        if (os) {
            if (os->desconto > 0)
                escrever(txtDescontoR, os->desconto);
            if (os->descontoP > 0)
                escrever(txtDescontoP, os->descontoP);
            if (os->acrescimo > 0)
                escrever(txtAcrescimoR, os->acrescimo);
        } else {
            ctx.prompter->error(os.message());
        }
    }

    cmdTroca_Desconto->setVisible(m_cfg.trocaDescontoNaoN && !txtDescontoR->isHidden());
    if (!m_cfg.sempreMostrarDesconto) {
        Habilita_Desconto(false);
        cmdTroca_Desconto->setVisible(false);
    }
    Mostrar_Formas(QString());

    // A discount brought by the caller (a quote) is applied as if typed.
    if (!m_in.descontoP.trimmed().isEmpty() && valorDe(m_in.descontoP) > 0) {
        txtDescontoP->setText(m_in.descontoP);
        sairDescontoP();
    }
    if (!m_in.descontoR.trimmed().isEmpty() && valorDe(m_in.descontoR) > 0) {
        txtDescontoR->setText(m_in.descontoR);
        sairDescontoR();
    }
    Total();
}

void Pagto2::preencherClienteInicial()
{
    shell::AppContext &ctx = *m_serv.ctx;
    ClienteCupom c = m_in.clienteDiferenciado;
    if (c.vazio()) {
        auto doc = clienteDoDocumento(*ctx.db, m_in.orcamento, m_in.ordemServico, m_in.atendimento);
        if (doc)
            c = *doc;
        else
            ctx.prompter->error(doc.message());
    }
    // A registered customer brings the document and address the coupon prints.
    if (c.codigo > 0 && (c.cpf.isEmpty() || c.endereco.isEmpty())) {
        if (auto lido = lerCliente(*ctx.db, c.codigo); lido && lido->has_value()) {
            if (c.nome.isEmpty())
                c.nome = (*lido)->nome;
            if (c.cpf.isEmpty())
                c.cpf = (*lido)->cpf;
            if (c.endereco.isEmpty())
                c.endereco = (*lido)->endereco;
        }
    }
    m_clienteCupom = c;
    mostrarCliente();
}

void Pagto2::mostrarCliente()
{
    const bool temNome = !m_clienteCupom.nome.trimmed().isEmpty();
    lblCliente->setText(temNome ? m_clienteCupom.nome : QString());
    lblDCliente->setVisible(temNome);
    lblCliente->setVisible(temNome);
}

void Pagto2::ativar()
{
    if (m_ativado)
        return;
    m_ativado = true;
    shell::AppContext &ctx = *m_serv.ctx;
    lblTipo->setText(m_tipo);
    auto iv = Itens_Volumes(*ctx.db, m_in.tabelaVenda);
    if (iv) {
        lblItens->setText(QString::number(iv->itens));
        lblVolumes->setText(ui::Formatar_Numero(iv->volumes, m_cfg.casasQtde));
    } else {
        ctx.prompter->error(iv.message());
    }
    lblHintTroca->setVisible(m_cfg.trocaDesconto);
    lblCrediario->setText(m_cfg.usarCdc ? QStringLiteral("Crediário / CDC") : QStringLiteral("Crediário"));
    preencherGrade();
    Verificar_Preco_AVista();
    for (QWidget *w : m_formas.value(int(Campo::Ticket)))
        w->setVisible(m_cfg.mostrar[int(Campo::Ticket)] != QLatin1String("N"));
    if (m_estado.plano > 0 && !txtDescontoP->isReadOnly()) {
        const int linha = m_grade.linhaDoPlano(m_estado.plano);
        if (linha >= 0 && !Sp->isHidden())
            Sp->setCurrentCell(linha, 1);
    }
    pctPosto->setVisible(m_cfg.postoCombustivel);
    if (m_cfg.usarPrecoAPrazo) {
        txtDescVista_R->setVisible(!txtDescontoR->isHidden());
        lblDescVista_R->setVisible(!txtDescontoR->isHidden());
    }
    servirTeclaRapida();
    if (m_resultado)
        return;
    if (m_cfg.usarPrecoAPrazo && linhaSelecionada() >= 0)
        aplicarLinha(linhaSelecionada());
}

void Pagto2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ativar();
    if (!QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget()))
        ui::Dar_Foco(txtDinheiro->isVisible() ? static_cast<QWidget *>(txtDinheiro) : cmdConcluir);
}

} // namespace pdv::payment
