/*
 * Builds the table tile as a boxed frame of fixed size, with a bold centred title, a value label
 * and a hidden closing button. The background colour comes from the status. The two labels have
 * this frame as their event filter, so a press or double click on a label sends the same signals
 * as one on the frame. setStatus keeps the colour and the button's visibility in step with the
 * stored status, and mostrarConsumo keeps the value text in step with the stored consumption.
 */
#include "sale/ctlmesa.h"

#include "ui/fields.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::sale {

namespace {
// 1245 x 1125 twips at 15 twips a pixel.
constexpr int kLargura = 83;
constexpr int kAltura = 75;
} // namespace

CtlMesa::CtlMesa(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ctlMesa"));
    setFixedSize(kLargura, kAltura);
    setFrameShape(QFrame::Box);
    // Without auto-fill, the Window colour that setStatus puts in the palette would not paint the
    // frame's background.
    setAutoFillBackground(true);
    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = m_titulo->font();
    negrito.setBold(true);
    m_titulo->setFont(negrito);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_valor = new QLabel(this);
    m_valor->setObjectName(QStringLiteral("lblValor"));
    m_valor->setAlignment(Qt::AlignCenter);
    m_fechar = new QPushButton(QStringLiteral("Fechar Mesa"), this);
    m_fechar->setObjectName(QStringLiteral("cmdFechar"));
    // The button never takes keyboard focus, so clicking it leaves the focus where it was.
    m_fechar->setFocusPolicy(Qt::NoFocus);
    m_fechar->hide();
    connect(m_fechar, &QPushButton::clicked, this, [this] { emit fechar(this); });
    for (QLabel *l : {m_titulo, m_valor})
        l->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    layout->addWidget(m_titulo);
    layout->addWidget(m_valor);
    layout->addWidget(m_fechar);
    // This runs only after the button and labels exist, because setStatus uses m_fechar. The
    // statusAlterado it emits here reaches no connection yet.
    setStatus(1);
    mostrarConsumo(0);
}

// Statuses 2 and 3 have their own colours. Status 1 and any other value fall to the default.
QColor CtlMesa::corDoStatus(int status)
{
    switch (status) {
    case 2:
        return QColor(0xFF, 0xC0, 0xC0); // &HC0C0FF
    case 3:
        return QColor(0xFF, 0xE0, 0xC0); // &HC0E0FF
    default:
        return QColor(0xC0, 0xFF, 0xC0); // &HC0FFC0
    }
}

void CtlMesa::setStatus(int status)
{
    if (status >= 1 && status <= 3) {
        m_status = status;
        QPalette p = palette();
        p.setColor(QPalette::Window, corDoStatus(status));
        setPalette(p);
        // The closing button is visible only while the table is occupied (status 2).
        m_fechar->setVisible(status == 2);
    }
    emit statusAlterado(this);
}

QString CtlMesa::Titulo_Mesa() const
{
    return m_titulo->text();
}

void CtlMesa::setTitulo_Mesa(const QString &titulo)
{
    m_titulo->setText(titulo);
}

void CtlMesa::mostrarConsumo(double valor)
{
    // The value is kept as given for Total_Consumido. Only the label's text is formatted to two
    // decimals.
    m_consumido = valor;
    m_valor->setText(QStringLiteral("R$ ") + ui::Formatar_Numero(valor, 2));
}

QString CtlMesa::textoValor() const
{
    return m_valor->text();
}

bool CtlMesa::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on a label is consumed here so the label goes no further with it. A press is
    // only signalled and then passed on.
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit duploClique(this);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress)
        emit clicou(this);
    return QFrame::eventFilter(watched, event);
}

void CtlMesa::mousePressEvent(QMouseEvent *event)
{
    // This is reached by presses on the frame outside the labels. Presses on the labels are
    // signalled by eventFilter.
    emit clicou(this);
    QFrame::mousePressEvent(event);
}

void CtlMesa::mouseDoubleClickEvent(QMouseEvent *)
{
    // QWidget's default double-click handler calls mousePressEvent. Since the base is not called
    // here, the second press of a double click emits only duploClique, not clicou as well.
    emit duploClique(this);
}

} // namespace pdv::sale
