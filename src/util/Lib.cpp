/*
 * Clones and clears scene nodes, sets layers through a subtree, and parses text leniently. The
 * node helpers throw std::invalid_argument when the object they work on is null, whereas the
 * parsers fall back to 0 or to the unsplit text.
 */
#include "util/Lib.h"

#include <cctype>
#include <climits>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Ui.h"

namespace tess {

Object* Lib::CloneUnder(Object* obj, Object* parent) {
    if (!obj) throw std::invalid_argument("AddObject: nothing to clone");
    Object* clone = Engine::Clone(obj);
    clone->SetParent(parent, false);
    clone->localPosition = {0, 0, 0};
    clone->localRotation = 0;
    clone->localScale = {1, 1, 1};
    return clone;
}

Object* Lib::AddObject(Object* obj, Object* parent) {
    Object* clone = CloneUnder(obj, parent);
    if (auto* rect = clone->GetComponent<RectNode>()) rect->anchoredPosition = {0, 0, 0};
    return clone;
}

void Lib::RemoveObjects(Object* root) {
    if (!root) throw std::invalid_argument("RemoveObjects: no root");
    for (Object* child : root->Children()) {
        // Switched off now, because the destruction itself waits for the end of the frame.
        child->SetActive(false);
        Engine::Destroy(child);
    }
}

void Lib::SetLayer(Object* obj, int32_t layer, bool includeChildren) {
    if (!obj) throw std::invalid_argument("SetLayer: no object");
    obj->layer = layer;
    if (!includeChildren) return;
    for (Object* child : obj->Children())
        SetLayer(child, layer, true);
}

int32_t Lib::ConvertToInt(const std::optional<std::string>& value) {
    if (!value) return 0;
    const std::string& s = *value;
    size_t i = 0, n = s.size();
    while (i < n && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(s[n - 1])))
        --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == n) return 0;
    long long v = 0;
    for (; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so long input cannot overflow v. The extra one lets
        // "-2147483648" through; a plain "2147483648" also passes here and is refused once the
        // sign is settled.
        if (v > static_cast<long long>(INT_MAX) + 1) return 0;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int32_t>(v);
}

std::vector<std::string> Lib::ParseStr(const std::optional<std::string>& data,
                                       const std::optional<std::string>& split) {
    std::string text = data.value_or("");
    // An empty separator would match at start forever without moving on, so the text comes back as
    // one piece.
    if (!split || split->empty()) return {text};
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(*split, start);
        if (at == std::string::npos) break;
        out.push_back(text.substr(start, at - start));
        start = at + split->size();
    }
    // The rest after the last separator is kept even when empty: "a,,b," split at "," gives "a",
    // "", "b", "".
    out.push_back(text.substr(start));
    return out;
}

} // namespace tess
