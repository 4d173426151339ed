/*
 * Builds a customer's record as a map from the window's label names to display text, from one
 * query that joins the customer with its city and agreement. It also finds the customer's photo in
 * a folder. rotulosCadastro and lerCadastroCliente cover the same labels in the same order,
 * lblCodigo, then kTextos, then the formatted ones, so the window can walk the list and look each
 * label up in the map.
 */
#include "reports/cadastrocliente.h"

#include "ui/fields.h"

#include <QDir>

namespace pdv::reports {

namespace {

// Label, column of the query. Columns read as they are; the few formatted
// ones are handled below.
const QList<std::pair<QString, QString>> kTextos = {
    {QStringLiteral("lblNome"), QStringLiteral("Nome")},
    {QStringLiteral("lblEndereco"), QStringLiteral("Endereco")},
    {QStringLiteral("lblBairro"), QStringLiteral("Bairro")},
    {QStringLiteral("lblCidade"), QStringLiteral("Cidade_Descri")},
    {QStringLiteral("lblEstado"), QStringLiteral("Estado")},
    {QStringLiteral("lblCEP"), QStringLiteral("CEP")},
    {QStringLiteral("lblTelefone"), QStringLiteral("Fone")},
    {QStringLiteral("lblRG"), QStringLiteral("RG")},
    {QStringLiteral("lblCPF"), QStringLiteral("CPF")},
    {QStringLiteral("lblFantasia"), QStringLiteral("Nome_Fantasia")},
    {QStringLiteral("lblConvenio"), QStringLiteral("Nome_Convenio")},
    {QStringLiteral("lblPai"), QStringLiteral("Pai")},
    {QStringLiteral("lblMae"), QStringLiteral("Mae")},
    {QStringLiteral("lblConjuge"), QStringLiteral("Conjuge")},
    {QStringLiteral("lblNaturalidade"), QStringLiteral("Naturalidade")},
    {QStringLiteral("lblEMail"), QStringLiteral("EMail")},
    {QStringLiteral("lblLocalTrab"), QStringLiteral("Local_Trabalho")},
    {QStringLiteral("lblFoneTrab"), QStringLiteral("Fone_Trabalho")},
    {QStringLiteral("LblReferencia0"), QStringLiteral("Referencia1")},
    {QStringLiteral("LblReferencia1"), QStringLiteral("Referencia2")},
    {QStringLiteral("LblReferencia2"), QStringLiteral("Referencia3")},
    {QStringLiteral("lblObs"), QStringLiteral("Obs")},
};

// A date that dateOf cannot make valid gives "". Otherwise it is shown as day/month/year, e.g. 5
// March 1980 shows 05/03/1980.
QString dataTexto(const data::Rows &r, const QString &coluna)
{
    const QDate d = data::dateOf(r.value(coluna));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Null shows "" rather than 0; any other value is formatted with 2 decimals, so a zero income
// still shows.
QString dinheiro(const data::Rows &r, const QString &coluna)
{
    const QVariant v = r.value(coluna);
    return v.isNull() ? QString() : ui::Formatar_Numero(data::numberOf(v), 2);
}

} // namespace

QStringList rotulosCadastro()
{
    QStringList nomes{QStringLiteral("lblCodigo")};
    for (const auto &[rotulo, coluna] : kTextos)
        nomes << rotulo;
    nomes << QStringLiteral("lblDataNasc") << QStringLiteral("lblDataAdm") << QStringLiteral("lblRenda")
          << QStringLiteral("LBLLimiteCredito") << QStringLiteral("lblInativo");
    return nomes;
}

Result<std::optional<CadastroCliente>> lerCadastroCliente(const data::Database &db, qint64 cliente)
{
    // The LEFT JOINs keep a customer whose city or agreement is missing; those columns then come
    // back Null.
    auto r = db.select(QStringLiteral("SELECT C.*, CI.Cidade AS Cidade_Descri, CI.Estado AS Estado, "
                                      "Co.Descricao AS Nome_Convenio FROM Cliente C "
                                      "LEFT JOIN Cidade CI ON C.Cidade = CI.Codigo "
                                      "LEFT JOIN Convenio Co ON Co.Codigo = C.Convenio WHERE C.Codigo = ?"),
                       {cliente});
    if (!r)
        return r.error();
    // No row means no such customer. That is a success holding nullopt, which is distinct from a
    // query error.
    if (!r->next())
        return std::optional<CadastroCliente>();
    CadastroCliente c;
    c.codigo = r->integer(QStringLiteral("Codigo"));
    // The code is zero-padded to six digits, e.g. 42 shows 000042.
    c.rotulos.insert(QStringLiteral("lblCodigo"), QStringLiteral("%1").arg(c.codigo, 6, 10, QLatin1Char('0')));
    for (const auto &[rotulo, coluna] : kTextos)
        c.rotulos.insert(rotulo, r->text(coluna));
    c.rotulos.insert(QStringLiteral("lblDataNasc"), dataTexto(*r, QStringLiteral("Data_Nasc")));
    c.rotulos.insert(QStringLiteral("lblDataAdm"), dataTexto(*r, QStringLiteral("Data_Admissao")));
    c.rotulos.insert(QStringLiteral("lblRenda"), dinheiro(*r, QStringLiteral("Renda")));
    c.rotulos.insert(QStringLiteral("LBLLimiteCredito"), dinheiro(*r, QStringLiteral("Limite_Credito")));
    // The label is "Sim" only for "S" in either case, ignoring surrounding spaces; any other value
    // shows "Não".
    c.rotulos.insert(QStringLiteral("lblInativo"),
                     r->text(QStringLiteral("Inativo")).trimmed().toUpper() == QLatin1String("S")
                         ? QStringLiteral("Sim")
                         : QStringLiteral("Não"));
    return std::optional<CadastroCliente>(c);
}

QString fotoCliente(const QString &pasta, qint64 cliente)
{
    // A blank folder or a non-positive code means no photo, without touching the disk.
    if (pasta.trimmed().isEmpty() || cliente <= 0)
        return {};
    const QDir dir(pasta);
    // The pattern needs a dot right after the code, so for customer 12 the file 120.jpg is not
    // taken. Sorting by name makes the chosen match predictable.
    const QStringList arquivos =
        dir.entryList({QString::number(cliente) + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    return arquivos.isEmpty() ? QString() : dir.filePath(arquivos.first());
}

} // namespace pdv::reports
