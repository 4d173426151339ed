/*
 * Reads, saves and deletes customer rows for the delivery screen through data::Database. Each
 * lookup returns an empty optional when no row matches and passes any database error up unchanged.
 * gravarCliente and excluirCliente each run in one data::Transaction and return before commit on
 * the first failing step. Both the saved texts and the searched phone go through
 * ui::Trocar_Apostrofo, so a phone saved here is searched in the same form it was stored.
 */
#include "delivery/clientedelivery.h"

#include "data/codes.h"
#include "data/transaction.h"
#include "ui/fields.h"

namespace pdv::delivery {

namespace {
// Turns an invalid date into a NULL of type QDate, so the column gets NULL rather than an invalid
// date value.
QVariant dataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}
} // namespace

// With several customers on one phone, ORDER BY Codigo picks the lowest code.
Result<std::optional<qint64>> clientePorFone(const data::Database &db, const QString &fone)
{
    auto r = db.select(QStringLiteral("SELECT Codigo FROM Cliente WHERE Fone = ? ORDER BY Codigo"),
                       {ui::Trocar_Apostrofo(fone)});
    if (!r)
        return r.error();
    // An empty optional means no match, while an error means the query itself failed, so callers
    // can tell the two apart.
    if (!r->next())
        return std::optional<qint64>();
    return std::optional<qint64>(r->integer(0));
}

Result<std::optional<FichaCliente>> lerCliente(const data::Database &db, qint64 codigo)
{
    auto r = db.select(QStringLiteral("SELECT Codigo, Tipo, Nome, CPF, RG, Endereco, Bairro, Cidade, Cep, Fone,"
                                      " Data_Nasc, Data_Cadastro, Contato_Cliente, Observacao_Endereco,"
                                      " Valor_Credito, Classe, Pontos_Fidelidade FROM Cliente WHERE Codigo = ?"),
                       {codigo});
    if (!r)
        return r.error();
    if (!r->next())
        return std::optional<FichaCliente>();
    FichaCliente f;
    f.codigo = r->integer(0);
    // Any Tipo other than exactly "F", including an empty one, is read as juridical.
    f.juridico = r->text(1) != QLatin1String("F");
    f.nome = r->text(2);
    // A document that does not begin with a digit is not shown.
    const QString cpf = r->text(3);
    // For example "123.456.789-00" is kept, while "-" or an empty column becomes an empty string.
    f.cpf = !cpf.isEmpty() && cpf.at(0).isDigit() ? cpf : QString();
    f.rg = r->text(4);
    f.endereco = r->text(5);
    f.bairro = r->text(6);
    f.cidade = r->integer(7);
    f.cep = r->text(8);
    f.fone = r->text(9);
    // The dates are read by column name, the other fields by position in the SELECT list.
    f.nascimento = r->date(QStringLiteral("Data_Nasc"));
    f.cadastro = r->date(QStringLiteral("Data_Cadastro"));
    f.contato = r->text(12);
    f.observacao = r->text(13);
    f.credito = r->number(14);
    f.classe = r->text(15);
    f.pontos = r->number(16);
    return std::optional<FichaCliente>(f);
}

Result<std::optional<QString>> nomeCidade(const data::Database &db, qint64 codigo)
{
    auto r = db.select(QStringLiteral("SELECT Cidade, Estado FROM Cidade WHERE Codigo = ?"), {codigo});
    if (!r)
        return r.error();
    if (!r->next())
        return std::optional<QString>();
    // City 5 with Cidade "Campinas" and Estado "SP" gives "Campinas - SP".
    return std::optional<QString>(r->text(0) + QStringLiteral(" - ") + r->text(1));
}

Result<qint64> cidadeDaEmpresa(const data::Database &db)
{
    auto v = db.scalar(QStringLiteral("SELECT Cidade FROM Empresa WHERE Codigo = 1"));
    if (!v)
        return v.error();
    // The scalar is converted by data::integerOf; an empty Empresa table and a NULL city are both
    // left to that conversion.
    return data::integerOf(*v);
}

// Builds one row per sale item from the joined sale, item and product tables; a sale counts unless
// Cancelada is 'N' or NULL.
Result<QList<LinhaHistorico>> historicoVendas(const data::Database &db, qint64 codigo)
{
    auto r = db.select(QStringLiteral("SELECT V.Codigo, V.Data, P.Nome, Vi.Quantidade, Vi.Valor_Unitario,"
                                      " Vi.Valor_Total FROM (Venda V INNER JOIN Venda_Item Vi ON Vi.Venda = V.Codigo)"
                                      " INNER JOIN Produto P ON P.Codigo = Vi.Produto"
                                      " WHERE V.Cliente = ? AND (V.Cancelada = 'N' OR V.Cancelada IS NULL)"
                                      " ORDER BY V.Data DESC, V.Codigo DESC, Vi.Item"),
                       {codigo});
    if (!r)
        return r.error();
    QList<LinhaHistorico> linhas;
    // Holds the code of the sale whose number and date were last written; the ORDER BY keeps a
    // sale's items together.
    qint64 anterior = -1;
    while (r->next()) {
        LinhaHistorico l;
        const qint64 venda = r->integer(0);
        // Only a sale's first row carries its number and date. For sales 7 (two items) and then 5,
        // venda reads "7", "", "5".
        if (venda != anterior) {
            l.venda = QString::number(venda);
            l.data = r->date(QStringLiteral("Data")).toString(QStringLiteral("dd/MM/yyyy"));
            anterior = venda;
        }
        l.produto = r->text(2);
        l.quantidade = r->number(3);
        l.unitario = r->number(4);
        l.total = r->number(5);
        linhas << l;
    }
    return linhas;
}

