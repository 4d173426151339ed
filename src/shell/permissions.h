#pragma once

#include "data/database.h"
#include "data/sessao.h"
#include "platform/prompter.h"

#include <QHash>
#include <QList>
#include <QString>

namespace pdv::shell {

// Asks for a supervisor on the spot: shows the supervisor dialog (`I_Senha`)
// with the operation's description as its caption and returns the code of
// the user who identified, or "" when the dialog was abandoned.
class SupervisorPrompt {
public:
    virtual ~SupervisorPrompt() = default;
    virtual QString pedirSupervisor(const QString &legenda) = 0;
};

// A menu entry as Liberar_Menus sees it.
struct EntradaMenu {
    QString nome; // control name, "mnu..."
    QString legenda; // caption, "&" included or not
};

// The protected operations of the terminal (rows of Programa, Sistema 2).
namespace operacao {
constexpr int CancelarItem = 501;
constexpr int CancelarVenda = 502;
constexpr int LimiteCreditoExcedido = 503;
constexpr int ContasVencidas = 504;
constexpr int PermitirDesconto = 505;
constexpr int PermitirAcrescimo = 506;
constexpr int AlterarImpressora = 507;
constexpr int ClienteSemMovimento = 600;
} // namespace operacao

// The two grains of rights of Programa and Autorizacao: whole screens (menu
// entries) and single protected operations.
class Permissions {
public:
    static constexpr int kSistemaPdv = 2;

    Permissions(data::Database &db, data::Sessao &sessao, Prompter &prompter, SupervisorPrompt &supervisor);

    // Registers in Programa the entries it does not know (next code below
    // 500, under a lock so two terminals starting together cannot take the
    // same code) and says, for each restricted entry (Autorizar "X"),
    // whether this operator may use it. Entries missing from the answer are
    // left as they are: open ones, and any whose lookup failed. The
    // maintenance login gets an empty answer: everything stays as it is.
    QHash<QString, bool> Liberar_Menus(const QList<EntradaMenu> &entradas, int sistema = kSistemaPdv);

    // True when the operator may go ahead with the operation: it is not
    // restricted, the operator has the full right, or a supervisor with the
    // full right identified in the supervisor dialog. Otherwise "Usuário
    // sem autorização para a operação !!!" and false.
    bool Verificar_Autorizacao(int codigo);

    // The caption the supervisor dialog shows until the operation's own
    // description replaces it.
    static inline const QString kLegendaPadrao = QStringLiteral("Informe um Usuário com Privilégios suficientes!");
    static inline const QString kSemAutorizacao = QStringLiteral("Usuário sem autorização para a operação !!!");

    // The program name of a menu entry: its name without "mnu", at most 8
    // characters; and its type letter ("R", "C" or "").
    static QString nomePrograma(const QString &entrada);
    static QString tipoPrograma(const QString &entrada);

    // Errors met by the last Liberar_Menus (for the log; the screen shows none).
    QStringList errosUltimaLiberacao() const { return m_erros; }

private:
    Result<std::optional<qint64>> registrar(const EntradaMenu &e, const QString &nome, int sistema);
    Result<std::optional<qint64>> gravarQuandoAutoriza(int programa, const QString &usuario, bool filtrarSistema);

    data::Database &m_db;
    data::Sessao &m_sessao;
    Prompter &m_prompter;
    SupervisorPrompt &m_supervisor;
    QStringList m_erros;
};

} // namespace pdv::shell
