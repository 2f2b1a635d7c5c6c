#pragma once

namespace tess {

// How a drawer reads a texture for one copy onto the screen. Both the software drawer's own
// writes and the browser's GL drawer follow it, so a board looks the same in both.
enum class Filter {
    Nearest, // each pixel takes one texel (about 1:1, and hard-edged textures not enlarged)
    Linear,  // the four texels around the pixel's centre, mixed
    Average, // the mean of the texels the pixel covers (copies shrunk to a third or less)
};

struct CopySampling {
    Filter filter = Filter::Nearest;
    // The mixed alpha is cut: covered from a quarter up, clear below (hard-edged textures whose
    // alpha is a cut, so that pieces that fit leave no gap where they meet).
    bool cut = false;
    bool operator==(const CopySampling&) const = default;
};

// A copy of texelsW x texelsH texels drawn over pixelsW x pixelsH pixels. Smooth textures are
// always mixed; the others stay nearest from a third of their size up to a quarter larger, are
// mixed beyond that (cut if their edges are) and averaged below it.
CopySampling ChooseSampling(bool smooth, bool cutEdges, double texelsW, double texelsH,
                            double pixelsW, double pixelsH);

} // namespace tess
