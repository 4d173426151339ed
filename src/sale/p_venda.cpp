/*
 * Runs the comanda-list dialog. It builds a number field and a read-only grid of held sales, with
 * a grey separator row after each one. Enter in the field, caught by the event filter, or a double
 * click on a grid line runs confirmar. confirmar asks the aceitar callback about the trimmed
 * number and the delivery flag. A yes clears the tag and accepts the dialog; a no puts focus back
 * in the field and selects its text. The tag starts as "cancelar" and reject sets it again, so
 * every close other than an accepted number reads as cancelled.
 */
#include "sale/p_venda.h"

#include "ui/fields.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::sale {

namespace {

// marcarDelivery stores this as the field's "Tag" property.
const QString kDelivery = QStringLiteral("DELIVERY");

// A thin grey line between two comandas (Adicionar_Linha).
void Adicionar_Linha(QTableWidget *grade)
{
    const int linha = grade->rowCount();
    grade->insertRow(linha);
    // A separator is a third of the default row height, but at least 2 pixels. A default of 30
    // gives 10.
    grade->setRowHeight(linha, qMax(2, grade->verticalHeader()->defaultSectionSize() / 3));
    for (int c = 0; c < grade->columnCount(); ++c) {
        auto *cel = new QTableWidgetItem;
        cel->setBackground(QColor(0xE0, 0xE0, 0xE0));
        // The separator cells cannot be selected. Their column 0 has no text, so the double click
        // handler and numerosListados skip them.
        cel->setFlags(Qt::NoItemFlags);
        grade->setItem(linha, c, cel);
    }
}

} // namespace

P_Venda::P_Venda(const QList<ComandaAberta> &comandas, const QString &textoEspera,
                 std::function<bool(const QString &, bool)> aceitar, QWidget *parent)
    : QDialog(parent), m_aceitar(std::move(aceitar))
{
    setObjectName(QStringLiteral("P_Venda"));
    setWindowTitle(textoEspera);
    setModal(true);

    auto *rotulo = new QLabel(QStringLiteral("Nº ") + textoEspera, this);
    m_numero = new QLineEdit(this);
    m_numero->setObjectName(QStringLiteral("txtComanda"));
    m_numero->setMaxLength(50);
    // The filter lets Enter in the field confirm, before the dialog can treat it as a
    // default-button press.
    m_numero->installEventFilter(this);
    // Typed letters become upper case.
    connect(m_numero, &QLineEdit::textEdited, this, [this](const QString &t) {
        // The text is rewritten only when it has lower-case letters. setText moves the cursor to
        // the end, so the old position is put back. A programmatic setText does not emit
        // textEdited, so the handler does not loop.
        if (t != t.toUpper()) {
            const int pos = m_numero->cursorPosition();
            m_numero->setText(t.toUpper());
            m_numero->setCursorPosition(pos);
        }
    });

    m_grade = new QTableWidget(0, 5, this);
    m_grade->setObjectName(QStringLiteral("grdComandas"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Nº ") + textoEspera, QStringLiteral("Vendedor"),
                                        QStringLiteral("Itens"), QStringLiteral("Valor"), QStringLiteral("Data")});
    // The seller code is kept in the row but not shown.
    m_grade->setColumnHidden(1, true);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->hide();
    // Without focus the grid never takes the keyboard away from the number field.
    m_grade->setFocusPolicy(Qt::NoFocus);
    for (const ComandaAberta &c : comandas) {
        const int linha = m_grade->rowCount();
        m_grade->insertRow(linha);
        m_grade->setItem(linha, 0, new QTableWidgetItem(c.codigo));
        m_grade->setItem(linha, 1, new QTableWidgetItem(QString::number(c.vendedor)));
        m_grade->setItem(linha, 2, new QTableWidgetItem(QString::number(c.itens)));
        auto *valor = new QTableWidgetItem(ui::Formatar_Numero(c.valor, 2));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grade->setItem(linha, 3, valor);
        m_grade->setItem(linha, 4, new QTableWidgetItem(c.data.date().toString(QStringLiteral("dd/MM/yyyy"))));
        // A separator follows every comanda, the last one included.
        Adicionar_Linha(m_grade);
    }
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        const QTableWidgetItem *cel = m_grade->item(linha, 0);
        // Separator lines and empty cells are ignored.
        if (!cel || cel->text().isEmpty())
            return;
        m_numero->setText(cel->text());
        confirmar();
    });

    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Not auto-default, so Enter does not press Cancel.
    cancelar->setAutoDefault(false);
    connect(cancelar, &QPushButton::clicked, this, &P_Venda::reject);

    auto *topo = new QHBoxLayout;
    topo->addWidget(rotulo);
    topo->addWidget(m_numero, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(m_grade, 1);
    layout->addLayout(botoes);
    resize(520, 480);
    m_numero->setFocus();
}

void P_Venda::marcarDelivery(const QString &endereco)
{
    // The field text is replaced, and m_delivery is passed to aceitar on confirmation.
    m_numero->setText(QStringLiteral("DELIV: ") + endereco);
    m_numero->setProperty("Tag", kDelivery);
    m_delivery = true;
}

QString P_Venda::numero() const
{
    // Both aceitar and the caller get the text without surrounding spaces.
    return m_numero->text().trimmed();
}

QStringList P_Venda::numerosListados() const
{
    QStringList out;
    for (int i = 0; i < m_grade->rowCount(); ++i)
        if (const QTableWidgetItem *cel = m_grade->item(i, 0); cel && !cel->text().isEmpty())
            out << cel->text();
    return out;
}

bool P_Venda::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_numero && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        // Both Return and the keypad Enter confirm. Returning true consumes the key, so QDialog
        // never sees it.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            confirmar();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void P_Venda::confirmar()
{
    if (m_aceitar && !m_aceitar(numero(), m_delivery)) {
        m_numero->setFocus();
        m_numero->selectAll();
        return;
    }
    // An empty tag is what marks an accepted number.
    m_tag.clear();
    accept();
}

void P_Venda::reject()
{
    // Esc also arrives here through QDialog, so it sets the same tag as the button.
    m_tag = QStringLiteral("cancelar");
    QDialog::reject();
}

} // namespace pdv::sale
