/*
 * A screen that prints a credit voucher for a typed value. The constructor lays out the warning,
 * the value field and the print button. emitir checks the value, rewrites it with two decimals and
 * prints it, either through the function given at construction or through imprimirContraVale.
 * emitir writes nothing to the database.
 */
#include "trocas/e_conval.h"

#include "data/sessao.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "trocas/contravale.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::trocas {

E_ConVal::E_ConVal(shell::AppContext &ctx, std::function<Status(double, const QString &)> imprimir)
    : Tela(ctx, QStringLiteral("E_ConVal"), QStringLiteral("Emitir Contra Vale")), m_imprimir(std::move(imprimir))
{
    auto *corpo = montarMoldura();
    corpo->addWidget(ui::rotulo(this, QStringLiteral("lblAtencao"), kAtencao));
    auto *linha = new QHBoxLayout;
    linha->addWidget(ui::rotulo(this, {}, QStringLiteral("Valor")));
    txtValor = ui::campo(this, QStringLiteral("txtValor"), 14);
    // The field is given the value filter before it joins the layout.
    ui::Filtrar_Valor(txtValor);
    linha->addWidget(txtValor);
    corpo->addLayout(linha);
    auto *botoes = new QHBoxLayout;
    auto *cmdMatricial = ui::botao(this, QStringLiteral("cmdMatricial"), QStringLiteral("Emitir &Matricial"));
    // Clicking the button is the only path to emitir.
    connect(cmdMatricial, &QPushButton::clicked, this, &E_ConVal::emitir);
    botoes->addWidget(cmdMatricial);
    botoes->addWidget(cmdMenu());
    corpo->addLayout(botoes);
}

void E_ConVal::emitir()
{
    shell::AppContext &ctx = contexto();
    const double valor = ui::Valor_Numerico(txtValor->text());
    // A zero or negative value is refused with a warning, and focus returns to the field so it can
    // be corrected.
    if (valor <= 0) {
        ctx.prompter->warn(kValorInvalido);
        txtValor->setFocus();
        return;
    }
    txtValor->setText(ui::Formatar_Numero(valor, 2));
    // The operator text is "code-abbreviation"; for example, code 7 with abbreviation ANA gives
    // "7-ANA".
    const QString operador = ctx.sessao->operador + QStringLiteral("-") + ctx.sessao->abreviacao;
    // The given function receives only the value and operator. The default path also takes the
    // time from the clock and the blank-line count from the Saltos setting.
    const Status s = m_imprimir ? m_imprimir(valor, operador)
                                : imprimirContraVale(*ctx.settings, valor, operador, ctx.clock->now(),
                                                     int(ctx.sessao->config.inteiro(QStringLiteral("Saltos"))));
    if (!s)
        ctx.prompter->error(s.message());
}

} // namespace pdv::trocas
