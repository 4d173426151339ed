/*
 * A month calendar widget: a month list, a year box between "-" and "+" buttons, and a
 * seven-column grid of the month's days. m_data holds the chosen date. setData redraws the grid
 * with fill and brings the list and the year box into line, so all three show that date's month.
 * Month, year and button changes move m_data to the same day in the new month, clamped to the
 * month's length. A click or Enter on a day cell only moves the mark and raises Click.
 */
#include "ui/vktcalendario.h"

#include "platform/clock.h"
#include "ui/datetext.h"
#include "ui/keys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pdv::ui {

namespace {

// Grid sizes in pixels. Six rows hold any month: a 31-day month starting on a Saturday puts day 1
// in the last cell of row 0 and days 30 and 31 in row 5.
constexpr int kColumnWidth = 23;
constexpr int kRowHeight = 20;
constexpr int kMaxWeeks = 6;
const QColor kNavy(0, 0, 128);

// Moves the day into another month, cut to that month's length: day 31 in a 30-day month becomes
// 30. An impossible year or month gives an invalid date.
QDate sameDayIn(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

// Marks a day in white on navy, or restores the default brushes. A null item, such as an empty
// cell, is skipped.
void markItem(QTableWidgetItem *item, bool marked)
{
    if (!item)
        return;
    item->setBackground(marked ? QBrush(kNavy) : QBrush());
    item->setForeground(marked ? QBrush(Qt::white) : QBrush());
}

} // namespace

const QStringList &VKTCalendario::meses()
{
    // Index i names month i + 1, the order that the month list and setData rely on.
    static const QStringList names = {
        QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),    QStringLiteral("Abril"),
        QStringLiteral("Maio"),     QStringLiteral("Junho"),     QStringLiteral("Julho"),    QStringLiteral("Agosto"),
        QStringLiteral("Setembro"), QStringLiteral("Outubro"),   QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
    };
    return names;
}

VKTCalendario::VKTCalendario(QWidget *parent, const Clock *clock)
    : QWidget(parent), m_mes(new QComboBox(this)), m_ano(new QLineEdit(this)), m_mais(new QPushButton(this)),
      m_menos(new QPushButton(this)), m_grade(new QTableWidget(this)), m_clock(clock)
{
    m_mes->setObjectName(QStringLiteral("cboMes"));
    m_ano->setObjectName(QStringLiteral("txtAno"));
    m_mais->setObjectName(QStringLiteral("cmdMais"));
    m_menos->setObjectName(QStringLiteral("cmdMenos"));
    m_grade->setObjectName(QStringLiteral("Calendario"));

    m_mes->addItems(meses());
    m_ano->setMaxLength(4);
    Somente_Numeros(m_ano);
    Selecionar_Texto(m_ano);
    m_mais->setText(QStringLiteral("+"));
    m_menos->setText(QStringLiteral("-"));
    for (QPushButton *b : {m_mais, m_menos})
        b->setFixedWidth(24);

    // Sunday comes first, matching the column that fill computes.
    m_grade->setColumnCount(7);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("T"),
                                        QStringLiteral("Q"), QStringLiteral("Q"), QStringLiteral("S"),
                                        QStringLiteral("S")});
    QFont bold = m_grade->font();
    bold.setBold(true);
    m_grade->setFont(bold);
    m_grade->horizontalHeader()->setFont(bold);
    m_grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grade->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    m_grade->horizontalHeader()->setMinimumSectionSize(kColumnWidth);
    m_grade->verticalHeader()->hide();
    m_grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grade->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setProperty(kKeepEnter, true); // Enter chooses the day
    // The fixed size fits seven columns and six rows, plus the header and both frame edges, so the
    // grid's size never changes with the month.
    const int frame = 2 * m_grade->frameWidth();
    m_grade->setFixedSize(7 * kColumnWidth + frame,
                          m_grade->horizontalHeader()->sizeHint().height() + kMaxWeeks * kRowHeight + frame);
    m_grade->installEventFilter(this);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mes, 0, 0);
    layout->addWidget(m_menos, 0, 1);
    layout->addWidget(m_ano, 0, 2);
    layout->addWidget(m_mais, 0, 3);
    layout->addWidget(m_grade, 1, 0, 1, 4);
    m_ano->setFixedWidth(QFontMetrics(m_ano->font()).horizontalAdvance(QStringLiteral("00000")) + 8);

    // activated fires only on a user's choice and textEdited only on typing, so setData's own
    // changes to these widgets do not call back into chooseMonth or yearTyped.
    connect(m_mes, &QComboBox::activated, this, &VKTCalendario::chooseMonth);
    connect(m_mais, &QPushButton::clicked, this, [this] { stepYear(1); });
    connect(m_menos, &QPushButton::clicked, this, [this] { stepYear(-1); });
    connect(m_ano, &QLineEdit::textEdited, this, &VKTCalendario::yearTyped);
    connect(m_grade, &QTableWidget::cellClicked, this, &VKTCalendario::chooseCell);

    setData(today());
}

