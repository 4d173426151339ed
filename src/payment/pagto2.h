#pragma once

// The payment screen (Pagto2, "Pagamento"): the sale total, discount and
// surcharge, the payment plans, the five payment fields with received and
// change, the fuel-station panel, and the conclusion that closes the
// fiscal coupon. It opens the cheque, card and credit sale windows as
// their host (PaymentHost) and leaves a Resultado_Pagamento when concluded.
//
// PaymentScreen::run (paymentscreen.h) is how the sale screen uses it; tests
// build it directly, call ativar() and drive it with keys.

#include "payment/configpagamento.h"
#include "payment/host.h"
#include "payment/ladovenda.h"
#include "payment/pagamentodados.h"
#include "payment/paymentscreen.h"
#include "payment/planos.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv::payment {

class ChequeJanela;
class CartaoJanela;

class Pagto2 : public QDialog, public PaymentHost {
    Q_OBJECT
public:
    Pagto2(const ServicosPagamento &servicos, EstadoVendaPagamento &estado, const EntradaPagamento &entrada,
           QWidget *parent = nullptr);
    ~Pagto2() override;

    // The activation: counts, plan grid, cash-price mode, the pending
    // quick-payment key. Call once before showing; a quick key may already
    // conclude the payment (concluido()).
    void ativar();

    bool concluido() const { return m_resultado.has_value(); }
    bool cancelado() const { return m_tag == QLatin1String("Cancelou"); }
    // The screen's outcome tag: "" concluded, "Cancelou" cancelled.
    QString tag() const { return m_tag; }
    const std::optional<Resultado_Pagamento> &resultado() const { return m_resultado; }

    // --- the screen's own routines ---
    void Total();
    void Total_Final();
    void Puxar_Total(Campo campo);
    void Concluir();
    // "&Voltar" / Esc: true when the payment was cancelled.
    bool Voltar();
    void Mostrar_Formas(const QString &excecao);
    void Habilita_Desconto(bool mostrar);
    void Habilita_Acrescimo(bool mostrar);
    void Verificar_Preco_AVista();
    // Ativou_Cliente: the coupon customer window was opened during this payment.
    bool Ativou_Cliente() const { return m_ativouCliente; }

    // --- PaymentHost ---
    QWidget *janelaHost() override { return this; }
    bool telaDePagamento() const override { return true; }
    double valorVenda() const override;
    double valorAPagar() const override;
    double totalRecebido() const override;
    double valorCampo(Campo campo) const override;
    double Valor_Pago(Campo exceto) const override;
    QString Total_Venda(Campo campo) const override;
    qint64 planoSelecionado() const override { return m_estado.plano; }
    ClienteCupom clienteCupom() const override { return m_clienteCupom; }
    double descontoPercentual() const override;
    bool descontoPercentualVisivel() const override;
    void definirCampo(Campo campo, const QString &texto) override;
    void definirJuros(double juros) override;
    void definirDescontoValor(double valor) override;
    void definirDescontoPercentual(double pct) override;
    void travarDescontoPercentual(bool travado) override;
    void definirAcrescimoValor(double valor) override;
    void definirAcrescimoPercentual(double pct) override;
    void definirClientePosto(qint64 cliente, qint64 veiculo, const QString &id2, const QString &km) override;

    // The auxiliary windows while they are loaded (tests, the recording).
    ChequeJanela *janelaCheque() const { return m_cheque.get(); }
    CartaoJanela *janelaCartao() const { return m_cartao.get(); }
    JanelaCrediario *janelaCrediario() const { return m_crediario.get(); }

    static inline const QString kTitulo = QStringLiteral("Pagamento");

