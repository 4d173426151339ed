/*
 * One dialog serves three document kinds, quotes, service orders and sales, taking its object
 * names, caption and messages from TipoDocumento. The user either types a number, which
 * conferirNumero checks and shows in the lower panel, or lists documents by period and customer
 * with "&Gerar" and takes a row by double click or Enter. D on the list toggles a grid with the
 * current document's items. m_numeroConferido and m_lida cache the last number that passed and its
 * record, so leaving the field again does not reread it; editing the number drops both. "&OK"
 * copies m_lida into m_ficha and accepts, and cancelling clears m_ficha and sets the tag to
 * "cancelou".
 */
#include "orcamentos/p_documento.h"

#include "data/sessao.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "ui/datetext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/textodata.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::orcamentos {

namespace {

struct Nomes {
    const char *janela;
    const char *legenda;
    const char *numero;
};

// Venda breaks out of the switch, so it, like any value not named there, gets the sale names.
Nomes nomesDe(TipoDocumento tipo)
{
    switch (tipo) {
    case TipoDocumento::Orcamento:
        return {"P_Orcame", "Procurar Orçamento", "txtOrcamento"};
    case TipoDocumento::OS:
        return {"P_OS", "Procurar Ordem de Serviço", "txtOS"};
    case TipoDocumento::Venda:
        break;
    }
    return {"P_VenCLi", "Procurar Venda", "txtVenda"};
}

// Numbers are right-aligned by passing direita.
QTableWidgetItem *celula(const QString &texto, bool direita = false)
{
    auto *c = new QTableWidgetItem(texto);
    if (direita)
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

// Only the date part is shown; an invalid value gives empty text.
QString textoData(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

P_Documento::P_Documento(TipoDocumento tipo, const data::Database &docs, shell::AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_tipo(tipo), m_docs(docs), m_ctx(ctx), m_textos(textosDe(tipo))
{
    const Nomes nomes = nomesDe(tipo);
    setObjectName(QLatin1String(nomes.janela));
    setWindowTitle(QString::fromUtf8(nomes.legenda));
    setModal(true);

    txtNumero = new QLineEdit(this);
    txtNumero->setObjectName(QLatin1String(nomes.numero));
    txtNumero->setMaxLength(9);
    ui::Somente_Numeros(txtNumero);
    txtDataInicial = new ui::TextoData(this, ctx.clock, ctx.prompter);
    txtDataInicial->setObjectName(QStringLiteral("txtDataInicial"));
    txtDataFinal = new ui::TextoData(this, ctx.clock, ctx.prompter);
    txtDataFinal->setObjectName(QStringLiteral("txtDataFinal"));
    // With no clock in the context, the system date is used. The period starts on the 1st of
    // today's month and ends today.
    const QDate hoje = ctx.clock ? ctx.clock->today() : QDate::currentDate();
    txtDataInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    txtDataFinal->setDate(hoje);
    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    txtCliente->setMaxLength(100);
    cmdGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    cmdGerar->setObjectName(QStringLiteral("cmdGerar"));

    grdDocumentos = new QTableWidget(0, 5, this);
    grdDocumentos->setObjectName(QStringLiteral("grdDocumentos"));
    grdDocumentos->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Data"),
                                              QStringLiteral("Cliente"), QStringLiteral("Vendedor"),
                                              QStringLiteral("Valor Total")});
    grdDetalhe = new QTableWidget(0, 5, this);
    grdDetalhe->setObjectName(QStringLiteral("grdDetalhe"));
    grdDetalhe->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"),
                                           QStringLiteral("Unitário"), QStringLiteral("Qtde."),
                                           QStringLiteral("Total")});
    QFont negrito = grdDetalhe->horizontalHeader()->font();
    negrito.setBold(true);
    grdDetalhe->horizontalHeader()->setFont(negrito);
    // Both grids are read-only with single-row selection, and both send their keys to this
    // dialog's filter for Enter and D.
    for (QTableWidget *g : {grdDocumentos, grdDetalhe}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        g->installEventFilter(this);
        g->setProperty(ui::kKeepEnter, true);
    }
    // Twips are converted at 15 per pixel, so 3500 becomes 233 pixels.
    const int twips[] = {800, 1100, 3500, 1300, 1300};
    for (int c = 0; c < 5; ++c)
        grdDocumentos->setColumnWidth(c, twips[c] / 15);
    // The detail grid stays hidden until D is pressed on the list.
    grdDetalhe->hide();

