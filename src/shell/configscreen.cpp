/*
 * Shows and saves the terminal configuration in a Qt screen. montar creates the tabs, then the
 * hand-placed controls for values kept in the settings file and a few row columns, then one
 * control per configuration field. Every control is registered under its lowercased object name,
 * which is how the rest of the class finds it. carregarValores fills the controls from the stored
 * row (or the session's copy) and the settings, and remembers each raw stored value. edicao turns
 * the controls back into an edit, and gravar passes that edit to salvarConfiguracao. gravar then
 * shows the returned warnings and, on success, applies the configuration and closes the screen.
 */
#include "shell/configscreen.h"

#include "data/configuracao.h"
#include "data/database.h"
#include "data/schemadef.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/capabilities.h"
#include "platform/prompter.h"
#include "shell/carga.h"
#include "shell/configfields.h"
#include "shell/mainwindow.h"
#include "shell/shellhooks.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pdv::shell {

namespace {

using T = CampoConfig::Tipo;

// Lowercased column names, compared against the lowercased column of each field.
const QString kBalanca = QStringLiteral("balanca_caixa");
const QString kPortaToledo = QStringLiteral("porta_toledo");

// tag names both the control ("txtPorta_" + tag) and the settings key ("Porta_" + tag). The same
// list drives building, loading and saving, so the three stay aligned.
struct Porta {
    const char *tag;
    const char *legenda;
};
constexpr Porta kPortas[] = {
    {"venda", "Porta da Venda"},
    {"reimpressao", "Porta da Reimpressão"},
    {"troca", "Porta da Troca"},
    {"recebimento", "Porta do Recebimento"},
    {"caixa", "Porta do Caixa"},
    {"carne", "Porta do Carnê"},
    {"autenticadora", "Porta da Autenticadora"},
};

// A stored number as the operator reads it: "2.5" -> "2,5".
QString numeroParaTela(const QString &armazenado)
{
    // Turns a stored number into screen text. Examples: "3.0" shows as "3"; "2.50" shows as "2,5";
    // text that is not a number, including an empty value, is returned trimmed and unchanged.
    const QString t = armazenado.trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return t;
    // An integral value is printed without decimals, which avoids showing "3,0".
    if (d == qRound64(d))
        return QString::number(qRound64(d));
    // Fifteen significant digits print a stored 0.1 as "0,1" instead of exposing binary rounding
    // digits.
    return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Returns false when the schema lacks the table or the column, so such columns are saved as text.
bool colunaNumerica(const QString &coluna)
{
    const data::TableDef *t = data::SchemaDef::builtin().table(QStringLiteral("Configuracoes_PDV"));
    const data::ColumnDef *c = t ? t->column(coluna) : nullptr;
    return c && c->isNumber();
}

// ui::Valor_Numerico reads the typed text as a double. For a numeric column an integral 3.0 is
// saved as qint64 3 and 2.5 as a double. For any other column the number is saved as the text "3"
// or "2.5", with a dot.
QVariant numeroParaGravar(const QString &coluna, const QString &texto)
{
    // An empty scale port is saved as a null QVariant instead of going through the number
    // conversion.
    if (texto.trimmed().isEmpty() && coluna.toLower() == kPortaToledo)
        return QVariant();
    const double d = ui::Valor_Numerico(texto);
    if (!colunaNumerica(coluna))
        return d == qRound64(d) ? QString::number(qRound64(d)) : QString::number(d, 'g', 15);
    if (d == qRound64(d))
        return qint64(qRound64(d));
    return d;
}

// Selects the combo item whose data matches the stored value. If nothing matches, the value is
// either appended as a new item (when acrescentar is set and the value is not empty) or the
// selection is cleared to index -1.
void selecionarPorDado(QComboBox *cbo, const QString &valor, bool acrescentar)
{
    const QString v = valor.trimmed();
    for (int i = 0; i < cbo->count(); ++i) {
        const QVariant d = cbo->itemData(i);
        // Int data is compared by rounding the stored text, e.g. "1.0" selects the item with data
        // 1, and an empty value never matches. Other data is compared as text ignoring case, so
        // "p" selects data "P".
        const bool igual = d.typeId() == QMetaType::Int ? (!v.isEmpty() && qRound(v.toDouble()) == d.toInt())
                                                        : d.toString().compare(v, Qt::CaseInsensitive) == 0;
        if (igual) {
            cbo->setCurrentIndex(i);
            return;
        }
    }
    if (acrescentar && !v.isEmpty()) {
        // A value the list does not offer is kept as it is.
        cbo->addItem(v, v);
        cbo->setCurrentIndex(cbo->count() - 1);
        return;
    }
    cbo->setCurrentIndex(-1);
}

} // namespace

// Writes each character as its decimal code, joined by commas, e.g. "AB" becomes "65,66". Empty
// text gives an empty string.
QString codigosDeControle(const QString &texto)
{
    QStringList codigos;
    for (QChar c : texto)
        codigos << QString::number(c.unicode());
    return codigos.join(QLatin1Char(','));
}

// Reverses codigosDeControle: "65, 66,,300" becomes "AB". Empty parts, non-numbers, 0 and codes of
// 256 or more are dropped. Only characters 1–255 therefore survive a round trip.
QString textoDeCodigos(const QString &codigos)
{
    QString out;
    for (const QString &parte : codigos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = parte.trimmed().toInt(&ok);
        if (ok && n > 0 && n < 256)
            out += QChar(n);
    }
    return out;
}

// montar must run before carregarValores, because loading finds every control by its registered
// name.
ConfigScreen::ConfigScreen(AppContext &ctx, QWidget *parent)
    : Tela(ctx, QStringLiteral("Config2"), QStringLiteral("Configurações do PDV"), parent)
{
    setEntradaMenu(QStringLiteral("mnu_Config2"));
    montar();
    carregarValores();
}

// Returns the form page of a tab, creating the scroll area, page and form layout on first request.
// An unknown caption adds a new tab at the end. The page's object name drops spaces and slashes,
// e.g. "Mesas / Posto" becomes "abaMesasPosto".
QWidget *ConfigScreen::abaDe(const QString &aba)
{
    // m_paginas holds only the scroll areas created below, which is what makes this cast valid.
    if (QWidget *w = m_paginas.value(aba))
        return static_cast<QScrollArea *>(w)->widget();
    auto *scroll = new QScrollArea(m_abas);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    pagina->setObjectName(QStringLiteral("aba") + QString(aba).remove(QLatin1Char(' ')).remove(QLatin1Char('/')));
    new QFormLayout(pagina);
    scroll->setWidget(pagina);
    m_abas->addTab(scroll, aba);
    m_paginas.insert(aba, scroll);
    return pagina;
}

void ConfigScreen::montar()
{
    auto *layout = new QVBoxLayout(this);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("tabConfig"));
    layout->addWidget(m_abas, 1);
    // All tabs are created up front in the listed order, so the tab order does not depend on which
    // control is added first.
    for (const QString &aba : abasConfiguracao())
        abaDe(aba);

