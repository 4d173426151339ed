#pragma once

// The closing screen of a table ("Fechar Mesa"): what the table consumed,
// the service charge (a product priced as a percentage), the artist cover
// (a product, F2 searches), the number of people and the total per
// person. The figures are shown only: the sale screen charges the service
// and cover products when the table's sale is finished there.

#include "sale/mapamesas.h"
#include "search/searchservice.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace pdv {
class Prompter;
}

namespace pdv::sale {

class FecharMesa : public QDialog {
    Q_OBJECT
public:
    FecharMesa(const QString &tituloMesa, double consumido, const search::SearchEnvironment &ambiente,
               Prompter &prompter, QWidget *parent = nullptr);

    // The service product set before the screen is shown (the shop's only
    // percentage product).
    void usarServico(qint64 codigo);

    qint64 servico() const { return m_servico; }
    qint64 cover() const { return m_cover; }
    const FechamentoMesa &valores() const { return m_valores; }
    bool cancelou() const { return m_cancelou; }

    inline static const QString kServicoNaoEncontrado = QStringLiteral("Serviço não encontrado !");
    inline static const QString kServicoSemPorcentagem =
        QStringLiteral("Este item precisa ter o preço em porcentagem para ser incluído como serviço !");
    inline static const QString kProdutoNaoEncontrado = QStringLiteral("Produto não encontrado !");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    bool sairServico();
    bool sairCover();
    void sairPessoas();
    void mostrar();

    search::SearchEnvironment m_ambiente;
    Prompter &m_prompter;
    FechamentoMesa m_valores;
    qint64 m_servico = 0;
    qint64 m_cover = 0;
    bool m_cancelou = true;
    QLineEdit *txtConsumido = nullptr;
    QLineEdit *txtServico = nullptr;
    QLabel *lblServico = nullptr;
    QLineEdit *txtValorServico = nullptr;
    QLineEdit *txtCover = nullptr;
    QLabel *lblCover = nullptr;
    QLineEdit *txtValorCover = nullptr;
    QLineEdit *txtTotal = nullptr;
    QLineEdit *txtPessoas = nullptr;
    QLineEdit *txtPorPessoa = nullptr;
};

} // namespace pdv::sale
