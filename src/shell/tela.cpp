/*
 * A base for the program's child screens, plus helpers that place and scale them. A Tela disables
 * its menu entry while it is open, tidies its widgets once in Preparar_Tela, and closes through
 * its sub-window so the main window is told. The menu entry is released on close or in the
 * destructor, whichever comes first, with m_bloqueouMenu guarding against a second release. Keys
 * reach a screen through an application-wide filter, which hands F1, Escape and any key a subclass
 * reserves to teclaPressionada before the focused field sees them. Centralizar_Tela places
 * windows; Ajustar_Resolucao and Ajustar_Grades scale by the screen size divided by 800 by 600.
 */
#include "shell/tela.h"

#include "shell/mainwindow.h"
#include "shell/menumodel.h"
#include "ui/keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace pdv::shell {

// Sees the keys of the screen's fields before they do (the screen's key
// preview): it filters the application's events and keeps to the focus
// widget of its own screen, fields added later included.
class TelaKeyFilter final : public QObject {
public:
    // The filter is a child of the screen, so it is destroyed with the screen, and Qt then drops
    // it from the application's filters.
    explicit TelaKeyFilter(Tela *tela) : QObject(tela), m_tela(tela) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return m_tela && m_tela->filtrarTecla(watched, event);
    }

private:
    QPointer<Tela> m_tela;
};

namespace {

void pintarMoldura(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    p.setColor(QPalette::Text, Qt::blue);
    w->setPalette(p);
}

// A given size that is valid and not empty wins. Otherwise the widget's screen is used, then the
// primary screen, and 800 by 600 when there is no screen at all.
QSize tamanhoDaTela(QWidget *w, QSize dado)
{
    if (dado.isValid() && !dado.isEmpty())
        return dado;
    QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(800, 600);
}

// The search recurses into nested layouts, because a widget added to an inner layout is not an
// item of the outer one.
bool layoutContem(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (QLayout *inner = item->layout(); inner && layoutContem(inner, w))
            return true;
    }
    return false;
}

// Placed by a layout (also a nested one) rather than by its own geometry.
bool gerenciadoPorLayout(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    return p && p->layout() && layoutContem(p->layout(), w);
}

// Only column widths change. For example, fx 1.28 turns a 100-pixel column into a 128-pixel one.
void escalarGrade(QTableView *grade, double fx)
{
    QHeaderView *h = grade->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        h->resizeSection(c, qRound(h->sectionSize(c) * fx));
}

} // namespace

Tela::Tela(AppContext &ctx, const QString &nome, const QString &legenda, QWidget *parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(nome);
    setWindowTitle(legenda);
    setAttribute(Qt::WA_DeleteOnClose);
    m_cmdMenu = new QPushButton(QStringLiteral("&Menu"), this);
    m_cmdMenu->setObjectName(QStringLiteral("cmdMenu"));
    m_cmdMenu->setProperty(ui::kTag, ui::kAbandonar);
    connect(m_cmdMenu, &QPushButton::clicked, this, &Tela::Fechar_Tela);
    new TelaKeyFilter(this);
}

Tela::~Tela()
{
    restaurarMenu();
}

// A screen named "C_Recebi" with no explicit entry gives "mnuC_Recebi".
QString Tela::entradaMenu() const
{
    return m_entradaMenu.isEmpty() ? QStringLiteral("mnu") + objectName() : m_entradaMenu;
}

