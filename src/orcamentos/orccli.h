#pragma once

// The customer quote dialog (OrcCli, "Orçamento para Clientes"): the
// customer (by code, F2, or a name typed), a payment plan whose
// installments fill the grid (or "<<Personalizar>>" and installments typed
// one by one), the quote's message. "&Gravar" saves the sale on screen as a
// quote and stays open; "&Imprimir" closes with an empty tag for the
// caller to print; "&Menu" (Esc) clears and closes with "cancelou".
// "&Histórico" and "&Cadastro" show the customer's history and record.

#include "orcamentos/orcamentocliente.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace pdv::shell {
struct AppContext;
}
namespace pdv::ui {
class TextoData;
}

namespace pdv::orcamentos {

// The sale the quote is made of.
struct VendaOrcamento {
    double total = 0;
    QString tabelaVenda;
    qint64 vendedor = 0; // the seller field, else the operator
};

class OrcCli : public QDialog {
    Q_OBJECT
public:
    OrcCli(shell::AppContext &ctx, VendaOrcamento venda, QWidget *parent = nullptr);

    QString tag() const { return m_tag; }
    qint64 cliente() const;
    QString nome() const;
    QString mensagem() const;
    const QList<ParcelaOrcamento> &parcelas() const { return m_parcelas; }
    // The last quote "&Gravar" saved (0: none).
    qint64 gravado() const { return m_gravado; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void aplicarPlano();
    void sairCliente();
    void entrarCliente();
    void entrarParcela();
    void sairParcela();
    void sairValor();
    void excluirParcela(int linha);
    // Recalcula_Parcela and Totalizar: numbers 1, 2, ... and the "Total" row.
    void mostrarParcelas();
    qint64 plano() const;
    void gravar();
    void imprimir();
    void abrirRelatorio(bool historico);

    shell::AppContext &m_ctx;
    VendaOrcamento m_venda;
    QList<ParcelaOrcamento> m_parcelas;
    QString m_tag = QStringLiteral("cancelou");
    qint64 m_gravado = 0;
    bool m_saindo = false;

    QLineEdit *txtCliente = nullptr;
    QLineEdit *txtNome_Cliente = nullptr;
    QLabel *lblClasse = nullptr;
    QLabel *lblInformativo = nullptr;
    QComboBox *cboPlano = nullptr;
    QPlainTextEdit *txtMensagem_Orcamento = nullptr;
    QLineEdit *txtParcela = nullptr;
    ui::TextoData *txtVencimento = nullptr;
    QLineEdit *txtValor = nullptr;
    QTableWidget *grdParcelas = nullptr;
    QPushButton *cmdHistorico = nullptr;
    QPushButton *cmdCadastro = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdImprimir = nullptr;
    QPushButton *cmdMenu = nullptr;
};

} // namespace pdv::orcamentos
