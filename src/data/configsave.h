#pragma once

#include "data/configuracao.h"
#include "platform/prompter.h"

#include <QHash>
#include <QList>
#include <QVariant>

namespace pdv::data {

// What the configuration screen hands over when the operator presses OK.
struct ConfiguracaoEdicao {
    // Columns of Configuracoes_PDV the screen edits (flags as "S"/"N", texts,
    // numbers). Columns it does not edit keep their stored values.
    QHash<QString, QVariant> colunas;

    // The default printer chosen: "FISCAL", "MATRICIAL", "NENHUM" or "" (none chosen).
    QString impressoraPadrao;
    // Ticket printing modes offered and the one chosen (-1 = none).
    QList<int> modosTicket;
    int modoTicket = -1;

    // Values kept in the terminal's settings file.
    QString N_Banco;
    QString N_Banco_Servidor;
    QHash<QString, QString> portas; // document tag ("venda", ...) -> port
    QString Porta_Leitor;
    QString Colunas_Cupom; // "" = none chosen: 42
    QString Condensado_Matricial;
    bool usarTef = false; // the two card-client check boxes
    bool tef = false;
    // The fiscal printer model chosen has a driver (not "<< Nenhuma >>").
    bool temImpressoraFiscal = true;

    static inline const QString kSemImpressoraFiscal =
        QStringLiteral("Nenhuma impressora fiscal foi escolhida: a Impressão Padrão FISCAL não pode concluir nenhuma "
                       "venda.\nEscolha a Marca / Modelo ECF ou outra Impressão Padrão !!!");
};

// A message for the screen, with the field that gets the focus.
struct AvisoConfiguracao {
    QString texto;
    QString titulo = kProductName;
    Icon icone = Icon::Warning;
    QString campo;
};

struct ResultadoConfiguracao {
    bool gravou = false;
    QList<AvisoConfiguracao> avisos;
    bool desmarcarTef = false; // the card client is not running: clear both boxes
    Configuracao recarregada;
};

// Validates and saves the configuration in one transaction, writes the
// settings file, and loads the configuration again. Nothing is saved when a
// check fails; a failing statement rolls everything back.
ResultadoConfiguracao salvarConfiguracao(Database &db, TerminalSettings &settings, ConfiguracaoEdicao edicao);

} // namespace pdv::data
