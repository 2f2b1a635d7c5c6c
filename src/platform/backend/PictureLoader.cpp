#include "platform/backend/PictureLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#ifdef TESSERA_LIBJPEG
#include <csetjmp>
// clang-format off
#include <jpeglib.h>
// clang-format on
#endif

#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/backend/SurfaceTexture.h"

namespace tess {
namespace {

uint32_t Be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t Be16(const unsigned char* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}

// Walks the chunks up to IEND: a file cut short anywhere is found without inflating anything.
PictureLoader::Header ReadPng(const std::vector<unsigned char>& b) {
    PictureLoader::Header h;
    h.kind = PictureLoader::Header::Kind::Png;
    const size_t n = b.size();
    size_t at = 8;
    bool first = true;
    while (true) {
        if (n - at < 8) {
            h.truncated = true;
            return h;
        }
        const uint32_t len = Be32(&b[at]);
        const unsigned char* type = &b[at + 4];
        if (len > 0x7fffffffu || n - at - 8 < uint64_t{len} + 4) {
            h.truncated = true;
            return h;
        }
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || len < 8) return h; // no size: undecodable
            h.width = static_cast<int>(std::min<uint32_t>(Be32(&b[at + 8]), 0x7fffffff));
            h.height = static_cast<int>(std::min<uint32_t>(Be32(&b[at + 12]), 0x7fffffff));
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return h;
        at += 8 + size_t{len} + 4;
    }
}

// The orientation tag (0x0112) of IFD0 in an EXIF block (a TIFF file in little): 1 when absent or
// out of its range, every offset checked against the block.
int ExifOrientation(const unsigned char* t, size_t n) {
    if (n < 8) return 1;
    const bool le = t[0] == 'I' && t[1] == 'I';
    if (!le && !(t[0] == 'M' && t[1] == 'M')) return 1;
    auto u16 = [&](size_t at) -> uint32_t {
        return le ? (uint32_t{t[at + 1]} << 8 | t[at]) : (uint32_t{t[at]} << 8 | t[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return le ? (u16(at + 2) << 16 | u16(at)) : (u16(at) << 16 | u16(at + 2));
    };
    if (u16(2) != 42) return 1;
    const uint32_t ifd = u32(4);
    if (ifd > n - 2) return 1;
    const uint32_t count = u16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = size_t{ifd} + 2 + size_t{i} * 12;
        if (e + 12 > n) return 1;
        if (u16(e) == 0x0112 && u16(e + 2) == 3) {
            const uint32_t v = u16(e + 8);
            return v >= 1 && v <= 8 ? int(v) : 1;
        }
    }
    return 1;
}

// The size is in the first start-of-frame segment; the picture is whole when the walk through its
// segments and scans reaches an end-of-image marker. Inside a scan's entropy-coded data a 0xff
// byte is followed only by 0x00 or a restart marker, so the next other marker ends the scan.
PictureLoader::Header ReadJpeg(const std::vector<unsigned char>& b) {
    PictureLoader::Header h;
    h.kind = PictureLoader::Header::Kind::Jpeg;
    const size_t n = b.size();
    size_t at = 2;
    bool sized = false;
    while (true) {
        while (at < n && b[at] != 0xff)
            ++at;
        while (at < n && b[at] == 0xff)
            ++at;
        if (at >= n) {
            h.truncated = true;
            return h;
        }
        const unsigned char m = b[at++];
        if (m == 0x01 || m == 0xd8 || (m >= 0xd0 && m <= 0xd7)) continue; // no length field
        if (m == 0xd9) return h; // the end (before any scan there is no picture)
        if (n - at < 2) {
            h.truncated = true;
            return h;
        }
        const uint32_t len = Be16(&b[at]);
        if (len < 2 || n - at < len) {
            h.truncated = true;
            return h;
        }
        if (m == 0xe1 && len >= 8 && std::memcmp(&b[at + 2], "Exif\0\0", 6) == 0)
            h.orientation = ExifOrientation(&b[at + 8], len - 8);
        const bool sof = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
        if (sof && !sized && len >= 7) {
            h.height = static_cast<int>(Be16(&b[at + 3]));
            h.width = static_cast<int>(Be16(&b[at + 5]));
            sized = true;
        }
        at += len;
        if (m == 0xda) {
            if (++h.scans > PictureLoader::kMaxScans) return h;
            while (at + 1 < n &&
                   !(b[at] == 0xff && b[at + 1] != 0 && !(b[at + 1] >= 0xd0 && b[at + 1] <= 0xd7)))
                ++at;
        }
    }
}

#ifndef __EMSCRIPTEN__ // the browser's decoder is built without WebP
uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// RIFF's size says where the file ends; the first chunk (lossy, lossless or extended) says the
// size of the picture.
PictureLoader::Header ReadWebp(const std::vector<unsigned char>& b) {
    PictureLoader::Header h;
    h.kind = PictureLoader::Header::Kind::Webp;
    if (b.size() < 30 || uint64_t{Le32(&b[4])} + 8 > b.size()) {
        h.truncated = true;
        return h;
    }
    const unsigned char* c = &b[12];
    const unsigned char* d = c + 8;
    if (std::memcmp(c, "VP8 ", 4) == 0) {
        if (d[3] != 0x9d || d[4] != 0x01 || d[5] != 0x2a) return h; // no size: undecodable
        h.width = int((d[6] | d[7] << 8) & 0x3fff);
        h.height = int((d[8] | d[9] << 8) & 0x3fff);
    } else if (std::memcmp(c, "VP8L", 4) == 0) {
        if (d[0] != 0x2f) return h;
        const uint32_t bits = Le32(d + 1);
        h.width = int((bits & 0x3fff) + 1);
        h.height = int(((bits >> 14) & 0x3fff) + 1);
    } else if (std::memcmp(c, "VP8X", 4) == 0) {
        h.width = int((d[4] | d[5] << 8 | d[6] << 16) + 1);
        h.height = int((d[7] | d[8] << 8 | d[9] << 16) + 1);
    }
    return h;
}
#endif

std::string Describe(const std::string& path) {
    return "Picture '" + path + "' ";
}

bool Fail(Assets::PictureFault* fault, Assets::PictureFault why, const std::string& line) {
    Log::Write(line);
    if (fault) *fault = why;
    return false;
}

using Fault = Assets::PictureFault;

bool ReadFile(const std::string& path, std::vector<unsigned char>& out, Fault* fault) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec))
        return Fail(fault, Fault::Missing, Describe(path) + "not loaded: the file is missing");
    if (!fs::is_regular_file(path, ec))
        return Fail(fault, Fault::NotPicture, Describe(path) + "not loaded: not a regular file");
    const uint64_t size = fs::file_size(path, ec);
    if (ec)
        return Fail(fault, Fault::Unreadable,
                    Describe(path) + "not loaded: cannot read its size (" + ec.message() + ")");
    if (size == 0)
        return Fail(fault, Fault::Damaged, Describe(path) + "not loaded: the file is empty");
    if (size > PictureLoader::kMaxFileBytes)
        return Fail(fault, Fault::TooLarge,
                    Describe(path) + "refused: the file has " + std::to_string(size) +
                        " bytes, more than " + std::to_string(PictureLoader::kMaxFileBytes));
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size)))
        return Fail(fault, Fault::Unreadable,
                    Describe(path) + "not loaded: the file cannot be read");
    return true;
}

