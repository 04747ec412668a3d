// Test entry point: runs from the program's run directory so media/ and levels/ are found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (chdir(PALLETTO_RUN_DIR) != 0)
        return 2;
    // The program's settings go to a folder of the test's own, never to the
    // settings of the person running the suite.
    char config[] = "/tmp/palletto-config-XXXXXX";
    if (!mkdtemp(config) || setenv("XDG_CONFIG_HOME", config, 1) != 0)
        return 2;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
