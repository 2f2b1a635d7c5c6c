#include "platform/Texture.h"

#include <atomic>

#include "platform/Log.h"

namespace tess {
namespace {
std::atomic<int> g_live{0};
std::atomic<uint64_t> g_version{0};
} // namespace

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
      pixels_(static_cast<size_t>(width_) * height_, 0u) {
    ++g_live;
}

Texture::Texture(int width, int height, std::vector<uint32_t> pixels, std::string n)
    : name(std::move(n)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      pixels_(std::move(pixels)) {
    if (pixels_.size() != static_cast<size_t>(width_) * height_)
        pixels_.assign(static_cast<size_t>(width_) * height_, 0u);
    ++g_live;
}

Texture::~Texture() {
    --g_live;
}

int Texture::LiveCount() {
    return g_live.load();
}

uint64_t Texture::NextVersion() {
    return ++g_version;
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i)
        out[i] = Color::FromArgb(pixels_[i]);
    return out;
}

void Texture::SetPixels(const std::vector<Color>& colors) {
    size_t n = std::min(colors.size(), pixels_.size());
    for (size_t i = 0; i < n; ++i)
        pixels_[i] = colors[i].ToArgb();
}

bool Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Write("Texture '" + name + "' resize refused: size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not positive");
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, 0u);
    version_ = NextVersion();
    return true;
}

void Texture::Fill(uint32_t argb) {
    std::fill(pixels_.begin(), pixels_.end(), argb);
    version_ = NextVersion();
}

} // namespace tess
