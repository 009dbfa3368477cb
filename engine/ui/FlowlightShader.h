#pragma once

namespace eng {

class RenderSystem;

// The UI's own shaders, registered by name with the render system:
//
// "UI/Unlit/Flowlight": the picture as usual, then a soft band of light sweeping across it,
// added on top. The band runs over the sprite's own rectangle even inside an atlas: the
// geometry's texture coordinates are mapped into the sprite by "_XOffset", "_YOffset",
// "_WidthRate" and "_HeightRate" (the sprite's rectangle in normalised texture coordinates,
// origin bottom left). Other properties:
//   "_FlowlightColor"  colour of the light (its alpha is its strength); transparent draws none
//   "_FlowTex"         picture laid along the band (across it u, along it v), over the sprite's
//                      rectangle; none: a plain glow over the sprite's opaque part (the
//                      material's mainTexture, which an Image sets to its sprite)
//   "_MoveSpeed"       sweeps per 4 seconds; each sweep is followed by a pause of 2/3 its length
//   "_Width"           band width, 1 being a quarter of the sprite's width
//   "_AmScale"         lean of the band: its top is ahead of its bottom by 6 x this
//   "_Tiling"          x widens the band, y repeats the light picture along it (up to once)
//   "_ClipSoftX", "_ClipSoftY"  accepted; the band's own edges are always soft
void registerUiShaders(RenderSystem& render);

}  // namespace eng
