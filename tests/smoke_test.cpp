/*
 * Proves only that the test build compiles and links with the cleanup chain header included.
 */
#include <gtest/gtest.h>

#include "engine/cleanup_chain.h"

TEST(Smoke, Builds) {
  SUCCEED();
}
