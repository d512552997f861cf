#include "engine/render/gl/ShaderSources.h"

namespace engine::ShaderSources {

// The version directive may have nothing but blanks and comments before it, so this goes ahead of
// every define and every other piece. A fragment stage has no default precision for float in this
// version and would not compile without the second line. Its int would default to mediump while
// the vertex stage uses highp, and a uniform declared in both stages must have the same precision
// in each. Shadow samplers have no default at all, which is why kMeshFragment spells out highp for
// uShadowMap.
const char* const kHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Shared by the mesh and sky programs so fog fades exactly into the sky behind it.
const char* const kSkyFunctions = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
// Powers by repeated squaring: the software renderer pays dearly for pow().
vec3 SkyColor(vec3 dir) {
  float y = dir.y;
  vec3 c = y > 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(smoothstep(0.0, 0.75, y)))
                   : mix(uSkyHorizon, uSkyBottom, smoothstep(0.0, 0.25, -y));
  float s = max(dot(dir, uSunDir), 0.0);
  float s2 = s * s;
  float s4 = s2 * s2;
  float s16 = s4 * s4 * s4 * s4;
  c += uSunColor * (s16 * s16 * s16 * 0.35 + s4 * s2 * 0.12);
  return c;
}
)";

// SHADOW_TAPS (0, 1, 4 or 9) and FOG (0 or 1) are defined before both stages: each filter size
// is its own program, so no pixel pays for a loop or a test it does not use. A face is flat, so
// everything its normal decides (ambient, diffuse, shadow bias) is worked out once, at its last
// corner, and passed on flat, already multiplied by its colour (a software rasteriser pays for
// every value it interpolates and every step it repeats); the pixels only add the shadow and the
// fog. The sky colour the fog fades to is worked out at the corners too: it changes slowly across
// a face, while the pixels paid dearly for it (the land reaches into the fog on most of the
// screen).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;  // rgb emission, a = 1 for unlit
layout(location = 8) in vec3 aNormal;    // of the faces this corner ends, in the mesh's space
uniform mat4 uViewProj;
uniform vec3 uLightDir;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
out vec3 vToPoint;
flat out vec4 vBase;   // the face lit as in full shadow, emission added; a: its alpha
flat out vec3 vSunLit; // what the sun adds where it reaches
#if SHADOW_TAPS > 0
uniform mat4 uLightViewProj;
out vec3 vShadow;  // shadow-map coordinates and depth
flat out vec2 vShadowFace;  // x: how much the map darkens the face (0: it faces away), y: bias
#endif
#if FOG
out vec3 vFogColor;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec4 color = aColor * iColor;
  vToPoint = world.xyz - uCameraPos;
#if FOG
  vFogColor = SkyColor(normalize(vToPoint));
#endif
  gl_Position = uViewProj * world;
  // Normals go through the cofactors of the model's axes, so stretched objects light right.
  mat3 m = mat3(model);
  vec3 c0 = cross(m[1], m[2]);
  vec3 n = normalize(mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
  n *= dot(m[0], c0) < 0.0 ? -1.0 : 1.0;
  float facing = dot(n, -uLightDir);
#if SHADOW_TAPS > 0
  vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;
  // Grazing faces need more bias to keep off their own shadow.
  vShadowFace = vec2(0.0, mix(0.0025, 0.0006, facing));
#endif
  vec3 ambient = vec3(1.0);  // unlit
  vec3 sun = vec3(0.0);
  if (iEmission.a <= 0.5) {
    ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    sun = uLightColor * clamp(facing * 0.85 + 0.15, 0.0, 1.0);
    // A face turned from the light is in its own shadow.
    if (facing <= 0.0) {
      sun *= 1.0 - uShadowStrength;
    } else {
#if SHADOW_TAPS > 0
      vShadowFace.x = uShadowStrength;
#endif
    }
  }
  vBase = vec4(color.rgb * ambient + iEmission.rgb, color.a);
  vSunLit = color.rgb * sun;
}
)";

