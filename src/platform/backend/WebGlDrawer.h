#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/backend/DrawBatches.h"

namespace tess {

// Draws a DrawList into the page's canvas through WebGL 2 with one small shader: textures are kept
// premultiplied on the GPU only (uploaded a strip of rows at a time), and each copy is sampled as
// ChooseSampling says, so the capture's pieces are interpolated at a close zoom with their cut
// edges kept hard, and averaged at the whole table, as the native drawer writes them.
class WebGlDrawer {
  public:
    // canvas: the element's selector. Null, with the reason in `error`, when the page gives no
    // WebGL 2 context or the shader is refused.
    static std::unique_ptr<WebGlDrawer> Create(const char* canvas, std::string& error);
    WebGlDrawer(const WebGlDrawer&) = delete;
    WebGlDrawer& operator=(const WebGlDrawer&) = delete;
    ~WebGlDrawer();

    // Clears with the background colour and draws every item, in an order that keeps every two
    // items that overlap as the list has them. A frame that would draw what the canvas already
    // shows is left alone (the page keeps showing an undrawn canvas as it was), unless always.
    void Draw(const DrawList& list, bool always = false);
    // Reads back what was drawn this frame and writes it as an opaque PNG; false with a log line.
    bool SavePng(const std::string& path);
    // The canvas's drawing buffer, in device pixels; false while it has no size.
    bool Size(int& width, int& height) const;

    // Textures bound at once: the items of up to this many textures go out in one call.
    static constexpr int kUnits = 8;

  private:
    struct Upload {
        unsigned texture = 0; // the GL name; 0 when the upload failed (its items are skipped)
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
        uint64_t mipsVersion = 0; // the version whose smaller copies the GPU holds
        uint64_t slotFrame = 0;   // the frame in which group and unit were given
        uint32_t group = 0;
        uint8_t unit = 0;
    };
    struct Vertex {
        float x, y, u, v;
        float rect[4]; // the copy's texels, in texture coordinates, that mixing keeps within
        float w, h;    // the texture's size in texels
        uint8_t color[4];
        uint8_t unit, mode, pad0, pad1;
    };
    struct Slot {
        float w = 1, h = 1;
        uint8_t unit = 0, mode = 0;
    };

    explicit WebGlDrawer(std::string canvas) : canvas_(std::move(canvas)) {}
    bool Start(std::string& error);
    Upload* Find(const Texture& t);
    void Store(Upload& up, const Texture& t);
    void Place(Upload& up);
    void EvictUnused();

    std::string canvas_;
    int context_ = 0;
    unsigned program_ = 0, vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int screenAt_ = -1;
    int maxSize_ = 0;
    size_t indexQuads_ = 0; // quads the index buffer holds
    Upload white_;          // plain colours sample it
    std::unordered_map<const Texture*, Upload> cache_;
    uint64_t frame_ = 0;
    std::vector<std::array<unsigned, kUnits>> groups_; // this frame's textures, kUnits a call
    std::vector<uint8_t> groupUsed_;
    std::array<unsigned, kUnits> bound_{};
    DrawBatches batches_;
    std::vector<size_t> kept_;
    std::vector<const void*> keys_;
    std::vector<Slot> slots_; // by list index
    std::vector<Vertex> vertices_;
    std::vector<uint8_t> strip_; // one strip of rows on its way to the GPU
    // What the canvas shows: the list, its textures' versions, the background and the size.
    bool Shows(const DrawList& list, int width, int height) const;
    void Remember(const DrawList& list, int width, int height);
    DrawList shown_;
    std::vector<uint64_t> shownVersions_;
    Color shownClear_;
    int shownW_ = 0, shownH_ = 0;
    bool showing_ = false;
};

} // namespace tess
