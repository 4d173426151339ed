/*
 * Opens the cash drawer by the configured connection. A Bematech printer gets a raw command on
 * LPT1 through Mp2032. Other serial setups go through Ecf32m's AbrirGaveta and its polled answer.
 * The "ecf" connection asks the printer itself, and only when it reports a drawer.
 */
#include "fiscal/drawer.h"

#include "fiscal/ecf32m.h"
#include "fiscal/ecf32mprinter.h"
#include "fiscal/mp2032.h"
#include "platform/waiter.h"

namespace pdv::fiscal {

namespace {

FiscalResult serialDrawer(FiscalPrinter &printer, const FiscalServices &services)
{
    if (printer.model() == FiscalModel::Bematech) {
        Mp2032 mp(services.portDevice);
        if (mp.IniciaPorta(QStringLiteral("LPT1")) != 1)
            return FiscalResult::trouble(QStringLiteral("A porta da gaveta (LPT1) não abriu."));
        const QByteArray command{"\x1bv\x8c", 3};
        const int sent = mp.ComandoTX(command, 3);
        // The port is closed before the send result is checked, so it is released on failure too.
        mp.FechaPorta();
        return sent == 1 ? FiscalResult::done()
                         : FiscalResult::trouble(QStringLiteral("A gaveta não recebeu o comando."));
    }
    if (!services.ecf)
        return FiscalResult::unavailable();
    Ecf32m lib(*services.ecf);
    lib.AbrirGaveta(48, 12, 48);
    QString buffer;
    int code = Ecf32m::kNotYet;
    // Polls back to back with no wait, at most kMaxPolls times. A printer that never answers
    // leaves -97, which is reported as trouble.
    for (int i = 0; i < Ecf32mPrinter::kMaxPolls && code == Ecf32m::kNotYet; ++i)
        code = lib.ObtemRetorno(buffer);
    if (code != 0)
        return FiscalResult::trouble(QStringLiteral("A gaveta não abriu."), code);
    return FiscalResult::done();
}

} // namespace

FiscalResult Abrir_Gaveta_Caixa(FiscalPrinter &printer, const FiscalServices &services)
{
    const FiscalConfig &config = printer.config();
    if (!config.gaveta)
        return FiscalResult::unavailable();
    const QString connection = config.modeloGaveta.trimmed().toLower();
    FiscalResult r = FiscalResult::unavailable();
    if (connection == QLatin1String("serial"))
        r = serialDrawer(printer, services);
    else if (connection == QLatin1String("ecf") && printer.capabilities().drawer)
        r = printer.Abrir_Gaveta();
    // The one-second pause follows every attempt, even an unavailable one, but it is skipped when
    // the drawer is disabled.
    if (services.waiter)
        services.waiter->waitMs(1000);
    return r;
}

} // namespace pdv::fiscal
