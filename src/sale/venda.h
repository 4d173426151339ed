#pragma once

// The sale screen `Venda`: where the cashier rings up products by code, bar
// code, weighed-goods label, the shop's own bar code, a search, the scanner
// or the scale. The rules live in EntradaItem; this screen keeps its
// controls (named as the program always named them) in step with it.
//
// What the payment and recording steps read: tabelaVenda() (the work table
// with every item, cancelled ones marked), totalVenda(), itensVivos(),
// tipoDocumento() ("F" fiscal coupon, "M" text printer, "X" none; also in
// the session), vendedor(), cliente(), mesa(), cupom() (the on-screen
// coupon lines, which are also the text-printer receipt), and the session's
// vendaEmAndamento. They start a new sale with novaVenda().
//
// Command keys (finish, cancel an item or the sale, hold, import...) are
// added through ComandosVenda (vendacomandos.h) in VendaServicos::comandos.

#include "sale/comandosvenda.h"
#include "sale/itementry.h"
#include "shell/tela.h"

#include <QQueue>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedLayout;

namespace pdv::fiscal {
class FiscalPrinter;
}
namespace pdv::shell {
struct ShellHooks;
}

namespace pdv::sale {

class LeitorCodigo;
class LeitorSerial;
class TextoCupomRecibo;
class PcScale;
class BalancaFilizola;

// What the sale screen gets from the program around it. Every member may
// be left empty; the screen then does without (no fiscal printer, no
// scanner) or uses its own default (the built-in coupon text, the text
// printer of the sale's port, the scale of the settings).
struct VendaServicos {
    fiscal::FiscalPrinter *fiscal = nullptr;
    TextoCupom *textoCupom = nullptr;
    std::function<Status(const QStringList &linhas)> imprimirTicket;
    LeitorCodigo *leitor = nullptr; // the serial scanner (Conexao_Leitor "S")
    Balanca *balanca = nullptr; // overrides the scale of the settings
    PcScale *filizola = nullptr; // the Filizola library (default: its emulator)
    // The product search started by a typed letter (or F2): the chosen code,
    // "" when none. Empty: the search window of the product search.
    std::function<QString(QWidget *pai, const QString &inicial)> procurarProduto;
    // The seller search (F2 on the seller field). Empty: the search window.
    std::function<QString(QWidget *pai)> procurarVendedor;
    // Adds the command keys (after the screen's own Home).
    std::function<void(ComandosVenda &)> comandos;
};

class Venda : public shell::Tela {
    Q_OBJECT
public:
    Venda(shell::AppContext &ctx, VendaServicos servicos, QWidget *parent = nullptr);
    ~Venda() override;

    EntradaItem &entrada() { return *m_entrada; }
    ComandosVenda &comandos() { return m_comandos; }
    const VendaServicos &servicos() const { return m_servicos; }

    // --- for the payment and recording steps and the commands --------------
    QString tabelaVenda() const;
    double totalVenda() const { return m_entrada->totalVenda(); }
    int itensVivos() const { return m_entrada->itensVivos(); }
    QString tipoDocumento() const;
    void setTipoDocumento(const QString &letra);
    qint64 vendedor() const;
    qint64 cliente() const { return m_entrada->cliente; }
    QString mesa() const { return m_entrada->mesa; }
    QStringList cupom() const { return m_entrada->campos().cupom; }
    bool vendaEmAndamento() const { return m_entrada->emAndamento(); }

    // Nova_Venda.
    void novaVenda();
    // Recalcular_Valor: cancels the item (> 0) and shows the total again.
    Status Recalcular_Valor(int item);
    // For the payment screen's cash price (see EntradaItem).
    Status Substituir_Preco_Cupom(qint64 produto, double unitario, double total);
    void Refazer_Titulo_Cupom();
    // Runs an item-entry action with the fields as typed, then shows the
    // result (fields, messages, focus).
    void agir(const std::function<Passo(EntradaItem &)> &acao);
    void aplicar(const Passo &passo);
    void lerCampos();
    void mostrar();
    void focarProduto();

    // A code from the scanner, as if typed in the product field and Enter.
    void codigoLido(const QString &codigo);

    // A product brought from the price check: the seller field is passed
    // over with its default and the code goes into the product field as if
    // typed and left with Tab. Waits for the screen's first focus when the
    // screen is still opening.
    void usarProduto(const QString &codigo);

    // The delivery customer preset for this sale, shown on the screen.
    void mostrarDelivery(const QString &nome);
    bool deliveryAtivo() const;

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool reservaTecla(const QKeyEvent *event) const override;
    bool podeFechar() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montar();
    void abrir();
    void focar(Campo campo);
    bool teclaCampo(QKeyEvent *event);
    bool teclaProduto(QKeyEvent *event);
    void procurarProduto(const QString &inicial);
    void processarLeituras();
    void passarProduto(const QString &codigo);
    Balanca *balancaDaConfiguracao();

    VendaServicos m_servicos;
    ComandosVenda m_comandos;
    std::unique_ptr<TextoCupom> m_textoPadrao;
    TextoCupomRecibo *m_recibo = nullptr;
    std::unique_ptr<Balanca> m_balancaPadrao;
    std::unique_ptr<PcScale> m_filizolaPadrao;
    BalancaFilizola *m_filizola = nullptr;
    std::unique_ptr<EntradaItem> m_entrada;
    QQueue<QString> m_leituras;
    bool m_lendo = false;
    bool m_aberta = false;
    bool m_focoInicialPendente = false;
    QString m_produtoInicial;

    QLineEdit *txtVendedor = nullptr;
    QLabel *lblVendedor = nullptr;
    QLineEdit *txtProduto = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblCor = nullptr;
    QLineEdit *lblQtde = nullptr;
    QLineEdit *txtUnitario = nullptr;
    QLineEdit *lblSubtotal = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblTotalTitulo = nullptr;
    QFrame *frmFator = nullptr;
    QLineEdit *txtFator = nullptr;
    QListWidget *lstPreco = nullptr;
    QFrame *frmObs = nullptr;
    QLineEdit *txtCodPro = nullptr;
    QPlainTextEdit *txtObservacao = nullptr;
    QListWidget *lstCupom = nullptr;
    QLabel *imgLogotipo = nullptr;
    QStackedLayout *m_pilhaCupom = nullptr;
    QLabel *lblBloqueado = nullptr;
    QLabel *lblLeitor = nullptr;
    QLabel *lblItens = nullptr;
    QLabel *lblTipo = nullptr;
    QLabel *lblCaixa = nullptr;
    QLabel *lblUltima_Venda = nullptr;
    QLabel *lblDelivery = nullptr;
    QLabel *imgPropaganda = nullptr;
    QList<QLabel *> m_atalhos;
};

// The sale in the running program (src/app/screens.cpp, once):
//   sale::registrar(ctx, telas, hooks, registrarComandosVenda);
// registers "mnuVenda", fills the scanner hooks with a serial scanner that
// lives as long as the hooks, and gives each sale screen the application's
// fiscal printer (ctx.fiscal) and that scanner. `comandos` adds the command
// keys of the other steps.
std::shared_ptr<LeitorSerial> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks,
                                        std::function<void(ComandosVenda &)> comandos = {});

// Registers "mnuVenda" (F3): opens the sale screen when this terminal's
// register is open (the shell's caixaAberto hook), else "Abra o Caixa !!!".
void registrarVenda(shell::ScreenRegistry &telas, std::function<VendaServicos(shell::AppContext &)> servicos);

} // namespace pdv::sale
