/*
 * A modal search window with one or two search fields that upper-case what is typed, a grid built
 * from the request's columns, a record counter, an optional box to include inactive rows and a
 * back button. Enter in a field runs Pesquisar. Pesquisar asks SearchService with the field texts
 * and the inactive flag, then either reports the failure through the Prompter and returns focus to
 * the field, or fills the grid and moves focus to it. Enter or a double click on a row stores the
 * row's first cell and accepts the window. Voltar clears the result and rejects it. procurar wraps
 * building, setup, exec and reading the result.
 */
#include "search/p_procur.h"

#include "data/sessao.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv::search {

namespace {

// Request widths are in twips; 15 per pixel turns 3900 into 260 pixels and the fixed 5000 for the
// first field into 333.
constexpr int kTwipsPerPixel = 15;

bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Typed letters become upper case as they are typed, the cursor kept.
void maiusculas(QLineEdit *field)
{
    // textEdited fires only on user edits, not on setText, so rewriting the text here does not
    // fire it again; the position is saved because setText moves the cursor to the end.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(pos);
        }
    });
}

} // namespace

P_Procur::P_Procur(SearchEnvironment env, SearchRequest request, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_service(std::move(env)), m_request(std::move(request)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("P_Procur"));
    setWindowTitle(QStringLiteral("Procurar"));
    setModal(true);

    auto *frame = new QGroupBox(QStringLiteral("Digite qualquer  parte do nome ou ***"), this);
    frame->setObjectName(QStringLiteral("fraProcura"));
    m_nome = new QLineEdit(frame);
    m_nome->setObjectName(QStringLiteral("txtNome"));
    m_nome->setMaxLength(40);
    m_nome2 = new QLineEdit(frame);
    m_nome2->setObjectName(QStringLiteral("txtNome2"));
    m_nome2->setMaxLength(40);
    maiusculas(m_nome);
    maiusculas(m_nome2);
    auto *campos = new QHBoxLayout(frame);
    campos->addWidget(m_nome, 1);
    campos->addWidget(m_nome2, 1);
    // With one field the second stays hidden, but its (empty) text is still passed to every
    // search.
    if (m_request.hasSecondField())
        m_nome->setFixedWidth(5000 / kTwipsPerPixel);
    else
        m_nome2->hide();

    m_grade = new QTableWidget(this);
    m_grade->setObjectName(QStringLiteral("Sp"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->hide();
    m_grade->setProperty(ui::kKeepEnter, true);
    // The clicked column is ignored; the result always comes from column 0.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { escolher(row); });

    // Three-digit form, the same one Pesquisar writes back.
    m_total = new QLabel(QStringLiteral("000"), this);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    m_inativos = new QCheckBox(QStringLiteral("F3 - Considerar Inativos"), this);
    m_inativos->setObjectName(QStringLiteral("chkInativos"));
    m_inativos->setVisible(m_request.hasInactiveBox());
    // Without focus the box never holds the keys, which the filters on the fields and grid need in
    // order to see F3 and Enter.
    m_inativos->setFocusPolicy(Qt::NoFocus);
    // Each change reruns the search with the new flag.
    connect(m_inativos, &QCheckBox::toggled, this, [this] { Pesquisar(); });
    m_voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    m_voltar->setObjectName(QStringLiteral("cmdVoltar"));
    m_voltar->setProperty(ui::kTag, ui::kAbandonar);
    // Not auto-default, so Enter pressed while it has focus is not taken as a click on it.
    m_voltar->setAutoDefault(false);
    connect(m_voltar, &QPushButton::clicked, this, &P_Procur::voltar);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(m_inativos);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Registros:"), this));
    rodape->addWidget(m_total);
    rodape->addWidget(m_voltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_grade, 1);
    layout->addLayout(rodape);

    // F3 and Enter reach eventFilter only from these three widgets.
    for (QWidget *w :
         {static_cast<QWidget *>(m_nome), static_cast<QWidget *>(m_nome2), static_cast<QWidget *>(m_grade)})
        w->installEventFilter(this);
    ui::Selecionar_Texto(m_nome);
    ui::Selecionar_Texto(m_nome2);
    montarGrade();
    resize(760, 420);
}

void P_Procur::montarGrade()
{
    const int n = int(m_request.columns.size());
    m_grade->setColumnCount(n);
    QStringList titles;
    for (const SearchColumn &c : m_request.columns)
        titles << c.title;
    m_grade->setHorizontalHeaderLabels(titles);
    for (int j = 0; j < n; ++j) {
        const SearchColumn &c = m_request.columns.at(j);
        // A width of 0, from the request or from the service hiding stock, hides the column; the
        // stock title is matched trimmed and case-insensitively.
        int width = c.width / kTwipsPerPixel;
        if (c.title.trimmed().compare(QLatin1String("estoque"), Qt::CaseInsensitive) == 0
            && m_service.hidesStockColumn())
            width = 0;
        m_grade->setColumnWidth(j, width);
        m_grade->setColumnHidden(j, width == 0);
    }
}

// Upper-cased here because the field upper-cases only user edits, not setText.
void P_Procur::setTextoInicial(const QString &texto)
{
    m_nome->setText(texto.toUpper());
    m_nome->deselect();
    m_nome->setCursorPosition(int(m_nome->text().size()));
}

void P_Procur::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show sets focus; a later show keeps whatever the user left.
    if (m_ativou)
        return;
    m_ativou = true;
    // Deferred to the event loop so focus is set after the window has been shown. m_nome takes
    // focus before Pesquisar, so a failed first search returns to it.
    QTimer::singleShot(0, this, [this] {
        m_nome->setFocus();
        m_nome->deselect();
        m_nome->setCursorPosition(int(m_nome->text().size()));
        if (m_focoGrade)
            Pesquisar();
    });
}

void P_Procur::habilitar(bool on)
{
    m_nome->setEnabled(on);
    m_nome2->setEnabled(on);
    m_grade->setEnabled(on);
    m_voltar->setEnabled(on);
}

void P_Procur::Pesquisar()
{
    // Cleared first, so a failed search leaves an empty grid and "000".
    m_grade->setRowCount(0);
    m_total->setText(QStringLiteral("000"));
    // Read before habilitar(false), because disabling the fields takes focus from them.
    QLineEdit *origem = m_request.hasSecondField() && m_nome2->hasFocus() ? m_nome2 : m_nome;

    // The search call blocks; disabling keeps keys and clicks from acting on the window meanwhile.
    habilitar(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SearchOutcome out = m_service.search(m_request, m_nome->text(), m_nome2->text(),
                                               !m_request.hasInactiveBox() || m_inativos->isChecked());
    QApplication::restoreOverrideCursor();
    habilitar(true);

    // Reported in addition to the outcome handled below, not instead of it.
    if (out.serverUnreachable)
        m_prompter.error(QStringLiteral("Não foi possível conectar-se ao banco de dados do servidor !!!"));
    switch (out.kind) {
    case SearchOutcome::TooShort:
        m_prompter.warn(QStringLiteral("Dados Insuficientes !"));
        origem->setFocus();
        return;
    case SearchOutcome::Failed:
        m_prompter.error(QString::number(out.errorCode) + QLatin1Char('\n') + out.error);
        origem->setFocus();
        return;
    case SearchOutcome::NotFound:
        m_prompter.inform(QStringLiteral("Registro não encontrado !"), QStringLiteral("Aviso"));
        origem->setFocus();
        origem->selectAll();
        return;
    case SearchOutcome::Found:
        break;
    }

    m_grade->setRowCount(int(out.rows.size()));
    // Columns the request does not name are added untitled, and their cells are formatted as plain
    // text.
    if (m_grade->columnCount() < out.rows.first().size())
        m_grade->setColumnCount(int(out.rows.first().size()));
    for (int i = 0; i < out.rows.size(); ++i) {
        const QStringList &line = out.rows.at(i);
        for (int j = 0; j < line.size(); ++j) {
            auto *item = new QTableWidgetItem(line.at(j));
            const SearchFormat f = j < m_request.columns.size() ? m_request.columns.at(j).format : SearchFormat::Text;
            if (f == SearchFormat::Money || f == SearchFormat::Quantity)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grade->setItem(i, j, item);
        }
    }
    // Worked: 7 rows give "007"; 1234 gives "1234", since 3 is only the minimum width.
    m_total->setText(QStringLiteral("%1").arg(out.rows.size(), 3, 10, QLatin1Char('0')));
    m_grade->scrollToTop();
    // The first row is made current, so an immediate Enter picks it.
    m_grade->setCurrentCell(0, 0);
    m_grade->setFocus();
}

void P_Procur::escolher(int row)
{
    // currentRow is -1 when nothing is selected.
    if (row < 0 || row >= m_grade->rowCount())
        return;
    QTableWidgetItem *item = m_grade->item(row, 0);
    // A row with no item in column 0 still accepts, with an empty result.
    m_resultado = item ? item->text().trimmed() : QString();
    accept();
}

void P_Procur::voltar()
{
    m_resultado.clear();
    reject();
}

void P_Procur::alternarInativos()
{
    // The box's toggled signal reruns the search.
    if (m_inativos->isVisible())
        m_inativos->toggle();
}

bool P_Procur::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *e = static_cast<QKeyEvent *>(event);
    if (e->key() == Qt::Key_F3) {
        alternarInativos();
        return true;
    }
    if (!isEnter(e))
        return QDialog::eventFilter(watched, event);
    // On the grid Enter chooses the row. In the first field, with a second field shown, Enter
    // moves focus onward; anywhere else it searches.
    if (watched == m_grade) {
        escolher(m_grade->currentRow());
        return true;
    }
    if (watched == m_nome && m_request.hasSecondField()) {
        m_nome2->setFocus();
        return true;
    }
    Pesquisar();
    return true;
}

SearchEnvironment ambientePesquisa(const shell::AppContext &ctx)
{
    // Without a session there is no configuration and the terminal counts as 1.
    return SearchEnvironment{ctx.db, ctx.sessao ? &ctx.sessao->config : nullptr, ctx.servidor,
                             ctx.sessao ? ctx.sessao->terminal : 1};
}

QString procurar(const SearchEnvironment &env, Prompter &prompter, const SearchRequest &request,
                 const QString &textoInicial, bool focoGrade, QWidget *parent)
{
    // Lives on the stack only for this call; the result is read after exec whether the window was
    // accepted or rejected.
    P_Procur janela(env, request, prompter, parent);
    janela.setTextoInicial(textoInicial);
    janela.setFocoGrade(focoGrade);
    janela.exec();
    return janela.Procura_Resultado();
}

} // namespace pdv::search
