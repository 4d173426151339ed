/*
 * Shows up to sixteen pump panels in a four-column grid and keeps their figures current. The
 * constructor builds every panel hidden. carregar gives the pumps from bombasDoMonitor to the
 * first panels in code order and shows them. Ler_Bombas runs at once and then each second, filling
 * only the shown panels. A double-click on any panel widget, or Enter on the panel chosen with the
 * arrows, goes through escolher, which highlights that panel and passes its pump to abrirLista.
 */
#include "posto/c_monbom.h"

#include "platform/prompter.h"
#include "ui/fields.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::posto {

namespace {
const QString kSelecionado = QStringLiteral("background-color: #8080FF;"); // &HFF8080
} // namespace

C_MonBom::C_MonBom(shell::AppContext &ctx, std::function<void(qint64)> abrirLista, QWidget *parent)
    : Tela(ctx, QStringLiteral("C_MonBom"), QStringLiteral("Monitor de Bombas"), parent),
      m_abrirLista(std::move(abrirLista))
{
    auto *principal = new QFrame(this);
    principal->setObjectName(shell::kMolduraPrincipal);
    principal->setFrameShape(QFrame::Box);
    auto *grade = new QGridLayout(principal);
    // All kPaineis panels exist from the start, so indexes 0 to 15 are valid in m_paineis; panels
    // without a pump stay hidden.
    for (int i = 0; i < kPaineis; ++i) {
        Painel p;
        p.moldura = new QFrame(principal);
        p.moldura->setObjectName(QStringLiteral("fraBomba%1").arg(i));
        p.moldura->setFrameShape(QFrame::Panel);
        p.moldura->setAutoFillBackground(true);
        auto *campos = new QGridLayout(p.moldura);
        p.titulo = new QLabel(p.moldura);
        p.titulo->setObjectName(QStringLiteral("lblBomba%1").arg(i));
        campos->addWidget(p.titulo, 0, 0, 1, 2);
        // Adds a caption and a right-aligned value label on grid row l and returns the value
        // label. Both labels get the event filter, so a double-click on their text still reaches
        // eventFilter.
        const auto linha = [&](int l, const QString &legenda, const QString &nome) {
            auto *rotulo = new QLabel(legenda, p.moldura);
            auto *valor = new QLabel(p.moldura);
            valor->setObjectName(nome.arg(i));
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            campos->addWidget(rotulo, l, 0);
            campos->addWidget(valor, l, 1);
            rotulo->installEventFilter(this);
            valor->installEventFilter(this);
            return valor;
        };
        p.acumulado = linha(1, QStringLiteral("Acumulado:"), QStringLiteral("lblAcumulado%1"));
        p.total = linha(2, QStringLiteral("Total de Abast.:"), QStringLiteral("lblTotal%1"));
        p.ultimo = linha(3, QStringLiteral("Último Abast.:"), QStringLiteral("lblUltimo%1"));
        p.moldura->installEventFilter(this);
        p.titulo->installEventFilter(this);
        p.moldura->hide();
        // Placement is row by row, four to a row: panel 6 goes to row 1, column 2.
        grade->addWidget(p.moldura, i / 4, i % 4);
        m_paineis << p;
    }
    auto *dica = new QLabel(QStringLiteral("Clique 2x em cima da bomba para exibir os abastecimentos."), this);
    dica->setObjectName(QStringLiteral("lblDica"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(principal);
    layout->addWidget(dica);
    layout->addWidget(cmdMenu(), 0, Qt::AlignRight);
    setFocusPolicy(Qt::StrongFocus);

    // carregar fills the panels before the timer starts, so the first figures appear without
    // waiting a second.
    carregar();
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &C_MonBom::Ler_Bombas);
    m_timer.start();
}

void C_MonBom::carregar()
{
    Result<QList<Bomba>> bombas = bombasDoMonitor(*contexto().db);
    if (!bombas) {
        contexto().prompter->error(QStringLiteral("Erro ao carregar as bombas em 0: ") + bombas.message());
        return;
    }
    if (bombas->isEmpty()) {
        contexto().prompter->error(QStringLiteral("Nenhuma bomba cadastrada no sistema !"));
        return;
    }
    // Panel i gets the i-th pump; the list holds at most kPaineis entries, so the index stays
    // inside m_paineis.
    for (int i = 0; i < bombas->size(); ++i) {
        Painel &p = m_paineis[i];
        p.bomba = bombas->at(i).codigo;
        p.titulo->setText(bombas->at(i).titulo);
        p.acumulado->setText(QStringLiteral("0,00"));
        p.total->setText(QStringLiteral("0"));
        p.ultimo->setText(QStringLiteral("0,00"));
        p.moldura->show();
    }
    Ler_Bombas();
}

void C_MonBom::Ler_Bombas()
{
    for (int i = 0; i < m_paineis.size(); ++i) {
        Painel &p = m_paineis[i];
        // Hidden panels and any with no pump code are skipped, so unused slots cost no query.
        if (p.moldura->isHidden() || p.bomba <= 0)
            continue;
        Result<ResumoBomba> r = resumoBomba(*contexto().db, p.bomba);
        if (!r) {
            // One box per failure, not one a second while it is open.
            m_timer.stop();
            contexto().prompter->error(QStringLiteral("Erro ao carregar as bombas em %1: ").arg(i) + r.message());
            m_timer.start();
            return;
        }
        p.acumulado->setText(ui::Formatar_Numero(r->acumulado, 2));
        p.total->setText(QString::number(r->abastecimentos));
        // When the pump has no open fuelling, the last value shown is kept and not reset.
        if (r->ultimo)
            p.ultimo->setText(ui::Formatar_Numero(*r->ultimo, 2));
    }
}

void C_MonBom::pintar()
{
    for (int i = 0; i < m_paineis.size(); ++i)
        m_paineis[i].moldura->setStyleSheet(i == m_selecionado ? kSelecionado : QString());
}

void C_MonBom::escolher(int painel)
{
    // Out-of-range and hidden panels are ignored, so escolher never opens a list for an empty
    // slot.
    if (painel < 0 || painel >= m_paineis.size() || m_paineis.at(painel).moldura->isHidden())
        return;
    m_selecionado = painel;
    pintar();
    if (m_abrirLista)
        m_abrirLista(m_paineis.at(painel).bomba);
}

bool C_MonBom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < m_paineis.size(); ++i) {
            auto *w = qobject_cast<QWidget *>(watched);
            // The watched widget is matched to its panel by identity or ancestry, since the filter
            // sits on the frame and on its labels alike.
            if (w && (w == m_paineis.at(i).moldura || m_paineis.at(i).moldura->isAncestorOf(w))) {
                escolher(i);
                return true;
            }
        }
    }
    return Tela::eventFilter(watched, event);
}

bool C_MonBom::teclaPressionada(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // Left from no selection starts at panel 0; otherwise it moves back one and stops at 0.
        m_selecionado = m_selecionado < 0 ? 0 : std::max(0, m_selecionado - 1);
        pintar();
        return true;
    case Qt::Key_Right:
        if (m_selecionado < 0)
            m_selecionado = 0;
        else if (m_selecionado + 1 < kPaineis && !m_paineis.at(m_selecionado + 1).moldura->isHidden())
            ++m_selecionado;
        pintar();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter without a selection is still consumed, so it does not reach Tela.
        if (m_selecionado >= 0)
            escolher(m_selecionado);
        return true;
    default:
        break;
    }
    return Tela::teclaPressionada(event);
}

} // namespace pdv::posto
