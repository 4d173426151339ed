#pragma once

#include "data/migracaopassos.h"

namespace pdv::data::migracao {

// The steps of the blocks that read rows and write others.

// Configuracao_Porta with one row per document, each with the terminal's
// printer port of the moment (bound).
Passo portasPorDocumento();
// The ports of Configuracao_Porta put in the settings (Porta_<document>),
// only for the documents the program knows.
Passo portasParaConfiguracoes();
// Caixa_PDV in its dated layout with a first row numbered after every
// terminal's last register. Only while the table is missing or still in its
// old layout (no Data_Abertura): the sessions of a table in the new layout
// are never touched, and old rows are carried over through a checked copy.
Passo caixaPdvDatado();
// Venda_Espera.Codigo from a number to text, keeping every held sale's code,
// only while it is still a number.
Passo codigoEsperaEmTexto();
// Configuracoes_Vevizeruda.Cliente_Veiculo by the kind of establishment.
Passo clienteVeiculoPorEstabelecimento();
// Desconto_a_Vista as a Double, its value kept (bound as a number).
Passo descontoAVistaDouble();
// Cliente.Pontos_Fidelidade made from the points of Venda_Ponto, once.
Passo pontosFidelidade();
// Autorizacao in its layout with Gravar, Alterar, Excluir and Imprimir,
// through the audit copy `copia` (kept). `soAntigo`: only while the table
// still holds its old Acesso column.
Passo autorizacaoReconstruida(const QString &copia, bool soAntigo);
// CFOP rebuilt from CFOP.xml, the old rows kept in CFOP_, Entrada_Produto's
// codes made operation numbers, CFOP_Grupo from CFOP_Grupo.xml.
Passo cfopDeXml();

// Configuracoes_Vevizeruda.Carencia from the financial settings, whose two
// columns are dropped once the value is copied.
Passo carenciaDoFinanceiro();
// The signature folder with its empty file, under the base folder.
Passo pastaAssinatura();
// A settings column holding a folder under the base folder.
Passo pastaDeLog();
// One Tabela_Descricao row (code 1) for each product unit not there yet.
Passo unidadesDosProdutos();
// A flag of Configuracoes_Vevizeruda set by the kind of establishment:
// `caso` is the expression of its value (over Estabelecimento), `semTipo`
// the value when the kind cannot be read.
Passo flagPorEstabelecimento(const QString &column, const QString &caso, const QVariant &semTipo);
// Tabelas_Nao_Apagar with its own name and, with `todas`, the whole list.
Passo tabelasNaoApagar(bool todas);
// The ICMS tax situations (33 codes), only into an empty table.
Passo situacoesTributarias();
// Card installments of a sale dated 30 days apart.
Passo parcelasDeCartao();
// The load tables' rows for price lists, once.
Passo cargaListaPreco();
// Agenda in its layout without the per-user columns: emptied and its user
// table made again only while the old columns are there.
Passo agendaSemUsuarios();
// A copy of Layout_ArgoX kept before the labels are emptied (only when there
// is something to keep).
Passo layoutArgoxGuardado();

} // namespace pdv::data::migracao
