#pragma once

// The figures of a receivables collection (the screen "Recebimento de
// Cliente", C_Recebi) without widgets: the customer's open receivables with
// the interest of the days they are late, which of them are being paid, and
// the fields the operator sees below the grid. The screen copies its fields
// in and out around each action and shows what this holds.

#include "data/database.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::contas {

// The back office's interest settings (Configuracoes_Vevizeruda).
struct ParametrosJuros {
    double carencia = 0; // grace days (Carencia)
    double taxaDiaria = 0; // percent a day: Sum(Juros) / 30
};

// A missing row, table or column, or a value that is not a number, counts
// as 0: a shop that never set interest charges none.
ParametrosJuros lerParametrosJuros(const data::Database &db);

// One open receivable as the grid shows it.
struct ContaAberta {
    qint64 codigo = 0;
    qint64 cliente = 0;
    QString venda; // Numero_Documento, else N_Doc_Merc
    QDate emissao;
    QDate vencimento;
    double valor = 0;
    qint64 parcela = 0;
    int dias = 0; // days from the due date to today (0 or less: not due)
    bool carencia = false; // late, but within the grace days: no interest
    double juros = 0; // to the centavo
    bool marcada = false;

    bool atrasada() const { return dias > 0; }
    double aPagar() const; // Valor + Juros as shown
    QString textoJuros() const; // blank when not late
    QString atraso() const; // "NÃO", "10 dias", "3 dias (Carência)"
    qint64 codigoVenda() const; // the sale that made it, 0 when none
};

// The interest of a receivable on `hoje`: past the grace days, the daily
// rate times every day since the due date, on its value.
void calcularJuros(ContaAberta &conta, const QDate &hoje, const ParametrosJuros &p);

// The customer's receivables not settled, by due date, with their interest.
Result<QList<ContaAberta>> contasAbertas(const data::Database &db, qint64 cliente, const QDate &hoje,
                                         const ParametrosJuros &p);

// The customer's name and preferred payment day; nullopt when unknown.
struct ClienteCobranca {
    qint64 codigo = 0;
    QString nome;
    qint64 diaPagamento = 0;
};
Result<std::optional<ClienteCobranca>> lerClienteCobranca(const data::Database &db, qint64 cliente);

// The customer a receivable belongs to; nullopt when there is no such code.
Result<std::optional<qint64>> clienteDaConta(const data::Database &db, qint64 conta);

// The grid and the fields below it.
class Cobranca {
public:
    void carregar(QList<ContaAberta> contas, bool marcarTodas);
    void limpar();
    const QList<ContaAberta> &contas() const { return m_contas; }
    QList<ContaAberta> marcadas() const;

    // Space on a row: its mark toggled.
    void alternar(int linha);
    // The row of this code toggled; false when the grid has none.
    bool alternarCodigo(qint64 codigo);
    // F6: with nothing to pay every row is marked, otherwise none.
    void marcarOuDesmarcarTodas();
    // F7: the rows issued on or before the date marked, the others not.
    void marcarEmitidasAte(const QDate &data);

    double debitoTotal() const; // "Débito Total": every row's value and interest
    double valorASerPago() const { return m_debito; } // txtDebito
    double juros() const { return m_juros; } // txtJuros
    double acrescimo() const { return m_acrescimo; } // txtAcrescimo
    double aPagar() const; // txtTotal
    double valorPago() const { return m_pago; } // txtPago
    double residuo() const; // txtResiduo

    // The operator's own figures: a new interest or surcharge puts the new
    // total into "Valor Pago". Negative values read as 0.
    void definirJuros(double valor);
    void definirAcrescimo(double valor);
    void definirValorPago(double valor);

private:
    // Valor_Pago: the marked rows summed into the fields.
    void somarMarcadas();

    QList<ContaAberta> m_contas;
    double m_debito = 0;
    double m_juros = 0;
    double m_acrescimo = 0;
    double m_pago = 0;
};

} // namespace pdv::contas
