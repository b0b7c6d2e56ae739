#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kv::render {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Angle of each fill origin (bottom, right, top, left) seen from the rect's centre.
float originAngle(int origin) {
  constexpr std::array<float, 4> angles = {-0.25f * kTau, 0.0f, 0.25f * kTau, 0.5f * kTau};
  return angles[static_cast<size_t>(std::clamp(origin, 0, 3))];
}

float wrapAngle(float a) {
  a = std::fmod(a, kTau);
  return a < 0.0f ? a + kTau : a;
}

// Distances scale up without blurring, so titles drawn large need no bigger bake than the
// regular face's; baking is the costly part of loading a face.
constexpr float kBoldBakedHeight = 48.0f;

// An untextured, unfilled rect over all of `size`: one colour over the whole window.
bool isPlainColourOver(const UiItem& item, glm::vec2 size) {
  return item.kind == UiItem::Kind::Rect && !item.texture && item.fill == FillMethod::None &&
         item.rect.x <= 0.0f && item.rect.y <= 0.0f && item.rect.x + item.rect.z >= size.x &&
         item.rect.y + item.rect.w >= size.y;
}

// The fill, outline and shadow of a text drawn `size` pixels high in `font`, as distances in
// the font's atlas.
GlyphLook lookOf(const UiItem& item, const Font& font, float size) {
  const TextStyle& style = item.text;
  const float texelsPerPixel = font.bakedHeight() / size;
  GlyphLook look;
  look.fill = item.colour;
  look.fillEdge = Font::kEdgeValue;
  look.outlineEdge = Font::kEdgeValue;
  look.valuePerUv = font.valuePerUv();
  // The shadow and the outline fade with the text.
  const float fade = item.colour.a;
  if (style.outlineWidth > 0.0f) {
    look.outline = {glm::vec3(style.outlineColour), style.outlineColour.a * fade};
    // The atlas holds distances out to its padding; a pixel short of it leaves the outline's
    // edge room to be smoothed.
    const float reach = std::min(style.outlineWidth * texelsPerPixel, font.padding() - 1.0f);
    look.outlineEdge -= reach * font.valuePerPixel();
  }
  look.shadow = {glm::vec3(style.shadowColour), style.shadowColour.a * fade};
  const glm::vec2 atlasSize{static_cast<float>(font.atlas().width()),
                            static_cast<float>(font.atlas().height())};
  look.shadowShift = style.shadowOffset * texelsPerPixel / atlasSize;
  return look;
}

// A plain colour at full opacity replaces what is under it: drawn without blending, the
// pixels under it are written without being read back and mixed. Textured items keep
// blending, for their texture's own alpha.
BlendMode blendFor(const UiItem& item) {
  return !item.texture && item.colour.a >= 1.0f ? BlendMode::Opaque : BlendMode::Alpha;
}

}  // namespace

std::optional<uint32_t> UiGeometry::firstWindowTint(const RenderFrame& frame, glm::vec2 size) {
  if (frame.ui.empty()) return std::nullopt;
  // First in the order build() draws in: the lowest sorting order, the earliest among equals.
  uint32_t first = 0;
  for (uint32_t i = 1; i < frame.ui.size(); ++i) {
    if (frame.ui[i].sortingOrder < frame.ui[first].sortingOrder) first = i;
  }
  if (!isPlainColourOver(frame.ui[first], size)) return std::nullopt;
  return first;
}

std::optional<int> UiGeometry::windowCoverOrder(const RenderFrame& frame, glm::vec2 size) {
  std::optional<int> order;
  for (const UiItem& item : frame.ui) {
    if (isPlainColourOver(item, size) && item.colour.a >= 1.0f &&
        (!order || item.sortingOrder > *order)) {
      order = item.sortingOrder;
    }
  }
  return order;
}