QDate VKTCalendario::today() const
{
    return m_clock ? m_clock->today() : QDate::currentDate();
}

int VKTCalendario::shownYear() const
{
    bool ok = false;
    const int year = m_ano->text().toInt(&ok);
    // While the year box does not hold exactly four digits, as happens during typing, the chosen
    // date's year is used instead.
    return ok && m_ano->text().size() == 4 ? year : m_data.year();
}

void VKTCalendario::setData(const QDate &date)
{
    // An invalid date is ignored, and the calendar stays as it was.
    if (!date.isValid())
        return;
    m_data = date;
    fill(date);
    m_mes->setCurrentIndex(date.month() - 1);
    showYear(date.year());
}

void VKTCalendario::showYear(int year)
{
    const QString text = QString::number(year);
    if (m_ano->text() != text)
        m_ano->setText(text);
}

void VKTCalendario::fill(const QDate &date)
{
    // clearContents deletes the old items but keeps the rows, so the row count is reset and then
    // grown as each week starts.
    m_grade->clearContents();
    m_grade->setRowCount(1);
    const QDate first(date.year(), date.month(), 1);
    int row = 0;
    // dayOfWeek runs from Monday 1 to Sunday 7, so % 7 puts Sunday in column 0. A month starting
    // on a Friday starts in column 5, and its 3rd lands in row 1, column 0.
    int column = first.dayOfWeek() % 7; // Sunday first
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        if (column == 7) {
            column = 0;
            m_grade->setRowCount(++row + 1);
        }
        auto *item = new QTableWidgetItem(QString::number(day));
        item->setTextAlignment(Qt::AlignCenter);
        // chooseCell reads the day number stored under UserRole. Cells outside the month have no
        // item at all.
        item->setData(Qt::UserRole, day);
        m_grade->setItem(row, column, item);
        if (day == date.day()) {
            markItem(item, true);
            m_grade->setCurrentCell(row, column);
        }
        ++column;
    }
}

void VKTCalendario::chooseMonth(int index)
{
    const int year = shownYear();
    // Keeps the day in the new month. If that fails, a day past 28 is clamped: the 31st moved to
    // February of a leap year gives the 29th. Any other failure falls back to today, as does a
    // result that is still invalid.
    QDate chosen(year, index + 1, m_data.day());
    if (!chosen.isValid())
        chosen = m_data.day() > 28 ? sameDayIn(year, index + 1, m_data.day()) : today();
    setData(chosen.isValid() ? chosen : today());
}

void VKTCalendario::stepYear(int delta)
{
    // Steps from the year box when it holds four digits, otherwise from the chosen date's year.
    const int year = shownYear() + delta;
    // Outside these years the date box could not hold the date.
    if (year < kPrimeiraData.year() || year > kUltimaData.year())
        return;
    showYear(year);
    // The day is clamped, so the 29th of February stepped into a common year becomes the 28th.
    setData(sameDayIn(year, m_data.month(), m_data.day()));
}

void VKTCalendario::yearTyped(const QString &text)
{
    bool ok = false;
    const int year = text.toInt(&ok);
    // Acts only once four digits are typed and the year is not before kPrimeiraData's. Shorter
    // text waits for more digits.
    if (text.size() != 4 || !ok || year < kPrimeiraData.year())
        return;
    setData(sameDayIn(year, m_data.month(), m_data.day()));
}

void VKTCalendario::chooseCell(int row, int column)
{
    const QTableWidgetItem *item = m_grade->item(row, column);
    // A click or Enter on an empty cell, or with no current cell, redraws the month. The mark and
    // the current cell then return to the chosen day.
    if (!item || !item->data(Qt::UserRole).isValid()) {
        fill(m_data); // an empty cell: back to the chosen day
        return;
    }
    // The grid always shows the chosen date's month, as do the month list
    // and the year box.
    const QDate chosen(m_data.year(), m_data.month(), item->data(Qt::UserRole).toInt());
    if (!chosen.isValid())
        return;
    // Unmarks every cell before marking the new one; the grid is kept as it is rather than
    // redrawn.
    for (int r = 0; r < m_grade->rowCount(); ++r)
        for (int c = 0; c < 7; ++c)
            markItem(m_grade->item(r, c), false);
    m_data = chosen;
    markItem(m_grade->item(row, column), true);
    m_grade->setCurrentCell(row, column);
    emit Click();
}

bool VKTCalendario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grade && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return or Enter in the grid chooses the current cell and is consumed there, so the grid
        // itself never receives it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCell(m_grade->currentRow(), m_grade->currentColumn());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pdv::ui
