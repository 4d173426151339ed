/*
 * Keeps the main menu tree as plain data: padrao fills a model from the fixed table kArvore in
 * display order, and the setters change captions, visibility and the set of reasons an entry is
 * disabled. Entries are looked up by lower-cased name, so "mnuVenda" and "MNUVENDA" reach the same
 * entry, while m_ordem keeps names in insertion order for display. Each setter emits alterado with
 * the stored name only when a value really changes, so a listener redraws just that entry and
 * repeated calls stay silent.
 */
#include "shell/menumodel.h"

namespace pdv::shell {

namespace {

// One row of kArvore; pai must match the parent's nome, ignoring case, for filhos to list the row
// under it, and "" marks a top-level menu.
struct Linha {
    const char *nome;
    const char *legenda;
    const char *atalho;
    const char *pai;
    MenuModel::Tipo tipo;
    bool visivel;
};

using T = MenuModel::Tipo;

// The main menu. Entries whose names begin with "mnu" are programs of the
// permission tables: the part after "mnu" is the screen's program name.
constexpr Linha kArvore[] = {
    {"Vendas", "Vendas", "", "", T::Menu, true},
    {"mnuC_DevCon", "Devolução de Consignação", "Ctrl+F8", "Vendas", T::Item, false},
    {"mnuVenda", "Venda", "F3", "Vendas", T::Item, true},
    {"mnuC_Delive", "Delivery", "Ctrl+D", "Vendas", T::Item, true},
    {"mnuV_Precos", "Consulta de Preços", "Ctrl+F7", "Vendas", T::Item, true},
    {"mnuR_Cupom", "Reimprimir Cupom", "Ctrl+F3", "Vendas", T::Item, true},
    {"mnuE_ConVal", "Emitir Contra Vale", "", "Vendas", T::Item, true},
    {"mnuC_Troca", "Troca de Mercadoria", "Ctrl+T", "Vendas", T::Item, true},
    {"mnuC_Recebi", "Recebimento de Cliente", "Shift+F4", "Vendas", T::Item, true},
    {"mnuM_Mesa", "Mapa de Mesas", "Ctrl+M", "Vendas", T::Item, true},
    {"mnuR_Litrag", "Litragem do dia", "Ctrl+F2", "Vendas", T::Item, false},
    {"mnuC_MonBom", "Monitor de Bombas", "Ctrl+B", "Vendas", T::Item, true},
    {"sepFiscal", "-", "", "Vendas", T::Separador, true},
    {"Imp_Fiscal", "Impressora Fiscal", "", "Vendas", T::Menu, true},
    {"mnuLeituraX", "Leitura X", "", "Imp_Fiscal", T::Item, true},
    {"mnuReduzao", "Redução Z", "", "Imp_Fiscal", T::Item, true},
    {"mnuUltimo", "Cancelar o último cupom", "", "Imp_Fiscal", T::Item, true},
    {"mnuBemafi32", "Painel de Controle BEMATECH", "Ctrl+I", "Imp_Fiscal", T::Item, true},
    {"mnuImp_Che", "Impressão de Cheque", "", "Imp_Fiscal", T::Item, true},
    {"mnuL_MemFis", "Leitura da Memória Fiscal", "", "Imp_Fiscal", T::Item, true},
    {"menuTEF", "TEF", "", "Vendas", T::Menu, true},
    {"mnuTEF_Adm", "Funções Administrativas", "Shift+F9", "menuTEF", T::Item, true},
    {"mnuRelat_G", "Relatório Gerencial", "Shift+F8", "menuTEF", T::Item, true},
    {"mnuR_LogTef", "Visualiar LOG operacional", "", "menuTEF", T::Item, true},
    {"sepTEF", "-", "", "Vendas", T::Separador, true},
    {"mnu_Config2", "Configurações", "", "Vendas", T::Item, true},
    {"sepSair", "-", "", "Vendas", T::Separador, true},
    {"Sair", "Sair", "", "Vendas", T::Item, true},
    {"Caixa", "&Caixa", "", "", T::Menu, true},
    {"mnuF_Caixa", "Movimentação no PDV", "Ctrl+F5", "Caixa", T::Item, true},
    {"mnuR_Caixa", "Reimprimir último caixa fechado", "", "Caixa", T::Item, true},
    {"nAjuda", "A&juda", "", "", T::Item, true},
    {"Janela", "&Janela", "", "", T::Menu, true},
};

} // namespace

MenuModel::MenuModel(QObject *parent) : QObject(parent)
{
}

// Each row becomes one entry, added in table order so filhos later lists children in that order;
// an empty atalho string gives an empty QKeySequence, meaning no shortcut. The model belongs to
// parent when one is given.
MenuModel *MenuModel::padrao(QObject *parent)
{
    auto *m = new MenuModel(parent);
    for (const Linha &l : kArvore) {
        Entrada e;
        e.nome = QString::fromUtf8(l.nome);
        e.legenda = QString::fromUtf8(l.legenda);
        e.atalho = QKeySequence(QString::fromUtf8(l.atalho));
        e.pai = QString::fromUtf8(l.pai);
        e.tipo = l.tipo;
        e.visivel = l.visivel;
        m->adicionar(e);
    }
    return m;
}

// A name already present in any case replaces the stored entry but keeps its first place and first
// spelling in m_ordem: adding "mnuVenda" then "MNUVENDA" leaves one entry, listed once as
// "mnuVenda".
void MenuModel::adicionar(Entrada entrada)
{
    const QString key = entrada.nome.toLower();
    if (!m_entradas.contains(key))
        m_ordem << entrada.nome;
    m_entradas.insert(key, std::move(entrada));
}

// A linear scan of m_ordem, so children come out in insertion order; passing "" yields the
// top-level menus.
QStringList MenuModel::filhos(const QString &pai) const
{
    QStringList out;
    for (const QString &n : m_ordem)
        if (m_entradas.value(n.toLower()).pai.compare(pai, Qt::CaseInsensitive) == 0)
            out << n;
    return out;
}

bool MenuModel::existe(const QString &nome) const
{
    return m_entradas.contains(nome.toLower());
}

// Returns a pointer to the stored entry itself, or nullptr for an unknown name.
const MenuModel::Entrada *MenuModel::entrada(const QString &nome) const
{
    auto it = m_entradas.constFind(nome.toLower());
    return it == m_entradas.constEnd() ? nullptr : &it.value();
}

MenuModel::Entrada *MenuModel::achar(const QString &nome)
{
    auto it = m_entradas.find(nome.toLower());
    return it == m_entradas.end() ? nullptr : &it.value();
}

// An unknown name gives an empty caption rather than an error.
QString MenuModel::legenda(const QString &nome) const
{
    const Entrada *e = entrada(nome);
    return e ? e->legenda : QString();
}

void MenuModel::setLegenda(const QString &nome, const QString &legenda)
{
    // Unknown names are ignored without a signal; the signal carries the entry's stored spelling,
    // not the caller's.
    if (Entrada *e = achar(nome); e && e->legenda != legenda) {
        e->legenda = legenda;
        emit alterado(e->nome);
    }
}

bool MenuModel::visivel(const QString &nome) const
{
    const Entrada *e = entrada(nome);
    return e && e->visivel;
}

void MenuModel::setVisivel(const QString &nome, bool visivel)
{
    if (Entrada *e = achar(nome); e && e->visivel != visivel) {
        e->visivel = visivel;
        emit alterado(e->nome);
    }
}

// Enabled means no reason is held at all, and an unknown name counts as disabled. An entry held by
// SemTela and SemPermissao stays disabled after liberar(SemTela) until SemPermissao is released
// too.
bool MenuModel::habilitado(const QString &nome) const
{
    const Entrada *e = entrada(nome);
    return e && e->bloqueios.isEmpty();
}

bool MenuModel::bloqueado(const QString &nome, Bloqueio motivo) const
{
    const Entrada *e = entrada(nome);
    return e && e->bloqueios.contains(motivo);
}

// Blocking again with a reason already held changes nothing and emits nothing.
void MenuModel::bloquear(const QString &nome, Bloqueio motivo)
{
    if (Entrada *e = achar(nome); e && !e->bloqueios.contains(motivo)) {
        e->bloqueios.insert(motivo);
        emit alterado(e->nome);
    }
}

void MenuModel::liberar(const QString &nome, Bloqueio motivo)
{
    // QSet::remove is true only when the reason was present, so releasing a reason not held emits
    // nothing.
    if (Entrada *e = achar(nome); e && e->bloqueios.remove(motivo))
        emit alterado(e->nome);
}

} // namespace pdv::shell
