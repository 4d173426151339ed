// The payment plan grid of the payment screen: filling it, moving on it and
// applying the chosen plan's percentages.

#include "payment/pagto2.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "ui/keys.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace pdv::payment {

namespace {

const QColor kCinzaClaro(0xE0, 0xE0, 0xE0);
const QColor kAmareloClaro(0xFF, 0xFF, 0xC0);

constexpr int kColCodigo = 0;
constexpr int kColParcelas = 2;
constexpr int kColDesconto = 3;
constexpr int kColAcrescimo = 4;

int larguraPixels(int twips)
{
    return twips / 15;
}

} // namespace

void Pagto2::preencherGrade()
{
    auto planos = lerPlanos(*m_serv.ctx->db);
    if (!planos) {
        m_serv.ctx->prompter->error(planos.message());
        return;
    }
    OpcoesGrade o;
    o.modelo = m_cfg.modeloGrade;
    o.totalVenda = v(txtTotal);
    o.modoVista = m_cfg.usarPrecoAPrazo;
    o.descontoAVista = m_cfg.descontoAVista;
    m_grade = montarGrade(*planos, o);

    const QSignalBlocker bloqueio(Sp);
    Sp->clear();
    Sp->setColumnCount(int(m_grade.titulos.size()));
    Sp->setHorizontalHeaderLabels(m_grade.titulos);
    Sp->setRowCount(int(m_grade.linhas.size()));
    for (int c = 0; c < m_grade.larguras.size(); ++c) {
        Sp->setColumnWidth(c, larguraPixels(m_grade.larguras[c]));
        Sp->setColumnHidden(c, m_grade.larguras[c] == 0);
    }
    for (int r = 0; r < m_grade.linhas.size(); ++r) {
        const LinhaGrade &l = m_grade.linhas[r];
        for (int c = 0; c < l.celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(l.celulas[c]);
            item->setTextAlignment(c <= kColParcelas && c >= 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                               : Qt::AlignRight | Qt::AlignVCenter);
            if (l.cabecalho) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(kCinzaClaro);
            }
            Sp->setItem(r, c, item);
        }
        pintarLinha(r, false);
    }
    m_linhaAplicada = -1;
    if (m_grade.modelo == 2 && m_cfg.formaPgtoPadrao > 0) {
        const int padrao = m_grade.linhaDoPlano(m_cfg.formaPgtoPadrao);
        if (padrao >= 0) {
            Sp->setCurrentCell(padrao, 1);
            aplicarLinha(padrao);
        }
    }
}

void Pagto2::pintarLinha(int linha, bool selecionada)
{
    if (linha < 0 || linha >= Sp->rowCount() || linha >= m_grade.linhas.size())
        return;
    if (m_grade.linhas[linha].cabecalho)
        return;
    for (int c = 0; c < Sp->columnCount(); ++c) {
        QTableWidgetItem *item = Sp->item(linha, c);
        if (!item)
            continue;
        if (selecionada)
            item->setBackground(kAmareloClaro);
        else
            item->setBackground(c >= 1 && item->text().isEmpty() ? kCinzaClaro : QColor(Qt::white));
    }
}

int Pagto2::linhaSelecionada() const
{
    return m_linhaAplicada;
}

bool Pagto2::linhaAVistaUnico(int linha) const
{
    return linha >= 0 && linha < m_grade.linhas.size()
           && m_grade.linhas[linha].celulas.value(kColParcelas) == kAVistaUnico;
}

void Pagto2::moverGrade(int passo)
{
    if (Sp->isHidden() || Sp->rowCount() == 0)
        return;
    int linha = (m_linhaAplicada < 0 ? (passo > 0 ? -1 : 0) : m_linhaAplicada) + passo;
    linha = std::clamp(linha, 0, Sp->rowCount() - 1);
    Sp->setFocus();
    if (linha == Sp->currentRow())
        aplicarLinha(linha);
    else
        Sp->setCurrentCell(linha, 1);
}

void Pagto2::aplicarLinha(int linha)
{
    if (Sp->isHidden() || linha < 0 || linha >= m_grade.linhas.size())
        return;
    const LinhaGrade &l = m_grade.linhas[linha];
    m_estado.descontoLembrado = v(txtDescontoR);
    if (m_linhaAplicada != linha)
        pintarLinha(m_linhaAplicada, false);
    pintarLinha(linha, true);
    m_linhaAplicada = linha;

    const bool trocaEmUso = m_troca != 0;
    txtVista->setProperty(ui::kTag, QStringLiteral("N"));
    if (m_cfg.usarPrecoAPrazo) {
        if (!trocaEmUso) {
            for (QLineEdit *e : {txtDescontoR, txtDescontoP, txtDescVista_R, txtDescVista_P})
                e->clear();
            txtDescontoP->setProperty(ui::kTag, QString());
            m_pctDescontoExato = -1;
        }
        if (linhaAVistaUnico(linha)) {
            txtVista->setProperty(ui::kTag, QStringLiteral("S"));
            txtDinheiro->clear();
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
            manterFoco(txtDinheiro);
        return;
    }

    if (!trocaEmUso) {
        txtDescontoR->setReadOnly(vistaAplica());
        txtDescontoP->setReadOnly(false);
        const double descontoPlano = valorDe(l.celulas.value(kColDesconto));
        // A percentage typed by hand stays when the plan gives none.
        if (descontoPlano != 0 || v(txtDescontoP) == 0 || !m_descontoPDigitado) {
            escrever(txtDescontoP, descontoPlano, true);
            sairDescontoP();
        }
        escrever(txtAcrescimoP, valorDe(l.celulas.value(kColAcrescimo)), true);
        sairAcrescimoP();
    }

    m_estado.plano = l.celulas.value(kColCodigo).toLongLong();
    Mostrar_Formas(linhaAVistaUnico(linha) ? QStringLiteral("Mostrar_Dinheiro") : QString());

    mudouDescontoAcrescimo();
    if (m_cfg.usarPrecoAPrazo && !vistaAplica())
        escrever(txtDinheiro, v(txtTotal_Final));
    Total();
    if (vistaAplica())
        manterFoco(txtDinheiro);
}

} // namespace pdv::payment
