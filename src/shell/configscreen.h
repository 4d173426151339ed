#pragma once

#include "data/configsave.h"
#include "shell/tela.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace pdv::shell {

// The configuration screen ("Configurações", entry mnu_Config2): the
// terminal's settings file (database locations, printer ports, scanner
// port, coupon width, card client) and its row of Configuracoes_PDV, in
// tabs. "&OK" validates and saves through salvarConfiguracao, shows its
// messages, puts the focus on the field a message names, loads the
// configuration again and closes. Only the maintenance login may change the
// last sale and last exchange numbers.
class ConfigScreen : public Tela {
    Q_OBJECT
public:
    explicit ConfigScreen(AppContext &ctx, QWidget *parent = nullptr);

    // Fills the fields from the stored row and the settings file.
    void carregarValores();
    // What the fields hold, as the save takes it.
    data::ConfiguracaoEdicao edicao() const;
    // "&OK": true when saved (the screen then closes).
    bool gravar();

    // The control of a column or setting, by its name ("chkGaveta").
    QWidget *controle(const QString &nome) const;

private:
    void montar();
    QWidget *abaDe(const QString &aba);
    void mostrarBotoesBematech();
    void focar(const QString &nome);

    QTabWidget *m_abas = nullptr;
    QHash<QString, QWidget *> m_paginas; // tab caption -> its form
    QHash<QString, QWidget *> m_controles; // lower-case name -> control
    QHash<QString, QString> m_originais; // lower-case column -> value as loaded
    QComboBox *m_impressoraPadrao = nullptr;
    QComboBox *m_impressaoTicket = nullptr;
    QComboBox *m_colunasCupom = nullptr;
    QCheckBox *m_usarTef = nullptr;
    QCheckBox *m_tef = nullptr;
    QPushButton *m_horarioVerao = nullptr;
    QPushButton *m_umaLinha = nullptr;
    QPushButton *m_ok = nullptr;
};

// The control character(s) of Condensado_Matricial as the screen shows
// them ("15", "27,15") and back.
QString codigosDeControle(const QString &texto);
QString textoDeCodigos(const QString &codigos);

} // namespace pdv::shell
