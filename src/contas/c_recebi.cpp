/*
 * The screen that receives payment for a customer's open receivables. A customer code, or a
 * receivable's code, loads the open receivables into m_cobranca, which holds the rows, the marks
 * and the figures. The grid and value fields only mirror it through mostrarGrade and
 * mostrarCampos, and leaving an editable field feeds its value back. Gravar runs the payment
 * window, asks the residue's due date when something stays owed, records through gravarCobranca,
 * then authenticates, prints and reloads the customer. In router mode every read and the recording
 * go to a server database opened here, and the terminal's own database gets the copy.
 */
#include "contas/c_recebi.h"

#include "card/cardservice.h"
#include "card/settleflows.h"
#include "cashregister/caixashell.h"
#include "contas/comprovante.h"
#include "contas/consultarvenda.h"
#include "contas/pagamentorecebimento.h"
#include "contas/vencimentoresiduo.h"
#include "data/database.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "documents/autenticadora.h"
#include "documents/cupomimpressao.h"
#include "documents/textprinter.h"
#include "payment/campos.h"
#include "payment/carne.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/janelascliente.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "ui/keys.h"
#include "ui/seldata.h"
#include "ui/widgetbuilders.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::contas {

using payment::dinheiro;

namespace {

// The columns follow the header labels set in montar; ColVer is the "+" column that opens the
// sale.
enum Coluna {
    ColCodigo,
    ColVenda,
    ColEmissao,
    ColValor,
    ColJuros,
    ColAPagar,
    ColAtraso,
    ColVencimento,
    ColPago,
    ColVer
};

const QString kData = QStringLiteral("dd/MM/yyyy");

bool foiOOperador(QEvent *event)
{
    // A message box or a window taking the focus is not the operator leaving the field.
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// In router mode the back office is a server database opened here. Failing to open it marks the
// screen failed, and then no interest parameters are read.
C_Recebi::C_Recebi(shell::AppContext &ctx)
    : Tela(ctx, QStringLiteral("C_Recebi"), QStringLiteral("Recebimento de Cliente"))
{
    montar();
    const data::Configuracao &config = ctx.sessao->config;
    if (config.sim(QStringLiteral("Roteador"))) {
        Result<std::unique_ptr<data::Database>> servidor = data::Database::open(ctx.servidor);
        if (servidor) {
            m_servidor = std::move(*servidor);
        } else {
            ctx.prompter->error(kSemServidor, kAviso);
            m_falhou = true;
        }
    }
    if (!m_falhou)
        m_juros = lerParametrosJuros(*escritorio());
    // Once shown: a screen that cannot work closes at once.
    QTimer::singleShot(0, this, [this] {
        if (!m_falhou && cashregister::Caixa_Aberto(contexto()) == 0) {
            contexto().prompter->error(kAbraCaixa, kAviso);
            m_falhou = true;
        }
        if (m_falhou)
            Fechar_Tela();
    });
}

C_Recebi::~C_Recebi() = default;

// Returns the server in router mode, otherwise the session's database; every read and the
// recording use it.
data::Database *C_Recebi::escritorio() const
{
    return m_servidor ? m_servidor.get() : contexto().db;
}

void C_Recebi::montar()
{
    const data::Configuracao &config = contexto().sessao->config;
    auto *corpo = montarMoldura();

    auto *topo = new QGridLayout;
    corpo->addLayout(topo);
    txtCliente = ui::campo(this, QStringLiteral("txtCliente"), 8);
    ui::Somente_Numeros(txtCliente);
    lblNome = ui::rotulo(this, QStringLiteral("lblNome"));
    txtContas_Receber = ui::campo(this, QStringLiteral("txtContas_Receber"), 6);
    ui::Somente_Numeros(txtContas_Receber);
    txtDia = ui::campo(this, QStringLiteral("txtDia"), 2);
    txtTotal_Debito = ui::campo(this, QStringLiteral("txtTotal_Debito"), 14);
    // Payment day and total debt are for display only.
    for (QLineEdit *c : {txtDia, txtTotal_Debito}) {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    topo->addWidget(new QLabel(QStringLiteral("Cliente (F2)"), this), 0, 0);
    topo->addWidget(txtCliente, 1, 0);
    topo->addWidget(lblNome, 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("Contas a Receber"), this), 0, 2);
    topo->addWidget(txtContas_Receber, 1, 2);
    topo->addWidget(new QLabel(QStringLiteral("Dia Pagto."), this), 0, 3);
    topo->addWidget(txtDia, 1, 3);
    topo->addWidget(new QLabel(QStringLiteral(" Débito Total"), this), 0, 4);
    topo->addWidget(txtTotal_Debito, 1, 4);

    Sp = new QTableWidget(0, 10, this);
    Sp->setObjectName(QStringLiteral("Sp"));
    Sp->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Venda"), QStringLiteral("Emissão"),
                                   QStringLiteral("Valor"), QStringLiteral("Juros"), QStringLiteral("A Pagar"),
                                   QStringLiteral("Atraso"), QStringLiteral("Vencimento"), QStringLiteral("Pago"),
                                   QString()});
    Sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sp->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sp->setSelectionMode(QAbstractItemView::SingleSelection);
    Sp->verticalHeader()->setVisible(false);
    corpo->addWidget(Sp, 1);
    // A click on any column before "+" toggles the row's mark; the "+" column reacts only to a
    // double click.
    connect(Sp, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna < ColVer)
            alternarLinha(linha);
    });
    connect(Sp, &QTableWidget::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (coluna == ColVer)
            mostrarVenda(linha);
    });

    auto *campos = new QGridLayout;
    corpo->addLayout(campos);
    // Editable value fields get the event filter, so leaving one pushes its value into m_cobranca;
    // display-only fields take no focus.
    auto valor = [this](const QString &nome, bool editavel) {
        QLineEdit *c = ui::campo(this, nome, 14);
        c->setAlignment(Qt::AlignRight);
        ui::Filtrar_Valor(c);
        if (!editavel) {
            c->setReadOnly(true);
            c->setFocusPolicy(Qt::NoFocus);
        } else {
            c->installEventFilter(this);
        }
        return c;
    };
    txtDebito = valor(QStringLiteral("txtDebito"), false);
    txtJuros = valor(QStringLiteral("txtJuros"), true);
    txtAcrescimo = valor(QStringLiteral("txtAcrescimo"), true);
    txtTotal = valor(QStringLiteral("txtTotal"), false);
    txtPago = valor(QStringLiteral("txtPago"), true);
    txtResiduo = valor(QStringLiteral("txtResiduo"), false);
    // txtDesconto is hidden, and mostrarCampos always sets it to zero.
    txtDesconto = valor(QStringLiteral("txtDesconto"), false);
    txtDesconto->setVisible(false);
    const QList<std::pair<QString, QLineEdit *>> rotulos = {
        {QStringLiteral("Valor a ser Pago"), txtDebito}, {QStringLiteral("Juros"), txtJuros},
        {QStringLiteral("Acréscimo"), txtAcrescimo},     {QStringLiteral("A Pagar"), txtTotal},
        {QStringLiteral("Valor Pago"), txtPago},         {QStringLiteral("Resíduo"), txtResiduo}};
    int i = 0;
    for (const auto &[legenda, c] : rotulos) {
        campos->addWidget(new QLabel(legenda, this), 0, i);
        campos->addWidget(c, 1, i);
        ++i;
    }
    for (const QString &dica :
         {QStringLiteral("Pressione F6 para Marcar/Desmarcar todas as contas."),
          QStringLiteral("Pressione F7 para Marcar as contas com data de emissão anterior a selecionada"),
          QStringLiteral("Pressione BARRA DE ESPAÇOS para Marcar/Desmarcar uma conta."),
          QStringLiteral("<INSERT> ou duplo clique no + da venda mostra os produtos")})
        corpo->addWidget(new QLabel(dica, this));

    auto *botoes = new QHBoxLayout;
    static_cast<QVBoxLayout *>(layout())->addLayout(botoes);
    cmdImprimir = ui::botao(this, QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"));
    cmdCarne = ui::botao(this, QStringLiteral("cmdCarne"), QStringLiteral("Imprimir Carnê"));
    cmdDados = ui::botao(this, QStringLiteral("cmdDados"), QStringLiteral("Dados do &Cliente"));
    cmdGravar = ui::botao(this, QStringLiteral("cmdGravar_Recebimento"), QStringLiteral("&Gravar (F5)"));
    // The booklet button is shown only when Imprimir_Carne is set.
    cmdCarne->setVisible(config.sim(QStringLiteral("Imprimir_Carne")));
    for (QPushButton *b : {cmdImprimir, cmdCarne, cmdDados, cmdGravar, cmdMenu()})
        botoes->addWidget(b);
    connect(cmdGravar, &QPushButton::clicked, this, &C_Recebi::gravar);
    connect(cmdCarne, &QPushButton::clicked, this, &C_Recebi::reimprimirCarne);
    connect(cmdImprimir, &QPushButton::clicked, this, &C_Recebi::imprimirExtrato);
    // The customer's record needs a loaded customer.
    connect(cmdDados, &QPushButton::clicked, this, [this] {
        if (m_cliente <= 0) {
            contexto().prompter->warn(kInformeCliente, kAviso);
            return;
        }
        reports::mostrarCadastroCliente(contexto(), m_cliente, this);
    });

    txtCliente->installEventFilter(this);
    txtContas_Receber->installEventFilter(this);
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(contexto()), *contexto().prompter);
    // Tab runs from customer to receivable code, grid, interest, surcharge, amount paid and
    // Gravar.
    setTabOrder(txtCliente, txtContas_Receber);
    setTabOrder(txtContas_Receber, Sp);
    setTabOrder(Sp, txtJuros);
    setTabOrder(txtJuros, txtAcrescimo);
    setTabOrder(txtAcrescimo, txtPago);
    setTabOrder(txtPago, cmdGravar);
    // Gravar stays disabled until a customer with open receivables is loaded.
    cmdGravar->setEnabled(false);
    mostrarCampos();
}

