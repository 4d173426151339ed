/*
 * Checks QtPrompter in two ways. buildBox is called directly to inspect the QMessageBox it builds
 * from a Message. ask and askText are run as real modal dialogs, each answered by a quandoModal
 * callback through keys, clicks or closing. Each callback is registered before the blocking call
 * it serves.
 */
#include "ui/qtprompter.h"

#include "widgettest.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace pdv;
using namespace pdv::ui;

TEST(QtPrompter, BoxHasTheIconTitleAndButtons)
{
    const Message m{QStringLiteral("Deseja Excluir?"), QStringLiteral("Atenção"), Icon::Question, Buttons::YesNo,
                    Answer::No};
    // The box is built with no parent, so the unique_ptr is what frees it.
    std::unique_ptr<QMessageBox> box(QtPrompter::buildBox(m, nullptr));
    EXPECT_EQ(box->text(), QStringLiteral("Deseja Excluir?"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Atenção"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    QStringList captions;
    for (QAbstractButton *b : box->buttons())
        captions << b->text();
    // Sorting makes the comparison independent of the order in which buttons() returns them.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));
    // With YesNo and escape answer No, Yes is the default button and No is the escape button.
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Sim"));
    EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("&Não"));

    const QList<QPair<Icon, QMessageBox::Icon>> icons = {{Icon::Critical, QMessageBox::Critical},
                                                         {Icon::Warning, QMessageBox::Warning},
                                                         {Icon::Information, QMessageBox::Information},
                                                         {Icon::None, QMessageBox::NoIcon}};
    for (const auto &[ours, qt] : icons) {
        // A three-field Message leaves buttons and escape answer at their defaults; only the icon
        // mapping and the title are checked here.
        std::unique_ptr<QMessageBox> b(QtPrompter::buildBox(Message{QStringLiteral("x"), kProductName, ours}, nullptr));
        EXPECT_EQ(b->icon(), qt);
        EXPECT_EQ(b->windowTitle(), kProductName);
    }
}

TEST(QtPrompter, EscapeGivesTheEscapeAnswerAndButtonsTheirs)
{
    QtPrompter prompter;
    const Message question{QStringLiteral("Confirma?"), kProductName, Icon::Question, Buttons::YesNoCancel,
                           Answer::Cancel};
    pdv::test::quandoModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Escape yields the Message's own escape answer, here Cancel.
    EXPECT_EQ(prompter.ask(question), Answer::Cancel);

    pdv::test::quandoModal([](QWidget *modal) {
        for (QAbstractButton *b : qobject_cast<QMessageBox *>(modal)->buttons())
            if (b->text() == QStringLiteral("&Não"))
                b->click();
    });
    EXPECT_EQ(prompter.ask(question), Answer::No);

    pdv::test::quandoModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); }); // the first button
    EXPECT_EQ(prompter.ask(question), Answer::Yes);

    const Message retry{QStringLiteral("Impressora desligada"), kProductName, Icon::Critical, Buttons::RetryCancel,
                        Answer::Cancel};
    // Closing the window acts like escape, giving Cancel for RetryCancel.
    pdv::test::quandoModal([](QWidget *modal) { modal->close(); });
    EXPECT_EQ(prompter.ask(retry), Answer::Cancel);
}

TEST(QtPrompter, InputBoxGivesTheTextOrNothing)
{
    QtPrompter prompter;
    pdv::test::quandoModal([](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        // A failed ASSERT inside the lambda returns from the lambda only, not from the test.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Número da mesa:"));
        EXPECT_EQ(dialog->textValue(), QStringLiteral("5"));
        dialog->setTextValue(QStringLiteral("12"));
        dialog->accept();
    });
    EXPECT_EQ(prompter.askText(QStringLiteral("Número da mesa:"), kProductName, QStringLiteral("5")),
              std::optional<QString>(QStringLiteral("12")));

    pdv::test::quandoModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Escape gives no value at all, which is distinct from an empty string.
    EXPECT_EQ(prompter.askText(QStringLiteral("Número da mesa:"), kProductName, QString()), std::nullopt);
}
