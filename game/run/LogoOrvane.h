#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The studio's splash logo in the launch scene: after a moment it grows to full size and fades
// in from transparent, and its chime plays. The wordmark texts under the logo image fade with
// it, so the logo appears as one piece.
class LogoOrvane : public kv::Behaviour {
  KV_BEHAVIOUR(LogoOrvane)
 public:
  kv::Ref<kv::Image> targetImage;

  static void describe(kv::FieldList& fields) { fields.KV_FIELD(targetImage); }

 private:
  void start() override;
  void setAlpha(float alpha);

  std::vector<kv::Ref<kv::Text>> wordmark_;
};

}  // namespace game
