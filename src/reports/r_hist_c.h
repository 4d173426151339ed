#pragma once

// The customer history window (R_Hist_C, "Histórico do Cliente"): every
// receivable of the customer, coloured as its legend explains.

#include "reports/historicocliente.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace pdv::reports {

class R_Hist_C : public QDialog {
    Q_OBJECT
public:
    // Shows `historico` as of `hoje` (the overdue ones).
    R_Hist_C(const HistoricoCliente &historico, const QDate &hoje, QWidget *parent = nullptr);

    static QColor cor(SituacaoConta situacao);
    static inline const QString kTitulo = QStringLiteral("Histórico do Cliente");
};

} // namespace pdv::reports
