// How the sale was paid: receivables and installments of a credit sale,
// cheques, card receipts and the register's ledger of every form.

#include "cashregister/caixa.h"
#include "cashregister/tesouraria.h"
#include "data/codes.h"
#include "payment/campos.h"
#include "payment/cartaorecebido.h"
#include "sale/gravacaointerna.h"

namespace pdv::sale::detail {

namespace {

struct Receber {
    qint64 cliente = 0;
    int parcela = 0;
    QDate vencimento;
    double valor = 0;
    bool paga = false;
    QDate dataBaixa;
    double valorRecebido = 0;
};

const QString kVendaPagamento =
    QStringLiteral("INSERT INTO Venda_Pagamento (Venda, Parcela, Data_Vencimento, Valor) VALUES (?, ?, ?, ?)");

} // namespace

namespace {

// One receivable of the sale. In router mode the back-office numbers and
// writes it when it replays the journal (the code's place carries chr 15).
Status gravarReceber(Gravacao &g, const Receber &r)
{
    const QString sql =
        QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Numero_Documento, Parcela, Conta_Contabil,"
                       " Data_Emissao, Data_Vencimento, Valor, Baixa, Operador, Doc_Merc, Conta_Corrente, Data_Baixa,"
                       " Valor_Recebido, Caixa, PDV) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 2, '1', ?, ?, ?, ?)");
    qint64 codigo = 0;
    if (!g.roteador()) {
        auto proximo = data::Proximo_Codigo(g.db(), QStringLiteral("Codigo"), QStringLiteral("Contas_Receber"));
        if (!proximo)
            return proximo.error();
        codigo = proximo->toLongLong();
    }
    const QVariantList v{codigo,
                         r.cliente,
                         g.codigo(),
                         r.parcela,
                         g.hoje(),
                         r.vencimento,
                         payment::centavos(r.valor),
                         r.paga ? QStringLiteral("S") : QStringLiteral("N"),
                         g.venda().operador,
                         r.paga ? QVariant(r.dataBaixa) : QVariant(),
                         r.paga ? QVariant(payment::centavos(r.valorRecebido)) : QVariant(),
                         r.paga ? QVariant(g.caixa()) : QVariant(),
                         r.paga ? QVariant(g.venda().terminal) : QVariant()};
    return g.executarOuJournal(sql, v, {{0, kBuracoContasReceber}});
}

} // namespace

Status Gravacao::gravarCrediario()
{
    const payment::Resultado_Pagamento &p = pagamento();
    if (p.crediario <= 0 || !p.crediarioDetalhe)
        return success();
    const payment::ResultadoCrediario &c = *p.crediarioDetalhe;

    if (!c.usaCdc()) {
        // An installment due today is the down payment: taken now with the
        // form chosen for it, and its receivable is born paid.
        const int formaEntrada = c.formaEntrada > 0 ? int(c.formaEntrada) : cashregister::forma::Dinheiro;
        for (const payment::ParcelaCrediario &parcela : c.parcelas) {
            Receber r;
            r.cliente = c.cliente;
            r.parcela = parcela.parcela;
            r.vencimento = parcela.vencimento;
            r.valor = parcela.valor;
            r.paga = parcela.vencimento == hoje();
            if (r.paga) {
                if (Status s = movimento(QStringLiteral("V"), parcela.valor, formaEntrada); !s)
                    return s;
                m_entradas += parcela.valor;
                r.dataBaixa = hoje();
                r.valorRecebido = parcela.valor;
            }
            if (Status s = gravarReceber(*this, r); !s)
                return s;
            if (Status s = executar(kVendaPagamento,
                                    {codigo(), parcela.parcela, parcela.vencimento, payment::centavos(parcela.valor)});
                !s)
                return s;
        }
        return success();
    }

    // A CDC sale: the finance company pays the shop, which books one paid
    // receivable for it.
    qint64 diasDebito = 0;
    double descontado = 0;
    QString descricao;
    {
        auto cdc =
            m_db.select(QStringLiteral("SELECT Dias_Debito, Descontado, Descricao FROM CDC WHERE Codigo = ?"), {c.cdc});
        if (!cdc)
            return cdc.error();
        if (cdc->next()) {
            diasDebito = cdc->integer(0);
            descontado = cdc->number(1);
            descricao = cdc->text(2);
        }
    }
    double fator = 0;
    {
        auto termo =
            m_db.select(QStringLiteral("SELECT Fator FROM CDC_Dia WHERE CDC = ? AND Dias = ?"), {c.cdc, c.cdcDias});
        if (!termo)
            return termo.error();
        if (termo->next())
            fator = termo->number(0);
    }
    // Each installment is the financed value times the term's factor, so
    // installment / factor gives back the value the finance company pays;
    // it pays it once (less its discount), not once per installment.
    double financiado = 0;
    for (const payment::ParcelaCrediario &parcela : c.parcelasCdc) {
        if (Status s = executar(kVendaPagamento,
                                {codigo(), parcela.parcela, parcela.vencimento, payment::centavos(parcela.valor)});
            !s)
            return s;
        if (fator > 0)
            financiado += parcela.valor / fator;
    }
    double financeira = c.parcelasCdc.isEmpty() ? 0 : financiado / c.parcelasCdc.size() - descontado;
    financeira = payment::centavos(financeira);
    if (financeira <= 0)
        return success();

    Receber r;
    r.cliente = c.cliente;
    r.parcela = 1;
    r.vencimento = hoje().addDays(diasDebito);
    r.valor = financeira;
    r.paga = true;
    r.dataBaixa = r.vencimento;
    r.valorRecebido = p.crediario;
    if (Status s = gravarReceber(*this, r); !s)
        return s;

    cashregister::LancamentoTesouraria l;
    l.formaContabil = cashregister::formaContabil::Crediario;
    l.data = r.vencimento;
    l.valor = financeira;
    l.entradaSaida = QStringLiteral("E");
    l.documento = codigo();
    l.nDocMerc = QString::number(codigo());
    l.descricao = QStringLiteral("CDC: ") + descricao;
    cashregister::ContextoTesouraria ctx;
    ctx.lancamentoCartao = m_cfg.lancamentoCartao;
    ctx.roteador = m_cfg.roteador;
    ctx.operadorLogado = m_venda.operador;
    ctx.agora = m_agora;
    return cashregister::Lancar_Caixa_Movimentacao(m_db, journal(), l, ctx);
}