bool C_Recebi::teclaPressionada(QKeyEvent *event)
{
    const int tecla = event->key();
    // Ctrl and Alt combinations go straight to the base screen.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return Tela::teclaPressionada(event);
    if (tecla == Qt::Key_F5) {
        gravar();
        return true;
    }
    if (tecla == Qt::Key_F6) {
        m_cobranca.marcarOuDesmarcarTodas();
        mostrarGrade();
        return true;
    }
    if (tecla == Qt::Key_F7) {
        marcarAteData();
        return true;
    }
    // Space, Insert and Enter act on the grid only while it has the focus; Enter moves on to Valor
    // Pago.
    if (Sp->hasFocus()) {
        if (tecla == Qt::Key_Space) {
            alternarLinha(Sp->currentRow());
            return true;
        }
        if (tecla == Qt::Key_Insert) {
            mostrarVenda(Sp->currentRow());
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            txtPago->setFocus();
            return true;
        }
    }
    return Tela::teclaPressionada(event);
}

bool C_Recebi::eventFilter(QObject *watched, QEvent *event)
{
    // Focus coming back from a message box or popup does not reset the customer, so a warning
    // about that customer does not wipe it.
    if (event->type() == QEvent::FocusIn && watched == txtCliente
        && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        entrarCliente();
    } else if (event->type() == QEvent::FocusOut && foiOOperador(event)) {
        if (watched == txtCliente) {
            sairCliente();
        } else if (watched == txtContas_Receber) {
            sairContaReceber();
        } else if (watched == txtJuros) {
            // Each figure is handed to m_cobranca and the fields are redrawn, which rewrites what
            // was typed in the model's format.
            m_cobranca.definirJuros(payment::valorDe(txtJuros->text()));
            mostrarCampos();
        } else if (watched == txtAcrescimo) {
            m_cobranca.definirAcrescimo(payment::valorDe(txtAcrescimo->text()));
            mostrarCampos();
        } else if (watched == txtPago) {
            m_cobranca.definirValorPago(payment::valorDe(txtPago->text()));
            mostrarCampos();
        }
    }
    return Tela::eventFilter(watched, event);
}

