#pragma once

// The credit sale window (Cliente, "Cliente"): the part of a payment the
// customer pays later, in store-credit installments ("Crediário") or
// financed by a consumer-finance company ("CDC"). The operator names the
// customer, the window runs the customer's credit checks and builds the
// installments from a payment plan, a finance term or by hand. F5 writes
// the credit total, interest and discount into its caller and hides; Esc
// undoes what it wrote and hides. The installments stay in the window for
// the recording (resultado()).
//
// Made by the factory of crediariofabrica.h for the payment screen (F11)
// and the payment part of the receivables collection.

#include "payment/configpagamento.h"
#include "payment/crediariocliente.h"
#include "payment/crediarioplano.h"
#include "payment/ladovenda.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace pdv::shell {
struct AppContext;
}
namespace pdv::ui {
class TextoData;
}

namespace pdv::payment {

class PaymentHost;

// The settings the window reads besides the payment screen's.
struct ConfigCrediario {
    ConfigPagamento pagamento;
    bool bloquearFormaPagamento = false;  // Bloquear_Forma_Pagamento "S": plans only, nothing typed
    int descontoCliente = 0;              // Desconto_Cliente: 3 adds the customer's discount to the sale's
    int diasVenda = 0;                    // Dias_Venda: days without purchases that need 600
    QString roteador;                     // Roteador as read ("S", "N", or anything else)

    static ConfigCrediario from(const data::Configuracao &config);
};

class CrediarioJanela : public QDialog, public JanelaCrediario {
    Q_OBJECT
public:
    CrediarioJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent = nullptr);
    ~CrediarioJanela() override;

    // --- JanelaCrediario ---
    void selecionarPlano(qint64 plano) override;
    void definirCliente(qint64 cliente) override;
    bool temParcelas() const override { return !m_parcelas.isEmpty(); }
    void importarParcelas(const QList<ParcelaCrediario> &parcelas) override;
    bool mostrar() override;
    ResultadoCrediario resultado() const override;

    // The plan chosen (its code; 0 when none, kPlanoPersonalizar for
    // installments typed by hand).
    qint64 planoEscolhido() const;
    const QList<ParcelaCrediario> &parcelas() const { return m_parcelas; }
    const QList<ParcelaCrediario> &parcelasCdc() const { return m_parcelasCdc; }

    // F5 and Esc.
    void finalizar();
    void cancelar();

    static inline const QString kTitulo = QStringLiteral("Cliente");

    // The messages of the window.
    static inline const QString kNaoCadastrado = QStringLiteral("Cliente não cadastrado!");
    static inline const QString kInativo = QStringLiteral("Cliente Inativo !!!");
    static inline const QString kBloqueado = QStringLiteral("Este cliente não pode comprar com Crediário!");
    static inline const QString kParcelaNaoRegistrada = QStringLiteral("Parcela não registrada !");
    static inline const QString kVencimentoCdc = QStringLiteral("Informe o Vencimento do CDC !");
    static inline const QString kConfirmarAlteracao =
        QStringLiteral("Deseja confirmar a alteração da parcela atual?");
    static inline const QString kNenhumCliente = QStringLiteral("Nenhum Cliente Selecionado!");
    static inline const QString kNaoUsarCdc = QStringLiteral("<< NÃO USAR CDC >>");
    static QString limiteUltrapassado(double limite);
    static QString contasVencidas(int dias);
    static QString semCompras(int dias);
    static QString semServidor(const QString &descricao);
    static QString creditoComoDesconto(const QString &credito);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // construction and lists (crediariojanela.cpp)
    void montar();
    void montarTopo();
    void montarAbas();
    void carregarListas();
    void primeiraAtivacao();
    bool sairDoCampo(QWidget *campo);

