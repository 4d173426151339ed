/*
 * Builds the payment dialog with Qt and serves as the view of PagamentoModelo. The constructor
 * makes the model from the context's services, lays out the widgets, loads the model and shows its
 * state. Widget signals pass typed text, chosen rows and vehicles to the model unless m_exibicao
 * is active, so the view's own display changes are not sent back. The model asks for a redisplay
 * through atualizar, and mostrarCampos then touches only what differs. campo and controleDe map
 * each Controle to its widget and back, and focus, foco and the text loops rely on that mapping.
 * The dialog also creates the cheque and card windows, checks rights, shows the wait cursor and
 * closes the dialog.
 */
#include "payment/pagto2.h"

#include "data/sessao.h"
#include "payment/cartaojanela.h"
#include "payment/chequejanela.h"
#include "platform/prompter.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::payment {

Pagto2::Pagto2(const ServicosPagamento &servicos, EstadoVendaPagamento &estado, const EntradaPagamento &entrada,
               QWidget *parent)
    : QDialog(parent), m_serv(servicos)
{
    setObjectName(QStringLiteral("Pagto2"));
    setWindowTitle(kTitulo);
    setModal(true);
    AmbientePagamento amb;
    // The EntornoPagamento part of the services is copied into amb, and the context pointers are
    // filled in after it.
    static_cast<EntornoPagamento &>(amb) = m_serv;
    amb.db = m_serv.ctx->db;
    amb.sessao = m_serv.ctx->sessao;
    amb.prompter = m_serv.ctx->prompter;
    amb.clock = m_serv.ctx->clock;
    // The model is built before the widgets because montarTela reads its campos() and config().
    // carregar runs only after the widgets exist.
    m_modelo = std::make_unique<PagamentoModelo>(std::move(amb), estado, entrada, static_cast<VistaPagamento &>(*this));
    montarTela();
    estilizar();
    m_modelo->carregar();
    // The final total takes focus only when the configuration lets the amount to pay be typed.
    txtTotal_Final->setFocusPolicy(m_modelo->config().informarValorAPagar ? Qt::StrongFocus : Qt::NoFocus);
    atualizar();
}

Pagto2::~Pagto2() = default;

ChequeJanela *Pagto2::janelaCheque() const
{
    // The model holds the windows through their abstract types. They are created by this class's
    // novaJanelaCheques and novaJanelaCartoes, which return the concrete windows cast here.
    return static_cast<ChequeJanela *>(m_modelo->janelaCheques());
}

CartaoJanela *Pagto2::janelaCartao() const
{
    return static_cast<CartaoJanela *>(m_modelo->janelaCartoes());
}

