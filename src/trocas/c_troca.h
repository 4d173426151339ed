#pragma once

// The exchange screen (C_Troca, "Troca de Mercadoria", Ctrl+T): the goods
// returned (grid 0) and taken (grid 1), optionally against the sale they
// came from; "&Gravar" saves and moves the stock, "&Finalizar" settles the
// difference (the "Recebimento" payment window when the customer pays; the
// customer's credit, cash back or a credit voucher otherwise). The rules
// and the writing are in troca.h and finalizacao.h.

#include "shell/tela.h"
#include "trocas/finalizacao.h"
#include "trocas/troca.h"

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv::trocas {

// What the screen asks of the world around it; tests replace them.
struct ServicosTroca {
    // The payment of a difference the customer owes (the "Recebimento"
    // window). nullopt when left with "&Voltar". Empty: the window.
    std::function<std::optional<contas::PagamentoCobranca>(double valor, qint64 cliente, QWidget *parent)> pagar;
    // The credit voucher printed. Empty: the sale's text printer.
    std::function<Status(double valor, const QString &operador)> imprimirContraVale;
};

class C_Troca : public shell::Tela {
    Q_OBJECT
public:
    explicit C_Troca(shell::AppContext &ctx, ServicosTroca servicos = {});
    ~C_Troca() override;

    // The exchange on screen (0 when new).
    qint64 codigo() const { return m_codigo; }

    static inline const QString kLimparSemFinalizar = QStringLiteral("Deseja LIMPAR SEM FINALIZAR esta troca?");
    static inline const QString kSairSemFinalizar = QStringLiteral("Deseja SAIR SEM FINALIZAR esta troca?");
    static inline const QString kGravada = QStringLiteral("Troca gravada com sucesso !!!");
    static inline const QString kAlterada = QStringLiteral("Troca alterada com sucesso !!!");
    static inline const QString kFinalizada = QStringLiteral("Troca finalizada com sucesso !");
    static inline const QString kLancarCredito =
        QStringLiteral("Deseja lançar o valor da diferença como crédito para o cliente?");
    static inline const QString kEmitirContraVale =
        QStringLiteral("Deseja emitir um CONTRA VALE com o valor da diferença?\n(Não: a diferença é devolvida em "
                       "dinheiro)");
    static inline const QString kImprimirComprovante = QStringLiteral("Deseja imprimir comprovante de troca?");
    static inline const QString kImprimirRecebimento = QStringLiteral("Deseja imprimir o recebimento da troca?");
    static inline const QString kExcluir = QStringLiteral("Deseja mesmo excluir esta troca?");
    static inline const QString kInformeVenda = QStringLiteral("Digite o código da venda que deseja visualizar!");
    static inline const QString kProdutoNaoEncontrado = QStringLiteral("Produto não encontrado!");
    static inline const QString kDataInvalida = QStringLiteral("Informe uma Data válida !!!");
    static inline const QString kInformePreco = QStringLiteral("Informe o Preço Unitário do Produto !!!");
    static inline const QString kVendedorNaoEncontrado = QStringLiteral("Vendedor não encontrado !!!");
    static inline const QString kClienteSumiu =
        QStringLiteral("O cliente desta troca não está mais cadastrado: a diferença será devolvida em dinheiro.");

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool podeFechar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Grade {
        QLineEdit *txtProduto = nullptr;
        QLabel *lblProduto = nullptr;
        QLineEdit *txtQtde = nullptr;
        QLineEdit *txtUnitario = nullptr;
        QLineEdit *txtTotal = nullptr;
        QTableWidget *sp = nullptr;
        QLabel *lblTotal = nullptr;
        QList<LinhaTroca> linhas;
        std::optional<ProdutoTroca> produto;
    };

    void montar();
    QWidget *montarGrade(int indice, const QString &titulo);
    void Limpa_Campo();
    // The product entry row back to an empty line (quantity 1, prices 0).
    void limparEntrada(Grade &g);
    void Habilita(bool ligado);
    void Somar_Total();
    void mostrarGrade(int indice);
    void sairCodigo();
    void sairVenda();
    void sairCliente();
    void sairVendedor();
    void sairProduto(int indice);
    void Calcular_Total(int indice);
    void adicionarLinha(int indice);
    void removerLinha(int indice, int linha);
    void produtosDaVenda();
    void gravar();
    void finalizar();
    void imprimirPagamento(const contas::PagamentoCobranca &pago);
    void alternarTipo();
    void imprimirVale();
    void imprimirComprovante();
    void alterar();
    void excluir();
    void carregar(const TrocaLida &t);
    bool emAberto() const;
    double diferenca() const;
    int casasQtde() const;

    ServicosTroca m_servicos;
    qint64 m_codigo = 0;
    bool m_mostrada = false;
    QLineEdit *txtCodigo = nullptr;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtVenda = nullptr;
    QLabel *lblVenda = nullptr;
    QLineEdit *txtCliente = nullptr;
    QLineEdit *txtNome_Cliente = nullptr;
    QLineEdit *txtVendedor = nullptr;
    QLabel *lblVendedor = nullptr;
    QLabel *lblDiferenca = nullptr;
    QLabel *lblTipo = nullptr; // the print type: "X", "F", "M" or "MF"
    std::array<Grade, 2> m_grades;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdFinalizar = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdExcluir = nullptr;
};

} // namespace pdv::trocas
