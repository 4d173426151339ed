#pragma once

// The cash register screen "Movimentação - PDV" (F_Caixa): the active user,
// the operation list (opening while no register is open; movements and the
// closing while one is), the reason and the bill to pay, the six value
// fields and their total, and the report panel with its two lists.

#include "cashregister/caixashell.h"
#include "cashregister/relatorio.h"
#include "cashregister/saida.h"
#include "shell/tela.h"

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace pdv::cashregister {

class F_Caixa : public shell::Tela {
    Q_OBJECT
public:
    F_Caixa(shell::AppContext &ctx, DependenciasCaixa deps, QWidget *parent = nullptr);
    ~F_Caixa() override;

    static inline const QString kNome = QStringLiteral("F_Caixa");

    // Set once the operation list was first loaded: the report is rebuilt
    // whenever the screen becomes active again.
    bool Ativado = false;

    // Reloads the operation list for the register's state and the report.
    void Ativar_Relatorio();
    // Rebuilds the report lists from the tables.
    void Preencher_Caixa();
    // Prints the lists on the text printer or the fiscal printer.
    void Imprimir_Relatorio_Caixa();
    // Prints the lists as a page report.
    void Imprimir_Relatorio_Caixa_Laser();
    // Exports the report as a spreadsheet and opens it.
    void Exportar_Planilha();
    // The day's charts of the open register ("Grá&ficos").
    void Mostrar_Graficos();

    const RelatorioCaixa &relatorio() const { return m_relatorio; }
    // The register operator (active user).
    qint64 usuarioAtivo() const { return m_usuario; }
    QString ultimaPlanilha() const { return m_ultimaPlanilha; }
    QString ultimaPagina() const { return m_ultimaPagina; }

protected:
    bool teclaPressionada(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void montar();
    void validarUsuario();
    void restaurarUsuario();
    void definirUsuario(qint64 codigo, const QString &abreviacao);
    bool conferirSenha(qint64 codigo, const QString &abreviacao, bool mesmo);
    void aoEntrarNaLista();
    void aoEscolherOperacao();
    void aoSairDoValor(int forma);
    void aoSairDaConta();
    void atualizarTotal();
    void limparValores();
    void preencherValores(const Valores &v);
    Valores valores() const;
    TextosInformados textosInformados() const;
    std::optional<TipoOperacao> operacaoEscolhida() const;
    void pesquisarUsuario(const QString &inicial);
    void pesquisarConta(const QString &inicial, bool digitar);

    void ok();
    void abrirCaixa();
    void finalizar();
    void fecharCaixa();
    void imprimirRelatorio();
    void imprimirComprovante(const Movimento &m);
    // The open register's day for the page, the charts and the spreadsheet;
    // nullopt (the error shown) when it cannot be read.
    std::optional<DiaCaixa> diaDoCaixa();

    int largura() const;
    AlvoCaixa alvo() const;
    const data::Configuracao &config() const;
    fiscal::FiscalPrinter *impressoraFiscal() const;
    void mostrarErro(const QString &texto, const QString &titulo = QString());

    DependenciasCaixa m_deps;
    std::unique_ptr<RelogioSistema> m_relogioPadrao;
    qint64 m_usuario = 0;
    QString m_abreviacao;
    QString m_textoUsuario; // the field as last accepted
    bool m_usuarioEditado = false;
    bool m_carregando = false;
    bool m_validando = false;
    RelatorioCaixa m_relatorio;
    QString m_ultimaPlanilha;
    QString m_ultimaPagina;

    QLabel *m_rotuloUsuario = nullptr;
    QLineEdit *m_txtUsuario = nullptr;
    QLabel *m_lblUsuario = nullptr;
    QComboBox *m_cboOperacao = nullptr;
    QLabel *m_rotuloMotivo = nullptr;
    QPlainTextEdit *m_txtMotivo = nullptr;
    QLabel *m_rotuloPagar = nullptr;
    QLineEdit *m_txtPagar = nullptr;
    std::array<QLineEdit *, kFormas> m_txtCampo{};
    QLabel *m_lblTotal = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdImprimir = nullptr;
    QToolButton *m_cmdExcel = nullptr;
    QPushButton *m_cmdGraficos = nullptr;
    QFrame *m_fraRelatorio = nullptr;
    QListWidget *m_lstCaixa = nullptr;
    QListWidget *m_lstCaixa2 = nullptr;
};

} // namespace pdv::cashregister
