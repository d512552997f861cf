#pragma once

namespace engine::ShaderSources {

// Version and precision lines, put before every stage.
extern const char* const kHeader;
// SkyColor(dir): the sky gradient and sun glow, for the sky and for fog.
extern const char* const kSkyFunctions;

// Lit, flat-shaded meshes (instanced), with shadows, fog and emission.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, into the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky gradient behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The scene to the window with its edges smoothed (in place of multisampling).
extern const char* const kSmoothVertex;
extern const char* const kSmoothFragment;
// A texture of the window's size to the window, pixel for pixel.
extern const char* const kCopyFragment;
// Procedural shapes and SDF glyphs: the 2D layer, world sprites and world text.
extern const char* const kShapeVertex;
extern const char* const kShapeFragment;
// Camera-facing soft particles (instanced).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Plain coloured triangles (trails).
extern const char* const kColorVertex;
extern const char* const kColorFragment;

}  // namespace engine::ShaderSources
