#pragma once

// The payment screen (Pagto2, "Pagamento"): the sale total, discount and
// surcharge, the payment plans, the five payment fields with received and
// change, the fuel-station panel, and the conclusion that closes the
// fiscal coupon. The figures and rules are PagamentoModelo's (the host of
// the cheque, card and credit sale windows); the screen shows the model and
// hands it what the operator types and presses. It leaves a
// Resultado_Pagamento when concluded.
//
// PaymentScreen::run (paymentscreen.h) is how the sale screen uses it; tests
// build it directly, call ativar() and drive it with keys.

#include "payment/pagamentomodelo.h"
#include "payment/reexibicao.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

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

class Pagto2 : public QDialog, private VistaPagamento {
    Q_OBJECT
public:
    Pagto2(const ServicosPagamento &servicos, EstadoVendaPagamento &estado, const EntradaPagamento &entrada,
           QWidget *parent = nullptr);
    ~Pagto2() override;

    // The activation: counts, plan grid, cash-price mode, the pending
    // quick-payment key. Call once before showing; a quick key may already
    // conclude the payment (concluido()).
    void ativar();

    PagamentoModelo &modelo() { return *m_modelo; }
    bool concluido() const { return m_modelo->concluido(); }
    bool cancelado() const { return m_modelo->tag() == QLatin1String("Cancelou"); }
    // The screen's outcome tag: "" concluded, "Cancelou" cancelled.
    QString tag() const { return m_modelo->tag(); }
    const std::optional<Resultado_Pagamento> &resultado() const { return m_modelo->resultado(); }

    // --- the screen's own routines ---
    void Total() { m_modelo->Total(); }
    void Total_Final() { m_modelo->Total_Final(); }
    void Puxar_Total(Campo campo) { m_modelo->Puxar_Total(campo); }
    void Concluir() { m_modelo->Concluir(); }
    // "&Voltar" / Esc: true when the payment was cancelled.
    bool Voltar() { return m_modelo->Voltar(); }
    void Mostrar_Formas(const QString &excecao) { m_modelo->Mostrar_Formas(excecao); }
    void Habilita_Desconto(bool mostrar) { m_modelo->Habilita_Desconto(mostrar); }
    void Habilita_Acrescimo(bool mostrar) { m_modelo->Habilita_Acrescimo(mostrar); }
    void Verificar_Preco_AVista() { m_modelo->Verificar_Preco_AVista(); }
    // Ativou_Cliente: the coupon customer window was opened during this payment.
    bool Ativou_Cliente() const { return m_modelo->Ativou_Cliente(); }

    // --- the figures, as the auxiliary windows read and write them (the
    //     model is their host) ---
    double valorVenda() const { return m_modelo->valorVenda(); }
    double valorAPagar() const { return m_modelo->valorAPagar(); }
    double totalRecebido() const { return m_modelo->totalRecebido(); }
    double valorCampo(Campo campo) const { return m_modelo->valorCampo(campo); }
    double Valor_Pago(Campo exceto) const { return m_modelo->Valor_Pago(exceto); }
    QString Total_Venda(Campo campo) const { return m_modelo->Total_Venda(campo); }
    qint64 planoSelecionado() const { return m_modelo->planoSelecionado(); }
    ClienteCupom clienteCupom() const { return m_modelo->clienteCupom(); }
    double descontoPercentual() const { return m_modelo->descontoPercentual(); }
    bool descontoPercentualVisivel() const { return m_modelo->descontoPercentualVisivel(); }
    void definirCampo(Campo campo, const QString &texto) { m_modelo->definirCampo(campo, texto); }
    void definirJuros(double juros) { m_modelo->definirJuros(juros); }
    void definirDescontoValor(double valor) { m_modelo->definirDescontoValor(valor); }
    void definirDescontoPercentual(double pct) { m_modelo->definirDescontoPercentual(pct); }
    void travarDescontoPercentual(bool travado) { m_modelo->travarDescontoPercentual(travado); }
    void definirAcrescimoValor(double valor) { m_modelo->definirAcrescimoValor(valor); }
    void definirAcrescimoPercentual(double pct) { m_modelo->definirAcrescimoPercentual(pct); }
    void definirClientePosto(qint64 cliente, qint64 veiculo, const QString &id2, const QString &km)
    {
        m_modelo->definirClientePosto(cliente, veiculo, id2, km);
    }

