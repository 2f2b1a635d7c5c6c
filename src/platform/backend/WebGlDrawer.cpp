/*
 * Draws a list of textured quads on a page's canvas through WebGL 2, with one shader for all of
 * them. Draw skips a list that is already on the screen; otherwise it brings the textures up to
 * date through Find and Store, picks a sampling mode per item, gathers textures into groups of
 * units through Place, and sends the planned batches from one vertex buffer. Uploads are cached by
 * the texture's address and dropped once out of use. bound_ mirrors what each unit holds, so code
 * that binds or deletes a texture must keep it in step.
 */
#include "platform/backend/WebGlDrawer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/backend/CopySampling.h"
#include "platform/backend/SdlDrawer.h"

namespace tess {
namespace {

// The ways a fragment reads its texture (Vertex::mode): the filter in the low bits, then whether
// the mixed alpha is cut, and whether mixing stays within the copy's own texels.
constexpr uint8_t kNearest = 0, kLinear = 1, kAverage = 2, kCut = 4, kHeld = 8;

// Smaller copies are read no further down than this: a texel of level 3 is 8 x 8 of the page,
// and the capture's tiles keep at least that much clear around each piece's drawing, so the mean
// never takes in a neighbouring tile's piece.
constexpr float kMostLod = 3.0f;

// A strip of rows converted and sent at a time: a 4096-wide page goes in 64-row strips of 1 MB.
constexpr size_t kStripPixels = size_t(1) << 18;

// Positions come in pixels from the top-left corner: on an 800 x 600 screen (200, 150) becomes
// (-0.5, 0.5) in clip space. The flat outputs are not interpolated; Draw gives all four corners of
// a quad the same values for them.
const char* const kVertexShader = R"(#version 300 es
uniform vec2 screen;
in vec2 pos;
in vec2 uv;
in vec4 rect;
in vec2 size;
in vec4 color;
in uvec2 how;
out vec2 vUv;
flat out vec4 vRect;
flat out vec2 vSize;
flat out vec4 vColor;
flat out uvec2 vHow;
void main() {
    vUv = uv;
    vRect = rect;
    vSize = size;
    vColor = color;
    vHow = how;
    gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
}
)";

// GLSL ES 3.00 indexes an array of samplers only by a constant, hence the chains of units.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D t0, t1, t2, t3, t4, t5, t6, t7;
uniform float mostLod;
in vec2 vUv;
flat in vec4 vRect;
flat in vec2 vSize;
flat in vec4 vColor;
flat in uvec2 vHow;
out vec4 outColor;

vec4 texel(uint u, ivec2 p) {
    if (u == 0u) return texelFetch(t0, p, 0);
    if (u == 1u) return texelFetch(t1, p, 0);
    if (u == 2u) return texelFetch(t2, p, 0);
    if (u == 3u) return texelFetch(t3, p, 0);
    if (u == 4u) return texelFetch(t4, p, 0);
    if (u == 5u) return texelFetch(t5, p, 0);
    if (u == 6u) return texelFetch(t6, p, 0);
    return texelFetch(t7, p, 0);
}
vec4 mixed(uint u, vec2 p, float lod) {
    if (u == 0u) return textureLod(t0, p, lod);
    if (u == 1u) return textureLod(t1, p, lod);
    if (u == 2u) return textureLod(t2, p, lod);
    if (u == 3u) return textureLod(t3, p, lod);
    if (u == 4u) return textureLod(t4, p, lod);
    if (u == 5u) return textureLod(t5, p, lod);
    if (u == 6u) return textureLod(t6, p, lod);
    return textureLod(t7, p, lod);
}

void main() {
    uint unit = vHow.x, mode = vHow.y, kind = mode & 3u;
    vec2 size = vSize;
    // Texels a pixel spans, from the coordinates' change between neighbouring pixels.
    vec2 across = dFdx(vUv) * size, down = dFdy(vUv) * size;
    vec4 p, q;
    if (kind == 0u) {
        p = texel(unit, clamp(ivec2(floor(vUv * size)), ivec2(0), ivec2(size) - 1));
        q = p;
    } else {
        float lod = 0.0;
        if (kind == 2u)
            lod = clamp(log2(max(max(length(across), length(down)), 1.0)), 0.0, mostLod);
        vec2 at = vUv;
        if ((mode & 8u) != 0u) {
            // The centre stays far enough inside the copy's texels that what is mixed is its own.
            vec2 inset = exp2(lod) * 0.5 / size;
            vec2 lo = vRect.xy + inset;
            at = clamp(at, lo, max(lo, vRect.zw - inset));
        }
        p = mixed(unit, at, lod);
        q = p;
        if ((mode & 4u) != 0u && kind == 1u) {
            // An enlarged cut edge is cut from the mean of four mixes half a texel apart: a
            // piece's outline is whole texels, and one mix alone would cut its steps into the
            // corners of a polygon. The means of two pieces that fit still add up to one.
            vec2 h = 0.5 / size;
            vec2 lo = vRect.xy + h, hi = max(lo, vRect.zw - h);
            q = (mixed(unit, clamp(at + vec2(-h.x, -h.y), lo, hi), 0.0) +
                 mixed(unit, clamp(at + vec2(h.x, -h.y), lo, hi), 0.0) +
                 mixed(unit, clamp(at + vec2(-h.x, h.y), lo, hi), 0.0) +
                 mixed(unit, clamp(at + vec2(h.x, h.y), lo, hi), 0.0)) * 0.25;
        }
    }
    // A cut edge: covered wherever the mixed alpha reaches a quarter, and clear a pixel's change
    // of alpha below that, the colour the mean of the covered texels (of the wider mean just
    // outside them).
    float a = q.a;
    float ramp = clamp(fwidth(a), 1.0 / 256.0, 0.25);
    if ((mode & 4u) != 0u) {
        float cover = clamp((a - 0.25) / ramp + 1.0, 0.0, 1.0);
        vec4 c = p.a > 1.0 / 64.0 ? p : q;
        p = c.a > 0.0 ? vec4(c.rgb * (cover / c.a), cover) : vec4(0.0);
    }
    outColor = p * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// Returns 0 with the log in error when the source does not compile, having deleted the shader; the
// caller owns a non-zero result. The buffer is zeroed and one byte of it held back, so the text
// always ends in a null.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        error = std::string("the shader was refused: ") + text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

} // namespace

std::unique_ptr<WebGlDrawer> WebGlDrawer::Create(const char* canvas, std::string& error) {
    std::unique_ptr<WebGlDrawer> d(new WebGlDrawer(canvas));
    // A failed Start drops the half-built drawer here, and its destructor frees whatever was made
    // by then, the context included.
    if (!d->Start(error)) return nullptr;
    return d;
}

bool WebGlDrawer::Start(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // The screen is opaque and drawn whole every frame.
    attrs.alpha = false;
    // No quad is tested against depth or stencil: what lies on top is decided by the order of
    // drawing alone.
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    // The browser may discard the buffer once the frame is shown, so pixels must be read back in
    // the same call of the page that drew them. A frame in which nothing is drawn leaves the last
    // picture on the page.
    attrs.preserveDrawingBuffer = false;
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.enableExtensionsByDefault = false;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    if (context_ <= 0) {
        error = "no WebGL 2 context (" + std::to_string(context_) + ")";
        // A failure can be a negative code, and the destructor takes any non-zero value for a live
        // context.
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);

    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at the link, so they are bound before it; the numbers must match the
    // attribute pointers set up below.
    glBindAttribLocation(program_, 0, "pos");
    glBindAttribLocation(program_, 1, "uv");
    glBindAttribLocation(program_, 2, "rect");
    glBindAttribLocation(program_, 3, "color");
    glBindAttribLocation(program_, 4, "how");
    glBindAttribLocation(program_, 5, "size");
    glLinkProgram(program_);
    // The shaders stay alive while attached to the program; these calls only give up our own hold
    // on them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char text[1024] = {};
        glGetProgramInfoLog(program_, sizeof text - 1, nullptr, text);
        error = std::string("the shader was refused: ") + text;
        return false;
    }
    glUseProgram(program_);
    // Sampler t0 reads unit 0, t1 unit 1 and so on, so that a vertex's unit byte, its place in a
    // group and the shader's chain of tests all mean the same texture. Uniforms go to the program
    // in use, hence glUseProgram first.
    for (int k = 0; k < kUnits; ++k) {
        const std::string name = "t" + std::to_string(k);
        glUniform1i(glGetUniformLocation(program_, name.c_str()), k);
    }
    glUniform1f(glGetUniformLocation(program_, "mostLod"), kMostLod);
    screenAt_ = glGetUniformLocation(program_, "screen");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);

    glGenVertexArrays(1, &vao_);
    // The vertex array records the attribute pointers and the index buffer set below, so Draw gets
    // both back by binding it alone. The GL_ARRAY_BUFFER binding is not part of it, which is why
    // Draw binds the vertex buffer again before filling it.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, rect)));
    glEnableVertexAttribArray(3);
    // Normalised: the shader sees bytes 0..255 as 0..1.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    // The integer form of the call keeps unit and mode as whole numbers for the shader's uvec2.
    // Two bytes are read from unit on, so mode has to follow it directly in Vertex.
    glVertexAttribIPointer(4, 2, GL_UNSIGNED_BYTE, stride, at(offsetof(Vertex, unit)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, w)));

    // Plain colours are a white texel, so that every item is one kind of quad.
    glGenTextures(1, &white_.texture);
    glBindTexture(GL_TEXTURE_2D, white_.texture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter wants smaller copies; this texture has none and would count as
    // incomplete, reading as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    white_.width = white_.height = 1;
    // Every unit starts with a complete texture, and bound_ starts in step with GL.
    for (int k = 0; k < kUnits; ++k) {
        glActiveTexture(GL_TEXTURE0 + k);
        glBindTexture(GL_TEXTURE_2D, white_.texture);
        bound_[k] = white_.texture;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied, over
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return true;
}

WebGlDrawer::~WebGlDrawer() {
    // Start makes no GL object before it has a context, so without one there is nothing to free.
    if (!context_) return;
    // The deletes act on whichever context is current, so it has to be this drawer's own.
    emscripten_webgl_make_context_current(context_);
    for (auto& [key, up] : cache_)
        if (up.texture) glDeleteTextures(1, &up.texture);
    if (white_.texture) glDeleteTextures(1, &white_.texture);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    emscripten_webgl_destroy_context(context_);
}

bool WebGlDrawer::Size(int& width, int& height) const {
    width = height = 0;
    if (emscripten_get_canvas_element_size(canvas_.c_str(), &width, &height) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    // A canvas collapsed in either direction counts as having no size, and Draw and SavePng then
    // give up.
    return width > 0 && height > 0;
}

WebGlDrawer::Upload* WebGlDrawer::Find(const Texture& t) {
    Upload& up = cache_[&t];
    // Stamped before anything can fail, so that EvictUnused keeps the entry, and with it the
    // memory of a failed upload, while the texture is in use.
    up.lastFrame = frame_;
    if (up.version == t.Version() && up.width == t.width() && up.height == t.height())
        return up.texture ? &up : nullptr;
    Store(up, t);
    return up.texture ? &up : nullptr;
}

// Our rows run bottom-up, texture coordinate v = 0 at row 0, as GL's do: the rows go up as they
// are, each texel turned from ARGB into premultiplied RGBA bytes, a strip at a time, so that no
// copy of a whole page is ever made.
void WebGlDrawer::Store(Upload& up, const Texture& t) {
    const bool fits = t.width() <= maxSize_ && t.height() <= maxSize_;
    // Storage is made once for a given size: new pixels of the same size are written over the old
    // ones, while a new size needs a new texture.
    if (up.texture && (up.width != t.width() || up.height != t.height() || !fits)) {
        // A deleted texture leaves its units (and GL may give its name to the next one).
        for (unsigned& b : bound_)
            if (b == up.texture) b = 0;
        glDeleteTextures(1, &up.texture);
        up.texture = 0;
    }
    // Recorded before the early returns below, so a texture that cannot be uploaded is tried and
    // logged once per version or size, not on every frame. Find then sees a matching entry without
    // a texture and returns null.
    up.version = t.Version();
    up.width = t.width();
    up.height = t.height();
    // Draw makes the smaller copies again when this differs from version.
    up.mipsVersion = 0;
    if (!fits) {
        Log::Write("Texture '" + t.name + "' " + std::to_string(t.width()) + "x" +
                   std::to_string(t.height()) + " not drawn: larger than WebGL's " +
                   std::to_string(maxSize_));
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    if (!up.texture) {
        // Clears errors left by earlier calls, so that the check after the allocation speaks of
        // the allocation alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenTextures(1, &up.texture);
        glBindTexture(GL_TEXTURE_2D, up.texture);
        bound_[0] = up.texture;
        // Null data reserves the storage only; the pixels follow in strips.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
            Log::Write("Texture '" + t.name + "' " + std::to_string(t.width()) + "x" +
                       std::to_string(t.height()) + " not drawn: WebGL error " + std::to_string(e));
            glDeleteTextures(1, &up.texture);
            up.texture = 0;
            bound_[0] = 0;
            return;
        }
        // A filter that reads smaller copies would leave the texture incomplete until they exist,
        // so Draw switches to one only after making them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, up.texture);
        bound_[0] = up.texture;
        // Its smaller copies are of the old pixels: until they are made again, none are read.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    const size_t w = static_cast<size_t>(t.width());
    // A texture 1000 wide gets 262144 / 1000 = 262 rows a strip, so 600 rows go up as 262, 262 and
    // 76. One wider than kStripPixels would still go a row at a time.
    const int rows = static_cast<int>(std::max<size_t>(1, kStripPixels / w));
    // Sized for the largest strip; a texture lower than one strip takes only its own rows.
    strip_.resize(w * static_cast<size_t>(std::min(rows, t.height())) * 4);
    const uint32_t* data = t.Data();
    for (int y = 0; y < t.height(); y += rows) {
        const int n = std::min(rows, t.height() - y);
        const uint32_t* in = data + static_cast<size_t>(y) * w;
        uint8_t* out = strip_.data();
        for (size_t k = 0, count = w * static_cast<size_t>(n); k < count; ++k, out += 4) {
            const uint32_t p = in[k], a = p >> 24;
            // The rounding formula below gives the same bytes for opaque texels; this branch only
            // spares them the divisions.
            if (a == 255) {
                out[0] = uint8_t(p >> 16);
                out[1] = uint8_t(p >> 8);
                out[2] = uint8_t(p);
                out[3] = 255;
            } else {
                // Adding 127 rounds to the nearest value: red 200 at alpha 128 is (25600 + 127) /
                // 255 = 100.
                out[0] = uint8_t((((p >> 16) & 0xff) * a + 127) / 255);
                out[1] = uint8_t((((p >> 8) & 0xff) * a + 127) / 255);
                out[2] = uint8_t(((p & 0xff) * a + 127) / 255);
                out[3] = uint8_t(a);
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, t.width(), n, GL_RGBA, GL_UNSIGNED_BYTE,
                        strip_.data());
    }
    // A strip's buffer is kept only up to a small size: a page's would stay otherwise.
    if (strip_.capacity() > kStripPixels * 4) std::vector<uint8_t>().swap(strip_);
}

// The item's texture gets a unit in this frame's groups: the first group with room, in the order
// the textures first appear.
void WebGlDrawer::Place(Upload& up) {
    // A texture used by several items keeps the one place it got at its first use in this frame.
    if (up.slotFrame == frame_) return;
    // Were kUnits 8, the ninth different texture would open group 1 and take its unit 0.
    if (groups_.empty() || groupUsed_.back() == kUnits) {
        groups_.emplace_back();
        // Units that no texture claims keep the white one, so each unit of a group has something
        // complete to bind.
        groups_.back().fill(white_.texture);
        groupUsed_.push_back(0);
    }
    up.slotFrame = frame_;
    up.group = static_cast<uint32_t>(groups_.size() - 1);
    up.unit = groupUsed_.back()++;
    groups_.back()[up.unit] = up.texture;
}

// Tells whether drawing the list would only repeat the picture on the canvas: same size,
// background, items and texture versions. Versions are compared apart from the items because a
// texture's pixels can change while the item still points to the same object.
bool WebGlDrawer::Shows(const DrawList& list, int width, int height) const {
    if (!showing_ || width != shownW_ || height != shownH_ || list.size() != shown_.size() ||
        !(Renderer::clearColor == shownClear_))
        return false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!SameDrawItem(list[i], shown_[i])) return false;
        if (list[i].texture && list[i].texture->Version() != shownVersions_[i]) return false;
    }
    return true;
}

// Keeps what Shows compares against. shownVersions_ runs in step with the list, with 0 for an item
// that has no texture.
void WebGlDrawer::Remember(const DrawList& list, int width, int height) {
    shown_ = list;
    shownVersions_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        shownVersions_[i] = list[i].texture ? list[i].texture->Version() : 0;
    shownClear_ = Renderer::clearColor;
    shownW_ = width;
    shownH_ = height;
    showing_ = true;
}

void WebGlDrawer::Draw(const DrawList& list, bool always) {
    // Counts skipped calls too, so ages in EvictUnused are measured in calls of Draw, not in
    // pictures drawn.
    ++frame_;
    emscripten_webgl_make_context_current(context_);
    int width = 0, height = 0;
    if (!Size(width, height)) return;
    // A still screen costs the GPU nothing: most frames of a game change nothing on it.
    if (!always && Shows(list, width, height)) return;
    Remember(list, width, height);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor, which would otherwise leave part of the old picture standing.
    glDisable(GL_SCISSOR_TEST);
    const Color& bg = Renderer::clearColor;
    glClearColor(Channel(bg.r) / 255.0f, Channel(bg.g) / 255.0f, Channel(bg.b) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    groups_.clear();
    groupUsed_.clear();
    kept_.clear();
    keys_.clear();
    // Slots are indexed by place in the list. Those of skipped items keep stale values, which does
    // not matter, since only the indices in kept_ go on to the batches.
    slots_.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        // An item clipped to nothing is left out before Find, so it causes no upload.
        if (item.clip && (ClipOf(item).w == 0 || ClipOf(item).h == 0)) continue;
        Upload* up = item.texture ? Find(*item.texture) : &white_;
        // The texture could not be uploaded; the item is left out and the rest of the list is
        // still drawn.
        if (!up) continue;
        Slot& slot = slots_[i];
        slot.mode = kNearest;
        slot.w = float(up->width);
        slot.h = float(up->height);
        if (const Texture* t = item.texture) {
            // The copy's size in texels and in pixels, along its two edges.
            const float tw = Length((item.uv[1].x - item.uv[0].x) * float(up->width),
                                    (item.uv[1].y - item.uv[0].y) * float(up->height));
            // Taking lengths makes this hold for turned and mirrored items as well. A copy with u
            // from 0.25 to 0.5 of a 1024-wide texture is 256 texels along; drawn 128 pixels long,
            // it is shown at half size.
            const float th = Length((item.uv[3].x - item.uv[0].x) * float(up->width),
                                    (item.uv[3].y - item.uv[0].y) * float(up->height));
            const float pw = Length(item.pos[1].x - item.pos[0].x, item.pos[1].y - item.pos[0].y);
            const float ph = Length(item.pos[3].x - item.pos[0].x, item.pos[3].y - item.pos[0].y);
            const CopySampling s = ChooseSampling(t->smooth, t->cutEdges, tw, th, pw, ph);
            slot.mode = s.filter == Filter::Linear    ? kLinear
                        : s.filter == Filter::Average ? kAverage
                                                      : kNearest;
            // The filter and flags add up: linear, cut and held make 1 + 4 + 8 = 13, which the
            // shader takes apart with & 3, & 4 and & 8. When cut, an alpha of 0.25 or more covers
            // fully; below that cover falls off along the ramp, so with a ramp of 0.1 an alpha of
            // 0.2 gives (0.2 - 0.25) / 0.1 + 1 = 0.5.
            if (s.cut) slot.mode |= kCut;
            // Hard-edged textures are sheets of tiles: what is mixed stays within the copy's own.
            if (!t->smooth) slot.mode |= kHeld;
            // Smaller copies are made only when an item first needs them, once for each version of
            // the pixels. At a quarter of its size a pixel spans 4 texels, and the shader reads
            // level log2(4) = 2; kMostLod caps the level.
            if (s.filter == Filter::Average && up->mipsVersion != up->version) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, up->texture);
                bound_[0] = up->texture;
                // Made from the premultiplied texels, so a clear texel adds no colour to a mean.
                glGenerateMipmap(GL_TEXTURE_2D);
                // textureLod may now blend two levels. Items of the same texture drawn with
                // kLinear still read the full-size level, since the shader passes them a level of
                // 0.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
                up->mipsVersion = up->version;
            }
        }
        Place(*up);
        slot.unit = up->unit;
        kept_.push_back(i);
        // The key is a label in the form of a pointer, not an address to read. Adding 1 keeps
        // group 0 from looking like a null texture; the drawing loop takes it off again.
        keys_.push_back(reinterpret_cast<const void*>(uintptr_t(up->group) + 1));
    }
    // The planner is given groups where it would otherwise see textures, so quads with different
    // textures of one group can share a draw call.
    batches_.Plan(list, kept_, keys_, width, height);

    // Every batch's quads one after the other, sent in one buffer.
    vertices_.clear();
    // The vertices follow the order of the batches, not of the list; the drawing loop relies on
    // this when it finds each batch by counting the quads before it.
    for (size_t b = 0; b < batches_.count(); ++b)
        for (const size_t i : batches_[b].items) {
            const DrawItem& item = list[i];
            const Slot slot = slots_[i];
            // The box around the copy's texture coordinates, whichever way they run: a mirrored
            // copy going from 0.5 to 0.25 still gives u0 = 0.25 and u1 = 0.5. The shader keeps
            // held items' reads within it.
            float u0 = item.uv[0].x, u1 = u0, v0 = item.uv[0].y, v1 = v0;
            for (const Vec2& uv : item.uv) {
                u0 = std::min(u0, uv.x);
                u1 = std::max(u1, uv.x);
                v0 = std::min(v0, uv.y);
                v1 = std::max(v1, uv.y);
            }
            // The colour goes out without its alpha multiplied in; the shader does that in its
            // last line.
            const uint8_t c[4] = {Channel(item.color.r), Channel(item.color.g),
                                  Channel(item.color.b), Channel(item.color.a)};
            for (int k = 0; k < 4; ++k)
                vertices_.push_back({item.pos[k].x,
                                     item.pos[k].y,
                                     item.uv[k].x,
                                     item.uv[k].y,
                                     {u0, v0, u1, v1},
                                     slot.w,
                                     slot.h,
                                     {c[0], c[1], c[2], c[3]},
                                     slot.unit,
                                     slot.mode,
                                     0,
                                     0});
        }
    const size_t quads = vertices_.size() / 4;
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glUniform2f(screenAt_, float(width), float(height));
    // The canvas is already cleared, which is the right picture for an empty list; only the
    // eviction is left to do.
    if (quads == 0) {
        EvictUnused();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Indices depend on a quad's number alone, so the buffer is rebuilt only when there are more
    // quads than it was made for. It at least doubles: from 100, a need for 120 makes 200. Quad 2
    // gets 8, 9, 10 and 8, 10, 11, two triangles sharing a diagonal.
    if (quads > indexQuads_) {
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    size_t first = 0;
    bool scissor = false;
    // No real clip has a width of -1, so the first one always reaches glScissor. GL keeps the
    // rectangle while the test is off, so this stays valid across batches without a clip.
    SDL_Rect scissorRect{-1, -1, -1, -1};
    for (size_t b = 0; b < batches_.count(); ++b) {
        const DrawBatches::Batch& batch = batches_[b];
        // Takes off the 1 that was added when the key was made.
        const size_t group = reinterpret_cast<uintptr_t>(batch.texture) - 1;
        // Only the units whose texture differs are bound again, which is why a wrong entry in
        // bound_ would show the wrong picture.
        for (int k = 0; k < kUnits; ++k)
            if (bound_[k] != groups_[group][k]) {
                glActiveTexture(GL_TEXTURE0 + k);
                glBindTexture(GL_TEXTURE_2D, groups_[group][k]);
                bound_[k] = groups_[group][k];
            }
        const DrawItem& clipItem = list[batch.clipOf];
        if (clipItem.clip) {
            // On a screen 600 high, a clip at y = 100 and 50 high has its lower edge at 600 - 150
            // = 450 from the bottom, the y that glScissor is given.
            const SDL_Rect r = ClipOf(clipItem);
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            if (r.x != scissorRect.x || r.y != scissorRect.y || r.w != scissorRect.w ||
                r.h != scissorRect.h) {
                // GL counts rows from the bottom.
                glScissor(r.x, height - (r.y + r.h), r.w, r.h);
                scissorRect = r;
            }
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        const size_t n = batch.items.size();
        // The offset is in bytes, six 4-byte indices a quad: after 10 quads a batch starts at byte
        // 240.
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
        first += n;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    EvictUnused();
}

// Runs at the end of a drawn frame, when the textures in use carry the current frame number. After
// a run of skipped calls, any texture missing from the new list goes at once, since those calls
// counted towards its age.
void WebGlDrawer::EvictUnused() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An age of 0 is this call and 1 the one before, so a texture left out of a single drawn
        // frame is not uploaded anew when it returns.
        if (frame_ - it->second.lastFrame >= 2) {
            if (it->second.texture) {
                for (unsigned& b : bound_)
                    if (b == it->second.texture) b = 0;
                glDeleteTextures(1, &it->second.texture);
            }
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Writes whatever the drawing buffer holds, so a Draw with always set has to come first within the
// same call of the page; a skipped Draw would leave nothing certain to read.
bool WebGlDrawer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (!Size(w, h)) {
        Log::Write("Screenshot '" + path + "' not written: the canvas has no size");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // RGBA32 means the bytes lie as R, G, B, A on any machine, just as glReadPixels writes them.
    // The rows are taken to be w * 4 bytes with no padding.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
        return false;
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shot->pixels);
    // GL's rows run bottom-up, a picture file's top-down; the screen has no transparency.
    auto* bytes = static_cast<Uint8*>(shot->pixels);
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<Uint8> swap(row);
    // Rows are swapped in pairs from the outside in: of 5 rows, 0 goes with 4 and 1 with 3, while
    // row 2 stays where it is.
    for (int y = 0; y < h / 2; ++y) {
        Uint8* a = bytes + static_cast<size_t>(y) * row;
        Uint8* b = bytes + static_cast<size_t>(h - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (size_t k = 3; k < row * static_cast<size_t>(h); k += 4)
        bytes[k] = 255;
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    // The 0 leaves the stream open, so that the close below is ours to check.
    bool ok = out && IMG_SavePNG_RW(shot, out, 0) == 0;
    // Closing can be what finally writes the data, so a failure there counts as a failed
    // screenshot.
    if (out && SDL_RWclose(out) != 0) ok = false;
    if (!ok) Log::Write("Screenshot '" + path + "' not written: " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace tess
