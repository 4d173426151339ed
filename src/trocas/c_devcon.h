#pragma once

// The consignment return screen (C_DevCon, "Devolução de Consignação",
// Ctrl+F8 while the sale screen is open): a consignment called up by its
// number, or all of a customer's consigned goods, moved line by line (or in
// part, through the entry rows) to the goods returned (Sp2) or kept (Sp3).
// "F5 - &Concluir" records it all in one transaction (concluirConsignacao)
// and then rings the kept goods up on the sale screen.

#include "trocas/consignacao.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv::shell {
struct AppContext;
}
namespace pdv::sale {
class Venda;
}

namespace pdv::trocas {

class C_DevCon : public QDialog {
    Q_OBJECT
public:
    // `venda`: the open sale screen the kept goods go to (may be null: no
    // goods can then be kept).
    C_DevCon(shell::AppContext &ctx, sale::Venda *venda, QWidget *parent = nullptr);

    static inline const QString kConcluir = QStringLiteral("Deseja realmente concluir a consignação?");
    static inline const QString kInformeProduto =
        QStringLiteral("Informe ao menos um produto que será devolvido ou vendido!");
    static inline const QString kInformeCliente = QStringLiteral("Informe o cliente!");
    static inline const QString kImprimirRestantes =
        QStringLiteral("Deseja imprimir os produtos que ficaram consignados?");
    static inline const QString kNaoCadastrada = QStringLiteral("Consignação não cadastrada!");
    static inline const QString kTermineVenda = QStringLiteral(
        "Termine ou Cancele a venda em andamento antes de concluir uma consignação com produtos vendidos.");
    static inline const QString kSemVenda =
        QStringLiteral("Abra a tela de Venda para concluir uma consignação com produtos vendidos.");

    static QString erroServidor(const QString &caminho, const QString &erro)
    {
        return QStringLiteral("Erro ao localizar banco de dados do servidor: \r\n") + caminho + QStringLiteral("\r\n(")
            + erro + QStringLiteral(")");
    }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entrada {
        QLineEdit *txtProduto = nullptr;
        QLineEdit *txtVendedor = nullptr;
        QLineEdit *txtQtde = nullptr;
    };

    void limpar();
    void sairCodigo();
    void sairCliente();
    void chamar();
    void mostrar();
    void mover(int destino, int linhaSp);
    void voltar(int origem, int linha);
    void entrarLinha(int destino);
    void concluir();
    void imprimirConsignados();
    bool venderNaTela();
    QList<LinhaConsignada> &lista(int grade);

    // The consignments live in the back office in router mode: a
    // connection of the screen's own; the terminal's otherwise.
    data::Database &banco() const;

    shell::AppContext &m_ctx;
    std::unique_ptr<data::Database> m_servidor;
    QString m_erroServidor; // why the back office could not be opened
    sale::Venda *m_venda = nullptr;
    QLineEdit *txtCodigo = nullptr;
    QLineEdit *txtCliente = nullptr;
    QLabel *lblCliente = nullptr;
    std::array<QTableWidget *, 3> m_sp{};
    std::array<QLabel *, 3> m_totais{};
    std::array<Entrada, 2> m_entradas;
    qint64 m_cliente = 0;
    qint64 m_sequencial = 0;
    QList<LinhaConsignada> m_lidas;
    std::array<QList<LinhaConsignada>, 3> m_listas; // consigned, returned, kept
};

} // namespace pdv::trocas