void UiGeometry::build(const RenderFrame& frame, RenderStats& stats, DynamicGeometry& out,
                       int fromOrder, int belowOrder, std::optional<uint32_t> leaveOut) {
  order_.clear();
  for (uint32_t i = 0; i < frame.ui.size(); ++i) {
    const int order = frame.ui[i].sortingOrder;
    if (order >= fromOrder && order < belowOrder) order_.push_back(i);
  }
  // The index tie-break keeps insertion order among equal sorting orders without the scratch
  // buffer std::stable_sort would allocate every frame.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const int oa = frame.ui[a].sortingOrder;
    const int ob = frame.ui[b].sortingOrder;
    return oa != ob ? oa < ob : a < b;
  });
  for (uint32_t index : order_) {
    if (index == leaveOut) continue;
    const UiItem& item = frame.ui[index];
    if (item.kind == UiItem::Kind::Text) {
      addText(frame, item, stats, out);
    } else if (item.fill == FillMethod::Radial) {
      addRadial(item, out);
    } else if (item.fill == FillMethod::None && item.sliceBorder > 0.0f) {
      addSliced(item, out);
    } else {
      addRect(item, out);
    }
  }
  stats.uiItems += static_cast<uint32_t>(order_.size());
}

void UiGeometry::addRect(const UiItem& item, DynamicGeometry& out) {
  glm::vec2 lo{item.rect.x, item.rect.y};
  glm::vec2 hi = lo + glm::vec2{item.rect.z, item.rect.w};
  glm::vec2 uvLo{item.uvRect.x, item.uvRect.y};
  glm::vec2 uvHi = uvLo + glm::vec2{item.uvRect.z, item.uvRect.w};
  if (item.fill != FillMethod::None) {
    const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // Keep the part starting from the origin side: the image and its uvs are cut together, so
    // the visible part is not squeezed.
    const int axis = item.fill == FillMethod::Horizontal ? 0 : 1;
    if (item.fillOrigin == 0) {
      hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * amount;
      uvHi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * amount;
    } else {
      lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * amount;
      uvLo[axis] = uvHi[axis] - (uvHi[axis] - uvLo[axis]) * amount;
    }
  }
  const glm::vec3 corners[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
  const glm::vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
  out.quad(corners, uvs, item.colour, item.texture, blendFor(item));
}

void UiGeometry::addSliced(const UiItem& item, DynamicGeometry& out) {
  // Corners never overlap: on a rect smaller than two borders they shrink to fit.
  const float border = std::min({item.sliceBorder, item.rect.z * 0.5f, item.rect.w * 0.5f});
  const float inset = std::clamp(item.sliceUv, 0.0f, 0.5f);
  const float xs[4] = {item.rect.x, item.rect.x + border, item.rect.x + item.rect.z - border,
                       item.rect.x + item.rect.z};
  const float ys[4] = {item.rect.y, item.rect.y + border, item.rect.y + item.rect.w - border,
                       item.rect.y + item.rect.w};
  const float us[4] = {item.uvRect.x, item.uvRect.x + item.uvRect.z * inset,
                       item.uvRect.x + item.uvRect.z * (1.0f - inset),
                       item.uvRect.x + item.uvRect.z};
  const float vs[4] = {item.uvRect.y, item.uvRect.y + item.uvRect.w * inset,
                       item.uvRect.y + item.uvRect.w * (1.0f - inset),
                       item.uvRect.y + item.uvRect.w};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const float x0 = xs[column], x1 = xs[column + 1];
      const float y0 = ys[row], y1 = ys[row + 1];
      if (x1 <= x0 || y1 <= y0) continue;
      const glm::vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
      const float u0 = us[column], u1 = us[column + 1];
      const float v0 = vs[row], v1 = vs[row + 1];
      const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      out.quad(corners, uvs, item.colour, item.texture, blendFor(item));
    }
  }
}

