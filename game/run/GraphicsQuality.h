#pragma once

namespace kv {
class World;
}

namespace game {

// Whether the stored "GraphicsSetting" asks for the high-quality look (camera glow, glowing
// shots); 1, the default, does.
bool highQualityGraphics();

// Switches the glow of the scene object "Camera" on or off to match the stored setting.
void applyGraphicsQuality(const kv::World& world);

}  // namespace game
