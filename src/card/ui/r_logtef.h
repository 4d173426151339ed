#pragma once

// "LOG operacional do TEF" (R_LogTef): the lines of the card payment log of
// a period (txtData_0 "De", txtData_1 "Até"), filtered by kind (cboTipo),
// operator (cboOperador), network (txtRede) and value (txtValor); "&Gerar"
// lists them in the grid Sp, "&Imprimir" does nothing, "&Menu" closes.

#include "shell/tela.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace pdv::ui {
class TextoData;
}

namespace pdv::cardui {

class R_LogTef final : public shell::Tela {
    Q_OBJECT
public:
    explicit R_LogTef(shell::AppContext &ctx, QWidget *parent = nullptr);

    ui::TextoData *txtData(int i) const { return i == 0 ? m_de : m_ate; }
    QComboBox *cboTipo() const { return m_tipo; }
    QComboBox *cboOperador() const { return m_operador; }
    QLineEdit *txtRede() const { return m_rede; }
    QLineEdit *txtValor() const { return m_valor; }
    QPushButton *cmdGerar() const { return m_gerar; }
    QTableWidget *Sp() const { return m_grade; }

    // "&Gerar": false when the period was refused (its message shown and the
    // focus on the date to fix).
    bool Gerar();

    // The log folder: PathBanco + "LOG_TEF".
    QString pastaLog() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preencherOperadores();

    ui::TextoData *m_de = nullptr;
    ui::TextoData *m_ate = nullptr;
    QComboBox *m_tipo = nullptr;
    QComboBox *m_operador = nullptr;
    QLineEdit *m_rede = nullptr;
    QLineEdit *m_valor = nullptr;
    QPushButton *m_gerar = nullptr;
    QPushButton *m_imprimir = nullptr;
    QTableWidget *m_grade = nullptr;
};

} // namespace pdv::cardui
