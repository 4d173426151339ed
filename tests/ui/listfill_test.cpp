/*
 * Fills a combo box and a list widget from ListItem pairs and reads back the id stored with each
 * text, including an item whose id is an empty QVariant.
 */
#include "ui/listfill.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::ui;

TEST(PreencherLista, TextShowsIdRidesAlong)
{
    const QList<data::ListItem> items = {{QStringLiteral("Dinheiro"), qint64(1)},
                                         {QStringLiteral("Cheque"), qint64(2)},
                                         {QStringLiteral("Avulso"), QVariant()}};
    QComboBox box;
    box.addItem(QStringLiteral("velho"));
    // The old "velho" entry is dropped, leaving exactly the three items.
    Preencher_Lista(&box, items);
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(1), QStringLiteral("Cheque"));
    box.setCurrentIndex(1);
    EXPECT_EQ(idEscolhido(&box).toLongLong(), 2);
    // Ids match by value across types: int 1 finds qint64 1, and the string "2" finds 2.
    EXPECT_TRUE(escolherId(&box, 1)); // an int finds a 64-bit id
    EXPECT_EQ(box.currentText(), QStringLiteral("Dinheiro"));
    EXPECT_TRUE(escolherId(&box, QStringLiteral("2")));
    EXPECT_EQ(box.currentText(), QStringLiteral("Cheque"));
    // An unmatched id clears the selection to -1, and idEscolhido then gives an invalid QVariant.
    EXPECT_FALSE(escolherId(&box, 9));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_FALSE(idEscolhido(&box).isValid());

    QListWidget list;
    Preencher_Lista(&list, items);
    Preencher_Lista(&list, items); // filled again, not doubled
    ASSERT_EQ(list.count(), 3);
    list.setCurrentRow(0);
    EXPECT_EQ(idEscolhido(&list).toLongLong(), 1);
    list.setCurrentRow(2);
    EXPECT_FALSE(idEscolhido(&list).isValid());
}
