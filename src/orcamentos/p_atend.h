#pragma once

// The attendance window (P_Atend, "Informe o número do atendimento"): an
// attendance typed by number, or the unsold services of every attendance
// (limited to an owner and an animal) where a double click marks every
// service of one attendance. A click in the "Profissional" column opens the
// professionals' list over the cell; a choice is written at once. "&OK"
// answers with the number typed, or the attendance of each marked service
// joined by ","; "&Cancelar" (Esc) with an empty answer.
//
//   P_Atend janela(docs, ctx, parent);
//   janela.exec();
//   QList<qint64> codigos = codigosDaTag(janela.tag());   // empty: cancelled

#include "orcamentos/atendimentos.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::orcamentos {

class P_Atend : public QDialog {
    Q_OBJECT
public:
    P_Atend(data::Database &docs, shell::AppContext &ctx, QWidget *parent = nullptr);

    QString tag() const { return m_tag; }

    // Grid columns.
    enum Coluna {
        Atendimento,
        Data,
        Previsao,
        Pegar,
        DataEntrega,
        Entregar,
        Proprietario,
        Animal,
        Servico,
        Valor,
        ColProfissional,
        Observacao,
        CodigoServico,
        Colunas
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void gerar();
    void sairNumero();
    void sairProprietario();
    void sairAnimal();
    void marcar(int linha);
    bool marcada(int linha) const;
    void abrirProfissionais(int linha);
    void escolherProfissional(int indice);
    void confirmar();
    void erro(const Error &e);

    data::Database &m_docs;
    shell::AppContext &m_ctx;
    QList<ServicoAtendimento> m_servicos;
    qint64 m_proprietario = 0;
    qint64 m_animal = 0;
    int m_linhaProfissional = -1;
    QString m_tag;
    bool m_saindo = false;

    QLineEdit *txtAtendimento = nullptr;
    QLabel *lblProprietarioAtendimento = nullptr;
    QLabel *lblAnimalAtendimento = nullptr;
    QLabel *lblValor = nullptr;
    QLineEdit *txtProprietario = nullptr;
    QLabel *lblProprietario = nullptr;
    QLineEdit *txtAnimal = nullptr;
    QLabel *lblAnimal = nullptr;
    QPushButton *cmdGerar = nullptr;
    QTableWidget *grdServicos = nullptr;
    QComboBox *lstProfissional = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancelar = nullptr;
};

} // namespace pdv::orcamentos
