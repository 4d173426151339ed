// The documents a sale settles: the quote, the service order, the pet-care
// attendance (and the products its services used), the exchange, the pump
// fuellings; and the delivery customer.

#include "gravacaotest.h"

using namespace pdv;
using namespace pdv::sale;

namespace {

class GravacaoVinculosTest : public pdv::test::GravacaoTest {};

TEST_P(GravacaoVinculosTest, OrcamentoOsAtendimentoTrocaEAbastecimentos)
{
    cfg.postoCombustivel = true;
    run(QStringLiteral("INSERT INTO Orcamento (Codigo, Venda) VALUES (900, 0), (901, 0)"));
    run(QStringLiteral("INSERT INTO OS (Codigo, Venda, Situacao) VALUES (800, 0, 1)"));
    run(QStringLiteral("INSERT INTO Configuracoes_OS (Situacao_OS_Finalizada) VALUES (4)"));
    run(QStringLiteral("INSERT INTO Troca (Codigo, Finalizada) VALUES (77, 'N')"));
    run(QStringLiteral("INSERT INTO Animais_Servicos (Codigo, Atendimento, Servico, Qtde, Finalizado) VALUES "
                       "(1, 66, 5, 3, 'N'), (2, 66, 6, 1, 'N'), (3, 67, 5, 1, 'N')"));
    run(QStringLiteral("INSERT INTO Animais_Atendimento_Servico_Produto (Atendimento, Servico_Atendimento, Produto,"
                       " Quantidade) VALUES (66, 1, 32, 2), (66, 2, 31, 0.5)"));
    run(QStringLiteral("INSERT INTO Posto_Tanque (Codigo, Estoque) VALUES (2, 1000)"));
    run(QStringLiteral("INSERT INTO Posto_Bomba (Codigo, Tanque) VALUES (1, 2)"));
    const QDateTime quando(hoje(), QTime(9, 15, 42));
    run(QStringLiteral("INSERT INTO Posto_Bomba_Abastecimento (Codigo, Bomba, Data, Litros, Valor, Venda) VALUES "
                       "(1, 1, ?, 20.5, 123, 'N'), (2, 1, ?, 10, 60, 'N')"),
        {quando, quando.addSecs(1)});

    item(20, 1, 8, 66); // a service of attendance 66
    item(10, 20.5, 6); // the fuelling's litres
    VendaParaGravar v = vendaDinheiro(131, 131);
    v.orcamento = 900;
    v.ordemServico = 800;
    v.pagamento.troca = 77;
    v.clienteDelivery = 55;
    v.numeroEntrega = 12;
    v.abastecimentos = {{1, quando, 10}};

    ASSERT_TRUE(gravar(v).ok());

    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Venda FROM Orcamento ORDER BY Codigo")),
              (QStringList{QStringLiteral("900|1245"), QStringLiteral("901|0")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Situacao FROM OS")), QStringList{QStringLiteral("1245|4")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Finalizada, Venda FROM Troca")), QStringList{QStringLiteral("S|1245")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Venda, Finalizado FROM Animais_Servicos ORDER BY Codigo")),
              (QStringList{QStringLiteral("1|1245|S"), QStringLiteral("2|1245|S"), QStringLiteral("3|NULL|N")}));
    // The services' products: 2 x 3 and 0.5 x 1.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Anterior, Qtde FROM Kardex WHERE Produto IN (31, 32)"
                                    " ORDER BY Produto")),
              (QStringList{QStringLiteral("31|40|0.5"), QStringLiteral("32|60|6")}));
    // Only the fuelling sold, matched to the second; its stored litres leave the tank.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Venda FROM Posto_Bomba_Abastecimento ORDER BY Codigo")),
              (QStringList{QStringLiteral("1|S"), QStringLiteral("2|N")}));
    EXPECT_EQ(numero(QStringLiteral("SELECT Estoque FROM Posto_Tanque WHERE Codigo = 2")), 979.5);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Item, Produto, Atendimento, Bomba FROM Venda_Item ORDER BY Item")),
              (QStringList{QStringLiteral("1|20|66|0"), QStringLiteral("2|10|0|1")}));
    // The delivery customer is the sale's customer.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cliente, Cliente_Delivery, Numero_Entrega FROM Venda")),
              QStringList{QStringLiteral("55|55|12")});
}

TEST_P(GravacaoVinculosTest, OsSemSituacaoConfiguradaSoRecebeAVenda)
{
    run(QStringLiteral("INSERT INTO OS (Codigo, Venda, Situacao) VALUES (800, 0, 1)"));
    item(10, 1, 5);
    VendaParaGravar v = vendaDinheiro(5, 5);
    v.ordemServico = 800;
    ASSERT_TRUE(gravar(v).ok());
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Situacao FROM OS")), QStringList{QStringLiteral("1245|1")});
}

PDV_DB_TEST_SUITE(GravacaoVinculosTest);

} // namespace