// A zero timer closes the screen after the current event has been handled rather than inside it.
void C_Recebi::fecharDepois()
{
    QTimer::singleShot(0, this, [this] { Fechar_Tela(); });
}

void C_Recebi::falhar(const QString &mensagem)
{
    contexto().prompter->error(mensagem, kAviso);
}

// Entering the customer field starts over: the register is checked again, the interest parameters
// are read again, and every mark and figure is dropped.
void C_Recebi::entrarCliente()
{
    txtDia->clear();
    txtContas_Receber->clear();
    if (m_falhou) {
        fecharDepois();
        return;
    }
    // A register closed since the screen opened makes the screen close.
    if (cashregister::Caixa_Aberto(contexto()) == 0) {
        contexto().prompter->error(kAbraCaixa, kAviso);
        m_falhou = true;
        fecharDepois();
        return;
    }
    cmdGravar->setEnabled(false);
    m_juros = lerParametrosJuros(*escritorio());
    txtCliente->clear();
    lblNome->clear();
    m_cliente = 0;
    m_nome.clear();
    m_cobranca.limpar();
    mostrarGrade();
}

void C_Recebi::sairCliente()
{
    const qint64 codigo = txtCliente->text().trimmed().toLongLong();
    if (codigo <= 0) {
        txtCliente->clear();
        return;
    }
    // The customer is reloaded only for a new code or when nothing is loaded, so leaving the field
    // again keeps the marks.
    if (codigo != m_cliente || m_cobranca.contas().isEmpty())
        carregarCliente(codigo);
}

