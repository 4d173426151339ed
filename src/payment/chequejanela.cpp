/*
 * A modal dialog for entering cheques into a ChequeLista. The code field selects a cheque: a code
 * of an existing cheque loads it into the fields, and the next free code starts a new one. Leaving
 * the holder's address forward, or pressing F5 from it, writes the fields into the list through
 * gravarCheque. The grid is then rebuilt from the list by listaAlterada. Field entry and exit
 * logic runs from eventFilter on FocusIn/FocusOut of the watched widgets, with m_ocupado
 * preventing re-entry. The host supplies the coupon's client and the amounts for "=", and its
 * Cheque field is cleared on cancel.
 */
#include "payment/chequejanela.h"

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "payment/pagamentodados.h"
#include "payment/paymenthost.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/textodata.h"
#include "ui/widgetbuilders.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::payment {

namespace {

// Input masks for the document field. The CPF mask shows 14 characters, and carregarCheque relies
// on that length to pick the type.
const QString kMascaraCpf = QStringLiteral("999.999.999-99;_");
const QString kMascaraCnpj = QStringLiteral("99.999.999/9999-99;_");

// Client code 0 means no client, so it is shown as an empty cell or field instead of "0".
QString numeroOuVazio(qint64 n)
{
    return n == 0 ? QString() : QString::number(n);
}

} // namespace

ChequeJanela::ChequeJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_host(&host)
{
    setObjectName(QStringLiteral("Cheque"));
    setWindowTitle(kTitulo);
    setModal(true);
    montar();
}

ChequeJanela::~ChequeJanela() = default;

