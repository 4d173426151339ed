/*
 * Builds the delivery customer form and drives it from caller-id lines, typed phones and codes. A
 * line from BinaSerial reaches linhaBina, which clears the form except the phone, writes the
 * formatted number and calls procurarFone. A phone that is found fills the code, and
 * procurarCodigo reads the record into mostrar. Habilita switches between editing (fields and
 * Gravar on) and showing (Alterar, Excluir and Vender on). Focus events on the code, phone and
 * city fields trigger the clearing and the lookups.
 */
#include "delivery/c_delive.h"

#include "data/sessao.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/shellhooks.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::delivery {

namespace {
// In these masks 9 is a required digit and _ marks an empty position. A masked field still reports
// its literal characters when no digit was typed, which is why emptiness is tested by looking for
// a digit.
const QString kMascaraFone = QStringLiteral("(99)9999-9999;_");
const QString kMascaraCpf = QStringLiteral("999.999.999-99;_");
const QString kMascaraCnpj = QStringLiteral("99.999.999/9999-99;_");
const QString kMascaraCep = QStringLiteral("99999-999;_");
const QString kMascaraData = QStringLiteral("99/99/9999;_");
const QString kNaoObrigatorio = QStringLiteral("Preenchimento não obrigatório");

bool temDigito(const QString &s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit(); });
}

// A masked field's text as shown, or "" when nothing was typed in it.
QString mascarado(const QLineEdit *e)
{
    return temDigito(e->text()) ? e->text() : QString();
}
} // namespace

