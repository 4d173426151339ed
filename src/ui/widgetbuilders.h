#pragma once
// The widgets every screen builds, one way: the parent first, then the
// control's name (its objectName, by which tests, help and the main window
// find it), then what it shows.

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace pdv::ui {

// An empty name leaves the label unnamed.
QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto = {});
// `tamanho`: the most characters it takes (0: no limit).
QLineEdit *campo(QWidget *pai, const QString &nome, int tamanho = 0);
// Never the dialog's default button: Enter moves between fields on these
// screens.
QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto);

} // namespace pdv::ui
