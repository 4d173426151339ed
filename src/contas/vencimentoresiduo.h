#pragma once

// "Vencimento do Resíduo": the due date of what a partial collection leaves
// owing, and the extra interest on it (in percent or R$, each recomputing
// the other). Asked before the collection is recorded, so nothing waits on
// the operator while the database is being written.

#include "contas/baixa.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pdv::ui {
class TextoData;
}
namespace pdv::shell {
struct AppContext;
}

namespace pdv::contas {

class VencimentoResiduo : public QDialog {
    Q_OBJECT
public:
    VencimentoResiduo(shell::AppContext &ctx, double residuo, const QDate &vencimento, QWidget *parent = nullptr);

    // Modal until "&OK" with a valid date.
    ResiduoCobranca perguntar();

    static inline const QString kTitulo = QStringLiteral("Vencimento do Resíduo");
    static inline const QString kDataInvalida = QStringLiteral("Informe uma data válida !");

protected:
    void reject() override {} // no way out but OK
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostrarDias();
    void sairPercentual();
    void sairValor();
    void confirmar();

    shell::AppContext &m_ctx;
    double m_residuo = 0;
    double m_juros = 0;
    ui::TextoData *txtVencimento = nullptr;
    QLabel *lblDias = nullptr;
    QLineEdit *txtJurosP = nullptr;
    QLineEdit *txtJurosR = nullptr;
    QPushButton *cmdOK = nullptr;
};

} // namespace pdv::contas
