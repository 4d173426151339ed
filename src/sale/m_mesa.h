#pragma once

// The table map "Mapa de Mesas" (M_Mesa, Ctrl+M, shown when Usar_Mesa is
// "S"): every registered table as a tile (CtlMesa) on the tabs "Mesas" (the
// first 45, nine a row) and "Mesas 2" (the rest), free, occupied or
// reserved, with what it consumed, refreshed every minute. A double click
// reserves a free table, cancels a reservation or opens an occupied
// table's sale on the sale screen; the tile's "Fechar Mesa" adds service
// and cover on the closing screen and finishes the table's sale there.
//
// In the running program (src/app/screens.cpp): sale::registrarMesas(telas);

#include "sale/mapamesas.h"
#include "shell/tela.h"

#include <QList>

#include <functional>

class QTabWidget;
class QTimer;

namespace pdv::shell {
class ScreenRegistry;
}

namespace pdv::sale {

class CtlMesa;
class FecharMesa;
class Venda;

struct ServicosMesas {
    // The sale screen that takes a table: the open one when it has no sale
    // in progress, else a new one from the menu; null (the operator told)
    // when there is none to be had. Empty: through the main window.
    std::function<Venda *(shell::AppContext &)> abrirVenda;
};

class M_Mesa : public shell::Tela {
    Q_OBJECT
public:
    M_Mesa(shell::AppContext &ctx, ServicosMesas servicos = {}, QWidget *parent = nullptr);
    ~M_Mesa() override;

    static inline const QString kNome = QStringLiteral("M_Mesa");
    static constexpr int kPorAba = 45;
    static constexpr int kPorLinha = 9;
    static constexpr int kAtualizarMs = 60000;

    QList<CtlMesa *> mesas() const { return m_mesas; }
    CtlMesa *mesa(qint64 codigo) const;

    // Criar_Mesas / Criar_Mesas2 on the first showing.
    void montar();
    // The timer's refresh: every tile's value, in one statement.
    void atualizarValores();
    // Clicou_Mesa (double click) and Fechar_Mesa (the tile's button).
    void Clicou_Mesa(CtlMesa *mesa);
    void Fechar_Mesa(CtlMesa *mesa);

    inline static const QString kNenhumaMesa =
        QStringLiteral("Nenhuma mesa cadastrada! Vá até a retaguarda e cadastre as mesas !");
    inline static const QString kVendaEmAndamento =
        QStringLiteral("Existe uma venda em andamento. Encerre-a antes de realizar esta operação !");

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tooltip(CtlMesa *mesa);
    Venda *vendaParaMesa();
    void entrarProduto(Venda &v, qint64 codigo);
    void lerEstados();

    ServicosMesas m_servicos;
    QTabWidget *m_abas = nullptr;
    QWidget *m_aba1 = nullptr;
    QWidget *m_aba2 = nullptr;
    QTimer *m_timer = nullptr;
    QList<CtlMesa *> m_mesas;
    bool m_montado = false;
};

// Registers "mnuM_Mesa".
void registrarMesas(shell::ScreenRegistry &telas, ServicosMesas servicos = {});

} // namespace pdv::sale
