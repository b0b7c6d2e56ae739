#pragma once

// Shader bodies in the subset of GLSL shared by 3.30 core and ES 3.00 (GlProgram adds the
// version line).
namespace kv::render::shaders {

// Instanced, flat-lit meshes: one directional light plus ambient, emission added after.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Unlit CPU-built geometry: vertex colour times texture.
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;
// Text from a font's distance atlas: a glyph's fill, outline and soft shadow in one pass.
extern const char* const kGlyphVertex;
extern const char* const kGlyphFragment;
// Full-screen triangle for the glow passes and the composite.
extern const char* const kFullscreenVertex;
// Glow: the bright parts at a quarter of the scene's size, blurred one way at a time.
extern const char* const kBrightPassFragment;
extern const char* const kBlurFragment;
// The blurred glow added onto a target (blended).
extern const char* const kGlowAddFragment;
// The scene put on the screen with the glow added, in one pass.
extern const char* const kCompositeFragment;

}  // namespace kv::render::shaders