// One row per cheque with its first situation, linked to that cheque's own
// code. In router mode the back-office writes both; its situation row takes
// the cheque just written there.
Status Gravacao::gravarCheques()
{
    const payment::Resultado_Pagamento &p = pagamento();
    if (p.cheques <= 0 || !m_cfg.gravarCheques)
        return success();
    const QString colunas = QStringLiteral(
        "INSERT INTO Cheques (Venda, Valor_Cheque, Vencimento, Pessoa, CPF, Banco, Agencia, Conta, Cheque,"
        " Situacao_Atual, Data_Situacao_Atual, Cliente, Nome_Cliente, Fone_Cliente, Endereco_Cliente)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)");
    const QString motivo = QStringLiteral(" RECEBIDO NA VENDA Nº ") + QString::number(codigo());
    for (const payment::ChequeLinha &ch : p.listaCheques) {
        const QVariantList v{codigo(),
                             payment::centavos(ch.valor),
                             ch.vencimento,
                             ch.pessoa(),
                             ch.cpf,
                             ch.banco,
                             ch.agencia,
                             ch.conta,
                             ch.cheque,
                             hoje(),
                             ch.cliente > 0 ? QVariant(ch.cliente) : QVariant(),
                             ch.nome,
                             ch.fone,
                             ch.endereco};
        if (roteador()) {
            journal()->add(colunas, v);
            journal()->add(QStringLiteral("INSERT INTO Cheque_Situacao (Cheque, Situacao, Data, Motivo)"
                                          " SELECT MAX(Codigo), 1, ?, ? FROM Cheques"),
                           {m_agora, motivo});
            continue;
        }
        auto inserido = m_db.select(colunas + QStringLiteral(" RETURNING Codigo"), v);
        if (!inserido)
            return inserido.error();
        qint64 cheque = inserido->next() ? inserido->integer(0) : 0;
        if (cheque <= 0) {
            // A table whose code the database does not number: the lock on
            // Cheques keeps the highest code ours.
            auto maior = m_db.scalar(QStringLiteral("SELECT MAX(Codigo) FROM Cheques"));
            if (!maior)
                return maior.error();
            cheque = data::integerOf(*maior);
        }
        if (Status s = m_db.exec(QStringLiteral("INSERT INTO Cheque_Situacao (Cheque, Situacao, Data, Motivo)"
                                                " VALUES (?, 1, ?, ?)"),
                                 {cheque, m_agora, motivo});
            !s)
            return s;
    }
    return success();
}

// Cards taken in the card window (no card client, or cards kept apart from
// it): their receipts, cash-book entries and card movements.
Status Gravacao::gravarCartoes()
{
    const payment::Resultado_Pagamento &p = pagamento();
    if (m_cfg.usarTef && !m_cfg.cartaoTef)
        return success();
    if (p.listaCartoes.isEmpty())
        return success();
    payment::ContextoCartao ctx;
    ctx.terminal = m_venda.terminal;
    ctx.caixa = caixa();
    ctx.agora = m_agora;
    ctx.roteador = m_cfg.roteador;
    ctx.lancamentoCartao = m_cfg.lancamentoCartao;
    ctx.operador = m_venda.operador;
    return payment::Gravar_Cartao_Recebido(m_db, journal(), p.listaCartoes, codigo(), payment::ModoCartao::Venda, ctx);
}

// The register's ledger: one row per form that took money, and the change.
// Forms with nothing leave no row.
Status Gravacao::gravarDinheiro()
{
    return movimento(QStringLiteral("V"), pagamento().dinheiro, cashregister::forma::Dinheiro);
}

Status Gravacao::gravarMovimentos()
{
    namespace forma = cashregister::forma;
    const payment::Resultado_Pagamento &p = pagamento();
    const QString venda = QStringLiteral("V");

    if (p.cheques > 0) {
        if (!m_cfg.controlarCheque) {
            if (Status s = movimento(venda, p.cheques, forma::ChequeVista); !s)
                return s;
        } else {
            for (const payment::ChequeLinha &ch : p.listaCheques) {
                const int f = ch.vencimento == hoje() ? forma::ChequeVista : forma::ChequePrazo;
                if (Status s = movimento(venda, ch.valor, f); !s)
                    return s;
            }
        }
    }

    if (m_cfg.usarTef && !m_cfg.cartaoTef) {
        if (Status s = movimento(venda, p.cartoes, forma::Cartao, qint64(1)); !s)
            return s;
    }

    if (p.crediario > 0) {
        if (Status s = movimento(venda, p.crediario - m_entradas, forma::APrazo); !s)
            return s;
    }

    if (Status s = movimento(venda, p.tickets, forma::Ticket); !s)
        return s;

    if (contraVale() > 0)
        return success();
    return movimento(QStringLiteral("T"), p.troco, forma::Dinheiro);
}

} // namespace pdv::sale::detail
