/*
 * Reads the data for the receipt's closing block. It reads the coupon customer's row and the CPF
 * from the shop database, and the open receivables with their interest from the back-office
 * database, opening its own connection to it when given a DbConfig.
 */
#include "documents/cupomdados.h"

#include <memory>

namespace pdv::documents {

Result<std::optional<ClienteCupom>> lerClienteCupom(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> rows = db.select(
        QStringLiteral("SELECT Codigo, Nome, Tipo, CPF, Endereco, Observacao_Endereco, Bairro, Cep, Fone, Dia_Pgto "
                       "FROM Cliente WHERE Codigo = ?"),
        {codigo});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<ClienteCupom>();
    ClienteCupom c;
    c.codigo = rows->integer(0);
    c.nome = rows->text(1);
    c.tipo = rows->text(2);
    c.cpf = rows->text(3);
    c.endereco = rows->text(4);
    c.observacaoEndereco = rows->text(5);
    c.bairro = rows->text(6);
    c.cep = rows->text(7);
    c.fone = rows->text(8);
    c.diaPgto = int(rows->integer(9));
    return std::optional<ClienteCupom>(c);
}

Result<DebitoCliente> lerDebitoCliente(const data::Database &backOffice, qint64 codigo, const QDate &hoje)
{
    double taxaDiaria = 0;
    // A failing rate query is not an error: the rate stays 0, so interest is 0 while the balance
    // is still summed.
    Result<QVariant> juros = backOffice.scalar(QStringLiteral("SELECT Sum(Juros) FROM Configuracoes_Vevizeruda"));
    if (juros)
        taxaDiaria = data::numberOf(*juros) / 30;

    Result<data::Rows> rows = backOffice.select(
        QStringLiteral("SELECT Valor, Data_Vencimento FROM Contas_Receber WHERE Baixa = 'N' AND Codigo_Cliente = ?"),
        {codigo});
    if (!rows)
        return rows.error();
    DebitoCliente d;
    while (rows->next()) {
        const double valor = rows->number(0);
        // The balance includes every open installment, whether or not it is due yet.
        d.saldo += valor;
        const QDate vencimento = rows->date(QStringLiteral("Data_Vencimento"));
        // A NULL or invalid due date counts as 0 days. An installment due today or later gives 0
        // or fewer days and adds no interest.
        const qint64 dias = vencimento.isValid() ? vencimento.daysTo(hoje) : 0;
        if (dias > 0)
            d.juros += taxaDiaria * double(dias) / 100 * valor;
    }
    return d;
}

Result<DebitoCliente> lerDebitoCliente(const data::DbConfig &backOffice, qint64 codigo, const QDate &hoje)
{
    // The connection belongs to this call alone and is released when it returns.
    Result<std::unique_ptr<data::Database>> db = data::Database::open(backOffice);
    if (!db)
        return db.error();
    return lerDebitoCliente(**db, codigo, hoje);
}

Result<std::optional<QString>> lerCPFCliente(const data::Database &db, qint64 codigo)
{
    Result<data::Rows> rows = db.select(QStringLiteral("SELECT CPF FROM Cliente WHERE Codigo = ?"), {codigo});
    if (!rows)
        return rows.error();
    // No row gives nullopt, while a customer with an empty CPF gives an empty string.
    if (!rows->next())
        return std::optional<QString>();
    return std::optional<QString>(rows->text(0));
}

} // namespace pdv::documents
