#pragma once

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/ShelfPacker.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Engine;
class RenderSystem;
class Canvas;
class Graphic;
class Button;
class Text;
class GameObject;
class Transform;

// Lays out, draws and hit-tests the screen-space canvases, and turns touches into button
// presses. Reach it with engine().system<UiSystem>().
//
// Each tick: in Phase::Input (after the Input system) the canvases are laid out and every touch
// is run against the widgets, so buttons are pressed and clicked before game components update
// and isPointerOverUi answers for a touch in the very tick it began. In Phase::Late the layout
// runs again, after tweens and animators moved things. Drawing is a render overlay after the
// world.
class UiSystem : public System {
 public:
  // The render overlay order of the canvases (world effects drawn later than this go on top).
  static constexpr int kOverlayOrder = 100;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void step(Phase phase) override;
  Phases phases() const override { return phaseBit(Phase::Input) | phaseBit(Phase::Late); }
  void sceneChanged() override;

  // Screen size in pixels: the renderer's, else the input's.
  glm::vec2 screenSize() const;
  // Lays out every canvas for the current screen.
  void layout();
  // Draws every canvas; the render system calls it as an overlay.
  void draw(RenderSystem& render);

  // ---- touches ----
  // Whether the touch with this finger id (as Input lists it this tick) is over a widget that
  // catches touches. -1 asks about the mouse pointer. A finger that is not down answers false.
  bool isPointerOverUi(int fingerId = -1);
  // The topmost widget catching touches at a screen point (pixels, origin top left), or null.
  Graphic* raycast(glm::vec2 screenPoint);
  // The button a touch at that point would press, or null.
  Button* buttonAt(glm::vec2 screenPoint);
  // Keeps `area` (screen pixels, origin top left, as touches) over the UI for `seconds` of game
  // time, as if a widget still stood there: a control that goes away by itself may be on its
  // way under a finger, and that finger's touch must not land on the playfield instead. It
  // presses nothing. Forgotten at a scene change.
  void holdTouches(const UiRectArea& area, double seconds);

  // ---- world and canvas ----
  // The main camera's screen point (pixels, y up) of a world point: a widget given this as its
  // world position is drawn over the point.
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  // Moves a widget so that its pivot is over a world point.
  void placeOverWorldPoint(Transform& widget, const glm::vec3& world) const;

  // ---- text ----
  // Glyphs lie on a page shared by many texts when they fit one, so that texts drawn one after
  // another go out in one draw; `fillUv` and `outlineUv` (u0, v0, u1, v1) say where.
  struct TextTexture {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    glm::ivec2 fillSize{0};
    glm::ivec2 outlineSize{0};
    glm::vec4 fillUv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 outlineUv{0.0f, 0.0f, 1.0f, 1.0f};
    int outlinePx = 0;
    int pixelSize = 0;  // the size the glyphs were rendered at
    // The page and place of each (page -1: a texture of its own).
    int fillPage = -1, outlinePage = -1;
    ShelfPacker::Rect fillPlace, outlinePlace;
  };
  // The rendered glyphs of a Text at `pixelSize`, made again only when something that shapes them
  // changed. Null when there is nothing to draw or no font.
  const TextTexture* textTexture(const Text& text, int pixelSize, int wrapPx, int outlinePx);
  // The same, shrunk to a box of `boxPx` pixels: the largest size from `maxPx` down to `minPx` at
  // which the lines, outline included, fit the box, broken between words (when the text wraps)
  // and never inside one. At `minPx` the text is drawn even if it still does not fit.
  const TextTexture* fittedTextTexture(const Text& text, int maxPx, int minPx, glm::ivec2 boxPx,
                                       int outlinePx);
  void releaseText(ObjectId text);
  // How many times glyphs were rendered into textures so far (for tests and benchmarks).
  int textRenders() const { return textRenders_; }
  // Pages of glyphs made so far, and glyphs on them now (for tests).
  int glyphPages() const { return static_cast<int>(pages_.size()); }
  int glyphsOnPages() const;
  // A picture's shape: white where it is opaque, with its alpha, for light drawn over it alone.
  // Null when the picture is not there or no renderer is open.
  SDL_Texture* alphaMask(const std::string& spritePath);
  // Reads a font's file and opens the font that measures texts, ahead of any text that needs
  // them: a scene's preload does it, so drawing reads nothing from disk.
  void preloadFont(const std::string& resourcePath);
  // A font at a pixel size, cached; null (logged once) when the file is not found.
  TTF_Font* font(const std::string& resourcePath, int pixelSize, int outlinePx = 0);

