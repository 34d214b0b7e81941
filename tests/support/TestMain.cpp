#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Shared main of the GoogleTest programs: a fixed time zone with daylight saving (unless the caller
// chose one) and a Qt application object, so queued signals and live queries can run.
int main(int argc, char** argv) {
    if (!std::getenv("TZ"))
        setenv("TZ", "Europe/Berlin", 1);
    tzset();
    setenv("ORBIT_SECRET_STORE", "file", 1);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