    // The messages of the screen.
    static inline const QString kInformeValor = QStringLiteral("Informe o valor recebido !!!");
    static inline const QString kInferior = QStringLiteral("O Valor recebido é inferior ao Valor Total da Venda !!!");
    static inline const QString kAPagarZero = QStringLiteral("O valor a pagar não pode ser igual a zero!");
    static inline const QString kTrocoCartao = QStringLiteral("Não é permitido dar troco em venda paga com cartão !!!");
    static inline const QString kTrocoMaior = QStringLiteral("Troco maior que 100 reais !!!,  CONTINUAR A VENDA ?");
    static inline const QString kClienteNaoInformado = QStringLiteral("Cliente não informado !!!");
    static inline const QString kDescontoMaior = QStringLiteral("Desconto maior que o valor da Venda !!!");
    static inline const QString kAcrescimoMaior = QStringLiteral("Acréscimo maior que 100% !!!");
    static inline const QString kInformeFinal = QStringLiteral("Informe o valor final a ser pago !!!");
    static inline const QString kFinalIncorreto = QStringLiteral("Informe o Valor Final corretamente !!");
    static inline const QString kCancelar = QStringLiteral("Deseja realmente cancelar o pagamento da venda?");
    static inline const QString kClienteNaoEncontrado = QStringLiteral("Cliente não encontrado !");
    static inline const QString kGravarVeiculo = QStringLiteral("Deseja gravar este veículo?");
    static inline const QString kFinalizando = QStringLiteral("Finalizando Cupom Fiscal. Aguarde ...");
    static inline const QString kSemTef = QStringLiteral(
        "O pagamento com cartão pelo TEF não está disponível neste terminal.");
    static inline const QString kSemImpressoraFiscal = QStringLiteral(
        "Nenhuma impressora fiscal está configurada: o cupom fiscal não pode ser fechado.");
    static QString parcelaInvalida(int parcela);

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // construction (pagto2.cpp)
    void montarTela();
    QLineEdit *novoCampo(const QString &nome, bool dinheiroCampo);
    void carregar();
    void estilizar();
    void preencherClienteInicial();

    // fields and totals (pagto2campos.cpp)
    QLineEdit *campo(Campo c) const;
    double v(const QLineEdit *e) const;
    void escrever(QLineEdit *e, double valor, bool vazioQuandoZero = false);
    bool vistaAplica() const;
    double pctDesconto() const;
    double pctAcrescimo() const;
    void setTipo(const QString &tipo);
    ChequeJanela &janelaChequeCarregada();
    void mudouDescontoAcrescimo();
    bool sair(QLineEdit *e);
    bool sairDescontoP();
    bool sairDescontoR();
    bool sairDescVistaR();
    bool sairAcrescimoP();
    bool sairAcrescimoR();
    bool sairTotalFinal();
    bool sairPagamento(Campo c);
    void digitouAcrescimoP();
    void manterFoco(QWidget *w);
    bool confirmarCampoAtual();
    void travarVista();
    void mostrarCliente();

    // plan grid (pagto2plano.cpp)
    void preencherGrade();
    void aplicarLinha(int linha);
    void pintarLinha(int linha, bool selecionada);
    bool linhaAVistaUnico(int linha) const;
    int linhaSelecionada() const;
    void moverGrade(int passo);

    // keys and auxiliary windows (pagto2teclas.cpp)
    bool tecla(QKeyEvent *k);
    void servirTeclaRapida();
    void F3_Fidelidade();
    void F4_Cliente();
    void F6_Alternar();
    void F7_Cheques();
    void F8_Desconto();
    void CtrlF8_Acrescimo();
    void F9_Cartoes();
    void F11_Crediario();
    void CtrlT_Troca();
    void sairCodCliente();
    void escolheuVeiculo(int indice);
    void sairID2();
    void limparPosto();
    bool verificar(int operacao);

    // conclusion (pagto2concluir.cpp)
    bool validarParcelas();
    void aplicarPrecoVista();
    void desfazerPrecoVista();
    void fecharFiscal();
    bool executarFechamentoFiscal(QString *erro, bool *mostrado);
    void terminar(bool ok);
    void bloquear(bool ocupado);
    Resultado_Pagamento montarResultado() const;
    void encerrar(const QString &tag);

    ServicosPagamento m_serv;
    EstadoVendaPagamento &m_estado;
    EntradaPagamento m_in;
    ConfigPagamento m_cfg;

