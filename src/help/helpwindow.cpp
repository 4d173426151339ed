/*
 * A modal dialog that shows one screen's help page and, when editing is on, lets the user format
 * and save it. montar builds the toolbar, the text box and the Menu button. carregar reads the
 * page through carregarAjuda and shows it as RTF-converted plain text, HTML or plain text, and
 * gravar writes toHtml() back through gravarAjuda. The text box's "Tag" property is the modified
 * mark, set by textChanged only once m_carregado is true, so loading never counts as an edit.
 * acompanharSelecao copies the selection's common format into the toolbar with m_atualizandoBarra
 * raised, which makes the apply methods return without touching the text.
 */
#include "help/helpwindow.h"

#include "help/helpstore.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pdv::help {

namespace {

// The value of the text box's "Tag" property that means the page was edited.
const QString kModificou = QStringLiteral("Modificou o texto");
const QString kTag = QStringLiteral("Tag");

// One toolbar button: the tag passed to aplicarFuncao, its label and its tooltip.
struct Funcao {
    const char *tag;
    const char *texto;
    const char *dica;
};
// The order matters: acompanharSelecao addresses m_funcoes 0 to 5 as bold, italic, underline,
// left, centre and right.
constexpr Funcao kFuncoes[] = {
    {"b", "N", "Negrito"},     {"i", "I", "Itálico"},
    {"u", "S", "Sublinhado"},  {"l", "⇤", "Alinhar à esquerda"},
    {"c", "↔", "Centralizar"}, {"r", "⇥", "Alinhar à direita"},
};

// What a whole selection has in common; unset where its parts differ.
struct Comum {
    std::optional<qreal> tamanho;
    std::optional<QColor> cor;
    // These start true and are AND-ed over every fragment, so each stays true only when all of the
    // selection has that style.
    bool negrito = true, italico = true, sublinhado = true;
    std::optional<Qt::Alignment> alinhamento;
};

} // namespace

QList<int> HelpWindow::tamanhos()
{
    // Kept ascending; acompanharSelecao inserts a missing size by scanning for the first larger
    // entry.
    return {8, 10, 12, 14, 16, 20, 24, 26, 28, 30, 32, 36, 40, 44, 48, 52, 60};
}

HelpWindow::HelpWindow(data::Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_db(db), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    // An invalid colour (the dialog cancelled) becomes nullopt, so escolherCor leaves the text
    // unchanged.
    m_chooseColor = [](const QColor &start, QWidget *parent) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(start, parent);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    montar();
}

