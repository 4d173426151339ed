/*
 * Asks for the due date and the extra interest on the residue that a partial collection leaves.
 * The constructor lays out the date field, the days label and the two interest fields, with the
 * residue already rounded to cents. Leaving either interest field recomputes the other from the
 * residue and keeps the R$ figure in m_juros. perguntar runs the dialog modally and returns the
 * date together with m_juros. OK accepts only with a valid date, and reject does nothing, so OK is
 * the only way out.
 */
#include "contas/vencimentoresiduo.h"

#include "payment/campos.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/keys.h"
#include "ui/textodata.h"
#include "ui/widgetbuilders.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace pdv::contas {

using payment::centavos;
using payment::dinheiro;

// The residue is rounded to cents once, here, so both interest conversions work from the same
// value.
VencimentoResiduo::VencimentoResiduo(shell::AppContext &ctx, double residuo, const QDate &vencimento, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_residuo(centavos(residuo))
{
    setObjectName(QStringLiteral("Vencimento_Residuo"));
    setWindowTitle(kTitulo);
    setModal(true);
    auto *grade = new QGridLayout(this);
    txtVencimento = new ui::TextoData(this, m_ctx.clock, m_ctx.prompter);
    txtVencimento->setObjectName(QStringLiteral("txtVencimento"));
    txtVencimento->setDate(vencimento);
    lblDias = ui::rotulo(this, QStringLiteral("lblDias"));
    txtJurosP = ui::campo(this, QStringLiteral("txtJurosP"), 8);
    txtJurosR = ui::campo(this, QStringLiteral("txtJurosR"), 12);
    // Both interest fields accept only values, start at zero and are watched by eventFilter, so
    // leaving one of them recomputes the pair.
    for (QLineEdit *c : {txtJurosP, txtJurosR}) {
        c->setAlignment(Qt::AlignRight);
        ui::Filtrar_Valor(c);
        c->setText(dinheiro(0));
        c->installEventFilter(this);
    }
    cmdOK = ui::botao(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    grade->addWidget(new QLabel(QStringLiteral("Vencimento"), this), 0, 0);
    grade->addWidget(txtVencimento, 0, 1);
    grade->addWidget(lblDias, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Juros %"), this), 1, 0);
    grade->addWidget(txtJurosP, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Juros R$"), this), 2, 0);
    grade->addWidget(txtJurosR, 2, 1);
    grade->addWidget(cmdOK, 3, 1);
    // Editing the date refreshes the days label at once.
    connect(txtVencimento, &ui::TextoData::changed, this, &VencimentoResiduo::mostrarDias);
    connect(cmdOK, &QPushButton::clicked, this, &VencimentoResiduo::confirmar);
    setTabOrder(txtVencimento->field(), txtJurosP);
    setTabOrder(txtJurosP, txtJurosR);
    setTabOrder(txtJurosR, cmdOK);
    // Fills the days label for the starting due date before the dialog is shown.
    mostrarDias();
    ui::Preparar_Campos(this);
}

ResiduoCobranca VencimentoResiduo::perguntar()
{
    txtVencimento->field()->setFocus();
    exec();
    const QDate data = txtVencimento->date();
    // If the date is not valid at this point, today's date is returned in its place.
    return ResiduoCobranca{data.isValid() ? data : m_ctx.clock->today(), m_juros};
}

void VencimentoResiduo::mostrarDias()
{
    const QDate data = txtVencimento->date();
    if (!data.isValid()) {
        lblDias->clear();
        return;
    }
    // Days from today to the due date, never negative, so a past date shows "0 dia". For example,
    // today plus 3 days shows "3 dias".
    const qint64 dias = std::max<qint64>(0, m_ctx.clock->today().daysTo(data));
    lblDias->setText(QString::number(dias) + (dias <= 1 ? QStringLiteral(" dia") : QStringLiteral(" dias")));
}

void VencimentoResiduo::sairPercentual()
{
    const double pct = std::max(0.0, payment::valorDe(txtJurosP->text()));
    // The R$ interest is the percentage of the residue, rounded to cents: 2,5% of 200,00 gives
    // 5,00.
    m_juros = centavos(pct / 100.0 * m_residuo);
    txtJurosP->setText(dinheiro(pct));
    txtJurosR->setText(dinheiro(m_juros));
}

void VencimentoResiduo::sairValor()
{
    m_juros = centavos(std::max(0.0, payment::valorDe(txtJurosR->text())));
    txtJurosR->setText(dinheiro(m_juros));
    // The percentage is derived back from the R$ amount. A zero residue shows 0 so nothing is
    // divided by zero. For example, 5,00 on 200,00 shows 2,50.
    txtJurosP->setText(m_residuo > 0 ? dinheiro(m_juros * 100.0 / m_residuo) : dinheiro(0));
}

bool VencimentoResiduo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup does not count as leaving the field, so
        // switching windows does not reformat the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtJurosP)
                sairPercentual();
            else if (watched == txtJurosR)
                sairValor();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void VencimentoResiduo::confirmar()
{
    // If an interest field still has focus, its text is applied first, so m_juros reflects the
    // last value typed.
    if (txtJurosP->hasFocus())
        sairPercentual();
    else if (txtJurosR->hasFocus())
        sairValor();
    // An invalid date keeps the dialog open and sends focus back to the date field.
    if (!txtVencimento->date().isValid()) {
        m_ctx.prompter->warn(kDataInvalida);
        txtVencimento->field()->setFocus();
        return;
    }
    accept();
}

} // namespace pdv::contas
