#include "platform/Texture.h"

#include <atomic>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/Log.h"

namespace tess {
namespace {
std::atomic<int> g_live{0};
std::atomic<uint64_t> g_version{0};

// The big pixel buffers of released textures, kept for the next ones: a fresh buffer of a few
// megabytes costs a page fault per page and its release a flush on every processor, and boards
// build and release textures of the same sizes again and again.
constexpr size_t kPooledMin = size_t(1) << 16;   // pixels; smaller ones are cheap to allocate
constexpr size_t kPooledTotal = size_t(1) << 22; // 16 MB at most kept
constexpr size_t kPooledBuffers = 4;

struct Pool {
    std::mutex mutex;
    std::vector<PixelStore> buffers;
    size_t total = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool; // never destroyed: textures may die after the statics
    return *pool;
}

PixelStore Take(size_t count) {
    if (count >= kPooledMin) {
        Pool& p = ThePool();
        std::lock_guard<std::mutex> lock(p.mutex);
        // The smallest that fits, and not one far too big for it.
        auto best = p.buffers.end();
        for (auto it = p.buffers.begin(); it != p.buffers.end(); ++it)
            if (it->capacity() >= count && it->capacity() <= 2 * count &&
                (best == p.buffers.end() || it->capacity() < best->capacity()))
                best = it;
        if (best != p.buffers.end()) {
            PixelStore v = std::move(*best);
            p.buffers.erase(best);
            p.total -= v.capacity();
            v.clear();
            return v;
        }
    }
    PixelStore v;
    v.reserve(count);
    return v;
}

void Give(PixelStore&& v) {
    if (v.capacity() < kPooledMin || v.capacity() > kPooledTotal) return;
    Pool& p = ThePool();
    std::lock_guard<std::mutex> lock(p.mutex);
    while (!p.buffers.empty() &&
           (p.buffers.size() >= kPooledBuffers || p.total + v.capacity() > kPooledTotal)) {
        p.total -= p.buffers.front().capacity();
        p.buffers.erase(p.buffers.begin());
    }
    p.total += v.capacity();
    p.buffers.push_back(std::move(v));
}

PixelStore Cleared(size_t count) {
    PixelStore v = Take(count);
    v.assign(count, 0u);
    return v;
}

// Prefetches still running; the program waits for them before its statics go away.
struct Prefetches {
    std::mutex mutex;
    std::vector<std::shared_future<Texture*>> running;
    void WaitAll() {
        std::vector<std::shared_future<Texture*>> all;
        {
            std::lock_guard<std::mutex> lock(mutex);
            all.swap(running);
        }
        for (auto& f : all)
            f.wait();
    }
    ~Prefetches() { WaitAll(); }
};
Prefetches& ThePrefetches() {
    static Prefetches p;
    return p;
}
} // namespace

struct Texture::Later {
    std::mutex mutex;
    Maker make;
    std::shared_future<Texture*> job; // valid once prefetched
};

Texture* Texture::CreateLater(int width, int height, std::string name, Maker make) {
    Texture* tex = new Texture(width, height, std::move(name), LaterTag{});
    auto* later = new Later;
    later->make = std::move(make);
    tex->later_.store(later, std::memory_order_release);
    return tex;
}

void Texture::Prefetch() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return; // no worker threads in this build: the pixels are made at their first use
#endif
    Later* later = later_.load(std::memory_order_acquire);
    if (!later) return;
    std::shared_ptr<std::packaged_task<Texture*()>> task;
    {
        std::lock_guard<std::mutex> lock(later->mutex);
        if (later->job.valid() || !later->make) return;
        // The worker takes up what it made itself, so a finished prefetch holds no second
        // texture.
        task = std::make_shared<std::packaged_task<Texture*()>>(
            [this, later, make = std::move(later->make)]() -> Texture* {
                Log::HoldBack(true);
                Texture* made = make();
                {
                    std::lock_guard<std::mutex> hold(later->mutex);
                    TakeUp(made);
                }
                Log::HoldBack(false);
                return nullptr;
            });
        later->job = task->get_future().share();
        Prefetches& p = ThePrefetches();
        std::lock_guard<std::mutex> hold(p.mutex);
        // Finished prefetches leave the list as new ones come.
        std::erase_if(p.running, [](const std::shared_future<Texture*>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        p.running.push_back(later->job);
    }
    try {
        std::thread([task] { (*task)(); }).detach();
    } catch (const std::system_error&) {
        (*task)(); // no thread to be had: made now instead
    }
}

void Texture::FinishPrefetches() {
    ThePrefetches().WaitAll();
}

void Texture::MakeNow() {
    // One at a time across all textures; a prefetch's worker takes only its own texture's lock,
    // so waiting for it here cannot hold it up.
    static std::mutex making;
    std::lock_guard<std::mutex> one(making);
    Later* later = later_.load(std::memory_order_acquire);
    if (!later) return; // made while this one waited
    std::shared_future<Texture*> job;
    {
        std::lock_guard<std::mutex> lock(later->mutex);
        job = later->job;
    }
    if (job.valid())
        job.wait();
    else
        TakeUp(later->make ? later->make() : nullptr);
    Log::WriteHeld();
    later_.store(nullptr, std::memory_order_release);
    delete later;
}

void Texture::TakeUp(Texture* made) {
    if (made && (made->width_ != width_ || made->height_ != height_)) {
        Log::Write("Texture '" + name + "' not made: it came out " + std::to_string(made->width_) +
                   "x" + std::to_string(made->height_) + " instead of " + std::to_string(width_) +
                   "x" + std::to_string(height_));
        delete made;
        made = nullptr;
    }
    if (made) {
        pixels_ = std::move(made->pixels_);
        made->pixels_.clear();
        delete made;
    } else {
        // Plain grey: a picture that could not be made still shows where it is, and its pieces
        // can still be seen and put back.
        pixels_ = Take(static_cast<size_t>(width_) * height_);
        pixels_.assign(static_cast<size_t>(width_) * height_, kMissingPixel);
    }
}

PixelStore Texture::Buffer(size_t count) {
    return Take(count);
}

Texture* Texture::Create(int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0) {
        Log::Write("Texture '" + name + "' refused: size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not positive");
        return nullptr;
    }
    return new Texture(width, height, name);
}

Texture::Texture(int width, int height, std::string n)
    : name(std::move(n)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      pixels_(Cleared(static_cast<size_t>(width_) * height_)) {
    ++g_live;
}

Texture::Texture(int width, int height, PixelStore pixels, std::string n)
    : name(std::move(n)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      pixels_(std::move(pixels)) {
    if (pixels_.size() != static_cast<size_t>(width_) * height_)
        pixels_.assign(static_cast<size_t>(width_) * height_, 0u);
    ++g_live;
}

Texture::Texture(int width, int height, std::string n, LaterTag)
    : name(std::move(n)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
    ++g_live;
}

Texture::~Texture() {
    if (Later* later = later_.exchange(nullptr)) {
        // A prefetch still running writes into this texture: wait for it.
        if (later->job.valid()) later->job.wait();
        delete later;
    }
    Give(std::move(pixels_));
    --g_live;
}

int Texture::LiveCount() {
    return g_live.load();
}

uint64_t Texture::NextVersion() {
    return ++g_version;
}

std::vector<Color> Texture::GetPixels() const {
    Need();
    std::vector<Color> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i)
        out[i] = Color::FromArgb(pixels_[i]);
    return out;
}

void Texture::SetPixels(const std::vector<Color>& colors) {
    Need();
    size_t n = std::min(colors.size(), pixels_.size());
    for (size_t i = 0; i < n; ++i)
        pixels_[i] = colors[i].ToArgb();
}

bool Texture::TakePixels(int width, int height, PixelStore& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Write("Texture '" + name + "' refused " + std::to_string(pixels.size()) +
                   " pixels for size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.swap(pixels);
    version_ = NextVersion();
    return true;
}

bool Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Write("Texture '" + name + "' resize refused: size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not positive");
        return false;
    }
    Need();
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0u);
    version_ = NextVersion();
    return true;
}

void Texture::Fill(uint32_t argb) {
    Need();
    std::fill(pixels_.begin(), pixels_.end(), argb);
    version_ = NextVersion();
}

} // namespace tess
