/*
 * Exercises opening a cash register against the database that CaixaTest fills. It covers the rows
 * an opening writes, refusal while a register is open, numbering across terminals, single- and
 * multi-register modes, the journal file written in router mode, and the values offered for a
 * quick opening. It also covers GuardaCaixa's reaction to a closed register, DataHora's Portuguese
 * long date and how RelogioTimedatectl reports a failing clock command. Most cases open through
 * abrir, which always targets user 1 on terminal 1 at 08:00 on the fixed day, and then read the
 * tables back with contar and somar.
 */
#include "caixatest.h"

#include "cashregister/guardacaixa.h"
#include "cashregister/relogiosistema.h"

#include "scriptedprompter.h"

#include <QDir>

using namespace pdv;
using namespace pdv::cashregister;
using pdv::test::CaixaTest;

class AberturaTest : public CaixaTest {};

TEST_P(AberturaTest, OpeningWritesOneRowPerFormWithValueAndAlwaysCash)
{
    // Only forms 1 and 5 (indexes 0 and 4) carry a value here, so two Movimentacao_PDV rows are
    // expected. The first register number on an empty table is 1.
    const qint64 caixa = abrir({150.0, 0, 0, 0, 20.0, 0});
    ASSERT_EQ(caixa, 1);

    auto rows =
        db().select(QStringLiteral("SELECT Forma, Valor, E_S, Operacao, Operador, Hora, PDV FROM Movimentacao_PDV "
                                   "WHERE Caixa = ? ORDER BY Forma"),
                    {caixa});
    ASSERT_TRUE(rows.ok());
    QStringList got;
    // Each row is flattened as Forma:Valor:E_S:Operacao:Operador:Hora:PDV. For example, 150 in
    // cash at 08:00 on terminal 1 becomes 1:150:E:1:1:08:00:00:1. Ordering by Forma keeps the list
    // comparable.
    while (rows->next())
        got << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                   .arg(rows->integer(0))
                   .arg(rows->number(1))
                   .arg(rows->text(2), QString::number(rows->integer(3)), QString::number(rows->integer(4)),
                        rows->text(5), QString::number(rows->integer(6)));
    EXPECT_EQ(got, (QStringList{QStringLiteral("1:150:E:1:1:08:00:00:1"), QStringLiteral("5:20:E:1:1:08:00:00:1")}));
    // The ledger gets one 'A' row per written form, and their values add to 150 + 20 = 170.
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Caixa = ? AND Tipo = 'A'"), {caixa}),
        2);
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT SUM(Valor) FROM Caixa_Movimentacao_PDV WHERE Caixa = ?"), {caixa}),
                     170.0);
    // The register row counts as open because Data_Fechamento is still null.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Caixa = ? AND PDV = 1 AND Usuario = 1 "
                                    "AND Data_Fechamento IS NULL"),
                     {caixa}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT Ultimo_Caixa FROM Configuracoes_PDV WHERE Numero_PDV = 1")), 1);
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 1);
}

TEST_P(AberturaTest, OpeningWithNothingStillWritesTheCashRow)
{
    const qint64 caixa = abrir({});
    // Even with every value at zero, form 1 gets a row with Valor 0, plus one ledger row and the
    // register row.
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Caixa = ? AND Forma = 1 AND Valor = 0"),
               {caixa}),
        1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Caixa = ?"), {caixa}), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV WHERE Caixa = ?"), {caixa}), 1);
}

TEST_P(AberturaTest, AnOpenRegisterIsRefusedAndTheCarriedCashIsKept)
{
    // A total of 35 at the end shows that the successful opening removed this 80 row, while the
    // refused opening left the later 35 row untouched.
    run(QStringLiteral("INSERT INTO Abertura_Caixa (Forma, Valor) VALUES (1, 80)"));
    // Register 1 open: the old program reused it; now any open register refuses.
    ASSERT_EQ(abrir({80, 0, 0, 0, 0, 0}), 1);
    run(QStringLiteral("INSERT INTO Abertura_Caixa (Forma, Valor) VALUES (1, 35)"));

    PedidoAbertura p;
    p.alvo = alvo();
    p.operador = 1;
    p.valores[0] = 10;
    p.agora = quando(9, 0);
    // The refusal must write nothing: one register and one movement row remain from the first
    // opening.
    auto again = Abrir_Caixa(db(), p);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.message(), kCaixaJaAberto);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_PDV")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV")), 1);
    EXPECT_DOUBLE_EQ(somar(QStringLiteral("SELECT SUM(Valor) FROM Abertura_Caixa")), 35.0);

    // In single-register mode another user of the terminal is refused too.
    p.alvo.usuario = 2;
    EXPECT_EQ(Abrir_Caixa(db(), p).message(), kCaixaJaAberto);
}

