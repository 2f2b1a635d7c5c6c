#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tess {
class Texture;
}

namespace tess::content {

// The player's own pictures: the files in Assets::DataDir() + "/pictures" (PNG, JPEG or WebP), and
// files dropped onto the window, which are copied there. Each is named GameType::kOwnPrefix and
// its file's cleaned name (no folder, no "..", no control characters), stable from run to run;
// a name is only ever looked up in this list, never turned back into a path.
class OwnPictures {
  public:
    // Shorter side at least this, longer side at most kMaxAspect times it: a picture that could
    // not be cut into 18 x 18 pieces a player can see is refused.
    static constexpr int kMinSide = 32;
    static constexpr int kMaxAspect = 3;

    // The folder; empty when there is no data folder.
    static std::string Folder();
    // The pictures of the current folder, sorted by their names, read once per folder (headers
    // only; each decodes when first needed). Kept for the whole run.
    static const std::vector<Texture*>& All();
    // The folder read again: pictures whose files are gone leave All() (one log line each; the
    // textures stay alive for anything still showing them), new files join it.
    struct Change {
        std::vector<Texture*> added, removed;
    };
    static Change Rescan();
    // Deletes the picture's file and takes it out of All(); one log line, and `message` for the
    // screen. false (nothing changed) when the file cannot be removed.
    static bool Remove(Texture* picture, std::string& message);
    // The file a picture of All() came from; empty for any other.
    static const std::string& FileOf(const Texture* picture);
    // The own picture of that name, or nullptr.
    static Texture* Find(const std::string& name);

    // Adds a dropped file: checks and decodes it, copies it into the folder under a fresh name,
    // and puts it at the end of All(). One log line either way; `message` is the short text for
    // the screen. nullptr when it was refused.
    static Texture* Add(const std::string& path, std::string& message);
    // The same in two halves, so no frame waits for a big photo: StartAdd checks the file's header
    // at once (nullptr and the refusal in `message` when it cannot make a puzzle; else the notice
    // that it is being added) and decodes, fits and copies it on a worker. FinishAdd, on the main
    // thread, takes the result once it is there (false while it is not, unless told to wait):
    // the picture, appended to All(), or nullptr with the refusal.
    struct Adding;
    static std::shared_ptr<Adding> StartAdd(const std::string& path, std::string& message);
    static bool FinishAdd(Adding& adding, Texture*& picture, std::string& message, bool wait);

    // A file's name as an own picture's name part: no separators, dots, colons, control
    // characters or bytes that are not UTF-8, not empty, at most 80 bytes (whole UTF-8 letters).
    static std::string CleanStem(const std::string& stem);
    // The name a file of the folder gives its picture (fileName with its extension, no folder):
    // GameType::kOwnPrefix and the cleaned stem, and where cleaning changed the stem, " ~" and a
    // tag made from the file's own name, so that names which clean alike never trade places as
    // files come and go. Valid UTF-8, so a save or a record names it exactly.
    static std::string NameOf(const std::string& fileName);

  private:
    // The folder's picture files in the order they are named in.
    static std::vector<std::filesystem::path> Scan(const std::string& folder);
    // Probes file and appends its picture to list under a free name; nullptr when refused.
    static Texture* Take(std::vector<Texture*>& list, const std::filesystem::path& file);
};

} // namespace tess::content
