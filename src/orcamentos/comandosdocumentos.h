#pragma once

// The sale screen's keys that bring back-office documents into the sale:
// Shift+F3 a quote (P_Orcame), Shift+F6 a service order (P_OS, with
// Importar_OS "S"), Shift+F7 pet-care attendances (P_Atend, with
// Informar_Atendimento_PET "S"); F4 with Tipo_Impressao_Venda "P" the
// customer quote dialog (OrcCli) and its printout. They are added after the finishing
// commands (src/app/screens.cpp):
//
//   auto base = sale::comandosVenda(ctx, servicos);
//   sale::registrar(ctx, telas, hooks, [base, &ctx](sale::ComandosVenda &c) {
//       base(c);
//       orcamentos::registrarComandos(ctx, c);
//   });
//
// A document's items are all checked before the first is rung up; the
// document's code stays in the session until the sale is recorded or
// cancelled, and the recording marks it sold once only.

#include "orcamentos/importacao.h"
#include "orcamentos/orcamentocliente.h"

#include <QString>

#include <functional>

namespace pdv::shell {
struct AppContext;
}
namespace pdv::sale {
class ComandosVenda;
class Venda;
} // namespace pdv::sale

namespace pdv::orcamentos {

struct ServicosDocumentos {
    // F4 with Tipo_Impressao_Venda "P": the sale on screen printed as a
    // quote for the customer, plan and message chosen in OrcCli. Empty:
    // the wide quote on the text printer (imprimirOrcamentoLargo).
    std::function<Status(sale::Venda &venda, const OrcamentoParaImprimir &orcamento)> imprimirOrcamentoCliente;
};

void registrarComandos(shell::AppContext &ctx, sale::ComandosVenda &comandos, ServicosDocumentos servicos = {});

// The quote chosen in OrcCli as the 120-column quote of the sale on screen.
Status imprimirOrcamentoLargo(shell::AppContext &ctx, sale::Venda &venda, const OrcamentoParaImprimir &orcamento);

// Importar_OS: the order's seller into the seller field, then its products
// and services into the sale. `vendedor` 0: the seller field is left as it
// is. False when nothing was imported (the operator was told why).
bool Importar_OS(shell::AppContext &ctx, sale::Venda &venda, qint64 os, qint64 vendedor);

// Importar_Ultima_OS "S": as the sale screen opens, the newest service
// order is brought in when it is not sold (and, under
// Resp_Serv_Obrigar_Finalizar_Venda, every service has its responsible).
void Importar_Ultima_OS(shell::AppContext &ctx, sale::Venda &venda);

inline const QString kOrcamentoJaImportado = QStringLiteral("Já foi importado um orçamento para esta venda!");
inline const QString kOSJaImportada = QStringLiteral("Já foi importado uma OS para esta venda!");
inline const QString kOSValorZero = QStringLiteral("Não será possível importar pois a OS possui valor zero!");
inline const QString kAtendimentoNaVenda = QStringLiteral("O atendimento %1 já está nesta venda!");
inline const QString kImportacaoParou =
    QStringLiteral("A importação parou no item %1 (%2): os itens anteriores estão na venda.");

} // namespace pdv::orcamentos