QLineEdit *Pagto2::novoCampo(const QString &nome, bool dinheiroCampo)
{
    // Every edit is right aligned; money fields also get the value filter.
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
    lblTotal = ui::rotulo(this, QStringLiteral("lblTotal"), QStringLiteral("Valor da Venda"));
    txtVista = novoCampo(QStringLiteral("txtVista"), false);
    txtVista->setReadOnly(true);
    txtVista->setFocusPolicy(Qt::NoFocus);
    // Vista starts tagged "N", the same value aplicarLinha sets for a row that is not single cash.
    txtVista->setProperty(ui::kTag, QStringLiteral("N"));
    lblVista = ui::rotulo(this, QStringLiteral("lblVista"), QStringLiteral("Valor a Vista"));
    txtDescontoR = novoCampo(QStringLiteral("txtDescontoR"), true);
    lblDescontoR = ui::rotulo(this, QStringLiteral("lblDescontoR"), QStringLiteral("Desconto (R$)"));
    txtDescontoP = novoCampo(QStringLiteral("txtDescontoP"), true);
    lblDescontoP = ui::rotulo(this, QStringLiteral("lblDescontoP"), QStringLiteral("Desconto (%)"));
    txtDescVista_R = novoCampo(QStringLiteral("txtDescVista_R"), true);
    lblDescVista_R = ui::rotulo(this, QStringLiteral("lblDescVista_R"), QStringLiteral("Desc. Vista (R$)"));
    txtDescVista_P = novoCampo(QStringLiteral("txtDescVista_P"), true);
    // DescVista_P, Juros and the two subtotals exist as model fields but are never shown.
    txtDescVista_P->setVisible(false);
    txtAcrescimoR = novoCampo(QStringLiteral("txtAcrescimoR"), true);
    lblAcrescimoR = ui::rotulo(this, QStringLiteral("lblAcrescimoR"), QStringLiteral("Acréscimo (R$)"));
    txtAcrescimoP = novoCampo(QStringLiteral("txtAcrescimoP"), true);
    lblAcrescimoP = ui::rotulo(this, QStringLiteral("lblAcrescimoP"), QStringLiteral("Acréscimo (%)"));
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
    valores->addWidget(ui::rotulo(this, QStringLiteral("lblTotal_Final"), QStringLiteral("A Pagar")), r, 0);
    valores->addWidget(txtTotal_Final, r, 1);
    valores->addWidget(ui::rotulo(this, {}, QStringLiteral("Total Recebido")), r, 2);
    valores->addWidget(txtTotal_Recebido, r, 3);
    valores->addWidget(ui::rotulo(this, {}, QStringLiteral("Troco")), r, 4);
    valores->addWidget(txtTroco, r, 5);

    // The five payment fields, each with its caption, key hint and "+".
    auto *formas = new QGridLayout;
    raiz->addLayout(formas);
    const QList<std::pair<Campo, QString>> legendas = {{Campo::Dinheiro, QStringLiteral("Dinheiro")},
                                                       {Campo::Cheque, QStringLiteral("Cheque(s)")},
                                                       {Campo::Cartao, QStringLiteral("Cartão")},
                                                       {Campo::Ticket, QStringLiteral("Ticket")},
                                                       {Campo::Crediario, QStringLiteral("Crediário")}};
    // The key hints are taken by position, so this list must keep the order of legendas.
    const QStringList teclas = {QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("F9"), QStringLiteral("F10"),
                                QStringLiteral("F11")};
    int col = 0;
    for (const auto &[c, legenda] : legendas) {
        QLineEdit *e = novoCampo(nomeCampo(c), true);
        // The caption's name is built from the field's object name with its first three characters
        // dropped.
        auto *cap = ui::rotulo(this, QStringLiteral("lblForma_") + nomeCampo(c).mid(3), legenda);
        auto *dica = ui::rotulo(this, {}, QStringLiteral("(") + teclas[col] + QLatin1Char(')'));
        auto *mais = ui::rotulo(this, {}, c == Campo::Crediario ? QString() : QStringLiteral("+"));
        const QString coluna = colunaMostrar(c);
        // The four widgets of each payment form share the form's column as their tag. They are
        // collected in m_formas so mostrarCampos shows or hides them together.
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
    // The edit is the first widget of each list, since the loop appends it before the caption,
    // hint and "+".
    txtDinheiro = qobject_cast<QLineEdit *>(m_formas[int(Campo::Dinheiro)].first());
    txtCheque = qobject_cast<QLineEdit *>(m_formas[int(Campo::Cheque)].first());
    txtCartao = qobject_cast<QLineEdit *>(m_formas[int(Campo::Cartao)].first());
    txtTicket = qobject_cast<QLineEdit *>(m_formas[int(Campo::Ticket)].first());
    txtCliente = qobject_cast<QLineEdit *>(m_formas[int(Campo::Crediario)].first());
    // The crediário field is read only; its value comes from the F11 window.
    txtCliente->setReadOnly(true);

    auto *contagem = new QHBoxLayout;
    raiz->addLayout(contagem);
    contagem->addWidget(ui::rotulo(this, {}, QStringLiteral("ITENS")));
    lblItens = ui::rotulo(this, QStringLiteral("lblItens"), QStringLiteral("0"));
    contagem->addWidget(lblItens);
    contagem->addWidget(ui::rotulo(this, {}, QStringLiteral("VOLUMES")));
    lblVolumes = ui::rotulo(this, QStringLiteral("lblVolumes"), QStringLiteral("0"));
    contagem->addWidget(lblVolumes);
    lblTipo = ui::rotulo(this, QStringLiteral("lblTipo"), m_modelo->campos().tipo);
    contagem->addWidget(lblTipo);
    lblDCliente = ui::rotulo(this, QStringLiteral("lblDCliente"), QStringLiteral("Cliente:"));
    lblCliente = ui::rotulo(this, QStringLiteral("lblCliente"), QString());
    contagem->addWidget(lblDCliente);
    contagem->addWidget(lblCliente, 1);
    pctDevolucao = ui::rotulo(this, QStringLiteral("pctDevolucao"), QStringLiteral("Desconto de Troca"));
    pctDevolucao->setVisible(false);
    contagem->addWidget(pctDevolucao);

    lblSp = ui::rotulo(
        this, QStringLiteral("lblSp"),
        QStringLiteral("Formas de Pagamento (Pressione SETA PARA CIMA ou SETA PARA BAIXO para escolher a forma)"));
    raiz->addWidget(lblSp);
    Sp = new QTableWidget(this);
    Sp->setObjectName(QStringLiteral("Sp"));
    Sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sp->setSelectionMode(QAbstractItemView::NoSelection);
    Sp->verticalHeader()->setVisible(false);
    raiz->addWidget(Sp, 1);
    // Moving to another row applies it.
    connect(Sp, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha != anterior && linha >= 0)
            m_modelo->aplicarLinha(linha);
    });
    // A click on the row already applied does not change the current cell, so this applies it
    // again.
    connect(Sp, &QTableWidget::cellClicked, this, [this](int linha, int) {
        if (linha == m_modelo->linhaAplicada())
            m_modelo->aplicarLinha(linha);
    });

    // Fuel-station panel.
    pctPosto = new QFrame(this);
    pctPosto->setObjectName(QStringLiteral("pctPosto"));
    auto *posto = new QGridLayout(pctPosto);
    txtCodCliente = new QLineEdit(pctPosto);
    txtCodCliente->setObjectName(QStringLiteral("txtCodCliente"));
    ui::Somente_Numeros(txtCodCliente);
    lblPostoNome = ui::rotulo(pctPosto, QStringLiteral("lblNomeCliente"), QString());
    lblPostoCPF = ui::rotulo(pctPosto, QStringLiteral("lblCPF"), QString());
    lblPostoEndereco = ui::rotulo(pctPosto, QStringLiteral("lblEndereco"), QString());
    lblPostoBairro = ui::rotulo(pctPosto, QStringLiteral("lblBairro"), QString());
    lblPostoCidade = ui::rotulo(pctPosto, QStringLiteral("lblCidade"), QString());
    lblPostoFone = ui::rotulo(pctPosto, QStringLiteral("lblFone"), QString());
    lblPostoContato = ui::rotulo(pctPosto, QStringLiteral("lblContato"), QString());
    lblPostoObs = ui::rotulo(pctPosto, QStringLiteral("lblObs"), QString());
    cboID1 = new QComboBox(pctPosto);
    cboID1->setObjectName(QStringLiteral("cboID1"));
    cboID1->setEditable(true);
    cboID1->setInsertPolicy(QComboBox::NoInsert);
    txtID2 = new QLineEdit(pctPosto);
    txtID2->setObjectName(QStringLiteral("txtID2"));
    txtKm = new QLineEdit(pctPosto);
    txtKm->setObjectName(QStringLiteral("txtKm"));
    ui::Somente_Numeros(txtKm);
    lblID1 = ui::rotulo(pctPosto, QStringLiteral("lblID1"), m_modelo->config().rotuloVeiculo1);
    lblID2 = ui::rotulo(pctPosto, QStringLiteral("lblID2"), m_modelo->config().rotuloVeiculo2);
    int p = 0;
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Cliente (F2)")), p, 0);
    posto->addWidget(txtCodCliente, p, 1);
    posto->addWidget(lblPostoNome, p, 2, 1, 3);
    ++p;
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("CPF / CNPJ:")), p, 0);
    posto->addWidget(lblPostoCPF, p, 1);
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Endereço:")), p, 2);
    posto->addWidget(lblPostoEndereco, p, 3, 1, 2);
    ++p;
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Bairro:")), p, 0);
    posto->addWidget(lblPostoBairro, p, 1);
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Cidade:")), p, 2);
    posto->addWidget(lblPostoCidade, p, 3);
    ++p;
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Fone:")), p, 0);
    posto->addWidget(lblPostoFone, p, 1);
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Contato:")), p, 2);
    posto->addWidget(lblPostoContato, p, 3);
    ++p;
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Observação:")), p, 0);
    posto->addWidget(lblPostoObs, p, 1, 1, 4);
    ++p;
    posto->addWidget(lblID1, p, 0);
    posto->addWidget(cboID1, p, 1);
    posto->addWidget(lblID2, p, 2);
    posto->addWidget(txtID2, p, 3);
    posto->addWidget(ui::rotulo(pctPosto, {}, QStringLiteral("Km")), p, 4);
    posto->addWidget(txtKm, p, 5);
    raiz->addWidget(pctPosto);
    // activated fires only on a choice made by the user, and only then is the second
    // identification filled.
    connect(cboID1, qOverload<int>(&QComboBox::activated), this, [this](int i) { m_modelo->escolheuVeiculo(i); });
    connect(cboID1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_exibicao.ativa())
            m_modelo->veiculoCorrente(i);
    });
    // A row chosen changes the text before the current row is told.
    connect(cboID1, &QComboBox::editTextChanged, this, [this] {
        if (m_exibicao.ativa())
            return;
        m_modelo->veiculoCorrente(cboID1->currentIndex());
        m_modelo->digitado(Controle::Veiculo, cboID1->currentText());
    });
    // Client search is attached to the code field only when a database and a session exist.
    if (m_serv.ctx->db && m_serv.ctx->sessao) {
        search::SearchEnvironment env;
        env.db = m_serv.ctx->db;
        env.config = &m_serv.ctx->sessao->config;
        env.servidor = m_serv.ctx->servidor;
        env.terminal = m_serv.ctx->sessao->terminal;
        search::Pesquisar_Cliente(txtCodCliente, env, *m_serv.ctx->prompter);
    }

    lblTEF = ui::rotulo(this, QStringLiteral("lblTEF"), QString());
    lblTEF->setVisible(false);
    raiz->addWidget(lblTEF);

    auto *dicas = new QHBoxLayout;
    raiz->addLayout(dicas);
    lblHintDesconto = ui::rotulo(this, QStringLiteral("lblDica_Desconto"), QStringLiteral("F8 - Desconto"));
    lblHintAcrescimo = ui::rotulo(this, QStringLiteral("lblDica_Acrescimo"), QStringLiteral("Ctrl + F8 - Acréscimo"));
    lblHintTroca =
        ui::rotulo(this, QStringLiteral("lblDica_Troca"), QStringLiteral("CTRL+T - Obter desconto da troca"));
    lblHintFidelidade =
        ui::rotulo(this, QStringLiteral("lblDica_Fidelidade"), QStringLiteral("F3 - Utilizar Pontos de Fidelidade"));
    lblHintCliente =
        ui::rotulo(this, QStringLiteral("lblDica_Cliente"), QStringLiteral("F4 - Informar Cliente para o Cupom"));
    lblHintAlternar = ui::rotulo(this, QStringLiteral("lblDica_Alternar"), QStringLiteral("SHIFT+ F6 - Alternar"));
    for (QLabel *l :
         {lblHintDesconto, lblHintAcrescimo, lblHintTroca, lblHintFidelidade, lblHintCliente, lblHintAlternar})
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
    // Voltar is tagged kAbandonar.
    cmdVoltar->setProperty(ui::kTag, ui::kAbandonar);
    botoes->addWidget(cmdTroca_Desconto);
    botoes->addStretch(1);
    botoes->addWidget(cmdConcluir);
    botoes->addWidget(cmdVoltar);
    connect(cmdConcluir, &QPushButton::clicked, this, [this] {
        // Concluir runs only after the field being edited is confirmed.
        if (confirmarCampoAtual())
            Concluir();
    });
    connect(cmdVoltar, &QPushButton::clicked, this, [this] { Voltar(); });
    connect(cmdTroca_Desconto, &QPushButton::clicked, this, [this] { m_modelo->CtrlT_Troca(); });

    // What is typed goes to the model (the field's text as it stands: a
    // rule run by the edit may already have changed it).
    for (int i = 0; i < kTextos; ++i) {
        QLineEdit *e = campo(Controle(i));
        // textChanged also fires for text set by the view, so the m_exibicao check keeps a
        // redisplay from being sent back as typing.
        connect(e, &QLineEdit::textChanged, this, [this, e, i] {
            if (!m_exibicao.ativa())
                m_modelo->digitado(Controle(i), e->text());
        });
    }
    // textEdited fires only when the user types, so digitouAcrescimoP and editouValorFinal never
    // run for text the model wrote.
    connect(txtAcrescimoP, &QLineEdit::textEdited, this, [this] {
        m_modelo->digitado(Controle::AcrescimoP, txtAcrescimoP->text());
        m_modelo->digitouAcrescimoP();
    });
    connect(txtTotal_Final, &QLineEdit::textEdited, this, [this] {
        m_modelo->digitado(Controle::TotalFinal, txtTotal_Final->text());
        m_modelo->editouValorFinal();
    });

    // The tab order runs discounts, surcharge, final total, the five forms, the buttons, and then
    // the fuel-station panel.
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