C_Delive::C_Delive(shell::AppContext &ctx, ServicosDelivery servicos, QWidget *parent)
    : Tela(ctx, QStringLiteral("C_Delive"), QStringLiteral("Delivery"), parent), m_servicos(std::move(servicos))
{
    auto *principal = new QWidget(this);
    principal->setObjectName(shell::kMolduraPrincipal);
    auto *g = new QGridLayout(principal);
    // Puts a caption and an editor side by side on one grid row. A largura of 0 leaves the length
    // to the input mask, and rotulo hands back the caption for fields whose label changes between
    // Físico and Jurídico.
    const auto campo = [&](const QString &nome, int largura, const QString &legenda, int linha, int coluna,
                           QLabel **rotulo = nullptr) {
        auto *l = new QLabel(legenda, principal);
        auto *e = new QLineEdit(principal);
        e->setObjectName(nome);
        if (largura > 0)
            e->setMaxLength(largura);
        g->addWidget(l, linha, coluna);
        g->addWidget(e, linha, coluna + 1);
        if (rotulo)
            *rotulo = l;
        return e;
    };
    // A read-only value: the named label holds the value and a separate unnamed label holds the
    // caption.
    const auto valor = [&](const QString &nome, const QString &legenda, int linha, int coluna) {
        auto *l = new QLabel(principal);
        l->setObjectName(nome);
        g->addWidget(new QLabel(legenda, principal), linha, coluna);
        g->addWidget(l, linha, coluna + 1);
        return l;
    };
    txtCodigo = campo(QStringLiteral("txtCodigo"), 6, QStringLiteral("Código (F2)"), 0, 0);
    txtFone = campo(QStringLiteral("txtFone"), 0, QStringLiteral("Fone"), 0, 2);
    txtFone->setInputMask(kMascaraFone);
    lblBina = new QLabel(principal);
    lblBina->setObjectName(QStringLiteral("lblBina"));
    g->addWidget(lblBina, 0, 4);
    OptFisico = new QRadioButton(QStringLiteral("Físico"), principal);
    OptFisico->setObjectName(QStringLiteral("OptFisico"));
    optJuridico = new QRadioButton(QStringLiteral("Jurídico"), principal);
    optJuridico->setObjectName(QStringLiteral("optJuridico"));
    g->addWidget(OptFisico, 1, 0);
    g->addWidget(optJuridico, 1, 1);
    connect(OptFisico, &QRadioButton::clicked, this, &C_Delive::Fisico);
    connect(optJuridico, &QRadioButton::clicked, this, &C_Delive::Juridico);
    txtNome = campo(QStringLiteral("txtNome"), 45, QStringLiteral("* Nome"), 2, 0);
    txtCidade = campo(QStringLiteral("txtCidade"), 6, QStringLiteral("* Cidade (F2)"), 2, 2);
    lblCidade = new QLabel(principal);
    lblCidade->setObjectName(QStringLiteral("lblCidade"));
    g->addWidget(lblCidade, 2, 4);
    txtEndereco = campo(QStringLiteral("txtEndereco"), 40, QStringLiteral("* Endereço"), 3, 0);
    txtBairro = campo(QStringLiteral("txtBairro"), 30, QStringLiteral("Bairro"), 3, 2);
    txtCep = campo(QStringLiteral("txtCep"), 0, QStringLiteral("Cep"), 4, 0);
    txtCep->setInputMask(kMascaraCep);
    txtRG = campo(QStringLiteral("txtRG"), 18, QStringLiteral("R.G."), 4, 2, &lblRG);
    txtCPF = campo(QStringLiteral("txtCPF"), 0, QStringLiteral("C.P.F."), 5, 0, &lblCPF);
    txtCPF->setInputMask(kMascaraCpf);
    txtData_Nasc = campo(QStringLiteral("txtData_Nasc"), 0, QStringLiteral("Nascimento"), 5, 2);
    txtData_Nasc->setInputMask(kMascaraData);
    txtContato = campo(QStringLiteral("txtContato"), 30, QStringLiteral("Contato"), 6, 0);
    lblData_Cadastro = valor(QStringLiteral("lblData_Cadastro"), QStringLiteral("Data de Cadastro"), 6, 2);
    g->addWidget(new QLabel(QStringLiteral("Observação do Endereço"), principal), 7, 0);
    txtObs = new QPlainTextEdit(principal);
    txtObs->setObjectName(QStringLiteral("txtObs"));
    txtObs->setTabChangesFocus(true);
    g->addWidget(txtObs, 7, 1, 1, 3);
    lblPontos = valor(QStringLiteral("lblPontos"), QStringLiteral("Pontos Fid."), 8, 0);
    lblClasse = valor(QStringLiteral("lblClasse"), QStringLiteral("Classe"), 8, 2);
    lblSaldo = valor(QStringLiteral("lblSaldo"), QStringLiteral("Saldo Devedor"), 9, 0);
    lblSaldo->setStyleSheet(QStringLiteral("color: red"));
    lblCredito = valor(QStringLiteral("lblCredito"), QStringLiteral("Crédito"), 9, 2);
    lblCredito->setStyleSheet(QStringLiteral("color: blue"));

    // Six columns, in the order mostrar fills them. With no focus policy, Tab does not stop on the
    // table.
    Sp = new QTableWidget(0, 6, this);
    Sp->setObjectName(QStringLiteral("Sp"));
    Sp->setHorizontalHeaderLabels({QStringLiteral("Venda"), QStringLiteral("Data"), QStringLiteral("Produto"),
                                   QStringLiteral("Qtde"), QStringLiteral("Unitário"), QStringLiteral("Total")});
    Sp->verticalHeader()->hide();
    Sp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sp->setFocusPolicy(Qt::NoFocus);

    cmdVender = new QPushButton(QStringLiteral("&Vender"), this);
    cmdVender->setObjectName(QStringLiteral("cmdVender"));
    cmdGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    cmdGravar->setObjectName(QStringLiteral("cmdGravar"));
    cmdAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    cmdAlterar->setObjectName(QStringLiteral("cmdAlterar"));
    cmdExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    cmdExcluir->setObjectName(QStringLiteral("cmdExcluir"));
    cmdMenu()->setToolTip(QStringLiteral("Sair da Tela"));
    connect(cmdVender, &QPushButton::clicked, this, &C_Delive::vender);
    connect(cmdGravar, &QPushButton::clicked, this, &C_Delive::gravar);
    connect(cmdAlterar, &QPushButton::clicked, this, &C_Delive::alterar);
    connect(cmdExcluir, &QPushButton::clicked, this, &C_Delive::excluir);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {cmdVender, cmdGravar, cmdAlterar, cmdExcluir, cmdMenu()})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(principal);
    layout->addWidget(new QLabel(QStringLiteral("Histórico de Vendas para o Cliente"), this));
    layout->addWidget(Sp);
    layout->addLayout(botoes);

    // Focus changes on these three fields drive the clearing and the lookups in eventFilter.
    for (QWidget *w :
         {static_cast<QWidget *>(txtCodigo), static_cast<QWidget *>(txtFone), static_cast<QWidget *>(txtCidade)})
        w->installEventFilter(this);

    // The caller id: its port problems are only logged.
    const data::Configuracao &config = ctx.sessao->config;
    // DDD_Bina is the area code Formatar_Bina puts in front of 9-character lines.
    m_ddd = int(ui::Valor_Numerico(config.valor(QStringLiteral("DDD_Bina"))));
    connect(&m_bina, &BinaSerial::linhaRecebida, this, &C_Delive::linhaBina);
    // The result of abrir is dropped because on failure abrir already keeps retrying the device in
    // the background.
    if (!m_servicos.dispositivoBina.isEmpty()) {
        const int velocidade = int(ui::Valor_Numerico(config.valor(QStringLiteral("Velocidade_Bina"))));
        (void)m_bina.abrir(m_servicos.dispositivoBina, velocidade > 0 ? velocidade : 9600);
    }

    LimpaCampo(true);
    Habilita(true);
}

