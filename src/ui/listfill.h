#pragma once

// Lists and combo boxes filled from the rows Preencher_Lista reads: the
// text shows, the id rides along as the item's data.

#include "data/codes.h"

class QComboBox;
class QListWidget;

namespace pdv::ui {

// The list is emptied first. Rows without an id carry an invalid QVariant.
void Preencher_Lista(QComboBox *box, const QList<data::ListItem> &items);
void Preencher_Lista(QListWidget *list, const QList<data::ListItem> &items);

// The id of the chosen entry (invalid when none is chosen).
QVariant idEscolhido(const QComboBox *box);
QVariant idEscolhido(const QListWidget *list);

// Chooses the entry with that id; false (and nothing chosen) when absent.
bool escolherId(QComboBox *box, const QVariant &id);

} // namespace pdv::ui
