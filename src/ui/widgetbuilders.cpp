/*
 * Small factories that create a label, line edit or push button under the given parent, which then
 * owns it, and set its objectName.
 */
#include "ui/widgetbuilders.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pdv::ui {

QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QLineEdit *campo(QWidget *pai, const QString &nome, int tamanho)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    // Zero or a negative size keeps the line edit's default length limit.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace pdv::ui
