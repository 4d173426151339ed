#pragma once

// The credit sale window's customer checks, installments and conclusion
// without the widgets: the customer named for the credit, the
// installments of a payment plan, of a finance term (CDC) or typed by hand,
// and what F5 writes into the caller (PaymentHost).
//
// Like the payment screen's model, it holds what every control shows
// (campos()), shows each change at once through its window
// (VistaCrediario::atualizar) and takes what the operator types through
// digitado() and the actions.

#include "data/dbconfig.h"
#include "payment/configpagamento.h"
#include "payment/crediariocliente.h"
#include "payment/crediarioplano.h"
#include "payment/reexibicao.h"
#include "payment/resultado.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pdv {
class Clock;
class Prompter;
namespace data {
class Configuracao;
class Database;
} // namespace data
} // namespace pdv

namespace pdv::payment {

class PaymentHost;

// The settings the window reads besides the payment screen's.
struct ConfigCrediario {
    ConfigPagamento pagamento;
    bool bloquearFormaPagamento = false; // Bloquear_Forma_Pagamento "S": plans only, nothing typed
    int descontoCliente = 0; // Desconto_Cliente: 3 adds the customer's discount to the sale's
    int diasVenda = 0; // Dias_Venda: days without purchases that need 600
    QString roteador; // Roteador as read ("S", "N", or anything else)

    static ConfigCrediario from(const data::Configuracao &config);
};

// The controls of the credit window the rules read, write or move to.
enum class ControleCrediario {
    Cliente, // txtCliente
    ID2, // txtID2
    Km, // txtKm
    Parcela, // txtParcela
    Vencimento, // txtVencimento (its text)
    Valor, // txtValor
    ParcelaCdc, // txtParcela_CDC
    VencimentoCdc, // txtVencimento_CDC (its text)
    ValorCdc, // txtValor_CDC
    // not text fields
    Veiculo, // cboID1
    FormaPagamento, // cboForma_Pagamento
    Entrada, // cboEntrada
    Cdc, // cboCDC
    Prazo, // cboDia
    Nenhum,
};
inline constexpr int kTextosCrediario = int(ControleCrediario::ValorCdc) + 1;

// One entry of a list (its text and its code).
struct ItemLista {
    QString texto;
    qint64 codigo = 0;
    bool operator==(const ItemLista &) const = default;
};

// What the controls show.
struct CamposCrediario {
    std::array<QString, kTextosCrediario> textos;
    QString nome, saldoDevedor, ultimaCompra, classe, informativo; // lblCliente...
    QList<VeiculoCliente> veiculos; // cboID1's list
    int veiculoAtual = -1;
    QString veiculoTexto; // its edit text
    int aba = 0; // SSTab1: 0 store credit, 1 CDC
    QList<ItemLista> planos; // cboForma_Pagamento
    int planoAtual = -1;
    QList<ItemLista> entradas; // cboEntrada
    int entradaAtual = -1;
    QList<ItemLista> cdcs; // cboCDC
    int cdcAtual = -1;
    QList<ItemLista> prazos; // cboDia (the term's text and count)
    int prazoAtual = -1;
    bool personalizar = true; // the plan list and the typed installments take input
    QList<ParcelaCrediario> parcelas; // Sp
    QList<ParcelaCrediario> parcelasCdc; // Sp2
};

// How the focus moves.
enum class ModoFoco {
    Direto, // now
    Disponivel, // when the control is visible and enabled (Dar_Foco)
    SeAtiva, // the same, and only while the window is the active one
};

// What the model asks of the window that shows it.
class VistaCrediario {
public:
    virtual ~VistaCrediario() = default;
    virtual void atualizar() = 0;
    virtual void focar(ControleCrediario controle, ModoFoco modo) = 0;
    // The control of this window with the focus (Nenhum: elsewhere).
    virtual ControleCrediario foco() const = 0;
    virtual bool autorizar(int operacao) = 0;
    // The customer's own password window; true when it was given.
    virtual bool pedirSenha(qint64 cliente) = 0;
    // The stored credit window: the part taken as discount, nullopt when cancelled.
    virtual std::optional<double> pedirCredito(double credito, double valorVenda) = 0;
    // The customer is being read: the pointer waits.
    virtual void aguardar(bool aguardando) = 0;
    // The window hides: finished (F5) or cancelled.
    virtual void encerrar(bool concluido) = 0;
};

struct AmbienteCrediario {
    data::Database *db = nullptr;
    Prompter *prompter = nullptr;
    Clock *clock = nullptr;
    data::DbConfig servidor; // the back office, for the router mode's checks
};

class CrediarioModelo {
public:
    CrediarioModelo(AmbienteCrediario ambiente, ConfigCrediario config, PaymentHost &host, VistaCrediario &vista);

    const CamposCrediario &campos() const { return m_c; }
    const ConfigCrediario &config() const { return m_cfg; }

    // The lists of plans, down-payment forms and finance companies.
    void carregarListas();

    // --- JanelaCrediario ---
    void selecionarPlano(qint64 plano);
    void definirCliente(qint64 cliente);
    bool temParcelas() const { return !m_c.parcelas.isEmpty(); }
    void importarParcelas(const QList<ParcelaCrediario> &parcelas);
    ResultadoCrediario resultado() const;
    // The plan chosen (its code; 0 when none, kPlanoPersonalizar for
    // installments typed by hand).
    qint64 planoEscolhido() const;
    // The window opens again: not finished until F5.
    void abrindo() { m_concluido = false; }
    bool concluido() const { return m_concluido; }

