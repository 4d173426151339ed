/*
 * A modal dialog in which the operator applies part of a customer's stored credit as a discount on
 * the sale. The constructor builds the grid, puts the whole credit in the discount field and links
 * its edits to Calcula_Total. pedir clears the result, runs the dialog and returns what confirmar
 * stored, which is set only when OK passes its checks. Values are shown with the session's decimal
 * places when above 0, otherwise 2.
 */
#include "payment/creditocliente.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pdv::payment {

CreditoCliente::CreditoCliente(shell::AppContext &ctx, double credito, double valorVenda, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_credito(credito), m_valorVenda(valorVenda)
{
    setObjectName(QStringLiteral("C_CreCli"));
    setWindowTitle(kTitulo);
    setModal(true);
    if (m_ctx.sessao && m_ctx.sessao->config.Casas_Decimais_Valor() > 0)
        m_casas = m_ctx.sessao->config.Casas_Decimais_Valor();

    auto *g = new QGridLayout(this);
    auto *lblCredito = new QLabel(ui::Formatar_Numero(m_credito, m_casas), this);
    lblCredito->setObjectName(QStringLiteral("lblCredito"));
    txtDesconto = new QLineEdit(ui::Formatar_Numero(m_credito, m_casas), this);
    txtDesconto->setObjectName(QStringLiteral("txtDesconto"));
    txtDesconto->setAlignment(Qt::AlignRight);
    auto *lblValor_Venda = new QLabel(ui::Formatar_Numero(m_valorVenda, m_casas), this);
    lblValor_Venda->setObjectName(QStringLiteral("lblValor_Venda"));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    g->addWidget(new QLabel(QStringLiteral("Crédito do Cliente"), this), 0, 0);
    g->addWidget(lblCredito, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Aplicar Crédito"), this), 1, 0);
    g->addWidget(txtDesconto, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor da Venda"), this), 2, 0);
    g->addWidget(lblValor_Venda, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Total com Desconto"), this), 3, 0);
    g->addWidget(lblTotal, 3, 1);
    auto *botoes = new QHBoxLayout;
    auto *cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto *cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setProperty(ui::kTag, ui::kAbandonar);
    for (QPushButton *b : {cmdOK, cmdCancelar}) {
        // With no auto-default button, Enter in the field does not press OK or Cancelar by itself.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    g->addLayout(botoes, 4, 0, 1, 2);

    ui::Filtrar_Valor(txtDesconto);
    ui::Preparar_Campos(this);
    connect(txtDesconto, &QLineEdit::textChanged, this, &CreditoCliente::Calcula_Total);
    connect(cmdOK, &QPushButton::clicked, this, &CreditoCliente::confirmar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The total is shown before the first edit, with the whole credit applied.
    Calcula_Total();
}

void CreditoCliente::Calcula_Total()
{
    // Display only and unchecked: a 150,00 sale with 40,00 typed shows 110,00, and a negative
    // total can show.
    lblTotal->setText(ui::Formatar_Numero(m_valorVenda - ui::Valor_Numerico(txtDesconto->text()), m_casas));
}

std::optional<double> CreditoCliente::pedir()
{
    // Cancelling leaves this empty, so a dialog run again never returns an earlier discount.
    m_desconto.reset();
    txtDesconto->setFocus();
    exec();
    return m_desconto;
}

bool CreditoCliente::confirmar()
{
    // The rounded value is written back so the field shows exactly what is checked.
    const double desconto = ui::Arredondar(ui::Valor_Numerico(txtDesconto->text()), m_casas);
    txtDesconto->setText(ui::Formatar_Numero(desconto, m_casas));
    Prompter &p = *m_ctx.prompter;
    // The discount is accepted only when above 0, at most the credit and below the sale. With a
    // credit of 50,00 and a sale of 40,00, 40,00 is refused and 39,99 is taken.
    if (desconto <= 0)
        p.inform(kInformeDesconto);
    else if (desconto > ui::Arredondar(m_credito, m_casas))
        p.warn(kExcedeCredito);
    else if (desconto >= ui::Arredondar(m_valorVenda, m_casas))
        p.inform(kMaiorQueVenda);
    else {
        m_desconto = desconto;
        accept();
        return true;
    }
    // A refused value keeps the dialog open with the text selected for retyping.
    txtDesconto->setFocus();
    txtDesconto->selectAll();
    return false;
}

} // namespace pdv::payment
