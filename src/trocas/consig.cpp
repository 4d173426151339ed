/*
 * Runs the consignment customer dialog, checking the customer each time the code field is left and
 * again on OK. sairCliente reads the customer, fills in the name and debt, and keeps the customer
 * in m_cliente only when the credit-limit and inactive checks pass. ok() copies that customer to
 * m_confirmado, which is what cliente() reports, and accepts.
 */
#include "trocas/consig.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pdv::trocas {

namespace {
const QString kAviso = QStringLiteral("Aviso");
}

Consig::Consig(shell::AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Consig"));
    setWindowTitle(QStringLiteral("Consignação"));
    auto *l = new QGridLayout(this);
    txtCliente = ui::campo(this, QStringLiteral("txtCliente"), 14);
    ui::Somente_Numeros(txtCliente);
    lblCliente = ui::rotulo(this, QStringLiteral("lblCliente"));
    lblSaldo = ui::rotulo(this, QStringLiteral("lblSaldo"));
    QPalette vermelho = lblSaldo->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lblSaldo->setPalette(vermelho);
    l->addWidget(ui::rotulo(this, {}, QStringLiteral("Cliente")), 0, 0);
    l->addWidget(txtCliente, 0, 1);
    l->addWidget(lblCliente, 0, 2);
    l->addWidget(ui::rotulo(this, {}, QStringLiteral("Saldo Devedor")), 1, 0);
    l->addWidget(lblSaldo, 1, 1);
    auto *botoes = new QHBoxLayout;
    auto *cmdOK = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    auto *cmdCancelar = ui::botao(this, QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    // Neither button is auto-default, so Enter in the dialog does not press OK implicitly.
    cmdOK->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    l->addLayout(botoes, 2, 0, 1, 3);
    connect(cmdOK, &QPushButton::clicked, this, &Consig::ok);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtCliente, &QLineEdit::editingFinished, this, &Consig::sairCliente);
    search::Pesquisar_Cliente(txtCliente, search::ambientePesquisa(ctx), *ctx.prompter);
    ui::Enter_Como_Tab(this);
}

void Consig::sairCliente()
{
    // Text that is not a number reads as 0. A customer already loaded with the same code is kept,
    // so leaving the field again, or the second call from ok(), does not repeat the warnings or
    // the authorization request.
    const qint64 codigo = txtCliente->text().trimmed().toLongLong();
    if (m_cliente && m_cliente->codigo == codigo)
        return;
    m_cliente.reset();
    lblCliente->clear();
    lblSaldo->clear();
    if (codigo <= 0) {
        txtCliente->clear();
        return;
    }
    Result<std::optional<ClienteConsignacao>> c =
        lerClienteConsignacao(*m_ctx.db, codigo, m_ctx.sessao->config.sim(QStringLiteral("Roteador")));
    // A read error shows its message and a missing customer shows kClienteNaoCadastrado; either
    // way the field is cleared for a new code.
    if (!c || !*c) {
        m_ctx.prompter->warn(c ? kClienteNaoCadastrado : c.message(), kAviso);
        txtCliente->clear();
        txtCliente->setFocus();
        return;
    }
    txtCliente->setText(QString::number((*c)->codigo));
    lblCliente->setText((*c)->nome);
    lblSaldo->setText(ui::Formatar_Numero((*c)->debito, 2));
    // Over a positive limit the customer needs the LimiteCreditoExcedido authorization; if it is
    // refused, the code and name are cleared and nothing is kept.
    if ((*c)->limiteUltrapassado()) {
        m_ctx.prompter->warn(kLimiteUltrapassado, kAviso);
        if (!m_ctx.Verificar_Autorizacao(shell::operacao::LimiteCreditoExcedido)) {
            txtCliente->clear();
            lblCliente->clear();
            txtCliente->setFocus();
            return;
        }
    }
    // This is checked after the limit, so an inactive customer over the limit is first asked for
    // authorization and then refused anyway.
    if ((*c)->inativo) {
        m_ctx.prompter->warn(kClienteInativo, kAviso);
        txtCliente->clear();
        lblCliente->clear();
        txtCliente->setFocus();
        return;
    }
    m_cliente = *c;
}

void Consig::ok()
{
    // Re-reads the field, so a code typed without leaving the field still counts.
    sairCliente();
    if (!m_cliente) {
        m_ctx.prompter->warn(kInformeCliente, kAviso);
        txtCliente->setFocus();
        txtCliente->selectAll();
        return;
    }
    // m_confirmado is set only here, so after "&Cancelar" cliente() stays nullopt.
    m_confirmado = m_cliente;
    accept();
}

} // namespace pdv::trocas
