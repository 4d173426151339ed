#pragma once

// The payment screen's figures and rules without the widgets: the sale
// total, discount and surcharge, the payment plans, the five payment fields
// with received and change, the fuel-station panel, and the conclusion that
// closes the fiscal coupon.
//
// The model holds what every control shows (campos()). A change it makes
// runs the same follow-ups a typed change does (received and change follow
// every payment field; discount, surcharge and interest move the value to
// pay) and is shown at once through the screen (VistaPagamento::atualizar),
// so a window or a message opened in the middle of a rule sees the figures
// of that moment. The screen hands every typed text to digitado() and every
// key or leaving of a field to the matching action.
//
// It is the host (PaymentHost) of the cheque, card and credit sale windows;
// the screen makes the first two, the sale screen's factory the third.

#include "payment/configpagamento.h"
#include "payment/ladovenda.h"
#include "payment/pagamentodados.h"
#include "payment/paymenthost.h"
#include "payment/paymentscreen.h"
#include "payment/planos.h"
#include "payment/reexibicao.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace pdv {
class Clock;
class Prompter;
namespace data {
class Database;
struct Sessao;
} // namespace data
} // namespace pdv

namespace pdv::payment {

// The controls of the payment screen the rules read or move to. The text
// fields come first (up to Km), in a fixed order; the five payment fields
// follow Campo's order.
enum class Controle {
    Total, // txtTotal
    Vista, // txtVista
    DescontoR, // txtDescontoR
    DescontoP, // txtDescontoP
    DescVistaR, // txtDescVista_R
    DescVistaP, // txtDescVista_P
    AcrescimoR, // txtAcrescimoR
    AcrescimoP, // txtAcrescimoP
    Juros, // txtJuros
    SubTotalPrazo, // txtSubTotal_Prazo
    SubTotalVista, // txtSubTotal_Vista
    TotalFinal, // txtTotal_Final
    TotalRecebido, // txtTotal_Recebido
    Troco, // txtTroco
    Dinheiro, // txtDinheiro
    Cheque, // txtCheque
    Cartao, // txtCartao
    Ticket, // txtTicket
    Crediario, // txtCliente
    CodCliente, // txtCodCliente (fuel station)
    ID2, // txtID2
    Km, // txtKm
    // not text fields
    Veiculo, // cboID1
    Grade, // Sp
    Concluir, // cmdConcluir
    Nenhum, // anything else
};
inline constexpr int kTextos = int(Controle::Km) + 1;

// The text field of a payment field.
inline Controle controleDe(Campo campo)
{
    return Controle(int(Controle::Dinheiro) + int(campo));
}

struct TextoPagamento {
    QString texto;
    QString tag; // the control's tag
    bool somenteLeitura = false;
};

// What the controls show.
struct CamposPagamento {
    std::array<TextoPagamento, kTextos> textos;
    bool vistaVisivel = true; // txtVista, lblVista
    QString legendaTotal = QStringLiteral("Valor da Venda"); // lblTotal
    bool descontoRVisivel = true; // txtDescontoR, lblDescontoR
    bool descontoPVisivel = true; // txtDescontoP, lblDescontoP
    bool descVistaRVisivel = true; // txtDescVista_R, lblDescVista_R
    bool acrescimoVisivel = true; // txtAcrescimoR/P and their captions
    std::array<bool, 5> formaVisivel{true, true, true, true, true}; // a payment field, caption, hint, "+"
    QString legendaCrediario = QStringLiteral("Crediário");
    bool dicaDesconto = true, dicaAcrescimo = true, dicaTroca = true, dicaFidelidade = true, dicaCliente = true,
         dicaAlternar = true;
    bool gradeVisivel = true; // Sp, lblSp
    QString itens = QStringLiteral("0"), volumes = QStringLiteral("0");
    QString tipo; // lblTipo: the document letter
    QString cliente; // lblCliente
    bool clienteVisivel = true; // lblDCliente, lblCliente
    bool devolucaoVisivel = false; // pctDevolucao
    bool trocaVisivel = true; // cmdTroca_Desconto
    QString trocaTag; // its tag: the exchange taken as discount
    bool botoesHabilitados = true; // cmdConcluir, cmdVoltar
    QString tef; // lblTEF
    bool tefVisivel = false;
    // fuel-station panel
    bool postoVisivel = true; // pctPosto
    QString postoNome, postoCpf, postoEndereco, postoBairro, postoCidade, postoFone, postoContato, postoObs;
    QString rotuloVeiculo1, rotuloVeiculo2; // lblID1, lblID2
    QList<Veiculo> veiculos; // cboID1's list (identificacao1 and codigo)
    int veiculoAtual = -1; // its current index
    QString veiculoTexto; // its edit text
};

// What the model asks of the screen that shows it.
class VistaPagamento {
public:
    virtual ~VistaPagamento() = default;
    // Shows campos() now.
    virtual void atualizar() = 0;
    // The focus moves there now (the field being left runs its rule).
    virtual void focar(Controle controle) = 0;
    virtual Controle foco() const = 0;
    // The plan grid holds new rows (grade()); none is selected.
    virtual void gradePreenchida() = 0;
    // The grid's current row; `aplicar`: as the operator moving there
    // would (a new row applies its plan), else silently.
    virtual void selecionarLinha(int linha, bool aplicar) = 0;
    // The window the others open over.
    virtual QWidget *janela() = 0;
    virtual std::unique_ptr<JanelaCheques> novaJanelaCheques(PaymentHost &host) = 0;
    virtual std::unique_ptr<JanelaCartoes> novaJanelaCartoes(PaymentHost &host) = 0;
    // Verificar_Autorizacao: true when the operator (or a supervisor) may.
    virtual bool autorizar(int operacao) = 0;
    // The fiscal printer works: the screen waits, disabled.
    virtual void aguardar(bool aguardando) = 0;
    // The screen closes: accepted (concluded) or rejected (cancelled).
    virtual void encerrar(bool concluido) = 0;
};

// What the model reads and talks to: the database, the session, the
// prompter and the clock are required; the printer and the windows around
// may be left out (see ladovenda.h).
struct AmbientePagamento : EntornoPagamento {
    data::Database *db = nullptr;
    const data::Sessao *sessao = nullptr; // the terminal and its configuration
    Prompter *prompter = nullptr;
    Clock *clock = nullptr;
};

class PagamentoModelo final : public PaymentHost {
public:
    PagamentoModelo(AmbientePagamento ambiente, EstadoVendaPagamento &estado, const EntradaPagamento &entrada,
                    VistaPagamento &vista);
    ~PagamentoModelo() override;