const char* const kMeshFragment = R"(
uniform vec3 uFog;  // start, end, on
in vec3 vToPoint;
flat in vec4 vBase;
flat in vec3 vSunLit;
out vec4 fragColor;
#if FOG
in vec3 vFogColor;
#endif
#if SHADOW_TAPS > 0
uniform vec2 uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
in vec3 vShadow;
flat in vec2 vShadowFace;

float Lit() {
  vec3 p = vec3(vShadow.xy, vShadow.z - vShadowFace.y);
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || vShadow.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
  return texture(uShadowMap, p);
#elif SHADOW_TAPS == 9
  // A 3x3 grid of filtered reads a texel apart (their weights on the texel columns: 1 - f, 1, 1,
  // f) from four: each pair of columns, and of rows, is one filtered read placed and weighted to
  // give both their share.
  vec2 t = p.xy / uShadowTexel - 0.5;
  vec2 base = floor(t);
  vec2 f = t - base;
  vec2 w0 = 2.0 - f;
  vec2 w1 = 1.0 + f;
  vec2 a = (base + 1.0 / w0 - 0.5) * uShadowTexel;
  vec2 b = (base + f / w1 + 1.5) * uShadowTexel;
  float lit = w0.x * w0.y * texture(uShadowMap, vec3(a.x, a.y, p.z)) +
              w1.x * w0.y * texture(uShadowMap, vec3(b.x, a.y, p.z)) +
              w0.x * w1.y * texture(uShadowMap, vec3(a.x, b.y, p.z)) +
              w1.x * w1.y * texture(uShadowMap, vec3(b.x, b.y, p.z));
  return lit * (1.0 / 9.0);
#else
  vec2 d = uShadowTexel * 1.6;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.3) * d, p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.6, -0.6) * d, p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-0.2, 0.8) * d, p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.9, 0.3) * d, p.z));
  return lit * 0.25;
#endif
}
#endif

void main() {
#if SHADOW_TAPS > 0
  float sun = 1.0;
  if (vShadowFace.x > 0.0) sun -= vShadowFace.x * (1.0 - Lit());
  vec3 color = vBase.rgb + vSunLit * sun;
#else
  vec3 color = vBase.rgb + vSunLit;
#endif
#if FOG
  if (uFog.z > 0.5) {
    float f = clamp((length(vToPoint) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, vFogColor, f * f * (3.0 - 2.0 * f));
  }
#endif
  fragColor = vec4(color * vBase.a, vBase.a);
}
)";

// Uses the same locations as kMeshVertex for the position (0) and the model columns (2 to 5), so
// both can read one vertex and instance layout; change them together. uLightViewProj must also be
// the matrix the mesh pass gets, since that pass looks up the depth stored here. It maps -1..1 to
// 0..1 by halving and adding 0.5, so x = -1 lands at 0 and x = 0 at 0.5. It never divides by w, so
// the light's projection must be orthographic, leaving w at 1. The multiplication order differs
// between the two shaders, so their depths may differ in the last bits.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// OpenGL ES will not link a drawing program without a fragment stage, so an empty one stands in.
// The depth the shadow map needs is written by the rasteriser itself. With no discard and no write
// to gl_FragDepth, the driver is free to test depth before running this. It also sees no colour or
// alpha, so whatever is drawn with it casts a full shadow however transparent it is.
const char* const kShadowFragment = R"(
void main() {}
)";

// A grid of cells over the view at the far plane, coloured at its corners: the sky changes
// slowly across a cell, and a software rasteriser paid the sky's maths at every pixel it shows.
// The colour bends sharply at the horizon, so the rows are shifted to put an edge on it; the
// grid has a row to spare for the shift, and what passes the view's edge is folded onto it.
// SKY_COLUMNS and SKY_ROWS are defined before this source.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform float uSkyRowShift;  // in rows, 0 to 1
out vec3 vSky;
void main() {
  const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0),
                                    ivec2(1, 1), ivec2(0, 1));
  int cell = gl_VertexID / 6;
  ivec2 g = ivec2(cell % SKY_COLUMNS, cell / SKY_COLUMNS) + corners[gl_VertexID - cell * 6];
  vec2 p = (vec2(g) - vec2(0.0, 1.0 - uSkyRowShift)) *
           vec2(2.0 / float(SKY_COLUMNS), 2.0 / float(SKY_ROWS)) - 1.0;
  p.y = clamp(p.y, -1.0, 1.0);
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vSky = SkyColor(normalize(far.xyz / far.w - uCameraPos));
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vSky;
out vec4 fragColor;
void main() {
  fragColor = vec4(vSky, 1.0);
}
)";