// shrunk: the decoder itself reduces it (a JPEG read for a cover size), so the larger caps hold.
bool CheckSize(const std::string& path, int w, int h, Fault* fault, bool shrunk = false) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const int maxSide = shrunk ? PictureLoader::kMaxJpegSide : PictureLoader::kMaxSide;
    const int64_t maxPixels = shrunk ? PictureLoader::kMaxJpegPixels : PictureLoader::kMaxPixels;
    if (w <= 0 || h <= 0)
        return Fail(fault, Fault::Damaged,
                    Describe(path) + "not loaded: its size " + size + " is empty");
    if (w > maxSide || h > maxSide)
        return Fail(fault, Fault::TooLarge,
                    Describe(path) + "refused: " + size + " is larger than " +
                        std::to_string(maxSide) + " pixels on a side");
    if (int64_t{w} * h > maxPixels)
        return Fail(fault, Fault::TooLarge,
                    Describe(path) + "refused: " + size + " has more than " +
                        std::to_string(maxPixels) + " pixels");
    return true;
}

#ifdef TESSERA_LIBJPEG
constexpr bool kScaledJpeg = true;
#else
constexpr bool kScaledJpeg = false;
#endif

// Reads the file and checks what its header says; true when it may go to the decoder.
bool ReadChecked(const std::string& path, std::vector<unsigned char>& bytes,
                 PictureLoader::Header& h, Fault* fault, bool scaled) {
    if (!ReadFile(path, bytes, fault)) return false;
    h = PictureLoader::ReadHeader(bytes);
    // Only formats whose header we can check go to the decoder: others (XCF, say) may ask it for
    // an allocation of any size before failing.
    if (h.kind == PictureLoader::Header::Kind::Other)
        return Fail(fault, Fault::NotPicture,
                    Describe(path) + "not loaded: not a picture (" + PictureLoader::Formats() +
                        ")");
    if (h.scans > PictureLoader::kMaxScans)
        return Fail(fault, Fault::TooLarge,
                    Describe(path) + "refused: it is drawn in more than " +
                        std::to_string(PictureLoader::kMaxScans) + " scans");
    if (h.truncated)
        return Fail(fault, Fault::Damaged, Describe(path) + "not loaded: the file is truncated");
    const bool shrunk = scaled && kScaledJpeg && h.kind == PictureLoader::Header::Kind::Jpeg;
    return CheckSize(path, h.width, h.height, fault, shrunk);
}

