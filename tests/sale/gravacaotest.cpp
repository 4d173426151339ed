/*
 * Shared fixture for sale-recording tests, built on the schema fixture. SetUp recreates the work
 * tables named from "CAIXA-01" and "7", opens register 12 on terminal 1, and seeds products, a kit
 * formula and stock. Tests add lines to the work table with item, build a cash payment with
 * vendaDinheiro, tweak cfg and record with gravar, which calls Finalizar_Venda with the fixture's
 * cfg and clock. contar and numero read results back and return -1 after a failed query.
 */
#include "gravacaotest.h"

#include "data/values.h"

namespace pdv::test {

void GravacaoTest::SetUp()
{
    SchemaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    tabelas = shell::nomesTabelasTrabalho(QStringLiteral("CAIXA-01"), QStringLiteral("7"));
    // Recreated on every test so each starts with an empty sale work table.
    ASSERT_TRUE(shell::recriarTabelasTrabalho(db(), tabelas).ok());
    // Opened after the recreation, on the work table just made.
    trabalho = std::make_unique<sale::TabelaVenda>(db(), tabelas.venda);

    // Register 12 of terminal 1 is open.
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, 12, 7, ?)"),
        {QDateTime(hoje(), QTime(8, 0))});
    run(QStringLiteral("UPDATE Configuracoes_PDV SET Ultima_Venda = 244 WHERE Numero_PDV = 1"));
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco_Produto, Preco_Custo) VALUES "
                       "(10, 'ARROZ', 5, 3), (20, 'FEIJAO', 8, 4.5), (30, 'KIT FEIJOADA', 40, 20), "
                       "(31, 'CARNE', 25, 15), (32, 'LINGUICA', 12, 7)"));
    // Product 30 is a kit made of 0.5 of 31 and 2 of 32.
    run(QStringLiteral("INSERT INTO Produto_Formula (Produto, Materia, Qtde) VALUES (30, 31, 0.5), (30, 32, 2)"));
    run(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES "
                       "(1, 10, 100), (1, 20, 50), (1, 30, 9), (1, 31, 40), (1, 32, 60)"));
    cfg.pastaVendas = pasta.path();
    cfg.numeroCaixa = 5;
}

void GravacaoTest::item(qint64 produto, double quantidade, double unitario, qint64 atendimento)
{
    sale::LinhaVenda l;
    l.produto = produto;
    l.nome = QStringLiteral("ITEM %1").arg(produto);
    l.quantidade = quantidade;
    l.unitario = unitario;
    // The line total is quantity times unit price, e.g. 14 x 5 = 70.
    l.total = quantidade * unitario;
    l.precoCusto = 1;
    l.atendimento = atendimento;
    l.vendedor = 3;
    l.listaPreco = 0;
    l.fator = 1;
    l.precoDesconto = unitario;
    ASSERT_TRUE(trabalho->inserir(l).ok());
}

void GravacaoTest::cancelarItem(int n)
{
    ASSERT_TRUE(trabalho->cancelarItem(n).ok());
}

sale::VendaParaGravar GravacaoTest::vendaDinheiro(double total, double pago)
{
    sale::VendaParaGravar v;
    v.terminal = 1;
    v.operador = 7;
    v.vendedor = 3;
    v.tabelaVenda = tabelas.venda;
    v.tipoDocumento = QStringLiteral("M");
    payment::Resultado_Pagamento &p = v.pagamento;
    p.total = total;
    p.vista = total;
    p.aPagar = total;
    p.dinheiro = pago;
    // Change only when cash exceeds the total: 100 paid on 85 gives 15; 20 paid on 70 gives 0.
    p.troco = pago > total ? pago - total : 0;
    p.itens = 1;
    p.volumes = 1;
    p.tipoImpressao = QStringLiteral("M");
    return v;
}

Result<sale::VendaGravada> GravacaoTest::gravar(sale::VendaParaGravar &venda)
{
    return sale::Finalizar_Venda(db(), venda, cfg, clock);
}

qint64 GravacaoTest::contar(const QString &tabela)
{
    auto r = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    // The failure is recorded by EXPECT_TRUE and -1 returned, so the caller's own check fails too.
    return r ? data::integerOf(*r) : -1;
}

double GravacaoTest::numero(const QString &sql, const QVariantList &valores)
{
    auto r = db().scalar(sql, valores);
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    return r ? data::numberOf(*r) : -1;
}

} // namespace pdv::test
