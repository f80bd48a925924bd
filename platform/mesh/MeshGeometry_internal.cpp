/*
 * Builds triangle soups for revolved profiles, rounded boxes and extruded outlines, and turns such
 * a soup into shaded, indexed vertices of a Mesh. Revolve and Extrude first orient their 2D
 * outline counter-clockwise and test it with the polygon helpers, since the winding of the emitted
 * triangles follows from that order; on failure they set the error text before anything is
 * emitted. The shape functions write loose corners that may repeat or collapse. AppendShaded then
 * relies on quantised positions to find which corners meet, drops collapsed triangles and welds
 * the rest.
 */
#include "platform/mesh/MeshGeometry_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace eng::mesh_internal {

namespace {

constexpr float kPi = 3.14159265358979f;

// Positive when b points counter-clockwise of a, negative when clockwise, zero when parallel:
// (1,0) and (0,1) give 1.
float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 just shape the tangents, (p2 - p0) / 2 at
// p1 and (p3 - p1) / 2 at p2, so consecutive spans join smoothly.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Each segment's ends must lie strictly on opposite sides of the other segment's line. Segments
// that merely touch at a point or overlap along one line give a zero and do not count as crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross2(b - a, c - a);
    const float d2 = Cross2(b - a, d - a);
    const float d3 = Cross2(d - c, a - c);
    const float d4 = Cross2(d - c, b - c);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so Triangulate refuses an
// ear whose border another vertex touches.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f &&
           Cross2(a - c, p - c) >= 0.0f;
}

// Quantised position, so that corners computed along different paths still meet.
struct Key {
    int64_t x, y, z;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint64_t>(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};
// std::llround, inlined: half away from zero. Exact while |v| < 2^52, where a float plus one
// half is a double without rounding.
int64_t Round(float v) {
    const double d = v;
    // Written as a negated comparison so that NaN also takes this branch instead of reaching the
    // integer cast below.
    if (!(std::fabs(d) < 4.5e15)) return std::llround(v);
    return static_cast<int64_t>(d + std::copysign(0.5, d));
}

// Cells are 1e-5 units wide and centred on multiples of that: 0.123456 becomes 12346. Two nearly
// equal values on either side of a cell border still get different keys.
Key KeyOf(Vec3 p) {
    constexpr float kGrid = 1e5f;
    return {Round(p.x * kGrid), Round(p.y * kGrid), Round(p.z * kGrid)};
}

// Corners weld when position, normal and UV all agree, so a crease or a UV seam keeps separate
// vertices at the same place.
struct VertexKey {
    Key position, normal;
    int64_t u, v;
    bool operator==(const VertexKey&) const = default;
};
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        KeyHash h;
        return h(k.position) * 31 + h(k.normal) * 17 + static_cast<size_t>(k.u * 131 + k.v);
    }
};

// Each key's first value, for the keys of one part: open addressing over flat arrays (no node
// per key, as std::unordered_map has).
template <class K, class Hash>
class FirstValues {
public:
    // Room for `most` keys at under half load, so that a probe always ends.
    explicit FirstValues(size_t most) {
        // Stays a power of two so that `& mask_` can replace a modulo. For 36 keys it doubles 16
        // to 128, the first size that is at least 72.
        size_t n = 16;
        while (n < most * 2) n *= 2;
        keys_.reset(new K[n]);  // default-initialised: a key is read only where its value is set
        values_.assign(n, kEmpty);
        mask_ = n - 1;
    }
    // The value stored for `key`, or `value` after storing it there.
    uint32_t Find(const K& key, uint32_t value) {
        uint64_t h = Hash{}(key);
        h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;  // the hashes above leave the low bits weak
        // Linear probing, wrapping at the end of the table. Nothing is ever removed, so the first
        // empty slot proves the key absent; the loop has no other exit, which is why callers must
        // not exceed the `most` they gave.
        for (size_t i = static_cast<size_t>(h ^ (h >> 29)) & mask_;; i = (i + 1) & mask_) {
            if (values_[i] == kEmpty) {
                keys_[i] = key;
                values_[i] = value;
                return value;
            }
            if (keys_[i] == key) return values_[i];
        }
    }

private:
    // Marks a free slot, so it cannot be stored as a value. AppendShaded stores running group and
    // vertex counts, which must stay below it.
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    std::unique_ptr<K[]> keys_;
    std::vector<uint32_t> values_;
    size_t mask_ = 0;
};

}  // namespace

