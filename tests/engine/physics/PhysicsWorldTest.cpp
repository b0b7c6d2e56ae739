/*
 * Builds an empty physics world and steps it once; with no assertions, it fails only on a crash or
 * exception.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

TEST(PhysicsWorld, Builds) {
  kv::PhysicsWorld world;
  world.step(0.02f);
}
