#pragma once

#include "shell/terminaltest.h"

#include "modal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace pdv::test {

struct AjudaPedida {
    QString legenda;
    QString nome;
    bool editar = false;
};

// A terminal (TerminalTest) that records the help pages and files it opens.
class ShellTest : public TerminalTest {
protected:
    void SetUp() override;

    void addUser(qint64 code, const QString &abbrev, const QString &password, bool dismissed = false);
    void autorizar(qint64 programa, qint64 usuario, int gravar, int sistema = 2);
    void restringir(qint64 programa);

    QList<AjudaPedida> ajudas;
    QStringList arquivosAbertos;
};

} // namespace pdv::test
