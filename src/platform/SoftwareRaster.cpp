/*
 * Draws a list of material quads into a texture on the processor, several bands of rows at a time.
 * Draw turns each quad into a Prepared record on the calling thread, ParallelRows splits the rows,
 * and DrawBand paints the whole list into its own rows. The records are only read while bands run
 * and no two bands share a row, so pixels need no lock. Within a band quads are painted in list
 * order, so callers pass them back to front. Row shaders sit in a list behind a mutex and are
 * looked up during preparation.
 */
#include "platform/SoftwareRaster.h"

#include "platform/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Material.h"
#include "platform/Render.h"
#include "platform/Texture.h"

namespace tess {
namespace {

// Rows below this per thread cost more in thread start-up than they save.
constexpr int kMinRowsPerBand = 16;
// The largest float below 1. It keeps the far edge of a quad on the last texel: at scale 1 and
// offset 0, a coordinate of exactly 1 would wrap round to texel 0.
constexpr float kBelowOne = 0.99999994f;

enum class Kind { Plain, Solid, General };

// Everything a band needs of one quad, worked out once on the calling thread.
struct Prepared {
    Kind kind = Kind::General;
    // Not owned: the bands read it, so the material must outlive the Draw call.
    const Material* material = nullptr;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0; // covered pixels, half-open, clipped to the target
    bool axisAligned = false;
    // Axis-aligned: pixel x = ox + u * du, pixel y = oy + v * dv.
    float ox = 0, oy = 0, invDu = 0, invDv = 0;
    Affine inverse; // pixels to unit square space, for the general case
    // Plain textured: the slot and the tint.
    const Texture* tex = nullptr;
    Vec2 scale{1, 1}, offset{0, 0};
    Color tint{1, 1, 1, 1};
    bool white = false;                      // tint of plain white: texels go through untouched
    SoftwareRaster::RowShader row = nullptr; // general shaders drawn a row at a time
};

struct RowShaders {
    std::mutex mutex;
    std::vector<std::pair<const Shader*, SoftwareRaster::RowShader>> list;
};

RowShaders& Rows() {
    static RowShaders rows;
    return rows;
}

// Called once per quad while preparing, so the bands never wait for this lock.
SoftwareRaster::RowShader RowShaderOf(const Shader* sh) {
    RowShaders& r = Rows();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const auto& [shader, row] : r.list)
        if (shader == sh) return row;
    return nullptr;
}

inline float ClampUv(float t) {
    return std::clamp(t, 0.0f, kBelowOne);
}

// Turns a texture coordinate into a texel index from 0 to n - 1, repeating the texture; n must be
// above zero. With n = 4, 1.25 gives 5 and wraps to 1, while -0.25 gives -1 and wraps to 3.
inline int Wrap(float t, int n) {
    const float f = std::floor(t * static_cast<float>(n));
    if (!(f > -1e9f && f < 1e9f)) return 0; // NaN or far out: no integer to wrap
    int i = static_cast<int>(f);
    // As unsigned, a negative index becomes a huge number, so one comparison tests both ends.
    if (static_cast<unsigned>(i) < static_cast<unsigned>(n))
        return i; // the usual case: no division
    i %= n;
    return i < 0 ? i + n : i;
}

inline Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

inline Color Shade(const Prepared& q, Vec2 uv) {
    switch (q.kind) {
    case Kind::Solid:
        return q.tint;
    case Kind::Plain: {
        if (!q.tex) return q.tint;
        const Vec2 s{uv.x * q.scale.x + q.offset.x, uv.y * q.scale.y + q.offset.y};
        const int tx = Wrap(s.x, q.tex->width()), ty = Wrap(s.y, q.tex->height());
        return Mul(Color::FromArgb(q.tex->GetPixel(tx, ty)), q.tint);
    }
    case Kind::General:
        break;
    }
    // Draw has dropped general quads whose shader has no fragment function, so it can be called
    // here without a test.
    return q.material->shader->fragment(*q.material, uv);
}

// Picks the drawing path from the shader, then finds the covered pixels from the bounding box of
// the four transformed corners. The shader must not be null.
Prepared Prepare(const RasterQuad& rq, int width, int height) {
    Prepared q;
    q.material = rq.material;
    const Affine& m = rq.toPixels;
    const Shader* sh = rq.material->shader;
    if (sh == SolidColorShader()) {
        q.kind = Kind::Solid;
        q.tint = rq.material->color;
    } else if (sh == PlainTexturedShader()) {
        q.kind = Kind::Plain;
        q.tint = rq.material->color;
        if (const TextureSlot* slot = rq.material->Slot("_MainTex")) {
            q.tex = slot->texture;
            q.scale = slot->scale;
            q.offset = slot->offset;
        }
        q.white = q.tint == Color{1, 1, 1, 1};
    } else {
        q.row = RowShaderOf(sh);
    }
    const Vec3 corners[4] = {m.Apply({-0.5f, -0.5f, 0}), m.Apply({0.5f, -0.5f, 0}),
                             m.Apply({0.5f, 0.5f, 0}), m.Apply({-0.5f, 0.5f, 0})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Pixel p is inside when min <= p + 0.5 < max.
    auto first = [](float lo) { return static_cast<int>(std::ceil(lo - 0.5f)); };
    // With edges at 2.5 and 5.5, the pixels are 2, 3 and 4. A neighbour starting at 5.5 begins at
    // pixel 5, so a shared edge leaves neither a gap nor a pixel drawn twice.
    q.x0 = std::max(0, first(minX));
    q.x1 = std::min(width, first(maxX));
    q.y0 = std::max(0, first(minY));
    q.y1 = std::min(height, first(maxY));
    q.axisAligned = m.b == 0 && m.c == 0;
    if (q.axisAligned) {
        // Edges come straight from the corners, so neighbours sharing an edge agree exactly.
        q.ox = corners[0].x;
        q.oy = corners[0].y;
        // A mirrored quad has a negative scale and still works, because ox is the corner where u
        // is 0: with m.a = -10 and ox = 20, pixel 12 gets (12.5 - 20) * -0.1 = 0.75. A zero scale
        // covers no pixels, and Draw drops the quad.
        q.invDu = m.a != 0 ? 1.0f / m.a : 0;
        q.invDv = m.d != 0 ? 1.0f / m.d : 0;
    } else {
        q.inverse = m.Inverse();
    }
    return q;
}

// The common case of a whole picture region: an upright quad, a plain texture, no tint.
void PlainRow(const Prepared& q, uint32_t* row, float cy) {
    const Texture& tex = *q.tex;
    // An upright quad has one v for the whole row, so the texel row is found once and the loop
    // below varies u alone.
    const float v = ClampUv((cy - q.oy) * q.invDv);
    const uint32_t* texels =
        tex.Data() + static_cast<size_t>(Wrap(v * q.scale.y + q.offset.y, tex.height())) *
                         static_cast<size_t>(tex.width());
    for (int px = q.x0; px < q.x1; ++px) {
        const float u = ClampUv((static_cast<float>(px) + 0.5f - q.ox) * q.invDu);
        const uint32_t t = texels[Wrap(u * q.scale.x + q.offset.x, tex.width())];
        // Opaque texels are copied and empty ones skipped as raw integers; the float blend is left
        // for partly transparent ones.
        const uint32_t alpha = t >> 24;
        if (alpha == 0xff)
            row[px] = t;
        else if (alpha != 0)
            SoftwareRaster::BlendOver(row[px], Color::FromArgb(t));
    }
}

// Paints rows y0 up to but not including y1. The quad loop is outermost, so every pixel receives
// the quads in list order.
void DrawBand(Texture& dst, const std::vector<Prepared>& quads, int y0, int y1) {
    const int width = dst.width();
    uint32_t* pixels = dst.Data();
    std::vector<float> us; // one row's u, for the row shaders
    for (const Prepared& q : quads) {
        const int ya = std::max(y0, q.y0), yb = std::min(y1, q.y1);
        for (int py = ya; py < yb; ++py) {
            uint32_t* row = pixels + static_cast<size_t>(py) * width;
            const float cy = static_cast<float>(py) + 0.5f;
            if (q.axisAligned && q.kind == Kind::Plain && q.tex && q.white) {
                PlainRow(q, row, cy);
                continue;
            }
            // A row shader takes a single v for its run of pixels, which holds for upright quads
            // alone. Turned ones go on to the per-pixel path and use the fragment function.
            if (q.axisAligned && q.row) {
                const float v = ClampUv((cy - q.oy) * q.invDv);
                us.resize(static_cast<size_t>(q.x1 - q.x0));
                for (int px = q.x0; px < q.x1; ++px)
                    us[static_cast<size_t>(px - q.x0)] =
                        ClampUv((static_cast<float>(px) + 0.5f - q.ox) * q.invDu);
                // The first u belongs to pixel x0, so the row pointer is moved on by x0 as well.
                q.row(*q.material, us.data(), q.x1 - q.x0, v, row + q.x0);
                continue;
            }
            if (q.axisAligned) {
                const float v = ClampUv((cy - q.oy) * q.invDv);
                for (int px = q.x0; px < q.x1; ++px) {
                    const float u = ClampUv((static_cast<float>(px) + 0.5f - q.ox) * q.invDu);
                    SoftwareRaster::BlendOver(row[px], Shade(q, {u, v}));
                }
                continue;
            }
            // A turned quad fills just part of its bounding box, so each pixel centre is mapped
            // back to the unit square and skipped when outside. The lower edges count as inside
            // and the upper ones do not, as with upright quads.
            const Affine& inv = q.inverse;
            for (int px = q.x0; px < q.x1; ++px) {
                const float cx = static_cast<float>(px) + 0.5f;
                const float lx = inv.a * cx + inv.c * cy + inv.tx;
                const float ly = inv.b * cx + inv.d * cy + inv.ty;
                if (lx < -0.5f || lx >= 0.5f || ly < -0.5f || ly >= 0.5f) continue;
                SoftwareRaster::BlendOver(row[px],
                                          Shade(q, {ClampUv(lx + 0.5f), ClampUv(ly + 0.5f)}));
            }
        }
    }
}

} // namespace

// Blends s over dst with colours that are not multiplied by alpha. Half-transparent red over
// opaque blue gives keep = 0.5 and a = 1, so red and blue both end at 0.5.
void SoftwareRaster::BlendOver(uint32_t& dst, const Color& s) {
    // Written as a negation so that a NaN alpha is also skipped.
    if (!(s.a > 0)) return; // transparent fragments leave the pixel as it is
    if (s.a >= 1) {
        dst = s.ToArgb();
        return;
    }
    const Color d = Color::FromArgb(dst);
    const float keep = d.a * (1 - s.a);
    const float a = s.a + keep;
    if (a <= 0) {
        dst = 0;
        return;
    }
    // The weighted sum is divided by the joint alpha to get a plain colour back. With both alphas
    // at 0.5, keep is 0.25 and a is 0.75, so the source counts for two thirds.
    const Color out{(s.r * s.a + d.r * keep) / a, (s.g * s.a + d.g * keep) / a,
                    (s.b * s.a + d.b * keep) / a, a};
    dst = out.ToArgb();
}

// Replaces the entry of this shader, so each has at most one. A null row just removes it.
void SoftwareRaster::SetRowShader(const Shader* shader, RowShader row) {
    RowShaders& r = Rows();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto it = r.list.begin(); it != r.list.end(); ++it)
        if (it->first == shader) {
            r.list.erase(it);
            break;
        }
    if (shader && row) r.list.emplace_back(shader, row);
}

