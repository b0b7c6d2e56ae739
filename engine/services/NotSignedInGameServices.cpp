#include "engine/services/NotSignedInGameServices.h"

namespace kv {

void NotSignedInGameServices::reportScore(std::int64_t /*value*/,
                                          std::string_view /*leaderboardId*/, ReportDone done) {
  if (done) done(false);
}

void NotSignedInGameServices::authenticate(SignInDone done) {
  if (done) done(false);
}

}  // namespace kv
