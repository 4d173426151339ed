// The goods of the sale: its items (Venda_Item), the stock they take
// (Kardex and Estoque; a product made by a formula takes its components),
// the pet-care attendances they settle and the pump fuellings they sold.

#include "sale/gravacaointerna.h"
#include "ui/fields.h"

namespace pdv::sale::detail {

namespace {

const QString kAtendimentoPago =
    QStringLiteral("O atendimento %1 já foi pago em outra venda. A venda não foi gravada.");
const QString kAbastecimentoVendido =
    QStringLiteral("O abastecimento da bomba %1 de %2 não existe ou já foi vendido. A venda não foi gravada.");

struct Item {
    qint64 produto = 0;
    double quantidade = 0;
    double unitario = 0;
    double total = 0;
    double custo = 0;
    double comissao = 0;
    qint64 atendimento = 0;
    qint64 vendedor = 0;
    qint64 listaPreco = 0;
    double precoProduto = 0;
    double fator = 0;
    QString observacao;
    double precoDesconto = 0;
};

struct Componente {
    qint64 materia = 0;
    double qtde = 0;
};

const QString kKardex =
    QStringLiteral("INSERT INTO Kardex (Produto, Deposito, Anterior, Qtde, Tipo, Data, Origem, Tela)"
                   " VALUES (?, ?, ?, ?, 'S', ?, '2', 'Venda')");
constexpr int kPosicaoAnterior = 2;
const QString kEstoque = QStringLiteral("UPDATE Estoque SET Qtde = Qtde - ? WHERE Produto = ? AND Deposito = 1");

} // namespace

// On PostgreSQL the stock rows read are locked until the commit, all at once
// and in product order: the previous stock each Kardex row records is then
// the real one while other terminals sell the same products, and two sales
// of the same products in another order never wait on each other in a
// circle. (SQLite has one writer at a time.)
QString Gravacao::travarEstoque() const
{
    return m_db.isPostgres() ? QStringLiteral(" ORDER BY Produto FOR UPDATE") : QString();
}

Status Gravacao::carregarEstoque(const QString &filtroProdutos)
{
    auto r = m_db.select(
        QStringLiteral("SELECT Produto, Qtde FROM Estoque WHERE Deposito = 1 AND Produto IN (%1)").arg(filtroProdutos)
        + travarEstoque());
    if (!r)
        return r.error();
    while (r->next()) {
        const qint64 produto = r->integer(0);
        if (!m_estoque.contains(produto))
            m_estoque.insert(produto, r->number(1));
    }
    return success();
}

Result<double> Gravacao::estoqueAnterior(qint64 produto)
{
    if (!m_estoqueLido.contains(produto)) {
        auto r = m_db.select(
            QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = ? AND Deposito = 1") + travarEstoque(), {produto});
        if (!r)
            return r.error();
        if (r->next())
            m_estoque.insert(produto, r->number(0));
        m_estoqueLido.insert(produto);
    }
    return m_estoque.value(produto, 0);
}

Status Gravacao::baixarEstoque(qint64 produto, double quantidade, bool doProduto)
{
    Result<double> anterior = estoqueAnterior(produto);
    if (!anterior)
        return anterior.error();
    const QVariantList kardex{produto, 1, *anterior, quantidade, m_agora};
    data::Journal::Holes buracos;
    if (doProduto)
        buracos.insert(kPosicaoAnterior, kBuracoAnterior);
    if (Status s = executar(kKardex, kardex, buracos); !s)
        return s;

    // In router mode the back-office moves the sold product's stock when it
    // replays the journal; a component's stock moves here as well.
    const QVariantList estoque{quantidade, produto};
    if (doProduto && roteador())
        return executarOuJournal(kEstoque, estoque);
    if (Status s = executar(kEstoque, estoque); !s)
        return s;
    if (m_estoque.contains(produto))
        m_estoque[produto] -= quantidade;
    return success();
}

Status Gravacao::gravarItens()
{
    const QString t = m_venda.tabelaVenda;
    // Items whose product is not (or no longer) registered are recorded all
    // the same: the miscellaneous item 999999, text imports, products the
    // back-office deleted. Their cost stays the one rung up.
    auto linhas = m_db.select(
        QStringLiteral(
            "SELECT T.Produto, T.Quantidade, T.Unitario, T.Total,"
            " COALESCE((SELECT MAX(P.Preco_Custo) FROM Produto P WHERE P.Codigo = T.Produto), T.Preco_Custo),"
            " T.Comissao, T.Atendimento, T.Vendedor, T.Lista_Preco,"
            " (SELECT MAX(P.Preco_Produto) FROM Produto P WHERE P.Codigo = T.Produto),"
            " T.Fator, T.Observacao, T.Preco_Desconto"
            " FROM %1 T WHERE T.Cancelado = 'N' ORDER BY T.Item")
            .arg(t));
    if (!linhas)
        return linhas.error();
    QList<Item> itens;
    while (linhas->next()) {
        Item i;
        i.produto = linhas->integer(0);
        i.quantidade = linhas->number(1);
        i.unitario = linhas->number(2);
        i.total = linhas->number(3);
        i.custo = linhas->number(4);
        i.comissao = linhas->number(5);
        i.atendimento = linhas->integer(6);
        i.vendedor = linhas->integer(7);
        i.listaPreco = linhas->integer(8);
        i.precoProduto = linhas->number(9);
        i.fator = linhas->number(10);
        i.observacao = linhas->text(11);
        i.precoDesconto = linhas->number(12);
        itens << i;
    }
    if (itens.isEmpty())
        return success();

    // Formulas and stock of every product (and component) in two reads.
    const QString vivos = QStringLiteral("SELECT Produto FROM %1 WHERE Cancelado = 'N'").arg(t);
    QHash<qint64, QList<Componente>> formulas;
    {
        auto f = m_db.select(QStringLiteral("SELECT Produto, Materia, Qtde FROM Produto_Formula WHERE Produto IN (%1)"
                                            " ORDER BY Produto, Materia")
                                 .arg(vivos));
        if (!f)
            return f.error();
        while (f->next())
            formulas[f->integer(0)] << Componente{f->integer(1), f->number(2)};
    }
    if (Status s =
            carregarEstoque(vivos + QStringLiteral(" UNION SELECT Materia FROM Produto_Formula WHERE Produto IN (")
                            + vivos + QLatin1Char(')'));
        !s)
        return s;
    for (const Item &i : itens) {
        m_estoqueLido.insert(i.produto);
        for (const Componente &c : formulas.value(i.produto))
            m_estoqueLido.insert(c.materia);
    }

    // A fuel item carries the pump of the fuelling it came from.
    QList<AbastecimentoVendido> bombas = m_venda.abastecimentos;
    const auto bombaDe = [&bombas](qint64 produto) -> qint64 {
        for (int k = 0; k < bombas.size(); ++k) {
            if (bombas.at(k).produto == produto) {
                const qint64 b = bombas.at(k).bomba;
                bombas.removeAt(k);
                return b;
            }
        }
        return 0;
    };

    QList<qint64> atendimentos;
    int numero = 0;
    for (const Item &i : itens) {
        ++numero; // cancelled rows leave no gap
        const QVariantList v{codigo(),
                             numero,
                             i.produto,
                             i.quantidade,
                             i.unitario,
                             i.total,
                             i.custo,
                             i.comissao,
                             i.atendimento,
                             i.vendedor,
                             bombaDe(i.produto),
                             i.listaPreco == 0 ? 999999 : i.listaPreco,
                             i.precoProduto,
                             i.fator,
                             ui::Trocar_Apostrofo(i.observacao),
                             i.precoDesconto};
        if (Status s =
                executar(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario,"
                                        " Valor_Total, Valor_Custo, Comissao, Cancelado, Atendimento, Vendedor,"
                                        " Bomba, Lista_Preco, Valor_Venda, Fator, Observacao, Preco_Desconto)"
                                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?)"),
                         v);
            !s)
            return s;
        if (i.atendimento > 0 && !atendimentos.contains(i.atendimento))
            atendimentos << i.atendimento;

        const QList<Componente> componentes = formulas.value(i.produto);
        if (componentes.isEmpty()) {
            if (Status s = baixarEstoque(i.produto, i.quantidade, true); !s)
                return s;
            continue;
        }
        for (const Componente &c : componentes) {
            if (Status s = baixarEstoque(c.materia, c.qtde * i.quantidade, false); !s)
                return s;
        }
    }

    // An attendance is paid once: another terminal's sale of it since it
    // was brought in refuses this one whole. (In router mode the back
    // office holds the attendances and replays the journal.)
    const QString sql = QStringLiteral("UPDATE Animais_Servicos SET Venda = ?, Finalizado = 'S'"
                                       " WHERE Atendimento = ? AND (Venda IS NULL OR Venda = 0)");
    for (qint64 a : atendimentos) {
        if (roteador()) {
            if (Status s = executar(sql, {codigo(), a}); !s)
                return s;
            continue;
        }
        Result<int> pagos = m_db.execCount(sql, {codigo(), a});
        if (!pagos)
            return pagos.error();
        if (*pagos == 0)
            return Error::of(kAtendimentoPago.arg(a), Error::Kind::Conflict);
    }
    return success();
}

// The products the attendances' services used go out of stock with the
// sale that settled them.
Status Gravacao::gravarProdutosAtendimento()
{
    auto lista =
        m_db.select(QStringLiteral("SELECT DISTINCT Atendimento FROM %1 WHERE Cancelado = 'N' AND Atendimento > 0")
                        .arg(m_venda.tabelaVenda));
    if (!lista)
        return lista.error();
    QList<qint64> atendimentos;
    while (lista->next())
        atendimentos << lista->integer(0);
    for (qint64 a : atendimentos) {
        auto usados = m_db.select(QStringLiteral("SELECT P.Produto, P.Quantidade, S.Qtde FROM"
                                                 " Animais_Atendimento_Servico_Produto P INNER JOIN Animais_Servicos S"
                                                 " ON S.Codigo = P.Servico_Atendimento WHERE P.Atendimento = ?"),
                                  {a});
        if (!usados)
            return usados.error();
        QList<QPair<qint64, double>> saidas;
        while (usados->next())
            saidas << qMakePair(usados->integer(0), usados->number(1) * usados->number(2));
        for (const auto &[produto, quantidade] : saidas) {
            if (Status s = baixarEstoque(produto, quantidade, true); !s)
                return s;
        }
    }
    return success();
}

// The fuellings sold are marked, matched by pump and exact time, and their
// stored litres leave the pump's tank.
Status Gravacao::gravarAbastecimentos()
{
    if (!m_cfg.postoCombustivel)
        return success();
    for (const AbastecimentoVendido &a : m_venda.abastecimentos) {
        // Sold once only: another terminal may have sold it meanwhile.
        if (Status s = gastarUmaVez(
                QStringLiteral("UPDATE Posto_Bomba_Abastecimento SET Venda = 'S'"
                               " WHERE Bomba = ? AND Data = ? AND (Venda IS NULL OR Venda <> 'S')"),
                {a.bomba, a.data},
                kAbastecimentoVendido.arg(a.bomba).arg(a.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))), true);
            !s)
            return s;
        auto tanque = m_db.select(QStringLiteral("SELECT B.Tanque, A.Litros FROM Posto_Bomba B INNER JOIN"
                                                 " Posto_Bomba_Abastecimento A ON A.Bomba = B.Codigo"
                                                 " WHERE B.Codigo = ? AND A.Data = ?"),
                                  {a.bomba, a.data});
        if (!tanque)
            return tanque.error();
        if (!tanque->next())
            continue;
        const qint64 codigoTanque = tanque->integer(0);
        const double litros = tanque->number(1);
        if (Status s = executar(QStringLiteral("UPDATE Posto_Tanque SET Estoque = Estoque - ? WHERE Codigo = ?"),
                                {litros, codigoTanque});
            !s)
            return s;
    }
    return success();
}

} // namespace pdv::sale::detail