// The last point joins back to the first. The unit square (0,0), (1,0), (1,1), (0,1) sums 0 + 1 +
// 1 + 0 = 2; reversing the order gives -2. An empty polygon gives 0.
float SignedArea2(const std::vector<Vec2>& polygon) {
    float area = 0.0f;
    for (size_t i = 0, n = polygon.size(); i < n; ++i)
        area += Cross2(polygon[i], polygon[(i + 1) % n]);
    return area;
}

std::vector<Vec2> CatmullRomClosed(const std::vector<Vec2>& p, int segmentsPerSpan) {
    const size_t n = p.size();
    std::vector<Vec2> out;
    out.reserve(n * static_cast<size_t>(segmentsPerSpan));
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        // Starts at t = 0, the control point itself, and stops short of t = 1, which the next span
        // emits. Four points at 4 segments give 16 points without repeats.
        for (int k = 0; k < segmentsPerSpan; ++k)
            out.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / segmentsPerSpan));
    }
    return out;
}

std::vector<Vec2> CatmullRomProfile(const std::vector<Vec2>& p, int segmentsPerSpan) {
    const size_t n = p.size();
    // A single point has no neighbour from which to derive the phantom end points.
    if (n < 2) return p;
    // Supplies the missing control point beyond each end. Off the axis it continues the end
    // segment in a straight line: end (1,0) with next (1.5,1) gives (0.5,-1).
    auto phantom = [](Vec2 end, Vec2 next) {
        // Mirroring the neighbour across the axis makes the curve meet the axis square.
        return end.x <= 1e-6f ? Vec2(-next.x, next.y) : 2.0f * end - next;
    };
    std::vector<Vec2> q;
    q.push_back(phantom(p[0], p[1]));
    q.insert(q.end(), p.begin(), p.end());
    q.push_back(phantom(p[n - 1], p[n - 2]));
    std::vector<Vec2> out;
    for (size_t i = 1; i + 2 < q.size(); ++i) {
        for (int k = 0; k < segmentsPerSpan; ++k) {
            Vec2 c = CatmullRom(q[i - 1], q[i], q[i + 1], q[i + 2],
                                static_cast<float>(k) / segmentsPerSpan);
            // Between control points the curve can swing past the axis, and a negative radius
            // would turn the surface inside out there.
            c.x = std::max(c.x, 0.0f);
            out.push_back(c);
        }
    }
    // Every span leaves out its t = 1, so the final control point is added here: (n - 1) *
    // segmentsPerSpan + 1 points in all.
    out.push_back(p[n - 1]);
    return out;
}