void ChequeJanela::montar()
{
    auto *raiz = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    raiz->addLayout(campos);

    // The ids and numbers passed to ui::campo are left as they are. The code, value and client
    // fields are filtered further below.
    txtCodigo = ui::campo(this, QStringLiteral("txtCodigo"), 2);
    ui::Somente_Numeros(txtCodigo);
    txtVencimento = new ui::TextoData(this, m_ctx.clock, m_ctx.prompter);
    txtVencimento->setObjectName(QStringLiteral("txtVencimento"));
    txtVencimento->setDate(m_ctx.clock->today());
    cboTipo = new QComboBox(this);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    cboTipo->addItems({QStringLiteral("F"), QStringLiteral("J")});
    txtCPF = ui::campo(this, QStringLiteral("txtCPF"), 0);
    txtCPF->setInputMask(kMascaraCpf);
    txtValor = ui::campo(this, QStringLiteral("txtValor"), 10);
    txtValor->setAlignment(Qt::AlignRight);
    ui::Filtrar_Valor(txtValor);
    txtBanco = ui::campo(this, QStringLiteral("txtBanco"), 4);
    txtAgencia = ui::campo(this, QStringLiteral("txtAgencia"), 4);
    txtConta = ui::campo(this, QStringLiteral("txtConta"), 11);
    txtCheque = ui::campo(this, QStringLiteral("txtCheque"), 9);
    txtCliente = ui::campo(this, QStringLiteral("txtCliente"), 6);
    txtNome = ui::campo(this, QStringLiteral("txtNome"), 50);
    txtFone = ui::campo(this, QStringLiteral("txtFone"), 30);
    txtEndereco = ui::campo(this, QStringLiteral("txtEndereco"), 50);

    const QList<std::pair<QString, QWidget *>> linhas = {{QStringLiteral("Código"), txtCodigo},
                                                         {QStringLiteral("Bom Para"), txtVencimento},
                                                         {QStringLiteral("Tipo"), cboTipo},
                                                         {QStringLiteral("CPF / CNPJ"), txtCPF},
                                                         {QStringLiteral("Valor"), txtValor},
                                                         {QStringLiteral("Banco"), txtBanco},
                                                         {QStringLiteral("Agência"), txtAgencia},
                                                         {QStringLiteral("Conta"), txtConta},
                                                         {QStringLiteral("Nº Cheque"), txtCheque},
                                                         {QStringLiteral("Cliente (F2)"), txtCliente},
                                                         {QStringLiteral("Nome Titular"), txtNome},
                                                         {QStringLiteral("Fone Titular"), txtFone},
                                                         {QStringLiteral("Endereço Titular"), txtEndereco}};
    // Labels and fields go five per row, each label above its field. For example, i = 7 (Conta)
    // lands at grid column 2, label in row 2 and field in row 3.
    int i = 0;
    for (const auto &[legenda, w] : linhas) {
        campos->addWidget(new QLabel(legenda, this), (i / 5) * 2, i % 5);
        campos->addWidget(w, (i / 5) * 2 + 1, i % 5);
        m_ordem << w;
        ++i;
    }

    Sp = new QTableWidget(0, 12, this);
    Sp->setObjectName(QStringLiteral("Sp"));
    Sp->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                                   QStringLiteral("CPF"), QStringLiteral("Banco"), QStringLiteral("Agência"),
                                   QStringLiteral("Conta"), QStringLiteral("Cheque"), QStringLiteral("Cliente"),
                                   QStringLiteral("Nome Titular"), QStringLiteral("Fone Titular"),
                                   QStringLiteral("Endereço Titular")});
    // The widths are divided by 15 to get pixels. A zero width hides the column, which here is
    // only the client code column.
    const int larguras[] = {700, 1100, 1000, 1700, 600, 700, 1000, 800, 0, 3000, 1300, 3000};
    for (int c = 0; c < 12; ++c) {
        Sp->setColumnWidth(c, larguras[c] / 15);
        Sp->setColumnHidden(c, larguras[c] == 0);
    }
    Sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sp->verticalHeader()->setVisible(false);
    raiz->addWidget(Sp, 1);
    // Double-clicking a row asks for confirmation and then deletes that cheque.
    connect(Sp, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { excluirLinha(linha); });

    auto *dicas = new QVBoxLayout;
    raiz->addLayout(dicas);
    dicas->addWidget(new QLabel(
        QStringLiteral("No Tipo, selecione F para pessoa Física (CPF) ou J para pessoa Jurídica(CNPJ)"), this));
    dicas->addWidget(new QLabel(QStringLiteral("ESC - Cancelar o Pagamento com Cheque"), this));
    dicas->addWidget(new QLabel(QStringLiteral("(F5) - Finalizar "), this));

    // These widgets get the focus and key handling in eventFilter. The other fields have none.
    for (QWidget *w :
         {static_cast<QWidget *>(txtCodigo), static_cast<QWidget *>(txtCPF), static_cast<QWidget *>(txtValor),
          static_cast<QWidget *>(txtCliente), static_cast<QWidget *>(txtEndereco), static_cast<QWidget *>(Sp)})
        w->installEventFilter(this);
    connect(cboTipo, qOverload<int>(&QComboBox::activated), this, [this](int) { mudarTipo(); });

    // The date widget takes part in the tab order through its inner field, which is the widget
    // that actually receives focus.
    QWidget *anterior = nullptr;
    for (QWidget *w : m_ordem) {
        if (anterior)
            setTabOrder(anterior, w == txtVencimento ? txtVencimento->field() : w);
        anterior = w == txtVencimento ? static_cast<QWidget *>(txtVencimento->field()) : w;
    }
    setTabOrder(anterior, Sp);

    // Gives the client field its search; the environment falls back to terminal 1 and no config
    // when no session is open.
    search::SearchEnvironment env;
    env.db = m_ctx.db;
    env.config = m_ctx.sessao ? &m_ctx.sessao->config : nullptr;
    env.servidor = m_ctx.servidor;
    env.terminal = m_ctx.sessao ? m_ctx.sessao->terminal : 1;
    ui::Somente_Numeros(txtCliente);
    search::Pesquisar_Cliente(txtCliente, env, *m_ctx.prompter);
    ui::Preparar_Campos(this);
}