void Pagto2::ativar()
{
    m_modelo->ativar();
}

// The model is activated on every show. If the focus is not already inside the dialog, it goes to
// Dinheiro when shown, else to Concluir.
void Pagto2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ativar();
    if (!QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget()))
        ui::Dar_Foco(txtDinheiro->isVisible() ? static_cast<QWidget *>(txtDinheiro) : cmdConcluir);
}

// Escape and closing go through Voltar, so the model decides. encerrar is what finally closes the
// dialog.
void Pagto2::reject()
{
    Voltar();
}

// --- the model on the controls ------------------------------------------------

QLineEdit *Pagto2::campo(Controle c) const
{
    // Controls without their own line edit, such as Veiculo, Grade and Concluir, fall to nullptr.
    // focar handles those three separately.
    switch (c) {
    case Controle::Total:
        return txtTotal;
    case Controle::Vista:
        return txtVista;
    case Controle::DescontoR:
        return txtDescontoR;
    case Controle::DescontoP:
        return txtDescontoP;
    case Controle::DescVistaR:
        return txtDescVista_R;
    case Controle::DescVistaP:
        return txtDescVista_P;
    case Controle::AcrescimoR:
        return txtAcrescimoR;
    case Controle::AcrescimoP:
        return txtAcrescimoP;
    case Controle::Juros:
        return txtJuros;
    case Controle::SubTotalPrazo:
        return txtSubTotal_Prazo;
    case Controle::SubTotalVista:
        return txtSubTotal_Vista;
    case Controle::TotalFinal:
        return txtTotal_Final;
    case Controle::TotalRecebido:
        return txtTotal_Recebido;
    case Controle::Troco:
        return txtTroco;
    case Controle::Dinheiro:
        return txtDinheiro;
    case Controle::Cheque:
        return txtCheque;
    case Controle::Cartao:
        return txtCartao;
    case Controle::Ticket:
        return txtTicket;
    case Controle::Crediario:
        return txtCliente;
    case Controle::CodCliente:
        return txtCodCliente;
    case Controle::ID2:
        return txtID2;
    case Controle::Km:
        return txtKm;
    default:
        return nullptr;
    }
}

