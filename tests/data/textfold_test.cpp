#include "data/textfold.h"

#include <gtest/gtest.h>

using namespace pdv::data;

// The printers' plain text and the search fold read one table: what one
// takes off the other takes off the same way, except the letters each keeps.
TEST(TextFold, BothUsesReadTheSameTable)
{
    struct Caso {
        const char16_t *texto;
        const char16_t *impressao;
        const char16_t *pesquisa;
    };
    const Caso casos[] = {
        {u"AÇÃO açúcar", u"ACAO acucar", u"ACAO ACUCAR"},
        {u"José Zé", u"Jose Ze", u"JOSE SE"},
        {u"õÕôÔêÊíÍ", u"oOoOeEiI", u"OOOOEEII"},
        {u"Müller Noël", u"Müller Noël", u"MULLER NOEL"},
        {u"1º 2ª", u"1o 2a", u"1º 2ª"},
        {u"Ñ ß", u"Ñ ß", u"Ñ SS"},
    };
    for (const Caso &c : casos) {
        const QString texto = QString::fromUtf16(c.texto);
        EXPECT_EQ(semAcentos(texto, UsoAcentos::Impressao), QString::fromUtf16(c.impressao)) << texto.toStdString();
        EXPECT_EQ(foldForSearch(texto), QString::fromUtf16(c.pesquisa)) << texto.toStdString();
    }
}

// PostgreSQL folds with translate(): both of its lists must pair up letter
// for letter, or every search there would drift from SQLite's.
TEST(TextFold, ThePostgresFunctionTranslatesWhatTheProgramFolds)
{
    const QString sql = postgresFoldFunction();
    const qsizetype a = sql.indexOf(QLatin1String("translate(t, '")) + 14;
    const qsizetype meio = sql.indexOf(QLatin1String("', '"), a);
    const qsizetype fim = sql.indexOf(QLatin1String("')"), meio);
    const QString de = sql.mid(a, meio - a);
    const QString para = sql.mid(meio + 4, fim - meio - 4);
    ASSERT_EQ(de.size(), para.size());
    for (qsizetype i = 0; i < de.size(); ++i)
        EXPECT_EQ(foldForSearch(de.mid(i, 1)), para.mid(i, 1).toUpper()) << de.mid(i, 1).toStdString();
    EXPECT_FALSE(de.contains(QStringLiteral("º")));
}
