// The payment plans of the payment screen: filling the grid and applying
// the chosen plan's percentages.

#include "payment/pagamentomodelo.h"
#include "platform/prompter.h"

namespace pdv::payment {

void PagamentoModelo::preencherGrade()
{
    auto planos = lerPlanos(*m_amb.db);
    if (!planos) {
        m_amb.prompter->error(planos.message());
        return;
    }
    OpcoesGrade o;
    o.modelo = m_cfg.modeloGrade;
    o.totalVenda = v(Controle::Total);
    o.modoVista = m_cfg.usarPrecoAPrazo;
    o.descontoAVista = m_cfg.descontoAVista;
    m_grade = montarGrade(*planos, o);
    m_linhaAplicada = -1;
    m_vista.gradePreenchida();
    if (m_grade.modelo == 2 && m_cfg.formaPgtoPadrao > 0) {
        const int padrao = m_grade.linhaDoPlano(m_cfg.formaPgtoPadrao);
        if (padrao >= 0) {
            m_vista.selecionarLinha(padrao, false);
            aplicarLinha(padrao);
        }
    }
}

bool PagamentoModelo::linhaAVistaUnico(int linha) const
{
    return linha >= 0 && linha < m_grade.linhas.size()
        && m_grade.linhas[linha].celulas.value(kColParcelas) == kAVistaUnico;
}

void PagamentoModelo::aplicarLinha(int linha)
{
    if (!m_c.gradeVisivel || linha < 0 || linha >= m_grade.linhas.size())
        return;
    const LinhaGrade &l = m_grade.linhas[linha];
    m_estado.descontoLembrado = v(Controle::DescontoR);
    m_linhaAplicada = linha;
    m_vista.atualizar();

    const bool trocaEmUso = m_troca != 0;
    setTag(Controle::Vista, QStringLiteral("N"));
    if (m_cfg.usarPrecoAPrazo) {
        if (!trocaEmUso) {
            for (Controle e : {Controle::DescontoR, Controle::DescontoP, Controle::DescVistaR, Controle::DescVistaP})
                clear(e);
            setTag(Controle::DescontoP, QString());
            m_pctDescontoExato = -1;
        }
        if (linhaAVistaUnico(linha)) {
            setTag(Controle::Vista, QStringLiteral("S"));
            clear(Controle::Dinheiro);
        }
    }
    travarVista();
    mudouDescontoAcrescimo();

    if (l.cabecalho) {
        // A category heading chooses no plan. It fills no payment field
        // either: passing over it on the way to a plan must not leave cash
        // received that was never typed (the cheques F7 prepares would
        // then be for nothing).
        m_estado.plano = 0;
        if (vistaAplica())
            manterFoco(Controle::Dinheiro);
        return;
    }

    if (!trocaEmUso) {
        setSomenteLeitura(Controle::DescontoR, vistaAplica());
        setSomenteLeitura(Controle::DescontoP, false);
        const double descontoPlano = valorDe(l.celulas.value(kColDesconto));
        // A percentage typed by hand stays when the plan gives none.
        if (descontoPlano != 0 || v(Controle::DescontoP) == 0 || !m_descontoPDigitado) {
            escrever(Controle::DescontoP, descontoPlano, true);
            sairDescontoP();
        }
        escrever(Controle::AcrescimoP, valorDe(l.celulas.value(kColAcrescimo)), true);
        sairAcrescimoP();
    }

    m_estado.plano = l.celulas.value(kColCodigo).toLongLong();
    Mostrar_Formas(linhaAVistaUnico(linha) ? QStringLiteral("Mostrar_Dinheiro") : QString());

    mudouDescontoAcrescimo();
    if (m_cfg.usarPrecoAPrazo && !vistaAplica())
        escrever(Controle::Dinheiro, v(Controle::TotalFinal));
    Total();
    if (vistaAplica())
        manterFoco(Controle::Dinheiro);
}

} // namespace pdv::payment
