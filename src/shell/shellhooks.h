#pragma once

#include "platform/result.h"

#include <QString>

#include <functional>

namespace pdv::shell {

struct AppContext;

// What start-up, the main window and its menu entries ask of the device and
// data work that lives in other folders (fiscal printer, card client,
// scanner, pumps, cash register, schema migrations). Each owner fills its
// hooks when the program is put together (src/app); a hook left empty does
// nothing, and the code that calls it says so instead of pretending that
// the step ran.
struct ShellHooks {
    // Brings an older database up to the program's schema (dated
    // migrations). Empty: the schema step of the administration tool is
    // the only upgrade.
    std::function<Status(AppContext &)> migrarBanco;

    // Runs each time a configuration was put into the session: at start-up
    // and after every save of the configuration screen (the fiscal printer
    // follows a new model or footer). Empty: nothing follows.
    std::function<void(AppContext &)> configuracaoAplicada;

    // Opens the fiscal printer's connection for the models that need it at
    // start (Elgin, the maker's own printer, Schalter). Empty: no printer
    // is opened.
    std::function<Status(AppContext &)> abrirImpressoraFiscal;

    // The caption of the Z reduction entry on a Bematech model: "Redução Z
    // (+ Arquivo Fiscal)" when the vendor's ini file says so. Empty: the
    // entry keeps "Redução Z".
    std::function<QString(AppContext &)> legendaReducaoZ;

    // Opens the serial bar-code scanner on the port number (settings
    // "9600,n,8,1"), and closes it when the program ends. Empty: no serial
    // scanner is read.
    std::function<Status(AppContext &, int porta)> abrirLeitor;
    std::function<void(AppContext &)> fecharLeitor;

    // After the card client was found running: deletes a stale status file
    // and recovers a pending card transaction. Empty: no recovery runs.
    std::function<void(AppContext &)> recuperarTef;

    // After the work tables are made: records, once, a sale that was paid
    // and not recorded before the program stopped. Empty: none is looked for.
    std::function<void(AppContext &)> recuperarVendaPaga;

    // Starts the pump controller import (IONICS). Empty: no import runs.
    std::function<void(AppContext &)> iniciarAutomacaoBomba;

    // The number of this terminal's open cash register (Caixa_Aberto); 0
    // when none is open. Empty: no register counts as open.
    std::function<qint64(AppContext &)> caixaAberto;

    // Prints a managerial report on the fiscal printer (Imprimir_Gerencial);
    // `tef` is the card-mode flag. Empty: nothing is printed.
    std::function<Status(AppContext &, const QString &texto, bool tef)> imprimirGerencial;

    // The Bematech commands of the configuration screen: daylight saving
    // ("Hor. Verão") and the one-line sale mode ("Uma Linha"). Empty: the
    // buttons stay disabled.
    std::function<void(AppContext &)> horarioVerao;
    std::function<void(AppContext &)> vendaUmaLinha;
};

} // namespace pdv::shell
