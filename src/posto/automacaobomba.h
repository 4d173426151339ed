#pragma once

// tmrIONICS: the controller import run once a second on the terminal's
// connection, between the operator's events.

#include "posto/importacaobombas.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace pdv::shell {
struct AppContext;
}

namespace pdv::posto {

inline const QString kSemPastaIonics = QStringLiteral("Informe o Caminho da IONICS na Configuração do Sistema !");

class AutomacaoBomba : public QObject {
    Q_OBJECT
public:
    explicit AutomacaoBomba(QObject *parent = nullptr);

    // Reads Pasta_Automacao_Bomba and starts the timer. An empty folder is
    // said once and the import stays off until the program starts again.
    void iniciar(shell::AppContext &ctx);
    bool ativa() const { return m_timer.isActive(); }
    void passo();

private:
    std::unique_ptr<ImportacaoBombas> m_importacao;
    QTimer m_timer;
};

} // namespace pdv::posto
