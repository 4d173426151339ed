#include "modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pdv::test {

namespace {

// Short enough to act at once, long enough not to keep a core busy while
// the code under test waits on a device or another process.
constexpr int kIntervaloMs = 2;

void ativar(QWidget *janela)
{
    janela->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != janela; ++i)
        QTest::qWait(1);
    // Keys typed into a window that is not the active one go nowhere.
    EXPECT_EQ(QApplication::activeWindow(), janela);
}

} // namespace

void quandoModal(std::function<void(QWidget *)> acao, const JanelaModal &janela)
{
    auto *timer = new QTimer;
    timer->setInterval(kIntervaloMs);
    const QDeadlineTimer prazo(janela.limiteMs);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, janela, prazo] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || (!janela.nome.isEmpty() && modal->objectName() != janela.nome)) {
            if (prazo.hasExpired()) {
                timer->stop();
                timer->deleteLater();
                if (janela.exigir) {
                    ADD_FAILURE() << "the window " << (janela.nome.isEmpty() ? "(any)" : janela.nome.toStdString())
                                  << " never opened";
                }
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (janela.ativar)
            ativar(modal);
        QPointer<QWidget> aberta = modal;
        acao(modal);
        if (aberta && QApplication::activeModalWidget() == aberta)
            aberta->close();
    });
    timer->start();
}

void quandoModal(const QString &nome, std::function<void(QWidget *)> acao)
{
    JanelaModal janela;
    janela.nome = nome;
    quandoModal(std::move(acao), janela);
}

bool girarAte(const std::function<bool()> &condicao, int limiteMs)
{
    QDeadlineTimer prazo(limiteMs);
    while (!condicao() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condicao();
}

} // namespace pdv::test
