/*
 * Hands out textures by name, getting the built-in ones when first asked for and keeping them in
 * the same map as those the game adds. An added texture therefore stands in for a built-in of the
 * same name, and once it is removed the next find() brings the built-in back. The revision counts
 * changes made through add() and remove() only.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureGenerators.h"

namespace kv {
namespace {

// Rounded sprites are 64 pixels with a 28-pixel radius, so that a sliced image's corner (a
// quarter of the sprite) holds the whole curve.
constexpr int kRoundedSize = 64;
constexpr float kRoundedRadius = 28.0f;

std::shared_ptr<const render::Texture> generated(Name name) {
  if (name == Name("white")) return render::textures::white();
  if (name == Name("softDot")) return render::textures::softDot(64);
  if (name == Name("star")) return render::textures::star(64);
  if (name == Name("banner")) return render::textures::banner(256, 64);
  if (name == Name("disc")) return render::textures::disc(64);
  if (name == Name("edgeGlow")) return render::textures::edgeGlow(128, 0.2f);
  if (name == Name("rounded")) {
    return render::textures::roundedRect(kRoundedSize, kRoundedRadius, 0.0f);
  }
  if (name == Name("roundedShaded")) {
    return render::textures::roundedRect(kRoundedSize, kRoundedRadius, 0.35f);
  }
  if (name == Name("hand")) return render::textures::hand(128);
  if (name == Name("mouse")) return render::textures::mouse(128);
  if (name == Name("mouseButton")) return render::textures::mouseButton(128);
  if (name == Name("roundedRing")) {
    return render::textures::roundedRing(kRoundedSize, kRoundedRadius, 5.0f);
  }
  return nullptr;
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

const render::Texture* SpriteLibrary::find(Name name) const {
  if (auto found = textures_.find(name); found != textures_.end()) return found->second.get();
  std::shared_ptr<const render::Texture> made = generated(name);
  // A miss is not stored, so every lookup of an unknown name goes through generated() again.
  if (!made) return nullptr;
  // Filling the cache leaves the revision alone, since no texture handed out earlier is replaced.
  return textures_.emplace(name, std::move(made)).first->second.get();
}

void SpriteLibrary::add(Name name, std::shared_ptr<const render::Texture> texture) {
  // A null texture means removal, so the map holds no null entries.
  if (!texture) return remove(name);
  textures_[name] = std::move(texture);
  ++revision_;
}

void SpriteLibrary::remove(Name name) {
  if (textures_.erase(name) > 0) ++revision_;
}

}  // namespace kv
