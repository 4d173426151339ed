/*
 * Fills combo boxes and list widgets from ListItem rows, keeping each row's id as the entry's data
 * (the combo's item data, Qt::UserRole in a list), and reads or chooses entries by that id.
 */
#include "ui/listfill.h"

#include <QComboBox>
#include <QListWidget>

namespace pdv::ui {

void Preencher_Lista(QComboBox *box, const QList<data::ListItem> &items)
{
    if (!box)
        return;
    box->clear();
    for (const auto &item : items)
        box->addItem(item.text, item.id);
}

void Preencher_Lista(QListWidget *list, const QList<data::ListItem> &items)
{
    if (!list)
        return;
    list->clear();
    for (const auto &item : items) {
        auto *entry = new QListWidgetItem(item.text, list);
        entry->setData(Qt::UserRole, item.id);
    }
}

QVariant idEscolhido(const QComboBox *box)
{
    // An index of -1 means nothing is chosen, which gives an invalid id.
    return box && box->currentIndex() >= 0 ? box->currentData() : QVariant();
}

QVariant idEscolhido(const QListWidget *list)
{
    const QListWidgetItem *item = list ? list->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole) : QVariant();
}

bool escolherId(QComboBox *box, const QVariant &id)
{
    if (!box)
        return false;
    // Matching by text form too lets 5 as int, 5 as 64-bit and "5" find the same entry; the first
    // match wins.
    for (int i = 0; i < box->count(); ++i) {
        const QVariant here = box->itemData(i);
        // Ids come back as int or as 64-bit from the two engines, or as text.
        if (here == id || (id.isValid() && here.isValid() && here.toString() == id.toString())) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    box->setCurrentIndex(-1);
    return false;
}

} // namespace pdv::ui
