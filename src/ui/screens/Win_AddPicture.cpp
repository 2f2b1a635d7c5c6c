/*
 * Takes a typed path and passes it to PictureShelf::addPath. Update edits path and has Show redraw
 * it after a change; Return or "Add" submits it, and back or "Cancel" gives up. Whichever goes
 * through first sets done_, which stops all later input and a second close.
 */
#include "ui/screens/Win_AddPicture.h"

#include "platform/Input.h"
#include "platform/Object.h"
#include "ui/UIRoot.h"
#include "ui/screens/PictureShelf.h"
#include "ui/screens/WindowStack.h"

namespace tess {

void Win_AddPicture::Start() {
    Show();
    UIRoot::Show(object(), 0, {});
}

void Win_AddPicture::Update() {
    // Typing is ignored while another window lies on top.
    if (done_ || !WindowStack::OnTop(object())) return;
    bool changed = false;
    // Control characters are dropped. The cast matters where char is signed: UTF-8 bytes above
    // 0x7f would be negative and fail the test.
    for (const char c : Input::TypedText())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && path.size() < 4096) {
            path += c;
            changed = true;
        }
    if (Input::GetKeyDown(Key::Backspace) && !path.empty()) {
        // A whole letter: continuation bytes first, then the byte that starts it.
        while (path.size() > 1 && (static_cast<unsigned char>(path.back()) & 0xc0) == 0x80)
            path.pop_back();
        // For a two-byte letter such as c3 a9, the loop drops a9 and this drops c3.
        path.pop_back();
        changed = true;
    }
    if (changed) Show();
    if (Input::GetKeyDown(Key::Return))
        Add();
    else if (WindowStack::BackPressed())
        Cancel();
}

void Win_AddPicture::Show() {
    if (!labelPath) return;
    std::string shown = path;
    if (shown.size() > kShownBytes) {
        // Keeps the end of a long path, where typing happens. The cut moves forward past
        // continuation bytes, so the text never starts inside a letter.
        size_t cut = shown.size() - kShownBytes;
        while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xc0) == 0x80)
            ++cut;
        shown = "\xE2\x80\xA6" + shown.substr(cut);
    }
    labelPath->text = shown + "|";
}

void Win_AddPicture::Add() {
    // An empty path leaves the window open for more typing.
    if (done_ || path.empty()) return;
    done_ = true;
    UIRoot::Close(object(), 0, {});
    if (PictureShelf::addPath) PictureShelf::addPath(path);
}

void Win_AddPicture::Cancel() {
    if (done_) return;
    done_ = true;
    UIRoot::Close(object(), 0, {});
}

bool Win_AddPicture::OnMessage(std::string_view op, const Args*) {
    if (op == "Add") {
        Add();
    } else if (op == "Cancel") {
        Cancel();
    } else {
        return false;
    }
    return true;
}

void Win_AddPicture::Fields(FieldVisitor& v) {
    v.Field("labelPath", labelPath);
    v.Field("path", path);
}

} // namespace tess
