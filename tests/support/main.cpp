// Test entry point: one QApplication (offscreen) for every test executable.
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Numbers must come out the Brazilian way whatever the machine's locale:
    // run the suite under a locale that differs from it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The fiscal stand-ins keep their calls for the tests to compare.
    qputenv("PDV_FISCAL_CALL_LOG", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