// Builds a new item for every cell, so edits made directly in the grid would not survive a
// refresh. The list is the only source of the rows.
void ChequeJanela::listaAlterada()
{
    Sp->setRowCount(m_lista.quantidade());
    for (int r = 0; r < m_lista.quantidade(); ++r) {
        const ChequeLinha &c = m_lista.linhas()[r];
        const QStringList celulas = {QString::number(c.codigo),
                                     c.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                     dinheiro(c.valor),
                                     c.cpf,
                                     QString::number(c.banco),
                                     QString::number(c.agencia),
                                     QString::number(c.conta),
                                     QString::number(c.cheque),
                                     numeroOuVazio(c.cliente),
                                     c.nome,
                                     c.fone,
                                     c.endereco};
        for (int col = 0; col < celulas.size(); ++col)
            Sp->setItem(r, col, new QTableWidgetItem(celulas[col]));
    }
}

void ChequeJanela::mostrar()
{
    // The tag is cleared before the modal loop. Closing without F5 or Esc therefore leaves it
    // empty.
    m_tag.clear();
    listaAlterada();
    exec();
}

void ChequeJanela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, so reopening the window refills only what is empty: the holder from the
    // coupon and the code.
    ativar();
}

void ChequeJanela::ativar()
{
    // An empty or zero client takes the coupon's client. A client already typed is kept.
    if (txtCliente->text().trimmed().toLongLong() == 0)
        titularDoCupom();
    if (txtCodigo->text().trimmed().isEmpty()) {
        txtCodigo->setText(QString::number(proximo()));
        // Calling sairCodigo directly loads the cheque if that code is already listed.
        sairCodigo();
    }
}

void ChequeJanela::titularDoCupom()
{
    const ClienteCupom cupom = m_host->clienteCupom();
    // A coupon without a client (code 0 or less) leaves the holder fields as they are.
    if (cupom.codigo <= 0)
        return;
    txtCliente->setText(QString::number(cupom.codigo));
    sairCliente();
}

// Runs on every focus entry into the code field. It resets every field except the date, type and
// document, and proposes the next free code.
void ChequeJanela::entrarCodigo()
{
    txtCodigo->setText(QString::number(proximo()));
    txtValor->setText(QStringLiteral("0,00"));
    for (QLineEdit *e : {txtBanco, txtAgencia, txtCheque, txtConta, txtCliente, txtNome, txtEndereco, txtFone})
        e->clear();
    titularDoCupom();
}

void ChequeJanela::sairCodigo()
{
    qint64 n = numeroInteiro(txtCodigo->text());
    // A code that is zero, unreadable or beyond the next free code becomes the next free code.
    // With three cheques listed, typing 9 gives 4, and typing 2 loads cheque 2.
    if (n == 0 || n > proximo()) {
        n = proximo();
        txtCodigo->setText(QString::number(n));
    }
    if (const ChequeLinha *c = m_lista.cheque(int(n)))
        carregarCheque(*c);
}

void ChequeJanela::carregarCheque(const ChequeLinha &c)
{
    txtVencimento->setDate(c.vencimento);
    // A CPF is stored as masked text of 14 characters. Any other length is treated as a CNPJ,
    // which selects J and its mask.
    const bool pessoaFisica = c.cpf.trimmed().size() == 14;
    cboTipo->setCurrentIndex(pessoaFisica ? 0 : 1);
    txtCPF->setInputMask(pessoaFisica ? kMascaraCpf : kMascaraCnpj);
    txtValor->setText(dinheiro(c.valor));
    txtCPF->setText(c.cpf);
    txtBanco->setText(QString::number(c.banco));
    txtAgencia->setText(QString::number(c.agencia));
    txtConta->setText(QString::number(c.conta));
    txtCheque->setText(QString::number(c.cheque));
    txtCliente->setText(numeroOuVazio(c.cliente));
    // The client lookup fills name, phone and address first. The cheque's own saved values then
    // overwrite them.
    if (c.cliente > 0)
        sairCliente();
    txtNome->setText(c.nome);
    txtFone->setText(c.fone);
    txtEndereco->setText(c.endereco);
}

void ChequeJanela::mudarTipo()
{
    // Switching type clears the document, because a CPF and a CNPJ differ in both length and mask.
    txtCPF->clear();
    txtCPF->setInputMask(cboTipo->currentText() == QLatin1String("F") ? kMascaraCpf : kMascaraCnpj);
}