  // Canvases register themselves.
  void addCanvas(Canvas* c);
  void removeCanvas(Canvas* c);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  struct Group {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  struct Pointer {
    Ref<Button> button;  // pressed by this finger, if any
    bool inside = false;
  };
  struct TextEntry {
    std::string key;
    TextTexture tex;
  };

  // The canvases to lay out and draw, bottom first: the active top-level ones by sortingOrder.
  // Sorted again only when a canvas came or went or one of them changed its order or its
  // activity; the list is kept until then.
  const std::vector<Canvas*>& sortedCanvases();
  void collectTints(GameObject& node);
  void layoutCanvas(Canvas& canvas, glm::vec2 screen);
  void layoutNode(GameObject& node, const UiRectArea& parent);
  void ensureLayout();
  void processPointers();
  Graphic* raycastNode(GameObject& node, glm::vec2 point, const Group& group);
  void drawNode(GameObject& node, const glm::mat4& parent, Group group, RenderSystem& render,
                float screenHeight, float canvasScale);
  // Textures belong to one SDL renderer: when it closes they are gone with it.
  void checkRenderer();
  void dropTextures(bool destroy);
  // The cache entry of a text, emptied and given `key` when it held other glyphs; null when it
  // already holds them.
  TextEntry* textEntry(const Text& text, std::string key);
  void renderText(const Text& text, const std::string& lines, int pixelSize, int wrapPx,
                  int outlinePx, TextTexture& out);
  // Rendered glyphs into a texture: a place on a page when they fit one, else their own.
  void storeGlyphs(SDL_Surface* s, SDL_Texture*& tex, glm::vec4& uv, int& page,
                   ShelfPacker::Rect& place);
  // Gives back what a text's glyphs took, and empties it.
  void freeGlyphs(TextTexture& t);
  // A font that only measures, its size changed for each try.
  struct MeasuringFont {
    TTF_Font* font = nullptr;
    int size = 0;  // a change of size drops the glyphs measured so far
  };
  MeasuringFont* measuringFont(const std::string& resourcePath);
  // A font file's bytes, read once; null when there is no such file. Every size and outline
  // opens from them, so a text that needs a new size in play reads nothing from disk.
  const std::string* fontFile(const std::string& resourcePath);
  TTF_Font* openFont(const std::string& resourcePath, int pixelSize);

  Engine& engine_;
  int overlayId_ = 0;
  std::vector<Canvas*> canvases_;
  // What the sorted list was made from: per canvas (in canvases_ order) whether it was drawn
  // and its sortingOrder then.
  struct CanvasKey {
    bool drawn = false;
    int sortingOrder = 0;
    friend bool operator==(const CanvasKey&, const CanvasKey&) = default;
  };
  std::vector<CanvasKey> sortedFrom_;
  std::vector<Canvas*> sorted_;
  bool canvasesChanged_ = true;
  std::unordered_map<int, Pointer> pointers_;
  struct HeldArea {
    UiRectArea area;
    double until = 0.0;
  };
  std::vector<HeldArea> held_;
  bool isHeld(glm::vec2 screenPoint);
  std::unordered_map<const Graphic*, Color> tints_;
  std::int64_t layoutFrame_ = -1;
  glm::vec2 layoutScreen_{0.0f};
  bool ttf_ = false;
  // Before the fonts opened from them, so that it outlives them.
  std::map<std::string, std::string> fontFiles_;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
  std::map<std::string, MeasuringFont> measuringFonts_;
  std::map<std::string, bool> missingFonts_;
  std::unordered_map<ObjectId, TextEntry, ObjectIdHash> texts_;
  SDL_Renderer* textureOwner_ = nullptr;
  int textRenders_ = 0;
  std::map<std::string, SDL_Texture*> masks_;
  struct GlyphPage {
    SDL_Texture* texture = nullptr;
    ShelfPacker packer;
  };
  std::vector<GlyphPage> pages_;
  std::vector<std::uint32_t> glyphScratch_;  // a text's pixels with their clear border
};

}  // namespace eng
