#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Name.h"

namespace kv {

namespace render {
class Texture;
}

// The textures interface images name as sprites. The generated ones are made on first use:
// "white", "softDot" (a glow), "star" (a sparkle), "disc", "banner" (announcements), "edgeGlow"
// (the screen's edges lit, for full-screen flashes), and for sliced
// images "rounded" (flat), "roundedShaded" (lit from above: buttons) and "roundedRing" (an
// outline); the game adds its own (a captured screenshot, say) under a name of its choosing.
// Replacing or removing a name bumps the revision, so images look their sprite up again instead of
// keeping a texture that is gone.
class SpriteLibrary {
 public:
  SpriteLibrary();
  ~SpriteLibrary();

  const render::Texture* find(Name name) const;
  void add(Name name, std::shared_ptr<const render::Texture> texture);
  void remove(Name name);
  unsigned revision() const { return revision_; }

 private:
  mutable std::unordered_map<Name, std::shared_ptr<const render::Texture>> textures_;
  unsigned revision_ = 1;
};

}  // namespace kv