// Returns true only when open receivables were loaded; a failed read, an unknown customer or no
// debts return false with a message.
bool C_Recebi::carregarCliente(qint64 codigo)
{
    if (m_falhou)
        return false;
    data::Database &db = *escritorio();
    Result<std::optional<ClienteCobranca>> cliente = lerClienteCobranca(db, codigo);
    if (!cliente) {
        falhar(cliente.message());
        return false;
    }
    if (!cliente->has_value()) {
        contexto().prompter->warn(kClienteNaoEncontrado, kAviso);
        txtCliente->setFocus();
        return false;
    }
    m_cliente = codigo;
    m_nome = (*cliente)->nome;
    txtCliente->setText(QString::number(codigo));
    lblNome->setText(m_nome);
    // A payment day of 0 shows as blank.
    txtDia->setText((*cliente)->diaPagamento == 0 ? QString() : QString::number((*cliente)->diaPagamento));
    m_cobranca.limpar();
    // Interest is figured as of today, with the parameters read from the back office.
    Result<QList<ContaAberta>> contas = contasAbertas(db, codigo, contexto().clock->today(), m_juros);
    if (!contas) {
        falhar(contas.message());
        mostrarGrade();
        return false;
    }
    if (contas->isEmpty()) {
        mostrarGrade();
        contexto().prompter->warn(kSemDebitos, kAviso);
        txtCliente->setFocus();
        return false;
    }
    const data::Configuracao &config = contexto().sessao->config;
    // Selecionar_Tudo_Recebimento decides whether every row starts marked.
    m_cobranca.carregar(*contas, config.sim(QStringLiteral("Selecionar_Tudo_Recebimento")));
    cmdGravar->setEnabled(true);
    mostrarGrade();
    // Only an explicit "N" sends the focus to the grid's first row for marking; any other value
    // goes to Valor Pago.
    if (config.valor(QStringLiteral("Selecionar_Tudo_Recebimento")).trimmed().toUpper() == QLatin1String("N")) {
        Sp->setFocus();
        Sp->setCurrentCell(0, 0);
    } else {
        txtPago->setFocus();
    }
    return true;
}

