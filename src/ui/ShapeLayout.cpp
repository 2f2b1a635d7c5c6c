/*
 * Writes one of two stored placements onto a window's nodes, chosen by comparing the screen's
 * width and height. Update calls Apply only when the shape differs from the one last applied or
 * nothing is laid out yet. Apply looks up each entry's node afresh through Resolve and copies the
 * values onto whichever of the handled components it has. Capture reads the same values in the
 * other direction, except for the active flag, which it leaves unset.
 */
#include "ui/ShapeLayout.h"

#include <charconv>

#include "platform/Object.h"
#include "platform/Screen.h"
#include "platform/Ui.h"

namespace tess {

bool ShapeLayout::Tall() {
    // A square screen counts as wide.
    return Screen::height > Screen::width;
}

Placement ShapeLayout::Capture(const Object& node) {
    Placement p;
    if (const RectNode* rect = node.GetComponent<RectNode>()) {
        p.anchorMin = rect->anchorMin;
        p.anchorMax = rect->anchorMax;
        p.pivot = rect->pivot;
        p.position = {rect->anchoredPosition.x, rect->anchoredPosition.y};
        p.sizeDelta = rect->sizeDelta;
    }
    if (const Label* label = node.GetComponent<Label>()) {
        p.fontSize = label->fontSize;
        p.wrap = label->wrap;
    }
    if (const GridLayout* grid = node.GetComponent<GridLayout>()) {
        p.columns = grid->columns;
        p.cellSize = grid->cellSize;
        p.spacing = grid->spacing;
    }
    return p;
}

Object* ShapeLayout::Resolve(Object* root, const std::string& path) {
    Object* at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        int index = 0;
        // "Row[2]" is split into the name "Row" and index 2; a part without brackets keeps index
        // 0, the first match.
        if (size_t open = part.find('['); open != std::string_view::npos && part.back() == ']') {
            std::from_chars(part.data() + open + 1, part.data() + part.size() - 1, index);
            part = part.substr(0, open);
        }
        Object* found = nullptr;
        // The index counts down only on children whose name matches, so for "Row[2]" it goes 2, 1,
        // 0 and the third Row is taken.
        for (Object* child : at->Children())
            if (child->name == part && index-- == 0) {
                found = child;
                break;
            }
        at = found;
        start = end + 1;
    }
    return at;
}

void ShapeLayout::Update() {
    if (!laidOut || Tall() != tall) Apply();
}

void ShapeLayout::Apply() {
    tall = Tall();
    laidOut = true;
    for (const ShapeEntry& e : entries) {
        Object* node = Resolve(object(), e.path);
        // An entry whose path leads nowhere is skipped and the rest are still placed.
        if (!node) continue;
        const Placement& p = tall ? e.tall : e.wide;
        if (RectNode* rect = node->GetComponent<RectNode>()) {
            rect->anchorMin = p.anchorMin;
            rect->anchorMax = p.anchorMax;
            rect->pivot = p.pivot;
            rect->anchoredPosition = {p.position.x, p.position.y, rect->anchoredPosition.z};
            rect->sizeDelta = p.sizeDelta;
        }
        if (Label* label = node->GetComponent<Label>()) {
            if (p.fontSize > 0) label->fontSize = p.fontSize;
            if (p.wrap) label->wrap = *p.wrap;
        }
        if (p.columns > 0)
            if (GridLayout* grid = node->GetComponent<GridLayout>()) {
                grid->columns = p.columns;
                grid->cellSize = p.cellSize;
                grid->spacing = p.spacing;
            }
        // SetActive is called only when the node's own flag really changes.
        if (p.active && node->activeSelf() != *p.active) node->SetActive(*p.active);
    }
}

void ShapeLayout::Fields(FieldVisitor& v) {
    v.Field("tall", tall);
    v.Field("laidOut", laidOut);
}

} // namespace tess