void HelpWindow::montar()
{
    auto *layout = new QVBoxLayout(this);

    m_barra = new QWidget(this);
    m_barra->setObjectName(QStringLiteral("pctToolBar"));
    auto *barra = new QHBoxLayout(m_barra);
    barra->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const Funcao &f : kFuncoes) {
        auto *b = new QToolButton(m_barra);
        b->setObjectName(QStringLiteral("cmdFuncao_%1").arg(index++));
        b->setProperty("Tag", QLatin1String(f.tag));
        b->setText(QString::fromUtf8(f.texto));
        b->setToolTip(QString::fromUtf8(f.dica));
        b->setCheckable(true);
        // No focus, so clicking a button keeps the text box's cursor and selection.
        b->setFocusPolicy(Qt::NoFocus);
        QFont font = b->font();
        // The button's own font shows its effect, for the b, i and u tags only.
        font.setBold(f.tag[0] == 'b');
        font.setItalic(f.tag[0] == 'i');
        font.setUnderline(f.tag[0] == 'u');
        b->setFont(font);
        const QString tag = QLatin1String(f.tag);
        connect(b, &QToolButton::clicked, this, [this, tag] { aplicarFuncao(tag); });
        barra->addWidget(b);
        m_funcoes << b;
    }
    m_tamanho = new QComboBox(m_barra);
    m_tamanho->setObjectName(QStringLiteral("cboTamanho"));
    for (int t : tamanhos())
        m_tamanho->addItem(QString::number(t), t);
    // activated fires only on a user choice, not on the setCurrentIndex done by acompanharSelecao.
    connect(m_tamanho, &QComboBox::activated, this, &HelpWindow::aplicarTamanho);
    barra->addWidget(m_tamanho);
    m_corBotao = new QPushButton(m_barra);
    m_corBotao->setObjectName(QStringLiteral("cboCor"));
    m_corBotao->setToolTip(QStringLiteral("Cor do texto"));
    m_corBotao->setFixedWidth(40);
    connect(m_corBotao, &QPushButton::clicked, this, &HelpWindow::escolherCor);
    barra->addWidget(m_corBotao);
    m_gravar = new QPushButton(QStringLiteral("&Gravar"), m_barra);
    m_gravar->setObjectName(QStringLiteral("cmdGravar"));
    // No auto-default button, so Enter reaches keyPressEvent instead of pressing Gravar.
    m_gravar->setAutoDefault(false);
    connect(m_gravar, &QPushButton::clicked, this, [this] { gravar(); });
    barra->addWidget(m_gravar);
    m_nome = new QLabel(m_barra);
    m_nome->setObjectName(QStringLiteral("lblNome_Tela"));
    barra->addWidget(m_nome, 1);
    layout->addWidget(m_barra);

    m_texto = new QTextEdit(this);
    m_texto->setObjectName(QStringLiteral("txtAjuda"));
    m_texto->setProperty("Tag", QString());
    // The filter sees Ctrl+S and Tab before QTextEdit handles them.
    m_texto->installEventFilter(this);
    QFont base = m_texto->document()->defaultFont();
    // Text with no explicit size is shown and reported as 10 pt.
    base.setPointSize(10);
    m_texto->document()->setDefaultFont(base);
    connect(m_texto, &QTextEdit::textChanged, this, [this] {
        if (m_carregado)
            m_texto->setProperty("Tag", kModificou);
    });
    connect(m_texto, &QTextEdit::cursorPositionChanged, this, &HelpWindow::acompanharSelecao);
    connect(m_texto, &QTextEdit::selectionChanged, this, &HelpWindow::acompanharSelecao);
    layout->addWidget(m_texto, 1);

    m_menu = new QPushButton(QStringLiteral("&Menu"), this);
    m_menu->setObjectName(QStringLiteral("cmdMenu"));
    m_menu->setProperty("Tag", QStringLiteral("Abandonar"));
    m_menu->setAutoDefault(false);
    QFont bold = m_menu->font();
    bold.setBold(true);
    m_menu->setFont(bold);
    connect(m_menu, &QPushButton::clicked, this, &HelpWindow::fechar);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch(1);
    baixo->addWidget(m_menu);
    layout->addLayout(baixo);

    // Sets the colour swatch before any page is loaded.
    mostrarCor(Qt::black);
    resize(640, 480);
}

void HelpWindow::carregar()
{
    // Cleared before clearing and filling the box, so those textChanged signals do not set the
    // modified mark.
    m_carregado = false;
    m_texto->clear();
    Result<QString> page = carregarAjuda(m_db, m_nomeTela);
    if (!page) {
        // On a read error the box stays empty and the window still opens.
        m_prompter.error(page.message());
    } else if (pareceRtf(*page)) {
        m_texto->setPlainText(rtfParaTexto(*page));
    } else if (Qt::mightBeRichText(*page)) {
        m_texto->setHtml(*page);
    } else {
        m_texto->setPlainText(*page);
    }
    // A fresh load is never marked modified.
    m_texto->setProperty("Tag", QString());
    m_texto->setReadOnly(!m_digitar);
    m_barra->setVisible(m_digitar);
    m_nome->setText(m_nomeTela);
    setWindowTitle(QStringLiteral("Ajuda - ") + m_nomeCompleto);
    m_carregado = true;
    // Runs after m_carregado is set, since acompanharSelecao does nothing before that.
    acompanharSelecao();
}

bool HelpWindow::modificado() const
{
    return m_texto->property("Tag").toString() == kModificou;
}

bool HelpWindow::gravar()
{
    // Always saved as HTML, so a page loaded as RTF or plain text is stored as HTML once saved.
    const Status s = gravarAjuda(m_db, m_nomeTela, m_texto->toHtml());
    m_texto->setFocus();
    if (!s) {
        m_prompter.error(s.message());
        return false;
    }
    return true;
}