    // controls
    QLineEdit *txtTotal = nullptr, *txtVista = nullptr, *txtDescontoR = nullptr, *txtDescontoP = nullptr;
    QLineEdit *txtDescVista_R = nullptr, *txtDescVista_P = nullptr, *txtAcrescimoR = nullptr, *txtAcrescimoP = nullptr;
    QLineEdit *txtJuros = nullptr, *txtSubTotal_Prazo = nullptr, *txtSubTotal_Vista = nullptr;
    QLineEdit *txtTotal_Final = nullptr, *txtTotal_Recebido = nullptr, *txtTroco = nullptr;
    QLineEdit *txtDinheiro = nullptr, *txtCheque = nullptr, *txtCartao = nullptr, *txtTicket = nullptr,
              *txtCliente = nullptr;
    QLabel *lblTotal = nullptr, *lblVista = nullptr, *lblDescontoR = nullptr, *lblDescontoP = nullptr;
    QLabel *lblDescVista_R = nullptr, *lblAcrescimoR = nullptr, *lblAcrescimoP = nullptr, *lblCrediario = nullptr;
    QLabel *lblItens = nullptr, *lblVolumes = nullptr, *lblTEF = nullptr, *lblDCliente = nullptr, *lblCliente = nullptr;
    QLabel *lblTipo = nullptr, *lblSp = nullptr, *pctDevolucao = nullptr;
    QLabel *lblHintDesconto = nullptr, *lblHintAcrescimo = nullptr, *lblHintTroca = nullptr, *lblHintFidelidade = nullptr,
           *lblHintCliente = nullptr, *lblHintAlternar = nullptr;
    QTableWidget *Sp = nullptr;
    QPushButton *cmdConcluir = nullptr, *cmdVoltar = nullptr, *cmdTroca_Desconto = nullptr;
    QHash<int, QList<QWidget *>> m_formas;   // Campo -> field, caption, hint, "+"
    // fuel-station panel
    QFrame *pctPosto = nullptr;
    QLineEdit *txtCodCliente = nullptr, *txtID2 = nullptr, *txtKm = nullptr;
    QComboBox *cboID1 = nullptr;
    QLabel *lblPostoNome = nullptr, *lblPostoCPF = nullptr, *lblPostoEndereco = nullptr, *lblPostoBairro = nullptr,
           *lblPostoCidade = nullptr, *lblPostoFone = nullptr, *lblPostoContato = nullptr, *lblPostoObs = nullptr,
           *lblID1 = nullptr, *lblID2 = nullptr;

    // state
    QString m_tag;
    QString m_tipo;                     // lblTipo: the document letter
    GradePlanos m_grade;
    int m_linhaAplicada = -1;
    bool m_ativouCliente = false;
    ClienteCupom m_clienteCupom;
    std::optional<Fidelidade> m_fidelidade;
    qint64 m_troca = 0;                 // cmdTroca_Desconto's tag
    double m_pctDescontoExato = -1;     // the percentage a typed discount value stands for
    double m_pctAcrescimoExato = -1;    // the same for the surcharge
    bool m_descontoPDigitado = false;   // the operator changed the discount percentage
    QString m_valorFinalAnterior;       // txtTotal_Final when it got the focus
    bool m_valorFinalEditado = false;
    bool m_ocupado = false;             // the card client or the fiscal printer is working
    bool m_encerrado = false;
    bool m_emSaida = false;             // a leaving rule is running
    bool m_ativado = false;
    QPointer<QWidget> m_focoDesejado;
    qint64 m_planoCheques = -1;         // the plan the cheque list was last prepared for
    std::optional<PrecosVista> m_precosSubstituidos;
    std::optional<Resultado_Pagamento> m_resultado;
    std::unique_ptr<ChequeJanela> m_cheque;
    std::unique_ptr<CartaoJanela> m_cartao;
    std::unique_ptr<JanelaCrediario> m_crediario;
};

} // namespace pdv::payment