void ChequeJanela::sairCPF()
{
    // displayText includes the mask's separators and blanks, so only the digits are checked. An
    // empty field is accepted without a check.
    QString digitos = ui::Somente_Digitos(txtCPF->displayText());
    if (digitos.isEmpty())
        return;
    if (!ui::Validar_CPF_CNPJ(digitos, m_ctx.prompter)) {
        // The focus is pulled back only while the dialog is the active window. A validation
        // message box takes activation and would otherwise fight over the focus.
        if (isActiveWindow())
            txtCPF->setFocus();
        return;
    }
    txtCPF->setText(digitos);
}

void ChequeJanela::sairValor()
{
    const QString t = txtValor->text().trimmed();
    // An empty value becomes "0,00". Any other text is reformatted by dinheiro, so a value such as
    // "12,5" is shown with two decimals.
    txtValor->setText(t.isEmpty() ? QStringLiteral("0,00") : dinheiro(valorDe(t)));
}

void ChequeJanela::sairCliente()
{
    const qint64 codigo = numeroInteiro(txtCliente->text());
    if (codigo == 0) {
        txtCliente->clear();
        return;
    }
    // lerCliente can fail, which shows an error and leaves the fields untouched. It can also find
    // no client, which informs the user, clears the code and refocuses it.
    auto lido = lerCliente(*m_ctx.db, codigo);
    if (!lido) {
        m_ctx.prompter->error(lido.message());
        return;
    }
    if (!lido->has_value()) {
        m_ctx.prompter->inform(kClienteNaoEncontrado);
        txtCliente->clear();
        ui::Dar_Foco(txtCliente);
        return;
    }
    txtNome->setText((*lido)->nome);
    txtEndereco->setText((*lido)->endereco);
    txtFone->setText((*lido)->fone);
}

bool ChequeJanela::antesNaOrdem(QWidget *destino, QWidget *origem) const
{
    // A widget counts as in the order when it is a field or inside one, as the date editor's inner
    // field is.
    auto indice = [this](QWidget *w) {
        for (int i = 0; i < m_ordem.size(); ++i)
            if (w == m_ordem[i] || (w && m_ordem[i]->isAncestorOf(w)))
                return i;
        return -1;
    };
    const int d = indice(destino);
    // A destination outside the order, such as the grid or null, is never "before", so leaving the
    // address for it still records.
    return d >= 0 && d < indice(origem);
}

bool ChequeJanela::gravarCheque()
{
    const QString codigoTexto = txtCodigo->text().trimmed();
    // No code, no write. A new cheque with zero value is also ignored, so leaving an empty form
    // adds nothing.
    if (codigoTexto.isEmpty())
        return false;
    const int codigo = int(numeroInteiro(codigoTexto));
    const double valor = centavos(valorDe(txtValor->text()));
    const bool novo = codigo == proximo();
    if (novo && valor == 0)
        return false;
    if (!txtVencimento->date().isValid()) {
        m_ctx.prompter->warn(kInformeVencimento);
        txtVencimento->field()->setFocus();
        return false;
    }
    // Zero on an existing code deletes that cheque instead of storing a zero line.
    if (!novo && valor == 0) {
        m_lista.remover(codigo);
        listaAlterada();
        txtCodigo->setFocus();
        return true;
    }
    // The whole row is built first and written in one step: a failure
    // leaves the list as it was.
    ChequeLinha c;
    c.codigo = codigo;
    c.vencimento = txtVencimento->date();
    c.valor = valor;
    c.cpf = txtCPF->displayText();
    c.banco = numeroInteiro(txtBanco->text());
    c.agencia = numeroInteiro(txtAgencia->text());
    c.conta = numeroInteiro(txtConta->text());
    c.cheque = numeroInteiro(txtCheque->text());
    c.cliente = numeroInteiro(txtCliente->text());
    c.nome = txtNome->text();
    c.fone = txtFone->text();
    c.endereco = txtEndereco->text();
    if (!m_lista.gravar(c)) {
        m_ctx.prompter->error(QStringLiteral("Cheque ") + codigoTexto + QStringLiteral(" fora da lista."));
        return false;
    }
    listaAlterada();
    txtCodigo->setText(QString::number(proximo()));
    // Proposes the following cheque number. Consecutive leaves from one checkbook then need only a
    // new value.
    txtCheque->setText(QString::number(c.cheque + 1));
    txtCheque->setFocus();
    return true;
}

