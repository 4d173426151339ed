/*
 * Checks rights to menu entries and to single operations against the Programa and Autorizacao
 * tables. Liberar_Menus walks the entries named "mnu...", registers any program the table lacks,
 * fills a missing Tipo and, for entries marked Autorizar "X", looks for an Autorizacao row for the
 * session's operator. Verificar_Autorizacao guards one operation code: the operator's own Gravar
 * value decides first, and when it does not allow, the supervisor dialog runs and the supervisor's
 * Gravar is checked the same way. Database failures go to m_erros for menus and to the prompter
 * for operations.
 */
#include "shell/permissions.h"

#include "data/codes.h"
#include "data/transaction.h"

namespace pdv::shell {

namespace {

// Entries that start with "mnu" but are not programs; compared against the lower-cased entry name.
const QStringList kNaoProgramas = {QStringLiteral("mnupopsort"), QStringLiteral("mnucrescente"),
                                   QStringLiteral("mnudecrescente")};

// tipoNulo records that Tipo was SQL NULL, which Liberar_Menus then fills; autorizar is stored
// trimmed and upper-cased so the "X" test ignores case and spaces.
struct Programa {
    qint64 codigo = 0;
    QString autorizar;
    bool tipoNulo = false;
};

// The name is matched ignoring case; with several matching rows the lowest Codigo wins through
// ORDER BY. No row gives an empty optional; only a failed query gives an error.
Result<std::optional<Programa>> lerPrograma(const data::Database &db, const QString &nome, int sistema)
{
    Result<data::Rows> rows = db.select(
        QStringLiteral(
            "SELECT Codigo, Autorizar, Tipo FROM Programa WHERE lower(Nome) = ? AND Sistema = ? ORDER BY Codigo"),
        {nome.toLower(), sistema});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<Programa>();
    Programa p;
    p.codigo = rows->integer(QStringLiteral("Codigo"));
    p.autorizar = rows->text(QStringLiteral("Autorizar")).trimmed().toUpper();
    p.tipoNulo = rows->value(QStringLiteral("Tipo")).isNull();
    return std::optional<Programa>(p);
}

} // namespace

Permissions::Permissions(data::Database &db, data::Sessao &sessao, Prompter &prompter, SupervisorPrompt &supervisor)
    : m_db(db), m_sessao(sessao), m_prompter(prompter), m_supervisor(supervisor)
{
}

QString Permissions::nomePrograma(const QString &entrada)
{
    // "mnuC_DevCon" gives "C_DevCon"; a longer name is cut, so "mnuABCDEFGHIJ" gives "ABCDEFGH";
    // three characters or fewer give "".
    return entrada.mid(3).left(8);
}

QString Permissions::tipoPrograma(const QString &entrada)
{
    // The fourth character decides, case-sensitively: "mnuR_Cupom" and "mnuRelat_G" give "R",
    // "mnuC_Troca" gives "C", "mnuVenda" gives "".
    const QChar c = entrada.size() > 3 ? entrada.at(3) : QChar();
    if (c == QLatin1Char('R') || c == QLatin1Char('C'))
        return QString(c);
    return QString();
}

Result<std::optional<qint64>> Permissions::registrar(const EntradaMenu &e, const QString &nome, int sistema)
{
    // The read, code choice and insert all run inside one transaction holding a lock on Programa;
    // commit is reached only when every step succeeds.
    data::Transaction t(m_db);
    if (!t.active())
        return t.beginStatus().error();
    if (Status s = t.lock(QStringLiteral("Programa")); !s)
        return s.error();
    // Another terminal may have registered it while this one waited.
    Result<std::optional<Programa>> again = lerPrograma(m_db, nome, sistema);
    if (!again)
        return again.error();
    // Found after the lock: its code is returned and nothing is inserted.
    if (again->has_value())
        return std::optional<qint64>((*again)->codigo);
    // The next code is asked for among rows with Codigo < 500, away from the operation codes from
    // 501 up.
    Result<QString> code = data::Proximo_Codigo(m_db, QStringLiteral("Codigo"), QStringLiteral("Programa"),
                                                data::Condition{QStringLiteral("Codigo < 500"), {}});
    if (!code)
        return code.error();
    // The description is stored without "&" ("&Caixa" becomes "Caixa"), and Autorizar is written
    // empty, so a newly registered program starts unrestricted.
    QString legenda = e.legenda;
    legenda.remove(QLatin1Char('&'));
    Status s = m_db.exec(QStringLiteral("INSERT INTO Programa (Codigo, Descricao, Nome, Autorizar, Sistema, Tipo) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {code->toLongLong(), legenda, nome, QString(), sistema, tipoPrograma(e.nome)});
    if (!s)
        return s.error();
    if (Status c = t.commit(); !c)
        return c.error();
    return std::optional<qint64>(code->toLongLong());
}

QHash<QString, bool> Permissions::Liberar_Menus(const QList<EntradaMenu> &entradas, int sistema)
{
    QHash<QString, bool> out;
    // Cleared first so errosUltimaLiberacao reports only this call, even when the maintenance
    // login returns at once.
    m_erros.clear();
    if (m_sessao.manutencao)
        return out;
    for (const EntradaMenu &e : entradas) {
        if (!e.nome.startsWith(QLatin1String("mnu"), Qt::CaseInsensitive) || kNaoProgramas.contains(e.nome.toLower()))
            continue;
        const QString nome = nomePrograma(e.nome);
        Result<std::optional<Programa>> p = lerPrograma(m_db, nome, sistema);
        // A missing program is registered and read again, so prog reflects the stored row; a
        // failed registration is logged and the entry skipped.
        if (p && !p->has_value()) {
            Result<std::optional<qint64>> made = registrar(e, nome, sistema);
            if (!made) {
                m_erros << e.nome + QStringLiteral(": ") + made.message();
                continue;
            }
            p = lerPrograma(m_db, nome, sistema);
        }
        // Reached on a lookup error or a row still absent after registering; the entry gets no
        // answer and keeps its state.
        if (!p || !p->has_value()) {
            m_erros << e.nome + QStringLiteral(": ") + (p ? QStringLiteral("não registrado") : p.message());
            continue;
        }
        const Programa &prog = **p;
        // A failed Tipo update is only logged; the right is still checked below.
        if (prog.tipoNulo) {
            // Only this system's program: another system may use the same short name.
            Status s = m_db.exec(QStringLiteral("UPDATE Programa SET Tipo = ? WHERE lower(Nome) = ? AND Sistema = ?"),
                                 {tipoPrograma(e.nome), nome.toLower(), sistema});
            if (!s)
                m_erros << e.nome + QStringLiteral(": ") + s.message();
        }
        // Any Autorizar other than "X" leaves the entry out of the answer.
        if (prog.autorizar != QLatin1String("X"))
            continue;
        // Any Autorizacao row for this program and operator number gives true; Gravar is not read
        // here, so a see-only row still opens the screen.
        Result<bool> allowed =
            m_db.exists(QStringLiteral("SELECT 1 FROM Autorizacao WHERE Programa = ? AND Usuario = ?"),
                        {prog.codigo, m_sessao.operadorNumero});
        if (!allowed) {
            m_erros << e.nome + QStringLiteral(": ") + allowed.message();
            continue;
        }
        out.insert(e.nome, *allowed);
    }
    return out;
}

// Gives the Gravar value of the user's row; empty when the user text is not a number or no row
// matches, an error only when the query fails. With filtrarSistema the row must also belong to
// Sistema 2.
Result<std::optional<qint64>> Permissions::gravarQuandoAutoriza(int programa, const QString &usuario,
                                                                bool filtrarSistema)
{
    bool numero = false;
    // Surrounding spaces are dropped, so " 12 " reads as 12; "" or letters read as no number.
    const qint64 codigo = usuario.trimmed().toLongLong(&numero);
    if (!numero) // an abandoned dialog: nobody to look up
        return std::optional<qint64>();
    const QString sql = filtrarSistema
        ? QStringLiteral("SELECT Gravar FROM Autorizacao WHERE Sistema = %1 AND Programa = ? AND Usuario = ?")
              .arg(kSistemaPdv)
        : QStringLiteral("SELECT Gravar FROM Autorizacao WHERE Programa = ? AND Usuario = ?");
    Result<data::Rows> rows = m_db.select(sql, {programa, codigo});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<qint64>();
    return std::optional<qint64>(rows->integer(0));
}

bool Permissions::Verificar_Autorizacao(int codigo)
{
    // Only programs marked Autorizar "X" in any case are found, with no Sistema filter; no row
    // means the operation is open and true is returned.
    Result<data::Rows> prog = m_db.select(
        QStringLiteral("SELECT Descricao FROM Programa WHERE Codigo = ? AND upper(Autorizar) = 'X'"), {codigo});
    if (!prog) {
        // A right that cannot be checked is not given.
        m_prompter.error(prog.message());
        return false;
    }
    if (!prog->next())
        return true;
    QString legenda = prog->text(0);
    if (legenda.isEmpty())
        legenda = kLegendaPadrao;

    // The operator's row is looked up in any system; a Gravar other than 0 grants at once.
    Result<std::optional<qint64>> own = gravarQuandoAutoriza(codigo, m_sessao.operador, false);
    if (!own) {
        m_prompter.error(own.message());
        return false;
    }
    if (own->has_value() && **own != 0)
        return true;
    // Without a row any supervisor with the right will do; with a row that
    // only lets the operator see, the supervisor's right must be this system's.
    const bool filtrarSistema = own->has_value();
    // The supervisor's code is kept in the session even when the check then fails; an abandoned
    // dialog gives "", which gravarQuandoAutoriza treats as no row.
    m_sessao.supervisor = m_supervisor.pedirSupervisor(legenda);
    Result<std::optional<qint64>> sup = gravarQuandoAutoriza(codigo, m_sessao.supervisor, filtrarSistema);
    if (sup && sup->has_value() && **sup != 0)
        return true;
    // A failed supervisor lookup shows its error and then the same no-authorisation warning.
    if (!sup)
        m_prompter.error(sup.message());
    m_prompter.warn(kSemAutorizacao, QStringLiteral("Aviso"));
    return false;
}

} // namespace pdv::shell
