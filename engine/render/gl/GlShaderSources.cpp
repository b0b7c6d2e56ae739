/*
 * Holds the GLSL text of the renderer's programs, without version lines. A vertex and a fragment
 * shader fit together when the outputs of one match the inputs of the other in name and type; the
 * full-screen vertex shader hands on only vUv and so serves the bright pass, blur, glow-add and
 * composite shaders alike. Attribute locations and uniform names are a contract with the C++ code
 * that fills them, so a change here needs the same change there. Glow runs from bright pass
 * through blur to one of the two shaders that add it.
 */
#include "engine/render/gl/GlShaderSources.h"

namespace kv::render::shaders {

// Locations 0-2 match the layout GlResourceCache sets up; 3-6 take the model matrix one column
// each. As an example of the cofactor matrix, a scale of (2, 1, 1) gives the diagonal (1, 2, 2):
// the normal (1, 1, 0) becomes (1, 2, 0), still perpendicular to the surface direction (1, -1, 0),
// which becomes (2, -1, 0). uToLight must have unit length for diffuse to be the cosine of the
// angle. With uLit at 0 the light is plain white, so the mesh shows its own colours.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // offset in xy, scale in zw
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform float uLit;
out vec3 vLight;
out vec2 vUv;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // The cofactor matrix is the inverse transpose times the determinant: it keeps normals
  // perpendicular under non-uniform scale for three cross products instead of an inverse per
  // vertex, and the determinant's sign keeps them outward under mirroring.
  vec3 c0 = model[0].xyz;
  vec3 c1 = model[1].xyz;
  vec3 c2 = model[2].xyz;
  mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  vec3 normal = normalize(cofactor * aNormal) * sign(dot(c0, cross(c1, c2)));
  // Lit per vertex: every mesh is built with one normal per face, so this is the light per
  // pixel exactly, and it takes the fragment shader's most expensive part out of every pixel
  // (on a software renderer the ground alone is most of the window).
  float diffuse = max(dot(normal, uToLight), 0.0);
  vLight = mix(vec3(1.0), uAmbient + uLightColour * diffuse, uLit);
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Emission is added after the light is multiplied in, so it shows at full strength on faces turned
// away from the light. Alpha comes from colour and texture alone.
const char* const kMeshFragment = R"(
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform vec3 uEmission;
in vec3 vLight;
in vec2 vUv;
layout(location = 0) out vec4 fragColour;
void main() {
  vec4 base = uColour * texture(uTexture, vUv);
  fragColour = vec4(base.rgb * vLight + uEmission, base.a);
}
)";

// There is no model matrix, so positions must arrive already placed in the space uViewProjection
// starts from. Location 1 is the uv here but the normal in the mesh shader, so the two cannot
// share a vertex array.
const char* const kDynamicVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A coverage texture reads as white with its value in alpha, so it leaves the vertex colour's rgb
// alone and scales only its alpha.
const char* const kDynamicFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vColour * texture(uTexture, vUv); }
)";

// The shadow's uv has the shift subtracted because a pixel must look up the place its shadow comes
// from: with a shift of 0.01, the pixel at 0.50 reads the atlas at 0.49, and the shadow appears
// moved by +0.01. aValuePerUv turns a distance in uv into a change of atlas value, which the
// fragment shader needs for the width of its edges.
const char* const kGlyphVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aFill;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShadow;
// The shadow's shift in the atlas in xy, the fill's and the outline's edges in zw.
layout(location = 5) in vec4 aShiftAndEdges;
layout(location = 6) in vec2 aValuePerUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec2 vShadowUv;
out vec4 vFill;
out vec4 vOutline;
out vec4 vShadow;
out vec2 vEdges;
out vec2 vValuePerUv;
void main() {
  vUv = aUv;
  vShadowUv = aUv - aShiftAndEdges.xy;
  // Premultiplied here once rather than in every pixel.
  vFill = vec4(aFill.rgb * aFill.a, aFill.a);
  vOutline = vec4(aOutline.rgb * aOutline.a, aOutline.a);
  vShadow = vec4(aShadow.rgb * aShadow.a, aShadow.a);
  vEdges = aShiftAndEdges.zw;
  vValuePerUv = aValuePerUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Atlas values grow towards the inside of a glyph. With an edge at 0.5 and pixel at 0.1, fill runs
// from 0 at a value of 0.45 through one half at 0.5 to 1 at 0.55; the shadow, three times as wide,
// runs from 0.35 to 0.65. The outline reaches beyond the fill when its edge value is lower. Layers
// are combined premultiplied and divided by alpha at the end; the floor of 1e-4 avoids dividing by
// zero where nothing covers the pixel.
const char* const kGlyphFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vShadowUv;
in vec4 vFill;
in vec4 vOutline;
in vec4 vShadow;
in vec2 vEdges;
in vec2 vValuePerUv;
layout(location = 0) out vec4 fragColour;
void main() {
  // Distances to the outline, in atlas values. Edges are smoothed over one pixel's change of
  // them, whatever the size the glyph is drawn at: taken from how far the uvs move in a pixel,
  // which holds at a quad's border too, where derivatives of what the atlas reads do not.
  float d = texture(uTexture, vUv).a;
  float ds = texture(uTexture, vShadowUv).a;
  float pixel = max(0.5 * dot(fwidth(vUv), vValuePerUv), 1e-4);
  float fill = clamp((d - vEdges.x) / pixel + 0.5, 0.0, 1.0);
  float outline = clamp((d - vEdges.y) / pixel + 0.5, 0.0, 1.0);
  // The shadow's edge is spread over a few pixels: soft, as light round a raised letter.
  float shadow = clamp((ds - vEdges.x) / (3.0 * pixel) + 0.5, 0.0, 1.0);
  // Fill over outline over shadow, premultiplied; the blend takes straight alpha.
  vec4 under = vOutline * outline + vShadow * (shadow * (1.0 - vOutline.a * outline));
  vec4 c = vFill * fill + under * (1.0 - vFill.a * fill);
  fragColour = vec4(c.rgb / max(c.a, 1e-4), c.a);
}
)";