C_Delive::~C_Delive()
{
    m_bina.fechar();
}

void C_Delive::erro(const Error &e)
{
    contexto().prompter->error(e.message + QStringLiteral(" - ") + QString::number(e.code));
}

// With comFone false the phone and its "Via Bina" caption stay, for a call or a new customer whose
// number is already known. The city starts at the company's city when that lookup succeeds with a
// positive code, and blank otherwise. The registration date starts at today, taken from the
// context clock.
void C_Delive::LimpaCampo(bool comFone)
{
    Sp->setRowCount(0);
    if (comFone) {
        lblBina->clear();
        txtFone->clear();
    }
    lblClasse->clear();
    lblSaldo->setText(QStringLiteral("0,00"));
    lblCredito->setText(QStringLiteral("0,00"));
    lblPontos->setText(QStringLiteral("0"));
    for (QLineEdit *e : {txtCodigo, txtNome, txtRG, txtEndereco, txtBairro, txtContato, txtCPF, txtCep, txtData_Nasc})
        e->clear();
    txtObs->clear();
    OptFisico->setChecked(true);
    // Called directly because setChecked does not emit clicked.
    Fisico();
    Result<qint64> cidade = cidadeDaEmpresa(*contexto().db);
    txtCidade->setText(cidade && *cidade > 0 ? QString::number(*cidade) : QString());
    mostrarCidade();
    lblData_Cadastro->setText(contexto().clock->today().toString(QStringLiteral("dd/MM/yyyy")));
}

void C_Delive::Habilita(bool editar)
{
    // txtCodigo and txtFone are not in this list, so both stay usable in either mode and a new
    // search can always start.
    for (QWidget *w :
         {static_cast<QWidget *>(OptFisico), static_cast<QWidget *>(optJuridico), static_cast<QWidget *>(txtNome),
          static_cast<QWidget *>(txtCidade), static_cast<QWidget *>(txtEndereco), static_cast<QWidget *>(txtObs),
          static_cast<QWidget *>(txtBairro), static_cast<QWidget *>(txtCep), static_cast<QWidget *>(txtRG),
          static_cast<QWidget *>(txtCPF), static_cast<QWidget *>(txtData_Nasc), static_cast<QWidget *>(txtContato)})
        w->setEnabled(editar);
    // Gravar is on only while editing; Alterar, Excluir and Vender are on only while a record is
    // shown.
    cmdGravar->setEnabled(editar);
    cmdAlterar->setEnabled(!editar);
    cmdExcluir->setEnabled(!editar);
    cmdVender->setEnabled(!editar);
}

