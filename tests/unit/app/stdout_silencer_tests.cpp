/*
 * Points standard output at a file, writes to it by printf, cout and a raw write while the
 * silencer is active, and expects only the line printed after restore() to arrive.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "app/stdout_silencer.h"
#include "support/temp_dir.h"

using ostrel::app::StdoutSilencer;

TEST(StdoutSilencer, KeepsLibraryOutputOffTheConsoleUntilRestored) {
    ostrel::testing::TempDir dir;
    const std::string log = dir.file("stdout.txt");

    // Point standard output at a file we can read, as the console would be.
    std::fflush(stdout);
    // Keeps a copy of the real output, which is put back before the check so that gtest can print
    // its result.
    const int console = dup(STDOUT_FILENO);
    ASSERT_NE(freopen(log.c_str(), "w", stdout), nullptr);
    {
        StdoutSilencer silencer;
        std::printf("library banner\n");
        std::cout << "another banner" << std::endl;
        ::write(STDOUT_FILENO, "raw banner\n", 11);
        silencer.restore();
        std::printf("program line\n");
    }
    std::fflush(stdout);
    dup2(console, STDOUT_FILENO);
    close(console);

    EXPECT_EQ(ostrel::testing::readFile(log), "program line\n");
}
