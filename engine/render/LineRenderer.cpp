#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void LineRenderer::setPosition(int index, const glm::vec3& p) {
  if (index < 0) return;
  if (index >= positionCount()) positions.resize(index + 1);
  positions[index] = p;
}

glm::vec3 LineRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[index] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::worldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> out;
  out.reserve(positions.size());
  for (const glm::vec3& p : positions) out.push_back(transform().transformPoint(p));
  return out;
}

glm::vec3 LineRenderer::worldPosition(std::size_t index) const {
  return useWorldSpace ? positions[index] : transform().transformPoint(positions[index]);
}

// The length and the bounds are asked for every tick (the view test): they go point by point
// rather than through a list of the world positions.
float LineRenderer::length() const {
  float total = 0.0f;
  for (std::size_t i = 1; i < positions.size(); ++i) {
    total += glm::distance(worldPosition(i - 1), worldPosition(i));
  }
  return total;
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) return {transform().position(), glm::vec3(0.0f)};
  Bounds b{worldPosition(0), glm::vec3(0.0f)};
  for (std::size_t i = 1; i < positions.size(); ++i) b.encapsulate(worldPosition(i));
  const float pad = std::max(startWidth, endWidth);
  b.size += glm::vec3(pad, pad, 0.0f);
  return b;
}

void LineRenderer::draw(RenderSystem& system, const Camera& camera) {
  const auto pts = worldPositions();
  if (pts.size() < 2) return;
  const float total = length();
  if (total <= 0.0f) return;

  // Distance along the line at each point, and the side offset (half width) at each point,
  // averaged between the segments that meet there.
  const std::size_t n = pts.size();
  std::vector<float> along(n, 0.0f);
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
  auto normalOf = [&](std::size_t a, std::size_t b) {
    glm::vec2 d(pts[b].x - pts[a].x, pts[b].y - pts[a].y);
    const float len = glm::length(d);
    return len > 0.0f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.0f, 1.0f);
  };

  Geometry& g = system.scratchGeometry();
  const std::string& texPath = material.mainTexture;
  const TextureCache::Entry* picture = system.textures().find(texPath);
  g.texture = picture ? picture->texture : nullptr;
  const Color tint = material.color;
  const float su = material.mainTextureScale.x, ou = material.mainTextureOffset.x;
  const float sv = material.mainTextureScale.y, ov = material.mainTextureOffset.y;
  // v runs across the line; a stretched or shifted v is clamped by SDL, as it should be for
  // a beam whose edges fade.
  const float v0 = ov, v1 = ov + sv;

  auto pointAt = [&](float dist, glm::vec2& centre, glm::vec2& side, Color& col) {
    std::size_t seg = 1;
    while (seg < n - 1 && along[seg] < dist) ++seg;
    const float segLen = along[seg] - along[seg - 1];
    const float f = segLen > 0.0f ? (dist - along[seg - 1]) / segLen : 0.0f;
    const glm::vec3 p = pts[seg - 1] + (pts[seg] - pts[seg - 1]) * f;
    centre = {p.x, p.y};
    glm::vec2 nrm = normalOf(seg - 1, seg);
    if (f == 0.0f && seg >= 2) nrm = glm::normalize(nrm + normalOf(seg - 2, seg - 1));
    const float t = dist / total;
    const float w = startWidth + (endWidth - startWidth) * t;
    side = nrm * (w * 0.5f);
    col = Color::lerp(startColor, endColor, t) * tint;
  };

  // Cut points: every position, plus every place where u crosses a whole number.
  std::vector<float> cuts(along.begin(), along.end());
  if (g.texture && su != 0.0f) {
    const float uStart = ou, uEnd = ou + su;
    const float lo = std::min(uStart, uEnd), hi = std::max(uStart, uEnd);
    const float repeats = std::floor(hi) - std::ceil(lo);
    if (repeats < 512.0f) {
      for (float k = std::ceil(lo); k <= hi; k += 1.0f) {
        const float d = (k - uStart) / su * total;
        if (d > 0.0f && d < total) cuts.push_back(d);
      }
    }
  }
  std::sort(cuts.begin(), cuts.end());

  for (std::size_t i = 1; i < cuts.size(); ++i) {
    const float d0 = cuts[i - 1], d1 = cuts[i];
    if (d1 - d0 <= 1e-6f) continue;
    glm::vec2 c0, s0, c1, s1;
    Color k0, k1;
    pointAt(d0, c0, s0, k0);
    pointAt(d1, c1, s1, k1);
    float uA = ou + su * (d0 / total), uB = ou + su * (d1 / total);
    // Both ends of a piece lie within one repeat: map them into [0, 1].
    const float base = std::floor(std::min(uA, uB) + 1e-5f);
    uA -= base;
    uB -= base;
    auto px = [&](glm::vec2 w) { return camera.worldToPixel({w.x, w.y, 0.0f}); };
    const glm::vec2 a = px(c0 + s0), b = px(c1 + s1), c = px(c1 - s1), d = px(c0 - s0);
    // Into the picture's place in its texture (the whole of it, for a strip of its own).
    const float pa = picture ? picture->u(uA) : uA, pb = picture ? picture->u(uB) : uB;
    const float q0 = picture ? picture->v(v0) : v0, q1 = picture ? picture->v(v1) : v1;
    g.addQuad(makeVertex(a.x, a.y, k0, pa, q0), makeVertex(b.x, b.y, k1, pb, q0),
              makeVertex(c.x, c.y, k1, pb, q1), makeVertex(d.x, d.y, k0, pa, q1));
  }
  system.submit(this, material, g, Color::black());
}

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
  t.base<Renderer>()
      .field("positions", &LineRenderer::positions)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor);
}

}  // namespace eng