SoftwareRaster::RowShader SoftwareRaster::RowShaderFor(const Shader* shader) {
    return RowShaderOf(shader);
}

int SoftwareRaster::ThreadCount() {
    if (threadOverride > 0) return threadOverride;
    // The standard library may answer 0 when the number is unknown; ParallelRows needs at least 1
    // as its upper limit.
    const unsigned hw = std::thread::hardware_concurrency();
    return hw > 0 ? static_cast<int>(hw) : 1;
}

void SoftwareRaster::ParallelRows(int rows, const std::function<void(int, int)>& band) {
    if (rows <= 0) return;
    // 100 rows allow 6 bands, or fewer when there are fewer threads; 10 rows give 0, raised to 1,
    // and run directly on the caller.
    const int n = std::clamp(rows / kMinRowsPerBand, 1, ThreadCount());
    if (n == 1) {
        band(0, rows);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureMutex;
    // An exception must not escape on a worker thread. The first one is kept for the caller, and
    // the other bands still run.
    auto guarded = [&](int a, int b) {
        try {
            band(a, b);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
        }
    };
    // Each band ends where the next begins, so rounding loses no row: 100 rows in 6 bands split at
    // 16, 33, 50, 66 and 83. The calling thread takes the last band itself.
    WorkerPool::Dispatch(n - 1, [&](int i) { guarded(rows * i / n, rows * (i + 1) / n); });
    guarded(rows * (n - 1) / n, rows);
    // The bands use band, failure and the mutex by reference, so they must have finished before
    // this function returns or throws.
    WorkerPool::Wait();
    if (failure) std::rethrow_exception(failure);
}

void SoftwareRaster::Draw(Texture& dst, const std::vector<RasterQuad>& quads) {
    std::vector<Prepared> prepared;
    prepared.reserve(quads.size());
    for (const RasterQuad& rq : quads) {
        // Tested before Prepare, which reads the shader.
        if (!rq.material || !rq.material->shader) continue;
        Prepared q = Prepare(rq, dst.width(), dst.height());
        if (q.x0 >= q.x1 || q.y0 >= q.y1) continue;
        // Needed even when a row shader is set, since a turned quad is drawn with the fragment
        // function.
        if (q.kind == Kind::General && !rq.material->shader->fragment) continue;
        prepared.push_back(q);
    }
    if (!prepared.empty())
        ParallelRows(dst.height(), [&](int y0, int y1) { DrawBand(dst, prepared, y0, y1); });
    // Runs even when no quad was left to draw, as the caller may have filled dst beforehand; an
    // exception from a band skips it.
    dst.Apply();
}

} // namespace tess
