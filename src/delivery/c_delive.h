#pragma once

// The delivery screen "Delivery" (Ctrl+D): a telephone order starts here.
// The customer is found by the number of the incoming call (the Bina on a
// serial port), a typed phone or a code; the record is shown with its
// debt, credit, class, points and purchase history, edited and saved here;
// "&Vender" opens the sale with the customer preset.
//
// A new call clears whatever is on screen and looks the number up, even
// while a customer is being edited. The number is only ever a value: a
// garbled line shows as typed text and finds no one.

#include "delivery/binaserial.h"
#include "delivery/clientedelivery.h"
#include "shell/tela.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pdv::delivery {

inline const QString kServidorSemSaldo =
    QStringLiteral("Banco de dados do servidor OFF-Line! Não será possível ver o Saldo Devedor !");

struct ServicosDelivery {
    // The Bina's port (TerminalSettings::serialDevice(Porta_Bina)); empty:
    // no caller id.
    QString dispositivoBina;
    // "&Vender": opens the sale screen with the customer preset. Empty: the
    // main window's sale.
    std::function<bool(qint64 codigo, const QString &nome)> vender;
};

class C_Delive : public shell::Tela {
    Q_OBJECT
public:
    C_Delive(shell::AppContext &ctx, ServicosDelivery servicos, QWidget *parent = nullptr);
    ~C_Delive() override;

    // A line from the caller id (the port's, or a test's).
    void linhaBina(const QByteArray &linha);

    // LimpaCampo.
    void LimpaCampo(bool comFone);
    // Habilita: editing (fields and "&Gravar") or showing.
    void Habilita(bool editar);
    // Leaving the phone field / the code field.
    void procurarFone();
    void procurarCodigo();
    void gravar();
    void excluir();
    void vender();
    void alterar();

    BinaSerial &bina() { return m_bina; }

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double saldoDevedor(qint64 codigo);
    void mostrar(const FichaCliente &f);
    void mostrarCidade();
    void Fisico();
    void Juridico();
    FichaCliente ficha() const;
    void erro(const Error &e);

    ServicosDelivery m_servicos;
    BinaSerial m_bina;
    QByteArray m_ultimaLeitura;
    int m_ddd = 0;

    QLineEdit *txtCodigo = nullptr;
    QLineEdit *txtFone = nullptr;
    QLabel *lblBina = nullptr;
    QRadioButton *OptFisico = nullptr;
    QRadioButton *optJuridico = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtCidade = nullptr;
    QLabel *lblCidade = nullptr;
    QLineEdit *txtEndereco = nullptr;
    QPlainTextEdit *txtObs = nullptr;
    QLineEdit *txtBairro = nullptr;
    QLineEdit *txtCep = nullptr;
    QLabel *lblRG = nullptr;
    QLineEdit *txtRG = nullptr;
    QLabel *lblCPF = nullptr;
    QLineEdit *txtCPF = nullptr;
    QLabel *lblData_Cadastro = nullptr;
    QLineEdit *txtData_Nasc = nullptr;
    QLineEdit *txtContato = nullptr;
    QLabel *lblPontos = nullptr;
    QLabel *lblClasse = nullptr;
    QLabel *lblSaldo = nullptr;
    QLabel *lblCredito = nullptr;
    QTableWidget *Sp = nullptr;
    QPushButton *cmdVender = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdAlterar = nullptr;
    QPushButton *cmdExcluir = nullptr;
};

} // namespace pdv::delivery
