/*
 * Checks a typed abbreviation and password and fills the session with the result. A six-character
 * minimum comes first. Then the maintenance code is tried, when there is a secret and the
 * abbreviation matches. Last, the Usuario rows are searched. Each outcome goes into a Login, which
 * registrarLogin copies into the session.
 */
#include "shell/login.h"

#include "data/passwords.h"

namespace pdv::shell {

Result<std::optional<UsuarioEncontrado>> procurarUsuario(const data::Database &db, const QString &abreviacao,
                                                         const QString &senha)
{
    Result<data::Rows> rows = db.select(
        QStringLiteral("SELECT Codigo, Abreviacao, Senha, Demitido FROM Usuario WHERE Abreviacao = ? ORDER BY Codigo"),
        {abreviacao});
    if (!rows)
        return rows.error();
    // The first row, in Codigo order, whose stored password verifies against the typed one wins.
    // Others with the same abbreviation are not looked at.
    while (rows->next()) {
        if (!data::verifyPassword(rows->text(QStringLiteral("Senha")), senha))
            continue;
        UsuarioEncontrado u;
        u.codigo = rows->integer(QStringLiteral("Codigo"));
        u.abreviacao = rows->text(QStringLiteral("Abreviacao"));
        // Only "S", after trimming and in any case, marks the user as dismissed.
        u.demitido = rows->text(QStringLiteral("Demitido")).trimmed().toUpper() == QLatin1String("S");
        return std::optional<UsuarioEncontrado>(u);
    }
    return std::optional<UsuarioEncontrado>();
}

Login autenticar(const data::Database &db, const QString &secret, const QDate &hoje, const QString &operador,
                 const QString &senha)
{
    Login l;
    // Fewer than six characters return Incompleto without touching the database, so partial typing
    // never counts as a wrong try.
    if (senha.size() < 6)
        return l;
    // When the maintenance code does not match, the same abbreviation still goes on to the
    // ordinary Usuario lookup below.
    if (operador.trimmed().toUpper() == kAbreviacaoManutencao && !secret.isEmpty()) {
        const QString code = data::maintenanceCode(secret, hoje);
        if (!code.isEmpty() && code == senha) {
            l.resultado = ResultadoLogin::Manutencao;
            l.codigo = 0;
            l.abreviacao = QStringLiteral("Zelto");
            return l;
        }
    }
    Result<std::optional<UsuarioEncontrado>> found = procurarUsuario(db, operador, senha);
    if (!found) {
        l.resultado = ResultadoLogin::Erro;
        l.erro = found.message();
        return l;
    }
    // An unknown abbreviation and a wrong password both end here, so the window cannot tell them
    // apart.
    if (!found->has_value()) {
        l.resultado = ResultadoLogin::NaoEncontrado;
        return l;
    }
    const UsuarioEncontrado &u = **found;
    if (u.demitido) {
        l.resultado = ResultadoLogin::Demitido;
        return l;
    }
    l.resultado = ResultadoLogin::Operador;
    l.codigo = u.codigo;
    l.abreviacao = u.abreviacao;
    return l;
}

void registrarLogin(data::Sessao &sessao, const Login &login)
{
    // The maintenance login has codigo 0, so the session operator becomes "0".
    sessao.operador = QString::number(login.codigo);
    sessao.operadorNumero = login.codigo;
    sessao.abreviacao = login.abreviacao;
    sessao.manutencao = login.resultado == ResultadoLogin::Manutencao;
}

} // namespace pdv::shell
