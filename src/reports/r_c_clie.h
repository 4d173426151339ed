#pragma once

// The customer record window (R_C_Clie, "Cadastro de Cliente"): the
// customer's registration data and photo, read-only.

#include "reports/cadastrocliente.h"

#include <QDialog>

class QLabel;

namespace pdv::reports {

class R_C_Clie : public QDialog {
    Q_OBJECT
public:
    explicit R_C_Clie(QWidget *parent = nullptr);

    // LimpaCampo: every data label emptied (caption labels, named "Label...",
    // keep their text).
    void LimpaCampo();
    // The record's labels, and the photo when `foto` names a file.
    void mostrar(const CadastroCliente &cadastro, const QString &foto);

    QLabel *imagem() const { return imgCliente; }

    static inline const QString kTitulo = QStringLiteral("Cadastro de Cliente");
    static inline const QString kNaoCadastrado = QStringLiteral("Cliente não Cadastrado!");

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *imgCliente = nullptr;
};

} // namespace pdv::reports