void UiGeometry::addRadial(const UiItem& item, DynamicGeometry& out) {
  const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const glm::vec2 half{item.rect.z * 0.5f, item.rect.w * 0.5f};
  const glm::vec2 centre = glm::vec2{item.rect.x, item.rect.y} + half;
  const float direction = item.fillClockwise ? -1.0f : 1.0f;
  const float start = originAngle(item.fillOrigin);
  const float sweep = amount * kTau;

  auto vertexAt = [&](const glm::vec2& p) {
    const glm::vec2 t = (p - (centre - half)) / glm::max(half * 2.0f, glm::vec2(1e-6f));
    const glm::vec2 uv{item.uvRect.x + t.x * item.uvRect.z, item.uvRect.y + t.y * item.uvRect.w};
    return DynamicVertex{{p, 0.0f}, uv, item.colour};
  };
  // Where the ray from the centre at `angle` leaves the rect.
  auto rimAt = [&](float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    const float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return centre + d * std::min(sx, sy);
  };

  // Corners passed by the sweep, in sweep order: the fan centre -> start rim -> corners -> end
  // rim covers exactly the filled wedge of the rect.
  std::array<std::pair<float, glm::vec2>, 4> corners;
  const glm::vec2 offsets[4] = {
      {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
  for (size_t i = 0; i < 4; ++i) {
    const float angle = std::atan2(offsets[i].y, offsets[i].x);
    corners[i] = {wrapAngle((angle - start) * direction), centre + offsets[i]};
  }
  std::sort(corners.begin(), corners.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });

  polygon_.clear();
  polygon_.push_back(vertexAt(centre));
  polygon_.push_back(vertexAt(rimAt(start)));
  for (const auto& [along, corner] : corners) {
    if (along > 0.0f && along < sweep) polygon_.push_back(vertexAt(corner));
  }
  polygon_.push_back(vertexAt(rimAt(start + direction * sweep)));
  // The fan is convex around its centre for any sweep up to a full turn, since every rim point
  // is seen from the centre in sweep order.
  out.convexPolygon(polygon_, item.texture, blendFor(item));
}

const Font& UiGeometry::fontFor(FontWeight weight) {
  if (weight == FontWeight::Bold && !boldTried_) {
    boldTried_ = true;
    bold_ = Font::load(Font::kBoldPath, kBoldBakedHeight, atlases_);
    if (bold_) boldLayout_ = std::make_unique<TextLayout>(*bold_);
  }
  return weight == FontWeight::Bold && bold_ ? *bold_ : font_;
}

const TextLayout& UiGeometry::layoutFor(FontWeight weight) {
  fontFor(weight);
  return weight == FontWeight::Bold && boldLayout_ ? *boldLayout_ : layout_;
}

void UiGeometry::addText(const RenderFrame& frame, const UiItem& item, RenderStats& stats,
                         DynamicGeometry& out) {
  const TextStyle& style = item.text;
  const std::string_view text = frame.chars(item.firstChar, item.charCount);
  const Font& font = fontFor(style.weight);
  const TextLayout& layout = layoutFor(style.weight);
  float size = style.size;
  if (style.shrinkToFit && size > 0.0f) {
    const float width = layout.measure(text, size).x + 2.0f * style.outlineWidth;
    if (width > item.rect.z && width > 0.0f) size *= std::max(item.rect.z, 0.0f) / width;
  }
  const int h = static_cast<int>(style.anchor) % 3;
  const int v = static_cast<int>(style.anchor) / 3;
  const glm::vec2 origin{item.rect.x + item.rect.z * 0.5f * static_cast<float>(h),
                         item.rect.y + item.rect.w * (1.0f - 0.5f * static_cast<float>(v))};
  if (!(size > 0.0f)) return;
  glyphs_.clear();
  layout.layout(text, size, style.anchor, style.alignment, glyphs_);
  const GlyphLook look = lookOf(item, font, size);
  for (const GlyphQuad& g : glyphs_) {
    const glm::vec2 lo = origin + g.min;
    const glm::vec2 hi = origin + g.max;
    const glm::vec3 corners[4] = {
        {lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
    out.glyph(corners, uvs, look, font.atlas());
  }
  stats.glyphs += static_cast<uint32_t>(glyphs_.size());
}

}  // namespace kv::render
