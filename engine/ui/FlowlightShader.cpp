#include "engine/ui/FlowlightShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// A vertex while the band is cut out of a triangle: screen position, place in the sprite
// (s across, t up, 0..1), place across the band (d) and the vertex's own alpha.
struct BandPoint {
  float x, y, u, v, s, t, d, a;
};

BandPoint mix(const BandPoint& p, const BandPoint& q, float f) {
  auto m = [f](float a, float b) { return a + (b - a) * f; };
  return {m(p.x, q.x), m(p.y, q.y), m(p.u, q.u), m(p.v, q.v),
          m(p.s, q.s), m(p.t, q.t), m(p.d, q.d), m(p.a, q.a)};
}

// Keeps the part of a convex polygon where d >= limit (keepAbove) or d <= limit.
void clip(const std::vector<BandPoint>& in, std::vector<BandPoint>& out, float limit,
          bool keepAbove) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const BandPoint& p = in[i];
    const BandPoint& q = in[(i + 1) % n];
    const bool pIn = keepAbove ? p.d >= limit : p.d <= limit;
    const bool qIn = keepAbove ? q.d >= limit : q.d <= limit;
    if (pIn) out.push_back(p);
    if (pIn != qIn) out.push_back(mix(p, q, (limit - p.d) / (q.d - p.d)));
  }
}

