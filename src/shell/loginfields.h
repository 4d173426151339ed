#pragma once

class QLineEdit;
class QWidget;

namespace pdv::shell {

// The operator and password fields of the login window and the supervisor
// dialog: the operator up to 15 characters, every letter upper-cased as it
// is typed or pasted; the password up to six digits, shown as "*".
QLineEdit *novoCampoOperador(QWidget *parent);
QLineEdit *novoCampoSenha(QWidget *parent);

} // namespace pdv::shell
