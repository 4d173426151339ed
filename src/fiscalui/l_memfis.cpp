/*
 * L_MemFis lays out two date boxes and a start button. Iniciar passes both boxes' texts to the
 * session's leituraMemoriaFiscal and moves the focus to whichever box the check names. abrirModal
 * shows the screen application-modal over the main window and blocks in a local event loop until
 * the screen emits fechada or is destroyed.
 */
#include "fiscalui/l_memfis.h"

#include "fiscal/fiscalsession.h"
#include "fiscalui/montagem.h"
#include "shell/mainwindow.h"
#include "ui/keys.h"
#include "ui/textodata.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::fiscalui {

L_MemFis::L_MemFis(shell::AppContext &ctx, fiscal::FiscalSession &sessao, QWidget *parent)
    : Tela(ctx, QStringLiteral("L_MemFis"), QStringLiteral("Leitura da Memória Fiscal"), parent), m_sessao(sessao)
{
    auto *layout = new QVBoxLayout(this);
    auto *periodo = new QGroupBox(QStringLiteral("Período de Leitura"), this);
    periodo->setObjectName(shell::kMolduraPrincipal);
    auto *grade = new QGridLayout(periodo);

    m_inicial = new ui::TextoData(periodo, ctx.clock, ctx.prompter);
    m_inicial->setObjectName(QStringLiteral("txtInicial"));
    m_final = new ui::TextoData(periodo, ctx.clock, ctx.prompter);
    m_final->setObjectName(QStringLiteral("txtFinal"));
    auto *lblInicial = new QLabel(QStringLiteral("Data Inicial"), periodo);
    lblInicial->setObjectName(QStringLiteral("lblInicial"));
    lblInicial->setBuddy(m_inicial);
    auto *lblFinal = new QLabel(QStringLiteral("Data Final"), periodo);
    lblFinal->setObjectName(QStringLiteral("lblFinal"));
    lblFinal->setBuddy(m_final);
    grade->addWidget(lblInicial, 0, 0);
    grade->addWidget(m_inicial, 0, 1);
    grade->addWidget(lblFinal, 1, 0);
    grade->addWidget(m_final, 1, 1);
    layout->addWidget(periodo);

    m_iniciar = new QPushButton(QStringLiteral("&Iniciar"), this);
    m_iniciar->setObjectName(QStringLiteral("cmdIniciar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_iniciar);
    botoes->addWidget(cmdMenu());
    layout->addLayout(botoes);
    setTabOrder(m_inicial, m_final);
    setTabOrder(m_final, m_iniciar);

    // The initial box starts with the session's default first date; the final box starts empty.
    m_inicial->setText(m_sessao.comandos().dataInicialPadrao());
    m_final->setText(QString());
    connect(m_iniciar, &QPushButton::clicked, this, [this] { Iniciar(); });
}

fiscal::FiscalResult L_MemFis::Iniciar()
{
    // With a sale in progress or no printer, nothing is read and the dates stay as typed.
    if (!impressoraLivre(contexto()) || !m_sessao.impressora())
        return fiscal::FiscalResult::unavailable();
    // The focus moves only if the reading names a refused box; Nenhum leaves it where it is.
    fiscal::FiscalMaintenance::Campo foco = fiscal::FiscalMaintenance::Campo::Nenhum;
    const fiscal::FiscalResult r = m_sessao.comandos().leituraMemoriaFiscal(m_inicial->text(), m_final->text(), &foco);
    if (foco == fiscal::FiscalMaintenance::Campo::Inicial)
        ui::Dar_Foco(m_inicial);
    else if (foco == fiscal::FiscalMaintenance::Campo::Final)
        ui::Dar_Foco(m_final);
    return r;
}

void L_MemFis::closeEvent(QCloseEvent *event)
{
    // The base class decides whether the close is accepted; fechada is emitted only then, so a
    // refused close keeps abrirModal waiting.
    Tela::closeEvent(event);
    if (event->isAccepted())
        emit fechada();
}

void L_MemFis::abrirModal(shell::AppContext &ctx, fiscal::FiscalSession &sessao)
{
    QPointer<L_MemFis> tela = new L_MemFis(ctx, sessao, ctx.janela);
    tela->setWindowFlags(Qt::Dialog);
    tela->setWindowModality(Qt::ApplicationModal);
    tela->Preparar_Tela();
    tela->adjustSize();
    shell::Centralizar_Tela(tela);
    // The loop ends on fechada or on destroyed, so a screen deleted without a close event also
    // releases abrirModal.
    QEventLoop espera;
    connect(tela, &L_MemFis::fechada, &espera, &QEventLoop::quit);
    connect(tela, &QObject::destroyed, &espera, &QEventLoop::quit);
    tela->show();
    // The initial date box gets the focus once the screen is visible.
    ui::Dar_Foco(tela->txtInicial());
    espera.exec();
}

} // namespace pdv::fiscalui
