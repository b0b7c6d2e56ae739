#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

// Holds the connectivity probe in the launch scene: the same blocking GET of at most 5 s as
// StoreInit's, empty text meaning offline.
class Network : public kv::Behaviour {
  KV_BEHAVIOUR(Network)
 public:
  static void describe(kv::FieldList& /*fields*/) {}
  static std::string GetHtmlFromUri(const std::string& address);
};

}  // namespace game
