/*
 * Runs the modal dialog that saves the sale on screen as a customer quote. Most behaviour is
 * driven by focus: the event filter calls the entrar handlers when the customer or installment
 * field gains focus, and the sair handlers when the customer, installment or value field loses it.
 * Those handlers validate the input and edit m_parcelas, the single list of installments. Every
 * change goes through mostrarParcelas, which renumbers the list and redraws the grid. Gravar
 * writes through gravarOrcamento without closing; Imprimir and Menu close the dialog, leaving
 * m_tag empty or set to "cancelou" for the caller.
 */
#include "orcamentos/orccli.h"

#include "data/sessao.h"
#include "orcamentos/bancodocumentos.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/janelascliente.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/textodata.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::orcamentos {

namespace {

const QString kAviso = QStringLiteral("Aviso");

// Uses the context's clock when there is one, otherwise the system date.
QDate hojeDe(const shell::AppContext &ctx)
{
    return ctx.clock ? ctx.clock->today() : QDate::currentDate();
}

} // namespace

OrcCli::OrcCli(shell::AppContext &ctx, VendaOrcamento venda, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_venda(std::move(venda))
{
    setObjectName(QStringLiteral("OrcCli"));
    setWindowTitle(QStringLiteral("Orçamento para Clientes"));
    setModal(true);

    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    ui::Somente_Numeros(txtCliente);
    txtNome_Cliente = new QLineEdit(this);
    txtNome_Cliente->setObjectName(QStringLiteral("txtNome_Cliente"));
    txtNome_Cliente->setMaxLength(60);
    lblClasse = new QLabel(this);
    lblClasse->setObjectName(QStringLiteral("lblClasse"));
    lblInformativo = new QLabel(this);
    lblInformativo->setObjectName(QStringLiteral("lblInformativo"));
    cboPlano = new QComboBox(this);
    cboPlano->setObjectName(QStringLiteral("cboPlano"));
    txtMensagem_Orcamento = new QPlainTextEdit(this);
    txtMensagem_Orcamento->setObjectName(QStringLiteral("txtMensagem_Orcamento"));
    txtMensagem_Orcamento->setToolTip(QStringLiteral("CTRL + Enter para pular de Linha"));
    // The message starts from the Mensagem_Orcamento configuration value.
    txtMensagem_Orcamento->setPlainText(ctx.sessao->config.valor(QStringLiteral("Mensagem_Orcamento")));
    txtParcela = new QLineEdit(this);
    txtParcela->setObjectName(QStringLiteral("txtParcela"));
    ui::Somente_Numeros(txtParcela);
    txtVencimento = new ui::TextoData(this, ctx.clock, ctx.prompter);
    txtVencimento->setObjectName(QStringLiteral("txtVencimento"));
    txtValor = new QLineEdit(this);
    txtValor->setObjectName(QStringLiteral("txtValor"));
    ui::Filtrar_Valor(txtValor);
    grdParcelas = new QTableWidget(0, 3, this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setHorizontalHeaderLabels(
        {QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    grdParcelas->setColumnWidth(0, 1000 / 15);
    grdParcelas->setColumnWidth(1, 1400 / 15);
    grdParcelas->setColumnWidth(2, 1400 / 15);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->verticalHeader()->hide();

    auto botao = [this](const QString &texto, const char *nome) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // Buttons are not auto-default, so pressing Enter in a field does not press one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdHistorico = botao(QStringLiteral("&Histórico"), "cmdHistorico");
    cmdCadastro = botao(QStringLiteral("&Cadastro"), "cmdCadastro");
    cmdGravar = botao(QStringLiteral("&Gravar"), "cmdGravar");
    cmdImprimir = botao(QStringLiteral("&Imprimir"), "cmdImprimir");
    cmdMenu = botao(QStringLiteral("&Menu"), "cmdMenu");
    cmdMenu->setProperty(ui::kTag, ui::kAbandonar);

    auto *cliente = new QGridLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente (F2)"), this), 0, 0);
    cliente->addWidget(txtCliente, 0, 1);
    cliente->addWidget(txtNome_Cliente, 0, 2, 1, 2);
    cliente->addWidget(new QLabel(QStringLiteral("Classe:"), this), 1, 0);
    cliente->addWidget(lblClasse, 1, 1);
    cliente->addWidget(new QLabel(QStringLiteral("Informativo:"), this), 1, 2);
    cliente->addWidget(lblInformativo, 1, 3);
    cliente->addWidget(new QLabel(QStringLiteral("Plano"), this), 2, 0);
    cliente->addWidget(cboPlano, 2, 1, 1, 3);
    auto *parcela = new QHBoxLayout;
    parcela->addWidget(new QLabel(QStringLiteral("Parcela"), this));
    parcela->addWidget(txtParcela);
    parcela->addWidget(new QLabel(QStringLiteral("Vencimento"), this));
    parcela->addWidget(txtVencimento);
    parcela->addWidget(new QLabel(QStringLiteral("Valor"), this));
    parcela->addWidget(txtValor);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {cmdHistorico, cmdCadastro})
        botoes->addWidget(b);
    botoes->addStretch(1);
    for (QPushButton *b : {cmdGravar, cmdImprimir, cmdMenu})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cliente);
    layout->addLayout(parcela);
    layout->addWidget(grdParcelas, 1);
    layout->addWidget(txtMensagem_Orcamento);
    layout->addLayout(botoes);
    resize(560, 520);

    // If the plans cannot be read, the error is shown and only the custom entry is offered, so the
    // combo is never empty.
    Result<QList<PlanoPagamento>> planos = planosPagamento(*ctx.db);
    if (planos) {
        for (const PlanoPagamento &p : *planos)
            cboPlano->addItem(p.descricao, p.codigo);
    } else {
        ctx.prompter->error(planos.message());
        cboPlano->addItem(kPersonalizar, kPlanoPersonalizado);
    }
    // The dialog opens on the custom entry, so there are no installments until a plan is picked or
    // they are typed.
    cboPlano->setCurrentIndex(cboPlano->findData(kPlanoPersonalizado));

    ui::Preparar_Campos(this);
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(ctx), *ctx.prompter);
    for (QWidget *w : {static_cast<QWidget *>(txtCliente), static_cast<QWidget *>(txtParcela),
                       static_cast<QWidget *>(txtValor), static_cast<QWidget *>(txtMensagem_Orcamento)})
        w->installEventFilter(this);
    // activated fires only on a user's choice, so setting the index in code never recomputes the
    // installments.
    connect(cboPlano, &QComboBox::activated, this, [this] { aplicarPlano(); });
    connect(grdParcelas, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { excluirParcela(linha); });
    connect(cmdHistorico, &QPushButton::clicked, this, [this] { abrirRelatorio(true); });
    connect(cmdCadastro, &QPushButton::clicked, this, [this] { abrirRelatorio(false); });
    connect(cmdGravar, &QPushButton::clicked, this, &OrcCli::gravar);
    connect(cmdImprimir, &QPushButton::clicked, this, &OrcCli::imprimir);
    connect(cmdMenu, &QPushButton::clicked, this, &OrcCli::reject);
    // Draws the grid with only its totals row.
    mostrarParcelas();
    txtCliente->setFocus();
}

qint64 OrcCli::cliente() const
{
    bool ok = false;
    const qint64 c = txtCliente->text().trimmed().toLongLong(&ok);
    // Blank, non-numeric, zero or negative text all give 0, meaning no customer code.
    return ok && c > 0 ? c : 0;
}

QString OrcCli::nome() const
{
    return txtNome_Cliente->text().trimmed();
}

QString OrcCli::mensagem() const
{
    return txtMensagem_Orcamento->toPlainText();
}

qint64 OrcCli::plano() const
{
    // With nothing selected, the dialog behaves as the custom plan.
    return cboPlano->currentIndex() >= 0 ? cboPlano->currentData().toLongLong() : kPlanoPersonalizado;
}

void OrcCli::aplicarPlano()
{
    const qint64 p = plano();
    // The custom plan keeps the hand-typed installments.
    if (p == kPlanoPersonalizado)
        return;
    Result<QList<DiaPlano>> dias = diasDoPlano(*m_ctx.db, p);
    if (!dias) {
        m_ctx.prompter->error(dias.message());
        return;
    }
    // A plan without days leaves the grid as it is.
    if (dias->isEmpty())
        return;
    // The computed installments replace any already in the list, typed ones included.
    m_parcelas =
        parcelasDoPlano(m_venda.total, *dias, hojeDe(m_ctx), m_ctx.sessao->config.sim(QStringLiteral("Mesmo_Dia")));
    mostrarParcelas();
}

void OrcCli::entrarCliente()
{
    txtNome_Cliente->clear();
    lblClasse->clear();
    lblInformativo->clear();
    // The configured default is chosen only when no plan is selected; if its code is not in the
    // list, findData gives -1 and the combo stays unselected.
    if (cboPlano->currentIndex() < 0) {
        const qint64 padrao =
            qint64(ui::Valor_Numerico(m_ctx.sessao->config.valor(QStringLiteral("Forma_Pgto_Padrao"))));
        cboPlano->setCurrentIndex(cboPlano->findData(padrao));
    }
}

void OrcCli::sairCliente()
{
    const qint64 codigo = cliente();
    // A blank or invalid code is simply cleared, so a name can be typed without a customer.
    if (codigo == 0) {
        txtCliente->clear();
        return;
    }
    Result<std::optional<ClienteOrcamento>> c = clienteOrcamento(*m_ctx.db, codigo);
    if (!c) {
        m_ctx.prompter->error(c.message());
        return;
    }
    if (!c->has_value()) {
        m_ctx.prompter->inform(kClienteNaoCadastrado);
        txtCliente->clear();
        txtCliente->setFocus();
        return;
    }
    // A customer that is not found or is inactive has the code cleared and focus put back on it.
    if ((*c)->inativo) {
        m_ctx.prompter->warn(kClienteInativo, kAviso);
        txtCliente->clear();
        txtCliente->setFocus();
        return;
    }
    txtNome_Cliente->setText((*c)->nome);
    lblClasse->setText((*c)->classe);
    lblInformativo->setText((*c)->informativo);
    cboPlano->setFocus();
    // Accepting a customer resets the installments: they are cleared for the custom plan and
    // recomputed otherwise.
    if (plano() == kPlanoPersonalizado) {
        m_parcelas.clear();
        mostrarParcelas();
    } else {
        aplicarPlano();
    }
}

void OrcCli::entrarParcela()
{
    // Each time the installment number is entered, the date and value go back to their empty look.
    txtVencimento->setText(QStringLiteral("__/__/____"));
    txtValor->setText(QStringLiteral("0,00"));
}

void OrcCli::sairParcela()
{
    const int n = int(ui::Valor_Numerico(txtParcela->text()));
    // Out-of-range numbers are replaced with the next free one: with three installments, typing 0
    // or 9 gives 4.
    if (n <= 0 || n > m_parcelas.size()) {
        txtParcela->setText(QString::number(m_parcelas.size() + 1));
        return;
    }
    // An existing number loads that installment into the date and value fields for editing.
    const ParcelaOrcamento &p = m_parcelas[n - 1];
    txtVencimento->setDate(p.vencimento);
    txtValor->setText(ui::Formatar_Numero(p.valor, 2));
}

void OrcCli::sairValor()
{
    const int n = int(ui::Valor_Numerico(txtParcela->text()));
    if (n <= 0)
        return;
    const double valor = ui::Arredondar(ui::Valor_Numerico(txtValor->text()), 2);
    // A value of 0 deletes installment n; when n is past the end, nothing happens.
    if (valor == 0) {
        if (n <= m_parcelas.size())
            m_parcelas.removeAt(n - 1);
    } else {
        const QDate vencimento = txtVencimento->date();
        // A nonzero value without a valid date is ignored, and the number stays for another try.
        if (!vencimento.isValid())
            return;
        const ParcelaOrcamento p{n, vencimento, valor};
        if (n <= m_parcelas.size())
            m_parcelas[n - 1] = p;
        else
            m_parcelas << p;
    }
    mostrarParcelas();
    // Clearing the number readies the field for the next installment.
    txtParcela->clear();
}

// Installment rows are drawn before the totals row, so a grid row number is also the list index.
void OrcCli::excluirParcela(int linha)
{
    if (linha < 0 || linha >= m_parcelas.size())
        return; // the totals row stays
    // Only an explicit Yes deletes the installment.
    if (m_ctx.prompter->ask(
            Message{kExcluirParcela, kProductName, Icon::Question, Buttons::YesNo, Answer::No, Answer::No})
        != Answer::Yes)
        return;
    m_parcelas.removeAt(linha);
    mostrarParcelas();
}

void OrcCli::mostrarParcelas()
{
    // Renumbering here keeps installment numbers contiguous after any removal or append.
    for (int i = 0; i < m_parcelas.size(); ++i)
        m_parcelas[i].parcela = i + 1;
    // The grid is rebuilt from scratch on every call.
    grdParcelas->setRowCount(0);
    auto linha = [this](const QString &a, const QString &b, const QString &c) {
        const int r = grdParcelas->rowCount();
        grdParcelas->insertRow(r);
        grdParcelas->setItem(r, 0, new QTableWidgetItem(a));
        grdParcelas->setItem(r, 1, new QTableWidgetItem(b));
        auto *valor = new QTableWidgetItem(c);
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdParcelas->setItem(r, 2, valor);
        return r;
    };
    for (const ParcelaOrcamento &p : m_parcelas)
        linha(QString::number(p.parcela), p.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
              ui::Formatar_Numero(p.valor, 2));
    // The totals row adds up the installments in cents, so with hand-typed installments it can
    // differ from the sale total.
    const int total = linha(QStringLiteral("Total"), QString(), ui::Formatar_Numero(somaParcelas(m_parcelas), 2));
    for (int c = 0; c < 3; ++c)
        grdParcelas->item(total, c)->setForeground(QColor(0x00, 0x00, 0xFF));
}

void OrcCli::gravar()
{
    OrcamentoNovo o;
    o.cliente = cliente();
    o.nome = nome();
    o.mensagem = mensagem();
    o.vendedor = m_venda.vendedor;
    o.total = m_venda.total;
    o.plano = plano();
    o.parcelas = m_parcelas;
    o.hoje = hojeDe(m_ctx);
    BancoDocumentos banco;
    // The target database depends on the Roteador setting, while gravarOrcamento still reads the
    // sale's items from the terminal's database.
    Status aberto = banco.abrir(*m_ctx.db, m_ctx.sessao->config.sim(QStringLiteral("Roteador")), m_ctx.servidor);
    if (!aberto) {
        m_ctx.prompter->error(aberto.message());
        return;
    }
    Result<qint64> codigo = gravarOrcamento(banco.db(), *m_ctx.db, m_venda.tabelaVenda, o);
    if (!codigo) {
        // The error's code is appended to its message.
        m_ctx.prompter->error(codigo.message() + QStringLiteral(" - ") + QString::number(codigo.error().code));
        return;
    }
    // The dialog stays open after saving, and m_gravado keeps the code that was written.
    m_gravado = *codigo;
    m_ctx.prompter->inform(kOrcamentoCadastrado.arg(*codigo));
}

void OrcCli::imprimir()
{
    // An empty tag tells the caller the dialog was closed to print, as opposed to "cancelou" from
    // reject.
    m_tag.clear();
    accept();
}

void OrcCli::abrirRelatorio(bool historico)
{
    const qint64 codigo = cliente();
    if (codigo == 0) {
        m_ctx.prompter->inform(kNenhumCliente);
        return;
    }
    if (historico)
        reports::mostrarHistoricoCliente(m_ctx, codigo, this);
    else
        reports::mostrarCadastroCliente(m_ctx, codigo, this);
}

void OrcCli::reject()
{
    // The customer fields and the installments are cleared before closing, so the accessors report
    // no customer after a cancel.
    txtCliente->clear();
    txtNome_Cliente->clear();
    m_parcelas.clear();
    mostrarParcelas();
    m_tag = QStringLiteral("cancelou");
    QDialog::reject();
}

bool OrcCli::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtCliente)
            entrarCliente();
        else if (watched == txtParcela)
            entrarParcela();
    }
    // m_saindo stops re-entry, because the leave handlers show prompts and move focus, which
    // raises further FocusOut events. Leaving toward Menu skips validation, so the dialog can
    // always be cancelled.
    if (event->type() == QEvent::FocusOut && !m_saindo && QWidget::focusWidget() != cmdMenu) {
        m_saindo = true;
        if (watched == txtCliente)
            sairCliente();
        else if (watched == txtParcela)
            sairParcela();
        else if (watched == txtValor)
            sairValor();
        m_saindo = false;
    }
    // Ctrl+Enter breaks the message's line; Enter alone moves on.
    if (watched == txtMensagem_Orcamento && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() & Qt::ControlModifier) {
            txtMensagem_Orcamento->insertPlainText(QStringLiteral("\n"));
            // Returning true swallows the key, so the base handler never sees it.
            return true;
        }
    }
    // Every other event goes on to the base class unchanged.
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::orcamentos
