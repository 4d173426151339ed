/*
 * Tests the Sel_Data date dialog with a FixedClock at 10/05/2026 and a ScriptedPrompter that
 * records messages instead of showing them. The fixture shows the dialog and finds the field and
 * both buttons. Each test then types or clicks, and reads the outcome through txtData(), result(),
 * cancelou(), data() and the prompter's record.
 */
#include "ui/seldata.h"

#include "platform/clock.h"
#include "ui/keys.h"
#include "ui/textodata.h"

#include "fixedclock.h"
#include "scriptedprompter.h"

#include "dateprinter.h"
#include "widgettest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pdv;
using namespace pdv::ui;
using pdv::test::child;
using pdv::test::settle;
using pdv::test::showActive;

namespace {

class SelDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        showActive(dialog);
        field = dialog.txtData()->field();
        // The buttons are looked up by object name, so those names are part of what the tests rely
        // on.
        ok = child<QPushButton>(&dialog, "cmdOK");
        cancelar = child<QPushButton>(&dialog, "cmdCancelar");
    }

    // clock and prompter are declared before dialog, so they are built first and outlive it; the
    // dialog is given their addresses.
    FixedClock clock{QDateTime(QDate(2026, 5, 10), QTime(9, 0))};
    ScriptedPrompter prompter;
    Sel_Data dialog{nullptr, &clock, &prompter};
    QLineEdit *field = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancelar = nullptr;
};

} // namespace

TEST_F(SelDataTest, CaptionsAndToday)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informe a Data"));
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_EQ(cancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(child<QLabel>(&dialog, "lblNota")->text(),
              QStringLiteral("As contas anteriores a esta data serão selecionadas"));
    EXPECT_EQ(dialog.txtData()->objectName(), QStringLiteral("txtData"));
    EXPECT_EQ(dialog.txtData()->text(), QStringLiteral("10/05/2026"));
}

TEST_F(SelDataTest, EnterWalksToOkWhichConfirms)
{
    field->setFocus();
    dialog.txtData()->setText(QString());
    // Clearing the text and putting the cursor at 0 makes the six digits fill the mask from its
    // first slot.
    field->setCursorPosition(0);
    QTest::keyClicks(field, QStringLiteral("311299"));
    QTest::keyClick(field, Qt::Key_Return); // to OK, completing the year
    settle();
    ASSERT_TRUE(ok->hasFocus());
    // The two-digit year 99 is completed to 1999.
    EXPECT_EQ(dialog.txtData()->text(), QStringLiteral("31/12/1999"));
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // On OK, Tag stays empty and cancelou() is false.
    EXPECT_EQ(dialog.property("Tag").toString(), QString());
    EXPECT_FALSE(dialog.cancelou());
    EXPECT_EQ(dialog.data(), QDate(1999, 12, 31));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(SelDataTest, OkWithoutAValidDateAsksForOne)
{
    // February has no 31st, so OK refuses this date.
    dialog.txtData()->setText(QStringLiteral("31/02/2007"));
    ok->click();
    settle();
    ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("Informe uma data válida!")});
    EXPECT_EQ(prompter.shown[0].icon, Icon::Information);
    EXPECT_EQ(prompter.shown[0].title, kProductName);
    EXPECT_TRUE(dialog.isVisible());
    // The dialog stays open and hands focus back to the field for a new date.
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(dialog.data().isValid());
}

TEST_F(SelDataTest, CancelAndEscapeSayCancelou)
{
    dialog.txtData()->setText(QStringLiteral("31/02/2007"));
    field->setFocus();
    cancelar->setFocus(); // a way out: the wrong date is not complained about
    cancelar->click();
    settle();
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.property("Tag").toString(), QStringLiteral("cancelou"));
    EXPECT_TRUE(dialog.cancelou());
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Tag is cleared and the dialog is shown again, so the second cancelou() comes from Escape
    // alone.
    dialog.setProperty("Tag", QString());
    showActive(dialog);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_TRUE(dialog.cancelou());
}