    // Valid because abaDe gives every page a QFormLayout.
    auto form = [this](const QString &aba) { return static_cast<QFormLayout *>(abaDe(aba)->layout()); };
    // Keys are lowercased, and controle lowercases its argument too, so lookups ignore case. A
    // second control with the same name would replace the first in the map.
    auto registrar = [this](QWidget *w, const QString &nome) {
        w->setObjectName(nome);
        m_controles.insert(nome.toLower(), w);
        return w;
    };
    auto linha = [&](const QString &aba, const QString &nome, const QString &legenda) {
        auto *e = new QLineEdit(abaDe(aba));
        registrar(e, nome);
        form(aba)->addRow(legenda, e);
        return e;
    };

    // Settings file values.
    const QString terminal = abasConfiguracao().at(0);
    // Positions 1 and 3 of abasConfiguracao are the printers tab and the barcode/scale tab.
    const QString impressoras = abasConfiguracao().at(1);
    const QString leitor = abasConfiguracao().at(3);
    linha(terminal, QStringLiteral("txtN_Banco"), QStringLiteral("Banco de Dados Local"));
    linha(terminal, QStringLiteral("txtN_Banco_Servidor"), QStringLiteral("Banco de Dados do Servidor"));

    // Its data is the full word, but loading selects it by index from the first letter of
    // Alterar_Padrao.
    m_impressoraPadrao = new QComboBox(abaDe(impressoras));
    registrar(m_impressoraPadrao, QStringLiteral("cboImpressora_Padrao"));
    for (const char *p : {"FISCAL", "MATRICIAL", "NENHUM"})
        m_impressoraPadrao->addItem(QLatin1String(p), QLatin1String(p));
    form(impressoras)->addRow(QStringLiteral("Impressão Padrão"), m_impressoraPadrao);
    // Int data 1 and 0. Loading passes acrescentar false, so an unknown stored value leaves this
    // combo unselected.
    m_impressaoTicket = new QComboBox(abaDe(impressoras));
    registrar(m_impressaoTicket, QStringLiteral("cboImpressao_Ticket"));
    m_impressaoTicket->addItem(QStringLiteral("Imprimir item a item, durante a venda"), 1);
    m_impressaoTicket->addItem(QStringLiteral("Imprimir ao finalizar a venda"), 0);
    form(impressoras)->addRow(QStringLiteral("Impressão do Ticket"), m_impressaoTicket);
    // m_tef mirrors the row's TEF column, while m_usarTef mirrors the settings file. gravar may
    // clear both after saving.
    m_tef = new QCheckBox(QStringLiteral("TEF"), abaDe(impressoras));
    registrar(m_tef, QStringLiteral("chkTEF"));
    form(impressoras)->addRow(m_tef);
    m_usarTef = new QCheckBox(QStringLiteral("Utilizar TEF (Gerenciador Padrão)"), abaDe(impressoras));
    registrar(m_usarTef, QStringLiteral("chkUsar_TEF"));
    form(impressoras)->addRow(m_usarTef);
    // Loaded with acrescentar true, so a stored column count other than 38 or 42 is appended and
    // kept.
    m_colunasCupom = new QComboBox(abaDe(impressoras));
    registrar(m_colunasCupom, QStringLiteral("cboColunas_Cupom"));
    m_colunasCupom->addItem(QStringLiteral("38"), QStringLiteral("38"));
    m_colunasCupom->addItem(QStringLiteral("42"), QStringLiteral("42"));
    form(impressoras)->addRow(QStringLiteral("Colunas do Cupom"), m_colunasCupom);
    // The condensed-print text is shown as comma-separated character codes and turned back into
    // characters on save.
    linha(impressoras, QStringLiteral("txtCondensado_Matricial"), QStringLiteral("Impressão condensada (códigos)"));
    for (const Porta &p : kPortas)
        linha(impressoras, QStringLiteral("txtPorta_") + QLatin1String(p.tag), QString::fromUtf8(p.legenda));
    auto *botoes = new QHBoxLayout;
    m_horarioVerao = new QPushButton(QStringLiteral("Hor. Verão"), abaDe(impressoras));
    registrar(m_horarioVerao, QStringLiteral("cmdHorario_Verao"));
    m_umaLinha = new QPushButton(QStringLiteral("Uma Linha"), abaDe(impressoras));
    registrar(m_umaLinha, QStringLiteral("cmdUmaLInha"));
    botoes->addWidget(m_horarioVerao);
    botoes->addWidget(m_umaLinha);
    botoes->addStretch(1);
    form(impressoras)->addRow(botoes);
    // The hooks may be absent, and then a click does nothing. mostrarBotoesBematech also disables
    // the button in that case.
    connect(m_horarioVerao, &QPushButton::clicked, this, [this] {
        if (contexto().hooks && contexto().hooks->horarioVerao)
            contexto().hooks->horarioVerao(contexto());
    });
    connect(m_umaLinha, &QPushButton::clicked, this, [this] {
        if (contexto().hooks && contexto().hooks->vendaUmaLinha)
            contexto().hooks->vendaUmaLinha(contexto());
    });
    ui::Somente_Numeros(linha(leitor, QStringLiteral("txtPorta_Leitor"), QStringLiteral("Porta do Leitor (serial)")));