void flowlightShader(const DrawContext& ctx) {
  const Geometry& g = ctx.geometry;
  if (g.vertices.empty()) return;
  SDL_Texture* picture = g.texture ? g.texture : ctx.system.plainTexture();
  if (picture) {
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(ctx.sdl, picture, g.vertices.data(), static_cast<int>(g.vertices.size()),
                     g.indices.data(), static_cast<int>(g.indices.size()));
  ctx.system.countDraw(picture);

  const Material& m = ctx.material;
  const Color light = m.getColor("_FlowlightColor", Color::clear());
  if (light.a <= 0.0f || (light.r <= 0.0f && light.g <= 0.0f && light.b <= 0.0f)) return;
  const float widthRate = m.getFloat("_WidthRate", 1.0f);
  const float heightRate = m.getFloat("_HeightRate", 1.0f);
  const float xOffset = m.getFloat("_XOffset", 0.0f);
  const float yOffset = m.getFloat("_YOffset", 0.0f);
  if (widthRate <= 0.0f || heightRate <= 0.0f) return;
  const glm::vec4 tiling = m.getVector("_Tiling", {1.0f, 1.0f, 0.0f, 0.0f});
  const float half =
      std::max(0.01f, 0.125f * m.getFloat("_Width", 1.0f) * (tiling.x > 0.0f ? tiling.x : 1.0f));
  const float lean = 6.0f * m.getFloat("_AmScale", 0.05f);
  const float speed = m.getFloat("_MoveSpeed", 2.0f);

  // One sweep from wholly left of the sprite to wholly right of it, then a rest. A screen
  // opens in the rest, 0.15 of a cycle before its first sweep: an added light is a device
  // state of its own, which a GL driver may compile at its first draw (Mesa's llvmpipe took
  // 870 M instructions for it in runs whose shader cache did not hold it, more than the rest
  // of a menu's first frame), and the app has it made just after the first frame
  // (RenderSystem::prepareStates).
  const double cycle = static_cast<double>(speed) * ctx.time * 0.25 + 0.85;
  const float phase = static_cast<float>(cycle - std::floor(cycle)) / 0.6f;
  if (phase >= 1.0f) return;
  const float lo = std::min(0.0f, lean) - half;
  const float hi = 1.0f + std::max(0.0f, lean) + half;
  const float centre = lo + (hi - lo) * phase;

  // The light picture when there is one; otherwise the sprite's own shape, so the glow lights
  // the opaque part of the sprite and not the empty corners of its rectangle.
  SDL_Texture* flowTex = nullptr;
  SDL_Texture* mask = nullptr;
  // The sprite's corners in its texture and the mask's in its own: a built sprite's mask lies
  // beside it in its atlas, so the light is drawn from the texture the sprite was.
  float pu0 = 0.0f, pv0 = 0.0f, pu1 = 1.0f, pv1 = 1.0f;
  float mu0 = 0.0f, mv0 = 0.0f, mu1 = 1.0f, mv1 = 1.0f;
  const std::string flowPath = m.getTexture("_FlowTex");
  if (!flowPath.empty()) {
    flowTex = ctx.system.textures().texture(flowPath);
  } else if (g.texture) {
    TextureCache& textures = ctx.system.textures();
    const TextureCache::Entry* built = textures.findIfThere(m.mainTexture + "#mask");
    const TextureCache::Entry* sprite = built ? textures.find(m.mainTexture) : nullptr;
    if (built && sprite) {
      mask = built->texture;
      pu0 = sprite->u0, pv0 = sprite->v0, pu1 = sprite->u1, pv1 = sprite->v1;
      mu0 = built->u0, mv0 = built->v0, mu1 = built->u1, mv1 = built->v1;
    } else if (Engine* e = Engine::currentOrNull(); e && e->system<UiSystem>()) {
      mask = e->system<UiSystem>()->alphaMask(m.mainTexture);
    }
  }
  const auto toMask = [&](float u, float v) {
    return glm::vec2(mu0 + (u - pu0) / (pu1 - pu0) * (mu1 - mu0),
                     mv0 + (v - pv0) / (pv1 - pv0) * (mv1 - mv0));
  };
  const float repeat = std::clamp(tiling.y, 0.0f, 1.0f);

  static thread_local std::vector<BandPoint> poly, tmp;
  static thread_local std::vector<SDL_Vertex> out;
  static thread_local std::vector<int> indices;
  out.clear();
  indices.clear();
  auto toBand = [&](const SDL_Vertex& v) {
    const float s = (v.tex_coord.x - xOffset) / widthRate;
    const float t = ((1.0f - v.tex_coord.y) - yOffset) / heightRate;
    return BandPoint{v.position.x, v.position.y,      v.tex_coord.x, v.tex_coord.y, s, t,
                     s + lean * t, v.color.a / 255.0f};
  };
  for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const BandPoint tri[3] = {toBand(g.vertices[g.indices[i]]),
                              toBand(g.vertices[g.indices[i + 1]]),
                              toBand(g.vertices[g.indices[i + 2]])};
    // The rising and the falling half of the band, each with a straight ramp of brightness,
    // which vertex colours reproduce exactly.
    for (int side = 0; side < 2; ++side) {
      const float from = side == 0 ? centre - half : centre;
      const float to = side == 0 ? centre : centre + half;
      poly.assign(tri, tri + 3);
      clip(poly, tmp, from, true);
      clip(tmp, poly, to, false);
      if (poly.size() < 3) continue;
      const int base = static_cast<int>(out.size());
      for (const BandPoint& p : poly) {
        const float ramp = side == 0 ? (p.d - from) / half : (to - p.d) / half;
        const Color c{light.r, light.g, light.b, light.a * std::clamp(ramp, 0.0f, 1.0f) * p.a};
        if (mask) {
          const glm::vec2 at = toMask(p.u, p.v);
          out.push_back(makeVertex(p.x, p.y, c, at.x, at.y));
        } else {
          const float u = (p.d - (centre - half)) / (2.0f * half);
          const float v = 1.0f - std::clamp(p.t, 0.0f, 1.0f) * repeat;
          out.push_back(makeVertex(p.x, p.y, c, u, v));
        }
      }
      for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
        indices.push_back(base);
        indices.push_back(base + static_cast<int>(k));
        indices.push_back(base + static_cast<int>(k) + 1);
      }
    }
  }
  if (out.empty()) return;
  SDL_Texture* lightTex = flowTex ? flowTex : mask ? mask : ctx.system.plainTexture();
  if (lightTex) {
    SDL_SetTextureBlendMode(lightTex, SDL_BLENDMODE_ADD);
  } else {
    SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_ADD);
  }
  SDL_RenderGeometry(ctx.sdl, lightTex, out.data(), static_cast<int>(out.size()), indices.data(),
                     static_cast<int>(indices.size()));
  ctx.system.countDraw(lightTex);
  SDL_SetRenderDrawBlendMode(ctx.sdl, SDL_BLENDMODE_BLEND);
}

}  // namespace

void registerUiShaders(RenderSystem& render) {
  render.registerShader("UI/Unlit/Flowlight", flowlightShader);
}

}  // namespace eng