    // --- what the operator does ---
    void digitado(ControleCrediario controle, const QString &texto);
    void veiculoCorrente(int indice);
    void listaCorrente(ControleCrediario lista, int indice); // a list's current row (no rule)
    void entrouEm(ControleCrediario controle);
    // The window is shown: the first time its checks and plans run.
    void mostrado();
    // A key in the installment's value: true when it is not typed.
    bool teclaValor(int tecla, const QString &texto);
    void editouVencimento(); // a key in the installment's due date
    void mudouAba(int aba);
    // Leaving a field; false when it has no leaving rule.
    bool sairDoCampo(ControleCrediario controle);
    // Leaving the customer code: its checks.
    void sairCliente();
    void escolherPlano(int indice);
    void escolherCdc(int indice);
    void escolherPrazo(int indice);
    void escolheuVeiculo(int indice);
    void excluirParcela(int linha);
    void finalizar(); // F5
    void cancelar(); // Esc
    qint64 codigoCliente() const;

    static inline const QString kNaoCadastrado = QStringLiteral("Cliente não cadastrado!");
    static inline const QString kInativo = QStringLiteral("Cliente Inativo !!!");
    static inline const QString kBloqueado = QStringLiteral("Este cliente não pode comprar com Crediário!");
    static inline const QString kParcelaNaoRegistrada = QStringLiteral("Parcela não registrada !");
    static inline const QString kVencimentoCdc = QStringLiteral("Informe o Vencimento do CDC !");
    static inline const QString kConfirmarAlteracao = QStringLiteral("Deseja confirmar a alteração da parcela atual?");
    static inline const QString kNenhumCliente = QStringLiteral("Nenhum Cliente Selecionado!");
    static inline const QString kNaoUsarCdc = QStringLiteral("<< NÃO USAR CDC >>");
    static QString limiteUltrapassado(double limite);
    static QString contasVencidas(int dias);
    static QString semCompras(int dias);
    static QString semServidor(const QString &descricao);
    static QString creditoComoDesconto(const QString &credito);

private:
    // the controls' state (crediariomodelo.cpp)
    const QString &texto(ControleCrediario c) const { return m_c.textos[size_t(c)]; }
    void setText(ControleCrediario c, const QString &texto);
    void clear(ControleCrediario c) { setText(c, QString()); }
    QDate data(ControleCrediario c) const;
    void setDate(ControleCrediario c, const QDate &d);
    template <typename T> void mudar(T &campo, const T &valor)
    {
        if (trocar(campo, valor))
            m_vista.atualizar();
    }
    void mudarTextoVeiculo(const QString &texto);
    void mudarVeiculoAtual(int indice);
    void primeiraAtivacao();

    // the customer (crediariomodelocliente.cpp)
    void entrarCliente();
    bool verificarCliente(bool completo = true);
    bool verificarClienteLido(const ClienteCrediario &c, bool completo);
    bool verificarAtrasoLocal(qint64 codigo);
    bool verificarAtrasoServidor(qint64 codigo, bool novo);
    bool pedirAutorizacao(int operacao, const QString &mensagem, qint64 codigo);
    void recusarCliente(bool limparNome);
    void aplicarDescontoCliente(double descontoVenda);
    void desfazerDescontoCliente();
    void oferecerCredito(const ClienteCrediario &c);
    void preencherVeiculos(qint64 codigo);

    // installments (crediariomodeloparcelas.cpp)
    void calcularPlano();
    bool escolherPlanoPorCodigo(qint64 codigo);
    double financiado() const;
    void desfazerCdc();
    void entrarParcela();
    void sairParcela();
    void sairValor();
    void entrarParcelaCdc();
    void sairParcelaCdc();
    void sairValorCdc();
    void definirParcelas(QList<ParcelaCrediario> parcelas);
    void definirParcelasCdc(QList<ParcelaCrediario> parcelas);
    void limparParcelas();
    void definirPrazos(QList<PrazoCdc> prazos);
    void mudarPlanoAtual(int indice);

    AmbienteCrediario m_amb;
    ConfigCrediario m_cfg;
    PaymentHost &m_host;
    VistaCrediario &m_vista;
    CamposCrediario m_c;

    QList<PrazoCdc> m_prazos; // the terms behind cboDia, in its order
    std::optional<QList<ParcelaCrediario>> m_importar; // a quote's installments for the first activation
    bool m_ativado = false; // the first activation ran (cleared by Esc)
    bool m_verificarAoMostrar = false; // a customer handed over after the first activation
    bool m_edicaoPendente = false; // a key in the due date or value of an installment
    bool m_creditoAplicado = false; // the customer's stored credit went in as a discount
    bool m_alterou = false; // the customer code's changed mark
    bool m_verificando = false;
    bool m_emSaida = false; // a field's leaving rule is running
    bool m_concluido = false;
    bool m_acrescimoDoPlano = false; // a plan's surcharge was written into the payment screen
    double m_descontoCliente = 0; // the customer's discount percentage (with the sale's, under rule 3)
    std::optional<double> m_descontoAntes; // the caller's percentage before a customer's discount went in
    double m_creditoUsado = 0;
    std::optional<qint64> m_planoDoCaller; // the plan the caller last asked for
    QString m_clienteVerificado; // the code whose checks ran to the end
};

} // namespace pdv::payment
