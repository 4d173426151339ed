#pragma once

#include "data/database.h"
#include "data/terminalsettings.h"

#include <QHash>
#include <QString>

namespace pdv::data {

// The terminal's business settings: its row of Configuracoes_PDV (one row per
// terminal, keyed by Numero_PDV), as loaded into the session at start-up and
// after each save. Every column is kept as read; the accessors below apply
// the load rules (defaults for empty or invalid values).
class Configuracao {
public:
    // Raw text of a column ("" when missing or Null).
    QString valor(const QString &column) const { return m_values.value(column.toLower()); }
    bool has(const QString &column) const { return m_values.contains(column.toLower()); }
    // A flag column holds "S".
    bool sim(const QString &column) const { return valor(column).trimmed().toUpper() == QLatin1String("S"); }
    // A whole number column; empty or junk gives the fallback.
    qint64 inteiro(const QString &column, qint64 fallback = 0) const;
    double numero(const QString &column) const;

    void set(const QString &column, const QString &value) { m_values.insert(column.toLower(), value); }

    // The rules of the load.
    int Numero_PDV() const { return int(inteiro(QStringLiteral("Numero_PDV"), m_terminal)); }
    qint64 Ultima_Venda() const { return inteiro(QStringLiteral("Ultima_Venda")); }
    qint64 Ultima_Troca() const { return inteiro(QStringLiteral("Ultima_Troca")); }
    qint64 Ultimo_Caixa() const { return inteiro(QStringLiteral("Ultimo_Caixa")); }
    qint64 Consumidor() const { return inteiro(QStringLiteral("Consumidor")); }
    QString Impressora_Fiscal() const { return valor(QStringLiteral("Impressora_Fiscal")); }
    // Compared lower-cased everywhere.
    QString modeloFiscal() const { return Impressora_Fiscal().trimmed().toLower(); }
    double Versao_Impressora() const { return numero(QStringLiteral("Versao_Impressora")); }
    int Saltos() const { return int(inteiro(QStringLiteral("Saltos"))); }
    int Casas_Decimais_Qtde() const { return int(inteiro(QStringLiteral("Casas_Decimais_Qtde"))); }
    int Casas_Decimais_Valor() const { return int(inteiro(QStringLiteral("Casas_Decimais_Valor"))); }
    // Forced to "N" when Alterar_Impressora_Venda is "N".
    bool Alterar_Fiscal() const
    {
        return sim(QStringLiteral("Alterar_Impressora_Venda")) && sim(QStringLiteral("Alterar_Fiscal"));
    }
    bool Alterar_Matricial() const
    {
        return sim(QStringLiteral("Alterar_Impressora_Venda")) && sim(QStringLiteral("Alterar_Matricial"));
    }
    bool Alterar_Nenhuma() const
    {
        return sim(QStringLiteral("Alterar_Impressora_Venda")) && sim(QStringLiteral("Alterar_Nenhuma"));
    }
    // Default document of a sale: "F", "M" or "X" (none; stored as "N").
    QString Alterar_Padrao() const;
    // "C" (coupon) or "P" (order form); anything else is "C".
    QString Tipo_Impressao_Venda() const;
    int Vias_Cupom() const; // below 1 gives 1
    int Vias_TEF() const; // 0 or empty gives 2
    int Modelo_Ean13() const { return int(inteiro(QStringLiteral("Modelo_Ean13"))); }
    bool Balanca_Caixa() const { return inteiro(QStringLiteral("Balanca_Caixa")) != 0; }
    QString Conexao_Leitor() const; // "T" (keyboard) unless "S" (serial)
    bool Usar_CDC() const { return sim(QStringLiteral("Usar_CDC")); }
    bool Cartao_TEF() const { return sim(QStringLiteral("Cartao_TEF")); }
    // Yes when the column cannot be read.
    bool Considerar_Crediario_Caixa() const;
    bool Mesmo_Dia() const;
    // 0 PERSONALIZADO, 1 LOJA ROUPA, 2 SUPERMERCADO, 3 LOJA VAREJO, 4 AUTO POSTO.
    int Modo_Funcionamento() const;
    bool postoDeCombustivel() const { return Modo_Funcionamento() == 4; }
    bool Roteador() const { return sim(QStringLiteral("Roteador")); }
    bool Multi_Caixa() const { return sim(QStringLiteral("Multi_Caixa")); }

    // Fixed by the program, not stored.
    int deposito() const { return 1; }
    QString unidadesFracionarias() const { return QStringLiteral("kg|lt|litro|kilo|mt|metro"); }

    // Settings of the session that come from the terminal's settings file.
    QString Condensado_Matricial;
    bool Usar_TEF = false;
    QString PathHelp;
    int Porta_Leitor = 1;

    // Menus the load shows or hides.
    bool mostrarMonitorBombas() const { return postoDeCombustivel(); }
    bool mostrarMapaMesas() const { return sim(QStringLiteral("Usar_Mesa")); }

    int terminal() const { return m_terminal; }
    void setTerminal(int terminal) { m_terminal = terminal; }
    bool rowFound() const { return m_rowFound; }
    void setRowFound(bool found) { m_rowFound = found; }

private:
    QHash<QString, QString> m_values; // lower-case column -> text
    int m_terminal = 1;
    bool m_rowFound = false;
};

// The late columns an older database may lack: Img_Propaganda, Caminho_txt,
// Vias_Tef, Imprimir_Carne. Each one already present is left alone.
Status Criar_Colunas_Configuracao(Database &db);

// Loads this terminal's row (Numero_PDV = the settings' Cod_PDV) and the
// settings-file values the session needs. A database lacking the late
// columns gains them first. When the row names a terminal number it becomes
// the session's terminal number.
Result<Configuracao> Carregar_Configuracao(Database &db, TerminalSettings &settings);

} // namespace pdv::data
