#pragma once

// The payment screen's model without its widgets: a screen that records
// what the model asked of it, and a fixture that opens the model as the
// screen does.

#include "payment/pagamentomodelo.h"

#include "pagamentotest.h"

namespace pdv::test {

class ChequesFalsos final : public payment::JanelaCheques {
public:
    payment::ChequeLista &lista() override { return m_lista; }
    void listaAlterada() override { ++alteracoes; }
    void mostrar() override { ++aberturas; }
    QString tag() const override { return payment::dinheiro(m_lista.total()); }

    payment::ChequeLista m_lista;
    int alteracoes = 0;
    int aberturas = 0;
};

class CartoesFalsos final : public payment::JanelaCartoes {
public:
    const payment::CartaoLista &lista() const override { return m_lista; }
    double total() const override { return m_lista.total(); }
    void mostrar() override { ++aberturas; }

    payment::CartaoLista m_lista;
    int aberturas = 0;
};

// The screen as the model sees it: it records where the focus was sent
// and keeps the grid's current row as the table would.
class VistaFalsa final : public payment::VistaPagamento {
public:
    void atualizar() override {}
    void focar(payment::Controle c) override
    {
        focos << c;
        atual = c;
    }
    payment::Controle foco() const override { return atual; }
    void gradePreenchida() override { corrente = -1; }
    void selecionarLinha(int linha, bool aplicar) override
    {
        const bool nova = linha != corrente;
        corrente = linha;
        if (aplicar && nova && modelo)
            modelo->aplicarLinha(linha);
    }
    QWidget *janela() override { return nullptr; }
    std::unique_ptr<payment::JanelaCheques> novaJanelaCheques(payment::PaymentHost &) override
    {
        auto j = std::make_unique<ChequesFalsos>();
        cheques = j.get();
        return j;
    }
    std::unique_ptr<payment::JanelaCartoes> novaJanelaCartoes(payment::PaymentHost &) override
    {
        auto j = std::make_unique<CartoesFalsos>();
        cartoes = j.get();
        return j;
    }
    bool autorizar(int operacao) override
    {
        pedidos << operacao;
        return permitir;
    }
    void aguardar(bool aguardando) override { esperas << aguardando; }
    void encerrar(bool concluido) override { encerrou = concluido; }

    payment::PagamentoModelo *modelo = nullptr;
    QList<payment::Controle> focos;
    payment::Controle atual = payment::Controle::Nenhum;
    int corrente = -1;
    ChequesFalsos *cheques = nullptr;
    CartoesFalsos *cartoes = nullptr;
    QList<int> pedidos;
    bool permitir = true;
    QList<bool> esperas;
    std::optional<bool> encerrou;
};

class PagamentoModeloTest : public PagamentoTest {
protected:
    // The model as the screen makes it: loaded, then activated.
    payment::PagamentoModelo &abrirModelo(const payment::EntradaPagamento &e)
    {
        vista = VistaFalsa{};
        payment::AmbientePagamento amb;
        static_cast<payment::EntornoPagamento &>(amb) = servicos;
        amb.db = &db();
        amb.sessao = &sessao;
        amb.prompter = &prompter;
        amb.clock = &clock;
        modelo = std::make_unique<payment::PagamentoModelo>(std::move(amb), estado, e, vista);
        vista.modelo = modelo.get();
        modelo->carregar();
        modelo->ativar();
        return *modelo;
    }

    // What the operator types into a field, then leaving it.
    bool digitarESair(payment::Controle c, const QString &texto)
    {
        modelo->digitado(c, texto);
        return modelo->sair(c);
    }

    QString campo(payment::Controle c) const { return modelo->campos().textos[size_t(c)].texto; }

    VistaFalsa vista;
    std::unique_ptr<payment::PagamentoModelo> modelo;
};

} // namespace pdv::test
