#include "util/Thumbnails.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/Texture.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'S', 'T', 'H', 'U', 'M', 'B', '1'};

// What a kept thumbnail says about the file it was made from, and its own size. The pixels follow
// as the texture holds them (this machine's byte order: the file is a cache, never moved).
struct Stamp {
    char magic[8];
    uint32_t width, height;
    uint64_t sourceBytes;
    int64_t sourceNanos;
};

bool StampOf(const std::string& path, int width, int height, Stamp& s) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    std::memcpy(s.magic, kMagic, sizeof kMagic);
    s.width = uint32_t(width);
    s.height = uint32_t(height);
    s.sourceBytes = uint64_t(st.st_size);
    s.sourceNanos = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// The kept file's name: the picture file's path, hashed (FNV-1a).
std::string KeptName(const std::string& path) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : path) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.thumb", static_cast<unsigned long long>(h));
    return name;
}

bool ReadAll(int fd, void* to, size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= size_t(put);
    }
    return true;
}

// The kept thumbnail when it is there, whole, and made from the file as it is now.
Texture* ReadKept(const std::string& kept, const Stamp& want, const std::string& name) {
    const int fd = ::open(kept.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    Stamp got{};
    const size_t count = size_t(want.width) * want.height;
    Texture* tex = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        uint64_t(st.st_size) == sizeof(Stamp) + count * 4 && ReadAll(fd, &got, sizeof got) &&
        std::memcmp(&got, &want, sizeof got) == 0) {
        PixelStore pixels = Texture::Buffer(count);
        pixels.resize(count);
        if (ReadAll(fd, pixels.data(), count * 4))
            tex = new Texture(int(want.width), int(want.height), std::move(pixels), name);
    }
    ::close(fd);
    return tex;
}

// Keeps a thumbnail: written under a name of its own, then renamed into place, so a reader never
// sees half of one and two processes never write into one file.
void Keep(const std::string& folder, const std::string& kept, const Stamp& stamp,
          const Texture& thumb) {
    static std::atomic<int> serial{0};
    static std::once_flag said;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string temp = kept + "." + std::to_string(::getpid()) + "." +
                             std::to_string(serial.fetch_add(1)) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        const size_t count = size_t(thumb.width()) * thumb.height();
        ok = WriteAll(fd, &stamp, sizeof stamp) && WriteAll(fd, thumb.Data(), count * 4);
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temp.c_str(), kept.c_str()) == 0;
        if (!ok) ::unlink(temp.c_str());
    }
    // Not kept, the thumbnail is made again in the next run: worth one line, not one per picture.
    if (!ok)
        std::call_once(said, [&] {
            Log::Write("Thumbnails: cannot keep them in '" + folder + "' (" + std::strerror(errno) +
                       "); they are made again at every start");
        });
}

// Bilinear, from a picture of its own aspect to the thumbnail's size.
Texture* Shrink(const Texture& from, int w, int h, const std::string& name) {
    const int sw = from.width(), sh = from.height();
    const uint32_t* src = from.Data();
    PixelStore pixels = Texture::Buffer(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const float fy = std::clamp((y + 0.5f) * float(sh) / float(h) - 0.5f, 0.0f, float(sh - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, sh - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < w; ++x) {
            const float fx =
                std::clamp((x + 0.5f) * float(sw) / float(w) - 0.5f, 0.0f, float(sw - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, sw - 1);
            const float tx = fx - float(x0);
            const uint32_t a = src[size_t(y0) * sw + x0], b = src[size_t(y0) * sw + x1];
            const uint32_t c = src[size_t(y1) * sw + x0], d = src[size_t(y1) * sw + x1];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const float top =
                    float((a >> shift) & 0xff) * (1 - tx) + float((b >> shift) & 0xff) * tx;
                const float bottom =
                    float((c >> shift) & 0xff) * (1 - tx) + float((d >> shift) & 0xff) * tx;
                out |= uint32_t(std::lround(top * (1 - ty) + bottom * ty)) << shift;
            }
            pixels.push_back(out);
        }
    }
    return new Texture(w, h, std::move(pixels), name);
}

// Made on a worker or at the first use: the kept file, else the picture's file decoded (reduced
// while it is decoded when it is large) and kept for the next run.
Texture* Make(const std::string& path, const std::string& name, int w, int h,
              const std::string& folder, bool keep) {
    Stamp stamp{};
    const bool stamped = StampOf(path, w, h, stamp);
    const std::string kept = folder.empty() || !stamped ? "" : folder + "/" + KeptName(path);
    if (!kept.empty())
        if (Texture* t = ReadKept(kept, stamp, name)) return t;
    const std::unique_ptr<Texture> decoded(Assets::LoadPicture(path, w, h));
    if (!decoded) return nullptr;
    Texture* thumb = Shrink(*decoded, w, h, name);
    if (!kept.empty() && keep) Keep(folder, kept, stamp, *thumb);
    return thumb;
}

} // namespace