    // The configuration row.
    for (const CampoConfig &c : camposConfiguracao()) {
        QWidget *pagina = abaDe(c.aba);
        QWidget *w = nullptr;
        switch (c.tipo) {
        case T::Flag:
            w = new QCheckBox(c.legenda, pagina);
            form(c.aba)->addRow(w);
            break;
        case T::Lista: {
            auto *cbo = new QComboBox(pagina);
            for (const auto &item : c.itens)
                cbo->addItem(item.first, item.second);
            w = cbo;
            form(c.aba)->addRow(c.legenda, w);
            break;
        }
        case T::Memo: {
            auto *m = new QPlainTextEdit(pagina);
            m->setProperty(ui::kKeepEnter, true);
            m->setMaximumHeight(80);
            w = m;
            form(c.aba)->addRow(c.legenda, w);
            break;
        }
        case T::Numero: {
            auto *e = new QLineEdit(pagina);
            // The terminal number accepts digits only and is saved as typed text. Other numbers
            // are filtered for values.
            if (c.coluna == QLatin1String("Numero_PDV"))
                ui::Somente_Numeros(e);
            else
                ui::Filtrar_Valor(e);
            w = e;
            form(c.aba)->addRow(c.legenda, w);
            break;
        }
        case T::Texto: {
            auto *e = new QLineEdit(pagina);
            // The schema length limits typing; 0 means no limit.
            if (c.tamanho > 0)
                e->setMaxLength(c.tamanho);
            w = e;
            form(c.aba)->addRow(c.legenda, w);
            break;
        }
        }
        registrar(w, c.nomeControle());
    }
    // Connected after all controls exist, so every change of the ECF model re-evaluates the panel
    // buttons.
    if (auto *modelo = qobject_cast<QComboBox *>(controle(QStringLiteral("cboImpressora_Fiscal"))))
        connect(modelo, &QComboBox::currentIndexChanged, this, &ConfigScreen::mostrarBotoesBematech);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    connect(m_ok, &QPushButton::clicked, this, [this] { gravar(); });
    rodape->addWidget(m_ok);
    rodape->addWidget(cmdMenu());
    layout->addLayout(rodape);
    resize(760, 520);
}

