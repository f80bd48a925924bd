/*
 * Supplies vertex and fragment sources in pairs, one pair per kind of drawing. Within a pair the
 * `out` and `in` names and types must match, and the attribute locations fix the vertex layout
 * that the caller has to bind. The shadow, outline, particle and UI shaders write colour already
 * multiplied by alpha, so they need blending with factors one and one-minus-source-alpha; the lit
 * shader writes alpha 1. Every string opens directly with `#version`, because GLSL ES accepts that
 * directive only on the first line.
 */
#pragma once
// GLSL ES 3.00 sources of the GLES backend. Colours arrive sRGB-encoded (as authored); the lit
// shader lights in linear space and encodes again, so soft light stays soft.
namespace eng::GlesShaders {

// Normals take their own matrix because a model matrix with uneven scale would tilt them off the
// surface. They leave here unnormalised; the fragment shader normalises after interpolation, which
// shortens them anyway. The world position goes along for the view direction and the occluder
// tests.
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// The key and fill directions must arrive at unit length, since their dot products are used as
// cosines, and the 6 in both arrays and the loop has to follow kMaxOccluders. In openness, `l` is
// 1 on an ellipsoid's surface: a normal facing it there loses all sky light, while at l = 1.4 the
// loss is 0.5 / 1.96, about 26%. A key ray through the centre keeps 30%. With uUnlit at 1 lighting
// is skipped but the shoulder and the 0.92 scale still apply, so white comes out near 0.91. Tint
// alpha has no effect.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uTint;
uniform sampler2D uMainTex;
uniform float uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uKeyDirection;   // towards the light
uniform vec3 uKeyColor;
uniform vec3 uFillDirection;
uniform vec3 uFillColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
// Items close by as ellipsoids (kMaxOccluders in DrawList.h): centre, world offset to radii.
uniform int uOccluderCount;
uniform vec3 uOccluderCenter[6];
uniform mat3 uOccluderToUnit[6];
out vec4 fragColor;
// What the nearby items leave of the light here: x of the sky (a neighbour the normal faces
// darkens by its closeness squared, fading out 0.8 radii past its surface and, deep inside its
// box, where a non-round item leaves empty space), y of the key light (soft where the ray
// towards the key passes through one).
vec2 openness(vec3 p, vec3 n) {
    vec2 open = vec2(1.0);
    for (int i = 0; i < 6; ++i) {
        if (i >= uOccluderCount) break;
        vec3 d = uOccluderCenter[i] - p;
        vec3 u = uOccluderToUnit[i] * -d;
        float l = length(u);
        float facing = max(dot(n, normalize(d)), 0.0);
        float near = smoothstep(0.55, 0.95, l) * (1.0 - smoothstep(1.0, 1.8, l)) / max(l * l, 1.0);
        open.x *= 1.0 - facing * near;
        vec3 ray = normalize(uOccluderToUnit[i] * uKeyDirection);
        float t = -dot(u, ray);
        if (t > 0.0) open.y *= mix(0.3, 1.0, smoothstep(0.6, 1.3, length(u + t * ray)));
    }
    return open;
}
vec3 toLinear(vec3 c) { return pow(max(c, 0.0), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, 0.0), vec3(1.0 / 2.2)); }
float wrap(float nl, float w) { return max((nl + w) / (1.0 + w), 0.0); }
void main() {
    vec4 tex = texture(uMainTex, vUv);
    // Textures are stored premultiplied; opaque surfaces want the plain colour back.
    vec3 texColor = tex.a > 0.0 ? tex.rgb / tex.a : vec3(0.0);
    vec3 albedo = toLinear(vColor.rgb * uTint.rgb * texColor);
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
    vec2 open = openness(vWorld, n);
    float key = wrap(dot(n, uKeyDirection), 0.3) * open.y * mix(1.0, open.x, 0.5);
    float fill = wrap(dot(n, uFillDirection), 0.6) * mix(1.0, open.x, 0.7);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * mix(1.0, open.x, 0.7);
    vec3 h = normalize(uKeyDirection + v);
    float spec = pow(max(dot(n, h), 0.0), 40.0) * 0.22 * step(0.0, dot(n, uKeyDirection)) * open.y;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12 * open.x;
    vec3 lit = albedo * (ambient + uKeyColor * key * key + uFillColor * fill) + uKeyColor * spec + uSkyColor * rim;
    vec3 color = mix(lit, albedo, uUnlit);
    // Gentle shoulder so bright colours stay saturated instead of clipping.
    color = color / (1.0 + 0.12 * color);
    fragColor = vec4(toDisplay(color * 0.92), 1.0);
}
)";