    lblData = new QLabel(this);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblValor = new QLabel(this);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    lblCliente = new QLabel(this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblVendedor = new QLabel(this);
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    lblObservacao = new QLabel(this);
    // For sales this label shows the payment, not the observation, and its object name follows
    // suit.
    lblObservacao->setObjectName(tipo == TipoDocumento::Venda ? QStringLiteral("lblPagamento")
                                                              : QStringLiteral("lblObservacao"));
    lblObservacao->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton *b : {cmdGerar, cmdOK, cmdCancelar})
        b->setAutoDefault(false);
    // Going to "&Cancelar" does not check the number being left.
    cmdCancelar->setProperty(ui::kTag, ui::kAbandonar);

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Número"), this));
    filtro->addWidget(txtNumero);
    filtro->addWidget(new QLabel(QStringLiteral("Data Inicial"), this));
    filtro->addWidget(txtDataInicial);
    filtro->addWidget(new QLabel(QStringLiteral("Data Final"), this));
    filtro->addWidget(txtDataFinal);
    filtro->addWidget(new QLabel(QStringLiteral("Cliente (F2)"), this));
    filtro->addWidget(txtCliente, 1);
    filtro->addWidget(cmdGerar);

    auto *ficha = new QFormLayout;
    ficha->addRow(QStringLiteral("Data"), lblData);
    ficha->addRow(QStringLiteral("Valor"), lblValor);
    ficha->addRow(QStringLiteral("Cliente"), lblCliente);
    ficha->addRow(QStringLiteral("Vendedor"), lblVendedor);
    ficha->addRow(tipo == TipoDocumento::Venda ? QStringLiteral("Pagamento") : QStringLiteral("Observação"),
                  lblObservacao);

    auto *botoes = new QHBoxLayout;
    if (tipo == TipoDocumento::Venda) {
        cboImpressora = new QComboBox(this);
        cboImpressora->setObjectName(QStringLiteral("cboImpressora"));
        cboImpressora->addItems({QStringLiteral("na Matricial"), QStringLiteral("na Fiscal")});
        // "F" in Alterar_Padrao, in any case and ignoring spaces, preselects "na Fiscal".
        // Otherwise, or with no session, "na Matricial" (index 0) is preselected.
        const bool fiscal = ctx.sessao
            && ctx.sessao->config.valor(QStringLiteral("Alterar_Padrao")).trimmed().toUpper() == QLatin1String("F");
        cboImpressora->setCurrentIndex(fiscal ? 1 : 0);
        botoes->addWidget(cboImpressora);
    }
    botoes->addStretch(1);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(grdDocumentos, 1);
    layout->addWidget(grdDetalhe);
    layout->addLayout(ficha);
    layout->addLayout(botoes);
    resize(760, 520);

    ui::Preparar_Campos(this);
    search::CodeFieldOptions opcoes;
    // Letters typed are part of a name, not a search: only F2 opens it.
    opcoes.abreCom = [](QChar) { return false; };
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(ctx), *ctx.prompter, opcoes);
    // A name typed again forgets the customer found by code.
    connect(txtCliente, &QLineEdit::textEdited, this, [this] { m_cliente = 0; });
    connect(txtNumero, &QLineEdit::textEdited, this, [this] {
        // An edited number has not been checked, so the next leave or "&OK" reads it again.
        m_numeroConferido.clear();
        m_lida.reset();
    });
    for (QWidget *w : {static_cast<QWidget *>(txtNumero), static_cast<QWidget *>(txtCliente)})
        w->installEventFilter(this);
    connect(cmdGerar, &QPushButton::clicked, this, &P_Documento::gerar);
    connect(cmdOK, &QPushButton::clicked, this, &P_Documento::confirmar);
    connect(cmdCancelar, &QPushButton::clicked, this, &P_Documento::reject);
    connect(grdDocumentos, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { tomarLinha(linha); });
    connect(grdDocumentos, &QTableWidget::cellClicked, this, [this] { esconderDetalhe(); });
    txtNumero->setFocus();
}

