// The payment screen's command keys, its auxiliary windows and the
// fuel-station panel.

#include "payment/pagamentomodelo.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/permissions.h"

namespace pdv::payment {

// Asks the view for the right to an operation. F8_Desconto, CtrlF8_Acrescimo and CtrlT_Troca call
// it before unlocking a field, and on false they return with the screen unchanged.
bool PagamentoModelo::verificar(int operacao)
{
    return m_vista.autorizar(operacao);
}

// The pending key is copied and cleared before any work, so it is served at most once: a later
// call finds it empty and returns.
void PagamentoModelo::servirTeclaRapida()
{
    const std::optional<Campo> tecla = m_estado.teclaRapida;
    m_estado.teclaRapida.reset();
    if (!tecla)
        return;
    // The quick keys pay what is to pay: with a discount brought from a
    // quote or the cash price, the sale total would give change or, on a
    // card, be refused.
    const QString aPagar = dinheiro(v(Controle::TotalFinal));
    // Dinheiro and Ticket are filled with the amount to pay and concluded at once. Cheque and
    // Cartao are filled directly only when no window governs them, and otherwise open their
    // window. Crediario always opens its window.
    switch (*tecla) {
    case Campo::Dinheiro:
        setText(Controle::Dinheiro, aPagar);
        Total();
        Concluir();
        break;
    case Campo::Cheque:
        // Without cheque control the amount goes straight into the field, but the sale is not
        // concluded: focus waits on Concluir.
        if (!m_cfg.controlarCheque) {
            setText(Controle::Cheque, aPagar);
            Total();
            manterFoco(Controle::Concluir);
        } else {
            F7_Cheques();
        }
        break;
    case Campo::Cartao:
        // The card field is filled directly only when TEF is used and cartaoTef is off. Every
        // other case goes to F9_Cartoes, which opens the window only when cartaoPelaJanela holds
        // and otherwise just focuses the field.
        if (m_cfg.usarTef && !m_cfg.cartaoTef) {
            setText(Controle::Cartao, aPagar);
            Total();
            Concluir();
        } else {
            F9_Cartoes();
        }
        break;
    case Campo::Ticket:
        setText(Controle::Ticket, aPagar);
        Total();
        Concluir();
        break;
    case Campo::Crediario:
        F11_Crediario();
        break;
    }
}

void PagamentoModelo::F3_Fidelidade()
{
    if (!m_amb.fidelidade)
        return;
    const std::optional<Fidelidade> novo = m_amb.fidelidade->resgatar(m_fidelidade, m_vista.janela());
    // A cancelled window leaves the discount and the customer as they were:
    // otherwise the recording would take points the customer did not spend.
    if (!novo)
        return;
    // Only the loyalty part of the discount is swapped. Example: DescontoR 30.00 with a previous
    // redemption of 10.00 gives semFidelidade 20.00, and a new redemption of 15.00 sets 35.00. If
    // the discount was lowered below the old redemption (5.00 - 10.00), max holds the rest at 0.
    const double anterior = m_fidelidade ? m_fidelidade->desconto : 0;
    const double semFidelidade = std::max(0.0, centavos(v(Controle::DescontoR) - anterior));
    m_fidelidade = novo;
    // Only a positive customer code replaces the coupon customer; a redemption without a customer
    // keeps the current one.
    if (novo->cliente > 0) {
        ClienteCupom c;
        c.codigo = novo->cliente;
        c.nome = novo->nome;
        // The result holds an optional. A read error or an unknown code leaves cpf and endereco
        // empty and keeps the name from the loyalty window.
        if (auto lido = lerCliente(*m_amb.db, c.codigo); lido && lido->has_value()) {
            c.cpf = (*lido)->cpf;
            c.endereco = (*lido)->endereco;
            if (c.nome.isEmpty())
                c.nome = (*lido)->nome;
        }
        m_clienteCupom = c;
        mostrarCliente();
    }
    // The percentage and its tag are emptied so the new discount stands as a value and is not
    // recomputed from an old percentage.
    clear(Controle::DescontoP);
    setTag(Controle::DescontoP, QString());
    definirDescontoValor(semFidelidade + novo->desconto);
}

void PagamentoModelo::F4_Cliente()
{
    if (!m_c.dicaCliente)
        return;
    // The flag is set even when no customer service exists to open.
    m_ativouCliente = true;
    if (!m_amb.clienteCupom)
        return;
    // Once the crediário field holds a value, the customer window is opened locked.
    const bool travado = v(Controle::Crediario) != 0;
    m_clienteCupom = m_amb.clienteCupom->informar(m_clienteCupom, travado, m_vista.janela());
    mostrarCliente();
}

void PagamentoModelo::F6_Alternar()
{
    if (m_amb.venda)
        setTipo(m_amb.venda->Alterar_Impressora());
}

// The cheque window is created once and reused, so its list of cheques lasts between F7 presses.
JanelaCheques &PagamentoModelo::janelaChequeCarregada()
{
    if (!m_cheque)
        m_cheque = m_vista.novaJanelaCheques(*this);
    return *m_cheque;
}

void PagamentoModelo::F7_Cheques()
{
    if (!m_c.formaVisivel[size_t(Campo::Cheque)])
        return;
    if (!m_cfg.controlarCheque) {
        manterFoco(Controle::Cheque);
        return;
    }
    JanelaCheques &j = janelaChequeCarregada();
    // The cheque amount is cleared and the totals rerun first, so restante below leaves out the
    // old cheques.
    clear(Controle::Cheque);
    Total();
    // The list is prepared again only when the plan changed since the last preparation, so the
    // operator's edits survive reopening under the same plan. On a read error m_planoCheques stays
    // as it was, and the next F7 tries again.
    if (m_c.gradeVisivel && m_estado.plano > 0 && m_planoCheques != m_estado.plano) {
        auto dias = lerDiasPlano(*m_amb.db, m_estado.plano);
        if (!dias) {
            m_amb.prompter->error(dias.message());
            return;
        }
        // Example: a final total of 300.00 with 100.00 in cash gives cheques prepared for 200.00
        // over the plan's days.
        const double restante = v(Controle::TotalFinal) - v(Controle::TotalRecebido);
        j.lista().definir(ChequeLista::preparar(*dias, m_amb.clock->today(), restante, m_cfg.mesmoDia));
        j.listaAlterada();
        m_planoCheques = m_estado.plano;
    }
    j.mostrar();
    // The window leaves its total in its tag, and that total becomes the cheque field.
    escrever(Controle::Cheque, valorDe(j.tag()), true);
    Total();
    // A quick sale concludes only when the cheques match the final total to the cent.
    if (m_in.vendaRapida && v(Controle::Cheque) > 0
        && centavos(v(Controle::Cheque)) == centavos(v(Controle::TotalFinal)))
        Concluir();
}

void PagamentoModelo::F8_Desconto()
{
    if (!m_cfg.descontoNaoN)
        return;
    if (!verificar(shell::operacao::PermitirDesconto))
        return;
    // The right was given for this sale: typing the discount asks no more.
    m_estado.senhaDescontoPendente = false;
    if (!m_c.descontoRVisivel) {
        Habilita_Desconto(true);
        mudar(m_c.trocaVisivel, m_cfg.trocaDescontoNaoN);
        manterFoco(vistaAplica() ? Controle::DescVistaR : Controle::DescontoR);
    }
    // With the term price in use and row 0 applied, row 0 is applied again so its rules run with
    // the discount field now open. Focus is then set back to the discount, since aplicarLinha may
    // move it to Dinheiro.
    if (m_cfg.usarPrecoAPrazo && m_linhaAplicada == 0) {
        aplicarLinha(0);
        manterFoco(vistaAplica() ? Controle::DescVistaR : Controle::DescontoR);
    }
}

void PagamentoModelo::CtrlF8_Acrescimo()
{
    // Both settings must be on before the right is even asked for.
    if (!m_cfg.acrescimoNaoN || !m_cfg.senhaAcrescimoNaoN)
        return;
    if (!verificar(shell::operacao::PermitirAcrescimo))
        return;
    if (!m_c.acrescimoVisivel) {
        Habilita_Acrescimo(true);
        manterFoco(Controle::AcrescimoR);
    }
}

void PagamentoModelo::F9_Cartoes()
{
    if (!m_c.formaVisivel[size_t(Campo::Cartao)])
        return;
    // Without the card window, F9 only moves the focus to the card field.
    if (m_cfg.cartaoPelaJanela()) {
        if (!m_cartao)
            m_cartao = m_vista.novaJanelaCartoes(*this);
        m_cartao->mostrar();
        escrever(Controle::Cartao, m_cartao->total(), true);
        Total();
    }
    if (m_vista.foco() != Controle::Cartao)
        manterFoco(Controle::Cartao);
}

void PagamentoModelo::F11_Crediario()
{
    if (!m_c.formaVisivel[size_t(Campo::Crediario)] || !m_amb.crediario)
        return;
    // The plan given to the crediário window is the applied row's code. It is 1 when no row is
    // applied, when the row is out of range, or when the row is a heading.
    const int linha = m_linhaAplicada;
    const qint64 planoGrade = (linha >= 0 && linha < m_grade.linhas.size() && !m_grade.linhas[linha].cabecalho)
        ? m_grade.linhas[linha].codigo
        : 1;
    clear(Controle::Juros);
    // The discount is remembered on the first opening, or when a percentage was typed since, and
    // it is restored after the window closes.
    const bool carregada = m_crediario != nullptr;
    if (!carregada || m_descontoPDigitado)
        m_estado.descontoLembrado = v(Controle::DescontoR);
    m_descontoPDigitado = false;
    // The window is made on the first F11 only. If the factory gives none, nothing more is done,
    // and m_estado.plano is set from the row only on this first load.
    if (!carregada) {
        m_crediario = m_amb.crediario(*this);
        if (!m_crediario)
            return;
        if (linha >= 0 && linha < m_grade.linhas.size())
            m_estado.plano = m_grade.linhas[linha].codigo;
    }
    // The crediário value is cleared and the totals rerun before the window shows, so the window
    // works on the amount without its old value.
    clear(Controle::Crediario);
    Total();
    m_crediario->selecionarPlano(planoGrade);

    data::Database &db = *m_amb.db;
    Prompter &p = *m_amb.prompter;
    // A quote comes before a service order. Importing is offered only while the window holds no
    // installments, so a second F11 does not overwrite them.
    if (m_in.orcamento > 0) {
        auto cond = condicaoOrcamento(db, m_in.orcamento);
        if (cond && cond->encontrado) {
            m_crediario->definirCliente(cond->cliente);
            if (cond->condicao > 0 && !m_crediario->temParcelas()
                && p.confirm(QStringLiteral("Deseja importar o pagamento do orçamento?"))) {
                m_crediario->selecionarPlano(cond->condicao);
                auto parcelas = parcelasOrcamento(db, m_in.orcamento);
                if (parcelas)
                    m_crediario->importarParcelas(*parcelas);
                else
                    p.error(parcelas.message());
            }
        } else if (!cond) {
            p.error(cond.message());
        }
    } else if (m_in.ordemServico > 0) {
        auto cond = condicaoOS(db, m_in.ordemServico);
        if (cond && cond->encontrado) {
            m_crediario->definirCliente(cond->cliente);
            // The order keeps no installments: only its plan and surcharge come.
            if (cond->condicao > 0 && !m_crediario->temParcelas()
                && p.confirm(QStringLiteral("Deseja importar o pagamento da OS?"))) {
                m_crediario->selecionarPlano(cond->condicao);
                definirAcrescimoValor(cond->acrescimo);
            }
        } else if (!cond) {
            p.error(cond.message());
        }
    }
    // A predefined customer overrides any customer set from the quote or order. The owner of the
    // attendance is used only when there is none.
    if (m_in.clientePredefinido > 0) {
        m_crediario->definirCliente(m_in.clientePredefinido);
    } else if (m_in.atendimento > 0) {
        if (auto dono = donoDoAtendimento(db, m_in.atendimento); dono && *dono > 0)
            m_crediario->definirCliente(*dono);
    }

    m_crediario->mostrar();

    if (v(Controle::DescontoP) == 0) {
        setSomenteLeitura(Controle::DescontoP, false);
        setSomenteLeitura(Controle::DescontoR, vistaAplica());
    }
    if (m_estado.descontoLembrado > 0)
        definirDescontoValor(m_estado.descontoLembrado);
    // A customer chosen in the window becomes the coupon customer. Without one, the coupon
    // customer is emptied, which also drops one given earlier with F4.
    const ResultadoCrediario r = m_crediario->resultado();
    if (r.cliente > 0) {
        ClienteCupom c;
        c.codigo = r.cliente;
        c.nome = r.nomeCliente;
        if (auto lido = lerCliente(db, c.codigo); lido && lido->has_value()) {
            c.cpf = (*lido)->cpf;
            c.endereco = (*lido)->endereco;
        }
        m_clienteCupom = c;
    } else {
        m_clienteCupom = ClienteCupom{};
    }
    mostrarCliente();
    Total();
    // A quick sale concludes when the crediário covers the final total; otherwise focus waits on
    // Concluir.
    if (m_in.vendaRapida && v(Controle::Crediario) > 0 && v(Controle::TotalFinal) <= v(Controle::Crediario))
        Concluir();
    else
        manterFoco(Controle::Concluir);
}

void PagamentoModelo::CtrlT_Troca()
{
    if (!m_cfg.descontoNaoN)
        return;
    if (!verificar(shell::operacao::PermitirDesconto))
        return;
    // The same right as F8 unlocks the discount before the exchange is chosen.
    m_estado.senhaDescontoPendente = false;
    Habilita_Desconto(true);
    if (!m_c.descontoRVisivel || !m_amb.trocas)
        return;
    const std::optional<qint64> codigo = m_amb.trocas->escolherTroca(m_vista.janela());
    // When the choice is cancelled, the exchange label is hidden and the applied row is applied
    // again, rewriting the plan's percentages.
    if (!codigo) {
        mudar(m_c.devolucaoVisivel, false);
        if (m_linhaAplicada >= 0)
            aplicarLinha(m_linhaAplicada);
        return;
    }
    auto devolvido = devolvidoNaTroca(*m_amb.db, *codigo);
    if (!devolvido) {
        m_amb.prompter->error(devolvido.message());
        return;
    }
    // An exchange without a returned value counts as 0. Then the block below runs only if a
    // discount field is still positive.
    const double valor = devolvido->value_or(0);
    definirDescontoValor(valor);
    if (!somenteLeitura(Controle::DescVistaR)) {
        // Example: a returned value of 100.00 with 5 percent cash discount gives 95.00.
        setText(Controle::DescVistaR, dinheiro(valor - valor * m_cfg.descontoAVista / 100));
        sairDescVistaR();
    }
    if (v(Controle::DescontoR) > 0 || v(Controle::DescVistaR) > 0) {
        // A nonzero m_troca makes aplicarLinha skip clearing and rewriting the discount and
        // surcharge. So the row applied again below keeps the exchange discount.
        m_troca = *codigo;
        mudar(m_c.trocaTag, QString::number(*codigo));
        mudar(m_c.devolucaoVisivel, true);
        if (m_linhaAplicada >= 0)
            aplicarLinha(m_linhaAplicada);
        manterFoco(Controle::Dinheiro);
    }
}

// --- fuel-station panel -------------------------------------------------------

// cboID1 is an editable list: while the operator is on it, a change of its
// text empties the second identification.
void PagamentoModelo::mudarTextoVeiculo(const QString &t)
{
    // The same text returns early, so a repeated value never clears the second identification.
    if (m_c.veiculoTexto == t)
        return;
    m_c.veiculoTexto = t;
    m_vista.atualizar();
    // ID2 is cleared only while the combo has the focus; text set by choosing a customer or a
    // vehicle keeps it.
    if (m_vista.foco() == Controle::Veiculo)
        clear(Controle::ID2);
}

void PagamentoModelo::mudarVeiculoAtual(int indice)
{
    mudar(m_c.veiculoAtual, indice);
    // An index outside the list gives an empty text.
    mudarTextoVeiculo(indice >= 0 && indice < m_c.veiculos.size() ? m_c.veiculos[indice].identificacao1 : QString());
}

void PagamentoModelo::limparPosto()
{
    clear(Controle::CodCliente);
    for (QString *l : {&m_c.postoNome, &m_c.postoCpf, &m_c.postoEndereco, &m_c.postoBairro, &m_c.postoCidade,
                       &m_c.postoFone, &m_c.postoContato, &m_c.postoObs})
        mudar(*l, QString());
    esvaziarVeiculos();
    clear(Controle::ID2);
    clear(Controle::Km);
}

// Emptying the list forgets the chosen vehicle and its text; an empty list
// keeps what the operator typed.
void PagamentoModelo::esvaziarVeiculos()
{
    if (m_c.veiculos.isEmpty())
        return;
    mudar(m_c.veiculos, QList<Veiculo>{});
    mudarVeiculoAtual(-1);
}

void PagamentoModelo::sairCodCliente()
{
    const qint64 codigo = texto(Controle::CodCliente).trimmed().toLongLong();
    if (codigo <= 0) {
        // A code of zero, empty or not numeric, clears the panel. Km is saved first and written
        // back because limparPosto clears it too.
        const QString km = texto(Controle::Km);
        limparPosto();
        setText(Controle::Km, km);
        return;
    }
    auto lido = lerCliente(*m_amb.db, codigo);
    if (!lido) {
        m_amb.prompter->error(lido.message());
        return;
    }
    // An unknown code warns, empties the code and keeps the focus there so it can be typed again.
    if (!lido->has_value()) {
        m_amb.prompter->warn(kClienteNaoEncontrado);
        clear(Controle::CodCliente);
        manterFoco(Controle::CodCliente);
        return;
    }
    const ClienteLido &c = **lido;
    mudar(m_c.postoNome, c.nome);
    mudar(m_c.postoCpf, c.cpf);
    mudar(m_c.postoEndereco, c.endereco);
    mudar(m_c.postoBairro, c.bairro);
    mudar(m_c.postoCidade, c.cidade);
    mudar(m_c.postoFone, c.fone);
    mudar(m_c.postoContato, c.contato);
    mudar(m_c.postoObs, c.obs);
    m_clienteCupom = ClienteCupom{c.codigo, c.nome, c.cpf, c.endereco};
    mostrarCliente();
    auto veiculos = veiculosDoCliente(*m_amb.db, codigo);
    // The old list is emptied before the new one is set, and the current vehicle goes to -1 with
    // empty text. On a read error the list stays empty.
    esvaziarVeiculos();
    if (veiculos) {
        mudar(m_c.veiculos, *veiculos);
        mudarVeiculoAtual(-1);
    } else {
        m_amb.prompter->error(veiculos.message());
    }
}

void PagamentoModelo::escolheuVeiculo(int indice)
{
    if (indice < 0)
        return;
    mudarVeiculoAtual(indice);
    // The vehicles are read again so the second identification comes from the database; rows added
    // by sairID2 hold an empty one in the list. A read error sets nothing, and with no match ID2
    // is left as it was.
    auto veiculos = veiculosDoCliente(*m_amb.db, texto(Controle::CodCliente).toLongLong());
    if (!veiculos)
        return;
    const qint64 codigo = indice < m_c.veiculos.size() ? m_c.veiculos[indice].codigo : 0;
    for (const Veiculo &ve : *veiculos)
        if (ve.codigo == codigo)
            setText(Controle::ID2, ve.identificacao2);
}

void PagamentoModelo::sairID2()
{
    const QString id1 = m_c.veiculoTexto.trimmed();
    const qint64 cliente = texto(Controle::CodCliente).toLongLong();
    // Saving is offered only when a first identification is typed for a positive customer and
    // matches no listed vehicle exactly after trimming.
    if (id1.isEmpty() || cliente <= 0)
        return;
    for (const Veiculo &ve : m_c.veiculos)
        if (ve.identificacao1 == id1)
            return;
    if (!m_amb.prompter->confirm(kGravarVeiculo))
        return;
    auto codigo = gravarVeiculo(*m_amb.db, cliente, id1, texto(Controle::ID2).trimmed());
    if (!codigo) {
        m_amb.prompter->error(codigo.message());
        return;
    }
    // The saved vehicle is appended with its new code and becomes the current row, the last one.
    QList<Veiculo> lista = m_c.veiculos;
    lista << Veiculo{*codigo, id1, {}};
    mudar(m_c.veiculos, lista);
    mudarVeiculoAtual(int(lista.size()) - 1);
}

} // namespace pdv::payment
