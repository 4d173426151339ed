/*
 * Sets up the shell fixture on top of TerminalTest by replacing the context's help and file
 * openers with recorders. It adds helpers that write users and permission rows straight into the
 * database.
 */
#include "shelltest.h"

#include "data/passwords.h"

namespace pdv::test {

void ShellTest::SetUp()
{
    TerminalTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // Help requests and opened files are appended to ajudas and arquivosAbertos instead of opening
    // anything, so tests can count and inspect them.
    ctx.abrirAjuda = [this](QWidget *, const QString &legenda, const QString &nome, bool editar) {
        ajudas << AjudaPedida{legenda, nome, editar};
    };
    ctx.abrirArquivo = [this](const QString &arquivo) { arquivosAbertos << arquivo; };
}

void ShellTest::addUser(qint64 code, const QString &abbrev, const QString &password, bool dismissed)
{
    // The password is stored through data::hashPassword, and the abbreviation is also used as the
    // name. Dismissed users are flagged S, others N.
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (?, ?, ?, ?, ?)"),
        {code, abbrev, data::hashPassword(password), abbrev, dismissed ? QStringLiteral("S") : QStringLiteral("N")});
}

void ShellTest::autorizar(qint64 programa, qint64 usuario, int gravar, int sistema)
{
    run(QStringLiteral("INSERT INTO Autorizacao (Programa, Sistema, Usuario, Gravar) VALUES (?, ?, ?, ?)"),
        {programa, sistema, usuario, gravar});
}

void ShellTest::restringir(qint64 programa)
{
    // An Autorizar value of X makes a program restricted for Permissions. Without it, the
    // operation check passes for any operator.
    run(QStringLiteral("UPDATE Programa SET Autorizar = 'X' WHERE Codigo = ?"), {programa});
}

} // namespace pdv::test
