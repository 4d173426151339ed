#pragma once

// Where the register report and the movement voucher go: the text printer
// of the cash report port, a managerial report of the fiscal printer, a
// page report (PDF or the system's printer), a spreadsheet, and the copy of
// the last closed register ("ult_caixa.bkp").

#include "cashregister/diacaixa.h"
#include "cashregister/movimento.h"
#include "cashregister/relatorio.h"
#include "data/configuracao.h"
#include "data/terminalsettings.h"
#include "fiscal/fiscalresult.h"

#include <array>

class QPagedPaintDevice;
class QPainter;

namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::cashregister {

inline const QString kTituloTela = QStringLiteral("Movimentação - PDV");
inline const QString kArquivoUltimoCaixa = QStringLiteral("ult_caixa.bkp");
inline const QString kValoresInformados = QStringLiteral("Valores Informados no Fechamento");

// What prints the register's papers: the text printer when the default
// document is the text printer ("M") or Alterar_Matricial is "S"; the
// fiscal printer when the default is fiscal ("F"), Alterar_Matricial is "N"
// and the model prints managerial reports
// (fiscal::Capabilities::managerialReports); otherwise nothing.
enum class Destino { Texto, Fiscal, Nenhum };
Destino destinoImpressao(const data::Configuracao &config);

// The closing asks "Deseja imprimir o relatório?" only when Imprimir_Fechamento
// is "S" and some printer is in use.
bool perguntarImpressaoFechamento(const data::Configuracao &config);

// The counted values as typed on the screen (field 1..6).
using TextosInformados = std::array<QString, kFormas>;

// "Valores Informados no Fechamento" and one line per form, at the width.
QStringList linhasInformadas(const TextosInformados &valores, int largura);

// The report as printed on paper: the report lines, the counted values,
// then `saltos` empty lines.
QStringList linhasRelatorioImpresso(const RelatorioCaixa &r, const TextosInformados &valores, int largura, int saltos);

// Writes the lines to the text printer of the cash report port.
Status imprimirTexto(const data::TerminalSettings &settings, const QStringList &linhas);

// The report lines as one managerial report (the counted values are not
// printed there).
fiscal::FiscalResult imprimirGerencial(fiscal::FiscalPrinter &printer, const QStringList &linhas);

// A painter begun on (ended on) a page device, its failure as an error.
Status comecarImpressao(QPainter &p, QPagedPaintDevice &device);
Status concluirImpressao(QPainter &p);

// The page report: a title and the lines in a fixed-pitch font, as many
// pages as they need.
Status desenharRelatorio(QPagedPaintDevice &device, const QString &titulo, const QStringList &linhas);
Status gravarPdf(const QString &arquivo, const QString &titulo, const QStringList &linhas);

// The spreadsheet: one row per report line, the name in the first column,
// the value as a number in the second and its sign in the third; then the
// counted values.
Status exportarXlsx(const QString &arquivo, const QString &titulo, const RelatorioCaixa &r,
                    const TextosInformados &valores);
// The day's workbook: the sheet above with, below it, the drawer's expected,
// counted and difference per form; and the sheet "Vendas", one row per sale
// (number, time, operator, forms, value) under a filter, then their total.
Status exportarXlsxDia(const QString &arquivo, const QString &titulo, const DiaCaixa &dia,
                       const TextosInformados &valores);

// The copy of the last closed register: the report lines without accents,
// then `saltos` empty lines.
Status gravarUltimoCaixa(const QString &arquivo, const QStringList &linhas, int saltos);
// nullopt when there is no such file.
Result<std::optional<QStringList>> lerUltimoCaixa(const QString &arquivo);

// The voucher of a movement.
QStringList comprovanteMovimento(const Movimento &m, int terminal, const QString &responsavel, const QDateTime &agora,
                                 int largura, int saltos);

// The fiscal printer registers money in ("E") as a supply and money out as
// a withdrawal.
fiscal::FiscalResult registrarNaImpressoraFiscal(fiscal::FiscalPrinter &printer, const Movimento &m);

} // namespace pdv::cashregister
