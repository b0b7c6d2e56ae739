#pragma once

namespace kv::test {

// Makes SQLite's default file system one that counts the syncs it asks for and, once armed,
// kills the process (SIGKILL, no clean-up) as the chosen one begins: the crash a player's game
// suffers when it is stopped at the worst moment. Meant for a child process that a test forks;
// connections opened before install() are not counted.
class KillAtSync {
 public:
  static void install();
  // The `nth` sync from now on kills the process; 0 disarms.
  static void arm(int nth);
  // Syncs counted since the last arm().
  static int syncsSinceArmed();
};

}  // namespace kv::test
