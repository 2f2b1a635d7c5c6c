#pragma once
#include <functional>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace tess {

class Material;
struct Shader;
class Texture;

// One quad on its way to the rasteriser: where the unit square lands in target pixels (origin
// bottom-left, y up) and the material that colours it.
struct RasterQuad {
    Affine toPixels;
    const Material* material = nullptr;
};

// Draws quads into a texture in software, in the given order ("over" blending, straight alpha).
// A pixel belongs to a quad when its centre lies inside it, half-open on the max edges, so quads
// sharing an edge neither overlap nor leave a gap. Rows are split among threads.
class SoftwareRaster {
  public:
    static void Draw(Texture& dst, const std::vector<RasterQuad>& quads);

    // Blends a straight-alpha colour over a pixel.
    static void BlendOver(uint32_t& dst, const Color& src);

    // Shades a run of pixels of one row of an upright quad and blends each over dst[i], with the
    // very result the shader's fragment at (us[i], v) and BlendOver would give.
    using RowShader = void (*)(const Material& m, const float* us, int count, float v,
                               uint32_t* dst);
    // Lets upright quads of shader be drawn a row at a time: one call per row instead of one
    // fragment call per pixel. A null row takes the shader back to its fragment.
    static void SetRowShader(const Shader* shader, RowShader row);
    static RowShader RowShaderFor(const Shader* shader);

    // Runs band(y0, y1) over [0, rows) in bands, one per thread, the last on the caller.
    // An exception of a band is passed on to the caller after all bands ended.
    static void ParallelRows(int rows, const std::function<void(int, int)>& band);
    // Threads used for drawing; 0 means one per processor (tests and benchmarks set it).
    static inline int threadOverride = 0;
    static int ThreadCount();
};

} // namespace tess
