#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pdv::shell {

// Why a menu entry is disabled. An entry is enabled when nothing holds it
// back, so releasing one reason (a screen closing) never lifts another (no
// right to the screen, Somente_TEF).
enum class Bloqueio {
    SemTela, // no screen is registered for the entry yet
    SemPermissao, // Liberar_Menus: restricted and not authorised
    SomenteTef, // Somente_TEF turns some entries off
    TelaAberta, // its screen is open (Preparar_Tela / Fechar_Tela)
    Programa, // any other reason the program has
};

// The main window's menu tree as data: entries, captions, shortcuts,
// visibility and why each is disabled. The window draws it; start-up and
// the screens change it; tests read it without any widget.
class MenuModel : public QObject {
    Q_OBJECT
public:
    enum class Tipo { Menu, Item, Separador };

    struct Entrada {
        QString nome; // the control name ("mnuVenda"); also the action's objectName
        QString legenda; // caption with its "&"
        QKeySequence atalho;
        QString pai; // "" for a top-level menu
        Tipo tipo = Tipo::Item;
        bool visivel = true;
        QSet<Bloqueio> bloqueios;
    };

    explicit MenuModel(QObject *parent = nullptr);

    // The main window's tree, in display order, as the program defines it.
    static MenuModel *padrao(QObject *parent = nullptr);

    void adicionar(Entrada entrada);

    QStringList nomes() const { return m_ordem; }
    QStringList filhos(const QString &pai) const;
    bool existe(const QString &nome) const;
    const Entrada *entrada(const QString &nome) const;

    QString legenda(const QString &nome) const;
    void setLegenda(const QString &nome, const QString &legenda);
    bool visivel(const QString &nome) const;
    void setVisivel(const QString &nome, bool visivel);

    bool habilitado(const QString &nome) const;
    bool bloqueado(const QString &nome, Bloqueio motivo) const;
    void bloquear(const QString &nome, Bloqueio motivo);
    void liberar(const QString &nome, Bloqueio motivo);
    void setBloqueio(const QString &nome, Bloqueio motivo, bool ativo)
    {
        ativo ? bloquear(nome, motivo) : liberar(nome, motivo);
    }

signals:
    void alterado(const QString &nome);

private:
    Entrada *achar(const QString &nome);

    QStringList m_ordem;
    QHash<QString, Entrada> m_entradas; // lower-case name -> entry
};

// Names of entries and menus the program itself refers to.
namespace menu {
inline const QString Vendas = QStringLiteral("Vendas");
inline const QString Caixa = QStringLiteral("Caixa");
inline const QString ImpFiscal = QStringLiteral("Imp_Fiscal");
inline const QString TEF = QStringLiteral("menuTEF");
inline const QString SeparadorTEF = QStringLiteral("sepTEF");
inline const QString Ajuda = QStringLiteral("nAjuda");
inline const QString Janela = QStringLiteral("Janela");
inline const QString Sair = QStringLiteral("Sair");
inline const QString Configuracoes = QStringLiteral("mnu_Config2");
inline const QString Litragem = QStringLiteral("mnuR_Litrag");
inline const QString MonitorBombas = QStringLiteral("mnuC_MonBom");
inline const QString MapaMesas = QStringLiteral("mnuM_Mesa");
inline const QString Bematech = QStringLiteral("mnuBemafi32");
inline const QString ReducaoZ = QStringLiteral("mnuReduzao");
inline const QString ImpressaoCheque = QStringLiteral("mnuImp_Che");
inline const QString Recebimento = QStringLiteral("mnuC_Recebi");
inline const QString ReimprimirCupom = QStringLiteral("mnuR_Cupom");
inline const QString ConsultaPrecos = QStringLiteral("mnuV_Precos");
inline const QString DevolucaoConsignacao = QStringLiteral("mnuC_DevCon");
inline const QString Venda = QStringLiteral("mnuVenda");
} // namespace menu

} // namespace pdv::shell
