#pragma once

// The coupon customer window (VenCli, "Informe o Nome e o CPF / CNPJ para o
// Cupom"): names the consumer printed on the coupon and recorded with the
// sale, and adds or updates that customer. The window hides instead of
// closing, so its caller reads dados() afterwards; a new sale deletes it.
//
//   auto *cli = new sale::VenCli(ambiente, *ctx.prompter, this);
//   cli->exec();                    // Accepted: saved; Rejected: "&Menu", no customer
//   sale::DadosClienteCupom d = cli->dados();

#include "sale/clientecupom.h"
#include "search/searchservice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pdv {
class Prompter;
}

namespace pdv::sale {

class VenCli : public QDialog {
    Q_OBJECT
public:
    // `ambiente` gives the terminal's connection, its configuration
    // (Roteador) and the back-office database.
    VenCli(const search::SearchEnvironment &ambiente, Prompter &prompter, QWidget *parent = nullptr);

    // What the window holds (the customer for the coupon and the sale).
    DadosClienteCupom dados() const;

    // Fills the code and runs its lookup, as leaving the field does (quote
    // import, payment screen).
    void preencherCodigo(qint64 codigo);
    // The code field is locked until the CPF changes.
    void setCodigoBloqueado(bool bloqueado);

    static inline const QString kLegenda = QStringLiteral("Informe o Nome e o CPF / CNPJ para o Cupom");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void sairDoCodigo();
    void sairDoCpf(bool adiante);
    void entrarNoNome();
    bool cpfAceito();
    void gravar();
    void limpar();
    bool cnpjEscolhido() const;
    void desmarcarOpcoes();

    search::SearchEnvironment m_ambiente;
    Prompter &m_prompter;
    QLineEdit *m_cpf = nullptr;
    QRadioButton *m_optCpf = nullptr;
    QRadioButton *m_optCnpj = nullptr;
    QLineEdit *m_cliente = nullptr;
    QLineEdit *m_nome = nullptr;
    QLineEdit *m_endereco = nullptr;
    QLineEdit *m_fone = nullptr;
    QPushButton *m_gravar = nullptr;
    QPushButton *m_menu = nullptr;
};

} // namespace pdv::sale
