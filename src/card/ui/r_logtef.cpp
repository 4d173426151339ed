/*
 * Builds the screen that lists the card payment log over a date range, filtered by movement kind,
 * operator, network and value. The constructor lays out the filter fields, an eight-column
 * read-only grid and the buttons. It fills the operator list from Usuario and wires the fields:
 * the network is upper-cased as typed, the value is rewritten with two decimals when editing ends,
 * and focusing either date empties the grid through eventFilter. Gerar checks the period, builds a
 * card::LogFilter from the fields, reads the lines from the folder pastaLog derives from the
 * database path, and fills the grid.
 */
#include "card/ui/r_logtef.h"

#include "card/cardlog.h"
#include "data/codes.h"
#include "data/terminalsettings.h"
#include "platform/prompter.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/listfill.h"
#include "ui/textodata.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::cardui {

namespace {

// First entry of the operator list, stored with a null value. Gerar treats index 0 as "no operator
// filter", so this entry must stay first.
const QString kTodos = QStringLiteral("*** TODOS ***");

// The label becomes the field's buddy, so its mnemonic moves the focus to that field.
QLabel *rotulo(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(campo);
    return l;
}

} // namespace

R_LogTef::R_LogTef(shell::AppContext &ctx, QWidget *parent)
    : Tela(ctx, QStringLiteral("R_LogTef"), QStringLiteral("LOG operacional do TEF"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *moldura = new QGroupBox(QStringLiteral("LOG operacional do TEF"), this);
    moldura->setObjectName(shell::kMolduraPrincipal);
    auto *grade = new QGridLayout(moldura);

    m_de = new ui::TextoData(moldura, ctx.clock, ctx.prompter);
    m_de->setObjectName(QStringLiteral("txtData_0"));
    m_ate = new ui::TextoData(moldura, ctx.clock, ctx.prompter);
    m_ate->setObjectName(QStringLiteral("txtData_1"));
    m_tipo = new QComboBox(moldura);
    m_tipo->setObjectName(QStringLiteral("cboTipo"));
    m_tipo->addItems(card::logKinds());
    m_operador = new QComboBox(moldura);
    m_operador->setObjectName(QStringLiteral("cboOperador"));
    m_rede = new QLineEdit(moldura);
    m_rede->setObjectName(QStringLiteral("txtRede"));
    // Starts at zero in the comma-decimal form that the editingFinished handler below also writes
    // back.
    m_valor = new QLineEdit(QStringLiteral("0,00"), moldura);
    m_valor->setObjectName(QStringLiteral("txtValor"));
    m_valor->setAlignment(Qt::AlignRight);
    ui::Filtrar_Valor(m_valor);

    grade->addWidget(rotulo(QStringLiteral("De"), m_de, moldura), 0, 0);
    grade->addWidget(m_de, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Até"), m_ate, moldura), 0, 2);
    grade->addWidget(m_ate, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Tipo de Movimento"), m_tipo, moldura), 1, 0);
    grade->addWidget(m_tipo, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Operador"), m_operador, moldura), 1, 2);
    grade->addWidget(m_operador, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Rede"), m_rede, moldura), 2, 0);
    grade->addWidget(m_rede, 2, 1);
    grade->addWidget(rotulo(QStringLiteral("Valor"), m_valor, moldura), 2, 2);
    grade->addWidget(m_valor, 2, 3);
    layout->addWidget(moldura);

    // Gerar fills exactly eight cells per log line, so this column count, the header list and the
    // alignment rule in Gerar must stay in step.
    m_grade = new QTableWidget(0, 8, this);
    m_grade->setObjectName(QStringLiteral("Sp"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Rede"),
                                        QStringLiteral("NSU"), QStringLiteral("Valor"), QStringLiteral("Operador"),
                                        QStringLiteral("Tipo"), QStringLiteral("Mensagem")});
    m_grade->verticalHeader()->hide();
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column widths in twips of the old screen, 15 to a pixel.
    const int twips[] = {1000, 1000, 1500, 1000, 1200, 1500, 2000, 4000};
    // For example, the Mensagem column gets 4000 / 15 = 266 pixels; integer division drops the
    // fraction.
    for (int c = 0; c < 8; ++c)
        m_grade->setColumnWidth(c, twips[c] / 15);
    layout->addWidget(m_grade, 1);

    m_gerar = new QPushButton(QStringLiteral("&Gerar"), this);
    m_gerar->setObjectName(QStringLiteral("cmdGerar"));
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_imprimir->setObjectName(QStringLiteral("cmdImprimir"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_gerar);
    botoes->addWidget(m_imprimir);
    botoes->addWidget(cmdMenu());
    layout->addLayout(botoes);

    // Chains the filter fields in reading order and ends on Gerar, so Tab from the value field
    // goes straight to generating.
    setTabOrder(m_de, m_ate);
    setTabOrder(m_ate, m_tipo);
    setTabOrder(m_tipo, m_operador);
    setTabOrder(m_operador, m_rede);
    setTabOrder(m_rede, m_valor);
    setTabOrder(m_valor, m_gerar);

    // Called only here, so a user added while the screen is open shows up only in a new instance
    // of the screen.
    preencherOperadores();

    // Entering either date starts a new listing.
    m_de->field()->installEventFilter(this);
    m_ate->field()->installEventFilter(this);
    // Replacing the whole text would move the cursor to the end, so it is saved and put back,
    // letting the operator type in the middle. textEdited fires only on user edits, not on
    // setText, so this does not loop.
    connect(m_rede, &QLineEdit::textEdited, this, [this](const QString &texto) {
        const int cursor = m_rede->cursorPosition();
        m_rede->setText(texto.toUpper());
        m_rede->setCursorPosition(cursor);
    });
    // The typed text is parsed and shown back with two decimals, so Gerar always reads a formatted
    // value.
    connect(m_valor, &QLineEdit::editingFinished, this,
            [this]() { m_valor->setText(ui::Formatar_Numero(ui::Valor_Numerico(m_valor->text()), 2)); });
    connect(m_gerar, &QPushButton::clicked, this, [this]() { Gerar(); });
}

void R_LogTef::preencherOperadores()
{
    // Cleared first so that a refill does not append a second copy of the list.
    m_operador->clear();
    QList<data::ListItem> itens{data::ListItem{kTodos, QVariant()}};
    // Without a database, or when the query fails, the list holds only kTodos and no message is
    // shown.
    if (contexto().db) {
        const auto usuarios = data::Preencher_Lista(*contexto().db, QStringLiteral("Abreviacao"),
                                                    QStringLiteral("Usuario"), QStringLiteral("Codigo"));
        if (usuarios)
            itens << *usuarios;
    }
    ui::Preencher_Lista(m_operador, itens);
    m_operador->setCurrentIndex(0);
}

bool R_LogTef::eventFilter(QObject *watched, QEvent *event)
{
    // Any listing is dropped as soon as either date takes focus, so the grid never shows lines for
    // dates other than those in the fields. The event still reaches Tela.
    if (event->type() == QEvent::FocusIn && (watched == m_de->field() || watched == m_ate->field()))
        m_grade->setRowCount(0);
    return Tela::eventFilter(watched, event);
}

QString R_LogTef::pastaLog() const
{
    // Without settings the database path is empty, and CardLog derives the folder from that empty
    // path.
    const QString banco = contexto().settings ? contexto().settings->pathBanco() : QString();
    return card::CardLog(banco, *contexto().clock).folder();
}

bool R_LogTef::Gerar()
{
    // checkPeriod sets foco to 0 when the first date is at fault and to another value for the
    // second. A non-empty message means the period is refused.
    int foco = 0;
    const QString erro = card::checkPeriod(m_de->date(), m_ate->date(), &foco);
    if (!erro.isEmpty()) {
        contexto().prompter->warn(erro);
        ui::Dar_Foco(foco == 0 ? m_de : m_ate);
        return false;
    }
    // The grid is emptied only after the period passes, so a refused period leaves the grid
    // unchanged.
    m_grade->setRowCount(0);
    card::LogFilter filtro;
    filtro.from = m_de->date();
    filtro.to = m_ate->date();
    // The kind's position in cboTipo is mapped to a status, so the order of logKinds() and
    // statusOfKind must match.
    filtro.status = card::statusOfKind(m_tipo->currentIndex());
    // Index 0 is kTodos, which leaves operatorAbbreviation empty. Any other index filters by the
    // abbreviation shown.
    if (m_operador->currentIndex() > 0)
        filtro.operatorAbbreviation = m_operador->currentText();
    filtro.network = m_rede->text();
    filtro.value = ui::Valor_Numerico(m_valor->text());
    // Each returned line is one grid row, with its fields in column order.
    const QList<QStringList> linhas = card::listLog(pastaLog(), filtro);
    m_grade->setRowCount(linhas.size());
    for (int r = 0; r < linhas.size(); ++r) {
        for (int c = 0; c < 8; ++c) {
            auto *item = new QTableWidgetItem(linhas.at(r).at(c));
            // Network, operator, kind and message are text and align left. Date, time, NSU and
            // value align right.
            const bool esquerda = c == 2 || c == 5 || c == 6 || c == 7;
            item->setTextAlignment(Qt::AlignVCenter | (esquerda ? Qt::AlignLeft : Qt::AlignRight));
            m_grade->setItem(r, c, item);
        }
    }
    return true;
}

} // namespace pdv::cardui
