#pragma once

// The cheque window (Cheque, "Cheques"): one cheque per line with its due
// date, value, issuer's CPF/CNPJ, bank data and holder. Opened modally by
// its host (the payment screen's F7, the receivables payment); it hides on
// F5 (its tag then holds the total) and on Esc (tag empty, list emptied),
// and keeps its list until the host's recording reads it.

#include "payment/chequelista.h"
#include "payment/ladovenda.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace pdv::shell {
struct AppContext;
}
namespace pdv::ui {
class TextoData;
}

namespace pdv::payment {

class PaymentHost;

class ChequeJanela : public QDialog, public JanelaCheques {
    Q_OBJECT
public:
    ChequeJanela(shell::AppContext &ctx, PaymentHost &host, QWidget *parent = nullptr);
    ~ChequeJanela() override;

    // Chamou_Tela: the screen the window reads and writes.
    void setHost(PaymentHost &host) { m_host = &host; }

    ChequeLista &lista() override { return m_lista; }
    const ChequeLista &lista() const { return m_lista; }
    // The list changed from outside: the grid shows it again.
    void listaAlterada() override;

    // Shows the window modally; afterwards tag() holds the total
    // ("#,###,##0.00") when finished with F5, "" when cancelled.
    void mostrar() override;
    QString tag() const override { return m_tag; }
    double total() const { return m_lista.total(); }

    // F5 and Esc.
    void finalizar();
    void cancelar();
    // Leaving the holder's address: the cheque in the fields is written to
    // the list (see the rules in the .cpp). True when the list changed.
    bool gravarCheque();

    static inline const QString kTitulo = QStringLiteral("Cheques");
    static inline const QString kInformeVencimento = QStringLiteral("Informe o Vencimento");
    static inline const QString kClienteNaoEncontrado = QStringLiteral("Cliente não encontrado !!!");
    static inline const QString kExcluir = QStringLiteral("Deseja realmente excluir este cheque?");

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void montar();
    void ativar();
    void entrarCodigo();
    void sairCodigo();
    void carregarCheque(const ChequeLinha &c);
    void mudarTipo();
    void sairCPF();
    void sairValor();
    void sairCliente();
    void titularDoCupom();
    void excluirLinha(int linha);
    bool antesNaOrdem(QWidget *destino, QWidget *origem) const;
    int proximo() const { return m_lista.proximoNumero(); }

    shell::AppContext &m_ctx;
    PaymentHost *m_host;
    ChequeLista m_lista;
    QString m_tag;
    bool m_ocupado = false;

    QLineEdit *txtCodigo = nullptr;
    ui::TextoData *txtVencimento = nullptr;
    QComboBox *cboTipo = nullptr;
    QLineEdit *txtCPF = nullptr, *txtValor = nullptr, *txtBanco = nullptr, *txtAgencia = nullptr, *txtConta = nullptr,
              *txtCheque = nullptr, *txtCliente = nullptr, *txtNome = nullptr, *txtFone = nullptr,
              *txtEndereco = nullptr;
    QTableWidget *Sp = nullptr;
    QList<QWidget *> m_ordem; // the entry fields in tab order
};

} // namespace pdv::payment