Controle Pagto2::controleDe(const QWidget *w) const
{
    if (!w)
        return Controle::Nenhum;
    // This is a linear search over the text controls.
    for (int i = 0; i < kTextos; ++i)
        if (campo(Controle(i)) == w)
            return Controle(i);
    // An editable combo gives the focus to its inner line edit, so any descendant of cboID1 counts
    // as Veiculo.
    if (w == cboID1 || cboID1->isAncestorOf(w))
        return Controle::Veiculo;
    if (w == Sp)
        return Controle::Grade;
    if (w == cmdConcluir)
        return Controle::Concluir;
    return Controle::Nenhum;
}

// A change of the model shows at once; one that comes while the controls
// are taking the previous one (a control hidden with the focus runs a
// leaving rule) is shown right after.
void Pagto2::atualizar()
{
    m_exibicao.pedir([this] { mostrarCampos(); });
}

void Pagto2::mostrarCampos()
{
    const CamposPagamento &c = m_modelo->campos();
    // setVisible is called only when isHidden disagrees with the wanted state. Unchanged widgets
    // get no show or hide events and no focus moves.
    const auto mostrar = [](QWidget *w, bool visivel) {
        if (w->isHidden() == visivel)
            w->setVisible(visivel);
    };
    // An unchanged text is not set again, which leaves that field's cursor and selection where
    // they are.
    const auto texto = [](auto *w, const QString &t) {
        if (w->text() != t)
            w->setText(t);
    };
    for (int i = 0; i < kTextos; ++i) {
        QLineEdit *e = campo(Controle(i));
        const TextoPagamento &t = c.textos[size_t(i)];
        texto(e, t.texto);
        if (e->isReadOnly() != t.somenteLeitura)
            e->setReadOnly(t.somenteLeitura);
    }
    // The tags the rules keep (the payment fields' tags are their columns).
    for (Controle t : {Controle::Vista, Controle::DescontoP, Controle::AcrescimoP}) {
        QLineEdit *e = campo(t);
        // Only these three tags come from the model; the payment fields keep the column tags set
        // in montarTela.
        if (e->property(ui::kTag).toString() != c.textos[size_t(t)].tag)
            e->setProperty(ui::kTag, c.textos[size_t(t)].tag);
    }
    mostrar(txtVista, c.vistaVisivel);
    mostrar(lblVista, c.vistaVisivel);
    texto(lblTotal, c.legendaTotal);
    mostrar(txtDescontoR, c.descontoRVisivel);
    mostrar(lblDescontoR, c.descontoRVisivel);
    mostrar(txtDescontoP, c.descontoPVisivel);
    mostrar(lblDescontoP, c.descontoPVisivel);
    mostrar(txtDescVista_R, c.descVistaRVisivel);
    mostrar(lblDescVista_R, c.descVistaRVisivel);
    for (QWidget *w : {static_cast<QWidget *>(txtAcrescimoR), static_cast<QWidget *>(lblAcrescimoR),
                       static_cast<QWidget *>(txtAcrescimoP), static_cast<QWidget *>(lblAcrescimoP)})
        mostrar(w, c.acrescimoVisivel);
    // The payment forms are shown or hidden through the widget groups collected in m_formas.
    for (Campo f : kCampos)
        for (QWidget *w : m_formas.value(int(f)))
            mostrar(w, c.formaVisivel[size_t(f)]);
    texto(lblCrediario, c.legendaCrediario);
    mostrar(lblHintDesconto, c.dicaDesconto);
    mostrar(lblHintAcrescimo, c.dicaAcrescimo);
    mostrar(lblHintTroca, c.dicaTroca);
    mostrar(lblHintFidelidade, c.dicaFidelidade);
    mostrar(lblHintCliente, c.dicaCliente);
    mostrar(lblHintAlternar, c.dicaAlternar);
    mostrar(Sp, c.gradeVisivel);
    mostrar(lblSp, c.gradeVisivel);
    texto(lblItens, c.itens);
    texto(lblVolumes, c.volumes);
    texto(lblTipo, c.tipo);
    texto(lblCliente, c.cliente);
    mostrar(lblDCliente, c.clienteVisivel);
    mostrar(lblCliente, c.clienteVisivel);
    mostrar(pctDevolucao, c.devolucaoVisivel);
    mostrar(cmdTroca_Desconto, c.trocaVisivel);
    if (cmdTroca_Desconto->property(ui::kTag).toString() != c.trocaTag)
        cmdTroca_Desconto->setProperty(ui::kTag, c.trocaTag);
    cmdConcluir->setEnabled(c.botoesHabilitados);
    cmdVoltar->setEnabled(c.botoesHabilitados);
    texto(lblTEF, c.tef);
    mostrar(lblTEF, c.tefVisivel);

    mostrar(pctPosto, c.postoVisivel);
    texto(lblPostoNome, c.postoNome);
    texto(lblPostoCPF, c.postoCpf);
    texto(lblPostoEndereco, c.postoEndereco);
    texto(lblPostoBairro, c.postoBairro);
    texto(lblPostoCidade, c.postoCidade);
    texto(lblPostoFone, c.postoFone);
    texto(lblPostoContato, c.postoContato);
    texto(lblPostoObs, c.postoObs);
    texto(lblID1, c.rotuloVeiculo1);
    texto(lblID2, c.rotuloVeiculo2);
    // The combo is rebuilt only when a text or a code differs. Rebuilding clears the edit text,
    // which is set again below.
    bool mesmaLista = cboID1->count() == c.veiculos.size();
    for (int i = 0; mesmaLista && i < cboID1->count(); ++i)
        mesmaLista = cboID1->itemText(i) == c.veiculos[i].identificacao1
            && cboID1->itemData(i).toLongLong() == c.veiculos[i].codigo;
    if (!mesmaLista) {
        cboID1->clear();
        for (const Veiculo &ve : c.veiculos)
            cboID1->addItem(ve.identificacao1, QVariant::fromValue(ve.codigo));
    }
    // The index is set before the text, so typed text that is not in the list is kept.
    if (cboID1->currentIndex() != c.veiculoAtual)
        cboID1->setCurrentIndex(c.veiculoAtual);
    if (cboID1->currentText() != c.veiculoTexto)
        cboID1->setEditText(c.veiculoTexto);

    // Rows are repainted only when the applied row changed: the old one is unpainted and the new
    // one painted. -1 stands for no row.
    if (m_linhaPintada != m_modelo->linhaAplicada()) {
        pintarLinha(m_linhaPintada, false);
        m_linhaPintada = m_modelo->linhaAplicada();
        pintarLinha(m_linhaPintada, true);
    }
}