TEST_P(AberturaTest, NumbersAreUniqueOverTerminalsAndClosedRegistersAreNotOpen)
{
    // Register 41 is open on terminal 2 for user 5, and register 12 on terminal 1 was closed the
    // day before.
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura, Data_Fechamento) "
                       "VALUES (2, 41, 5, ?, NULL)"),
        {quando(7, 0)});
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura, Data_Fechamento) "
                       "VALUES (1, 12, 1, ?, ?)"),
        {quando(7, 0).addDays(-1), quando(20, 0).addDays(-1)});
    // 0 means no open register for terminal 1. The closed 12 does not count, and 41 belongs to
    // another terminal.
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 0);
    // The new number is one above the highest on any terminal, 41 + 1 = 42, not 12 + 1.
    EXPECT_EQ(abrir({}), 42);
    EXPECT_EQ(Caixa_Aberto(db(), alvo()).valueOr(-1), 42);
    EXPECT_EQ(Caixa_Aberto(db(), alvo(5, false, 2)).valueOr(-1), 41);
    // The result holds an optional time. Here it is the opening time of register 42, which is
    // abrir's default 08:00.
    auto ultima = ultimaAbertura(db(), alvo());
    ASSERT_TRUE(ultima.ok() && ultima->has_value());
    EXPECT_EQ(**ultima, quando(8, 0));
}

TEST_P(AberturaTest, MultiRegisterModeGivesEachUserTheirOwn)
{
    PedidoAbertura p;
    // alvo(usuario, true) selects multi-register mode, where registers are looked up per user.
    p.alvo = alvo(1, true);
    p.operador = 1;
    p.agora = quando(8, 0);
    ASSERT_EQ(Abrir_Caixa(db(), p).valueOr(Abertura{}).caixa, 1);
    p.alvo = alvo(2, true);
    p.operador = 2;
    ASSERT_EQ(Abrir_Caixa(db(), p).valueOr(Abertura{}).caixa, 2);

    EXPECT_EQ(Caixa_Aberto(db(), alvo(1, true)).valueOr(-1), 1);
    EXPECT_EQ(Caixa_Aberto(db(), alvo(2, true)).valueOr(-1), 2);
    // User 3 never opened one, so 0 is returned.
    EXPECT_EQ(Caixa_Aberto(db(), alvo(3, true)).valueOr(-1), 0);
    // Without Multi_Caixa the terminal's newest register counts.
    EXPECT_EQ(Caixa_Aberto(db(), alvo(1, false)).valueOr(-1), 2);

    // The same user cannot open a second one.
    p.alvo = alvo(2, true);
    EXPECT_EQ(Abrir_Caixa(db(), p).message(), kCaixaJaAberto);
}

TEST_P(AberturaTest, RouterModeWritesTheOpeningJournal)
{
    PedidoAbertura p;
    p.alvo = alvo();
    p.operador = 1;
    p.valores = {100.5, 0, 0, 0, 0, 0};
    p.agora = quando(8, 5);
    // With roteador set, the opening also writes its statements to a journal file in pastaVendas.
    // An empty avisoJournal means that write raised no warning.
    p.roteador = true;
    p.pastaVendas = tempPath(QStringLiteral("vendas"));
    auto feito = Abrir_Caixa(db(), p);
    ASSERT_TRUE(feito.ok()) << feito.message().toStdString();
    EXPECT_TRUE(feito->avisoJournal.isEmpty());
    // The expected name depends only on p.agora, which the second opening below reuses.
    EXPECT_EQ(QFileInfo(feito->journal).fileName(), QStringLiteral("a06030805.pdv"));
    // The journal holds one INSERT per line, separated by CRLF, with values written inline:
    // movement, ledger, then register.
    const QStringList linhas = pdv::test::lerArquivo(feito->journal).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("INSERT INTO Movimentacao_PDV"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("100.5"))) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV")));
    EXPECT_TRUE(linhas[2].startsWith(QStringLiteral("INSERT INTO Caixa_PDV")));

    // A second opening journal in the same minute never replaces the first.
    ASSERT_TRUE(Fechar_Caixa(db(), fechamento({})).ok());
    auto segundo = Abrir_Caixa(db(), p);
    ASSERT_TRUE(segundo.ok());
    EXPECT_EQ(QFileInfo(segundo->journal).fileName(), QStringLiteral("a06030805_1.pdv"));
}

