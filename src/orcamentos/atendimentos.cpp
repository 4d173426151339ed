/*
 * Database reads and writes for paying for services done to animals: checking one attendance,
 * listing unpaid services, reading professionals and names, and setting a service's professional.
 * Each query returns the database error as it came when select fails, and otherwise fills plain
 * value structs row by row. tagAtendimentos and codigosDaTag are a pair: one joins the attendance
 * codes of marked services into a comma-separated tag, the other reads them back.
 */
#include "orcamentos/atendimentos.h"

#include "data/values.h"

namespace pdv::orcamentos {

Result<ConferenciaAtendimento> conferirAtendimento(const data::Database &db, qint64 atendimento)
{
    ConferenciaAtendimento c;
    // The inner join with Servico leaves out service rows whose service code has no match.
    Result<data::Rows> r = db.select(QStringLiteral("SELECT A.Finalizado, A.Venda FROM Animais_Servicos A"
                                                    " INNER JOIN Servico S ON A.Servico = S.Codigo"
                                                    " WHERE A.Atendimento = ? ORDER BY A.Codigo"),
                                     {atendimento});
    if (!r)
        return r.error();
    bool primeiro = true;
    while (r->next()) {
        // concluido comes only from the first row by A.Codigo; "S" matches after trimming, in any
        // case.
        if (primeiro)
            c.concluido = r->text(0).trimmed().toUpper() == QLatin1String("S");
        primeiro = false;
        c.existe = true;
        // One row with Venda above 0 is enough to count the attendance as paid.
        if (r->integer(1) > 0)
            c.pago = true;
    }
    // Without service rows, existe stays false and the details are not read.
    if (!c.existe)
        return c;
    Result<data::Rows> d = db.select(QStringLiteral("SELECT A.Nome_Animal, C.Nome, At.Valor_Total"
                                                    " FROM Animais_Atendimento At"
                                                    " INNER JOIN Animais_Cadastro A ON At.Cod_Animal = A.Codigo"
                                                    " INNER JOIN Cliente C ON At.Cod_Proprietario = C.Codigo"
                                                    " WHERE At.Codigo = ?"),
                                     {atendimento});
    if (!d)
        return d.error();
    // When the detail joins find no row, existe is still true and the names and total stay empty.
    if (d->next()) {
        c.animal = d->text(0);
        c.proprietario = d->text(1);
        c.valorTotal = d->number(2);
    }
    return c;
}

Result<QList<ServicoAtendimento>> servicosAPagar(const data::Database &db, qint64 proprietario, qint64 animal)
{
    // Only unpaid services (Venda NULL or 0); the left joins keep a row whose animal, client or
    // professional is missing, with that name empty.
    QString sql = QStringLiteral(
        "SELECT A.Codigo, A.Atendimento, A.Data, A.Hora_Servico, A.Hora_Pegar, A.Data_Entrega, A.Hora_Entrega,"
        " C.Nome, An.Nome_Animal, S.Nome, A.Valor, A.Profi1, V.Nome, A.Obs"
        " FROM Animais_Servicos A"
        " INNER JOIN Servico S ON A.Servico = S.Codigo"
        " INNER JOIN Animais_Atendimento At ON At.Codigo = A.Atendimento"
        " LEFT JOIN Animais_Cadastro An ON An.Codigo = At.Cod_Animal"
        " LEFT JOIN Cliente C ON C.Codigo = At.Cod_Proprietario"
        " LEFT JOIN Animais_Veterinario V ON V.Codigo = A.Profi1"
        " WHERE (A.Venda IS NULL OR A.Venda = 0)");
    QVariantList valores;
    // A filter is added only for a positive code, so 0 or a negative code lists services of every
    // owner or animal.
    if (proprietario > 0) {
        sql += QStringLiteral(" AND At.Cod_Proprietario = ?");
        valores << proprietario;
    }
    if (animal > 0) {
        sql += QStringLiteral(" AND At.Cod_Animal = ?");
        valores << animal;
    }
    // Grouped by attendance, with the newest date and time first inside each.
    sql += QStringLiteral(" ORDER BY A.Atendimento, A.Data DESC, A.Hora_Servico DESC, A.Codigo");
    Result<data::Rows> r = db.select(sql, valores);
    if (!r)
        return r.error();
    QList<ServicoAtendimento> out;
    while (r->next()) {
        ServicoAtendimento s;
        s.codigo = r->integer(0);
        s.atendimento = r->integer(1);
        s.data = data::dateOf(r->value(2));
        s.previsao = r->text(3);
        s.pegar = r->text(4);
        s.dataEntrega = data::dateOf(r->value(5));
        s.entregar = r->text(6);
        s.proprietario = r->text(7);
        s.animal = r->text(8);
        s.servico = r->text(9);
        s.valor = r->number(10);
        s.profissional = r->integer(11);
        s.nomeProfissional = r->text(12);
        s.observacao = r->text(13);
        out << s;
    }
    return out;
}

Result<QList<Profissional>> profissionais(const data::Database &db)
{
    Result<data::Rows> r = db.select(QStringLiteral("SELECT Codigo, Nome FROM Animais_Veterinario ORDER BY Nome"));
    if (!r)
        return r.error();
    QList<Profissional> out;
    while (r->next())
        out << Profissional{r->integer(0), r->text(1)};
    return out;
}

Status definirProfissional(data::Database &db, qint64 servico, qint64 profissional)
{
    // Succeeds even when no service has that code, since the number of rows changed is not
    // checked.
    return db.exec(QStringLiteral("UPDATE Animais_Servicos SET Profi1 = ? WHERE Codigo = ?"), {profissional, servico});
}

Result<std::optional<QString>> nomeProprietario(const data::Database &db, qint64 cliente)
{
    Result<data::Rows> r = db.select(QStringLiteral("SELECT Nome FROM Cliente WHERE Codigo = ?"), {cliente});
    if (!r)
        return r.error();
    // Not found gives an empty optional, which is distinct from a database error.
    if (!r->next())
        return std::optional<QString>();
    return std::optional<QString>(r->text(0));
}

Result<std::optional<QString>> nomeAnimal(const data::Database &db, qint64 animal, qint64 proprietario)
{
    Result<data::Rows> r = db.select(
        QStringLiteral("SELECT Nome_Animal, Cod_Proprietario FROM Animais_Cadastro WHERE Codigo = ?"), {animal});
    if (!r)
        return r.error();
    // An animal of another owner is treated as not found; a proprietario of 0 or less skips that
    // check.
    if (!r->next() || (proprietario > 0 && r->integer(1) != proprietario))
        return std::optional<QString>();
    return std::optional<QString>(r->text(0));
}

QString tagAtendimentos(const QList<ServicoAtendimento> &marcados)
{
    QStringList codigos;
    // Codes are not de-duplicated here: two marked services of attendance 12 give "12,12".
    for (const ServicoAtendimento &s : marcados)
        codigos << QString::number(s.atendimento);
    return codigos.join(QLatin1Char(','));
}

QList<qint64> codigosDaTag(const QString &tag)
{
    QList<qint64> out;
    // Blanks, non-numbers, non-positive values and repeats are dropped, keeping first-seen order:
    // " 12,abc,,12,0,15" gives 12 and 15.
    for (const QString &parte : tag.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = parte.trimmed().toLongLong(&ok);
        if (ok && n > 0 && !out.contains(n))
            out << n;
    }
    return out;
}

} // namespace pdv::orcamentos
