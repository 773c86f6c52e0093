// The main of every test program: the tests, or a worker of
// child_process.h when started as one.
#include "data/testing/child_process.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (auto code = ludramek::test_support::runWorkerIfAsked(argc, argv)) return *code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
