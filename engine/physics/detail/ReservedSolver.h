#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace kv::physics {

// Bullet's contact solver with its scratch pools sized up front. Left alone they grow to
// exactly what a step needs whenever a step needs more than any before it, so a long run of
// obstacles scrolling into the ship keeps allocating now and then.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
 public:
  ReservedSolver() {
    constexpr int kBodies = 128;
    constexpr int kContacts = 1024;
    constexpr int kJoints = 64;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
    m_tmpSolverNonContactConstraintPool.reserve(kJoints);
    m_tmpConstraintSizesPool.reserve(kJoints);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(2 * kContacts);
    m_orderNonContactConstraintPool.reserve(kJoints);
  }
};

}  // namespace kv::physics
