#pragma once

// The receivables collection screen (C_Recebi, "Recebimento de Cliente",
// Shift+F4): the customer's open receivables with their interest, the ones
// being paid marked (Space, F6, F7 by date, or their code typed), and
// "Gravar" (F5): the payment, the residue's due date, then the whole
// collection recorded at once (contas/baixa.h), the receipt and the
// residue note printed. The figures live in contas::Cobranca; the screen
// shows them.

#include "card/transaction.h"
#include "contas/baixa.h"
#include "contas/cobranca.h"
#include "shell/tela.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv::data {
class Database;
}

namespace pdv::contas {

class C_Recebi : public shell::Tela {
    Q_OBJECT
public:
    explicit C_Recebi(shell::AppContext &ctx);
    ~C_Recebi() override;

    // The database the receivables come from and are settled in: the
    // terminal's, or the back office's in router mode.
    data::Database *escritorio() const;
    const Cobranca &cobranca() const { return m_cobranca; }

    static inline const QString kAviso = QStringLiteral("Aviso");
    static inline const QString kSemServidor = QStringLiteral(
        "O Sistema não conseguiu conectar-se ao servidor. Utilize a Baixa de Contas a Receber na Vevizeruda!\n\n"
        "Possíveis causas:\n\n- O Servidor não está ligado;\n- A rede está com problemas;");
    static inline const QString kAbraCaixa = QStringLiteral("Abra o caixa !!!");
    static inline const QString kCartaoJaCobrado = QStringLiteral(
        "\n\nO cartão de %1 (NSU %2) já foi cobrado pelo TEF: ele volta ao recebimento quando gravar de novo.");
    static inline const QString kClienteNaoEncontrado = QStringLiteral("Cliente não encontrado !!!");
    static inline const QString kSemDebitos = QStringLiteral("Cliente sem débitos !!!");
    static inline const QString kContaNaoEncontrada = QStringLiteral("Conta a Receber não encontrada!");
    static inline const QString kInformeContas = QStringLiteral("Informe as contas a serem pagas  !!!");
    static inline const QString kValorZero = QStringLiteral("O Valor recebido não pode ser ZERO !!!");
    static inline const QString kImprimirComprovante = QStringLiteral("Imprimir Comprovante?");
    static inline const QString kAutenticar = QStringLiteral("Pressione OK para autenticar o documento...");
    static inline const QString kSucesso = QStringLiteral("Recebimento efetuado com sucesso !!!");
    static inline const QString kImprimirResiduo = QStringLiteral("Imprimir Residuo?");
    static inline const QString kNadaParaImprimir = QStringLiteral("Não há nada para imprimir !!!");
    static inline const QString kInformeCliente = QStringLiteral("Informe o cliente primeiro !");

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montar();
    void entrarCliente();
    bool carregarCliente(qint64 codigo);
    void sairCliente();
    void sairContaReceber();
    void mostrarGrade();
    void mostrarCampos();
    void alternarLinha(int linha);
    void marcarAteData();
    void reimprimirCarne();
    void imprimirExtrato();
    void mostrarVenda(int linha);
    void gravar();
    void autenticar();
    void imprimir(const CobrancaParaGravar &c, const CobrancaGravada &g);
    void falhar(const QString &mensagem);
    void fecharDepois();

    std::unique_ptr<data::Database> m_servidor; // router mode: the back office
    bool m_falhou = false;
    // A card the client charged for a collection that then failed to record:
    // the next "Gravar" for that customer takes it as paid instead of
    // charging it again.
    struct CartaoCobrado {
        card::CardTransaction transacao;
        double valor = 0;
        qint64 cliente = 0;
    };
    std::optional<CartaoCobrado> m_tefCobrado;
    ParametrosJuros m_juros;
    Cobranca m_cobranca;
    qint64 m_cliente = 0;
    QString m_nome;

    QLineEdit *txtCliente = nullptr;
    QLabel *lblNome = nullptr;
    QLineEdit *txtContas_Receber = nullptr;
    QLineEdit *txtDia = nullptr;
    QLineEdit *txtTotal_Debito = nullptr;
    QTableWidget *Sp = nullptr;
    QLineEdit *txtDebito = nullptr;
    QLineEdit *txtJuros = nullptr;
    QLineEdit *txtAcrescimo = nullptr;
    QLineEdit *txtTotal = nullptr;
    QLineEdit *txtPago = nullptr;
    QLineEdit *txtResiduo = nullptr;
    QLineEdit *txtDesconto = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdCarne = nullptr;
    QPushButton *cmdDados = nullptr;
    QPushButton *cmdGravar = nullptr;
};

} // namespace pdv::contas