int P_Documento::impressora() const
{
    // The combo exists only for sales; other kinds answer 1, the same index as "na Fiscal".
    return cboImpressora ? cboImpressora->currentIndex() : 1;
}

void P_Documento::erro(const Error &e)
{
    m_ctx.prompter->error(e.message + QStringLiteral(" - ") + QString::number(e.code));
}

void P_Documento::gerar()
{
    esconderDetalhe();
    Result<Periodo> periodo = lerPeriodo(txtDataInicial->text(), txtDataFinal->text());
    if (!periodo) {
        m_ctx.prompter->warn(periodo.message());
        (periodo.message() == kDataFinalErrada ? txtDataFinal : txtDataInicial)->setFocus();
        return;
    }
    // A customer found by code filters by that code and ignores the text. Otherwise the text as
    // typed, possibly empty, is the name filter.
    FiltroDocumentos filtro{*periodo, m_cliente, m_cliente > 0 ? QString() : txtCliente->text()};
    Result<QList<LinhaDocumento>> linhas = listarDocumentos(m_docs, m_tipo, filtro);
    // The list is emptied before the result is checked, so a failed or empty query leaves no old
    // rows.
    grdDocumentos->setRowCount(0);
    if (!linhas) {
        erro(linhas.error());
        return;
    }
    if (linhas->isEmpty()) {
        m_ctx.prompter->inform(m_textos.listaVazia);
        txtDataInicial->setFocus();
        return;
    }
    for (const LinhaDocumento &l : *linhas) {
        const int r = grdDocumentos->rowCount();
        grdDocumentos->insertRow(r);
        grdDocumentos->setItem(r, 0, celula(QString::number(l.codigo)));
        grdDocumentos->setItem(r, 1, celula(textoData(l.data)));
        grdDocumentos->setItem(r, 2, celula(l.cliente));
        grdDocumentos->setItem(r, 3, celula(l.vendedor));
        grdDocumentos->setItem(r, 4, celula(ui::Formatar_Numero(l.valor, 2), true));
    }
    grdDocumentos->setFocus();
    // The first row is made current so Enter or D works on it at once.
    grdDocumentos->setCurrentCell(0, 0);
}

void P_Documento::limparFicha()
{
    m_lida.reset();
    for (QLabel *l : {lblData, lblValor, lblCliente, lblVendedor, lblObservacao})
        l->clear();
    lblVendedor->setProperty("Tag", QVariant());
    lblValor->setProperty("Tag", QVariant());
    // "&OK" is enabled again because conferirNumero may have disabled it for a service order
    // without a responsible.
    cmdOK->setEnabled(true);
}

void P_Documento::mostrarFicha(const FichaDocumento &f)
{
    lblData->setText(textoData(f.data));
    lblValor->setText(ui::Formatar_Numero(f.valor, 2));
    // The labels' "Tag" properties hold the seller code and the formatted discount next to the
    // text shown.
    lblValor->setProperty("Tag", ui::Formatar_Numero(f.desconto, 2));
    lblVendedor->setProperty("Tag", f.vendedor);
    // Service orders show "code-name" for the seller and the customer; the other kinds show names
    // only.
    if (m_tipo == TipoDocumento::OS) {
        lblVendedor->setText(QString::number(f.vendedor) + QLatin1Char('-') + f.abreviacao);
        lblCliente->setText(QString::number(f.cliente) + QLatin1Char('-') + f.nomeCliente);
    } else {
        lblVendedor->setText(f.abreviacao);
        lblCliente->setText(f.nomeCliente);
    }
    lblObservacao->setText(m_tipo == TipoDocumento::Venda ? f.pagamento : f.observacao);
}