void C_Delive::Fisico()
{
    lblCPF->setText(QStringLiteral("C.P.F."));
    lblRG->setText(QStringLiteral("R.G."));
    // The text is read before the mask changes. If it held no digit, the field is cleared after
    // the change.
    const QString atual = txtCPF->text();
    txtCPF->setInputMask(kMascaraCpf);
    if (!temDigito(atual))
        txtCPF->clear();
}

void C_Delive::Juridico()
{
    lblCPF->setText(QStringLiteral("C.N.P.J."));
    lblRG->setText(QStringLiteral("Inscrição Estadual"));
    txtCPF->setInputMask(kMascaraCnpj);
}

// Each line the device sends once; the same text again is the same call.
void C_Delive::linhaBina(const QByteArray &linha)
{
    // The last line is remembered before formatting, ring lines included. A number, then RING,
    // then the same number again is looked up twice, while the same number repeated back to back
    // is looked up once.
    if (linha == m_ultimaLeitura)
        return;
    m_ultimaLeitura = linha;
    const std::optional<QString> fone = Formatar_Bina(linha, m_ddd);
    if (!fone)
        return;
    lblBina->clear();
    // Clearing also empties the code field, which procurarFone needs: it looks nothing up while a
    // code is present.
    LimpaCampo(false);
    Habilita(true);
    txtFone->setText(*fone);
    lblBina->setText(QStringLiteral("Via Bina"));
    procurarFone();
}

void C_Delive::procurarFone()
{
    // No lookup runs while a code is shown, or when the phone is only the empty mask with no
    // digit.
    if (!txtCodigo->text().trimmed().isEmpty() || !temDigito(txtFone->text()))
        return;
    Result<std::optional<qint64>> codigo = clientePorFone(*contexto().db, txtFone->text());
    if (!codigo) {
        erro(codigo.error());
        return;
    }
    if (!codigo->has_value()) {
        // A new customer: the number stays, the name comes next.
        LimpaCampo(false);
        Habilita(true);
        txtNome->setFocus();
        return;
    }
    // A known phone fills the code and continues as a lookup by code.
    txtCodigo->setText(QString::number(**codigo));
    procurarCodigo();
}

void C_Delive::procurarCodigo()
{
    const qint64 codigo = qint64(ui::Valor_Numerico(txtCodigo->text()));
    if (txtCodigo->text().trimmed().isEmpty())
        return;
    // There are three outcomes. An error is reported. No record tells the operator and returns to
    // the code field. A record is shown in showing mode, with focus on Vender.
    Result<std::optional<FichaCliente>> f = lerCliente(*contexto().db, codigo);
    if (!f) {
        erro(f.error());
        return;
    }
    if (!f->has_value()) {
        contexto().prompter->inform(QStringLiteral("Cliente não cadastrado!"));
        // setFocus uses OtherFocusReason, which eventFilter does not treat as a new search, so the
        // typed code stays for correction.
        txtCodigo->setFocus();
        return;
    }
    mostrar(**f);
    Habilita(false);
    cmdVender->setFocus();
}

// The debt is the back office's: a router terminal asks it through a
// connection for this one read; out of reach, the debt shows 0 and says so.
double C_Delive::saldoDevedor(qint64 codigo)
{
    shell::AppContext &ctx = contexto();
    // Without the router setting, the debt is read from this terminal's database, and a failed
    // read shows 0 without a message.
    if (!ctx.sessao->config.Roteador())
        return Saldo_Devedor_Cliente(*ctx.db, codigo).valueOr(0);
    // The server connection lives only for this read and is released when the function returns.
    Result<std::unique_ptr<data::Database>> servidor = data::Database::open(ctx.servidor);
    if (!servidor) {
        ctx.prompter->error(kServidorSemSaldo);
        return 0;
    }
    return Saldo_Devedor_Cliente(**servidor, codigo).valueOr(0);
}