// Returns nullptr for a name that was never registered.
QWidget *ConfigScreen::controle(const QString &nome) const
{
    return m_controles.value(nome.toLower());
}

// The two panel buttons are shown only when the selected model reports a control panel. They are
// enabled only when the matching hook exists.
void ConfigScreen::mostrarBotoesBematech()
{
    auto *modelo = qobject_cast<QComboBox *>(controle(QStringLiteral("cboImpressora_Fiscal")));
    const bool painel = modelo && fiscal::capabilitiesOf(modelo->currentText()).controlPanel;
    const ShellHooks *h = contexto().hooks;
    m_horarioVerao->setVisible(painel);
    m_umaLinha->setVisible(painel);
    m_horarioVerao->setEnabled(h && h->horarioVerao);
    m_umaLinha->setEnabled(h && h->vendaUmaLinha);
}

void ConfigScreen::carregarValores()
{
    AppContext &ctx = contexto();
    data::TerminalSettings &settings = *ctx.settings;
    Result<data::Configuracao> lido = data::Carregar_Configuracao(*ctx.db, settings);
    // If reading the row fails, the session's configuration is shown instead, so the screen still
    // opens filled.
    const data::Configuracao config = lido ? *lido : ctx.sessao->config;

    auto texto = [this](const QString &nome, const QString &valor) {
        if (auto *e = qobject_cast<QLineEdit *>(controle(nome)))
            e->setText(valor);
    };
    texto(QStringLiteral("txtN_Banco"), settings.value(QStringLiteral("N_Banco")));
    texto(QStringLiteral("txtN_Banco_Servidor"), settings.value(QStringLiteral("N_Banco_Servidor")));
    for (const Porta &p : kPortas)
        texto(QStringLiteral("txtPorta_") + QLatin1String(p.tag),
              settings.value(QStringLiteral("Porta_") + QLatin1String(p.tag)));
    // The scanner port is shown as a number, so a stored 0 appears as "0" instead of an empty
    // field.
    texto(QStringLiteral("txtPorta_Leitor"), QString::number(settings.scannerPort()));
    texto(QStringLiteral("txtCondensado_Matricial"), codigosDeControle(settings.condensedPrint()));
    selecionarPorDado(m_colunasCupom, QString::number(settings.couponColumns()), true);
    m_usarTef->setChecked(settings.usesCardClient());
    m_tef->setChecked(config.sim(QStringLiteral("TEF")));

    // Only the first letter counts: " matricial" gives "M" and selects index 1. Any other value,
    // including an empty one, leaves nothing selected.
    const QString padrao = config.valor(QStringLiteral("Alterar_Padrao")).trimmed().toUpper().left(1);
    m_impressoraPadrao->setCurrentIndex(padrao == QLatin1String("F")       ? 0
                                            : padrao == QLatin1String("M") ? 1
                                            : padrao == QLatin1String("N") ? 2
                                                                           : -1);
    selecionarPorDado(m_impressaoTicket, config.valor(QStringLiteral("Impressao_Ticket")), false);

    // Holds the raw stored text of each field under its lowercased column name. edicao uses it to
    // decide whether an untouched flag must be written.
    m_originais.clear();
    const bool manutencao = ctx.sessao->manutencao;
    for (const CampoConfig &c : camposConfiguracao()) {
        const QString valor = config.valor(c.coluna);
        m_originais.insert(c.coluna.toLower(), valor);
        QWidget *w = controle(c.nomeControle());
        switch (c.tipo) {
        case T::Flag:
            // The scale flag is stored as an integer, so any non-zero value checks it. Other flags
            // are read through config.sim.
            static_cast<QCheckBox *>(w)->setChecked(c.coluna.toLower() == kBalanca ? config.inteiro(c.coluna) != 0
                                                                                   : config.sim(c.coluna));
            break;
        case T::Lista:
            // New values are appended only to lists whose data is not Int. A stored value missing
            // from a text list is kept, but one missing from a numeric list shows nothing.
            selecionarPorDado(static_cast<QComboBox *>(w), valor, c.itens.value(0).second.typeId() != QMetaType::Int);
            break;
        case T::Memo:
            static_cast<QPlainTextEdit *>(w)->setPlainText(valor);
            break;
        case T::Numero:
            static_cast<QLineEdit *>(w)->setText(numeroParaTela(valor));
            break;
        case T::Texto:
            static_cast<QLineEdit *>(w)->setText(valor);
            break;
        }
    }
    // Outside maintenance mode the last-sale and last-exchange numbers are read-only. edicao also
    // leaves them out.
    for (const char *n : {"txtUltima_Venda", "txtUltima_Troca"})
        if (auto *e = qobject_cast<QLineEdit *>(controle(QLatin1String(n))))
            e->setReadOnly(!manutencao);
    // Runs after the model combo holds its loaded value, so the buttons match the stored model.
    mostrarBotoesBematech();
}

