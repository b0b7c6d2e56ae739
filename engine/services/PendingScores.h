#pragma once

#include <vector>

#include "engine/services/GameServices.h"

namespace kv {

class Database;

// Score reports made while the player was not signed in, kept in the player's database until a
// launch that signs in sends them. A board keeps only its best such value (with the seconds it
// was earned over): the service keeps only the best anyway, so the queue never grows past one
// row per board however long the player stays offline. They live in the player database's
// "pending_scores" table, which its schema creates.
class PendingScores {
 public:
  explicit PendingScores(Database& database) : database_(database) {}

  void keep(const ScoreReport& report);
  std::vector<ScoreReport> all();
  // Forgets the report once sent, unless a better one was kept meanwhile.
  void sent(const ScoreReport& report);

 private:
  Database& database_;
};

}  // namespace kv
