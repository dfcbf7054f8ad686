/*
 * Building an engine alone must make the static Exists report true.
 */
#include <gtest/gtest.h>
#include "engine/core/Component.h"
TEST(Smoke, Builds) { engine::Engine e; EXPECT_TRUE(engine::Engine::Exists()); }
