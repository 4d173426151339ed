#pragma once

// The credit sale window (Cliente, "Cliente"): the part of a payment the
// customer pays later, in store-credit installments ("Crediário") or
// financed by a consumer-finance company ("CDC"). The operator names the
// customer, the window runs the customer's credit checks and builds the
// installments from a payment plan, a finance term or by hand. F5 writes
// the credit total, interest and discount into its caller and hides; Esc
// undoes what it wrote and hides. The installments stay in the window for
// the recording (resultado()). The rules are CrediarioModelo's; the window
// shows the model and hands it what the operator does.
//
// Made by the factory of crediariofabrica.h for the payment screen (F11)
// and the payment part of the receivables collection.

#include "payment/crediariomodelo.h"
#include "payment/ladovenda.h"
#include "payment/reexibicao.h"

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

class CrediarioJanela : public QDialog, public JanelaCrediario, private VistaCrediario {
    Q_OBJECT
public:
    CrediarioJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent = nullptr);
    ~CrediarioJanela() override;

    CrediarioModelo &modelo() { return m_modelo; }

    // --- JanelaCrediario ---
    void selecionarPlano(qint64 plano) override { m_modelo.selecionarPlano(plano); }
    void definirCliente(qint64 cliente) override { m_modelo.definirCliente(cliente); }
    bool temParcelas() const override { return m_modelo.temParcelas(); }
    void importarParcelas(const QList<ParcelaCrediario> &parcelas) override { m_modelo.importarParcelas(parcelas); }
    bool mostrar() override;
    ResultadoCrediario resultado() const override { return m_modelo.resultado(); }

    // The plan chosen (its code; 0 when none, kPlanoPersonalizar for
    // installments typed by hand).
    qint64 planoEscolhido() const { return m_modelo.planoEscolhido(); }
    const QList<ParcelaCrediario> &parcelas() const { return m_modelo.campos().parcelas; }
    const QList<ParcelaCrediario> &parcelasCdc() const { return m_modelo.campos().parcelasCdc; }

    // F5 and Esc.
    void finalizar() { m_modelo.finalizar(); }
    void cancelar() { m_modelo.cancelar(); }

    static inline const QString kTitulo = QStringLiteral("Cliente");

    // The messages of the window.
    static inline const QString &kNaoCadastrado = CrediarioModelo::kNaoCadastrado;
    static inline const QString &kInativo = CrediarioModelo::kInativo;
    static inline const QString &kBloqueado = CrediarioModelo::kBloqueado;
    static inline const QString &kParcelaNaoRegistrada = CrediarioModelo::kParcelaNaoRegistrada;
    static inline const QString &kVencimentoCdc = CrediarioModelo::kVencimentoCdc;
    static inline const QString &kConfirmarAlteracao = CrediarioModelo::kConfirmarAlteracao;
    static inline const QString &kNenhumCliente = CrediarioModelo::kNenhumCliente;
    static inline const QString &kNaoUsarCdc = CrediarioModelo::kNaoUsarCdc;
    static QString limiteUltrapassado(double limite) { return CrediarioModelo::limiteUltrapassado(limite); }
    static QString contasVencidas(int dias) { return CrediarioModelo::contasVencidas(dias); }
    static QString semCompras(int dias) { return CrediarioModelo::semCompras(dias); }
    static QString semServidor(const QString &descricao) { return CrediarioModelo::semServidor(descricao); }
    static QString creditoComoDesconto(const QString &credito) { return CrediarioModelo::creditoComoDesconto(credito); }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // --- VistaCrediario ---
    void atualizar() override;
    void focar(ControleCrediario controle, ModoFoco modo) override;
    ControleCrediario foco() const override;
    bool autorizar(int operacao) override;
    bool pedirSenha(qint64 cliente) override;
    std::optional<double> pedirCredito(double credito, double valorVenda) override;
    void aguardar(bool aguardando) override;
    void encerrar(bool concluido) override;

    // construction (crediariojanela.cpp)
    void montar();
    void montarTopo();
    void montarAbas();
    QWidget *controle(ControleCrediario c) const;
    ControleCrediario controleDe(const QObject *w) const;
    QString textoDe(ControleCrediario c) const;
    void mostrarTexto(ControleCrediario c, const QString &texto);
    void mostrarCampos();
    void abrirHistorico();
    void abrirCadastro();

    // the grids (crediariojanelaparcelas.cpp)
    void mostrarParcelas();
    void mostrarParcelasCdc();

    shell::AppContext &m_ctx;
    CrediarioModelo m_modelo;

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
    QList<QWidget *> m_ordemCdc;

    // showing
    Reexibicao m_exibicao;
    QList<ParcelaCrediario> m_mostradas, m_mostradasCdc; // what the grids show
};

} // namespace pdv::payment