// Collects every editable value into an edit for salvarConfiguracao. Row columns go into colunas;
// settings values and the hand-placed controls go into their own members.
data::ConfiguracaoEdicao ConfigScreen::edicao() const
{
    data::ConfiguracaoEdicao e;
    const bool manutencao = contexto().sessao->manutencao;
    for (const CampoConfig &c : camposConfiguracao()) {
        const QString chave = c.coluna.toLower();
        if (!manutencao && (chave == QLatin1String("ultima_venda") || chave == QLatin1String("ultima_troca")))
            continue; // kept as stored
        QWidget *w = controle(c.nomeControle());
        // The stored value is normalized, so a stored "s " counts as "S".
        const QString original = m_originais.value(chave).trimmed().toUpper();
        switch (c.tipo) {
        case T::Flag: {
            const bool marcado = static_cast<QCheckBox *>(w)->isChecked();
            // The scale flag is written as 1 or 0, never as "S"/"N".
            if (chave == kBalanca) {
                e.colunas.insert(c.coluna, marcado ? 1 : 0);
                break;
            }
            // Example: stored "X" and box left unchecked gives era false and marcado false, so the
            // column is omitted and "X" stays stored; checking the box writes "S". Empty, "S" and
            // "N" are always rewritten as "S" or "N".
            const bool era = original == QLatin1String("S");
            const bool valorDeFlag =
                original.isEmpty() || original == QLatin1String("S") || original == QLatin1String("N");
            if (!valorDeFlag && marcado == era)
                break; // an unusual stored value the operator did not touch
            e.colunas.insert(c.coluna, marcado ? QStringLiteral("S") : QStringLiteral("N"));
            break;
        }
        case T::Lista: {
            auto *cbo = static_cast<QComboBox *>(w);
            // With no selection the value is invalid. Text columns then get an empty string, while
            // numeric columns keep the invalid QVariant.
            QVariant v = cbo->currentIndex() < 0 ? QVariant() : cbo->currentData();
            if (!v.isValid() && !colunaNumerica(c.coluna))
                v = QString();
            e.colunas.insert(c.coluna, v);
            break;
        }
        case T::Memo:
            e.colunas.insert(c.coluna, ui::Trocar_Apostrofo(static_cast<QPlainTextEdit *>(w)->toPlainText()));
            break;
        case T::Numero:
            // The terminal number is saved as its trimmed text, bypassing the numeric conversion.
            if (chave == QLatin1String("numero_pdv"))
                e.colunas.insert(c.coluna, static_cast<QLineEdit *>(w)->text().trimmed());
            else
                e.colunas.insert(c.coluna, numeroParaGravar(c.coluna, static_cast<QLineEdit *>(w)->text()));
            break;
        case T::Texto:
            e.colunas.insert(c.coluna, ui::Trocar_Apostrofo(static_cast<QLineEdit *>(w)->text()));
            break;
        }
    }
    // Nothing chosen for the default form of payment means "none".
    if (QVariant f = e.colunas.value(QStringLiteral("Forma_Pgto_Padrao")); f.isValid() && f.toDouble() == 0
        && static_cast<QLineEdit *>(controle(QStringLiteral("txtForma_Pgto_Padrao")))->text().trimmed().isEmpty())
        e.colunas.insert(QStringLiteral("Forma_Pgto_Padrao"), 1000);

    // Saves the data of the chosen item, e.g. "MATRICIAL", or an empty string when nothing is
    // selected.
    e.impressoraPadrao =
        m_impressoraPadrao->currentIndex() < 0 ? QString() : m_impressoraPadrao->currentData().toString();
    // Passes every mode the combo offers, in combo order (1, then 0), together with the chosen
    // one.
    for (int i = 0; i < m_impressaoTicket->count(); ++i)
        e.modosTicket << m_impressaoTicket->itemData(i).toInt();
    // -1 signals that no ticket mode is selected.
    e.modoTicket = m_impressaoTicket->currentIndex() < 0 ? -1 : m_impressaoTicket->currentData().toInt();
    auto texto = [this](const char *nome) {
        return static_cast<QLineEdit *>(controle(QLatin1String(nome)))->text().trimmed();
    };
    e.N_Banco = texto("txtN_Banco");
    e.N_Banco_Servidor = texto("txtN_Banco_Servidor");
    for (const Porta &p : kPortas)
        e.portas.insert(
            QLatin1String(p.tag),
            static_cast<QLineEdit *>(controle(QStringLiteral("txtPorta_") + QLatin1String(p.tag)))->text().trimmed());
    e.Porta_Leitor = texto("txtPorta_Leitor");
    // Saves the item text, which for an appended item is the stored value itself.
    e.Colunas_Cupom = m_colunasCupom->currentIndex() < 0 ? QString() : m_colunasCupom->currentText();
    // Turns the comma-separated codes back into characters; invalid codes are dropped.
    e.Condensado_Matricial = textoDeCodigos(texto("txtCondensado_Matricial"));
    e.usarTef = m_usarTef->isChecked();
    e.tef = m_tef->isChecked();
    // Left at its default when no ECF model combo exists.
    if (auto *modelo = qobject_cast<QComboBox *>(controle(QStringLiteral("cboImpressora_Fiscal"))))
        e.temImpressoraFiscal = fiscal::fiscalModelOf(modelo->currentText()).model != fiscal::FiscalModel::None;
    return e;
}

