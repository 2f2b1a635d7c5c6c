/*
 * Turns a label's text into a texture on demand and keeps it until the text, pixel size, wrap
 * width, weight or alignment differs. The label owns that texture, so a pointer from Rendered
 * lasts only until the next re-render or the label's end.
 */
#include "platform/Text.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/UiTree.h"

namespace tess {

// The rendered texture belongs to one label only: a copy renders its own.
Label::Label(const Label& o)
    : ComponentOf<Label>(o), text(o.text), fontSize(o.fontSize), color(o.color), align(o.align),
      bold(o.bold), wrap(o.wrap) {}

Label::~Label() {
    delete cache_;
}

const Texture* Label::Rendered(int pixelSize, int wrapPixels) {
    if (cacheValid_ && cacheText_ == text && cacheSize_ == pixelSize && cacheWrap_ == wrapPixels &&
        cacheBold_ == bold && cacheAlign_ == align)
        return cache_;
    TextRasterizer* raster = TextRasterizer::Get();
    // The remembered key stays untouched here, so a later call tries again.
    if (!raster) return nullptr;
    delete cache_;
    cache_ = nullptr;
    // Empty text is remembered too, as a null texture.
    if (!text.empty() && pixelSize > 0)
        cache_ = raster->Render(text, pixelSize, bold, wrapPixels, align);
    cacheText_ = text;
    cacheSize_ = pixelSize;
    cacheWrap_ = wrapPixels;
    cacheBold_ = bold;
    cacheAlign_ = align;
    cacheValid_ = true;
    return cache_;
}

void Label::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    uitree::ColorField(v, "color", color);
    int32_t a = static_cast<int32_t>(align);
    v.Field("align", a);
    // A number outside the enum leaves the alignment as it was.
    if (a >= 0 && a <= static_cast<int32_t>(TextAlign::Right)) align = static_cast<TextAlign>(a);
    v.Field("bold", bold);
    v.Field("wrap", wrap);
}

} // namespace tess
