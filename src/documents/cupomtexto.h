#pragma once

// The text of the non-fiscal sale receipt, which is also the on-screen
// coupon of every sale: the heading, the item lines, the closing block
// (totals, payments, customer, debt, installments, cheques, footer), the
// credit voucher and the debt acknowledgement. Plain functions of their
// inputs: the sale screen, the payment screen, the recording and the
// reprint hand in what they have and get lines back. Lines keep their
// accents (the printer layer removes them) and are never wider than the
// receipt: data that would not fit is wrapped or moved to a line of its
// own, never cut off a value.

#include "data/clientecupom.h"
#include "data/configuracao.h"
#include "data/linhaspagamento.h"
#include "data/terminalsettings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pdv::documents {

// What the receipt reads from the terminal's settings and configuration.
struct CupomConfig {
    int largura = 42; // Colunas_Cupom
    int casasQtde = 0;
    int casasValor = 2;
    bool usarPrecoAPrazo = false;
    double descontoAVista = 0; // percent
    bool imprimirObservacao = false;
    bool imprimirPgto = false;
    bool imprimirNome = false;
    bool imprimirCPF = false;
    bool imprimirEndereco = false;
    bool imprimirBairro = false;
    bool imprimirTelefone = false;
    bool saldoDevedor = false;
    bool chequeImprimirCupom = false;
    bool contraVale = false;
    bool contraTicket = false;
    bool termoCompromisso = false;
    int saltos = 0;
    // The shop's heading ("imp_cabe.cfg") and footer ("imp_roda.cfg") lines;
    // nullopt when the file is not there.
    std::optional<QStringList> cabecalho;
    std::optional<QStringList> rodape;

    // From the session's configuration and the terminal's settings, with
    // both files read from PathBanco.
    static CupomConfig from(const data::Configuracao &config, const data::TerminalSettings &settings);
};

// Centralizar_Texto: (width - length) / 2 spaces before the text, nothing
// after; a text wider than the width comes back unchanged.
QString Centralizar_Texto(const QString &text, int width);

// Quebrar_Linhas: the text split at its line breaks, every piece wider than
// the width continued on the next line; empty pieces are dropped.
QStringList Quebrar_Linhas(const QString &text, int width);

// The consumer named on the coupon (coupon customer window).
struct Cabecalho {
    QStringList linhas;
    // "imp_cabe.cfg" was not there: the heading is "--- VENDA --" and the
    // screen says "Erro ao abrir arquivo de cabeçalho !".
    bool semArquivo = false;
};
inline const QString kErroCabecalho = QStringLiteral("Erro ao abrir arquivo de cabeçalho !");

// Montar_Cabecalho_Cupom.
Cabecalho Montar_Cabecalho_Cupom(const CupomConfig &cfg, const data::ClienteCupom &consumidor, const QDateTime &quando);

struct ItemCupom {
    int item = 0;
    qint64 produto = 0;
    QString descricao;
    double unitario = 0;
    double quantidade = 0;
    QString observacao;
};

// The item total as the receipt shows it: the quantity as shown times the
// unit price (five decimals), truncated to the money decimals.
double totalItemCupom(const CupomConfig &cfg, double quantidade, double unitario);

// Montar_Item_Cupom: the description line, the values line, then the
// observation lines (each ending in " ->").
QStringList Montar_Item_Cupom(const CupomConfig &cfg, const ItemCupom &item);

// The line a cancelled item leaves when cancelled items are kept.
QString linhaItemCancelado(int item);

// A row of the customer record, as the closing block prints it.
struct ClienteCupom {
    qint64 codigo = 0;
    QString nome;
    QString tipo; // "F" person, "J" company
    QString cpf;
    QString endereco;
    QString observacaoEndereco;
    QString bairro;
    QString cep;
    QString fone;
    int diaPgto = 0;
};

// The customer's lines of the closing block (name, CPF/CNPJ, address,
// district, phone, payment day) under the coupon's settings.
QStringList linhasClienteCupom(const CupomConfig &cfg, qint64 codigo, const ClienteCupom &c);

// What the customer owes the shop (back office's receivables).
struct DebitoCliente {
    double saldo = 0;
    double juros = 0;
};

struct ParcelaCupom {
    int numero = 0;
    QDate vencimento;
    double valor = 0;
};

using data::ChequeCupom;

// Everything the closing block shows.
struct FechamentoCupom {
    QString venda; // the sale code ("Pedido....: ")
    QString vendedorCodigo; // the seller passed by the caller...
    QString vendedorNome;
    QString telaVendedorCodigo; // ...else the sale screen's seller
    QString telaVendedorAbreviacao;

    // The payment screen's figures.
    double total = 0; // before discount and surcharge
    double totalFinal = 0;
    double vista = 0; // the cash-price total
    bool vistaEscolhida = false;
    double desconto = 0;
    double acrescimo = 0;
    double dinheiro = 0;
    double cheque = 0;
    double cartao = 0;
    double ticket = 0;
    double crediario = 0; // store credit ("CLIENTE:")
    double troco = 0;

    // The coupon customer: its code, and its record when one was found.
    qint64 clienteCodigo = 0;
    std::optional<ClienteCupom> cliente;
    // The debt lines (Saldo_Devedor): nullopt when it could not be read.
    std::optional<DebitoCliente> debito;
    // The store credit of this sale is added to the debt read, unless it was
    // already recorded when the debt was read, or this is a reprint.
    bool somarCrediarioAoSaldo = true;

    // The credit sale's installments (without the total row), its customer
    // and that customer's CPF (debt acknowledgement).
    QList<ParcelaCupom> parcelas;
    qint64 parcelasCliente = 0;
    QString parcelasNome;
    std::optional<QString> parcelasCPF;

    QList<ChequeCupom> cheques;

    QDateTime quando; // today and now
};

struct Fechamento {
    QStringList linhas;
    int indicePedido = -1; // index in `linhas` of the "Pedido....: " line
    int inicioContraVale = -1; // index of the credit voucher's first line, -1 when none
};

// Finalizar_Impressao_Matricial: the closing block, with the credit voucher
// and the debt acknowledgement when the settings ask for them.
Fechamento Finalizar_Impressao_Matricial(const CupomConfig &cfg, const FechamentoCupom &f);

// Imprimir_Contra_Vale: the credit voucher for the change.
QStringList Imprimir_Contra_Vale(const CupomConfig &cfg, double troco, const QDateTime &quando);

// The debt acknowledgement of a store-credit sale.
QStringList termoCompromisso(const CupomConfig &cfg, const FechamentoCupom &f);

} // namespace pdv::documents
