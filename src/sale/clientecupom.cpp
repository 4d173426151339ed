/*
 * Looks up, adds and updates the customer named on a sale's coupon, and reads the
 * differentiated-sale customer with what they owe. ClienteCupomService::gravar picks the database
 * from the router setting: the terminal's own for "N", otherwise the server's. It writes through
 * gravarEm, which runs each update or insert in its own transaction. With "S", after the server
 * write succeeds, the same data is written again to the terminal under the code the server
 * returned. The lookups return an empty optional when no row has the code, and pass database
 * errors up unchanged.
 */
#include "sale/clientecupom.h"

#include "data/codes.h"
#include "data/transaction.h"
#include "ui/fields.h"

namespace pdv::sale {

namespace {

// A blank-padded, case-insensitive "S" counts as yes: " s " is true, while "N", "" or "SIM" are
// false.
bool flagSim(const QString &v)
{
    return v.trimmed().toUpper() == QLatin1String("S");
}

} // namespace

qint64 codigoDigitado(const QString &texto)
{
    const QString t = texto.trimmed();
    // At most 15 digits fit well below the qint64 limit of 19 digits, so toLongLong cannot
    // overflow here; "" or a 16-digit text gives 0.
    if (t.isEmpty() || t.size() > 15)
        return 0;
    for (QChar c : t) {
        // isDigit also accepts non-ASCII digits, so the code-point check keeps only 0-9: " 0042 "
        // gives 42, "12a" gives 0.
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    }
    return t.toLongLong();
}

Result<std::optional<ClienteRegistro>> buscarClienteCupom(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> rows =
        db.select(QStringLiteral("SELECT Codigo, Nome, CPF, Endereco, Fone FROM Cliente WHERE Codigo = ?"), {codigo});
    if (!rows)
        return rows.error();
    // Only the first row is read; no row is a success carrying an empty optional, not an error.
    if (!rows->next())
        return std::optional<ClienteRegistro>();
    ClienteRegistro c;
    c.codigo = rows->integer(0);
    c.nome = rows->text(1);
    c.cpf = rows->text(2);
    c.endereco = rows->text(3);
    c.fone = rows->text(4);
    return std::optional<ClienteRegistro>(c);
}

// The router value is trimmed and upper-cased once, so " s " and "S" take the same path in gravar.
ClienteCupomService::ClienteCupomService(data::Database &terminal, data::DbConfig servidor, QString roteador)
    : m_terminal(terminal), m_servidor(std::move(servidor)), m_roteador(roteador.trimmed().toUpper())
{
}

Result<qint64> ClienteCupomService::gravarEm(data::Database &db, const DadosClienteCupom &d, qint64 codigo, bool novo)
{
    // The apostrophe rule is applied before binding, so the stored texts match those written
    // elsewhere with the same rule.
    const QString cpf = ui::Trocar_Apostrofo(d.cpf);
    const QString nome = ui::Trocar_Apostrofo(d.nome);
    const QString endereco = ui::Trocar_Apostrofo(d.endereco);
    const QString fone = ui::Trocar_Apostrofo(d.fone);

    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus().error();
    if (!novo) {
        Status s =
            db.exec(QStringLiteral("UPDATE Cliente SET CPF = ?, Nome = ?, Endereco = ?, Fone = ? WHERE Codigo = ?"),
                    {cpf, nome, endereco, fone, codigo});
        if (!s)
            return s.error();
    } else {
        // A new customer with code 0 locks Cliente before reading the next code, so the code is
        // read and inserted while the same transaction holds the lock; a nonzero code is inserted
        // as given.
        if (codigo == 0) {
            if (Status s = tx.lock(QStringLiteral("Cliente")); !s)
                return s.error();
            Result<QString> next = data::Proximo_Codigo(db, QStringLiteral("Codigo"), QStringLiteral("Cliente"));
            if (!next)
                return next.error();
            codigo = next->toLongLong();
        }
        Status s = db.exec(QStringLiteral("INSERT INTO Cliente (Codigo, CPF, Tipo, Nome, Endereco, Fone) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
                           {codigo, cpf, d.cnpj ? QStringLiteral("J") : QStringLiteral("F"), nome, endereco, fone});
        if (!s)
            return s.error();
    }
    // An error return before this point leaves the transaction uncommitted.
    if (Status s = tx.commit(); !s)
        return s.error();
    return codigo;
}

ClienteCupomService::Gravacao ClienteCupomService::gravar(const DadosClienteCupom &dados)
{
    Gravacao g;
    // The typed code is set first, so a failed save still reports the code the window held.
    g.codigo = dados.codigo;
    std::unique_ptr<data::Database> servidor;
    data::Database *destino = &m_terminal;
    // Any value other than "N" needs the server; if it cannot be opened, nothing is written
    // anywhere and SemServidor is returned.
    if (m_roteador != QLatin1String("N")) {
        Result<std::unique_ptr<data::Database>> opened = data::Database::open(m_servidor);
        if (!opened) {
            g.estado = Gravacao::SemServidor;
            g.erro = kSemServidor;
            return g;
        }
        servidor = std::move(*opened);
        destino = servidor.get();
    }
    // novo is taken from the typed code, not the returned one: for a new customer given 57 by the
    // server, the terminal copy inserts with Codigo 57, skipping the lock and the next-code read.
    const bool novo = dados.codigo == 0;
    Result<qint64> codigo = gravarEm(*destino, dados, dados.codigo, novo);
    if (!codigo) {
        g.erro = codigo.message();
        return g;
    }
    g.codigo = *codigo;
    // A router terminal keeps its own copy under the same code.
    if (servidor && m_roteador == QLatin1String("S")) {
        Result<qint64> copia = gravarEm(m_terminal, dados, g.codigo, novo);
        if (!copia) {
            g.erro = copia.message();
            return g;
        }
    }
    g.estado = Gravacao::Gravado;
    return g;
}

Result<std::optional<ClienteDiferenciado>> buscarClienteDiferenciado(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> rows =
        db.select(QStringLiteral(
                      "SELECT Codigo, Nome, Endereco, Fone, Inativo, Saldo_Devedor, Limite_Credito, Vender_Preco_Custo "
                      "FROM Cliente WHERE Codigo = ?"),
                  {codigo});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<ClienteDiferenciado>();
    ClienteDiferenciado c;
    c.codigo = rows->integer(0);
    c.nome = rows->text(1);
    c.endereco = rows->text(2);
    c.fone = rows->text(3);
    c.inativo = flagSim(rows->text(4));
    c.saldoDevedor = rows->number(5);
    c.limiteCredito = rows->number(6);
    c.venderPrecoCusto = flagSim(rows->text(7));
    return std::optional<ClienteDiferenciado>(c);
}

Result<double> debitoClienteDiferenciado(const data::Database &db, const ClienteDiferenciado &cliente,
                                         const QString &roteador)
{
    // The router text arrives raw here, so it is normalised the same way as in the service's
    // constructor.
    if (roteador.trimmed().toUpper() != QLatin1String("N"))
        return cliente.saldoDevedor;
    // Only receivables with Baixa 'N' are summed for this customer's code.
    Result<QVariant> sum =
        db.scalar(QStringLiteral("SELECT Sum(Valor) FROM Contas_Receber WHERE Codigo_Cliente = ? AND Baixa = 'N'"),
                  {cliente.codigo});
    if (!sum)
        return sum.error();
    return data::numberOf(*sum);
}

} // namespace pdv::sale
