/*
 * Checks that the database opened under a TestHome reports user_version 18.
 */
#include "core/db/AppDatabase.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

TEST(Smoke, opens) {
    orbit::test::TestHome home;
    EXPECT_EQ(orbit::AppDatabase::instance().connection().queryInt("PRAGMA user_version"), 18);
}
