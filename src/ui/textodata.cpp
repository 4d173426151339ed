/*
 * A date entry box made of a masked line edit and a button. The constructor wires the field's
 * signals and event filter, and "today" comes from the given clock or a shared system clock. Every
 * key and focus change of the field passes through eventFilter: the arrow and page keys step the
 * date, and a real loss of focus runs leave(), which checks and completes the typed text. The
 * button opens a modal calendar whose choice is written back into the field. Messages go to the
 * given prompter or, without one, to a prompter created on first need.
 */
#include "ui/textodata.h"

#include "platform/clock.h"
#include "ui/datetext.h"
#include "ui/fields.h"
#include "ui/frmcalend.h"
#include "ui/keys.h"
#include "ui/qtprompter.h"
#include "ui/vktcalendario.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace pdv::ui {

namespace {

const SystemClock &systemClock()
{
    // A function-local static, built on the first call and shared by every box created without a
    // clock.
    static const SystemClock clock;
    return clock;
}

// Turns the box's mask into a Qt input mask. Each '#' becomes '9', a required digit, and ';_'
// shows blanks as underscores. So "##/##/####" becomes "99/99/9999;_", and an empty field reads
// "__/__/____".
QString qtMask(const QString &mask)
{
    QString out = mask;
    out.replace(QLatin1Char('#'), QLatin1Char('9'));
    return out + QStringLiteral(";_");
}

} // namespace

TextoData::TextoData(QWidget *parent, const Clock *clock, Prompter *prompter)
    : QWidget(parent), m_field(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_clock(clock ? clock : &systemClock()), m_prompter(prompter)
{
    m_field->setObjectName(QStringLiteral("mskData"));
    m_button->setObjectName(QStringLiteral("Command1"));
    m_button->setText(QStringLiteral("..."));
    // The button is for the mouse: the keyboard goes from the field to the
    // next field of the screen.
    m_button->setFocusPolicy(Qt::NoFocus);
    setEditMask(QStringLiteral("##/##/####"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_field);
    layout->addWidget(m_button);
    const QFontMetrics metrics(m_field->font());
    m_field->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    // The button takes the field's height so the two sit as one control.
    m_button->setFixedSize(20, m_field->sizeHint().height());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // keeps its design size
    // Focus given to the box passes to the field, where the event filter sees its keys and focus
    // changes.
    setFocusProxy(m_field);
    setFocusPolicy(Qt::StrongFocus);

    Selecionar_Texto(m_field);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &TextoData::changed);
    // inputRejected fires for a character the mask refuses; the text reported is the field as
    // shown at that moment.
    connect(m_field, &QLineEdit::inputRejected, this, [this] { emit validationError(m_field->displayText()); });
    connect(m_button, &QToolButton::clicked, this, &TextoData::openCalendar);

    // Starts on today. The changed signal fires here, before any caller can have connected to it.
    setDate(today());
}

TextoData::~TextoData()
{
    // The field loses its focus while it is destroyed: nothing to check then.
    m_field->removeEventFilter(this);
}

QDate TextoData::today() const
{
    return m_clock->today();
}

Prompter &TextoData::prompter()
{
    // The given prompter wins. Otherwise one QtPrompter is made on first use and kept for the
    // box's lifetime.
    if (m_prompter)
        return *m_prompter;
    if (!m_ownPrompter)
        m_ownPrompter = std::make_unique<QtPrompter>(this);
    return *m_ownPrompter;
}

QString TextoData::text() const
{
    // displayText keeps the mask's separators and underscores; QLineEdit::text drops the blanks.
    return m_field->displayText();
}

void TextoData::setText(const QString &text)
{
    m_field->setText(text);
}

QDate TextoData::date() const
{
    return lerData(text());
}

void TextoData::setDate(const QDate &date)
{
    // An invalid date empties the field, which the mask then shows as all blanks.
    m_field->setText(date.isValid() ? textoData(date) : QString());
}

void TextoData::setEditMask(const QString &mask)
{
    m_mask = mask;
    m_field->setInputMask(qtMask(mask));
}

QString TextoData::clipText() const
{
    // Reads the field's text(), which has no blank characters, rather than the shown text.
    return Somente_Digitos(m_field->text());
}

void TextoData::setClipText(const QString &digits)
{
    m_field->setText(Somente_Digitos(digits));
}

void TextoData::setAppearance(int appearance)
{
    m_appearance = appearance;
    m_field->setFrame(appearance != 0);
}

bool TextoData::step(int key)
{
    PassoData what;
    switch (key) {
    case Qt::Key_Up:
        what = PassoData::DiaSeguinte;
        break;
    case Qt::Key_Down:
        what = PassoData::DiaAnterior;
        break;
    case Qt::Key_PageUp:
        what = PassoData::MesSeguinte;
        break;
    case Qt::Key_PageDown:
        what = PassoData::MesAnterior;
        break;
    default:
        return false;
    }
    // Returns true for all four stepping keys even when passoData gives no date, so those keys
    // never reach the field. Selecting all lets the next digit typed replace the whole date.
    if (const std::optional<QDate> next = passoData(text(), what, today())) {
        setDate(*next);
        m_field->selectAll();
    }
    return true;
}

void TextoData::leave()
{
    // No value from dataAoSair leaves the field untouched. A valid date is written back through
    // setDate, so the text takes the full form; an invalid one is reported.
    const std::optional<QDate> typed = dataAoSair(text());
    if (!typed)
        return;
    if (typed->isValid()) {
        setDate(*typed);
        return;
    }
    prompter().error(QStringLiteral("Data Incorreta"));
    // Back to the field once the focus change under way has finished.
    QPointer<QLineEdit> field(m_field);
    QMetaObject::invokeMethod(
        this, [field] { Dar_Foco(field); }, Qt::QueuedConnection);
}

bool TextoData::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        // Only unmodified keys, or keypad ones, step the date. keyDown is emitted for every press
        // either way, and returning `used` swallows the stepping keys.
        const bool used =
            k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier ? step(k->key()) : false;
        emit keyDown(k);
        return used;
    }
    case QEvent::KeyRelease:
        emit keyUp(static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a menu is not leaving the
        // field; choosing a way out ("Abandonar") needs no check either.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        const QWidget *now = QApplication::focusWidget();
        if (now && now->property(kTag).toString() == kAbandonar)
            return false;
        // This branch always returns false, so the field still receives its own focus-out.
        leave();
        return false;
    }
    default:
        return false;
    }
}

void TextoData::openCalendar()
{
    // An empty or invalid box opens the calendar on today and also shows today in the box.
    QDate chosen = date();
    if (!chosen.isValid()) {
        chosen = today();
        setDate(chosen);
    }
    frmCalend calendario(window(), m_clock);
    calendario.calendar()->setData(chosen);
    // However the dialog closes, the calendar's date is written back and the field gets the focus
    // again.
    calendario.exec();
    setDate(calendario.calendar()->Data());
    Dar_Foco(m_field);
}

} // namespace pdv::ui
