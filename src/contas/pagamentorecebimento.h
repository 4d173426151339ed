#pragma once

// The payment part of a receivables collection ("Recebimento"): the amount
// to pay split over cash, cheques, card and ticket, with a discount (when
// the shop allows one and the operator has the right) and the change. The
// cheque and card windows of the payment screen open over it with it as
// their caller. The store-credit field stays locked: a debt is not paid by
// making another, except when an exchange's difference is paid
// (permitirCrediario). With the card client (Usar_TEF) the card amount is typed
// and charged through the client's receivable window as "C&oncluir (F5)"
// is pressed; the window stays open when the card is not paid.

#include "card/transaction.h"
#include "contas/baixa.h"
#include "payment/paymenthost.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::payment {
class ChequeJanela;
class CartaoJanela;
class CrediarioJanela;
} // namespace pdv::payment

namespace pdv::contas {

class PagamentoRecebimento : public QDialog, public payment::PaymentHost {
    Q_OBJECT
public:
    PagamentoRecebimento(shell::AppContext &ctx, double valor, payment::ClienteCupom cliente,
                         QWidget *parent = nullptr);
    ~PagamentoRecebimento() override;

    // Modal; true when concluded ("ok"), false when left with "&Voltar".
    bool mostrar();
    // The amounts, the change, the discount and the cheques and cards taken.
    PagamentoCobranca pagamento() const;
    // The card charged through the card client at "C&oncluir", if any: the
    // collection settles it once recorded.
    const std::optional<card::CardTransaction> &transacaoTef() const { return m_tef; }
    // A card already charged for this collection (its recording failed
    // before): its amount is in "Cartão" and is not charged again.
    void cartaoJaCobrado(const card::CardTransaction &t, double valor);
    // Paying an exchange's difference: "Crediário" (F11) opens the
    // credit-sale window over this one.
    void permitirCrediario();

    // PaymentHost: what the cheque and card windows read and write.
    QWidget *janelaHost() override { return this; }
    bool telaDePagamento() const override { return false; }
    double valorVenda() const override { return m_valor; }
    double valorAPagar() const override { return debito(); }
    double totalRecebido() const override { return Valor_Pago(payment::Campo::Crediario); }
    double valorCampo(payment::Campo campo) const override;
    double Valor_Pago(payment::Campo exceto) const override;
    QString Total_Venda(payment::Campo campo) const override;
    qint64 planoSelecionado() const override { return 0; }
    payment::ClienteCupom clienteCupom() const override { return m_cliente; }
    double descontoPercentual() const override;
    bool descontoPercentualVisivel() const override;
    void definirCampo(payment::Campo campo, const QString &texto) override;
    void definirJuros(double juros) override;
    void definirDescontoValor(double valor) override;
    void definirDescontoPercentual(double pct) override;
    void travarDescontoPercentual(bool travado) override;
    void definirAcrescimoValor(double) override {}
    void definirAcrescimoPercentual(double) override {}
    void definirClientePosto(qint64, qint64, const QString &, const QString &) override {}

    static inline const QString kTitulo = QStringLiteral("Recebimento");
    static inline const QString kInformeTotal = QStringLiteral("Informe o Total Recebido !!!");
    static inline const QString kTrocoMaior = QStringLiteral("O Troco não pode ser maior que 100 reais !!!");
    static inline const QString kInferior = QStringLiteral("O Valor Informado é inferior ao valor do Débito !!!");
    static inline const QString kDescontoMaior = QStringLiteral("Desconto maior que o valor da operação !!!");
    static inline const QString kSemTef = QStringLiteral("O TEF não está disponível neste terminal.");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *campo(payment::Campo campo) const;
    double debito() const;
    double troco() const;
    void Verifica_Troco();
    void Trazer_Total(payment::Campo campo);
    void sairCampo(payment::Campo campo);
    void sairDescontoPercentual();
    void sairDescontoValor();
    bool podeDarDesconto();
    void abrirCheques();
    void abrirCartoes();
    void abrirCrediario();
    void concluir();
    bool cobrarCartaoTef();
    void travarCampos();

    shell::AppContext &m_ctx;
    double m_valor = 0; // the amount to pay (the hidden field)
    double m_descontoValor = 0; // R$ off, kept exact
    payment::ClienteCupom m_cliente;
    bool m_controlarCheque = false;
    bool m_usarTef = false; // Usar_TEF: the card amount goes through the card client
    bool m_cartaoPelaJanela = true; // the card window gives the card amount
    std::optional<card::CardTransaction> m_tef;
    bool m_descontoLiberado = false;
    QLineEdit *txtDescontoR = nullptr;
    QLineEdit *txtDescontoP = nullptr;
    QLineEdit *txtDebito = nullptr;
    QLineEdit *txtTroco = nullptr;
    QLineEdit *txtDinheiro = nullptr;
    QLineEdit *txtCheque = nullptr;
    QLineEdit *txtCartao = nullptr;
    QLineEdit *txtTicket = nullptr;
    QLineEdit *txtCrediario = nullptr;
    QPushButton *cmdConcluir = nullptr;
    QPushButton *cmdVoltar = nullptr;
    std::unique_ptr<payment::ChequeJanela> m_cheques;
    std::unique_ptr<payment::CartaoJanela> m_cartoes;
    std::unique_ptr<payment::CrediarioJanela> m_crediario;
    bool m_crediarioPermitido = false;
    double m_jurosCrediario = 0; // the plan's interest inside "Crediário"
};

} // namespace pdv::contas
