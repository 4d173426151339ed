#pragma once

// A database of its own for one benchmark: a SQLite file in a temporary
// folder, or a schema on the PostgreSQL server PDV_TEST_PG names (dropped
// when the benchmark ends), with the program's whole schema.

#include "data/database.h"
#include "data/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace pdv::bench {

struct BancoBench {
    QTemporaryDir dir;
    data::DbConfig config;
    std::unique_ptr<data::Database> db;

    ~BancoBench()
    {
        db.reset();
        if (config.engine != data::Engine::PostgreSQL)
            return;
        data::DbConfig plain = config;
        plain.schema.clear();
        if (auto admin = data::Database::open(plain)) {
            (void)(*admin)->exec(QStringLiteral("SET client_min_messages TO warning"));
            (void)(*admin)->exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + config.schema + QStringLiteral(" CASCADE"));
        }
    }
};

inline void exigir(const Status &s)
{
    if (!s)
        qFatal("%s", qPrintable(s.message()));
}

// A new database with the schema; null on PostgreSQL without PDV_TEST_PG.
// `nome` tells the benchmark's schemas apart.
inline std::unique_ptr<BancoBench> novoBanco(data::Engine engine, const QString &nome)
{
    auto b = std::make_unique<BancoBench>();
    if (engine == data::Engine::PostgreSQL) {
        const QString pg = qEnvironmentVariable("PDV_TEST_PG");
        if (pg.isEmpty())
            return nullptr;
        b->config = data::DbConfig::fromLocation(pg);
        b->config.schema = QStringLiteral("bench_%1_%2").arg(nome).arg(QCoreApplication::applicationPid());
    } else {
        b->config = data::DbConfig::fromLocation(b->dir.filePath(QStringLiteral("bench.db")));
    }
    auto opened = data::Database::open(b->config, data::Database::OpenMode::Create);
    if (!opened)
        qFatal("%s", qPrintable(opened.message()));
    b->db = std::move(opened).value();
    if (auto s = data::createSchema(*b->db, 1); !s)
        qFatal("%s", qPrintable(s.message()));
    return b;
}

// `itens` products with stock and the sale's work table `tabela` holding
// one of each (product n at 2,50 * n): a sale ready for Finalizar_Venda.
inline void vendaDeDezItens(data::Database &db, const QString &tabela, int itens)
{
    exigir(db.exec(
        QStringLiteral(
            "CREATE TABLE %1 (Item REAL, Produto REAL, Nome TEXT, Quantidade REAL, Unitario REAL, Total REAL,"
            " Cancelado TEXT, Preco_Custo REAL, Unidade TEXT, Taxa_Tributaria TEXT, Comissao REAL, Atendimento REAL,"
            " Vendedor REAL, Observacao TEXT, Cliente REAL, Lista_Preco REAL, Fator REAL, Preco_Desconto REAL,"
            " Numero_Entrega REAL)")
            .arg(tabela)));
    for (int i = 1; i <= itens; ++i) {
        exigir(db.exec(
            QStringLiteral("INSERT INTO Produto (Codigo, Nome, Preco_Produto, Preco_Custo) VALUES (?, ?, ?, ?)"),
            {i, QStringLiteral("PRODUTO %1").arg(i), 2.5 * i, 1.5 * i}));
        exigir(db.exec(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, ?, 1000000)"), {i}));
        exigir(
            db.exec(QStringLiteral("INSERT INTO %1 (Item, Produto, Nome, Quantidade, Unitario, Total, Cancelado,"
                                   " Preco_Custo, Comissao, Atendimento, Vendedor, Lista_Preco, Fator, Preco_Desconto)"
                                   " VALUES (?, ?, ?, 1, ?, ?, 'N', ?, 0, 0, 1, 999999, 1, ?)")
                        .arg(tabela),
                    {i, i, QStringLiteral("PRODUTO %1").arg(i), 2.5 * i, 2.5 * i, 1.5 * i, 2.5 * i}));
    }
}

} // namespace pdv::bench