void ChequeJanela::excluirLinha(int linha)
{
    // Rows map to codes as row + 1, so an out-of-range row or an empty list does nothing and asks
    // nothing.
    if (m_lista.vazia() || linha < 0 || linha >= m_lista.quantidade())
        return;
    if (!m_ctx.prompter->confirm(kExcluir))
        return;
    m_lista.remover(linha + 1);
    listaAlterada();
    txtCodigo->setFocus();
}

void ChequeJanela::finalizar()
{
    // The tag gets the list total formatted by dinheiro. This is the value the host reads after
    // the window closes.
    m_tag = dinheiro(m_lista.total());
    QDialog::accept();
}

void ChequeJanela::cancelar()
{
    // Cancelling discards every cheque, not just the one being typed. The host's Cheque field and
    // the tag are cleared as well.
    for (QLineEdit *e :
         {txtCodigo, txtBanco, txtAgencia, txtConta, txtCheque, txtCliente, txtNome, txtFone, txtEndereco})
        e->clear();
    txtValor->setText(QStringLiteral("0,00"));
    m_lista.limpar();
    listaAlterada();
    m_host->definirCampo(Campo::Cheque, QString());
    m_tag.clear();
    QDialog::reject();
}

void ChequeJanela::reject()
{
    // Esc and closing the window reach reject, so both go through the full cancel.
    cancelar();
}

void ChequeJanela::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked off, so a key arriving with it still counts as having no modifier.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F5) {
        // What is being typed counts: the address is left as if by Tab.
        if (QApplication::focusWidget() == txtEndereco)
            gravarCheque();
        finalizar();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F1) {
        m_ctx.ajuda(this, kTitulo, objectName(), false);
        if (m_ctx.settings)
            m_ctx.abrirArquivoExterno(m_ctx.settings->pathHelp() + QStringLiteral("Cheque.htm"));
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ChequeJanela::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == txtValor) {
        if (static_cast<QKeyEvent *>(event)->text() == QLatin1String("=")) {
            // Typing "=" in the value fills in what is still owed: the amount due minus what the
            // host has received so far. The key is consumed.
            txtValor->setText(dinheiro(m_host->valorAPagar() - m_host->totalRecebido()));
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == txtCodigo) {
        // Returns false so the field still receives its focus normally after the reset.
        entrarCodigo();
        return false;
    }
    // m_ocupado blocks re-entry. The exit handlers move the focus or show messages, and those send
    // further FocusOut events.
    if (event->type() != QEvent::FocusOut || m_ocupado)
        return false;
    const auto razao = static_cast<QFocusEvent *>(event)->reason();
    // Focus lost to another window, a popup, or a hidden dialog is not treated as leaving the
    // field.
    if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || !isVisible())
        return false;
    m_ocupado = true;
    // At FocusOut time this is the widget taking the focus. The address exit uses it to tell
    // forward from backward.
    QWidget *destino = QApplication::focusWidget();
    if (watched == txtCodigo) {
        sairCodigo();
    } else if (watched == txtCPF) {
        sairCPF();
    } else if (watched == txtValor) {
        sairValor();
    } else if (watched == txtCliente) {
        sairCliente();
    } else if (watched == txtEndereco) {
        // Going back to the code or the date, or to any earlier field, does not record the cheque.
        // Moving forward, or to the grid, does.
        const bool paraTras = destino == txtCodigo || (destino && txtVencimento->isAncestorOf(destino))
            || destino == txtVencimento || antesNaOrdem(destino, txtEndereco);
        if (!paraTras)
            gravarCheque();
    } else if (watched == Sp) {
        // Leaving the grid always sends the focus to the date field, wherever the focus was
        // headed.
        txtVencimento->field()->setFocus();
    }
    m_ocupado = false;
    return false;
}

} // namespace pdv::payment