bool P_Documento::conferirNumero()
{
    const QString texto = txtNumero->text().trimmed();
    // The cache answers only when the text matches the last number that passed and its record is
    // still held; the database is not read again.
    if (texto == m_numeroConferido && m_lida)
        return true;
    // Everything is cleared before the read, so any failure below leaves an empty panel and no
    // cached number.
    limparFicha();
    m_numeroConferido.clear();
    const std::optional<qint64> numero = numeroDocumento(texto);
    // Text numeroDocumento does not accept is cleared without a message.
    if (!numero) {
        txtNumero->clear();
        return false;
    }
    Result<std::optional<FichaDocumento>> f = lerDocumento(m_docs, m_tipo, *numero);
    if (!f) {
        erro(f.error());
        return false;
    }
    if (!f->has_value()) {
        m_ctx.prompter->inform(m_textos.naoCadastrado);
        txtNumero->clear();
        txtNumero->setFocus();
        return false;
    }
    const FichaDocumento &ficha = **f;
    mostrarFicha(ficha);
    // Refusal shows a warning or an information box, then clears the field and the panel; it
    // returns false so each case can return its result.
    auto recusar = [this](const QString &texto, bool aviso) {
        aviso ? m_ctx.prompter->warn(texto) : m_ctx.prompter->inform(texto);
        txtNumero->clear();
        txtNumero->setFocus();
        limparFicha();
        return false;
    };
    switch (m_tipo) {
    case TipoDocumento::Orcamento:
        if (ficha.vendido())
            return recusar(kOrcamentoVendido, false);
        break;
    case TipoDocumento::Venda:
        if (ficha.cancelada)
            return recusar(kVendaCancelada, false);
        break;
    case TipoDocumento::OS: {
        if (ficha.vendido())
            return recusar(kOSVendida, false);
        Result<bool> exige = exigeResponsavel(m_docs);
        // The service order is checked for a responsible only when exigeResponsavel says one is
        // required. A missing one does not refuse the order: it warns and disables "&OK", and the
        // record is still cached.
        Result<bool> falta = exige && *exige ? osSemResponsavel(m_docs, ficha.codigo) : Result<bool>(false);
        if (!exige || !falta) {
            erro(!exige ? exige.error() : falta.error());
            return false;
        }
        if (*falta) {
            m_ctx.prompter->warn(kOSSemResponsavel);
            cmdOK->setEnabled(false);
        }
        // A service order without a seller (code 0 or less) is refused with a warning, not just
        // informed.
        if (ficha.vendedor <= 0)
            return recusar(kOSSemVendedor, true);
        break;
    }
    }
    // The cache is filled only after every check for the kind has passed.
    m_lida = ficha;
    m_numeroConferido = texto;
    return true;
}

void P_Documento::sairCliente()
{
    const QString texto = txtCliente->text().trimmed();
    if (texto.isEmpty()) {
        m_cliente = 0;
        return;
    }
    bool ehNumero = false;
    const qint64 codigo = texto.toLongLong(&ehNumero);
    // Text that is not a positive number is left alone, and gerar uses it as a name.
    if (!ehNumero || codigo <= 0)
        return; // a name: filters as typed
    Result<data::Rows> r = m_docs.select(QStringLiteral("SELECT Codigo, Nome FROM Cliente WHERE Codigo = ?"), {codigo});
    if (!r) {
        erro(r.error());
        return;
    }
    // When a code is found, the field shows the customer's name. setText does not emit textEdited,
    // so m_cliente survives; a code with no match changes nothing.
    if (r->next()) {
        m_cliente = r->integer(0);
        txtCliente->setText(r->text(1));
    }
}

void P_Documento::tomarLinha(int linha)
{
    if (linha < 0 || linha >= grdDocumentos->rowCount())
        return;
    esconderDetalhe();
    txtNumero->setText(grdDocumentos->item(linha, 0)->text());
    // The cache is cleared so the row's number is always read again, even if it equals the last
    // one checked.
    m_numeroConferido.clear();
    if (conferirNumero())
        cmdOK->isEnabled() ? cmdOK->setFocus() : txtNumero->setFocus();
}