// Needs no vertex buffer, just a draw of three vertices. Numbers 0, 1 and 2 give the corners (0,
// 0), (2, 0) and (0, 2), thus positions (-1, -1), (3, -1) and (-1, 3): one triangle that covers
// the screen without a diagonal seam. Across the visible part corner runs from 0 to 1, so vUv
// spans exactly uSourceRect.
const char* const kFullscreenVertex = R"(
uniform vec4 uSourceRect;  // the part of the source texture to read: offset xy, size zw
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = uSourceRect.xy + corner * uSourceRect.zw;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With a threshold of 0.6, the colour (0.8, 0.4, 0.2) has keep = 0.2 / 0.8 = 0.25 and leaves (0.2,
// 0.1, 0.05). The last line averages the four taps and divides by 1 - 0.6, giving (0.5, 0.25,
// 0.125), so that full white still comes out as 1 whatever the threshold. The 1e-4 floors cover
// black pixels and a threshold of 1.
const char* const kBrightPassFragment = R"(
uniform sampler2D uSource;
uniform float uThreshold;
uniform vec2 uSourceTexel;  // one texel of the source
in vec2 vUv;
layout(location = 0) out vec4 fragColour;
// Only the part above the threshold, with the pixel's own hue.
vec3 bright(vec3 c) {
  float brightest = max(c.r, max(c.g, c.b));
  float keep = max(brightest - uThreshold, 0.0) / max(brightest, 1e-4);
  return c * keep;
}
void main() {
  // A texel here covers 4 x 4 of the source: four bilinear taps average it in 2 x 2 blocks,
  // each cut at the threshold, so a small bright spot keeps its light.
  vec2 d = uSourceTexel;
  vec3 sum = bright(texture(uSource, vUv + vec2(-d.x, -d.y)).rgb);
  sum += bright(texture(uSource, vUv + vec2(d.x, -d.y)).rgb);
  sum += bright(texture(uSource, vUv + vec2(-d.x, d.y)).rgb);
  sum += bright(texture(uSource, vUv + vec2(d.x, d.y)).rgb);
  fragColour = vec4(sum * (0.25 / max(1.0 - uThreshold, 1e-4)), 1.0);
}
)";

// The centre weight is 6/16 = 0.375 and each side has (4 + 1)/16 = 0.3125, so the sum is 1 and
// brightness is kept. The offset is the weighted mean of the outer texels, (4 * 1 + 1 * 2) / 5 =
// 1.2. This relies on linear filtering of the source, which GlRenderTarget sets. One draw blurs
// along uStep only; a round blur takes a second draw across it.
const char* const kBlurFragment = R"(
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur direction, widened
in vec2 vUv;
layout(location = 0) out vec4 fragColour;
void main() {
  // Binomial 1 4 6 4 1 in three bilinear taps: the outer pairs meet 1.2 steps out.
  vec3 sum = texture(uSource, vUv).rgb * 0.375;
  sum += texture(uSource, vUv + uStep * 1.2).rgb * 0.3125;
  sum += texture(uSource, vUv - uStep * 1.2).rgb * 0.3125;
  fragColour = vec4(sum, 1.0);
}
)";

// The shader does not read the target: adding to what is there is up to the blend state set for
// the draw.
const char* const kGlowAddFragment = R"(
uniform sampler2D uSource;
uniform float uIntensity;
in vec2 vUv;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vec4(texture(uSource, vUv).rgb * uIntensity, 1.0); }
)";

// g is the window position measured within the glowing viewport, whose size must not be zero. For
// a rect of (0.5, 0, 0.5, 1), vUv.x = 0.75 gives g.x = 0.5, while 0.25 gives -0.5, which inside
// turns to 0; without that, the clamped edge of the glow texture would smear over the rest of the
// window. The clamp matters under a tint: light of 1.4 below half-opaque black ends at 0.5 rather
// than 0.7.
const char* const kCompositeFragment = R"(
uniform sampler2D uSource;   // the scene
uniform sampler2D uGlow;
uniform vec4 uGlowRect;      // where the glowing camera's viewport lies: offset xy, size zw
uniform float uIntensity;
uniform vec4 uTint;          // a colour over the whole window, alpha its opacity (none: 0)
in vec2 vUv;
layout(location = 0) out vec4 fragColour;
void main() {
  vec2 g = (vUv - uGlowRect.xy) / uGlowRect.zw;
  vec2 inside = step(vec2(0.0), g) * step(g, vec2(1.0));
  vec3 glow = texture(uGlow, g).rgb * (uIntensity * inside.x * inside.y);
  // Clamped first, as the window would hold it before a blend put the tint over it.
  vec3 lit = min(texture(uSource, vUv).rgb + glow, vec3(1.0));
  fragColour = vec4(mix(lit, uTint.rgb, uTint.a), 1.0);
}
)";

}  // namespace kv::render::shaders