// Edge smoothing, for drivers where multisampling costs every pixel: where the brightness steps
// sharply, the pixel is blended along the edge. The edge is found from the four diagonal
// neighbours read as they are (a filtered read costs a software rasteriser several plain ones,
// and this part runs at every pixel). STEP is defined before this source: 0 does it all in one
// pass; 1 copies every pixel and marks the edges in depth (0 on an edge, 1 elsewhere), and 2
// blends the marked ones, drawn at depth 0.5 with the depth test. A software rasteriser runs both
// sides of a branch, but skips the blocks the depth test rejects before shading.
const char* const kSmoothVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kCopyFragment = R"(
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() {
  fragColor = texture(uScene, vUv);
}
)";

const char* const kSmoothFragment = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;
in vec2 vUv;
out vec4 fragColor;
float Luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
  ivec2 last = textureSize(uScene, 0) - 1;
  ivec2 q = clamp(ivec2(vUv / uTexel), ivec2(0), last);
  vec4 middle = texelFetch(uScene, q, 0);
  float nw = Luma(texelFetch(uScene, clamp(q + ivec2(-1, 1), ivec2(0), last), 0).rgb);
  float ne = Luma(texelFetch(uScene, clamp(q + ivec2(1, 1), ivec2(0), last), 0).rgb);
  float sw = Luma(texelFetch(uScene, clamp(q + ivec2(-1, -1), ivec2(0), last), 0).rgb);
  float se = Luma(texelFetch(uScene, clamp(q + ivec2(1, -1), ivec2(0), last), 0).rgb);
  float m = Luma(middle.rgb);
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
#if STEP != 2
  bool plain = hi - lo < max(0.0312, hi * 0.0625);
#endif
#if STEP == 1
  fragColor = middle;
  gl_FragDepth = plain ? 1.0 : 0.0;
#else
#if STEP == 0
  if (plain) {
    fragColor = middle;
    return;
  }
#endif
  // Along the edge: across the brightness gradient.
  vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
  vec4 near = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)) +
                     texture(uScene, vUv + dir * (1.0 / 6.0)));
  vec4 far = 0.5 * near + 0.25 * (texture(uScene, vUv - dir * 0.5) +
                                  texture(uScene, vUv + dir * 0.5));
  float f = Luma(far.rgb);
  // The wide blend crossed another edge: keep the narrow one.
  fragColor = f < lo || f > hi ? near : far;
#endif
}
)";

// One quad per instance: an origin corner and two edge vectors (x right, y down in shape
// space), so the same program draws screen quads (z = 0, pixel matrix) and world quads.
const char* const kShapeVertex = R"(
layout(location = 0) in vec3 iOrigin;
layout(location = 1) in vec3 iAxisU;
layout(location = 2) in vec3 iAxisV;
layout(location = 3) in vec4 iUv;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iColor2;
layout(location = 6) in vec4 iSizeFill;  // size x, size y, fill amount, fill mode
layout(location = 7) in vec4 iParams;
layout(location = 8) in vec4 iMisc;      // shape, padding
uniform mat4 uMatrix;
out vec2 vLocal;
out vec2 vQuad;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vSizeFill;
flat out vec4 vParams;
void main() {
  const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1),
                                  vec2(0, 1));
  vec2 q = corners[gl_VertexID];
  vec2 size = max(iSizeFill.xy, vec2(1e-4));
  vec2 pad = vec2(iMisc.y) / size;
  vec2 e = -pad + q * (1.0 + 2.0 * pad);
  vec3 p = iOrigin + iAxisU * e.x + iAxisV * e.y;
  vQuad = e;
  vLocal = (e - 0.5) * size;
  vUv = mix(iUv.xy, iUv.zw, e);
  vColor = iColor;
  vColor2 = iColor2;
  vSizeFill = iSizeFill;
  vParams = iParams;
  gl_Position = uMatrix * vec4(p, 1.0);
}
)";

