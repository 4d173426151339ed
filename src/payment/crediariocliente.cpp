/*
 * Reads what a credit sale needs about one customer. Each reader runs one bound query and hands a
 * database failure back as the Result's error. An unknown code is not an error:
 * lerClienteCrediario then succeeds with an empty optional. A few helpers that need no database
 * work on the values read: the days since a date, the credit limit check, and masking a password
 * inside a message.
 */
#include "payment/crediariocliente.h"

#include "data/passwords.h"
#include "ui/fields.h"

namespace pdv::payment {

Result<std::optional<ClienteCrediario>> lerClienteCrediario(const data::Database &db, qint64 codigo)
{
    auto r = db.select(QStringLiteral("SELECT Codigo, Nome, Classe, Informativo, Valor_Credito, Saldo_Devedor, "
                                      "Inativo, Bloquear_Crediario, Senha, Desconto_Venda, Limite_Credito, "
                                      "Condicao_Pagamento FROM Cliente WHERE Codigo = ?"),
                       {codigo});
    if (!r)
        return r.error();
    // No row means success with an empty optional, which is different from a failed query.
    if (!r->next())
        return std::optional<ClienteCrediario>();
    ClienteCrediario c;
    c.codigo = r->integer(0);
    c.nome = r->text(1);
    c.classe = r->text(2);
    c.informativo = r->text(3);
    // The back office may leave junk in the credit: only a number counts.
    const QVariant credito = r->value(4);
    bool numero = false;
    const double lido = credito.toDouble(&numero);
    c.credito = (!credito.isNull() && numero) ? lido : 0;
    c.saldoDevedor = r->number(5);
    // Trimmed and upper-cased, so " s" also counts as "S".
    c.inativo = r->text(6).trimmed().toUpper() == QLatin1String("S");
    c.bloqueado = r->text(7).trimmed().toUpper() == QLatin1String("S");
    // Only whether a password exists is kept here; senhaClienteConfere reads the stored hash again
    // when it is needed.
    c.temSenha = !r->text(8).isEmpty();
    c.descontoVenda = r->number(9);
    c.limiteCredito = r->number(10);
    c.condicaoPagamento = r->integer(11);
    return std::optional<ClienteCrediario>(c);
}

Result<double> debitoCliente(const data::Database &db, const ClienteCrediario &cliente, const QString &roteador)
{
    // Any Roteador other than "N", blank included, returns the row's Saldo_Devedor without running
    // a query.
    if (roteador.trimmed().toUpper() != QLatin1String("N"))
        return cliente.saldoDevedor;
    auto soma = db.scalar(QStringLiteral("SELECT SUM(Valor) FROM Contas_Receber WHERE Codigo_Cliente = ? "
                                         "AND (Baixa = 'N' OR Baixa IS NULL)"),
                          {cliente.codigo});
    if (!soma)
        return soma.error();
    // The sum of the open receivables is rounded to two decimal places.
    return ui::Arredondar(data::numberOf(*soma), 2);
}

Result<QDate> ultimaCompra(const data::Database &db, qint64 cliente)
{
    auto d = db.scalar(QStringLiteral("SELECT MAX(Data) FROM Venda WHERE Cliente = ?"), {cliente});
    if (!d)
        return d.error();
    return data::dateOf(*d);
}

Result<QDate> vencimentoMaisAntigo(const data::Database &db, qint64 cliente)
{
    auto d = db.scalar(QStringLiteral("SELECT MIN(Data_Vencimento) FROM Contas_Receber WHERE Codigo_Cliente = ? "
                                      "AND (Baixa = 'N' OR Baixa IS NULL)"),
                       {cliente});
    if (!d)
        return d.error();
    return data::dateOf(*d);
}

int diasBloqueioAtraso(const data::Database &db)
{
    auto v = db.scalar(QStringLiteral("SELECT Bloquear_Dias_Atraso FROM Configuracoes_Vevizeruda"));
    if (!v)
        return 0;
    return int(data::integerOf(*v));
}

int diasDesde(const QDate &data, const QDate &hoje)
{
    // Positive when data is before hoje: a due date 10 days ago gives 10, and a future date gives
    // a negative count.
    return data.isValid() ? int(data.daysTo(hoje)) : 0;
}

bool ultrapassaLimite(double limite, double debito, double aPagar)
{
    // Both sides are rounded to cents before they are compared. With limit 500, debt 450 and 60 to
    // pay, 510 > 500 is over the limit. A limit of 0 or less never blocks.
    return limite > 0 && ui::Arredondar(debito + aPagar, 2) > ui::Arredondar(limite, 2);
}

Result<QList<VeiculoCliente>> veiculosCliente(const data::Database &db, qint64 cliente)
{
    auto r = db.select(QStringLiteral("SELECT Codigo, Identificacao1, Identificacao2 FROM Cliente_Veiculo "
                                      "WHERE Cliente = ? ORDER BY Codigo"),
                       {cliente});
    if (!r)
        return r.error();
    QList<VeiculoCliente> lista;
    while (r->next())
        lista << VeiculoCliente{r->integer(0), r->text(1), r->text(2)};
    return lista;
}

Result<bool> senhaClienteConfere(const data::Database &db, qint64 cliente, const QString &digitada)
{
    auto senha = db.scalar(QStringLiteral("SELECT Senha FROM Cliente WHERE Codigo = ?"), {cliente});
    if (!senha)
        return senha.error();
    // The stored hash is read fresh on each check and is never kept in ClienteCrediario.
    return data::verifyPassword(data::textOf(*senha), digitada);
}

QString semSegredo(const QString &mensagem, const QString &senha)
{
    QString m = mensagem;
    // An empty password is skipped, because replacing an empty string would insert "***" between
    // every character; otherwise every occurrence is masked.
    if (!senha.isEmpty())
        m.replace(senha, QStringLiteral("***"));
    return m;
}

} // namespace pdv::payment
