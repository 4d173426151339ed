#pragma once

// The recording of one sale while its transaction is open: the values every
// step shares and the way each statement reaches the database and the
// router journal. Private to the gravacao*.cpp files.

#include "data/journal.h"
#include "sale/gravacao.h"

#include <QHash>
#include <QSet>

namespace pdv::sale::detail {

class Gravacao {
public:
    Gravacao(data::Database &db, const VendaParaGravar &venda, const ConfigGravacao &cfg, QDateTime agora);

    data::Database &db() { return m_db; }
    const VendaParaGravar &venda() const { return m_venda; }
    const payment::Resultado_Pagamento &pagamento() const { return m_venda.pagamento; }
    const ConfigGravacao &cfg() const { return m_cfg; }
    data::Journal *journal() { return m_journal.get(); }
    bool roteador() const { return m_cfg.roteador; }

    const QDateTime &agora() const { return m_agora; }
    QDate hoje() const { return m_agora.date(); }

    qint64 codigo() const { return m_gravada.codigo; }
    qint64 caixa() const { return m_gravada.caixa; }
    VendaGravada &gravada() { return m_gravada; }

    // The coupon customer (a delivery or table customer takes its place).
    qint64 clienteCupom() const;

    // Runs the statement and, in router mode, journals it.
    Status executar(const QString &sql, const QVariantList &valores, const data::Journal::Holes &buracos = {});
    // Spends something once (an exchange, a fuelling, points, credit): the
    // statement's own condition says it is still unspent, and anything but
    // exactly one row changed fails the whole recording with `recusa`. In
    // router mode it is journaled when `journal` says so.
    Status gastarUmaVez(const QString &sql, const QVariantList &valores, const QString &recusa, bool journal);
    // Router mode: journaled only (the back-office writes it); otherwise run.
    // Marks a quote or an order sold by this sale (see gravarVinculos).
    Status venderDocumento(const QString &sql, const QVariantList &valores, const QString &recusa);
    Status executarOuJournal(const QString &sql, const QVariantList &valores, const data::Journal::Holes &buracos = {});

    // One line of the register's ledger (Caixa_Movimentacao_PDV) of this
    // sale; nothing for a value of 0.
    Status movimento(const QString &tipo, double valor, int forma, std::optional<qint64> codigoCartao = {});

    // The steps, in the order they run.
    Status numeroDaVenda(); // Configuracoes_PDV of this terminal
    Status caixaAberto();
    Status Finalizar_Troca();
    Status pontosFidelidade(); // points earned (before the sale row)
    Status inserirVenda();
    Status gravarFidelidade();
    Status gravarCrediario(); // receivables and installments
    Status gravarAbastecimentos();
    Status gravarItens(); // Venda_Item, Kardex, Estoque, attendances
    Status gravarProdutosAtendimento();
    Status gravarCheques();
    Status gravarCartoes();
    Status gravarDinheiro(); // the cash taken
    Status gravarVinculos(); // quote and service order
    Status gravarMovimentos(); // cheques, card, credit, ticket, change
    Status gravarCreditoCliente();

    // The credit voucher printed for this sale (its change), 0 when none.
    double contraVale() const;

private:
    // Stock going out: one Kardex row and the Estoque update of the
    // product. `doProduto`: the sold product itself (its Kardex row is
    // journaled with the placeholder of the previous stock, and in router
    // mode its Estoque update is left to the back-office).
    Status baixarEstoque(qint64 produto, double quantidade, bool doProduto);
    Result<double> estoqueAnterior(qint64 produto);
    QString travarEstoque() const;
    Status carregarEstoque(const QString &filtroProdutos);

    data::Database &m_db;
    const VendaParaGravar &m_venda;
    const ConfigGravacao &m_cfg;
    QDateTime m_agora;
    std::unique_ptr<data::Journal> m_journal;
    VendaGravada m_gravada;
    double m_entradas = 0; // down payments of the store credit
    QHash<qint64, double> m_estoque; // Estoque.Qtde as this recording left it
    QSet<qint64> m_estoqueLido;
};

// The character put in the journal where the back-office supplies a value:
// the receivable's code, and the previous stock of a Kardex row.
inline constexpr QChar kBuracoContasReceber = QChar(15);
inline constexpr QChar kBuracoAnterior = QChar(4);

} // namespace pdv::sale::detail