// Signed distances (negative inside) in shape units: pixels on screen, world units for sprites.
// Colours come out premultiplied.
const char* const kShapeFragment = R"(
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec2 vQuad;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vSizeFill;
flat in vec4 vParams;
out vec4 fragColor;

float SdBox(vec2 p, vec2 h) {
  vec2 d = abs(p) - h;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float SdRoundBox(vec2 p, vec2 h, float r) {
  r = min(r, min(h.x, h.y));
  return SdBox(p, h - r) - r;
}
float SdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float t = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * t);
}
float SdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float SdTriangleUp(vec2 p, vec2 q) {
  // Apex at the origin, base of half width q.x at y = q.y (y grows downwards).
  p.x = abs(p.x);
  vec2 a = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
  vec2 b = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
  float s = -sign(q.y);
  vec2 d = min(vec2(dot(a, a), s * (p.x * q.y - p.y * q.x)), vec2(dot(b, b), s * (p.y - q.y)));
  return -sqrt(d.x) * sign(d.y);
}
float Coverage(float d) {
  float w = max(fwidth(d), 1e-5);
  return clamp(0.5 - d / w, 0.0, 1.0);
}
vec4 Over(vec4 top, vec4 bottom) {
  return top + bottom * (1.0 - top.a);
}
vec4 Paint(vec3 rgb, float alpha) {
  return vec4(rgb * alpha, alpha);
}

vec4 RoundedRect(vec2 p, vec2 h) {
  float r = vParams.x;
  float d = SdRoundBox(p, h, r);
  float t = clamp(vQuad.y, 0.0, 1.0);
  vec3 top = vColor.rgb;
  vec3 bottom = vColor.rgb * vColor2.rgb;
  vec3 rgb = mix(top, bottom, t);
  // Optional raised edge: a darker band along the bottom, like a pressable button.
  float bevel = vParams.z;
  if (bevel > 0.0) {
    float inner = SdRoundBox(p + vec2(0.0, bevel), h - vec2(0.0, bevel), r);
    rgb = mix(rgb * 0.72, rgb, Coverage(inner));
    float shine = Coverage(abs(SdRoundBox(p + vec2(0.0, bevel), h - vec2(0.0, bevel), r) + 1.5) - 1.0);
    rgb = mix(rgb, mix(rgb, vec3(1.0), 0.35), shine * (1.0 - t));
  }
  // Optional outline in the darkened colour.
  if (vParams.y > 0.0) rgb = mix(rgb * 0.6, rgb, Coverage(d + vParams.y));
  vec4 body = Paint(rgb, vColor.a * Coverage(d));
  float s = vParams.w;
  if (s <= 0.0) return body;
  float ds = SdRoundBox(p - vec2(0.0, s * 0.35), h, r);
  float shadow = 1.0 - smoothstep(-s * 0.6, s, ds);
  return Over(body, vec4(0.0, 0.0, 0.0, 0.38 * shadow * shadow * vColor.a));
}

vec4 Coin(vec2 p, float R) {
  vec3 gold = vec3(1.0, 0.80, 0.22) * vColor.rgb;
  float r = length(p) / R;
  float d = length(p) - R;
  vec3 rim = gold * vec3(0.86, 0.62, 0.30);
  vec3 face = mix(gold * 1.08, gold * 0.92, clamp(p.y / R * 0.5 + 0.5, 0.0, 1.0));
  vec3 rgb = mix(face, rim, smoothstep(0.76, 0.79, r));
  // Embossed inner ring and a star in the middle.
  rgb = mix(rgb, gold * 0.75, Coverage(abs(length(p) - 0.77 * R) - 0.025 * R));
  float star = SdStar5(vec2(p.x, -p.y), 0.42 * R, 0.5);
  rgb = mix(rgb, gold * 0.82, Coverage(star));
  rgb = mix(rgb, min(gold * 1.25, vec3(1.0)), Coverage(star + 0.05 * R) * 0.8);
  // A diagonal band of shine and a highlight at the top left.
  float band = abs(p.x * 0.7071 + p.y * 0.7071 + 0.25 * R) - 0.12 * R;
  rgb = mix(rgb, vec3(1.0), Coverage(band) * 0.35 * step(r, 0.95));
  rgb = mix(rgb, vec3(1.0), smoothstep(0.35, 0.0, length(p / R + vec2(0.45, 0.5))) * 0.6);
  rgb = mix(rgb * 0.55, rgb, Coverage(d + 0.045 * R));
  return Paint(rgb, vColor.a * Coverage(d));
}

