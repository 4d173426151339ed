#pragma once

// The keyboard and focus habits every screen shares: Enter moves to the next
// field, code fields take digits only, money fields take one decimal comma,
// a field selects its whole text when it gets the focus. Each is an object
// installed on a form or a field, so a screen sets them up in one call.

#include <QChar>
#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

namespace pdv::ui {

// The dynamic property that plays the old controls' Tag.
inline constexpr char kTag[] = "Tag";
// The Tag of a way out (the "&Voltar" buttons of the searches): moving the
// focus to it does not validate the field being left.
inline const QString kAbandonar = QStringLiteral("Abandonar");
// A widget with this dynamic property set to true keeps Enter for itself
// under Enter_Como_Tab (a multi-line note, a grid that chooses on Enter).
inline constexpr char kKeepEnter[] = "pdvKeepEnter";

// Enter (Return or the keypad's) moves to the next field in tab order, as
// Tab would; on a button it presses the button. A typed ' or " becomes
// U+2018, the way stored texts carry quotes. The form sees the keys of all
// its fields, present and future, before they do; multi-line text editors
// keep their Enter. Installing twice does nothing more.
void Enter_Como_Tab(QWidget *form);

// Digits and Backspace only: every other typed character is dropped, and a
// paste that is not all digits is refused. Movement and command keys pass.
void Somente_Numeros(QWidget *field);

// Money and quantity fields: digits, one decimal separator, Backspace; a
// typed "." becomes ",". A second separator is refused unless the whole
// text is selected (typing then replaces it).
void Filtrar_Valor(QLineEdit *field);

// The whole text is selected whenever the field gets the focus, also by a
// mouse click, so typing replaces it.
void Selecionar_Texto(QWidget *field);

// Enter_Como_Tab on the form and Selecionar_Texto on every text field it
// holds now (line edits, spin boxes, editable combo boxes).
void Preparar_Campos(QWidget *form);

// The focus goes to the widget only when it is visible and enabled.
void Dar_Foco(QWidget *widget);

// Whether the lost-focus check of `leavingField` should run: its text is
// not blank, its form is still the active one (no other window or screen
// was chosen), and the widget that now has the focus is not a way out.
bool Deve_Validar(QWidget *form, QWidget *leavingField);

// The form is the active window, and, inside a multiple-document area, the
// active child screen.
bool Formulario_Ativo(QWidget *form);

// The text a field shows (line edit, combo box, spin box, text editor, or
// any widget with a "text" property).
QString textoDoCampo(QWidget *field);

// The rules behind the filters, for a typed character: what to insert, or
// nullopt when the key is cancelled.
std::optional<QChar> teclaNumero(QChar typed);
std::optional<QChar> teclaValor(QChar typed, const QString &fieldText, bool wholeTextSelected);

} // namespace pdv::ui