// libpng reports a damaged file on stderr before SDL_image turns it into an error of its own.
// While a picture is decoded, stderr goes to a scratch file and the log writes to where stderr
// went before (so no log line is caught), and whatever the decoder said becomes part of our one
// line instead.
class StderrCapture {
  public:
    StderrCapture() : one_(Lock()) {
#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
        std::lock_guard<std::recursive_mutex> hold(Log::StreamLock());
        std::fflush(stderr);
        scratch_ = std::tmpfile();
        if (scratch_) saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0 && ::dup2(::fileno(scratch_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
        if (saved_ >= 0) Log::EchoTo(saved_);
#endif
    }
    ~StderrCapture() {
        Finish();
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Gives stderr back; the decoder's words, on one line.
    std::string Finish() {
        std::string said;
#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
        if (saved_ >= 0) {
            std::lock_guard<std::recursive_mutex> hold(Log::StreamLock());
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            Log::EchoTo(-1);
            ::close(saved_);
            saved_ = -1;
            std::rewind(scratch_);
            std::string all;
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, scratch_)) > 0;)
                all.append(buf, n);
            // The decoder's lines are ours to report; anything else written meanwhile (by
            // another thread) goes on to stderr, later but not lost.
            std::string others;
            for (size_t at = 0; at < all.size();) {
                size_t end = all.find('\n', at);
                if (end == std::string::npos) end = all.size();
                const std::string line = all.substr(at, end - at);
                if (line.rfind("libpng", 0) == 0 || line.rfind("libjpeg", 0) == 0)
                    said += (said.empty() ? "" : "; ") + line;
                else
                    others += line + "\n";
                at = end + 1;
            }
            if (!others.empty() && ::write(STDERR_FILENO, others.data(), others.size()) < 0) {
            }
        }
        if (scratch_) std::fclose(scratch_);
        scratch_ = nullptr;
#endif
        for (char& c : said)
            if (c == '\r') c = ' ';
        return said;
    }

  private:
    // stderr is the process's: one decode borrows it at a time.
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    std::lock_guard<std::mutex> one_;
    FILE* scratch_ = nullptr;
    int saved_ = -1;
};

uint32_t Mean(const uint64_t* sum, uint64_t count) {
    auto ch = [&](int i) { return static_cast<uint32_t>((sum[i] + count / 2) / count); };
    return (ch(0) << 24) | (ch(1) << 16) | (ch(2) << 8) | ch(3);
}

// Reduces an ARGB8888 source, one row at a time, by a whole factor: each pixel is the mean of its
// k x k block (fewer at the right and top edges), so the full size is never copied.
template <typename RowFn> Texture* Reduce(int w, int h, int k, const std::string& name, RowFn row) {
    const int ow = (w + k - 1) / k, oh = (h + k - 1) / k;
    PixelStore pixels = Texture::Buffer(static_cast<size_t>(ow) * oh);
    pixels.resize(static_cast<size_t>(ow) * oh);
    std::vector<uint64_t> sums(static_cast<size_t>(ow) * 4);
    for (int oy = 0; oy < oh; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        const int y0 = oy * k, y1 = std::min(h, y0 + k);
        for (int y = y0; y < y1; ++y) {
            const uint32_t* src = row(y);
            for (int x = 0; x < w; ++x) {
                uint64_t* s = &sums[static_cast<size_t>(x / k) * 4];
                const uint32_t p = src[x];
                s[0] += p >> 24;
                s[1] += (p >> 16) & 0xff;
                s[2] += (p >> 8) & 0xff;
                s[3] += p & 0xff;
            }
        }
        // Surfaces start at the top, textures at the bottom.
        uint32_t* out = pixels.data() + static_cast<size_t>(oh - 1 - oy) * ow;
        for (int ox = 0; ox < ow; ++ox) {
            const int cols = std::min(w, (ox + 1) * k) - ox * k;
            out[ox] = Mean(&sums[static_cast<size_t>(ox) * 4], uint64_t(cols) * (y1 - y0));
        }
    }
    auto* tex = new Texture(ow, oh, std::move(pixels), name);
    tex->Apply();
    return tex;
}