// A receivable code loads its owner when that is another customer, then toggles that receivable's
// mark.
void C_Recebi::sairContaReceber()
{
    const qint64 codigo = txtContas_Receber->text().trimmed().toLongLong();
    if (codigo <= 0 || m_falhou)
        return;
    Result<std::optional<qint64>> dono = clienteDaConta(*escritorio(), codigo);
    if (!dono) {
        falhar(dono.message());
        return;
    }
    if (!dono->has_value()) {
        contexto().prompter->inform(kContaNaoEncontrada);
        txtContas_Receber->setFocus();
        return;
    }
    // If the owner cannot be loaded, the mark is left alone.
    if (**dono != m_cliente && !carregarCliente(**dono))
        return;
    txtContas_Receber->clear();
    // The grid is redrawn only when the code matched a loaded row.
    if (m_cobranca.alternarCodigo(codigo))
        mostrarGrade();
    txtPago->setFocus();
}

void C_Recebi::alternarLinha(int linha)
{
    m_cobranca.alternar(linha);
    mostrarGrade();
    // The toggled row stays the current one.
    if (linha >= 0 && linha < Sp->rowCount())
        Sp->setCurrentCell(linha, ColCodigo);
}

void C_Recebi::marcarAteData()
{
    if (m_cobranca.contas().isEmpty())
        return;
    // The operator picks a date; a cancel or an invalid date changes no mark.
    ui::Sel_Data pergunta(this, contexto().clock, contexto().prompter);
    pergunta.exec();
    if (pergunta.cancelou() || !pergunta.data().isValid())
        return;
    m_cobranca.marcarEmitidasAte(pergunta.data());
    mostrarGrade();
}

// The marked installments' booklet pages again, each with its own sale.
void C_Recebi::reimprimirCarne()
{
    shell::AppContext &ctx = contexto();
    // The booklet holds only the marked rows.
    const QList<ContaAberta> marcadas = m_cobranca.marcadas();
    if (marcadas.isEmpty()) {
        ctx.prompter->warn(kInformeContas, kAviso);
        return;
    }
    if (ctx.prompter->ask(
            Message{payment::kConfirmarCarne, kProductName, Icon::Question, Buttons::OkCancel, Answer::Cancel})
        != Answer::Ok)
        return;
    payment::CarneVenda carne;
    carne.cliente = m_cliente;
    carne.nome = m_nome;
    for (const ContaAberta &c : marcadas) {
        // Each page shows the installment's number, due date and original Valor, not the
        // interest-bearing "A Pagar".
        carne.parcelas << payment::ParcelaCrediario{int(c.parcela), c.vencimento, c.valor};
        carne.total += c.valor;
    }
    // The collection's booklet lists seven installments; the last marked one
    // feeds the form out.
    QList<payment::FolhaCarne> folhas = payment::folhasCarne(carne, ctx.clock->today(), 7);
    // Each page takes the sale of the marked row at the same index.
    for (int i = 0; i < folhas.size(); ++i)
        folhas[i].venda = marcadas[i].venda;
    // The printer is opened on the booklet's own port from the terminal settings.
    auto impressora =
        documents::TextPrinter::open(*ctx.settings, ctx.settings->Porta_Impressao(data::TerminalSettings::Booklet));
    if (!impressora) {
        falhar(documents::mensagemErroImpressao(impressora.error()));
        return;
    }
    // A failing page closes the printer and stops the run with an error.
    for (const payment::FolhaCarne &f : folhas) {
        if (Status s = payment::imprimirFolhaCarne(**impressora, f); !s) {
            (void)(*impressora)->close();
            falhar(documents::mensagemErroImpressao(s));
            return;
        }
    }
    if (Status s = (*impressora)->close(); !s)
        falhar(documents::mensagemErroImpressao(s));
}

