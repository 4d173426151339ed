/*
 * A modal date prompt: a TextoData field with OK and Cancel buttons, Enter moving between them. OK
 * accepts only when data() holds a valid date not before kPrimeiraData; otherwise it informs the
 * operator and returns the focus to the field. Every rejection path goes through reject, which
 * sets the dialog's Tag that cancelou reads.
 */
#include "ui/seldata.h"

#include "ui/datetext.h"
#include "ui/keys.h"
#include "ui/qtprompter.h"
#include "ui/textodata.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::ui {

namespace {
const QString kCancelou = QStringLiteral("cancelou");
}

Sel_Data::Sel_Data(QWidget *parent, const Clock *clock, Prompter *prompter)
    : QDialog(parent), m_data(new TextoData(this, clock, prompter)), m_ok(new QPushButton(this)),
      m_cancelar(new QPushButton(this)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Sel_Data"));
    setWindowTitle(QStringLiteral("Informe a Data"));
    // Tag starts empty, so cancelou is false until a rejection.
    setProperty(kTag, QString());

    auto *nota = new QLabel(QStringLiteral("As contas anteriores a esta data serão selecionadas"), this);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    m_data->setObjectName(QStringLiteral("txtData"));
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setText(QStringLiteral("&OK"));
    m_cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cancelar->setText(QStringLiteral("&Cancelar"));
    // Cancelling with a wrong date typed must not first complain about it.
    m_cancelar->setProperty(kTag, kAbandonar);
    // No button is auto-default, so Enter in the date field does not press OK by itself.
    for (QPushButton *b : {m_ok, m_cancelar})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nota);
    layout->addWidget(m_data, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    setTabOrder(m_data, m_ok);
    setTabOrder(m_ok, m_cancelar);
    Enter_Como_Tab(this);
    connect(m_ok, &QPushButton::clicked, this, &Sel_Data::confirmar);
    connect(m_cancelar, &QPushButton::clicked, this, &Sel_Data::reject);
}

Prompter &Sel_Data::prompter()
{
    // A given prompter is used; otherwise one QtPrompter over this dialog is made on first need
    // and kept.
    if (m_prompter)
        return *m_prompter;
    if (!m_ownPrompter)
        m_ownPrompter = std::make_unique<QtPrompter>(this);
    return *m_ownPrompter;
}

QDate Sel_Data::data() const
{
    const QDate d = m_data->date();
    // A date before kPrimeiraData counts as none.
    return d.isValid() && d >= kPrimeiraData ? d : QDate();
}

bool Sel_Data::cancelou() const
{
    return property(kTag).toString() == kCancelou;
}

void Sel_Data::confirmar()
{
    if (!data().isValid()) {
        prompter().inform(QStringLiteral("Informe uma data válida!"));
        Dar_Foco(m_data);
        return;
    }
    setProperty(kTag, QString());
    accept();
}

void Sel_Data::reject()
{
    // Cancel, Escape and closing the window all reach this override.
    setProperty(kTag, kCancelou);
    QDialog::reject();
}

} // namespace pdv::ui
