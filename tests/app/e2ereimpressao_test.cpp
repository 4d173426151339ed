// A receipt printed again from the main menu (Ctrl+F3), on SQLite and
// PostgreSQL: after a text-printer sale made with a cashier's keys, the
// reprint of that sale comes out as its receipt did.

#include "reimpressao/r_cupom.h"

#include "e2etest.h"

#include <QTableWidget>

using namespace pdv;
using pdv::test::girarAte;
using pdv::test::teclar;

namespace {

class ReimpressaoE2e : public pdv::test::VendaE2eTest {};

// The lines of a printout, without the line ends and the condensed-print control.
QStringList linhasImpressas(const QString &papel)
{
    QString texto = papel;
    texto.remove(QChar(15));
    QStringList l = texto.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

TEST_P(ReimpressaoE2e, TheReprintOfATextPrinterSaleIsItsReceiptAgain)
{
    terminalMatricial();
    iniciar();
    ASSERT_FALSE(HasFatalFailure());
    registrar(QStringLiteral("123"));
    registrar(QStringLiteral("2001234012345"));

    // Not while a sale is on screen.
    prompter.clear();
    teclar(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(prompter.texts(), QStringList{reimpressao::kTermineAntesDeReimprimir});
    EXPECT_EQ(janela->telaAberta(QStringLiteral("R_Cupom")), nullptr);

    pagarDinheiroECheque(QStringLiteral("10"), QStringLiteral("12,34"));
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Venda")), 1) << prompter.texts().join(" | ").toStdString();
    const QStringList original = linhasImpressas(impressoSaida());

    teclar(Qt::Key_F3, Qt::ControlModifier);
    QWidget *tela = nullptr;
    ASSERT_TRUE(girarAte([&] {
        tela = janela->telaAberta(QStringLiteral("R_Cupom"));
        return tela && tela->findChild<QTableWidget *>(QStringLiteral("Sp"))->hasFocus();
    }));
    auto *grade = tela->findChild<QTableWidget *>(QStringLiteral("Sp"));
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 0)->text(), QStringLiteral("142"));
    EXPECT_EQ(grade->item(0, 1)->text(), clock.now().toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("22,34"));

    prompter.clear();
    teclar(Qt::Key_F9);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(" | ").toStdString();
    const QStringList tudo = linhasImpressas(impressoSaida());
    ASSERT_GT(tudo.size(), original.size());
    const QStringList reimpresso = tudo.mid(original.size());

    // The heading (with the sale's own date and time), the items and the
    // closing block with the payments and the sale's number: line for line.
    EXPECT_EQ(reimpresso, original) << reimpresso.join(QLatin1Char('\n')).toStdString() << "\n---\n"
                                    << original.join(QLatin1Char('\n')).toStdString();

    teclar(Qt::Key_Escape);
    EXPECT_TRUE(girarAte([&] { return janela->telaAberta(QStringLiteral("R_Cupom")) == nullptr; }));
}

PDV_DB_TEST_SUITE(ReimpressaoE2e);