    const CamposPagamento &campos() const { return m_c; }
    const ConfigPagamento &config() const { return m_cfg; }
    const GradePlanos &grade() const { return m_grade; }
    int linhaAplicada() const { return m_linhaAplicada; }

    // --- opening ---
    // What the screen shows when it is made: settings, totals, the plan
    // grid, the customer, a service order's or a quote's discount.
    void carregar();
    // The activation: counts, plan grid, cash-price mode, the pending
    // quick-payment key. Once; a quick key may already conclude.
    void ativar();

    // --- what the operator does ---
    // A text typed (or pasted) into a field.
    void digitado(Controle controle, const QString &texto);
    void digitouAcrescimoP(); // txtAcrescimoP edited by the operator
    void editouValorFinal(); // txtTotal_Final edited by the operator
    void entrouEm(Controle controle);
    // Leaving a field: its rule; false when it refused (the focus stays).
    bool sair(Controle controle);
    // Leaving a field because the focus went elsewhere.
    void perdeuFoco(Controle controle);
    // A printable key in a discount field: false when the right to give a
    // discount was refused (the key is then not typed).
    bool teclaDesconto();
    // "=" in a payment field.
    void igual(Campo campo);
    void aplicarLinha(int linha); // a plan row chosen

    void Total();
    void Total_Final();
    void Puxar_Total(Campo campo);
    void Concluir();
    bool Voltar();
    void Mostrar_Formas(const QString &excecao);
    void Habilita_Desconto(bool mostrar);
    void Habilita_Acrescimo(bool mostrar);
    void Verificar_Preco_AVista();
    bool Ativou_Cliente() const { return m_ativouCliente; }

    void F3_Fidelidade();
    void F4_Cliente();
    void F6_Alternar();
    void F7_Cheques();
    void F8_Desconto();
    void CtrlF8_Acrescimo();
    void F9_Cartoes();
    void F11_Crediario();
    void CtrlT_Troca();
    // The fuel-station panel.
    void sairCodCliente();
    void escolheuVeiculo(int indice);
    void sairID2();
    // The vehicle list's current row changed on the screen.
    void veiculoCorrente(int indice)
    {
        if (indice != m_c.veiculoAtual)
            mudarVeiculoAtual(indice);
    }

    // --- the outcome ---
    bool ocupado() const { return m_ocupado; }
    bool encerrado() const { return m_encerrado; }
    bool concluido() const { return m_resultado.has_value(); }
    QString tag() const { return m_tag; }
    const std::optional<Resultado_Pagamento> &resultado() const { return m_resultado; }

    JanelaCheques *janelaCheques() const { return m_cheque.get(); }
    JanelaCartoes *janelaCartoes() const { return m_cartao.get(); }
    JanelaCrediario *janelaCrediario() const { return m_crediario.get(); }