TEST_P(AberturaTest, QuickOpeningOffersTheCashLeftByTheLastClosing)
{
    abrir({50, 0, 0, 0, 0, 0});
    // The closing counts 73.25 in cash and 10 in form 2, but only the cash is offered for the next
    // opening; every other form comes back as zero.
    ASSERT_TRUE(Fechar_Caixa(db(), fechamento({73.25, 10, 0, 0, 0, 0})).ok());
    auto v = Get_Valores_Abertura(db(), 1);
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(*v, (Valores{73.25, 0, 0, 0, 0, 0}));
}

TEST_P(AberturaTest, TheGuardSaysWhenTheRegisterWasClosedUnderAScreen)
{
    // Terminal 1 has no open register yet, so the first check finds it closed.
    data::Sessao sessao;
    sessao.terminal = 1;
    sessao.operadorNumero = 1;
    ScriptedPrompter prompter;
    GuardaCaixa guarda(db(), sessao, prompter);
    int fechados = 0;
    QObject::connect(&guarda, &GuardaCaixa::caixaFechado, [&] { ++fechados; });

    // A closed register gives false, emits caixaFechado once and shows one critical message.
    EXPECT_FALSE(guarda.Verificar_Caixa_Aberto());
    EXPECT_EQ(fechados, 1);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, kCaixaFoiFechado);
    EXPECT_EQ(prompter.shown[0].icon, Icon::Critical);

    abrir({});
    // The prompter is cleared so the next check can prove it shows nothing; the signal count must
    // stay at 1.
    prompter.clear();
    EXPECT_TRUE(guarda.Verificar_Caixa_Aberto());
    EXPECT_EQ(guarda.Caixa_Aberto(), 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(fechados, 1);
}

TEST(DataHoraTest, DateInPortugueseWords)
{
    // The expected form is weekday, day, month name and year, all in lowercase Portuguese.
    EXPECT_EQ(DataHora(QDate(2007, 3, 6)), QStringLiteral("terça-feira, 6 de março de 2007"));
    EXPECT_EQ(DataHora(QDate(2024, 12, 1)), QStringLiteral("domingo, 1 de dezembro de 2024"));
    EXPECT_EQ(DataHora(QDate(2023, 7, 15)), QStringLiteral("sábado, 15 de julho de 2023"));
}

TEST(DataHoraTest, TheTimeServiceRefusalCarriesItsCodeAndWords)
{
    // A stand-in for the time service that refuses as it does without the
    // right to set the clock.
    QTemporaryDir dir;
    // The script prints a refusal to stderr and exits with status 1. The owner execute permission
    // set below is what lets it run.
    const QString script = dir.filePath(QStringLiteral("timedatectl"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho \"Failed to set time: Access denied\" >&2\nexit 1\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    RelogioTimedatectl relogio(5000, script);
    Status s = relogio.definir(QDateTime(QDate(2007, 3, 6), QTime(9, 0)));
    ASSERT_FALSE(s.ok());
    // The error code is the exit status, and the message is the stderr text without echo's
    // trailing newline.
    EXPECT_EQ(s.error().code, 1);
    EXPECT_EQ(s.message(), QStringLiteral("Failed to set time: Access denied"));

    // A path with no program behind it must fail as well.
    RelogioTimedatectl ausente(5000, dir.filePath(QStringLiteral("nao-existe")));
    EXPECT_FALSE(ausente.definir(QDateTime::currentDateTime()).ok());
}

// TEST_P cases run only once the parameterised suite is instantiated; this macro does that for
// AberturaTest.
PDV_DB_TEST_SUITE(AberturaTest);
