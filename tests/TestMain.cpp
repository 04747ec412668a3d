// Test entry point: runs from the program's run directory so media/ and levels/ are found.
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (chdir(PALLETTO_RUN_DIR) != 0)
        return 2;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