// The grid is rebuilt from m_cobranca on every change, keeping the current row, and ends by
// refreshing the value fields.
void C_Recebi::mostrarGrade()
{
    const QList<ContaAberta> &contas = m_cobranca.contas();
    const int atual = Sp->currentRow();
    Sp->setRowCount(int(contas.size()));
    for (int r = 0; r < contas.size(); ++r) {
        const ContaAberta &c = contas[r];
        const QStringList celulas = {QString::number(c.codigo),
                                     c.venda,
                                     c.emissao.toString(kData),
                                     dinheiro(c.valor),
                                     c.textoJuros(),
                                     dinheiro(c.aPagar()),
                                     c.atraso(),
                                     c.vencimento.toString(kData),
                                     c.marcada ? QStringLiteral("X") : QString(),
                                     QStringLiteral("+")};
        for (int col = 0; col < celulas.size(); ++col) {
            auto *item = new QTableWidgetItem(celulas[col]);
            // Value columns are right-aligned; the mark and "+" are centred.
            if (col >= ColValor && col <= ColAPagar)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (col == ColPago || col == ColVer)
                item->setTextAlignment(Qt::AlignCenter);
            Sp->setItem(r, col, item);
        }
    }
    if (atual >= 0 && atual < Sp->rowCount())
        Sp->setCurrentCell(atual, ColCodigo);
    mostrarCampos();
}

// Every field is rewritten from m_cobranca, so what shows is the model's figure, not the raw text
// typed.
void C_Recebi::mostrarCampos()
{
    txtTotal_Debito->setText(dinheiro(m_cobranca.debitoTotal()));
    txtDebito->setText(dinheiro(m_cobranca.valorASerPago()));
    txtJuros->setText(dinheiro(m_cobranca.juros()));
    txtAcrescimo->setText(dinheiro(m_cobranca.acrescimo()));
    txtTotal->setText(dinheiro(m_cobranca.aPagar()));
    txtPago->setText(dinheiro(m_cobranca.valorPago()));
    txtResiduo->setText(dinheiro(m_cobranca.residuo()));
    txtDesconto->setText(dinheiro(0));
}

