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

}  // namespace

void UiGeometry::build(const RenderFrame& frame, RenderStats& stats, DynamicGeometry& out,
                       int fromOrder, int belowOrder) {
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

void UiGeometry::addSliced(const UiItem& item, DynamicGeometry& out) {
  // The corners keep their size and the sprite's four quarters; the edges and the middle
  // stretch the sprite's centre lines, so a disc sprite gives a rounded rectangle of any size.
  const float border = std::min({item.sliceBorder, item.rect.z * 0.5f, item.rect.w * 0.5f});
  const float xs[4] = {item.rect.x, item.rect.x + border, item.rect.x + item.rect.z - border,
                       item.rect.x + item.rect.z};
  const float ys[4] = {item.rect.y, item.rect.y + border, item.rect.y + item.rect.w - border,
                       item.rect.y + item.rect.w};
  const float us[4] = {item.uvRect.x, item.uvRect.x + item.uvRect.z * 0.5f,
                       item.uvRect.x + item.uvRect.z * 0.5f, item.uvRect.x + item.uvRect.z};
  const float vs[4] = {item.uvRect.y, item.uvRect.y + item.uvRect.w * 0.5f,
                       item.uvRect.y + item.uvRect.w * 0.5f, item.uvRect.y + item.uvRect.w};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      const glm::vec3 corners[4] = {{xs[column], ys[row], 0},
                                    {xs[column + 1], ys[row], 0},
                                    {xs[column + 1], ys[row + 1], 0},
                                    {xs[column], ys[row + 1], 0}};
      const glm::vec2 uvs[4] = {{us[column], vs[row]},
                                {us[column + 1], vs[row]},
                                {us[column + 1], vs[row + 1]},
                                {us[column], vs[row + 1]}};
      out.quad(corners, uvs, item.colour, item.texture, BlendMode::Alpha);
    }
  }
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
  out.quad(corners, uvs, item.colour, item.texture, BlendMode::Alpha);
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
  out.convexPolygon(polygon_, item.texture, BlendMode::Alpha);
}

void UiGeometry::addText(const RenderFrame& frame, const UiItem& item, RenderStats& stats,
                         DynamicGeometry& out) {
  const int h = static_cast<int>(item.anchor) % 3;
  const int v = static_cast<int>(item.anchor) / 3;
  const glm::vec2 origin{item.rect.x + item.rect.z * 0.5f * static_cast<float>(h),
                         item.rect.y + item.rect.w * (1.0f - 0.5f * static_cast<float>(v))};
  glyphs_.clear();
  layout_.layout(frame.chars(item.firstChar, item.charCount), item.fontSize, item.anchor,
                 item.alignment, glyphs_);
  for (const GlyphQuad& g : glyphs_) {
    const glm::vec2 lo = origin + g.min;
    const glm::vec2 hi = origin + g.max;
    const glm::vec3 corners[4] = {
        {lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
    out.quad(corners, uvs, item.colour, &font_.atlas(), BlendMode::Alpha);
  }
  stats.glyphs += static_cast<uint32_t>(glyphs_.size());
}

}  // namespace kv::render
