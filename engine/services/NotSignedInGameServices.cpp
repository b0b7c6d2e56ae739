/*
 * Answers a score report with false before returning and keeps nothing.
 */
#include "engine/services/NotSignedInGameServices.h"

namespace kv {

void NotSignedInGameServices::reportScore(const ScoreReport& /*report*/, ReportDone done) {
  if (done) done(false);
}

}  // namespace kv
