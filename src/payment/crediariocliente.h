#pragma once

// What the credit window reads about a customer before selling on credit:
// the customer row, the debt, the last purchase, the oldest open
// receivable, the vehicles, and the customer's own password. Reads only;
// every value bound.

#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::payment {

struct ClienteCrediario {
    qint64 codigo = 0;
    QString nome;
    QString classe;
    QString informativo;
    double credito = 0; // Valor_Credito: stored credit (0 when not a number)
    double saldoDevedor = 0; // Saldo_Devedor kept on the row
    bool inativo = false; // Inativo "S"
    bool bloqueado = false; // Bloquear_Crediario "S", any case
    bool temSenha = false; // Senha neither Null nor empty
    double descontoVenda = 0; // Desconto_Venda (percent)
    double limiteCredito = 0;
    qint64 condicaoPagamento = 0; // the customer's usual plan
};

Result<std::optional<ClienteCrediario>> lerClienteCrediario(const data::Database &db, qint64 codigo);

// The customer's debt: with Roteador other than "N" the debt kept on the
// customer row (the back office keeps it there); with "N" the sum of the
// open receivables of this database (Baixa 'N' or Null).
Result<double> debitoCliente(const data::Database &db, const ClienteCrediario &cliente, const QString &roteador);

// The date of the customer's last sale (invalid when none).
Result<QDate> ultimaCompra(const data::Database &db, qint64 cliente);

// The due date of the customer's oldest open receivable (invalid when none).
Result<QDate> vencimentoMaisAntigo(const data::Database &db, qint64 cliente);

// Configuracoes_Vevizeruda.Bloquear_Dias_Atraso: how many days overdue
// block credit sales; a missing table, column, row or value gives 0.
int diasBloqueioAtraso(const data::Database &db);

// Whole days from `data` to `hoje`; 0 when `data` is not a date.
int diasDesde(const QDate &data, const QDate &hoje);

// The customer's debt plus what is to pay goes over a limit above 0.
bool ultrapassaLimite(double limite, double debito, double aPagar);

struct VeiculoCliente {
    qint64 codigo = 0;
    QString identificacao1;
    QString identificacao2;
    bool operator==(const VeiculoCliente &) const = default;
};
Result<QList<VeiculoCliente>> veiculosCliente(const data::Database &db, qint64 cliente);

// Whether the typed password is the customer's: the stored one is a hash
// (as the operators' are), compared with data::verifyPassword.
Result<bool> senhaClienteConfere(const data::Database &db, qint64 cliente, const QString &digitada);

// A message of a failed server connection without anything secret in it.
QString semSegredo(const QString &mensagem, const QString &senha);

} // namespace pdv::payment