    // --- PaymentHost ---
    QWidget *janelaHost() override { return m_vista.janela(); }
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
    static inline const QString kSemTef =
        QStringLiteral("O pagamento com cartão pelo TEF não está disponível neste terminal.");
    static inline const QString kSemImpressoraFiscal =
        QStringLiteral("Nenhuma impressora fiscal está configurada: o cupom fiscal não pode ser fechado.");
    // A card payment refused before the card client is asked to charge it.
    static inline const QString kCartaoSemImpressoraFiscal =
        QStringLiteral("Nenhuma impressora fiscal está configurada: a venda com cartão não pode ser concluída "
                       "neste terminal. Nada foi cobrado no cartão.");
    static inline const QString kCartaoImpressoraParada =
        QStringLiteral("A impressora fiscal não responde (%1): o cupom fiscal não pode ser fechado. Nada foi "
                       "cobrado no cartão; verifique a impressora e conclua de novo.");
    static QString parcelaInvalida(int parcela);

private:
    // the controls' state (pagamentomodelo.cpp)
    const QString &texto(Controle c) const { return m_c.textos[size_t(c)].texto; }
    double v(Controle c) const;
    void setText(Controle c, const QString &texto);
    void clear(Controle c) { setText(c, QString()); }
    void escrever(Controle c, double valor, bool vazioQuandoZero = false);
    const QString &tagDe(Controle c) const { return m_c.textos[size_t(c)].tag; }
    void setTag(Controle c, const QString &tag);
    bool somenteLeitura(Controle c) const { return m_c.textos[size_t(c)].somenteLeitura; }
    void setSomenteLeitura(Controle c, bool s);
    template <typename T> void mudar(T &campo, const T &valor)
    {
        if (trocar(campo, valor))
            m_vista.atualizar();
    }
    void preencherClienteInicial();
    void mostrarCliente();
    void setTipo(const QString &tipo);

    // fields and totals (pagamentomodelocampos.cpp)
    bool vistaAplica() const;
    double pctDesconto() const;
    double pctAcrescimo() const;
    void mudouDescontoAcrescimo();
    bool sairDescontoP();
    bool sairDescontoR();
    bool sairDescVistaR();
    bool sairAcrescimoP();
    bool sairAcrescimoR();
    bool sairTotalFinal();
    bool sairPagamento(Campo c);
    void manterFoco(Controle c);
    void travarVista();

    // plan grid (pagamentomodeloplano.cpp)
    void preencherGrade();
    bool linhaAVistaUnico(int linha) const;

    // keys and auxiliary windows (pagamentomodeloteclas.cpp)
    void servirTeclaRapida();
    JanelaCheques &janelaChequeCarregada();
    void limparPosto();
    void esvaziarVeiculos();
    void mudarTextoVeiculo(const QString &texto);
    void mudarVeiculoAtual(int indice);
    bool verificar(int operacao);

    // conclusion (pagamentomodeloconcluir.cpp)
    bool validarParcelas();
    bool aplicarPrecoVista();
    bool desfazerPrecoVista();
    void fecharFiscal();
    void cancelarCupomValido();
    bool prepararCupom(QString *erro, bool *mostrado);
    // Why the fiscal coupon could not be closed now ("" when it can).
    QString cupomNaoFecha() const;
    bool executarFechamentoFiscal(QString *erro, bool *mostrado);
    void terminar(bool ok);
    void bloquear(bool ocupado);
    Resultado_Pagamento montarResultado() const;
    void encerrar(const QString &tag);

    AmbientePagamento m_amb;
    EstadoVendaPagamento &m_estado;
    EntradaPagamento m_in;
    VistaPagamento &m_vista;
    ConfigPagamento m_cfg;
    CamposPagamento m_c;

    // state
    QString m_tag;
    GradePlanos m_grade;
    int m_linhaAplicada = -1;
    bool m_ativouCliente = false;
    ClienteCupom m_clienteCupom;
    std::optional<Fidelidade> m_fidelidade;
    qint64 m_troca = 0; // the exchange taken as discount
    double m_pctDescontoExato = -1; // the percentage a typed discount value stands for
    double m_pctAcrescimoExato = -1; // the same for the surcharge
    bool m_descontoPDigitado = false; // the operator changed the discount percentage
    QString m_valorFinalAnterior; // txtTotal_Final when it got the focus
    bool m_valorFinalEditado = false;
    QString m_tipoAntesDeConcluir; // the document letter before "Concluir" switched it
    bool m_ocupado = false; // the card client or the fiscal printer is working
    bool m_encerrado = false;
    bool m_emSaida = false; // a leaving rule is running
    bool m_ativado = false;
    qint64 m_planoCheques = -1; // the plan the cheque list was last prepared for
    std::optional<PrecosVista> m_precosSubstituidos;
    std::optional<Resultado_Pagamento> m_resultado;
    std::unique_ptr<JanelaCheques> m_cheque;
    std::unique_ptr<JanelaCartoes> m_cartao;
    std::unique_ptr<JanelaCrediario> m_crediario;
};

} // namespace pdv::payment