Texture* FromSurface(SDL_Surface* surface, int k, const std::string& name) {
    if (k <= 1) return SurfaceTexture::ToTexture(surface, name);
    const int w = surface->w, h = surface->h;
    const SDL_PixelFormatEnum format = static_cast<SDL_PixelFormatEnum>(surface->format->format);
    if (SDL_ISPIXELFORMAT_INDEXED(format) || SDL_ISPIXELFORMAT_FOURCC(format)) {
        // Row conversion takes no palette; such surfaces hold a byte a pixel, so a whole copy
        // in our format costs no more than the decode of a true-colour picture.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            Log::Write("Texture '" + name + "' not converted: " + SDL_GetError());
            return nullptr;
        }
        SDL_LockSurface(argb);
        Texture* tex = Reduce(w, h, k, name, [argb](int y) {
            return reinterpret_cast<const uint32_t*>(
                static_cast<const unsigned char*>(argb->pixels) +
                static_cast<size_t>(y) * argb->pitch);
        });
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return tex;
    }
    std::vector<uint32_t> line(static_cast<size_t>(w));
    SDL_LockSurface(surface);
    Texture* tex = Reduce(w, h, k, name, [&](int y) {
        const void* src = static_cast<const unsigned char*>(surface->pixels) +
                          static_cast<size_t>(y) * surface->pitch;
        SDL_ConvertPixels(w, 1, format, src, surface->pitch, SDL_PIXELFORMAT_ARGB8888, line.data(),
                          w * 4);
        return static_cast<const uint32_t*>(line.data());
    });
    SDL_UnlockSurface(surface);
    return tex;
}

#ifdef TESSERA_LIBJPEG
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}
void JpegQuiet(j_common_ptr) {}

// Decodes at the largest of 1/2, 1/4 and 1/8 that still covers the size (the decoder's own DCT
// scaling, so the full picture is never held), into out (top row first). Only plain objects
// are touched between the jump point and a failure. false with the decoder's words.
bool DecodeJpegScaled(const std::vector<unsigned char>& bytes, int k, std::vector<uint32_t>& out,
                      std::vector<unsigned char>& row, int& w, int& h, std::string& why) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.output_message = JpegQuiet;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        why = err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&cinfo);
        why = "CMYK";
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = k >= 8 ? 8 : k >= 4 ? 4 : k >= 2 ? 2 : 1;
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    out.resize(static_cast<size_t>(w) * h);
    row.resize(static_cast<size_t>(w) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW line = row.data();
        const size_t y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &line, 1) != 1) break;
        uint32_t* dst = out.data() + y * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x)
            dst[x] = 0xff000000u | uint32_t{row[size_t(x) * 3]} << 16 |
                     uint32_t{row[size_t(x) * 3 + 1]} << 8 | row[size_t(x) * 3 + 2];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
#endif

} // namespace

PixelStore PictureLoader::Orient(const PixelStore& src, int& w, int& h, int o) {
    if (o < 2 || o > 8) return src;
    const int sw = w, sh = h;
    const bool turned = o >= 5;
    const int dw = turned ? sh : sw, dh = turned ? sw : sh;
    PixelStore out = Texture::Buffer(static_cast<size_t>(dw) * dh);
    out.resize(static_cast<size_t>(dw) * dh);
    // In picture coordinates (x right, y down from the top), the shown pixel (x, y) is the stored
    // pixel below; rows are kept bottom first.
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            int sx = x, sy = y;
            switch (o) {
            case 2:
                sx = sw - 1 - x;
                break;
            case 3:
                sx = sw - 1 - x;
                sy = sh - 1 - y;
                break;
            case 4:
                sy = sh - 1 - y;
                break;
            case 5:
                sx = y;
                sy = x;
                break;
            case 6:
                sx = y;
                sy = sh - 1 - x;
                break;
            case 7:
                sx = sw - 1 - y;
                sy = sh - 1 - x;
                break;
            case 8:
                sx = sw - 1 - y;
                sy = x;
                break;
            default:
                break;
            }
            out[static_cast<size_t>(dh - 1 - y) * dw + x] =
                src[static_cast<size_t>(sh - 1 - sy) * sw + sx];
        }
    w = dw;
    h = dh;
    return out;
}

PictureLoader::Header PictureLoader::ReadHeader(const std::vector<unsigned char>& b) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return ReadPng(b);
    if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return ReadJpeg(b);