void Tela::Preparar_Tela()
{
    // m_preparada makes a second call do nothing, so the menu entry is not blocked twice and the
    // widgets are not restyled twice.
    if (m_preparada)
        return;
    m_preparada = true;
    setCursor(Qt::ArrowCursor);

    // The entry stays disabled while the screen is open, so it cannot be
    // opened twice; an entry already disabled is left to whoever did it.
    if (m_ctx.janela) {
        MenuModel &menus = m_ctx.janela->menus();
        const QString entrada = entradaMenu();
        if (menus.existe(entrada) && !menus.bloqueado(entrada, Bloqueio::TelaAberta)) {
            menus.bloquear(entrada, Bloqueio::TelaAberta);
            m_bloqueouMenu = true;
        }
    }

    // Top left of the main window's area, never larger than the area.
    if (auto *sw = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // showNormal comes first, so the move and the resize apply to a window in its normal
        // state.
        sw->showNormal();
        sw->move(0, 0);
        if (QMdiArea *area = sw->mdiArea()) {
            const QSize livre = area->viewport()->size();
            QSize s = sw->size();
            // The window is only shrunk, never grown: a 900x700 window in a 1000x600 viewport
            // becomes 900x600.
            if (s.height() > livre.height())
                s.setHeight(livre.height());
            if (s.width() > livre.width())
                s.setWidth(livre.width());
            sw->resize(s);
        }
    }

    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->objectName().compare(kMolduraPrincipal, Qt::CaseInsensitive) == 0)
            pintarMoldura(w);
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setAutoFillBackground(false);
        else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w))
            w->setCursor(Qt::IBeamCursor);
        else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setCursor(Qt::PointingHandCursor);
            const QString n = b->objectName();
            // These three buttons start disabled here; enabling them is left to the screen.
            if (n == QLatin1String("cmdGravar") || n == QLatin1String("cmdAlterar") || n == QLatin1String("cmdExcluir"))
                b->setEnabled(false);
        } else if (auto *grade = qobject_cast<QTableView *>(w)) {
            grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
            QPalette p = grade->palette();
            // Selected cells keep the normal text colour instead of the highlighted-text colour.
            p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
            grade->setPalette(p);
        }
    }
    QFont bold = m_cmdMenu->font();
    bold.setBold(true);
    m_cmdMenu->setFont(bold);
    // A screen that placed its "&Menu" nowhere keeps Escape without a
    // button lying over its top left corner.
    if (!gerenciadoPorLayout(m_cmdMenu) && !m_cmdMenu->testAttribute(Qt::WA_Moved))
        m_cmdMenu->hide();
    m_cmdMenu->setProperty(ui::kTag, ui::kAbandonar);

    ui::Preparar_Campos(this);
}