// Takes the position from location 0 and transforms it as kLitVertex does, so geometry laid out
// for the lit shader can be drawn with this one and lands in the same place.
inline constexpr const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Writes uColor untouched, with no encoding and no multiplying by alpha. A mask drawn with it
// needs alpha above 0, since kOutlineFragment takes 0 as uncovered.
inline constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// A blob: position in world, uv -1..1 across the disc, opacity.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aUvOpacity;
uniform mat4 uViewProjection;
out vec3 vUvOpacity;
void main() { vUvOpacity = aUvOpacity; gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

// The discard also keeps the quad's corners, where r2 reaches 2, from giving a negative opacity
// through the last factor. Halfway out, r2 = 0.25 leaves exp(-0.75) * 0.75, about 35% of the
// blob's opacity.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec3 vUvOpacity;
out vec4 fragColor;
void main() {
    float r2 = dot(vUvOpacity.xy, vUvOpacity.xy);
    if (r2 >= 1.0) discard;
    // Gaussian core that reaches zero at the rim: soft, no visible edge.
    float a = vUvOpacity.z * exp(-r2 * 3.0) * (1.0 - r2);
    fragColor = vec4(vec3(0.10, 0.07, 0.14) * a, a);
}
)";

// Full-screen triangle; draws the outline ring around the silhouettes in the mask. The mask
// holds the outline colour in rgb and its fade in alpha (at least 1/255 where covered).
inline constexpr const char* kOutlineVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Searches the square around the pixel for the nearest covered texel and takes its colour; on a
// tie the first one scanned wins. Mask and target must match pixel for pixel, because gl_FragCoord
// serves as the texel index. The clamp is needed since texelFetch outside the texture is
// undefined. With uWidth 2, a silhouette 1 pixel away gives full strength, 2 away gives 0.5, and
// offset (2, 2) at 2.83 is past the 2.5 limit. If nothing is found, `best` stays huge, the alpha
// clamps to 0 and the pixel is dropped. Cost grows with the square of the width.
inline constexpr const char* kOutlineFragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D uMask;
uniform float uWidth;
out vec4 fragColor;
void main() {
    ivec2 here = ivec2(gl_FragCoord.xy);
    ivec2 size = textureSize(uMask, 0);
    if (texelFetch(uMask, here, 0).a > 0.0) discard;
    float best = 1e6;
    vec4 colour = vec4(0.0);
    int reach = int(ceil(uWidth));
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) {
            float d = length(vec2(float(x), float(y)));
            if (d >= best || d > uWidth + 0.5) continue;
            ivec2 at = clamp(here + ivec2(x, y), ivec2(0), size - 1);
            vec4 m = texelFetch(uMask, at, 0);
            if (m.a > 0.0) { best = d; colour = m; }
        }
    }
    // Distance to the silhouette gives a one-pixel soft outer edge.
    float a = clamp(uWidth + 0.5 - best, 0.0, 1.0) * colour.a;
    if (a <= 0.0) discard;
    fragColor = vec4(colour.rgb * a, a);
}
)";

// Camera-facing particle quads: shape 0 circle, 1 star, 2 square; colour straight alpha.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = int(aShape + 0.5);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Each shape yields a signed distance `d`, negative inside. fwidth tells how much it changes per
// pixel, so the soft edge stays about two pixels wide at every particle size, with half opacity at
// d = 0. star5 mirrors the point until one edge stands for all ten, then measures to that edge.
// Shape 2 reaches 0.9 across and 0.55 up, and values other than 1 and 2 fall through to the
// circle.
inline constexpr const char* kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
out vec4 fragColor;
float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
    float d;
    if (vShape == 1) d = star5(vUv, 0.95, 0.45);
    else if (vShape == 2) d = max(abs(vUv.x) - 0.9, abs(vUv.y) - 0.55);
    else d = length(vUv) - 0.9;
    float w = fwidth(d);
    float a = vColor.a * (1.0 - smoothstep(-w, w, d));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// UI triangles in screen pixels; vertex colour straight, texture premultiplied on the GPU.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace eng::GlesShaders
