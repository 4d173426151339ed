#pragma once

// A month calendar: month list, year box with "+" and "-", and a grid of the
// month's days with the chosen day marked. Choosing a day raises Click.

#include <QDate>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv {
class Clock;
}

namespace pdv::ui {

class VKTCalendario : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QDate Data READ Data WRITE setData)

public:
    // Starts on today (the clock's, or the system's).
    explicit VKTCalendario(QWidget *parent = nullptr, const Clock *clock = nullptr);

    QDate Data() const { return m_data; }
    void setData(const QDate &date);

    static const QStringList &meses();

signals:
    // A day was chosen.
    void Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDate today() const;
    int shownYear() const;
    void fill(const QDate &date);
    void chooseMonth(int index);
    void stepYear(int delta);
    void yearTyped(const QString &text);
    void showYear(int year);
    void chooseCell(int row, int column);

    QComboBox *m_mes;
    QLineEdit *m_ano;
    QPushButton *m_mais;
    QPushButton *m_menos;
    QTableWidget *m_grade;
    const Clock *m_clock;
    QDate m_data;
};

} // namespace pdv::ui
