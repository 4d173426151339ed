/*
 * Runs the cash-register screen, where the active user is chosen, an operation (opening, closing
 * or another movement) is picked, one amount is typed per payment form, and the register report is
 * shown, printed, exported or charted. The constructor builds the widgets in montar, takes the
 * user from the session and calls Ativar_Relatorio, which loads the operations allowed for the
 * current register state and refills the report through Preencher_Caixa. Picking an operation
 * shows or hides the reason and payable fields, and OK sends the work to abrirCaixa, fecharCaixa
 * or finalizar. m_relatorio is the shared report state: Preencher_Caixa fills it, and the print,
 * export and chart paths read it. m_carregando keeps the combo's change signal quiet while the
 * combo is refilled, and m_validando stops user validation from re-entering itself.
 */
#include "cashregister/f_caixa.h"

#include "cashregister/abertura.h"
#include "cashregister/dialogos.h"
#include "cashregister/fechamento.h"
#include "cashregister/janelagraficos.h"
#include "cashregister/movimento.h"
#include "cashregister/paginas.h"
#include "data/passwords.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/fiscalprinter.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/shellhooks.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace pdv::cashregister {

namespace {

// Title for the warnings raised on this screen.
const QString kAviso = QStringLiteral("Aviso");
const QString kTotalInformado = QStringLiteral("Total Informado: ");
// Shown when the report button is used while Relatorio_Caixa is off.
const QString kSomenteAoFechar = QStringLiteral("O relatório do caixa somente será impresso ao fechar o caixa!");

// Runs the busy pointer for a scope.
class Ampulheta {
public:
    // Qt keeps a stack of override cursors. The constructor pushes one and the destructor pops it,
    // so the wait cursor is removed on every return path of the scope that holds the object.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

// A way out of a field (a button tagged "Abandonar", another window) does
// not validate it.
bool saidaQueValida(const QFocusEvent *e)
{
    // Focus lost because the window was deactivated or a popup opened is not the user leaving the
    // field, so it triggers no validation.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return false;
    // During a FocusOut, focusWidget is the widget that receives focus. If that widget is tagged
    // ui::kAbandonar, the field is left without validation.
    const QWidget *novo = QApplication::focusWidget();
    return !(novo && novo->property(ui::kTag).toString() == ui::kAbandonar);
}

} // namespace

F_Caixa::F_Caixa(shell::AppContext &ctx, DependenciasCaixa deps, QWidget *parent)
    : Tela(ctx, kNome, kTituloTela, parent), m_deps(std::move(deps))
{
    // When no clock dependency is injected, the screen owns a RelatorioTimedatectl and points
    // m_deps.relogio at it. After this block m_deps.relogio is never null, which abrirCaixa relies
    // on when it dereferences it.
    if (!m_deps.relogio) {
        m_relogioPadrao = std::make_unique<RelogioTimedatectl>();
        m_deps.relogio = m_relogioPadrao.get();
    }
    // montar must run first, because the lines below write to m_lblUsuario and m_txtUsuario.
    montar();

    // The logged-in operator is the register operator until another is
    // chosen; with Pedir_Senha_Relatorio the field starts empty.
    const data::Sessao &s = *ctx.sessao;
    m_usuario = s.operadorNumero;
    // A maintenance session with no abbreviation shows "ZELTO" as the user label.
    m_abreviacao = s.manutencao && s.abreviacao.isEmpty() ? QStringLiteral("ZELTO") : s.abreviacao;
    m_lblUsuario->setText(m_abreviacao);
    if (!config().sim(QStringLiteral("Pedir_Senha_Relatorio")))
        m_txtUsuario->setText(QString::number(m_usuario));
    // Saves the accepted text, which restaurarUsuario puts back after a rejected change.
    m_textoUsuario = m_txtUsuario->text();
    // Loads the operation list and the report for this user.
    Ativar_Relatorio();
}

F_Caixa::~F_Caixa() = default;

const data::Configuracao &F_Caixa::config() const
{
    return contexto().sessao->config;
}

AlvoCaixa F_Caixa::alvo() const
{
    // m_usuario is part of the target, so every database call that takes alvo() depends on the
    // active user. For that reason definirUsuario must run before Ativar_Relatorio.
    return AlvoCaixa{contexto().sessao->terminal, config().Multi_Caixa(), m_usuario};
}

int F_Caixa::largura() const
{
    // The report width is derived from the number of coupon columns in the session.
    return larguraRelatorio(contexto().sessao->colunasCupom);
}

fiscal::FiscalPrinter *F_Caixa::impressoraFiscal() const
{
    // An injected printer factory takes precedence over the context's printer. Either one may
    // yield null, and callers check for that.
    return m_deps.impressoraFiscal ? m_deps.impressoraFiscal() : contexto().fiscal;
}

void F_Caixa::mostrarErro(const QString &texto, const QString &titulo)
{
    // An empty title falls back to kProductName.
    contexto().prompter->error(texto, titulo.isEmpty() ? kProductName : titulo);
}

void F_Caixa::montar()
{
    auto *principal = new QFrame(this);
    principal->setObjectName(shell::kMolduraPrincipal);
    auto *esquerda = new QVBoxLayout(principal);

    m_rotuloUsuario = new QLabel(QStringLiteral("Usuário Ativo"), principal);
    m_txtUsuario = new QLineEdit(principal);
    m_txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    // A user code accepts at most 12 digits.
    m_txtUsuario->setMaxLength(12);
    ui::Somente_Numeros(m_txtUsuario);
    m_lblUsuario = new QLabel(principal);
    m_lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    auto *linhaUsuario = new QHBoxLayout;
    linhaUsuario->addWidget(m_rotuloUsuario);
    linhaUsuario->addWidget(m_txtUsuario);
    linhaUsuario->addWidget(m_lblUsuario, 1);
    esquerda->addLayout(linhaUsuario);
    // The user row exists only when Multi_Caixa is on; without it the row is hidden but still
    // built.
    const bool multi = config().Multi_Caixa();
    m_rotuloUsuario->setVisible(multi);
    m_txtUsuario->setVisible(multi);
    m_lblUsuario->setVisible(multi);

    esquerda->addWidget(new QLabel(QStringLiteral("Operação:"), principal));
    m_cboOperacao = new QComboBox(principal);
    m_cboOperacao->setObjectName(QStringLiteral("cboOperacao"));
    esquerda->addWidget(m_cboOperacao);

    m_rotuloMotivo = new QLabel(QStringLiteral("Motivo:"), principal);
    m_txtMotivo = new QPlainTextEdit(principal);
    m_txtMotivo->setObjectName(QStringLiteral("txtMotivo"));
    m_txtMotivo->setTabChangesFocus(true);
    m_txtMotivo->setMaximumHeight(70);
    esquerda->addWidget(m_rotuloMotivo);
    esquerda->addWidget(m_txtMotivo);

    m_rotuloPagar = new QLabel(QStringLiteral("Cont. a Pagar:"), principal);
    m_txtPagar = new QLineEdit(principal);
    m_txtPagar->setObjectName(QStringLiteral("txtPagar"));
    m_txtPagar->setMaxLength(8);
    ui::Somente_Numeros(m_txtPagar);
    auto *linhaPagar = new QHBoxLayout;
    linhaPagar->addWidget(m_rotuloPagar);
    linhaPagar->addWidget(m_txtPagar);
    linhaPagar->addStretch();
    esquerda->addLayout(linhaPagar);

    auto *fraValores = new QGroupBox(QStringLiteral("Valores"), principal);
    fraValores->setObjectName(QStringLiteral("fraValores"));
    auto *grade = new QGridLayout(fraValores);
    // m_txtCampo[i] holds payment form i+1, and the "Index" property keeps that 1-based number.
    // The event filter installed on each field lets FocusOut reformat the typed amount.
    for (int i = 0; i < kFormas; ++i) {
        auto *campo = new QLineEdit(QStringLiteral("0,00"), fraValores);
        campo->setObjectName(QStringLiteral("txtCampo%1").arg(i + 1));
        campo->setProperty("Index", i + 1);
        campo->setAlignment(Qt::AlignRight);
        campo->setMaxLength(14);
        ui::Filtrar_Valor(campo);
        campo->installEventFilter(this);
        grade->addWidget(new QLabel(rotuloForma(i + 1) + QLatin1Char(':'), fraValores), i, 0);
        grade->addWidget(campo, i, 1);
        m_txtCampo[i] = campo;
    }
    // forma::APrazo is 1-based, so 1 is subtracted to index the array. Travar_APrazo makes that
    // field read-only.
    m_txtCampo[forma::APrazo - 1]->setReadOnly(config().sim(QStringLiteral("Travar_APrazo")));
    esquerda->addWidget(fraValores);

    m_lblTotal = new QLabel(principal);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont negrito = m_lblTotal->font();
    negrito.setBold(true);
    m_lblTotal->setFont(negrito);
    esquerda->addWidget(m_lblTotal);

    m_cmdOK = new QPushButton(QStringLiteral("&OK"), principal);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdImprimir = new QPushButton(QStringLiteral("&Imprimir Relatório"), principal);
    m_cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    m_cmdExcel = new QToolButton(principal);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_cmdExcel->setToolTip(QStringLiteral("Exportar para planilha"));
    m_cmdGraficos = new QPushButton(QStringLiteral("Grá&ficos"), principal);
    m_cmdGraficos->setObjectName(QStringLiteral("cmdGraficos"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_cmdOK);
    botoes->addWidget(cmdMenu());
    botoes->addWidget(m_cmdImprimir);
    botoes->addWidget(m_cmdExcel);
    botoes->addWidget(m_cmdGraficos);
    esquerda->addLayout(botoes);
    esquerda->addStretch();

    m_fraRelatorio = new QFrame(this);
    m_fraRelatorio->setObjectName(QStringLiteral("fraRelatorio"));
    auto *direita = new QHBoxLayout(m_fraRelatorio);
    QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixa.setPointSizeF(8.25);
    // Both report lists share one fixed-pitch font. The minimum width of each is the advance of
    // largura()+4 letters 'M'; with largura() equal to 40, for example, it fits 44 letters.
    // NoFocus keeps the lists out of keyboard navigation.
    for (QListWidget **lista : {&m_lstCaixa, &m_lstCaixa2}) {
        *lista = new QListWidget(m_fraRelatorio);
        (*lista)->setFont(fixa);
        (*lista)->setFocusPolicy(Qt::NoFocus);
        (*lista)->setMinimumWidth(QFontMetrics(fixa).horizontalAdvance(QString(largura() + 4, QLatin1Char('M'))));
        direita->addWidget(*lista);
    }
    m_lstCaixa->setObjectName(QStringLiteral("lstCaixa"));
    m_lstCaixa2->setObjectName(QStringLiteral("lstCaixa2"));
    // Without the report panel the screen is only its left part.
    m_fraRelatorio->setVisible(config().sim(QStringLiteral("Relatorio_Caixa")));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(principal);
    layout->addWidget(m_fraRelatorio, 1);

    // Each consecutive pair in this array is passed to setTabOrder, so Tab moves from the user
    // field through the operation, the reason, the payable, the six value fields and the buttons.
    QWidget *ordem[] = {m_txtUsuario,  m_cboOperacao, m_txtMotivo,   m_txtPagar,    m_txtCampo[0],
                        m_txtCampo[1], m_txtCampo[2], m_txtCampo[3], m_txtCampo[4], m_txtCampo[5],
                        m_cmdOK,       cmdMenu(),     m_cmdImprimir, m_cmdExcel,    m_cmdGraficos};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    m_txtUsuario->installEventFilter(this);
    m_txtPagar->installEventFilter(this);
    m_cboOperacao->installEventFilter(this);
    // textEdited fires only on user typing, not on setText, so m_usuarioEditado marks real edits.
    // validarUsuario uses it to ignore a pass through the field that changed nothing.
    connect(m_txtUsuario, &QLineEdit::textEdited, this, [this] { m_usuarioEditado = true; });
    // While Ativar_Relatorio refills the combo, m_carregando is true, and index changes from clear
    // and addItem must not act as a user choice.
    connect(m_cboOperacao, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            aoEscolherOperacao();
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &F_Caixa::ok);
    connect(m_cmdImprimir, &QPushButton::clicked, this, &F_Caixa::imprimirRelatorio);
    connect(m_cmdExcel, &QToolButton::clicked, this, &F_Caixa::Exportar_Planilha);
    connect(m_cmdGraficos, &QPushButton::clicked, this, &F_Caixa::Mostrar_Graficos);
    // Runs after every widget exists, so all fields are prepared.
    ui::Preparar_Campos(this);
}

void F_Caixa::showEvent(QShowEvent *event)
{
    Tela::showEvent(event);
    // Coming back to the screen shows what was recorded meanwhile.
    if (auto *sw = qobject_cast<QMdiSubWindow *>(parentWidget());
        sw && sw->mdiArea() && !property("pdvAtivacao").toBool()) {
        // The dynamic property makes the connection happen only once, although showEvent runs on
        // every show. The handler refills the report only after Ativar_Relatorio has set Ativado.
        setProperty("pdvAtivacao", true);
        connect(sw->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sw](QMdiSubWindow *ativa) {
            if (ativa == sw && Ativado)
                Preencher_Caixa();
        });
    }
}

// --- the operation list ----------------------------------------------------

void F_Caixa::Ativar_Relatorio()
{
    // A failed lookup and a closed register both give 0 here, and the operation list is chosen on
    // whether the value is non-zero.
    auto aberto = Caixa_Aberto(*contexto().db, alvo());
    auto lista = operacoesDisponiveis(*contexto().db, aberto.valueOr(0) != 0);
    // The refill is guarded so that clearing and adding items do not call aoEscolherOperacao.
    m_carregando = true;
    m_cboOperacao->clear();
    if (lista) {
        for (const TipoOperacao &t : *lista)
            m_cboOperacao->addItem(t.descricao, t.codigo);
    } else {
        mostrarErro(lista.message());
    }
    // No operation is preselected; the user must choose one.
    m_cboOperacao->setCurrentIndex(-1);
    m_carregando = false;
    atualizarTotal();
    m_txtMotivo->clear();
    m_rotuloMotivo->hide();
    m_txtMotivo->hide();
    m_txtPagar->clear();
    m_rotuloPagar->hide();
    m_txtPagar->hide();
    Preencher_Caixa();
    // Set after the first fill, which enables the refresh on window activation.
    Ativado = true;

    // In quick mode with exactly one operation, that operation is selected. Because m_carregando
    // is already false, the selection runs aoEscolherOperacao (which, for an opening, preloads the
    // values), and focus then moves to OK.
    if (config().sim(QStringLiteral("Usar_Caixa_Rapido")) && m_cboOperacao->count() == 1) {
        m_cboOperacao->setCurrentIndex(0);
        ui::Dar_Foco(m_cmdOK);
        m_cmdOK->setFocus();
    }
}

std::optional<TipoOperacao> F_Caixa::operacaoEscolhida() const
{
    // Index -1 means nothing is chosen.
    if (m_cboOperacao->currentIndex() < 0)
        return std::nullopt;
    // The type is read again from the database by the code stored as item data. A query error and
    // an unknown code both return nullopt, so both look like no selection to the callers.
    auto tipo = tipoOperacao(*contexto().db, m_cboOperacao->currentData().toLongLong());
    if (!tipo || !tipo->has_value())
        return std::nullopt;
    return **tipo;
}

// Runs when the combo gains focus: the values, the reason and the payable field are cleared so
// that each operation starts blank.
void F_Caixa::aoEntrarNaLista()
{
    limparValores();
    m_txtMotivo->clear();
    m_txtPagar->clear();
}

void F_Caixa::aoEscolherOperacao()
{
    const std::optional<TipoOperacao> op = operacaoEscolhida();
    // The reason is shown when the operation asks for it. The payable field is shown only for such
    // an operation when it is not an entry and Baixar_Pagar is on. Hidden fields are cleared
    // because finalizar reads the reason text whether or not it is visible.
    const bool motivo = op && op->exibirMotivo;
    const bool pagar = motivo && !op->entrada() && config().sim(QStringLiteral("Baixar_Pagar"));
    m_rotuloMotivo->setVisible(motivo);
    m_txtMotivo->setVisible(motivo);
    if (!motivo)
        m_txtMotivo->clear();
    m_rotuloPagar->setVisible(pagar);
    m_txtPagar->setVisible(pagar);
    if (!pagar)
        m_txtPagar->clear();
    if (!op)
        return;

    // In quick mode an opening is prefilled with the terminal's opening values. If that lookup
    // fails, nothing is filled and no message is shown.
    if (op->abertura() && config().sim(QStringLiteral("Usar_Caixa_Rapido"))) {
        if (auto v = Get_Valores_Abertura(*contexto().db, alvo().terminal); v)
            preencherValores(*v);
    }
    if (op->codigo == operacao::Fechamento) {
        // isVisibleTo reflects the Relatorio_Caixa setting even before the screen is shown. When
        // the report panel is enabled, a closing is prefilled with the recorded totals of the open
        // register, or of register 0 when none is open.
        if (m_fraRelatorio->isVisibleTo(this)) {
            const qint64 caixa = Caixa_Aberto(*contexto().db, alvo()).valueOr(0);
            if (auto v = Get_Valores(*contexto().db, contexto().sessao->terminal, caixa); v)
                preencherValores(*v);
            else
                mostrarErro(v.message());
        }
        m_txtCampo[0]->setFocus();
    }
}

// --- the value fields ------------------------------------------------------

Valores F_Caixa::valores() const
{
    // Each field is parsed and rounded to two decimals; an empty or unparsable field counts as
    // whatever Valor_Numerico returns for it.
    Valores v{};
    for (int i = 0; i < kFormas; ++i)
        v[i] = ui::Arredondar(ui::Valor_Numerico(m_txtCampo[i]->text()), 2);
    return v;
}

// The raw texts as typed, used by the printed report and by the exports.
TextosInformados F_Caixa::textosInformados() const
{
    TextosInformados t;
    for (int i = 0; i < kFormas; ++i)
        t[i] = m_txtCampo[i]->text();
    return t;
}

void F_Caixa::preencherValores(const Valores &v)
{
    for (int i = 0; i < kFormas; ++i)
        m_txtCampo[i]->setText(dinheiro(v[i]));
    // Every fill of the fields refreshes the total label.
    atualizarTotal();
}

void F_Caixa::limparValores()
{
    preencherValores(Valores{});
}

// forma is 1-based, as in the "Index" property, so forma 1 is m_txtCampo[0]. The typed text is
// rewritten in money format after rounding.
void F_Caixa::aoSairDoValor(int forma)
{
    QLineEdit *campo = m_txtCampo[forma - 1];
    campo->setText(dinheiro(ui::Arredondar(ui::Valor_Numerico(campo->text()), 2)));
    atualizarTotal();
}

void F_Caixa::atualizarTotal()
{
    // The rounded field values are summed and the sum is rounded again. The kTag property stores
    // the amount without the "Total Informado: " prefix.
    double total = 0;
    for (double v : valores())
        total += v;
    const QString texto = dinheiro(ui::Arredondar(total, 2));
    m_lblTotal->setText(kTotalInformado + texto);
    m_lblTotal->setProperty(ui::kTag, texto);
}

// --- the active user -------------------------------------------------------

void F_Caixa::definirUsuario(qint64 codigo, const QString &abreviacao)
{
    // Updates both the screen state and the session, and clears the edit mark so that the next
    // pass through the field is not treated as a change.
    m_usuario = codigo;
    m_abreviacao = abreviacao;
    m_lblUsuario->setText(abreviacao);
    m_txtUsuario->setText(QString::number(codigo));
    m_textoUsuario = m_txtUsuario->text();
    m_usuarioEditado = false;
    // The register operator signs every later document of the terminal.
    data::Sessao &s = *contexto().sessao;
    // The session keeps the operator as text and as a number, and both are set together.
    s.operador = QString::number(codigo);
    s.operadorNumero = codigo;
    s.abreviacao = abreviacao;
}

void F_Caixa::restaurarUsuario()
{
    // Puts back the last accepted text, undoing a rejected edit.
    m_txtUsuario->setText(m_textoUsuario);
    m_usuarioEditado = false;
}

bool F_Caixa::conferirSenha(qint64 codigo, const QString &abreviacao, bool mesmo)
{
    const QString titulo = mesmo ? QStringLiteral("Informe a Senha") : QStringLiteral("Alterar Usuário");
    // An injected password prompt is preferred. nullopt means the prompt was cancelled, which
    // returns false.
    const std::optional<QString> senha =
        m_deps.pedirSenha ? m_deps.pedirSenha(this, titulo, abreviacao) : pedirSenhaUsuario(this, titulo, abreviacao);
    if (!senha)
        return false;
    // The stored password is read by user code. A query error or a mismatch both return false.
    auto guardada = contexto().db->scalar(QStringLiteral("SELECT Senha FROM Usuario WHERE Codigo = ?"), {codigo});
    return guardada.ok() && data::verifyPassword(data::textOf(*guardada), *senha);
}

void F_Caixa::validarUsuario()
{
    // The message boxes shown below move focus, which can cause another FocusOut on the user field
    // and another queued validation. The flag drops those calls, and Fim clears it on every
    // return.
    if (m_validando)
        return;
    m_validando = true;
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{m_validando};

    Prompter &prompter = *contexto().prompter;
    const QString texto = m_txtUsuario->text().trimmed();
    // toLongLong yields 0 for blank or non-numeric text, so both take the zero branch.
    const qint64 codigo = texto.toLongLong();
    if (codigo == 0) {
        // Code 0 is accepted only in maintenance mode or when the session has no operator. It
        // becomes user 0 labelled "ZELTO", and the report is reloaded only if the user actually
        // changed.
        if (contexto().sessao->manutencao || contexto().sessao->operadorNumero == 0) {
            const bool mudou = m_usuario != 0;
            definirUsuario(0, QStringLiteral("ZELTO"));
            m_txtUsuario->clear();
            m_textoUsuario.clear();
            if (mudou)
                Ativar_Relatorio();
        } else if (config().sim(QStringLiteral("Pedir_Senha_Relatorio")) && m_lstCaixa->count() == 0) {
            // Nobody identified yet: nothing to do.
        } else {
            prompter.warn(QStringLiteral("Informe um Usuário válido !!!"), QStringLiteral("Avivo"));
            restaurarUsuario();
        }
        return;
    }

    auto usuario =
        contexto().db->select(QStringLiteral("SELECT Abreviacao, Demitido FROM Usuario WHERE Codigo = ?"), {codigo});
    if (!usuario) {
        mostrarErro(usuario.message());
        restaurarUsuario();
        return;
    }
    // A dismissed user can no more run a register than log in.
    if (!usuario->next() || usuario->text(1).trimmed().toUpper() == QLatin1String("S")) {
        prompter.warn(QStringLiteral("Usuário não encontrado !!!"), kAviso);
        m_txtUsuario->clear();
        m_usuarioEditado = false;
        // The field is cleared rather than restored. Focus is queued so that it lands after the
        // focus change in progress has finished.
        QMetaObject::invokeMethod(m_txtUsuario, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return;
    }
    const QString abreviacao = usuario->text(0);
    // Returning to the same user without typing anything needs no further check.
    const bool mesmo = codigo == m_usuario;
    if (mesmo && !m_usuarioEditado)
        return; // passed through without a change
    // Switching to another user needs an explicit Yes; the default answer is No.
    if (!mesmo
        && prompter.ask(Message{QStringLiteral("Deseja mesmo trocar o Usuário ativo?"), kProductName, Icon::Question,
                                Buttons::YesNo, Answer::No})
            != Answer::Yes) {
        restaurarUsuario();
        return;
    }
    // Another user always proves who they are; the same one when the
    // terminal asks for the password of the report.
    const bool precisaSenha = !mesmo || config().sim(QStringLiteral("Pedir_Senha_Relatorio"));
    if (precisaSenha && !conferirSenha(codigo, abreviacao, mesmo)) {
        prompter.warn(QStringLiteral("Senha inválida !!!"), kAviso);
        restaurarUsuario();
        return;
    }
    // definirUsuario must run before Ativar_Relatorio because the reload uses alvo(), which reads
    // m_usuario.
    definirUsuario(codigo, abreviacao);
    Ativar_Relatorio();
}

// --- keys and focus --------------------------------------------------------

bool F_Caixa::teclaPressionada(QKeyEvent *event)
{
    QWidget *foco = QApplication::focusWidget();
    // F2 counts only with no modifier other than keypad. A single letter typed without Ctrl or Alt
    // also opens the search, with that letter as the initial search text.
    const bool f2 = event->key() == Qt::Key_F2 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const QString texto = event->text();
    const bool letra =
        texto.size() == 1 && texto.at(0).isLetter() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (foco == m_txtUsuario && (f2 || letra)) {
        pesquisarUsuario(letra ? texto : QString());
        return true;
    }
    if (foco == m_txtPagar && (f2 || letra)) {
        pesquisarConta(letra ? texto : QString(), true);
        return true;
    }
    // In the reason field only F2 searches, so letters are still typed. With digitar false the
    // chosen code is not written into any field.
    if (foco == m_txtMotivo && f2) {
        pesquisarConta(QString(), false);
        return true;
    }
    // All other keys go to the base screen.
    return Tela::teclaPressionada(event);
}

bool F_Caixa::eventFilter(QObject *watched, QEvent *event)
{
    // Focus arriving from window activation or from a popup does not clear the values.
    if (event->type() == QEvent::FocusIn && watched == m_cboOperacao) {
        const auto *f = static_cast<QFocusEvent *>(event);
        if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason)
            aoEntrarNaLista();
    } else if (event->type() == QEvent::FocusOut) {
        const auto *f = static_cast<QFocusEvent *>(event);
        // Value fields are reformatted on every focus loss except one caused by a popup.
        for (int i = 0; i < kFormas; ++i)
            if (watched == m_txtCampo[i] && f->reason() != Qt::PopupFocusReason)
                aoSairDoValor(i + 1);
        // Validation is queued, so its dialogs open after the focus change completes and not
        // inside the focus event.
        if (watched == m_txtUsuario && saidaQueValida(f))
            QMetaObject::invokeMethod(this, &F_Caixa::validarUsuario, Qt::QueuedConnection);
        if (watched == m_txtPagar && saidaQueValida(f))
            aoSairDaConta();
    }
    // Events are never consumed here; the base filter still sees them.
    return Tela::eventFilter(watched, event);
}

void F_Caixa::pesquisarUsuario(const QString &inicial)
{
    // Without a search dependency, F2 and letters do nothing in this field.
    if (!m_deps.pesquisar)
        return;
    const QString codigo = m_deps.pesquisar(this, pesquisaUsuarios(), inicial);
    // Focus goes back to the field first, so a failed validation leaves the user there.
    m_txtUsuario->setFocus();
    if (codigo.isEmpty())
        return;
    m_txtUsuario->setText(codigo);
    // The field is marked as edited so that choosing the current user still runs the full
    // validation.
    m_usuarioEditado = true;
    validarUsuario();
}

void F_Caixa::pesquisarConta(const QString &inicial, bool digitar)
{
    if (!m_deps.pesquisar)
        return;
    const QString codigo = m_deps.pesquisar(this, pesquisaContasPagar(), inicial);
    if (!digitar || codigo.isEmpty())
        return;
    m_txtPagar->setText(codigo);
    m_txtPagar->setFocus();
    aoSairDaConta();
}

void F_Caixa::aoSairDaConta()
{
    // Non-positive or non-numeric codes clear the field.
    const qint64 codigo = m_txtPagar->text().trimmed().toLongLong();
    if (codigo <= 0) {
        m_txtPagar->clear();
        return;
    }
    // A query error keeps the typed code; an unknown account clears it.
    auto valor = valorContaPagar(*contexto().db, codigo);
    if (!valor) {
        mostrarErro(valor.message());
        return;
    }
    if (!valor->has_value()) {
        contexto().prompter->warn(kContaNaoEncontrada);
        m_txtPagar->clear();
        return;
    }
    // The payable amount replaces the value of the first payment form.
    m_txtCampo[0]->setText(dinheiro(**valor));
    atualizarTotal();
}

// --- OK -----------------------------------------------------------------------

void F_Caixa::ok()
{
    const std::optional<TipoOperacao> op = operacaoEscolhida();
    // With no operation chosen, OK only moves focus to the combo.
    if (!op) {
        m_cboOperacao->setFocus();
        return;
    }
    if (op->codigo == operacao::Abertura) {
        abrirCaixa();
    } else if (op->codigo == operacao::Fechamento) {
        fecharCaixa();
    } else {
        finalizar();
        // The report is refreshed after any other operation, even when finalizar returns early.
        Preencher_Caixa();
    }
}

void F_Caixa::abrirCaixa()
{
    shell::AppContext &ctx = contexto();
    // The last opening date is given to ConfirmaData; a null QDateTime is passed when there is
    // none or the lookup failed. The opening goes ahead only if the dialog is accepted.
    auto ultima = ultimaAbertura(*ctx.db, alvo());
    ConfirmaData confirma(*ctx.clock, *ctx.prompter, *m_deps.relogio,
                          ultima && ultima->has_value() ? **ultima : QDateTime(), this);
    if (confirma.exec() != QDialog::Accepted)
        return;

    PedidoAbertura p;
    p.alvo = alvo();
    p.operador = m_usuario;
    p.valores = valores();
    p.roteador = config().Roteador();
    p.pastaVendas = ctx.settings->pathVendas();
    p.agora = ctx.clock->now();
    auto aberto = Abrir_Caixa(*ctx.db, p);
    if (!aberto) {
        mostrarErro(aberto.message());
        return;
    }
    // A journal warning does not undo the opening; the register stays open.
    if (!aberto->avisoJournal.isEmpty())
        ctx.prompter->warn(QStringLiteral("O caixa foi aberto, mas o arquivo para a retaguarda não pôde ser gravado:\n")
                           + aberto->avisoJournal);
    // The new register number is stored in the session configuration.
    ctx.sessao->config.set(QStringLiteral("Ultimo_Caixa"), QString::number(aberto->caixa));
    // The screen closes before the success message is shown.
    Fechar_Tela();
    ctx.prompter->inform(kCaixaAbertoOk);
}

void F_Caixa::finalizar()
{
    shell::AppContext &ctx = contexto();
    Prompter &prompter = *ctx.prompter;
    const std::optional<TipoOperacao> op = operacaoEscolhida();
    double total = 0;
    for (double v : valores())
        total += v;
    // A total that rounds to zero is refused before any confirmation is asked.
    if (ui::Arredondar(total, 2) == 0) {
        prompter.warn(kInformeValor, kAviso);
        m_txtCampo[0]->setFocus();
        return;
    }
    if (!prompter.confirm(QStringLiteral("Confirma a operação: ") + op->descricao + QStringLiteral(" ?")))
        return;

    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = m_usuario;
    p.operacao = op->codigo;
    p.valores = valores();
    p.motivo = m_txtMotivo->toPlainText();
    // The payable code is sent only when the field is visible to this screen, which
    // aoEscolherOperacao allows only for some operations; otherwise 0 is sent.
    p.contaPagar = m_txtPagar->isVisibleTo(this) ? m_txtPagar->text().trimmed().toLongLong() : 0;
    p.roteador = config().Roteador();
    p.pastaVendas = ctx.settings->pathVendas();
    p.agora = ctx.clock->now();
    auto feito = Finalizar(*ctx.db, p);
    if (!feito) {
        // kInformeValor is recognised by its text; Refused and NotFound errors become warnings,
        // and any other error is shown as an error.
        if (feito.message() == kInformeValor) {
            prompter.warn(kInformeValor, kAviso);
            m_txtCampo[0]->setFocus();
        } else if (feito.error().kind == Error::Kind::Refused || feito.error().kind == Error::Kind::NotFound) {
            prompter.warn(feito.message(), kAviso);
        } else {
            mostrarErro(feito.message());
        }
        return;
    }
    if (!feito->avisoJournal.isEmpty())
        prompter.warn(QStringLiteral("A operação foi gravada, mas o arquivo para a retaguarda não pôde ser gravado:\n")
                      + feito->avisoJournal);

    // The receipt goes to text printing after a prompt, to the fiscal printer, or nowhere. A
    // missing fiscal printer is turned into a failure result.
    switch (destinoImpressao(config())) {
    case Destino::Texto:
        if (prompter.confirm(QStringLiteral("Deseja imprimir o comprovante?")))
            imprimirComprovante(*feito);
        break;
    case Destino::Fiscal: {
        fiscal::FiscalPrinter *printer = impressoraFiscal();
        const fiscal::FiscalResult r = printer
            ? registrarNaImpressoraFiscal(*printer, *feito)
            : fiscal::FiscalResult::failure(QStringLiteral("Impressora fiscal não disponível."));
        // r.shown means the fiscal layer already displayed its message, so it is not shown again.
        if (r.failed() && !r.shown)
            mostrarErro(QStringLiteral("A operação foi gravada, mas a impressora fiscal não a registrou:\n") + r.text);
        break;
    }
    case Destino::Nenhum:
        break;
    }
    prompter.inform(kOperacaoOk);
    // Focus goes back to the combo and the fields are cleared so the next operation starts blank.
    m_cboOperacao->setFocus();
    aoEntrarNaLista();
}

void F_Caixa::imprimirComprovante(const Movimento &m)
{
    shell::AppContext &ctx = contexto();
    // The receipt uses the register user's abbreviation, the report width and the configured line
    // feeds.
    const QStringList linhas =
        comprovanteMovimento(m, ctx.sessao->terminal, m_abreviacao, ctx.clock->now(), largura(), config().Saltos());
    if (Status s = imprimirTexto(*ctx.settings, linhas); !s)
        mostrarErro(s.message());
}

void F_Caixa::fecharCaixa()
{
    shell::AppContext &ctx = contexto();
    Prompter &prompter = *ctx.prompter;
    if (!prompter.confirm(kDesejaEncerrar))
        return;
    // A failed lookup is treated like a closed register.
    if (Caixa_Aberto(*ctx.db, alvo()).valueOr(0) == 0) {
        prompter.warn(kCaixaNaoAberto, kAviso);
        return;
    }
    // The report printed and kept is the one of every row recorded so far.
    Preencher_Caixa();
    // The prompts shown below can reactivate this subwindow, and activation runs Preencher_Caixa
    // again after the closing. The copy keeps the report as it was before the closing.
    const RelatorioCaixa relatorio = m_relatorio;

    PedidoFechamento p;
    p.alvo = alvo();
    p.operador = m_usuario;
    p.valores = valores();
    p.roteador = config().Roteador();
    p.pastaVendas = ctx.settings->pathVendas();
    p.agora = ctx.clock->now();
    p.lancamentoCartao = config().sim(QStringLiteral("Lancamento_Cartao"));
    p.usarTef = config().Usar_TEF;
    p.cartaoTef = config().Cartao_TEF();
    auto fechado = Fechar_Caixa(*ctx.db, p);
    if (!fechado) {
        if (fechado.message() == kCaixaNaoAberto)
            prompter.warn(kCaixaNaoAberto, kAviso);
        else
            prompter.error(kFalhaFechamento);
        // After a failure the operation list is reloaded for the current register state.
        Ativar_Relatorio();
        return;
    }
    // A journal warning takes precedence; the removal warning is shown only when the journal was
    // written.
    if (!fechado->avisoJournal.isEmpty())
        prompter.warn(QStringLiteral("O caixa foi fechado, mas o arquivo para a retaguarda não pôde ser gravado:\n")
                      + fechado->avisoJournal + QStringLiteral("\nOs dados do caixa continuam neste terminal."));
    else if (!fechado->avisoRemocao.isEmpty())
        prompter.warn(QStringLiteral("Os dados do caixa não puderam ser removidos deste terminal:\n")
                      + fechado->avisoRemocao);
    prompter.inform(kCaixaFechadoOk);

    m_relatorio = relatorio;
    // The closing report is saved as a file in the database folder. A write failure only produces
    // a warning.
    const QString copia = ctx.settings->pathBanco() + kArquivoUltimoCaixa;
    if (Status s = gravarUltimoCaixa(copia, relatorio.linhas(largura()), config().Saltos()); !s)
        prompter.warn(s.message());
    // The print prompt appears only when perguntarImpressaoFechamento allows it for this
    // configuration.
    if (perguntarImpressaoFechamento(config()) && prompter.confirm(QStringLiteral("Deseja imprimir o relatório?")))
        Imprimir_Relatorio_Caixa();
    Fechar_Tela();
}

// --- the report ---------------------------------------------------------------

void F_Caixa::Preencher_Caixa()
{
    // The lists are hidden and cleared, and m_relatorio is reset before any check, so every early
    // return leaves an empty report with register 0.
    Ampulheta ampulheta;
    m_lstCaixa->hide();
    m_lstCaixa2->hide();
    m_lstCaixa->clear();
    m_lstCaixa2->clear();
    m_relatorio = RelatorioCaixa{};
    // With Pedir_Senha_Relatorio on and no user typed, nothing is loaded. validarUsuario relies on
    // the resulting empty list.
    if (config().sim(QStringLiteral("Pedir_Senha_Relatorio")) && m_txtUsuario->text().trimmed().isEmpty())
        return;

    shell::AppContext &ctx = contexto();
    auto caixa = Caixa_Aberto(*ctx.db, alvo());
    if (!caixa) {
        mostrarErro(caixa.message());
        return;
    }
    // The namespace-qualified free function builds the report, so this member does not call
    // itself.
    auto r = cashregister::Preencher_Caixa(*ctx.db, ctx.sessao->terminal, *caixa, OpcoesRelatorio::de(config()),
                                           ctx.clock->now());
    if (!r) {
        mostrarErro(r.message());
        return;
    }
    m_relatorio = *r;
    m_lstCaixa->addItems(m_relatorio.linhasEsquerda(largura()));
    m_lstCaixa2->addItems(m_relatorio.linhasDireita(largura()));
    // The lines are filled even for register 0, but the lists are shown only when a register is
    // open.
    if (*caixa != 0) {
        m_lstCaixa->show();
        m_lstCaixa2->show();
    }
}

void F_Caixa::Imprimir_Relatorio_Caixa()
{
    shell::AppContext &ctx = contexto();
    // The text path prints the report with the amounts as typed. The fiscal path uses the fiscal
    // printer when there is one, otherwise the shell hook with accents removed and lines joined by
    // CRLF, otherwise a failure.
    switch (destinoImpressao(config())) {
    case Destino::Texto: {
        Status s = imprimirTexto(
            *ctx.settings, linhasRelatorioImpresso(m_relatorio, textosInformados(), largura(), config().Saltos()));
        if (!s)
            mostrarErro(s.message());
        break;
    }
    case Destino::Fiscal: {
        fiscal::FiscalResult r;
        if (fiscal::FiscalPrinter *printer = impressoraFiscal()) {
            r = imprimirGerencial(*printer, m_relatorio.linhas(largura()));
        } else if (ctx.hooks && ctx.hooks->imprimirGerencial) {
            QStringList linhas;
            for (const QString &l : m_relatorio.linhas(largura()))
                linhas << ui::Remover_Acentos(l);
            Status s = ctx.hooks->imprimirGerencial(ctx, linhas.join(QStringLiteral("\r\n")), false);
            if (!s)
                r = fiscal::FiscalResult::failure(s.message());
        } else {
            r = fiscal::FiscalResult::failure(QStringLiteral("Impressora fiscal não disponível."));
        }
        if (r.failed() && !r.shown)
            mostrarErro(r.text);
        break;
    }
    case Destino::Nenhum:
        break;
    }
}

std::optional<DiaCaixa> F_Caixa::diaDoCaixa()
{
    shell::AppContext &ctx = contexto();
    // Reads the day for m_relatorio.caixa, so Preencher_Caixa must have filled the report before
    // this is called.
    auto dia =
        lerDiaCaixa(*ctx.db, ctx.sessao->terminal, m_relatorio.caixa, OpcoesRelatorio::de(config()), ctx.clock->now());
    if (!dia) {
        mostrarErro(dia.message());
        return std::nullopt;
    }
    // At the closing the values typed are the ones counted in the drawer.
    if (!dia->contado) {
        const std::optional<TipoOperacao> op = operacaoEscolhida();
        if (op && op->codigo == operacao::Fechamento)
            dia->contado = valores();
    }
    return *dia;
}

void F_Caixa::Imprimir_Relatorio_Caixa_Laser()
{
    shell::AppContext &ctx = contexto();
    Result<QString> feito = QString();
    // The day page is used when a register is open and either a day printer is injected or no page
    // printer is. For example, with only imprimirPagina injected, the plain page is always
    // printed.
    if (m_relatorio.caixa != 0 && (m_deps.imprimirPaginaDia || !m_deps.imprimirPagina)) {
        const std::optional<DiaCaixa> dia = diaDoCaixa();
        if (!dia)
            return;
        feito = m_deps.imprimirPaginaDia ? m_deps.imprimirPaginaDia(*dia)
                                         : imprimirPaginaDiaPadrao(ctx.settings->baseDir(), *dia);
    } else {
        // No register open: the page says so in the report's own lines.
        QStringList linhas;
        // The page version uses 0 line feeds.
        for (const QString &l : linhasRelatorioImpresso(m_relatorio, textosInformados(), largura(), 0))
            linhas << ui::Remover_Acentos(l);
        feito = m_deps.imprimirPagina
            ? m_deps.imprimirPagina(windowTitle(), linhas)
            : imprimirPaginaPadrao(ctx.settings->baseDir(), windowTitle(), linhas, ctx.clock->now());
    }
    if (!feito) {
        mostrarErro(feito.message());
        return;
    }
    m_ultimaPagina = *feito;
    // Only a PDF result is reported to the user with its path.
    if (m_ultimaPagina.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        ctx.prompter->inform(QStringLiteral("Relatório gravado em %1").arg(QDir::toNativeSeparators(m_ultimaPagina)));
}

void F_Caixa::imprimirRelatorio()
{
    // With the report panel disabled, the report is printed only as part of closing the register.
    if (!config().sim(QStringLiteral("Relatorio_Caixa"))) {
        contexto().prompter->warn(kSomenteAoFechar);
        return;
    }
    Preencher_Caixa();
    // "matricial", compared after trimming and lowercasing, selects the text or fiscal path; any
    // other value selects the page path.
    if (config().valor(QStringLiteral("Impressao_Caixa")).trimmed().toLower() == QLatin1String("matricial"))
        Imprimir_Relatorio_Caixa();
    else
        Imprimir_Relatorio_Caixa_Laser();
}

void F_Caixa::Exportar_Planilha()
{
    shell::AppContext &ctx = contexto();
    Preencher_Caixa();
    // Files go to baseDir/Planilhas, named caixa_<terminal>_<register>_<yyyyMMdd_HHmmss>.xlsx.
    // mkpath creates the folder if it is missing.
    const QString pasta = ctx.settings->baseDir() + QStringLiteral("/Planilhas");
    QDir().mkpath(pasta);
    const QString arquivo = pasta
        + QStringLiteral("/caixa_%1_%2_%3.xlsx")
              .arg(ctx.sessao->terminal)
              .arg(m_relatorio.caixa)
              .arg(ctx.clock->now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    Status s = success();
    // An open register exports the day data; otherwise the plain report lines are exported.
    if (m_relatorio.caixa != 0) {
        const std::optional<DiaCaixa> dia = diaDoCaixa();
        if (!dia)
            return;
        s = exportarXlsxDia(arquivo, windowTitle(), *dia, textosInformados());
    } else {
        s = exportarXlsx(arquivo, windowTitle(), m_relatorio, textosInformados());
    }
    if (!s) {
        mostrarErro(s.message());
        return;
    }
    m_ultimaPlanilha = arquivo;
    // The file is opened with the external application only after a successful write.
    ctx.abrirArquivoExterno(arquivo);
}

void F_Caixa::Mostrar_Graficos()
{
    Preencher_Caixa();
    // Charts need an open register.
    if (m_relatorio.caixa == 0) {
        contexto().prompter->warn(QStringLiteral("CAIXA FECHADO"));
        return;
    }
    const std::optional<DiaCaixa> dia = diaDoCaixa();
    if (!dia)
        return;
    // The chart window is modal to this screen and deletes itself when closed.
    auto *janela = new JanelaGraficos(*dia, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowModality(Qt::WindowModal);
    janela->show();
}

} // namespace pdv::cashregister
