// Runs a GoogleTest suite inside a QApplication, so screens and Qt SQL work as in the program.
#include "language_files.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Tests give their program folder its language files themselves: the copies beside the test
    // programs must not stand in for a file a test left out on purpose.
    kelvork::texts::setSharedLanguageFolders({});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
