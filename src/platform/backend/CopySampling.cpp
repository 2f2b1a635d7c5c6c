#include "platform/backend/CopySampling.h"

namespace tess {

CopySampling ChooseSampling(bool smooth, bool cutEdges, double texelsW, double texelsH,
                            double pixelsW, double pixelsH) {
    if (smooth) return {Filter::Linear, false};
    if (!(texelsW > 0 && texelsH > 0 && pixelsW > 0 && pixelsH > 0)) return {};
    // Enlarged by a quarter or more each way: interpolated rather than blocky. Up to that (a piece
    // at 1.06x, the pieces of a small board's table) the nearest texel keeps its look.
    if (pixelsW * 4 >= texelsW * 5 && pixelsH * 4 >= texelsH * 5) return {Filter::Linear, cutEdges};
    // Shrunk to a third or less each way (the whole table of a big board): one texel of each
    // pixel's many would show as noise. Between that and 1:1 the nearest texel stays.
    if (texelsW >= pixelsW * 3 && texelsH >= pixelsH * 3) return {Filter::Average, cutEdges};
    return {};
}

} // namespace tess