    // the customer (crediariojanelacliente.cpp)
    void entrarCliente();
    void mudouCliente(const QString &texto);
    // The checks of the customer code; false when they refused it (the code
    // is then empty). `completo`: also the plan, vehicles and stored credit
    // that come with a new customer (not at F5).
    bool verificarCliente(bool completo = true);
    bool verificarClienteLido(const ClienteCrediario &c, bool completo);
    bool verificarAtrasoLocal(qint64 codigo);
    bool verificarAtrasoServidor(qint64 codigo, bool novo);
    bool pedirAutorizacao(int operacao, const QString &mensagem, qint64 codigo);
    void recusarCliente(bool limparNome);
    bool pedirSenha(qint64 codigo);
    void aplicarDescontoCliente(double descontoVenda);
    void desfazerDescontoCliente();
    void oferecerCredito(const ClienteCrediario &c);
    void preencherVeiculos(qint64 codigo);
    void escolheuVeiculo(int indice);
    void abrirHistorico();
    void abrirCadastro();
    qint64 codigoCliente() const;

    // installments (crediariojanelaparcelas.cpp)
    void escolherPlano(int indice);
    void calcularPlano();
    bool escolherPlanoPorCodigo(qint64 codigo);
    double financiado() const;
    void desfazerCdc();
    void escolherCdc(int indice);
    void escolherPrazo(int indice);
    void entrarParcela();
    void sairParcela();
    bool teclaValor(QKeyEvent *k);
    void sairValor();
    void excluirParcela(int linha);
    void entrarParcelaCdc();
    void sairParcelaCdc();
    void sairValorCdc();
    void mostrarParcelas();
    void mostrarParcelasCdc();
    void limparParcelas();
    void focoSeAtiva(QWidget *w);

    shell::AppContext &m_ctx;
    PaymentHost &m_host;
    ConfigCrediario m_cfg;

    // controls
    QLineEdit *txtCliente = nullptr;
    QLabel *lblCliente = nullptr, *lblSaldo_Devedor = nullptr, *lblUltima_Compra = nullptr, *lblClasse = nullptr,
           *lblInformativo = nullptr, *lblID1 = nullptr, *lblID2 = nullptr, *lblKm = nullptr;
    QPushButton *cmdHistorico = nullptr, *cmdClienteCad = nullptr;
    QComboBox *cboID1 = nullptr;
    QLineEdit *txtID2 = nullptr, *txtKm = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QComboBox *cboForma_Pagamento = nullptr, *cboEntrada = nullptr, *cboCDC = nullptr, *cboDia = nullptr;
    QLineEdit *txtParcela = nullptr, *txtValor = nullptr, *txtParcela_CDC = nullptr, *txtValor_CDC = nullptr;
    ui::TextoData *txtVencimento = nullptr, *txtVencimento_CDC = nullptr;
    QTableWidget *Sp = nullptr, *Sp2 = nullptr;

    // state
    QList<ParcelaCrediario> m_parcelas;
    QList<ParcelaCrediario> m_parcelasCdc;
    QList<PrazoCdc> m_prazos;             // the terms behind cboDia, in its order
    std::optional<QList<ParcelaCrediario>> m_importar;  // a quote's installments for the first activation
    bool m_ativado = false;               // the first activation ran (cleared by Esc)
    bool m_verificarAoMostrar = false;    // a customer handed over after the first activation
    bool m_edicaoPendente = false;        // a key in the due date or value of an installment
    bool m_creditoAplicado = false;       // the customer's stored credit went in as a discount
    bool m_alterou = false;               // the customer code's changed mark
    bool m_verificando = false;
    bool m_emSaida = false;               // a field's leaving rule is running
    bool m_concluido = false;
    bool m_acrescimoDoPlano = false;      // a plan's surcharge was written into the payment screen
    double m_descontoCliente = 0;         // the customer's discount percentage (with the sale's, under rule 3)
    std::optional<double> m_descontoAntes; // the caller's percentage before a customer's discount went in
    double m_creditoUsado = 0;
    std::optional<qint64> m_planoDoCaller; // the plan the caller last asked for
    QString m_clienteVerificado;          // the code whose checks ran to the end
    QList<QWidget *> m_ordemCdc;
};

} // namespace pdv::payment
