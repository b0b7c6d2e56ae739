/*
 * Gives tweens access to an image's colour and resolves its sprite name to a texture, keeping the
 * result until the name or the library's revision changes.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiCall.h"

namespace kv {

ColorAccess Image::colorAccess() {
  return {[](Component& target, int) { return static_cast<Image&>(target).color; },
          [](Component& target, int, const Color& color) {
            static_cast<Image&>(target).color = color;
          }};
}

const render::Texture* Image::spriteTexture(const SpriteLibrary& library) const {
  if (sprite.empty()) return nullptr;
  if (sprite == resolvedSprite_ && library.revision() == resolvedRevision_) return texture_;
  // A miss is kept as null, so a name still missing after a revision change is looked up again but
  // not logged twice.
  const bool reported = sprite == resolvedSprite_ && !texture_;
  texture_ = library.find(sprite);
  resolvedSprite_ = sprite;
  resolvedRevision_ = library.revision();
  if (!texture_ && !reported) {
    log::error("Image on \"" + uiPathOf(object()) + "\": no sprite named \"" + sprite.str() +
               "\"; drawn without one");
  }
  return texture_;
}

}  // namespace kv