void Pagto2::focar(Controle c)
{
    QWidget *w = campo(c);
    if (c == Controle::Veiculo)
        w = cboID1;
    else if (c == Controle::Grade)
        w = Sp;
    else if (c == Controle::Concluir)
        w = cmdConcluir;
    // The requested widget is recorded even when it is hidden or disabled and cannot take the
    // focus now.
    m_focoDesejado = w;
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

Controle Pagto2::foco() const
{
    return controleDe(QApplication::focusWidget());
}

std::unique_ptr<JanelaCheques> Pagto2::novaJanelaCheques(PaymentHost &host)
{
    return std::make_unique<ChequeJanela>(*m_serv.ctx, host, this);
}

std::unique_ptr<JanelaCartoes> Pagto2::novaJanelaCartoes(PaymentHost &host)
{
    return std::make_unique<CartaoJanela>(*m_serv.ctx, host, this);
}

bool Pagto2::autorizar(int operacao)
{
    return m_serv.ctx->Verificar_Autorizacao(operacao);
}

// The dialog is disabled under a wait cursor. Qt stacks override cursors, so each true call must
// be followed by one false.
void Pagto2::aguardar(bool aguardando)
{
    if (aguardando) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(false);
    } else {
        setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
}

void Pagto2::encerrar(bool concluido)
{
    // The dialog closes accepted or rejected as the model reports.
    if (concluido)
        QDialog::accept();
    else
        QDialog::reject();
}

} // namespace pdv::payment