void Tela::Fechar_Tela()
{
    // Closing the sub-window also asks the screen to close, so podeFechar can still refuse.
    if (auto *sw = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sw->close();
    else
        close();
}

void Tela::closeEvent(QCloseEvent *event)
{
    // When podeFechar refuses, the screen and its menu lock stay exactly as they are.
    if (!podeFechar()) {
        event->ignore();
        return;
    }
    // The release also runs in the destructor; the flag makes whichever call comes second do
    // nothing.
    restaurarMenu();
    if (m_ctx.janela)
        m_ctx.janela->telaFechada(this);
    event->accept();
}

void Tela::restaurarMenu()
{
    if (!m_bloqueouMenu)
        return;
    m_bloqueouMenu = false;
    if (m_ctx.janela)
        m_ctx.janela->menus().liberar(entradaMenu(), Bloqueio::TelaAberta);
}

void Tela::Chamar_Ajuda(bool editar)
{
    m_ctx.ajuda(this, windowTitle(), objectName().toLower(), editar);
}

bool Tela::teclaPressionada(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Plain F1 opens the help page; Ctrl+F1 opens it with editar set to true.
    if (event->key() == Qt::Key_F1 && (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        Chamar_Ajuda(mods == Qt::ControlModifier);
        return true;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // A disabled "&Menu" (the screen is busy) keeps the screen open.
        if (m_cmdMenu->isHidden())
            Fechar_Tela();
        else if (m_cmdMenu->isEnabled())
            m_cmdMenu->click();
        return true;
    }
    return false;
}

// Subclasses override this to claim more keys during ShortcutOverride; the base claims none.
bool Tela::reservaTecla(const QKeyEvent *) const
{
    return false;
}

bool Tela::filtrarTecla(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // The filter sees every object's events in the application, so only the focused widget inside
    // this screen counts.
    if (!w || w != QApplication::focusWidget() || (w != this && !isAncestorOf(w)))
        return false;
    // A modal window opened by the screen keeps its own keys.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && !modal->isAncestorOf(this))
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting ShortcutOverride keeps a shortcut from taking the key, so it arrives as a
        // KeyPress and reaches teclaPressionada.
        if (reservaTecla(k) || k->key() == Qt::Key_F1 || k->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    }
    // Returning true consumes the key, so the field never receives it.
    return teclaPressionada(k);
}

void Centralizar_Tela(QWidget *janela)
{
    if (!janela)
        return;
    if (janela->objectName().compare(kMolduraPrincipal, Qt::CaseInsensitive) == 0) {
        // A frame widget is not centred; it is only moved to y 80 and restyled.
        janela->move(janela->x(), 80);
        pintarMoldura(janela);
        return;
    }
    QRect area;
    if (janela->isWindow()) {
        QScreen *s = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
        area = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
    } else if (janela->parentWidget()) {
        area = janela->parentWidget()->rect();
    }
    // A 400x300 window in a 1024x768 area at the origin moves to (312, 234).
    janela->move(area.x() + (area.width() - janela->width()) / 2, area.y() + (area.height() - janela->height()) / 2);
}

void Ajustar_Resolucao(QWidget *tela, QSize tamanhoTela)
{
    if (!tela)
        return;
    const QSize s = tamanhoDaTela(tela, tamanhoTela);
    // A 1280x1024 screen gives fx 1.6, fy about 1.71, and a font factor ff of about 1.65.
    const double fx = s.width() / 800.0;
    const double fy = s.height() / 600.0;
    const double ff = (fx + fy) / 2.0;
    auto escalarFonte = [ff](QWidget *w) {
        QFont f = w->font();
        // Point-sized fonts scale exactly; pixel-sized ones are rounded and kept at no less than 1
        // pixel.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * ff);
        else if (f.pixelSize() > 0)
            f.setPixelSize(qMax(1, qRound(f.pixelSize() * ff)));
        w->setFont(f);
    };
    for (QWidget *w : tela->findChildren<QWidget *>()) {
        // A font of its own is scaled; the others follow the screen's.
        if (w->testAttribute(Qt::WA_SetFont))
            escalarFonte(w);
        if (auto *grade = qobject_cast<QTableView *>(w))
            escalarGrade(grade, fx);
        if (w->isWindow() || gerenciadoPorLayout(w))
            continue; // a layout places it
        const QRect g = w->geometry();
        // A combo box keeps its height; only its position and width scale.
        const int altura = qobject_cast<QComboBox *>(w) ? g.height() : qRound(g.height() * fy);
        w->setGeometry(qRound(g.x() * fx), qRound(g.y() * fy), qRound(g.width() * fx), altura);
    }
    // The screen's own font is always scaled, and children without a font of their own inherit it.
    escalarFonte(tela);
    // Inside a sub-window, the sub-window's frame is resized rather than the screen widget.
    QWidget *janela = qobject_cast<QMdiSubWindow *>(tela->parentWidget()) ? tela->parentWidget() : tela;
    const QRect g = janela->geometry();
    janela->setGeometry(qRound(g.x() * fx), qRound(g.y() * fy), qRound(g.width() * fx), qRound(g.height() * fy));
}

void Ajustar_Grades(QWidget *tela, QSize tamanhoTela)
{
    if (!tela)
        return;
    // Only column widths follow the width factor; row heights are left as they are.
    const double fx = tamanhoDaTela(tela, tamanhoTela).width() / 800.0;
    for (QTableView *grade : tela->findChildren<QTableView *>())
        escalarGrade(grade, fx);
}

// Returns the inner layout of a frame widget named kMolduraPrincipal, which Preparar_Tela and
// Centralizar_Tela later recognise by that name; the caller adds the screen's fields to it.
QVBoxLayout *Tela::montarMoldura()
{
    auto *raiz = new QVBoxLayout(this);
    auto *moldura = new QWidget(this);
    moldura->setObjectName(kMolduraPrincipal);
    raiz->addWidget(moldura);
    return new QVBoxLayout(moldura);
}

} // namespace pdv::shell
