/*
 * Keeps unsent scores as one row per leaderboard in the pending_scores table and hands them back
 * for sending. A report goes in when it cannot be sent yet, the whole list is read back later, and
 * a row goes once its score is sent. Database errors are logged and stop here, so callers carry on
 * without the queue.
 */
#include "engine/services/PendingScores.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"
#include "engine/storage/DatabaseError.h"
#include "engine/storage/Statement.h"

namespace kv {

void PendingScores::keep(const ScoreReport& report) {
  try {
    // With 900 stored, a report of 700 or another 900 changes nothing, while 1200 replaces value
    // and seconds together.
    database_
        .prepare(
            "INSERT INTO pending_scores (board, value, seconds) VALUES (?1, ?2, ?3)"
            " ON CONFLICT(board) DO UPDATE SET value = excluded.value, seconds = excluded.seconds"
            " WHERE excluded.value > pending_scores.value")
        .bindText(1, report.leaderboardId)
        .bindInt(2, report.value)
        .bindDouble(3, report.seconds)
        .run();
  } catch (const DatabaseError& e) {
    log::error("A score for " + report.leaderboardId + " could not be kept for later: " + e.what());
  }
}

std::vector<ScoreReport> PendingScores::all() {
  std::vector<ScoreReport> reports;
  try {
    Statement rows =
        database_.prepare("SELECT board, value, seconds FROM pending_scores ORDER BY board");
    while (rows.step()) {
      reports.push_back({rows.columnInt(1), rows.columnText(0), rows.columnDouble(2)});
    }
  } catch (const DatabaseError& e) {
    log::error(std::string("Scores kept for later cannot be read: ") + e.what());
  }
  // After a failure this holds the rows read before it, possibly none.
  return reports;
}

void PendingScores::sent(const ScoreReport& report) {
  try {
    // If 900 was sent while 1200 was being kept, the row stays for the next attempt.
    database_.prepare("DELETE FROM pending_scores WHERE board = ?1 AND value <= ?2")
        .bindText(1, report.leaderboardId)
        .bindInt(2, report.value)
        .run();
  } catch (const DatabaseError& e) {
    log::error("A sent score for " + report.leaderboardId + " stays kept: " + e.what());
  }
}

}  // namespace kv
