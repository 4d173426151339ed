#pragma once

// Money put into or taken out of an open register (withdrawals, supplies,
// a bill paid from the drawer, money sent to the treasury...): one row per
// form, the bill marked paid, the router journal "mov…pdv".

#include "cashregister/caixa.h"

namespace pdv::cashregister {

inline const QString kInformeValor = QStringLiteral("Informe o Valor da Operação !!!");
inline const QString kCaixaNaoAberto = QStringLiteral("O Caixa não está aberto !!!");
inline const QString kContaNaoEncontrada = QStringLiteral("Conta não encontrada !");
inline const QString kContaJaPaga = QStringLiteral("Esta conta já foi paga !!!");
inline const QString kOperacaoOk = QStringLiteral("Operação realizada com sucesso !!!");

// A row of Tipo_Operacao.
struct TipoOperacao {
    qint64 codigo = 0;
    QString descricao;
    QString operacao; // "+" money in, "-" money out
    bool exibirMotivo = false;

    bool entrada() const { return operacao.trimmed() == QLatin1String("+"); }
    bool abertura() const { return descricao.trimmed().toLower() == QLatin1String("abertura do caixa"); }
};

// The operations, by code. `aberto`: every operation above 1 (movements and
// the closing); otherwise only the opening.
Result<QList<TipoOperacao>> operacoesDisponiveis(const data::Database &db, bool aberto);
Result<std::optional<TipoOperacao>> tipoOperacao(const data::Database &db, qint64 codigo);

struct PedidoMovimento {
    AlvoCaixa alvo;
    qint64 operador = 0;
    qint64 operacao = 0; // code 3 or above
    Valores valores{};
    QString motivo; // kept only for operations that show the reason
    qint64 contaPagar = 0; // Contas_Pagar code paid with this money (0: none)
    bool roteador = false;
    QString pastaVendas;
    QDateTime agora;
};

struct Movimento {
    qint64 caixa = 0;
    TipoOperacao tipo;
    QString es; // "E" or "S"
    Valores valores{};
    double total = 0;
    QString motivo;
    qint64 contaPagar = 0;
    QString journal;
    QString avisoJournal;
};

// Records the movement in one transaction. Refused, with nothing written:
// no value ("Informe o Valor da Operação !!!"), no open register, an
// unknown operation or one below 3, a bill that does not exist or was
// already paid.
Result<Movimento> Finalizar(data::Database &db, const PedidoMovimento &pedido);

// The bill's value (nullopt: no such bill).
Result<std::optional<double>> valorContaPagar(const data::Database &db, qint64 codigo);

// The expected values of each form at the closing (Get_Valores): what the
// register took per form, less the change given, plus supplies and less
// withdrawals.
Result<Valores> Get_Valores(const data::Database &db, int terminal, qint64 caixa);

} // namespace pdv::cashregister