void C_Delive::mostrar(const FichaCliente &f)
{
    txtCodigo->setText(QString::number(f.codigo));
    (f.juridico ? optJuridico : OptFisico)->setChecked(true);
    // Runs before the CPF text is written, so the number is laid into the matching mask.
    f.juridico ? Juridico() : Fisico();
    txtNome->setText(f.nome);
    lblCredito->setText(ui::Formatar_Numero(f.credito, 2));
    lblClasse->setText(f.classe);
    lblPontos->setText(QString::number(f.pontos, 'g', 12));
    lblSaldo->setText(ui::Formatar_Numero(saldoDevedor(f.codigo), 2));
    txtCPF->setText(f.cpf);
    txtRG->setText(f.rg);
    txtEndereco->setText(f.endereco);
    txtBairro->setText(f.bairro);
    // A city code of 0 or less shows blank; mostrarCidade then fills in the name.
    txtCidade->setText(f.cidade > 0 ? QString::number(f.cidade) : QString());
    mostrarCidade();
    txtCep->setText(f.cep);
    txtFone->setText(f.fone);
    txtData_Nasc->setText(f.nascimento.isValid() ? f.nascimento.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblData_Cadastro->setText(f.cadastro.isValid() ? f.cadastro.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    txtContato->setText(f.contato);
    txtObs->setPlainText(f.observacao);

    Result<QList<LinhaHistorico>> historico = historicoVendas(*contexto().db, f.codigo);
    // The table is emptied before the error check, so a failed history read leaves no rows from a
    // previous customer.
    Sp->setRowCount(0);
    if (!historico) {
        erro(historico.error());
        return;
    }
    Sp->setRowCount(int(historico->size()));
    for (int i = 0; i < historico->size(); ++i) {
        const LinhaHistorico &l = historico->at(i);
        // Quantities keep 3 decimals and money keeps 2, in the column order of the header.
        const QStringList textos{l.venda,
                                 l.data,
                                 l.produto,
                                 ui::Formatar_Numero(l.quantidade, 3),
                                 ui::Formatar_Numero(l.unitario, 2),
                                 ui::Formatar_Numero(l.total, 2)};
        for (int c = 0; c < textos.size(); ++c)
            Sp->setItem(i, c, new QTableWidgetItem(textos.at(c)));
    }
}

void C_Delive::mostrarCidade()
{
    lblCidade->clear();
    // Any text that reads as 0, blank included, empties the field. Otherwise the field is
    // rewritten from the number, so it holds only the code.
    const qint64 codigo = qint64(ui::Valor_Numerico(txtCidade->text()));
    if (codigo == 0) {
        txtCidade->clear();
        return;
    }
    txtCidade->setText(QString::number(codigo));
    Result<std::optional<QString>> nome = nomeCidade(*contexto().db, codigo);
    if (!nome) {
        erro(nome.error());
        return;
    }
    // An unknown city leaves the name blank without a message.
    if (nome->has_value())
        lblCidade->setText(**nome);
}

FichaCliente C_Delive::ficha() const
{
    // Masked fields go through mascarado, so an untouched mask is stored as empty text. The dates
    // become invalid QDate values when the text does not match dd/MM/yyyy, an unfilled mask
    // included.
    FichaCliente f;
    f.codigo = qint64(ui::Valor_Numerico(txtCodigo->text()));
    f.juridico = optJuridico->isChecked();
    f.nome = txtNome->text().trimmed();
    f.cpf = mascarado(txtCPF);
    f.rg = txtRG->text();
    f.endereco = txtEndereco->text();
    f.bairro = txtBairro->text();
    f.cidade = qint64(ui::Valor_Numerico(txtCidade->text()));
    f.cep = mascarado(txtCep);
    f.fone = mascarado(txtFone);
    f.nascimento = QDate::fromString(txtData_Nasc->text(), QStringLiteral("dd/MM/yyyy"));
    f.cadastro = QDate::fromString(lblData_Cadastro->text(), QStringLiteral("dd/MM/yyyy"));
    f.contato = txtContato->text();
    f.observacao = txtObs->toPlainText();
    return f;
}

void C_Delive::gravar()
{
    // The name was trimmed in ficha, so a name made only of spaces is refused here.
    const FichaCliente f = ficha();
    if (f.nome.isEmpty()) {
        contexto().prompter->inform(QStringLiteral("O campo Nome não pode ser nulo"));
        txtNome->setFocus();
        return;
    }
    Result<Gravado> g = gravarCliente(*contexto().db, f, contexto().sessao->operadorNumero, contexto().clock->today());
    if (!g) {
        erro(g.error());
        return;
    }
    // The returned code is written back so that Alterar, Excluir and Vender act on the saved
    // record. novo chooses between the registered and the altered message.
    txtCodigo->setText(QString::number(g->codigo));
    contexto().prompter->inform(
        QStringLiteral("Código do Cliente: ") + QString::number(g->codigo)
        + (g->novo ? QStringLiteral(" Cadastrado com sucesso!") : QStringLiteral(" Alterado com sucesso!")));
    Habilita(false);
    cmdVender->setFocus();
}

// Asked before anything is written: no lock is held while the question is
// on screen.
void C_Delive::excluir()
{
    const qint64 codigo = qint64(ui::Valor_Numerico(txtCodigo->text()));
    // A blank code, or one that reads as 0 or less, means there is nothing to delete.
    if (codigo <= 0)
        return;
    Result<bool> contas = temContasAbertas(*contexto().db, codigo);
    if (!contas) {
        erro(contas.error());
        return;
    }
    // Open accounts refuse the deletion before the operator is asked.
    if (*contas) {
        contexto().prompter->inform(kNaoExcluir);
        return;
    }
    if (!contexto().prompter->confirm(QStringLiteral("Excluir Cliente: ") + QString::number(codigo),
                                      QStringLiteral("Cliente")))
        return;
    Status s = excluirCliente(*contexto().db, codigo);
    if (!s) {
        // A Refused failure is shown as information. Any other failure is reported as an error
        // with its code.
        if (s.error().kind == Error::Kind::Refused)
            contexto().prompter->inform(s.message());
        else
            erro(s.error());
        return;
    }
    LimpaCampo(true);
    Habilita(true);
    txtCodigo->setFocus();
}

void C_Delive::alterar()
{
    Habilita(true);
    txtNome->setFocus();
}

void C_Delive::vender()
{
    const qint64 codigo = qint64(ui::Valor_Numerico(txtCodigo->text()));
    // A sale needs a shown customer with a positive code and an open till: the caixaAberto hook
    // must be present and return more than 0.
    if (txtCodigo->text().trimmed().isEmpty() || codigo <= 0)
        return;
    shell::AppContext &ctx = contexto();
    if (!ctx.hooks || !ctx.hooks->caixaAberto || ctx.hooks->caixaAberto(ctx) <= 0) {
        ctx.prompter->error(QStringLiteral("Abra o Caixa !!!"));
        return;
    }
    // The screen closes only when the vender service exists and reports true.
    if (m_servicos.vender && m_servicos.vender(codigo, txtNome->text()))
        Fechar_Tela();
}

bool C_Delive::eventFilter(QObject *watched, QEvent *event)
{
    // Focus that reaches the code field by click, Tab or shortcut starts a new search. Focus set
    // from code uses OtherFocusReason and keeps the record.
    if (event->type() == QEvent::FocusIn && watched == txtCodigo
        && static_cast<QFocusEvent *>(event)->reason() != Qt::OtherFocusReason) {
        // Entering the code: a new search starts from an empty record.
        LimpaCampo(true);
        Habilita(true);
    } else if (event->type() == QEvent::FocusOut) {
        auto *campo = qobject_cast<QWidget *>(watched);
        const bool validar = ui::Deve_Validar(this, campo);
        // The phone and code lookups run from the event loop after the focus change completes, not
        // inside the focus-out event. The city name is refreshed on every focus-out, validated or
        // not.
        if (watched == txtFone && validar)
            QTimer::singleShot(0, this, &C_Delive::procurarFone);
        else if (watched == txtCodigo && validar)
            QTimer::singleShot(0, this, &C_Delive::procurarCodigo);
        else if (watched == txtCidade)
            mostrarCidade();
    }
    return Tela::eventFilter(watched, event);
}

bool C_Delive::teclaPressionada(QKeyEvent *event)
{
    return Tela::teclaPressionada(event);
}

} // namespace pdv::delivery