    // The auxiliary windows while they are loaded (tests, the recording).
    ChequeJanela *janelaCheque() const;
    CartaoJanela *janelaCartao() const;
    JanelaCrediario *janelaCrediario() const { return m_modelo->janelaCrediario(); }

    static inline const QString kTitulo = QStringLiteral("Pagamento");

    // The messages of the screen.
    static inline const QString &kInformeValor = PagamentoModelo::kInformeValor;
    static inline const QString &kInferior = PagamentoModelo::kInferior;
    static inline const QString &kAPagarZero = PagamentoModelo::kAPagarZero;
    static inline const QString &kTrocoCartao = PagamentoModelo::kTrocoCartao;
    static inline const QString &kTrocoMaior = PagamentoModelo::kTrocoMaior;
    static inline const QString &kClienteNaoInformado = PagamentoModelo::kClienteNaoInformado;
    static inline const QString &kDescontoMaior = PagamentoModelo::kDescontoMaior;
    static inline const QString &kAcrescimoMaior = PagamentoModelo::kAcrescimoMaior;
    static inline const QString &kInformeFinal = PagamentoModelo::kInformeFinal;
    static inline const QString &kFinalIncorreto = PagamentoModelo::kFinalIncorreto;
    static inline const QString &kCancelar = PagamentoModelo::kCancelar;
    static inline const QString &kClienteNaoEncontrado = PagamentoModelo::kClienteNaoEncontrado;
    static inline const QString &kGravarVeiculo = PagamentoModelo::kGravarVeiculo;
    static inline const QString &kFinalizando = PagamentoModelo::kFinalizando;
    static inline const QString &kSemTef = PagamentoModelo::kSemTef;
    static inline const QString &kSemImpressoraFiscal = PagamentoModelo::kSemImpressoraFiscal;
    static QString parcelaInvalida(int parcela) { return PagamentoModelo::parcelaInvalida(parcela); }

protected:
    void reject() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // --- VistaPagamento ---
    void atualizar() override;
    void focar(Controle controle) override;
    Controle foco() const override;
    void gradePreenchida() override;
    void selecionarLinha(int linha, bool aplicar) override;
    QWidget *janela() override { return this; }
    std::unique_ptr<JanelaCheques> novaJanelaCheques(PaymentHost &host) override;
    std::unique_ptr<JanelaCartoes> novaJanelaCartoes(PaymentHost &host) override;
    bool autorizar(int operacao) override;
    void aguardar(bool aguardando) override;
    void encerrar(bool concluido) override;

    // construction and showing (pagto2.cpp)
    void montarTela();
    QLineEdit *novoCampo(const QString &nome, bool dinheiroCampo);
    void estilizar();
    void mostrarCampos();
    QLineEdit *campo(Controle c) const;
    Controle controleDe(const QWidget *w) const;

    // plan grid (pagto2plano.cpp)
    void pintarLinha(int linha, bool selecionada);
    void moverGrade(int passo);

    // keys (pagto2teclas.cpp)
    bool tecla(QKeyEvent *k);
    bool confirmarCampoAtual();

    ServicosPagamento m_serv;
    std::unique_ptr<PagamentoModelo> m_modelo;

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
    QLabel *lblHintDesconto = nullptr, *lblHintAcrescimo = nullptr, *lblHintTroca = nullptr,
           *lblHintFidelidade = nullptr, *lblHintCliente = nullptr, *lblHintAlternar = nullptr;
    QTableWidget *Sp = nullptr;
    QPushButton *cmdConcluir = nullptr, *cmdVoltar = nullptr, *cmdTroca_Desconto = nullptr;
    QHash<int, QList<QWidget *>> m_formas; // Campo -> field, caption, hint, "+"
    // fuel-station panel
    QFrame *pctPosto = nullptr;
    QLineEdit *txtCodCliente = nullptr, *txtID2 = nullptr, *txtKm = nullptr;
    QComboBox *cboID1 = nullptr;
    QLabel *lblPostoNome = nullptr, *lblPostoCPF = nullptr, *lblPostoEndereco = nullptr, *lblPostoBairro = nullptr,
           *lblPostoCidade = nullptr, *lblPostoFone = nullptr, *lblPostoContato = nullptr, *lblPostoObs = nullptr,
           *lblID1 = nullptr, *lblID2 = nullptr;

    // showing
    Reexibicao m_exibicao;
    int m_linhaPintada = -1; // the grid row painted as chosen
    QPointer<QWidget> m_focoDesejado;
};

} // namespace pdv::payment
