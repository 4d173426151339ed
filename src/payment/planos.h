#pragma once

// Payment plans (Forma_Pagamento with one Forma_Pagamento_Dias row per
// installment, grouped by Categoria_Pagamento) and the plan grid of the
// payment screen in its two layouts. The grid only shows plans: choosing a
// row applies its percentages to the screen (see Pagto2).

#include "data/database.h"
#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pdv::payment {

struct DiaPlano {
    int dias = 0; // after the sale; 0 = the down payment ("Entrada")
    double porcentagem = 0; // share of the total
};

struct Plano {
    qint64 codigo = 0;
    QString descricao;
    int tipo = 0; // 0 none, 1 surcharge, 2 discount, 3 interest per installment
    double valor = 0; // the percentage of that adjustment
    QList<DiaPlano> dias; // in ascending Dias

    // A single immediate payment: the first row is 0 days and 100 %.
    bool avistaUnico() const;
};

struct CategoriaPlanos {
    qint64 codigo = 0;
    QString descricao;
    QList<Plano> planos;
};

// Every category in ascending Codigo with its plans (plans without any
// Forma_Pagamento_Dias row are not offered).
Result<QList<CategoriaPlanos>> lerPlanos(const data::Database &db);

// The installment rows of one plan, in ascending Dias.
Result<QList<DiaPlano>> lerDiasPlano(const data::Database &db, qint64 plano);

// The grid's columns: the plan code (hidden), the description, the count
// ("1 + 2"), the discount and surcharge percentages, then the installments.
inline constexpr int kColCodigo = 0;
inline constexpr int kColDescricao = 1;
inline constexpr int kColParcelas = 2;
inline constexpr int kColDesconto = 3;
inline constexpr int kColAcrescimo = 4;
inline constexpr int kColEntrada = 5;

struct LinhaGrade {
    qint64 codigo = 0; // 0 on a category heading
    bool cabecalho = false;
    QStringList celulas; // one text per column ("" = empty cell)
};

struct GradePlanos {
    QStringList titulos;
    QList<int> larguras; // twips
    QList<LinhaGrade> linhas;
    int modelo = 1;

    // The row of a plan code, -1 when none.
    int linhaDoPlano(qint64 codigo) const;
};

struct OpcoesGrade {
    int modelo = 1; // ModeloImp: 1 per-installment columns, 2 value per installment and total
    double totalVenda = 0;
    bool modoVista = false; // the cash-price mode: no category headings
    double descontoAVista = 0; // Desconto_A_Vista
};

// Preencher_Pgto (model 1) and Preencher_Pgto2 (model 2).
GradePlanos montarGrade(const QList<CategoriaPlanos> &categorias, const OpcoesGrade &opcoes);

// Column 2's text for a single immediate payment.
inline const QString kAVistaUnico = QStringLiteral("1 + 0");

} // namespace pdv::payment