float SdHand(vec2 p, float R) {
  // A hand pointing up: palm, index finger, folded fingers, thumb.
  float palm = SdRoundBox(p - vec2(0.05, 0.38) * R, vec2(0.36, 0.32) * R, 0.16 * R);
  float index = SdSegment(p, vec2(-0.16, 0.2) * R, vec2(-0.16, -0.72) * R) - 0.13 * R;
  float f2 = SdSegment(p, vec2(0.07, 0.1) * R, vec2(0.07, 0.02) * R) - 0.12 * R;
  float f3 = SdSegment(p, vec2(0.27, 0.14) * R, vec2(0.27, 0.08) * R) - 0.11 * R;
  float f4 = SdSegment(p, vec2(0.43, 0.2) * R, vec2(0.43, 0.16) * R) - 0.09 * R;
  float thumb = SdSegment(p, vec2(-0.28, 0.45) * R, vec2(-0.5, 0.18) * R) - 0.11 * R;
  return min(min(min(palm, index), min(f2, f3)), min(f4, thumb));
}

// Each shape is its own program (SHAPE is defined before this source), so the software
// renderer does not run every shape's code for every pixel.
vec4 Shape(vec2 p, vec2 h) {
  float R = min(h.x, h.y);
#if SHAPE == 0
  return Paint(vColor.rgb, vColor.a * Coverage(SdBox(p, h)));
#elif SHAPE == 1
  return RoundedRect(p, h);
#elif SHAPE == 2
  float d = length(p) - R;
  vec3 rgb = mix(vColor.rgb, vColor.rgb * vColor2.rgb, clamp(vQuad.y, 0.0, 1.0));
  return Paint(rgb, vColor.a * Coverage(d));
#elif SHAPE == 3
  float t = (vParams.x > 0.0 ? vParams.x : 0.2) * R;
  return Paint(vColor.rgb, vColor.a * Coverage(abs(length(p) - (R - t * 0.5)) - t * 0.5));
#elif SHAPE == 4
  float d = SdStar5(vec2(p.x, -p.y + 0.06 * R), R, 0.45);
  vec3 rgb = mix(vColor.rgb * 1.1, vColor.rgb * 0.8, clamp(vQuad.y, 0.0, 1.0));
  rgb = mix(rgb * 0.65, rgb, Coverage(d + 0.06 * R));
  return Paint(rgb, vColor.a * Coverage(d));
#elif SHAPE == 5
  return Coin(p, R);
#elif SHAPE == 6
  float head = SdTriangleUp(p + vec2(0.0, h.y), vec2(h.x, h.y * 1.1));
  float shaft = SdBox(p - vec2(0.0, h.y * 0.45), vec2(h.x * 0.32, h.y * 0.55));
  return Paint(vColor.rgb, vColor.a * Coverage(min(head, shaft)));
#elif SHAPE == 7
  float d = SdHand(p, R);
  vec3 rgb = mix(vColor2.rgb * 0.35, vColor.rgb, Coverage(d + 0.06 * R));
  return Paint(rgb, vColor.a * Coverage(d));
#elif SHAPE == 8
  float dist = texture(uAtlas, vUv).r;
  float w = max(fwidth(dist), 1e-4) * 0.7;
  float fillA = smoothstep(0.5 - w, 0.5 + w, dist);
  if (vParams.x <= 0.0) return Paint(vColor.rgb, vColor.a * fillA);
  // Letters and outline fade as one, so fading text never shows the outline through itself.
  float edge = 0.5 - vParams.x;
  float outlineA = smoothstep(edge - w, edge + w, dist);
  return Over(Paint(vColor.rgb, fillA), Paint(vColor2.rgb, vColor2.a * outlineA)) * vColor.a;
#else
  // Gradient, with optional rounded corners.
  vec3 rgb = mix(vColor.rgb, vColor2.rgb, clamp(vQuad.y, 0.0, 1.0));
  float a = mix(vColor.a, vColor2.a, clamp(vQuad.y, 0.0, 1.0));
  return Paint(rgb, a * Coverage(SdRoundBox(p, h, vParams.x)));
#endif
}