std::vector<Vec2> CleanPolygon(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> out = polygon;
    bool changed = true;
    // Repeats until a whole pass removes nothing, since each removal gives the neighbours new
    // edges that may now be collinear. It can stop at two points, so callers have to cope with a
    // result that is no polygon.
    while (changed && out.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
            const size_t n = out.size();
            const Vec2 prev = out[(i + n - 1) % n], cur = out[i], next = out[(i + 1) % n];
            const Vec2 e1 = cur - prev, e2 = next - cur;
            const float len = glm::length(e1) * glm::length(e2);
            // Drops `cur` when it repeats `prev` or when the path runs straight on through it.
            // Dividing the cross product by both lengths would give the sine of the turn, so the
            // test does not depend on scale. The positive dot product spares spikes, where the
            // path doubles back.
            if (glm::length(e1) < 1e-6f ||
                (std::fabs(Cross2(e1, e2)) <= 1e-6f * len && glm::dot(e1, e2) > 0.0f)) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // The next point has moved into slot i. At i = 0 the unsigned value wraps and the
                // loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return out;
}

bool PolygonSelfIntersects(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        // Edge i + 1 shares an end point with edge i, so the comparison starts one further on.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    }
    return false;
}

// Each round cuts off one ear, so n points yield n - 2 triangles, as indices into `polygon`. When
// it returns false the list may already hold the ears cut before it got stuck.
bool Triangulate(const std::vector<Vec2>& polygon, std::vector<uint32_t>& triangles) {
    triangles.clear();
    std::vector<uint32_t> remaining(polygon.size());
    for (uint32_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
    while (remaining.size() > 3) {
        const size_t n = remaining.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const uint32_t ia = remaining[(i + n - 1) % n], ib = remaining[i],
                           ic = remaining[(i + 1) % n];
            const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross2(b - a, c - b) <= 0.0f) continue;  // reflex or flat: not an ear
            bool empty = true;
            for (uint32_t j : remaining) {
                if (j == ia || j == ib || j == ic) continue;
                const Vec2 p = polygon[j];
                // A vertex at the same position as an ear corner would count as inside through the
                // border rule of InTriangle and block the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return false;
    }
    // Three points are taken as they stand; fewer leave the list empty, which the return value
    // reports as failure.
    if (remaining.size() == 3) triangles.insert(triangles.end(), remaining.begin(), remaining.end());
    return !triangles.empty();
}

std::vector<Vec2> Inset(const std::vector<Vec2>& p, float distance) {
    const size_t n = p.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        // Edges must have length, or normalising divides by zero; Extrude runs CleanPolygon first
        // for that.
        const Vec2 e1 = glm::normalize(p[i] - p[(i + n - 1) % n]);
        const Vec2 e2 = glm::normalize(p[(i + 1) % n] - p[i]);
        const Vec2 n1(-e1.y, e1.x), n2(-e2.y, e2.x);  // inward for counter-clockwise
        // Scales the summed normals so that both adjoining edges move by exactly `distance`. At
        // the unit square's corner (1,0) the normals are (0,1) and (-1,0), the miter is (-1,1),
        // and a distance of 0.1 gives (0.9,0.1).
        const float denom = 1.0f + glm::dot(n1, n2);
        // Where the outline nearly doubles back the miter would grow without bound, so the point
        // follows one edge's normal instead.
        const Vec2 miter = denom > 1e-3f ? (n1 + n2) / denom : n1;
        out[i] = p[i] + miter * distance;
    }
    return out;
}

bool Revolve(std::vector<Vec2> profile, bool closedLoop, int segments, float sweepDegrees,
             Soup* out, std::string& error) {
    if (profile.size() < (closedLoop ? 3u : 2u)) {
        error = "profile needs more points";
        return false;
    }
    // An open profile has no area of its own, so its direction is judged with both ends joined to
    // the axis. (1,0), (1,2) becomes a rectangle whose doubled area is 4, hence counter-clockwise.
    std::vector<Vec2> closed = profile;
    if (!closedLoop) {
        closed.emplace_back(0.0f, profile.back().y);
        closed.emplace_back(0.0f, profile.front().y);
    }
    const float area = SignedArea2(closed);
    if (std::fabs(area) < 1e-8f) {
        error = "profile encloses no area";
        return false;
    }
    if (area < 0.0f) std::reverse(profile.begin(), profile.end());
    if (!closedLoop) {
        // The added axis points sweep out the flat discs. (1,0), (1,2) turns into (0,0), (1,0),
        // (1,2), (0,2); an end already on the axis needs none.
        if (profile.front().x > 1e-6f) profile.insert(profile.begin(), Vec2(0.0f, profile.front().y));
        if (profile.back().x > 1e-6f) profile.emplace_back(0.0f, profile.back().y);
    }
    if (PolygonSelfIntersects(closedLoop ? profile : CleanPolygon(profile))) {
        error = "profile crosses itself";
        return false;
    }
    const bool full = sweepDegrees >= 360.0f - 1e-3f;
    std::vector<Vec2> cap;
    std::vector<uint32_t> tris;
    if (!full) {
        // `tris` indexes this cleaned copy, which may have fewer points than `profile`, so the two
        // must not be mixed.
        cap = CleanPolygon(profile);
        if (!Triangulate(cap, tris)) {
            error = "cannot close the ends of the swept profile";
            return false;
        }
    }
    if (!out) return true;

    // A partial sweep gets its share of the segments, rounded up: 24 segments over 100 degrees is
    // 6.67, so 7 steps. Even a tiny sweep gets one.
    const int steps =
        full ? segments
             : std::max(1, static_cast<int>(std::ceil(segments * sweepDegrees / 360.0f)));
    const float sweep = sweepDegrees * kPi / 180.0f;
    const size_t n = profile.size();
    // An open profile skips the edge from its last point to its first, which runs along the axis
    // and would sweep no surface.
    const size_t spans = closedLoop ? n : n - 1;

    std::vector<float> v(n + 1, 0.0f);  // arc-length fraction along the profile
    for (size_t j = 0; j < spans; ++j) v[j + 1] = v[j] + glm::length(profile[(j + 1) % n] - profile[j]);
    for (float& f : v) f /= std::max(v[spans], 1e-6f);

    std::vector<float> sinA(steps + 1), cosA(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        // The seam reuses angle 0 exactly so that both sides meet bit for bit.
        const int k = full ? i % segments : i;
        // In a full turn `steps` equals `segments`, so the last column has k = 0.
        const float a = sweep * static_cast<float>(k) / static_cast<float>(steps);
        sinA[i] = std::sin(a);
        cosA[i] = std::cos(a);
    }
    // Angle 0 lies on +Z and grows towards +X. The modulo lets the last span of a closed loop end
    // on its first point.
    auto at = [&](int i, size_t j) {
        const Vec2 p = profile[j % n];
        return Vec3(p.x * sinA[i], p.y, p.x * cosA[i]);
    };
    for (int i = 0; i < steps; ++i) {
        const float u0 = static_cast<float>(i) / steps, u1 = static_cast<float>(i + 1) / steps;
        for (size_t j = 0; j < spans; ++j) {
            const Vec3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            const Vec2 ua(u0, v[j]), ub(u1, v[j]), uc(u1, v[j + 1]), ud(u0, v[j + 1]);
            // Where an edge end lies on the axis, a equals b or c equals d and one of the two
            // triangles has no area; AppendShaded drops it.
            out->Add(a, ua, b, ub, c, uc);
            out->Add(a, ua, c, uc, d, ud);
        }
    }
    if (!full) {
        for (int end = 0; end < 2; ++end) {
            const int i = end == 0 ? 0 : steps;
            auto map = [&](Vec2 p) { return Vec3(p.x * sinA[i], p.y, p.x * cosA[i]); };
            for (size_t t = 0; t < tris.size(); t += 3) {
                Vec2 a = cap[tris[t]], b = cap[tris[t + 1]], c = cap[tris[t + 2]];
                // The two end faces look in opposite directions, so the far one needs the reverse
                // winding.
                if (end == 1) std::swap(b, c);
                // End faces use the raw (radius, y) as UV, unlike the swept surface, whose UVs run
                // from 0 to 1.
                out->Add(map(a), a, map(b), b, map(c), c);
            }
        }
    }
    return true;
}

void RoundedBox(Vec3 size, float radius, int rings, Soup& out) {
    const Vec3 half = size * 0.5f;
    // `radius` must not exceed half the shortest side: beyond that `inner` turns negative and the
    // clamp in `project` gets its bounds the wrong way round.
    const Vec3 inner = half - Vec3(radius);
    // Grid coordinates along one axis, ascending from -h to h, dense in the rounded strips with a
    // single cell across the flat middle. Half size 0.5, radius 0.1 and 2 rings give ±0.4, ±0.441
    // and ±0.5.
    auto values = [&](float h, float in) {
        std::vector<float> side;
        if (radius <= 0.0f) {
            side = {h};
        } else {
            // tan spacing makes the projected points step evenly round the corner.
            for (int k = 0; k <= rings; ++k)
                side.push_back(in + radius * std::tan(kPi * 0.25f * static_cast<float>(k) / rings));
            // Set exactly, so that a face's border coincides with the plane of its neighbour,
            // which is placed at `half`.
            side.back() = h;
        }
        std::vector<float> all;
        for (auto it = side.rbegin(); it != side.rend(); ++it) all.push_back(-*it);
        // With no flat middle the mirrored half already ends at zero, and a second zero would make
        // an empty strip. Half size and radius 0.5 with 2 rings give five values, not six.
        for (float s : side)
            if (s > 1e-7f || all.back() < -1e-7f) all.push_back(s);
        return all;
    };
    const std::vector<float> axis[3] = {values(half.x, inner.x), values(half.y, inner.y),
                                        values(half.z, inner.z)};
    auto project = [&](Vec3 p) {
        if (radius <= 0.0f) return p;
        // Finds the nearest point of the inner box and steps `radius` away from it towards p. On
        // the flat middle that step is already `radius` long, so p stays put; along edges and
        // corners it bends onto a cylinder or sphere.
        const Vec3 in = glm::clamp(p, -inner, inner);
        const Vec3 d = p - in;
        const float len = glm::length(d);
        return len > 0.0f ? in + d * (radius / len) : p;
    };
    // (normal axis, sign, u axis, v axis) with u x v pointing out.
    const int faces[6][4] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0},
                             {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
    for (const auto& f : faces) {
        const int na = f[0], ua = f[2], va = f[3];
        const std::vector<float>& us = axis[ua];
        const std::vector<float>& vs = axis[va];
        auto point = [&](size_t i, size_t j) {
            Vec3 p(0.0f);
            p[na] = f[1] * half[na];
            p[ua] = us[i];
            p[va] = vs[j];
            return project(p);
        };
        // UVs advance evenly per grid cell, not per distance, so a narrow corner strip takes as
        // much of the texture as the flat middle.
        auto uv = [&](size_t i, size_t j) {
            return Vec2(static_cast<float>(i) / (us.size() - 1), static_cast<float>(j) / (vs.size() - 1));
        };
        for (size_t i = 0; i + 1 < us.size(); ++i) {
            for (size_t j = 0; j + 1 < vs.size(); ++j) {
                out.Add(point(i, j), uv(i, j), point(i + 1, j), uv(i + 1, j), point(i + 1, j + 1),
                        uv(i + 1, j + 1));
                out.Add(point(i, j), uv(i, j), point(i + 1, j + 1), uv(i + 1, j + 1), point(i, j + 1),
                        uv(i, j + 1));
            }
        }
    }
}

bool Extrude(std::vector<Vec2> outline, float depth, float bevel, int bevelSegments, Soup* out,
             std::string& error) {
    outline = CleanPolygon(outline);
    // A triangle has no two edges that do not touch, so it needs no crossing test.
    if (outline.size() >= 4 && PolygonSelfIntersects(outline)) {
        error = "outline crosses itself";
        return false;
    }
    if (outline.size() < 3 || std::fabs(SignedArea2(outline)) < 1e-8f) {
        error = "outline encloses no area";
        return false;
    }
    if (SignedArea2(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    struct Layer {
        float offset, z;
    };
    std::vector<Layer> layers;
    const float half = depth * 0.5f;
    if (bevel <= 0.0f) {
        layers = {{0.0f, half}, {0.0f, -half}};
    } else {
        // Walks a quarter circle from the front face out to the full outline. Depth 0.2, bevel
        // 0.05 and 2 segments give (offset, z) of (0.05, 0.1), (0.0146, 0.0854) and (0, 0.05).
        for (int k = 0; k <= bevelSegments; ++k) {
            const float a = kPi * 0.5f * static_cast<float>(k) / bevelSegments;
            layers.push_back({bevel * (1.0f - std::sin(a)), half - bevel * (1.0f - std::cos(a))});
        }
        // The same steps backwards with z negated. The straight side wall lies between the two
        // layers of offset 0 in the middle of the list.
        for (int k = bevelSegments; k >= 0; --k) {
            const float a = kPi * 0.5f * static_cast<float>(k) / bevelSegments;
            layers.push_back({bevel * (1.0f - std::sin(a)), -(half - bevel * (1.0f - std::cos(a)))});
        }
    }
    std::vector<std::vector<Vec2>> rings;
    // Each ring keeps the outline's point count and order, because the walls join rings index by
    // index; cleaning a ring on its own would break that.
    for (const Layer& l : layers) rings.push_back(l.offset > 0.0f ? Inset(outline, l.offset) : outline);
    const std::vector<Vec2>& face = rings.front();
    // An inset wider than the shape turns edges round (a square inset past its centre comes
    // back mirrored, with a positive area): every edge must keep its direction.
    bool edgesKept = true;
    for (size_t i = 0, n = outline.size(); i < n; ++i)
        edgesKept = edgesKept && glm::dot(face[(i + 1) % n] - face[i], outline[(i + 1) % n] - outline[i]) > 0.0f;
    std::vector<uint32_t> tris;
    if (!edgesKept || SignedArea2(face) <= 0.0f || PolygonSelfIntersects(face) || !Triangulate(face, tris)) {
        error = bevel > 0.0f ? "bevel too wide for the outline" : "cannot triangulate the outline";
        return false;
    }
    if (!out) return true;

    Vec2 lo = outline[0], hi = outline[0];
    for (Vec2 p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Maps the outline's bounding box to 0..1, so a bevelled face, being inset, covers slightly
    // less. The lower bound prevents a division by zero.
    auto capUv = [&](Vec2 p) { return (p - lo) / glm::max(hi - lo, Vec2(1e-6f)); };
    const float zFront = layers.front().z, zBack = layers.back().z;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vec2 a = face[tris[t]], b = face[tris[t + 1]], c = face[tris[t + 2]];
        out->Add(Vec3(a, zFront), capUv(a), Vec3(b, zFront), capUv(b), Vec3(c, zFront), capUv(c));
        // First and last layer share one offset, so the same triangles serve the back, with b and
        // c swapped to face -Z.
        out->Add(Vec3(a, zBack), capUv(a), Vec3(c, zBack), capUv(c), Vec3(b, zBack), capUv(b));
    }

    const size_t n = outline.size();
    // One entry more than there are points, so the closing edge runs up to 1 instead of back to 0:
    // a square has 0, 0.25, 0.5, 0.75, 1.
    std::vector<float> u(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) u[i + 1] = u[i] + glm::length(outline[(i + 1) % n] - outline[i]);
    for (float& f : u) f /= u[n];
    for (size_t l = 0; l + 1 < layers.size(); ++l) {
        const float v0 = static_cast<float>(l) / (layers.size() - 1);
        const float v1 = static_cast<float>(l + 1) / (layers.size() - 1);
        for (size_t i = 0; i < n; ++i) {
            const size_t i1 = (i + 1) % n;
            const Vec3 a0(rings[l][i], layers[l].z), a1(rings[l][i1], layers[l].z);
            const Vec3 b0(rings[l + 1][i], layers[l + 1].z), b1(rings[l + 1][i1], layers[l + 1].z);
            out->Add(a0, Vec2(u[i], v0), b0, Vec2(u[i], v1), b1, Vec2(u[i + 1], v1));
            out->Add(a0, Vec2(u[i], v0), b1, Vec2(u[i + 1], v1), a1, Vec2(u[i + 1], v0));
        }
    }
    return true;
}

void AppendShaded(const Soup& soup, float creaseDegrees, Vec4 color, Mesh& mesh) {
    const size_t corners = soup.positions.size();
    const size_t tris = corners / 3;
    // Every corner's grid key, once: the drop test, the grouping and the welding all use it.
    std::vector<Key> keys(corners);
    for (size_t c = 0; c < corners; ++c) keys[c] = KeyOf(soup.positions[c]);
    std::vector<Vec3> faceNormal(tris);
    std::vector<bool> keep(tris);
    float extent = 0.0f;
    for (Vec3 p : soup.positions) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    // `len` below is twice a triangle's area, so the limit grows with the square of the part's
    // extent: 2.5e-13 at extent 0.5. The floor keeps it above zero for tiny parts.
    const float minArea2 = 1e-12f * std::max(extent * extent, 1e-6f);
    for (size_t t = 0; t < tris; ++t) {
        const Vec3 a = soup.positions[3 * t], b = soup.positions[3 * t + 1], c = soup.positions[3 * t + 2];
        const Vec3 cr = glm::cross(b - a, c - a);
        const float len = glm::length(cr);
        const Key& ka = keys[3 * t];
        const Key& kb = keys[3 * t + 1];
        const Key& kc = keys[3 * t + 2];
        keep[t] = len > minArea2 && ka != kb && kb != kc && ka != kc;
        faceNormal[t] = keep[t] ? cr / len : Vec3(0.0f, 1.0f, 0.0f);
    }

    // Corners grouped by position, each group in corner order (the order its normals are summed
    // in), each corner knowing its group's range in `order`.
    const bool smooth = creaseDegrees > 0.0f;
    std::vector<uint32_t> order, groupStart, groupEnd;
    std::vector<float> angle;
    if (smooth) {
        std::vector<uint32_t> groupOf(corners), size;
        FirstValues<Key, KeyHash> groups(corners);
        angle.assign(corners, 0.0f);
        for (size_t c = 0; c < corners; ++c) {
            if (!keep[c / 3]) continue;
            // Offers the current group count as the new number; getting it back means the position
            // was not seen before.
            const uint32_t g = groups.Find(keys[c], static_cast<uint32_t>(size.size()));
            if (g == size.size()) size.push_back(0);
            groupOf[c] = g;
            ++size[g];
            const size_t t = c / 3, k = c % 3;
            const Vec3 p = soup.positions[c];
            const Vec3 e1 = glm::normalize(soup.positions[3 * t + (k + 1) % 3] - p);
            const Vec3 e2 = glm::normalize(soup.positions[3 * t + (k + 2) % 3] - p);
            // Weights a face by its angle at the corner, so the way a flat side is split does not
            // matter: two 45 degree corners count like one of 90. The clamp keeps rounding from
            // pushing acos into NaN.
            angle[c] = std::acos(std::clamp(glm::dot(e1, e2), -1.0f, 1.0f));
        }
        // Running totals give each group its range in `order`: sizes 3, 1, 2 become 0, 3, 4, 6.
        std::vector<uint32_t> first(size.size() + 1, 0);
        for (size_t g = 0; g < size.size(); ++g) first[g + 1] = first[g] + size[g];
        order.resize(first.back());
        groupStart.assign(corners, 0);
        groupEnd.assign(corners, 0);
        // A separate write position per group, so that `first` still holds the range limits when
        // they are copied out below.
        std::vector<uint32_t> next(first.begin(), first.end() - 1);
        for (size_t c = 0; c < corners; ++c) {
            if (!keep[c / 3]) continue;
            const uint32_t g = groupOf[c];
            order[next[g]++] = static_cast<uint32_t>(c);
            groupStart[c] = first[g];
            groupEnd[c] = first[g + 1];
        }
    }
    const float cosCrease = std::cos(creaseDegrees * kPi / 180.0f);

    // Starts empty on each call, so corners weld within this soup and not with vertices already in
    // `mesh`.
    FirstValues<VertexKey, VertexKeyHash> welded(corners);
    mesh.vertices.reserve(mesh.vertices.size() + corners / 2);
    mesh.indices.reserve(mesh.indices.size() + corners);
    for (size_t c = 0; c < corners; ++c) {
        const size_t t = c / 3;
        if (!keep[t]) continue;
        Vec3 normal = faceNormal[t];
        if (smooth) {
            Vec3 sum(0.0f);
            for (uint32_t g = groupStart[c]; g < groupEnd[c]; ++g) {
                const uint32_t other = order[g];
                const Vec3 n = faceNormal[other / 3];
                // Each neighbour is compared with this corner's own face, so the two sides of a
                // sharp edge get different normals. The small slack admits faces meeting at just
                // the crease angle.
                if (glm::dot(n, faceNormal[t]) >= cosCrease - 1e-6f) sum += n * angle[other];
            }
            // With a wide crease angle opposing faces can cancel out; the corner then keeps its
            // face normal.
            if (glm::length(sum) > 1e-12f) normal = glm::normalize(sum);
        }
        const Vec3 p = soup.positions[c];
        const Vec2 uv = soup.uvs[c];
        // The factor 10 gives normals a finer grid than positions, 1e-6. Colour is left out
        // because it is the same for the whole call.
        const VertexKey key{keys[c], KeyOf(normal * 10.0f), Round(uv.x * 1e5f), Round(uv.y * 1e5f)};
        const uint32_t next = static_cast<uint32_t>(mesh.vertices.size());
        const uint32_t index = welded.Find(key, next);
        // Earlier corners hold lower indices, so getting `next` back means a new vertex. Later
        // corners that match reuse the first one's exact values.
        if (index == next) mesh.vertices.push_back(Vertex{p, normal, color, uv});
        mesh.indices.push_back(index);
    }
}

}  // namespace eng::mesh_internal
