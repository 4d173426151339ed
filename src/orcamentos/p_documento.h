#pragma once

// The search windows of quotes (P_Orcame, "Procurar Orçamento"), service
// orders (P_OS, "Procurar Ordem de Serviço") and past sales (P_VenCLi,
// "Procurar Venda"): a period and a customer, "&Gerar" lists the documents,
// Enter or a double click takes one into the number field, "d" shows its
// items under the row, and the number typed or taken is checked as it is
// left. "&OK" confirms a checked number; "&Cancelar" or Esc cancels.
//
//   P_Documento janela(TipoDocumento::Orcamento, docs, ctx, parent);
//   if (janela.exec() == QDialog::Accepted) use janela.ficha();

#include "orcamentos/documentos.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv {
class Clock;
class Prompter;
} // namespace pdv
namespace pdv::shell {
struct AppContext;
}
namespace pdv::ui {
class TextoData;
}

namespace pdv::orcamentos {

class P_Documento : public QDialog {
    Q_OBJECT
public:
    // `docs`: the database the documents are read from; `ctx` gives the
    // prompter, the clock, the customer search and the settings.
    P_Documento(TipoDocumento tipo, const data::Database &docs, shell::AppContext &ctx, QWidget *parent = nullptr);

    // The document confirmed ("&OK"); none when cancelled.
    const std::optional<FichaDocumento> &ficha() const { return m_ficha; }
    QString tag() const { return m_tag; }
    bool cancelou() const { return m_tag == QLatin1String("cancelou"); }
    // A sale: 0 "na Matricial", 1 "na Fiscal".
    int impressora() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void gerar();
    // Checks the number field as it is left; true when a document stays.
    bool conferirNumero();
    void limparFicha();
    void mostrarFicha(const FichaDocumento &f);
    void sairCliente();
    void tomarLinha(int linha);
    void alternarDetalhe();
    void esconderDetalhe();
    void confirmar();
    void erro(const Error &e);

    TipoDocumento m_tipo;
    const data::Database &m_docs;
    shell::AppContext &m_ctx;
    TextosDocumento m_textos;
    std::optional<FichaDocumento> m_lida; // the number field's document
    std::optional<FichaDocumento> m_ficha; // confirmed
    qint64 m_cliente = 0; // a customer found by code
    QString m_numeroConferido;
    QString m_tag = QStringLiteral("cancelou");
    bool m_conferindo = false;

    QLineEdit *txtNumero = nullptr;
    ui::TextoData *txtDataInicial = nullptr;
    ui::TextoData *txtDataFinal = nullptr;
    QLineEdit *txtCliente = nullptr;
    QTableWidget *grdDocumentos = nullptr;
    QTableWidget *grdDetalhe = nullptr;
    QLabel *lblData = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblVendedor = nullptr;
    QLabel *lblObservacao = nullptr;
    QComboBox *cboImpressora = nullptr;
    QPushButton *cmdGerar = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancelar = nullptr;
};

} // namespace pdv::orcamentos