void main() {
#if SHAPE == 10
  // A rectangle on whole pixels: every pixel it touches is covered, and none is left out.
  float t = clamp(vQuad.y, 0.0, 1.0);
  fragColor = Paint(mix(vColor.rgb, vColor2.rgb, t), mix(vColor.a, vColor2.a, t));
#else
  vec2 size = vSizeFill.xy;
  vec2 h = size * 0.5;
  vec4 c = Shape(vLocal, h);
  int fillMode = int(vSizeFill.w + 0.5);
  float amount = vSizeFill.z;
  if (fillMode == 1) {
    c *= Coverage(vLocal.x + h.x - amount * size.x);
  } else if (fillMode == 2) {
    c *= Coverage(h.y - vLocal.y - amount * size.y);
  } else if (fillMode == 3 && amount < 1.0) {
    // Clockwise from the top; both edges of the wedge get an anti-aliased border.
    const float kTau = 6.28318530718;
    float angle = atan(vLocal.x, -vLocal.y);
    if (angle < 0.0) angle += kTau;
    float end = amount * kTau;
    float across = angle <= end ? -min(angle, end - angle) : min(angle - end, kTau - angle);
    float pixel = max(length(fwidth(vLocal)), 1e-5);
    c *= clamp(0.5 - across * length(vLocal) / pixel, 0.0, 1.0);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
#endif
}
)";

// Draw six vertices per instance starting at vertex 0, since gl_VertexID indexes the six corners
// directly; both attributes must advance once per instance. The quad is spread along the camera's
// right and up vectors, so it faces the view whatever the angle. Those vectors must have unit
// length, or they would scale the particle. The w of iPositionSize is the full width in world
// units: at 0.4, corner (1, -1) moves 0.2 right and 0.2 down. A size of zero collapses the quad
// and draws nothing. vCorner runs from -1 to 1, so its length is the distance from the centre in
// half widths.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1),
                                  vec2(1, 1), vec2(-1, 1));
  vec2 c = corners[gl_VertexID];
  vCorner = c;
  vColor = iColor;
  float halfSize = iPositionSize.w * 0.5;
  vec3 p = iPositionSize.xyz + (uCameraRight * c.x + uCameraUp * c.y) * halfSize;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// One blend function, source plus destination times one minus source alpha, serves both kinds of
// particle. For colour (1, 0.5, 0) and a = 0.5, the normal kind writes (0.5, 0.25, 0, 0.5) and
// halves what lies behind; the additive kind writes the same colour with alpha 0, so the
// background stays whole and the colour is added to it. The discard tests a before that zero is
// chosen, so additive particles survive it. uAdditive is a uniform, so the two kinds cannot share
// a draw call.
const char* const kParticleFragment = R"(
uniform float uAdditive;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * smoothstep(1.0, 0.35, r);
  if (a <= 0.003) discard;
  // Premultiplied; additive particles leave the destination's coverage alone.
  fragColor = vec4(vColor.rgb * a, uAdditive > 0.5 ? 0.0 : a);
}
)";

// There is no model matrix and no per-instance data here: positions must already be in world space
// when they are put in the buffer. Location 1 holds a colour for each vertex, which is
// interpolated across the triangle, so a strip can fade from one end to the other simply by giving
// its vertices different colours.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Unlike the mesh and particle shaders, this one does not multiply by alpha. Under premultiplied
// blending the vertex colours must therefore arrive already multiplied: white at half opacity is
// (0.5, 0.5, 0.5, 0.5), and sending (1, 1, 1, 0.5) would come out too bright. Interpolating
// premultiplied colours also keeps a fade to zero free of tints from the transparent end. Nothing
// is discarded, so fully transparent pixels still write depth if depth writes are on.
const char* const kColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

}  // namespace engine::ShaderSources