void HelpWindow::fechar()
{
    // Asks only in edit mode with the mark set; answering no closes without saving.
    if (m_digitar && modificado()
        && m_prompter.confirm(QStringLiteral("Deseja salvar as modificações?"), kProductName, Icon::Question)) {
        // A failed save returns before done(), keeping the window and its text.
        if (!gravar())
            return;
    }
    done(QDialog::Accepted);
}

void HelpWindow::reject()
{
    // Escape and the window's close button go the "&Menu" way.
    fechar();
}

void HelpWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The page is read once: reading it again on each activation would
    // throw away the edits whenever the colour chooser closes.
    if (!m_carregado)
        carregar();
    // Centres the window on its screen's available area each time it is shown.
    if (QScreen *s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    m_texto->setFocus();
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+S outside the text box; in read mode the key is swallowed.
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        if (m_digitar)
            gravar();
        return;
    }
    // Enter inside the text box never reaches here, because QTextEdit consumes it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Enter moves on as everywhere (the text box keeps its own Enter).
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+S inside the box is handled here too; Tab inserts five spaces only in edit mode,
    // otherwise it keeps its normal meaning.
    if (watched == m_texto && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier) {
            if (m_digitar)
                gravar();
            return true;
        }
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && m_digitar) {
            m_texto->insertPlainText(QStringLiteral("     "));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HelpWindow::mesclar(const QTextCharFormat &format)
{
    // With no selection, the format goes into the cursor's format for the next typing; with one,
    // it goes onto the selected text.
    QTextCursor cursor = m_texto->textCursor();
    if (!cursor.hasSelection())
        m_texto->mergeCurrentCharFormat(format);
    else
        cursor.mergeCharFormat(format);
    // Focus returns to the text box after a toolbar click.
    m_texto->setFocus();
}

void HelpWindow::aplicarFuncao(const QString &tag)
{
    if (m_atualizandoBarra)
        return;
    // Toggling is decided from the format at the cursor, not from the whole selection.
    const QTextCharFormat atual = m_texto->currentCharFormat();
    QTextCharFormat f;
    if (tag == QLatin1String("b")) {
        // Any weight above Normal counts as bold, so DemiBold toggles to Normal.
        f.setFontWeight(atual.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
        mesclar(f);
    } else if (tag == QLatin1String("i")) {
        f.setFontItalic(!atual.fontItalic());
        mesclar(f);
    } else if (tag == QLatin1String("u")) {
        f.setFontUnderline(!atual.fontUnderline());
        mesclar(f);
    } else {
        // Any tag other than b, i, u, c or r aligns left; the alignment applies to the blocks
        // under the cursor or selection.
        const Qt::Alignment a = tag == QLatin1String("c") ? Qt::AlignHCenter
            : tag == QLatin1String("r")                   ? Qt::AlignRight
                                                          : Qt::AlignLeft;
        m_texto->setAlignment(a);
        m_texto->setFocus();
    }
    // Refreshes the toolbar so the toggled button matches the new format.
    acompanharSelecao();
}

void HelpWindow::aplicarTamanho(int index)
{
    // A negative index means no item.
    if (m_atualizandoBarra || index < 0)
        return;
    QTextCharFormat f;
    // The size comes from the item's data, not its text.
    f.setFontPointSize(m_tamanho->itemData(index).toInt());
    mesclar(f);
}

void HelpWindow::escolherCor()
{
    if (m_atualizandoBarra)
        return;
    // The chooser starts from the swatch colour; a cancel changes nothing.
    const std::optional<QColor> c = m_chooseColor(m_cor, this);
    if (!c)
        return;
    mostrarCor(*c);
    QTextCharFormat f;
    f.setForeground(*c);
    mesclar(f);
}

void HelpWindow::mostrarCor(const QColor &color)
{
    m_cor = color;
    m_corBotao->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

void HelpWindow::acompanharSelecao()
{
    if (!m_carregado || !m_digitar)
        return;
    // fontPointSize() is 0 when a fragment has no explicit size, and then the document's default
    // counts.
    const qreal padrao = m_texto->document()->defaultFont().pointSizeF();
    auto tamanhoDe = [padrao](const QTextCharFormat &f) { return f.fontPointSize() > 0 ? f.fontPointSize() : padrao; };
    auto corDe = [](const QTextCharFormat &f) {
        // A fragment with no foreground counts as black.
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
    };

    const QTextCursor cursor = m_texto->textCursor();
    Comum comum;
    bool primeiro = true;
    auto juntar = [&](const QTextCharFormat &f) {
        const qreal t = tamanhoDe(f);
        const QColor c = corDe(f);
        if (primeiro) {
            comum.tamanho = t;
            comum.cor = c;
            primeiro = false;
        } else {
            if (comum.tamanho && *comum.tamanho != t)
                comum.tamanho.reset();
            if (comum.cor && *comum.cor != c)
                comum.cor.reset();
        }
        comum.negrito = comum.negrito && f.fontWeight() > QFont::Normal;
        comum.italico = comum.italico && f.fontItalic();
        comum.sublinhado = comum.sublinhado && f.fontUnderline();
    };
    std::optional<Qt::Alignment> alinhamento;
    bool alinhamentoMisto = false;
    auto juntarBloco = [&](const QTextBlock &b) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (!alinhamento)
            alinhamento = a;
        else if (*alinhamento != a)
            alinhamentoMisto = true;
    };
    if (!cursor.hasSelection()) {
        juntar(m_texto->currentCharFormat());
        juntarBloco(cursor.block());
    } else {
        const int inicio = cursor.selectionStart();
        const int fim = cursor.selectionEnd();
        // Visits every block touching the selection; fragments wholly outside it are skipped, e.g.
        // with a selection of 5 to 9, a fragment at 0 of length 5 ends at 5 and is skipped.
        for (QTextBlock b = m_texto->document()->findBlock(inicio); b.isValid() && b.position() <= fim; b = b.next()) {
            juntarBloco(b);
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (frag.position() + frag.length() <= inicio || frag.position() >= fim)
                    continue;
                juntar(frag.charFormat());
            }
        }
        // When no fragment was joined (e.g. a selection of only a block boundary), the cursor's
        // format is used.
        if (primeiro)
            juntar(m_texto->currentCharFormat());
    }

    // Raised while the widgets are set, so aplicarFuncao, aplicarTamanho and escolherCor return
    // early.
    m_atualizandoBarra = true;
    // Mixed sizes show 8. A size not in the list, such as 11, is inserted in order: at index 2,
    // between 10 and 12.
    const int tamanho = comum.tamanho ? qRound(*comum.tamanho) : 8;
    int idx = m_tamanho->findData(tamanho);
    if (idx < 0) {
        int at = 0;
        while (at < m_tamanho->count() && m_tamanho->itemData(at).toInt() < tamanho)
            ++at;
        m_tamanho->insertItem(at, QString::number(tamanho), tamanho);
        idx = at;
    }
    m_tamanho->setCurrentIndex(idx);
    mostrarCor(comum.cor.value_or(QColor(Qt::black)));
    m_funcoes.at(0)->setChecked(comum.negrito);
    m_funcoes.at(1)->setChecked(comum.italico);
    m_funcoes.at(2)->setChecked(comum.sublinhado);
    // Mixed alignment checks no button; an unset or leading alignment counts as left.
    Qt::Alignment a = alinhamentoMisto ? Qt::Alignment() : alinhamento.value_or(Qt::Alignment());
    if (a == Qt::Alignment() || a == Qt::AlignLeading)
        a = alinhamentoMisto ? Qt::Alignment() : Qt::AlignLeft;
    m_funcoes.at(3)->setChecked(a == Qt::AlignLeft);
    m_funcoes.at(4)->setChecked(a == Qt::AlignHCenter);
    m_funcoes.at(5)->setChecked(a == Qt::AlignRight);
    m_atualizandoBarra = false;
}

void HelpWindow::abrir(data::Database &db, Prompter &prompter, const QString &caption, const QString &name, bool edit,
                       QWidget *parent)
{
    // A local dialog; carregar runs before exec, so showEvent does not read the page again.
    HelpWindow w(db, prompter, parent);
    w.setNome_Completo_Tela(caption);
    w.setNome_Tela(name);
    w.setDigitar(edit);
    w.carregar();
    w.exec();
}

} // namespace pdv::help
