#pragma once

#include "data/database.h"
#include "data/sessao.h"
#include "platform/result.h"

#include <QDate>
#include <QString>

#include <optional>

namespace pdv::shell {

// Who typed an abbreviation and a password, as Usuario knows them.
struct UsuarioEncontrado {
    qint64 codigo = 0;
    QString abreviacao;
    bool demitido = false;
};

// Finds the user with this abbreviation whose stored hash matches the typed
// password (nullopt when none does). The abbreviation is compared as given;
// the stored passwords are salted hashes, so every user with the
// abbreviation is tried.
Result<std::optional<UsuarioEncontrado>> procurarUsuario(const data::Database &db, const QString &abreviacao,
                                                         const QString &senha);

// The maintenance abbreviation, compared upper-case.
inline const QString kAbreviacaoManutencao = QStringLiteral("ZELTO");

enum class ResultadoLogin {
    Incompleto, // fewer than six digits: nothing happens
    Operador, // a user of Usuario
    Manutencao, // the maintenance login
    NaoEncontrado,
    Demitido,
    Erro,
};

struct Login {
    ResultadoLogin resultado = ResultadoLogin::Incompleto;
    qint64 codigo = 0;
    QString abreviacao;
    QString erro; // database failure

    bool entrou() const { return resultado == ResultadoLogin::Operador || resultado == ResultadoLogin::Manutencao; }
};

// The login check of the login window. `secret` is the terminal's
// maintenance secret: empty means there is no maintenance login at all.
Login autenticar(const data::Database &db, const QString &secret, const QDate &hoje, const QString &operador,
                 const QString &senha);

// Puts the logged-in operator into the session.
void registrarLogin(data::Sessao &sessao, const Login &login);

// The messages of the login window.
inline const QString kSenhaErrada = QStringLiteral("Senha Errada ou Usuário não Cadastrado");
inline const QString kUsuarioDemitido =
    QStringLiteral("Não é possível acessar o sistema, este usuário esta marcado como demitido");

} // namespace pdv::shell
