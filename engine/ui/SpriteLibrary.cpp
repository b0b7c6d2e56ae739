#include "engine/ui/SpriteLibrary.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureGenerators.h"

namespace kv {
namespace {

std::shared_ptr<const render::Texture> generated(Name name) {
  if (name == Name("white")) return render::textures::white();
  if (name == Name("softDot")) return render::textures::softDot(64);
  if (name == Name("star")) return render::textures::star(64);
  if (name == Name("banner")) return render::textures::banner(256, 64);
  return nullptr;
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

const render::Texture* SpriteLibrary::find(Name name) const {
  if (auto found = textures_.find(name); found != textures_.end()) return found->second.get();
  std::shared_ptr<const render::Texture> made = generated(name);
  if (!made) return nullptr;
  return textures_.emplace(name, std::move(made)).first->second.get();
}

void SpriteLibrary::add(Name name, std::shared_ptr<const render::Texture> texture) {
  if (!texture) return remove(name);
  textures_[name] = std::move(texture);
  ++revision_;
}

void SpriteLibrary::remove(Name name) {
  if (textures_.erase(name) > 0) ++revision_;
}

}  // namespace kv