// Sums only rows whose Baixa is 'N'; the value of an empty SUM is whatever data::numberOf makes of
// it.
Result<double> Saldo_Devedor_Cliente(const data::Database &db, qint64 codigo)
{
    auto v = db.scalar(QStringLiteral("SELECT SUM(Valor) FROM Contas_Receber WHERE Codigo_Cliente = ? AND Baixa = 'N'"),
                       {codigo});
    if (!v)
        return v.error();
    return data::numberOf(*v);
}

Result<Gravado> gravarCliente(data::Database &db, const FichaCliente &f, qint64 operador, const QDate &hoje)
{
    // The lock, the code check and the write share this transaction; any early return leaves
    // without commit.
    data::Transaction t(db);
    if (!t.active())
        return t.beginStatus().error();
    if (Status s = t.lock(QStringLiteral("Cliente")); !s)
        return s.error();
    Gravado g{f.codigo, false};
    // A positive code that is not found is inserted under that same code. Zero or a negative code
    // takes the next code from Proximo_Codigo.
    if (g.codigo > 0) {
        Result<bool> existe = db.exists(QStringLiteral("SELECT Codigo FROM Cliente WHERE Codigo = ?"), {g.codigo});
        if (!existe)
            return existe.error();
        g.novo = !*existe;
    } else {
        Result<QString> proximo = data::Proximo_Codigo(db, QStringLiteral("Codigo"), QStringLiteral("Cliente"));
        if (!proximo)
            return proximo.error();
        g.codigo = proximo->toLongLong();
        g.novo = true;
    }
    const auto texto = [](const QString &s) { return ui::Trocar_Apostrofo(s); };
    // The order matches both the INSERT and the UPDATE column lists, and the code is appended last
    // for the final placeholder of each. Usuario gets operador and Data_Carga gets hoje.
    // Data_Cadastro gets the record's own date; without one, a new customer gets hoje and an
    // existing one gets NULL.
    const QVariantList comuns{f.juridico ? QStringLiteral("J") : QStringLiteral("F"),
                              texto(f.nome),
                              texto(f.cpf),
                              texto(f.rg),
                              texto(f.endereco),
                              texto(f.bairro),
                              f.cidade,
                              texto(f.cep),
                              texto(f.fone),
                              dataOuNulo(f.nascimento),
                              operador,
                              hoje,
                              dataOuNulo(f.cadastro.isValid() ? f.cadastro : (g.novo ? hoje : QDate())),
                              texto(f.contato),
                              texto(f.observacao)};
    Status s;
    if (g.novo) {
        // Inativo = 'N' is set only on insert; an update leaves that column as it is.
        s = db.exec(QStringLiteral("INSERT INTO Cliente (Tipo, Nome, CPF, RG, Endereco, Bairro, Cidade, Cep, Fone,"
                                   " Data_Nasc, Usuario, Data_Carga, Data_Cadastro, Contato_Cliente,"
                                   " Observacao_Endereco, Inativo, Codigo)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)"),
                    comuns + QVariantList{g.codigo});
    } else {
        s = db.exec(QStringLiteral("UPDATE Cliente SET Tipo = ?, Nome = ?, CPF = ?, RG = ?, Endereco = ?, Bairro = ?,"
                                   " Cidade = ?, Cep = ?, Fone = ?, Data_Nasc = ?, Usuario = ?, Data_Carga = ?,"
                                   " Data_Cadastro = ?, Contato_Cliente = ?, Observacao_Endereco = ?"
                                   " WHERE Codigo = ?"),
                    comuns + QVariantList{g.codigo});
    }
    if (!s)
        return s.error();
    // The code and the new flag reach the caller only after the commit succeeds.
    if (Status c = t.commit(); !c)
        return c.error();
    return g;
}

// This test is wider than Saldo_Devedor_Cliente: a row whose Baixa is not 'N' but has no
// Data_Baixa still counts as open here, although the debt sum leaves it out.
Result<bool> temContasAbertas(const data::Database &db, qint64 codigo)
{
    return db.exists(QStringLiteral("SELECT Codigo FROM Contas_Receber WHERE Codigo_Cliente = ?"
                                    " AND (Baixa = 'N' OR Data_Baixa IS NULL)"),
                     {codigo});
}

Status excluirCliente(data::Database &db, qint64 codigo)
{
    data::Transaction t(db);
    if (!t.active())
        return t.beginStatus();
    // The check runs inside the same transaction as the deletes, before any of them.
    Result<bool> aberta = temContasAbertas(db, codigo);
    if (!aberta)
        return aberta.error();
    if (*aberta)
        return Error{kNaoExcluir, Error::Kind::Refused, 0};
    // Deletes in this order: the customer, its Avalista rows, its Dependentes rows, then records
    // the deletion. The first failing statement returns its status without commit.
    for (const char *sql : {"DELETE FROM Cliente WHERE Codigo = ?", "DELETE FROM Avalista WHERE Codigo_Cliente = ?",
                            "DELETE FROM Dependentes WHERE Cliente = ?",
                            "INSERT INTO Registros_Excluidos (Tabela, Codigo) VALUES ('Cliente', ?)"}) {
        if (Status s = db.exec(QLatin1String(sql), {codigo}); !s)
            return s;
    }
    return t.commit();
}

} // namespace pdv::delivery
