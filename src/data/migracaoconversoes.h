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

} // namespace pdv::data::migracao
