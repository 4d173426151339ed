#pragma once

// The delivery screen's customer data without widgets: finding the
// customer of a phone or a code, the record with its debt and purchase
// history, saving it (a new customer takes the next code) and deleting it
// (refused while it has open receivables). Every value is bound: a phone
// read from the caller-id device is only ever a value.

#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::delivery {

struct FichaCliente {
    qint64 codigo = 0; // 0: new
    bool juridico = false; // Tipo 'J'
    QString nome, cpf, rg, endereco, bairro, cep, fone, contato, observacao;
    qint64 cidade = 0;
    QDate nascimento, cadastro;
    // Read only.
    double credito = 0; // Valor_Credito
    QString classe;
    double pontos = 0;
};

struct LinhaHistorico {
    QString venda, data; // only on a sale's first row
    QString produto;
    double quantidade = 0, unitario = 0, total = 0;
};

inline const QString kNaoExcluir =
    QStringLiteral("Não é Permitido a Exclusão deste Cliente pois possui contas a receber !!!");

// The first customer whose Fone is the phone as shown ("(11)3333-4444").
Result<std::optional<qint64>> clientePorFone(const data::Database &db, const QString &fone);
Result<std::optional<FichaCliente>> lerCliente(const data::Database &db, qint64 codigo);
// "Cidade - UF"; nothing when there is no such city.
Result<std::optional<QString>> nomeCidade(const data::Database &db, qint64 codigo);
// The company's city (Empresa 1), 0 when none.
Result<qint64> cidadeDaEmpresa(const data::Database &db);
// The customer's purchases, newest sale first, cancelled sales left out.
Result<QList<LinhaHistorico>> historicoVendas(const data::Database &db, qint64 codigo);
// The open receivables' sum.
Result<double> Saldo_Devedor_Cliente(const data::Database &db, qint64 codigo);

// Saves the record: a new one (code 0 or not found) gets Data_Cadastro
// from the record (today when empty) and, with code 0, the next code.
// Returns the code and whether it was new.
struct Gravado {
    qint64 codigo = 0;
    bool novo = false;
};
Result<Gravado> gravarCliente(data::Database &db, const FichaCliente &ficha, qint64 operador, const QDate &hoje);

// An open receivable (not paid, or without a payment date) keeps the
// customer from being deleted.
Result<bool> temContasAbertas(const data::Database &db, qint64 codigo);

// Refused (kind Refused, kNaoExcluir) while an open receivable remains;
// else the customer, its guarantors and dependants go in one transaction
// and the deletion is recorded in Registros_Excluidos.
Status excluirCliente(data::Database &db, qint64 codigo);

} // namespace pdv::delivery
