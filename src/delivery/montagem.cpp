/*
 * Registers the delivery screen under "mnuC_Delive" and hands it its services. These are the
 * caller-id serial device from the Porta_Bina setting and a sell callback that opens the sale
 * screen with the chosen customer.
 */
#include "delivery/montagem.h"

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "delivery/c_delive.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "ui/fields.h"

namespace pdv::delivery {

namespace {

// Returns false in three cases: there is no main window, an open sale screen stays open after
// Fechar_Tela, or the menu action yields no Venda screen.
bool venderAoCliente(shell::AppContext &ctx, qint64 codigo, const QString &nome)
{
    if (!ctx.janela)
        return false;
    const QString kVenda = QStringLiteral("Venda");
    if (auto *aberta = ctx.janela->telaAberta(kVenda)) {
        aberta->Fechar_Tela();
        // Fechar_Tela may be refused. The same screen still registered and visible means it was,
        // and the sale there is left alone.
        if (ctx.janela->telaAberta(kVenda) == aberta && aberta->isVisible())
            return false; // a sale is in progress there
    }
    // Set before the menu runs, so the new sale screen starts with this customer.
    ctx.sessao->clientePredefinido = codigo;
    ctx.janela->executarMenu(QStringLiteral("mnuVenda"));
    auto *venda = qobject_cast<sale::Venda *>(ctx.janela->telaAberta(kVenda));
    if (!venda)
        return false;
    venda->mostrarDelivery(nome);
    return true;
}

} // namespace

void registrar(shell::AppContext &, shell::ScreenRegistry &telas, shell::ShellHooks &)
{
    telas.registrarTela(QStringLiteral("mnuC_Delive"), [](shell::AppContext &c) {
        ServicosDelivery s;
        // A port of 0 or less, or no terminal settings, leaves the screen without a caller-id
        // device.
        const int porta = int(ui::Valor_Numerico(c.sessao->config.valor(QStringLiteral("Porta_Bina"))));
        if (c.settings && porta > 0)
            s.dispositivoBina = c.settings->serialDevice(porta);
        // Captures the context by reference, so the AppContext must outlive the screen.
        s.vender = [&c](qint64 codigo, const QString &nome) { return venderAoCliente(c, codigo, nome); };
        return new C_Delive(c, s);
    });
}

} // namespace pdv::delivery