#ifndef __EMSCRIPTEN__ // the browser's decoder is built without WebP
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
        std::memcmp(&b[8], "WEBP", 4) == 0)
        return ReadWebp(b);
#endif
    return {};
}

const char* PictureLoader::Formats() {
#ifdef __EMSCRIPTEN__
    return "PNG or JPEG";
#else
    return "PNG, JPEG or WebP";
#endif
}

int PictureLoader::ReductionFactor(int width, int height, int coverWidth, int coverHeight) {
    if (coverWidth <= 0 || coverHeight <= 0) return 1;
    return std::max(1, std::min(width / coverWidth, height / coverHeight));
}

bool PictureLoader::Probe(const std::string& path, int& width, int& height, Fault* fault) {
    std::vector<unsigned char> bytes;
    Header h;
    if (!ReadChecked(path, bytes, h, fault, true)) return false;
    width = h.Turned() ? h.height : h.width;
    height = h.Turned() ? h.width : h.height;
    if (fault) *fault = Fault::None;
    return true;
}

Texture* PictureLoader::Load(const std::string& path, int coverWidth, int coverHeight,
                             Fault* fault) {
    std::vector<unsigned char> bytes;
    Header h;
    const bool cover = coverWidth > 0 && coverHeight > 0;
    if (!ReadChecked(path, bytes, h, fault, cover)) return nullptr;
    // The cover is of the picture as shown; it is decoded as stored.
    if (h.Turned()) std::swap(coverWidth, coverHeight);
    const std::string name = std::filesystem::path(path).stem().string();
    Texture* tex = nullptr;
#ifdef TESSERA_LIBJPEG
    if (h.kind == Header::Kind::Jpeg && cover) {
        std::vector<uint32_t> decoded;
        std::vector<unsigned char> row;
        int w = 0, hh = 0;
        std::string why;
        const int k0 = ReductionFactor(h.width, h.height, coverWidth, coverHeight);
        // What the decoder's scaling leaves must be within the caps of a picture read whole: a
        // long, thin one can hardly be reduced.
        const int scale = k0 >= 8 ? 8 : k0 >= 4 ? 4 : k0 >= 2 ? 2 : 1;
        const int sw = (h.width + scale - 1) / scale, sh = (h.height + scale - 1) / scale;
        if (sw > kMaxSide || sh > kMaxSide || int64_t{sw} * sh > kMaxPixels) {
            Fail(fault, Fault::TooLarge,
                 Describe(path) + "refused: " + std::to_string(h.width) + "x" +
                     std::to_string(h.height) + " cannot be shrunk within " +
                     std::to_string(kMaxSide) + " pixels on a side and " +
                     std::to_string(kMaxPixels) + " pixels");
            return nullptr;
        }
        if (DecodeJpegScaled(bytes, k0, decoded, row, w, hh, why)) {
            std::vector<unsigned char>().swap(bytes);
            const int k = ReductionFactor(w, hh, coverWidth, coverHeight);
            tex = Reduce(w, hh, k, name,
                         [&](int y) { return decoded.data() + static_cast<size_t>(y) * w; });
        } else if (why != "CMYK") {
            Fail(fault, Fault::Damaged,
                 Describe(path) + "not loaded: cannot be decoded (libjpeg: " + why + ")");
            return nullptr;
        }
    }
#endif
    if (!tex) {
        if (h.kind == Header::Kind::Jpeg && !CheckSize(path, h.width, h.height, fault))
            return nullptr; // only the decoder's own scaling may take the larger sizes
        SDL_Surface* surface = nullptr;
        std::string said;
        {
            StderrCapture capture;
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
            said = capture.Finish();
        }
        std::vector<unsigned char>().swap(bytes);
        if (!surface) {
            std::string why = SDL_GetError();
            if (!said.empty()) why += "; " + said;
            Fail(fault, Fault::Damaged,
                 Describe(path) + "not loaded: cannot be decoded (" + why + ")");
            return nullptr;
        }
        if (CheckSize(path, surface->w, surface->h, fault)) {
            const int k = ReductionFactor(surface->w, surface->h, coverWidth, coverHeight);
            tex = FromSurface(surface, k, name);
            if (!tex && fault) *fault = Fault::Damaged;
        }
        SDL_FreeSurface(surface);
    }
    if (tex && h.orientation != 1) {
        int w = tex->width(), hh = tex->height();
        PixelStore shown = Orient(tex->Pixels(), w, hh, h.orientation);
        delete tex;
        tex = new Texture(w, hh, std::move(shown), name);
        tex->Apply();
    }
    if (tex && fault) *fault = Fault::None;
    return tex;
}

} // namespace tess
