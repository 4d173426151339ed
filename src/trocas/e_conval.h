#pragma once

// "Emitir Contra Vale": a credit voucher of any value printed on the sale's
// text printer. Nothing is recorded ("Atenção! Este valor não será lançado
// no caixa").

#include "platform/result.h"
#include "shell/tela.h"

#include <functional>

class QLineEdit;

namespace pdv::trocas {

class E_ConVal : public shell::Tela {
    Q_OBJECT
public:
    // `imprimir`: the printer (tests); empty: the sale's text printer.
    explicit E_ConVal(shell::AppContext &ctx, std::function<Status(double, const QString &)> imprimir = {});

    static inline const QString kValorInvalido = QStringLiteral("Informe um valor válido para emitir o contra-vale!");
    static inline const QString kAtencao = QStringLiteral("Atenção! Este valor não será lançado no caixa");

private:
    void emitir();

    std::function<Status(double, const QString &)> m_imprimir;
    QLineEdit *txtValor = nullptr;
};

} // namespace pdv::trocas