void P_Documento::alternarDetalhe()
{
    if (grdDetalhe->isVisible()) {
        esconderDetalhe();
        return;
    }
    const int linha = grdDocumentos->currentRow();
    if (linha < 0)
        return;
    Result<QList<LinhaDetalhe>> d =
        detalheDocumento(m_docs, m_tipo, grdDocumentos->item(linha, 0)->text().toLongLong());
    if (!d) {
        erro(d.error());
        return;
    }
    // Quantity decimals come from Casas_Decimais_Qtde. With no session, or a value of 0 or less, 2
    // is used.
    const int casasQtde =
        m_ctx.sessao ? int(ui::Valor_Numerico(m_ctx.sessao->config.valor(QStringLiteral("Casas_Decimais_Qtde")))) : 2;
    grdDetalhe->setRowCount(0);
    QString secao;
    for (const LinhaDetalhe &l : *d) {
        // A header row, filled only in the "Produto" column, is inserted whenever a non-empty
        // section differs from the last one. For example, sections A, A, B give header A, two
        // items, header B, one item.
        if (l.secao != secao && !l.secao.isEmpty()) {
            secao = l.secao;
            const int r = grdDetalhe->rowCount();
            grdDetalhe->insertRow(r);
            grdDetalhe->setItem(r, 1, celula(secao));
        }
        const int r = grdDetalhe->rowCount();
        grdDetalhe->insertRow(r);
        grdDetalhe->setItem(r, 0, celula(QString::number(l.produto)));
        grdDetalhe->setItem(r, 1, celula(l.nome));
        grdDetalhe->setItem(r, 2, celula(ui::Formatar_Numero(l.unitario, 2), true));
        grdDetalhe->setItem(r, 3, celula(ui::Formatar_Numero(l.quantidade, casasQtde > 0 ? casasQtde : 2), true));
        grdDetalhe->setItem(r, 4, celula(ui::Formatar_Numero(l.total, 2), true));
    }
    grdDetalhe->show();
    grdDetalhe->setFocus();
    if (grdDetalhe->rowCount() > 0)
        grdDetalhe->setCurrentCell(0, 0);
}

void P_Documento::esconderDetalhe()
{
    if (!grdDetalhe->isVisible())
        return;
    grdDetalhe->hide();
    // The focus returns to the list so its keys work again.
    grdDocumentos->setFocus();
}

void P_Documento::confirmar()
{
    if (txtNumero->text().trimmed().isEmpty()) {
        m_ctx.prompter->inform(m_textos.selecione);
        txtNumero->setFocus();
        return;
    }
    // A refused number, or a service order that disabled "&OK", stops here without closing.
    if (!conferirNumero() || !cmdOK->isEnabled())
        return;
    // On success the record checked becomes the answer and the tag is left empty.
    m_ficha = m_lida;
    m_tag.clear();
    accept();
}

void P_Documento::reject()
{
    // Esc inside the open detail grid only closes that grid.
    if (grdDetalhe->isVisible() && grdDetalhe->hasFocus()) {
        esconderDetalhe();
        return;
    }
    m_tag = QStringLiteral("cancelou");
    m_ficha.reset();
    QDialog::reject();
}

bool P_Documento::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_conferindo) {
        // Leaving a field runs its check once, whatever takes the focus.
        m_conferindo = true;
        // The number is checked on leaving only when it differs from the last one checked and
        // Deve_Validar allows it.
        if (watched == txtNumero && txtNumero->text().trimmed() != m_numeroConferido
            && ui::Deve_Validar(this, txtNumero))
            conferirNumero();
        else if (watched == txtCliente)
            sairCliente();
        m_conferindo = false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == grdDocumentos) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tomarLinha(grdDocumentos->currentRow());
            return true;
        }
        // Only a plain D toggles the detail; D with any modifier passes on.
        if (k->key() == Qt::Key_D && k->modifiers() == Qt::NoModifier) {
            alternarDetalhe();
            return true;
        }
    }
    if (watched == grdDetalhe && k->key() == Qt::Key_D && k->modifiers() == Qt::NoModifier) {
        esconderDetalhe();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::orcamentos
