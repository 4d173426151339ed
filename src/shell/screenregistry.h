#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace pdv::shell {

struct AppContext;
class Tela;

// What each main-menu entry does, registered by the folder that owns the
// screen when the program is put together (src/app/screens.cpp):
//
//   registry.registrarTela(QStringLiteral("mnuC_Recebi"),
//                          [](AppContext &ctx) { return new C_Recebi(ctx); });
//   registry.registrarAcao(QStringLiteral("mnuVenda"), [](AppContext &ctx) {
//       if (!caixaAberto(ctx)) { ctx.prompter->error(QStringLiteral("Abra o Caixa !!!")); return; }
//       ctx.janela->abrirTela(new Venda(ctx));
//   });
//
// A screen registered with registrarTela opens as a child window of the
// main window; an action does whatever it needs (a check first, a modal
// dialog, a printer command). An entry with nothing registered is shown
// disabled.
class ScreenRegistry {
public:
    using Acao = std::function<void(AppContext &)>;
    using Fabrica = std::function<Tela *(AppContext &)>;

    void registrarAcao(const QString &entrada, Acao acao);
    void registrarTela(const QString &entrada, Fabrica fabrica);

    bool tem(const QString &entrada) const;
    // Runs the entry's action; false when there is none.
    bool executar(const QString &entrada, AppContext &ctx) const;
    QStringList entradas() const;

private:
    QHash<QString, Acao> m_acoes; // lower-case entry -> action
    QStringList m_nomes;
};

} // namespace pdv::shell
