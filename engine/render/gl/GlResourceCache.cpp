/*
 * Keeps GPU copies of meshes and textures, looked up by id and refreshed when the object's
 * revision differs from the one uploaded. Each lookup stamps the entry with the current frame;
 * endFrame() advances that frame number and now and then drops entries whose stamp is too old. New
 * entries start at revision 0, so the first upload relies on real objects having a nonzero
 * revision. Everything here, the destructor included, needs the GL context current.
 */
#include "engine/render/gl/GlResourceCache.h"

#include <vector>

#include "engine/render/gl/GlFunctions.h"

namespace kv::render {
namespace {

// Resources unused for this many frames (10 s at 60 fps) give their GPU memory back.
constexpr uint64_t kEvictAfterFrames = 600;

// Fills a buffer object, reusing its storage when the size has not changed.
void fillBuffer(unsigned target, std::size_t& storedBytes, const void* data, std::size_t bytes) {
  // The buffer must already be bound to target. storedBytes starts at 0, so the first upload with
  // any data takes the other path, which allocates.
  if (bytes == storedBytes) {
    gl.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    return;
  }
  gl.BufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  storedBytes = bytes;
}

void upload(GlTexture& out, const Texture& texture) {
  if (!out.name) gl.GenTextures(1, &out.name);
  gl.BindTexture(GL_TEXTURE_2D, out.name);
  // Rows are tightly packed, while GL assumes by default that each starts on a multiple of 4
  // bytes. A coverage image 5 pixels wide would otherwise be read as 8 bytes per row and come out
  // skewed.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture.format() == TextureFormat::Coverage) {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width(), texture.height(), 0, GL_RED,
                  GL_UNSIGNED_BYTE, texture.pixels().data());
    // Shaders read it as any other texture: white, with the coverage as alpha.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  } else {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, texture.pixels().data());
  }
  const bool linear = texture.filter() == TextureFilter::Linear;
  const GLint wrap = texture.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  // Repeating linear textures (the ground) are seen at a slant and minified: mipmaps keep them
  // from shimmering. Clamped ones (font, particles, interface) stay sharp at their own level.
  if (linear && texture.wrap() == TextureWrap::Repeat) {
    // Has to follow the TexImage2D above, as the smaller levels are made from level 0; each new
    // upload therefore makes them again.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  }
  out.revision = texture.revision();
}

}  // namespace

GlResourceCache::~GlResourceCache() {
  for (auto& [id, mesh] : meshes_) release(mesh);
  for (auto& [id, texture] : textures_) gl.DeleteTextures(1, &texture.name);
}

// The names in the entry are not zeroed, so the entry must be dropped straight after, as
// endFrame() and the destructor do.
void GlResourceCache::release(const GlMesh& mesh) {
  gl.DeleteVertexArrays(1, &mesh.vertexArray);
  gl.DeleteBuffers(1, &mesh.vertexBuffer);
  gl.DeleteBuffers(1, &mesh.indexBuffer);
}

void GlResourceCache::uploadMesh(GlMesh& out, const Mesh& mesh) {
  const MeshData& data = mesh.data();
  // Clearing keeps the capacity, so meshes uploaded again every frame soon stop allocating.
  interleaved_.clear();
  // The count comes from the positions alone: normals and uvs must be at least as long.
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const glm::vec3& p = data.positions[i];
    const glm::vec3& n = data.normals[i];
    const glm::vec2& t = data.uvs[i];
    interleaved_.insert(interleaved_.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  // The attribute layout is set up once per vertex array. It refers to the buffer by name, and
  // later uploads refill the same buffer, so it stays valid even when the size changes.
  const bool fresh = !out.vertexArray;
  if (fresh) {
    gl.GenVertexArrays(1, &out.vertexArray);
    gl.GenBuffers(1, &out.vertexBuffer);
    gl.GenBuffers(1, &out.indexBuffer);
  }
  gl.BindVertexArray(out.vertexArray);
  gl.BindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
  fillBuffer(GL_ARRAY_BUFFER, out.vertexBytes, interleaved_.data(),
             interleaved_.size() * sizeof(float));
  if (fresh) {
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
    constexpr GLsizei stride = 8 * sizeof(float);
    for (unsigned attribute = 0; attribute < 3; ++attribute) {
      gl.EnableVertexAttribArray(attribute);
    }
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(3 * sizeof(float)));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(6 * sizeof(float)));
  }
  // The index buffer binding is recorded in the vertex array, so this has to happen while that
  // array is bound.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
  fillBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBytes, data.indices.data(),
             data.indices.size() * sizeof(uint32_t));
  // Unbound so that index buffers bound by later code do not replace the one recorded in this
  // mesh.
  gl.BindVertexArray(0);
  out.revision = mesh.revision();
}

const GlMesh& GlResourceCache::mesh(const Mesh& mesh) {
  // A first lookup creates a zeroed entry. References into an unordered_map survive later
  // insertions, so the result holds until endFrame() evicts the entry.
  GlMesh& entry = meshes_[mesh.id()];
  if (entry.revision != mesh.revision()) uploadMesh(entry, mesh);
  entry.lastUsedFrame = frame_;
  return entry;
}

unsigned GlResourceCache::texture(const Texture& texture) {
  GlTexture& entry = textures_[texture.id()];
  if (entry.revision != texture.revision()) upload(entry, texture);
  entry.lastUsedFrame = frame_;
  return entry.name;
}

void GlResourceCache::endFrame() {
  ++frame_;
  // Stale entries are looked for only every 64th frame, so one may outlive the limit a little.
  // Last used in frame 10, it is 566 frames old at the sweep of frame 576 and stays; at frame 640
  // it is 630 old and goes.
  if (frame_ % 64 != 0) return;
  std::erase_if(meshes_, [&](auto& entry) {
    if (frame_ - entry.second.lastUsedFrame < kEvictAfterFrames) return false;
    release(entry.second);
    return true;
  });
  std::erase_if(textures_, [&](auto& entry) {
    if (frame_ - entry.second.lastUsedFrame < kEvictAfterFrames) return false;
    gl.DeleteTextures(1, &entry.second.name);
    return true;
  });
}

}  // namespace kv::render