void C_Recebi::gravar()
{
    // Nothing runs without a loaded customer, on a failed screen or with Gravar disabled, which
    // also guards the F5 key.
    if (m_cliente <= 0 || m_falhou || !cmdGravar->isEnabled())
        return;
    // The field being left counts as typed.
    if (txtPago->hasFocus())
        m_cobranca.definirValorPago(payment::valorDe(txtPago->text()));
    else if (txtJuros->hasFocus())
        m_cobranca.definirJuros(payment::valorDe(txtJuros->text()));
    else if (txtAcrescimo->hasFocus())
        m_cobranca.definirAcrescimo(payment::valorDe(txtAcrescimo->text()));
    mostrarCampos();
    shell::AppContext &ctx = contexto();
    // These checks give the operator a message before the payment window opens.
    if (m_cobranca.valorASerPago() == 0) {
        ctx.prompter->warn(kInformeContas, kAviso);
        Sp->setFocus();
        return;
    }
    if (m_cobranca.valorPago() == 0) {
        ctx.prompter->warn(kValorZero, kAviso);
        txtPago->setFocus();
        return;
    }
    if (m_cobranca.valorPago() > m_cobranca.aPagar()) {
        ctx.prompter->warn(kPagoMaiorQueDevido, kAviso);
        txtPago->setFocus();
        return;
    }

    CobrancaParaGravar c;
    // A register closed meanwhile refuses before any card is charged.
    c.caixa = cashregister::Caixa_Aberto(ctx);
    if (c.caixa == 0) {
        ctx.prompter->error(kAbraCaixa, kAviso);
        return;
    }
    // Holds the transaction charged through the card client, if there was one.
    std::optional<card::CardTransaction> tef;
    {
        PagamentoRecebimento pagamento(ctx, m_cobranca.valorPago(), payment::ClienteCupom{m_cliente, m_nome, {}, {}},
                                       this);
        // A card charged on an earlier attempt for the same customer whose recording failed is
        // handed in, so it is not charged again.
        if (m_tefCobrado && m_tefCobrado->cliente == m_cliente)
            pagamento.cartaoJaCobrado(m_tefCobrado->transacao, m_tefCobrado->valor);
        if (!pagamento.mostrar())
            return;
        // The payment window is destroyed at the end of the block; only its payment and card
        // transaction are kept.
        c.pagamento = pagamento.pagamento();
        tef = pagamento.transacaoTef();
    }
    const data::Configuracao &config = ctx.sessao->config;
    const QDate hoje = ctx.clock->today();
    // The residue window opens only when something stays owed; its offered due date is today plus
    // Dias_Residuo.
    if (m_cobranca.residuo() > 0) {
        VencimentoResiduo residuo(ctx, m_cobranca.residuo(),
                                  hoje.addDays(config.inteiro(QStringLiteral("Dias_Residuo"))), this);
        c.residuo = residuo.perguntar();
    }
    c.terminal = ctx.sessao->terminal;
    c.operador = ctx.sessao->operadorNumero;
    c.cliente = m_cliente;
    c.agora = ctx.clock->now();
    // These figures come from m_cobranca, and validarCobranca checks them against each other and
    // against the payment.
    c.marcadas = m_cobranca.marcadas();
    c.juros = m_cobranca.juros();
    c.acrescimo = m_cobranca.acrescimo();
    c.aPagar = m_cobranca.aPagar();
    c.valorPago = m_cobranca.valorPago();
    c.controlarCheque = config.sim(QStringLiteral("Controlar_Cheque"));
    c.lancamentoCartao = config.sim(QStringLiteral("Lancamento_Cartao"));

    // In router mode the back office is the server and the terminal's database gets the copy;
    // otherwise no copy is made.
    Result<CobrancaGravada> g = gravarCobranca(*escritorio(), m_servidor ? ctx.db : nullptr, c);
    if (!g) {
        QString texto = QStringLiteral("O recebimento não foi gravado.\n\n") + g.message();
        // A card already charged is reported with its value and NSU and remembered for the next
        // attempt.
        if (tef) {
            texto += kCartaoJaCobrado.arg(payment::dinheiro(c.pagamento.cartao), tef->nsu.trimmed());
            m_tefCobrado = CartaoCobrado{*tef, c.pagamento.cartao, m_cliente};
        }
        ctx.prompter->error(texto, kAviso);
        // On a conflict (a receivable settled elsewhere) the customer is reloaded, so the grid
        // drops the rows no longer open.
        if (g.error().kind == Error::Kind::Conflict)
            carregarCliente(m_cliente);
        return;
    }
    // After a successful recording the remembered card is forgotten, and the card transaction is
    // settled with the card service, whose result is ignored.
    if (tef)
        m_tefCobrado.reset();
    if (tef && ctx.cartoes)
        (void)card::settleRecorded(ctx.cartoes->pending(), *tef);
    if (!g->avisoTerminal.isEmpty())
        ctx.prompter->warn(QStringLiteral("O recebimento foi gravado no servidor, mas não neste terminal.\n\n")
                               + g->avisoTerminal,
                           kAviso);
    autenticar();
    imprimir(c, *g);
    ctx.prompter->inform(kSucesso, kAviso);
    // m_cobranca still holds this collection's figures until the reload below.
    const double residuo = m_cobranca.residuo();
    if (residuo > 0 && config.sim(QStringLiteral("Recibo_Recebimento"))
        && ctx.prompter->confirm(kImprimirResiduo, kProductName)) {
        ImpressaoCobranca imp{ctx.settings, ctx.waiter, c.agora, config.Saltos()};
        if (Status s = imprimirResiduo(imp, linhasResiduo(m_nome, residuo)); !s)
            falhar(documents::mensagemErroImpressao(s));
    }
    // The reload shows what is still owed; a customer left with nothing goes back to the customer
    // field.
    if (carregarCliente(m_cliente))
        Sp->setFocus();
    else
        txtCliente->setFocus();
}

// Authentication runs only with Usar_Autenticacao and the operator's OK. Its text carries today's
// date, the configured text and Valor Pago as displayed.
void C_Recebi::autenticar()
{
    shell::AppContext &ctx = contexto();
    const data::Configuracao &config = ctx.sessao->config;
    if (!config.sim(QStringLiteral("Usar_Autenticacao")))
        return;
    if (ctx.prompter->ask(Message{kAutenticar, kProductName, Icon::Question, Buttons::OkCancel, Answer::Cancel})
        != Answer::Ok)
        return;
    documents::autenticar(*ctx.settings, *ctx.waiter,
                          documents::textoAutenticacao(
                              ctx.clock->today(), config.valor(QStringLiteral("Texto_Autenticacao")), txtPago->text()));
}