// Switches to the tab that contains the control, then focuses it. An unknown name does nothing.
void ConfigScreen::focar(const QString &nome)
{
    QWidget *w = controle(nome);
    if (!w)
        return;
    for (QWidget *scroll : m_paginas) {
        if (scroll->isAncestorOf(w)) {
            m_abas->setCurrentWidget(scroll);
            break;
        }
    }
    ui::Dar_Foco(w);
}

// Returns true only when the row was saved. Every warning is shown in order, even on success.
bool ConfigScreen::gravar()
{
    AppContext &ctx = contexto();
    const data::ResultadoConfiguracao r = data::salvarConfiguracao(*ctx.db, *ctx.settings, edicao());
    for (const data::AvisoConfiguracao &a : r.avisos)
        ctx.prompter->ask(Message{a.texto, a.titulo, a.icone, Buttons::Ok, Answer::Ok});
    // The TEF boxes are cleared whenever the save asks for it, whether or not the row was saved.
    if (r.desmarcarTef) {
        m_usarTef->setChecked(false);
        m_tef->setChecked(false);
    }
    // On failure, focus goes to the first warning that names a field, and the screen stays open.
    if (!r.gravou) {
        for (const data::AvisoConfiguracao &a : r.avisos)
            if (!a.campo.isEmpty()) {
                focar(a.campo);
                break;
            }
        return false;
    }
    // The reloaded configuration is applied, including to the menus when a main window exists,
    // before the screen closes.
    aplicarConfiguracao(ctx, ctx.janela ? &ctx.janela->menus() : nullptr, r.recarregada);
    Fechar_Tela();
    return true;
}

} // namespace pdv::shell
