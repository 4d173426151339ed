/*
 * Installs the shared keyboard and focus habits as event filters, each set up once per object
 * through a marker property. The Enter filter watches the whole application but acts only on key
 * presses aimed at the focus widget inside its own form; the digit and value filters sit on single
 * fields. A filter that must change a typed character cancels the key and re-sends a copy carrying
 * the new text, so the field's own rules still apply. Deve_Validar joins Formulario_Ativo,
 * textoDoCampo and the focus widget's Tag.
 */
#include "ui/keys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace pdv::ui {

namespace {

// Put where a typed ' or " would go, matching how Trocar_Apostrofo stores apostrophes.
const QChar kAspaGuardada(0x2018);

bool isControlText(const QString &text)
{
    // Backspace, Tab and Enter carry such text, so the filters pass them through as command keys.
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    return false;
}

// Puts a different character in place of the typed one, through the same
// key path, so the field's own rules (mask, validator, max length) apply.
void typeInstead(QWidget *target, const QKeyEvent *original, QChar replacement)
{
    // Only the text changes. The copy goes through the filters again and passes: U+2018 is no
    // quote, and a ',' gets the same verdict the '.' got.
    QKeyEvent replaced(QEvent::KeyPress, original->key(), original->modifiers(), QString(replacement),
                       original->isAutoRepeat());
    QCoreApplication::sendEvent(target, &replaced);
}

bool keepsEnter(const QWidget *w)
{
    // Text editors keep Enter for line breaks; any other widget opts in through kKeepEnter.
    return w->property(kKeepEnter).toBool() || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w);
}

bool isEnter(const QKeyEvent *k)
{
    // Keypad Enter counts too; with Ctrl, Alt or Shift held the key passes untouched.
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// Sees the keys of every field of one form before the field does, fields
// added later included: it filters the application's events and keeps to
// the focus widget of its own form.
class EnterComoTabFilter final : public QObject {
public:
    // Owned by the form; installed on the application so widgets added to the form later are
    // covered.
    explicit EnterComoTabFilter(QWidget *form) : QObject(form), m_form(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_form)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        // The application filter also sees keys propagating to parent widgets and keys of other
        // forms; only the focus widget of this form is handled, so each key acts once.
        if (!w || w != QApplication::focusWidget() || (w != m_form && !m_form->isAncestorOf(w)))
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (isEnter(k)) {
            if (keepsEnter(w))
                return false;
            // A push button is pressed; check boxes and the rest move on.
            if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->isCheckable()) {
                button->click();
                return true;
            }
            // The widget's own Tab handling moves the focus on; this Tab is neither Enter nor a
            // quote, so the filter lets it pass.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QCoreApplication::sendEvent(w, &tab);
            return true;
        }
        if (k->text() == QLatin1String("'") || k->text() == QLatin1String("\"")) {
            typeInstead(w, k, kAspaGuardada);
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_form;
};

class SomenteNumerosFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        // A paste is judged by the whole clipboard text; true drops it, false lets the field
        // paste.
        if (k->matches(QKeySequence::Paste))
            return !allAccepted(QApplication::clipboard()->text());
        if (k->text().isEmpty() || isControlText(k->text()))
            return false; // movement, Backspace, Enter, Tab, shortcuts
        return !allAccepted(k->text());
    }

private:
    static bool allAccepted(const QString &text)
    {
        for (QChar c : text)
            if (!teclaNumero(c))
                return false;
        return true;
    }
};

class FiltrarValorFilter final : public QObject {
public:
    explicit FiltrarValorFilter(QLineEdit *field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->matches(QKeySequence::Paste))
            return !allDigits(QApplication::clipboard()->text());
        const QString text = k->text();
        if (text.isEmpty() || isControlText(text))
            return false;
        // A key carrying several characters is taken only when all of them are digits.
        if (text.size() != 1)
            return !allDigits(text);
        // For example "12,5" wholly selected: a new separator may replace it.
        const bool whole = m_field->hasSelectedText() && m_field->selectedText().size() == m_field->text().size();
        const std::optional<QChar> put = teclaValor(text.at(0), m_field->text(), whole);
        if (!put)
            return true;
        if (*put != text.at(0)) {
            typeInstead(m_field, k, *put);
            return true;
        }
        return false;
    }

private:
    static bool allDigits(const QString &text)
    {
        for (QChar c : text)
            if (c.unicode() < '0' || c.unicode() > '9')
                return false;
        // Empty is not digits, so pasting from an empty clipboard is refused.
        return !text.isEmpty();
    }
    QLineEdit *m_field;
};

void selectWhole(QWidget *field)
{
    // A combo box is selected through its line edit, so only an editable one takes part.
    if (auto *e = qobject_cast<QLineEdit *>(field))
        e->selectAll();
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(field))
        s->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(field); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto *t = qobject_cast<QTextEdit *>(field))
        t->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(field))
        p->selectAll();
}

class SelecionarTextoFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto *field = qobject_cast<QWidget *>(watched);
        selectWhole(field);
        // The field's own focus handling runs after this filter (a masked
        // line edit moves its cursor, a click places it), so select again
        // once it is done.
        QPointer<QWidget> guard(field);
        // Queued on the filter, which the field owns; the guard and the focus check skip a field
        // deleted or left in the meantime.
        QMetaObject::invokeMethod(
            this,
            [guard] {
                if (guard && guard->hasFocus())
                    selectWhole(guard);
            },
            Qt::QueuedConnection);
        return false;
    }
};

// Marks an object as set up once; true when it already was.
bool alreadySetUp(QObject *owner, const char *marker)
{
    // Each helper has its own marker, so one widget can take several helpers, and repeating a call
    // is a no-op.
    if (owner->property(marker).toBool())
        return true;
    owner->setProperty(marker, true);
    return false;
}

} // namespace

std::optional<QChar> teclaNumero(QChar typed)
{
    // Only '0' to '9' and Backspace; nothing is converted, so any result is the typed character
    // itself.
    if (typed == QLatin1Char('\b') || (typed.unicode() >= '0' && typed.unicode() <= '9'))
        return typed;
    return std::nullopt;
}

std::optional<QChar> teclaValor(QChar typed, const QString &fieldText, bool wholeTextSelected)
{
    const bool separator = typed == QLatin1Char(',') || typed == QLatin1Char('.');
    const bool hasSeparator = fieldText.contains(QLatin1Char(',')) || fieldText.contains(QLatin1Char('.'));
    // A '.' already in the text counts too: with "12,5" a typed ',' or '.' is refused unless the
    // whole text is selected; with "12" a typed '.' comes back as ','.
    if (separator && hasSeparator && !wholeTextSelected)
        return std::nullopt;
    if (typed != QLatin1Char('\b') && !separator && !(typed.unicode() >= '0' && typed.unicode() <= '9'))
        return std::nullopt;
    return typed == QLatin1Char('.') ? QChar(QLatin1Char(',')) : typed;
}

void Enter_Como_Tab(QWidget *form)
{
    if (form && !alreadySetUp(form, "pdvEnterComoTab"))
        new EnterComoTabFilter(form);
}

void Somente_Numeros(QWidget *field)
{
    if (field && !alreadySetUp(field, "pdvSomenteNumeros"))
        field->installEventFilter(new SomenteNumerosFilter(field));
}

void Filtrar_Valor(QLineEdit *field)
{
    if (field && !alreadySetUp(field, "pdvFiltrarValor"))
        field->installEventFilter(new FiltrarValorFilter(field));
}

void Selecionar_Texto(QWidget *field)
{
    if (field && !alreadySetUp(field, "pdvSelecionarTexto"))
        field->installEventFilter(new SelecionarTextoFilter(field));
}

void Preparar_Campos(QWidget *form)
{
    if (!form)
        return;
    Enter_Como_Tab(form);
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->window() != form->window())
            continue; // a dialog owned by the form has its own set-up
        if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable())
            continue;
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
            continue; // the combo box itself has the focus
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w))
            Selecionar_Texto(w);
    }
}

void Dar_Foco(QWidget *widget)
{
    if (widget && widget->isVisible() && widget->isEnabled())
        widget->setFocus(Qt::OtherFocusReason);
}

bool Formulario_Ativo(QWidget *form)
{
    if (!form || !form->isActiveWindow())
        return false;
    // Each MDI sub-window above the form must be its area's active one; one outside any area
    // counts as inactive.
    for (QWidget *p = form; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) {
            if (!sub->mdiArea() || sub->mdiArea()->activeSubWindow() != sub)
                return false;
        }
    }
    return true;
}

QString textoDoCampo(QWidget *field)
{
    if (!field)
        return {};
    if (auto *e = qobject_cast<QLineEdit *>(field))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(field))
        return c->currentText();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(field))
        return s->text();
    if (auto *t = qobject_cast<QTextEdit *>(field))
        return t->toPlainText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(field))
        return p->toPlainText();
    // Other widgets fall back to their "text" property, giving an empty string when it is absent.
    return field->property("text").toString();
}

bool Deve_Validar(QWidget *form, QWidget *leavingField)
{
    // Text of only spaces counts as blank, so an untouched field is never checked.
    if (!leavingField || textoDoCampo(leavingField).trimmed().isEmpty())
        return false;
    if (!Formulario_Ativo(form ? form : leavingField->window()))
        return false;
    const QWidget *now = QApplication::focusWidget();
    // Focus moving to a kAbandonar widget, such as a cancel button, skips the check; no focus
    // widget at all still validates.
    return !(now && now->property(kTag).toString() == kAbandonar);
}

} // namespace pdv::ui