void C_Recebi::imprimir(const CobrancaParaGravar &c, const CobrancaGravada &)
{
    shell::AppContext &ctx = contexto();
    const data::Configuracao &config = ctx.sessao->config;
    // Vias_Recebimento_Cliente is the number of copies; zero or less prints nothing.
    const int vias = int(config.inteiro(QStringLiteral("Vias_Recebimento_Cliente")));
    if (!config.sim(QStringLiteral("Recibo_Recebimento")) || vias <= 0)
        return;
    if (!ctx.prompter->confirm(kImprimirComprovante, kProductName))
        return;
    ComprovanteCobranca cc;
    cc.nomeCliente = m_nome;
    cc.valorPago = c.valorPago;
    cc.pagamento = c.pagamento;
    // Options add the settled receivables, the payment forms and the remaining debts; if the debts
    // cannot be read, the receipt is printed without them.
    if (config.sim(QStringLiteral("Rec_Cli_Impr_Contas_Pagas")))
        cc.contasPagas = linhasContasPagas(c.marcadas);
    cc.formasPagamento = config.sim(QStringLiteral("Rec_Cli_Impr_Forma_Pgto"));
    if (config.sim(QStringLiteral("Imprimir_Debitos_Restantes"))) {
        Result<QStringList> debitos =
            debitosCliente(*escritorio(), m_cliente, config.sim(QStringLiteral("Imprimir_Resumo_Debitos")));
        if (debitos)
            cc.debitos = *debitos;
    }
    ImpressaoCobranca imp{ctx.settings, ctx.waiter, c.agora, config.Saltos()};
    if (Status s = imprimirComprovante(imp, linhasComprovante(cc), vias); !s)
        falhar(documents::mensagemErroImpressao(s));
}

// "&Imprimir": the customer's debt as the grid shows it.
void C_Recebi::imprimirExtrato()
{
    shell::AppContext &ctx = contexto();
    // With nothing loaded there is only a warning.
    if (m_cobranca.contas().isEmpty()) {
        ctx.prompter->warn(kNadaParaImprimir, kAviso);
        return;
    }
    const data::Configuracao &config = ctx.sessao->config;
    ImpressaoCobranca imp{ctx.settings, ctx.waiter, ctx.clock->now(), config.Saltos()};
    if (Status s = contas::imprimirExtrato(imp, linhasExtrato(m_cliente, lblNome->text(), m_cobranca.contas())); !s)
        ctx.prompter->error(documents::mensagemErroImpressao(s));
}

// Insert, or a double click on "+": the sale the receivable came from.
void C_Recebi::mostrarVenda(int linha)
{
    shell::AppContext &ctx = contexto();
    // A row outside the loaded receivables is ignored.
    if (linha < 0 || linha >= m_cobranca.contas().size())
        return;
    // A receivable without a sale code (0 or less) has no sale to show.
    const qint64 venda = m_cobranca.contas().at(linha).codigoVenda();
    if (venda <= 0) {
        ctx.prompter->warn(kContaSemVenda, kAviso);
        return;
    }
    Result<std::optional<documents::PedidoVenda>> lida = documents::lerPedidoVenda(*escritorio(), venda);
    if (!lida) {
        ctx.prompter->error(lida.message());
        return;
    }
    if (!lida->has_value()) {
        ctx.prompter->warn(kVendaNaoEncontrada, kAviso);
        return;
    }
    const data::Configuracao &config = ctx.sessao->config;
    // Values show at least two decimal places, whatever Casas_Decimais_Valor says.
    ConsultarVenda janela(**lida, config.Casas_Decimais_Qtde(), qMax(2, config.Casas_Decimais_Valor()), this);
    janela.exec();
}

} // namespace pdv::contas
