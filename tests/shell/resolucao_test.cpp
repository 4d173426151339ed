/*
 * Checks the Tela layout helpers on plain widgets, with no database. Ajustar_Resolucao scales
 * geometry, fonts and grid columns from an 800 x 600 design to a target size. Ajustar_Grades
 * scales only grid columns, and Centralizar_Tela centres a widget in its parent.
 */
#include "shell/tela.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace pdv::shell;

// A screen laid out for 800 x 600 grows with a larger screen.
TEST(Resolucao, FreelyPlacedControlsFontsAndGridsScale)
{
    QWidget tela;
    tela.setGeometry(10, 20, 400, 300);
    auto *rotulo = new QLabel(QStringLiteral("Total"), &tela);
    rotulo->setGeometry(10, 20, 100, 30);
    QFont f = rotulo->font();
    f.setPointSize(10);
    rotulo->setFont(f);
    auto *lista = new QComboBox(&tela);
    lista->setGeometry(50, 60, 100, 25);
    auto *grade = new QTableWidget(2, 2, &tela);
    grade->setGeometry(0, 100, 200, 100);
    grade->horizontalHeader()->resizeSection(0, 60);

    // A width of 1600 against the 800 design doubles everything. The label at 10,20, sized 100 x
    // 30, becomes 20,40, sized 200 x 60, and its 10-point font becomes 20.
    Ajustar_Resolucao(&tela, QSize(1600, 1200));
    EXPECT_EQ(rotulo->geometry(), QRect(20, 40, 200, 60));
    EXPECT_EQ(rotulo->font().pointSize(), 20);
    EXPECT_EQ(lista->geometry(), QRect(100, 120, 200, 25)); // a combo box keeps its height
    EXPECT_EQ(grade->horizontalHeader()->sectionSize(0), 120);
    EXPECT_EQ(tela.geometry(), QRect(20, 40, 800, 600));

    // Grid columns alone are scaled again by 400/800, taking the 120-pixel column back to 60.
    Ajustar_Grades(&tela, QSize(400, 300));
    EXPECT_EQ(grade->horizontalHeader()->sectionSize(0), 60);
}

TEST(Resolucao, CentringAWindowAndTheMainFrame)
{
    QWidget pai;
    pai.resize(800, 600);
    QWidget filho(&pai);
    filho.resize(200, 100);
    // Centred in the parent: ((800 - 200) / 2, (600 - 100) / 2) gives (300, 250).
    Centralizar_Tela(&filho);
    EXPECT_EQ(filho.pos(), QPoint(300, 250));

    QFrame moldura(&pai);
    moldura.setObjectName(QStringLiteral("FRAPRINCIPAL"));
    moldura.move(15, 5);
    // A frame named FRAPRINCIPAL is handled differently: its x of 15 is kept, y becomes 80, and it
    // gets bold blue text.
    Centralizar_Tela(&moldura);
    EXPECT_EQ(moldura.pos(), QPoint(15, 80));
    EXPECT_TRUE(moldura.font().bold());
    EXPECT_EQ(moldura.palette().color(QPalette::WindowText), QColor(Qt::blue));
}
