#pragma once

// The price check screen (V_Precos, "Vendas - Consulta de Preços", menu
// entry mnuV_Precos, Ctrl+F7): a product typed, scanned or searched shows
// its prices, stock, the other sizes of its article and a shelf-label
// preview; F5 takes it to the sale screen.

#include "sale/precosservice.h"
#include "search/searchservice.h"
#include "shell/tela.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace pdv::shell {
class ScreenRegistry;
}

namespace pdv::sale {

class LeitorCodigo;

class V_Precos : public shell::Tela {
    Q_OBJECT
public:
    // Opens the sale screen with the product code put into its product
    // field (and its seller passed on); true when it opened.
    using AbrirVenda = std::function<bool(shell::AppContext &ctx, const QString &codigo)>;

    // With the scanner connected (Conexao_Leitor "S"), its codes go to the
    // product field.
    explicit V_Precos(shell::AppContext &ctx, AbrirVenda abrirVenda = {}, LeitorCodigo *leitor = nullptr,
                      QWidget *parent = nullptr);

    // Procurar_Produto: shows the product of the code or bar code.
    void Procurar_Produto(const QString &texto);

    // A code read by the serial scanner (line ends already removed).
    void codigoLido(const QString &codigo);

    static inline const QString kNaoCadastrado = QStringLiteral("Produto não Cadastrado!");
    static inline const QString kDica = QStringLiteral("Pressione F5 para utilizar este produto na venda");

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void limpar();
    void mostrar(const ProdutoPreco &p);
    void usarNaVenda();
    search::SearchEnvironment ambiente() const;

    PrecosService m_service;
    AbrirVenda m_abrirVenda;
    QLineEdit *m_produto = nullptr;
    QLabel *m_codigo = nullptr;
    QLabel *m_nome = nullptr;
    QLabel *m_tituloPreco = nullptr;
    QLabel *m_preco = nullptr;
    QLabel *m_oferta = nullptr;
    QLabel *m_tituloVista = nullptr;
    QLabel *m_vista = nullptr;
    QLabel *m_marca = nullptr;
    QLabel *m_cor = nullptr;
    QLabel *m_linha = nullptr;
    QLabel *m_tamanho = nullptr;
    QLabel *m_referencia = nullptr;
    QLabel *m_tituloEstoque = nullptr;
    QLabel *m_estoque = nullptr;
    QLabel *m_etiqueta = nullptr;
    QLabel *m_tituloTamanhos = nullptr;
    QTableWidget *m_tamanhos = nullptr;
    QString m_codigoMostrado;
};

// Registers the menu entry mnuV_Precos: the screen opens as a child of the
// main window; F5 uses `abrirVenda`; the serial scanner, when given, feeds
// the product field.
void registrarConsultaPrecos(shell::ScreenRegistry &registry, V_Precos::AbrirVenda abrirVenda = {},
                             std::shared_ptr<LeitorCodigo> leitor = {});

} // namespace pdv::sale