std::string Thumbnails::Folder() {
    const std::string& data = Assets::DataDir();
    return data.empty() ? "" : data + "/thumbs";
}

namespace {
std::mutex& MadeLock() {
    static std::mutex lock;
    return lock;
}
std::map<const Texture*, std::string>& Paths() {
    static auto& paths = *new std::map<const Texture*, std::string>;
    return paths;
}
std::string PathOf(const Texture* picture) {
    std::lock_guard<std::mutex> hold(MadeLock());
    const auto it = Paths().find(picture);
    return it == Paths().end() ? "" : it->second;
}
// By the picture's file: the texture of a picture may go and another take its address.
std::map<std::string, Texture*>& Made() {
    static auto& made = *new std::map<std::string, Texture*>;
    return made;
}
} // namespace

void Thumbnails::ForgetForTests() {
    Texture::FinishPrefetches();
    std::lock_guard<std::mutex> hold(MadeLock());
    for (auto& [key, thumb] : Made())
        delete thumb;
    Made().clear();
}

void Thumbnails::Register(const Texture* picture, const std::string& path) {
    std::lock_guard<std::mutex> hold(MadeLock());
    Paths()[picture] = path;
}

namespace {

void SizeOf(const Texture& picture, int& w, int& h) {
    const double scale = std::min({double(Thumbnails::kWidth) / picture.width(),
                                   double(Thumbnails::kHeight) / picture.height(), 1.0});
    w = std::max(1, int(std::lround(picture.width() * scale)));
    h = std::max(1, int(std::lround(picture.height() * scale)));
}

Texture* Later(const Texture& picture, const std::string& path, int w, int h) {
    const std::string name = picture.name, folder = Thumbnails::Folder();
    // While nothing can be saved (another Tessera has the folder, the disk is full) none is kept.
    const Storage* storage = Storage::Get();
    const bool keep = !storage || storage->Trouble().empty();
    return Texture::CreateLater(w, h, name, [path, name, w, h, folder, keep] {
        return Make(path, name, w, h, folder, keep);
    });
}

} // namespace

Texture* Thumbnails::Of(Texture* picture) {
    if (!picture) return nullptr;
    // A picture that is no file's (made in code, or just added) is small and whole already.
    const std::string path = PathOf(picture);
    if (path.empty()) return picture;
    int w = 0, h = 0;
    SizeOf(*picture, w, h);
    std::lock_guard<std::mutex> hold(MadeLock());
    Texture*& thumb = Made()[path + "|" + std::to_string(w) + "x" + std::to_string(h)];
    if (!thumb) thumb = Later(*picture, path, w, h);
    return thumb;
}

Texture* Thumbnails::New(const Texture* picture) {
    const std::string path = picture ? PathOf(picture) : "";
    if (path.empty()) return nullptr;
    int w = 0, h = 0;
    SizeOf(*picture, w, h);
    return Later(*picture, path, w, h);
}

} // namespace tess
