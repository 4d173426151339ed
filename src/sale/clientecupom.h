#pragma once

// The customer named on a sale: the coupon customer (looked up, added or
// updated in Cliente) and the differentiated-sale customer (looked up with
// the debt and credit limit). No widgets and no messages: the dialogs in
// clientecupomdialog.h and clientediferenciadodialog.h decide what to show.

#include "data/database.h"
#include "data/dbconfig.h"

#include <QString>

#include <optional>

namespace pdv::sale {

// What the coupon customer window holds.
struct DadosClienteCupom {
    qint64 codigo = 0;
    QString cpf; // CPF or CNPJ as typed (punctuated once validated)
    bool cnpj = false; // the CNPJ option (Tipo 'J'); CPF otherwise
    QString nome;
    QString endereco;
    QString fone;

    bool vazio() const
    {
        return codigo == 0 && cpf.isEmpty() && nome.isEmpty() && endereco.isEmpty() && fone.isEmpty();
    }
};

// A customer record as the coupon window shows it.
struct ClienteRegistro {
    qint64 codigo = 0;
    QString nome;
    QString cpf;
    QString endereco;
    QString fone;
};

// The customer with that code on the connection; nullopt when none.
Result<std::optional<ClienteRegistro>> buscarClienteCupom(const data::Database &db, qint64 codigo);

// Where a coupon customer is saved: the terminal's database, or with
// Roteador other than "N" the back office's; with Roteador "S" the same
// statement runs again on the terminal's database.
class ClienteCupomService {
public:
    ClienteCupomService(data::Database &terminal, data::DbConfig servidor, QString roteador);

    struct Gravacao {
        enum Estado { Gravado, SemServidor, Erro };
        Estado estado = Erro;
        qint64 codigo = 0; // the customer's code (a new one for a new customer)
        QString erro;
    };

    // Updates the customer with the code, or adds a new one with the next
    // free code (never a reserved one) when the code is 0. Texts are stored
    // with the program's apostrophe rule; every value is bound.
    Gravacao gravar(const DadosClienteCupom &dados);

    static inline const QString kSemServidor =
        QStringLiteral("Erro ao abrir o banco de dados do servidor. AVISO: Os dados NÃO serão gravados !");

private:
    // A new customer (`novo`) takes `codigo`, or the next free code when 0.
    Result<qint64> gravarEm(data::Database &db, const DadosClienteCupom &dados, qint64 codigo, bool novo);

    data::Database &m_terminal;
    data::DbConfig m_servidor;
    QString m_roteador;
};

// The differentiated-sale customer.
struct ClienteDiferenciado {
    qint64 codigo = 0;
    QString nome;
    QString endereco;
    QString fone;
    bool inativo = false;
    double saldoDevedor = 0; // the record's own column
    double limiteCredito = 0;
    bool venderPrecoCusto = false;
};

Result<std::optional<ClienteDiferenciado>> buscarClienteDiferenciado(const data::Database &db, qint64 codigo);

// What the customer owes: on a terminal with Roteador other than "N" the
// record's Saldo_Devedor, otherwise the open receivables.
Result<double> debitoClienteDiferenciado(const data::Database &db, const ClienteDiferenciado &cliente,
                                         const QString &roteador);

// A typed code read strictly: digits only (blanks around allowed), else 0.
qint64 codigoDigitado(const QString &texto);

} // namespace pdv::sale
