#include "content/OwnPictures.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "content/Pictures.h"
#include "flow/GameType.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Texture.h"

namespace tess::content {
namespace fs = std::filesystem;
namespace {

using Fault = Assets::PictureFault;

std::map<std::string, std::vector<Texture*>>& Lists() {
    // Never destroyed: the pictures stay reachable for as long as anything may point at one.
    static auto& lists = *new std::map<std::string, std::vector<Texture*>>;
    return lists;
}

std::string LowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool IsPictureFile(const fs::path& p) {
    const std::string ext = LowerExtension(p);
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp";
}

// A copy into the folder is written under ".NAME.part" and renamed once it is whole.
constexpr const char* kPartial = ".part";
bool IsPartialCopy(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.size() > 6 && name.front() == '.' && p.extension() == kPartial;
}

// The bytes of the UTF-8 letter at s[i], or 0 when none starts there.
size_t Utf8Length(const std::string& s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
    // Overlong forms, surrogates and values past U+10FFFF are no letters either.
    const auto b1 = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
    if ((n == 2 && b < 0xc2) || (n == 3 && b == 0xe0 && b1 < 0xa0) ||
        (n == 3 && b == 0xed && b1 >= 0xa0) || (n == 4 && b == 0xf0 && b1 < 0x90) ||
        (n == 4 && (b > 0xf4 || (b == 0xf4 && b1 >= 0x90))))
        return 0;
    return n;
}

// Copies from into the folder as to: whole under a temporary name first, synced, then renamed,
// so a crash midway never leaves a cut-off picture under a picture's name.
bool CopyWhole(const fs::path& from, const fs::path& to, std::string& why) {
    const fs::path temp = to.parent_path() / ("." + to.filename().string() + kPartial);
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        why = "cannot read it";
        return false;
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = true;
    char buf[1 << 16];
    while (ok && in) {
        in.read(buf, sizeof buf);
        for (std::streamsize done = 0, n = in.gcount(); ok && done < n;) {
            const ssize_t w = ::write(fd, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += w;
        }
    }
    ok = ok && !in.bad() && ::fsync(fd) == 0;
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok && !fs::exists(to, ec) && ::rename(temp.c_str(), to.c_str()) == 0) return true;
    why = ok ? (fs::exists(to, ec) ? "a file of that name appeared" : std::strerror(errno))
             : std::strerror(err ? err : EIO);
    fs::remove(temp, ec);
    return false;
}

// The file each own picture came from.
std::map<const Texture*, std::string>& Files() {
    static auto& files = *new std::map<const Texture*, std::string>;
    return files;
}

bool Taken(const std::vector<Texture*>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](Texture* t) { return t->name == name; });
}

// The size says whether pieces cut from it can be told apart; one log line when not, and the
// reason in a few words for the screen.
bool Playable(const std::string& path, int w, int h, std::string* reason = nullptr) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    std::string why;
    if (std::min(w, h) < OwnPictures::kMinSide)
        why = "too small: at least " + std::to_string(OwnPictures::kMinSide) +
              " pixels on the shorter side";
    else if (std::max(w, h) > OwnPictures::kMaxAspect * std::min(w, h))
        why = "too long: at most " + std::to_string(OwnPictures::kMaxAspect) + " to 1";
    if (why.empty()) return true;
    Log::Write("Picture '" + path + "' refused for a puzzle: " + size + " is " + why);
    if (reason) *reason = why;
    return false;
}

// The file's name as the player sees it, kept short for a message line.
std::string Shown(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    if (name.size() > 32) {
        size_t cut = 30;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
            --cut;
        name = name.substr(0, cut) + "\xE2\x80\xA6";
    }
    return name;
}

std::string MessageFor(Fault fault, const std::string& path) {
    const std::string file = Shown(path);
    switch (fault) {
    case Fault::NotPicture:
        return file + " is not a picture (PNG, JPEG or WebP)";
    case Fault::Damaged:
        return file + " is damaged";
    case Fault::TooLarge:
        return file + " is too large";
    default:
        return "Could not read " + file;
    }
}

// The extension its kept copy gets, from what the file holds.
std::string ExtensionFor(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    in.read(head, 12);
    if (!in) return ".jpg";
    if (head[0] == '\x89' && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') return ".png";
    if (std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "WEBP") return ".webp";
    return ".jpg";
}

} // namespace

std::string OwnPictures::CleanStem(const std::string& stem) {
    std::string out;
    for (size_t i = 0; i < stem.size();) {
        const size_t letter = Utf8Length(stem, i);
        if (letter == 0) { // a byte that starts no UTF-8 letter (a Latin-1 name, say)
            out += '_';
            ++i;
            continue;
        }
        const char c = stem[i];
        const auto u = static_cast<unsigned char>(c);
        const bool bad = u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '.';
        if (bad)
            out += '_';
        else
            out.append(stem, i, letter);
        i += letter;
    }
    const size_t b = out.find_first_not_of(' ');
    out = b == std::string::npos ? "" : out.substr(b, out.find_last_not_of(' ') - b + 1);
    if (out.size() > 80) {
        size_t cut = 80;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xc0) == 0x80)
            --cut;
        out.resize(cut);
    }
    return out.empty() ? "picture" : out;
}

const std::string& OwnPictures::FileOf(const Texture* picture) {
    static const std::string none;
    auto it = Files().find(picture);
    return it == Files().end() ? none : it->second;
}

std::vector<std::filesystem::path> OwnPictures::Scan(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (IsPartialCopy(it->path()) && it->is_regular_file(kind))
            fs::remove(it->path(), kind); // a copy cut short by the app's end: never a picture
        else if (IsPictureFile(it->path()) && it->is_regular_file(kind))
            files.push_back(it->path());
    }
    // Read again at every game menu: a folder that cannot be read says so once per cause.
    static auto& told = *new std::set<std::string>;
    if (ec && told.insert(folder + "\n" + ec.message()).second)
        Log::Write("Pictures: cannot read the folder '" + folder + "': " + ec.message());
    // The same name from two files can only come from one stem with two extensions: the PNG
    // keeps the plain name, then JPEG, each whatever else the folder holds.
    auto rank = [](const fs::path& p) {
        const std::string ext = LowerExtension(p);
        return ext == ".png" ? 0 : ext == ".jpg" ? 1 : 2;
    };
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        return std::make_tuple(NameOf(a.filename().string()), rank(a), a) <
               std::make_tuple(NameOf(b.filename().string()), rank(b), b);
    });
    return files;
}

Texture* OwnPictures::Take(std::vector<Texture*>& list, const std::filesystem::path& file) {
    // A file refused once is not read (nor logged) again until it changes.
    static auto& refused = *new std::map<std::string, fs::file_time_type>;
    const std::string path = file.string();
    std::error_code ec;
    const fs::file_time_type stamp = fs::last_write_time(file, ec);
    if (auto it = refused.find(path); it != refused.end() && it->second == stamp) return nullptr;
    int w = 0, h = 0;
    if (!Assets::ProbePicture(path, w, h) || !Playable(path, w, h)) {
        refused[path] = stamp;
        return nullptr;
    }
    const std::string base = NameOf(file.filename().string());
    std::string name = base;
    if (Taken(list, name)) name = base + " (" + LowerExtension(file).substr(1) + ")";
    for (int n = 2; Taken(list, name); ++n)
        name = base + " (" + std::to_string(n) + ")";
    Texture* picture = LoadFittedLater(path, name);
    if (!picture) return nullptr;
    Files()[picture] = path;
    list.push_back(picture);
    return picture;
}

bool OwnPictures::Remove(Texture* picture, std::string& message) {
    std::vector<Texture*>& list = const_cast<std::vector<Texture*>&>(All());
    auto it = std::find(list.begin(), list.end(), picture);
    if (it == list.end()) {
        message = "That picture is not one of yours";
        return false;
    }
    const std::string path = FileOf(picture);
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::Write("Picture '" + picture->name + "' not removed: cannot remove '" + path + "' (" +
                   ec.message() + ")");
        message = "Could not remove the picture: " + ec.message();
        return false;
    }
    Log::Write("Picture '" + picture->name + "' removed ('" + path + "')");
    list.erase(it);
    message = "Removed from My pictures";
    return true;
}

std::string OwnPictures::NameOf(const std::string& fileName) {
    const std::string stem = fs::path(fileName).stem().string();
    const std::string clean = CleanStem(stem);
    std::string name = GameType::kOwnPrefix + clean;
    if (clean != stem) {
        uint32_t h = 2166136261u; // FNV-1a
        for (const char c : stem) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        char tag[8];
        std::snprintf(tag, sizeof tag, "%06x", h & 0xffffffu);
        name += std::string(" ~") + tag;
    }
    return name;
}

std::string OwnPictures::Folder() {
    const std::string& data = Assets::DataDir();
    return data.empty() ? "" : data + "/pictures";
}

const std::vector<Texture*>& OwnPictures::All() {
    const std::string folder = Folder();
    auto found = Lists().find(folder);
    if (found != Lists().end()) return found->second;
    std::vector<Texture*>& list = Lists()[folder];
    for (const fs::path& file : Scan(folder))
        Take(list, file);
    return list;
}

OwnPictures::Change OwnPictures::Rescan() {
    std::vector<Texture*>& list = const_cast<std::vector<Texture*>&>(All());
    const std::vector<fs::path> files = Scan(Folder());
    Change change;
    std::set<std::string> present, known;
    for (const fs::path& file : files)
        present.insert(file.string());
    for (auto it = list.begin(); it != list.end();) {
        const std::string& path = FileOf(*it);
        if (present.count(path)) {
            known.insert(path);
            ++it;
            continue;
        }
        Log::Write("Picture '" + path + "' is gone from the folder; '" + (*it)->name +
                   "' leaves the lists");
        change.removed.push_back(*it);
        it = list.erase(it);
    }
    for (const fs::path& file : files)
        if (!known.count(file.string()))
            if (Texture* picture = Take(list, file)) change.added.push_back(picture);
    return change;
}

Texture* OwnPictures::Find(const std::string& name) {
    for (Texture* picture : All())
        if (picture->name == name) return picture;
    return nullptr;
}

struct OwnPictures::Adding {
    std::string path, target, name;
    // What the worker made: the fitted picture (nullptr when it failed), the message, and whether
    // the file was kept.
    struct Made {
        Texture* picture = nullptr;
        std::string message;
    };
    std::future<Made> job;
};

namespace {
// Names and files promised to adds still running, so two at once never take the same one.
std::set<std::string>& Promised() {
    static auto& promised = *new std::set<std::string>;
    return promised;
}
} // namespace

std::shared_ptr<OwnPictures::Adding> OwnPictures::StartAdd(const std::string& path,
                                                           std::string& message) {
    const std::string folder = Folder();
    if (folder.empty()) {
        Log::Write("Picture '" + path + "' not added: there is no data folder to keep it in");
        message = "Cannot keep pictures: no data folder";
        return nullptr;
    }
    const std::vector<Texture*>& list = All();
    int w = 0, h = 0;
    Fault fault = Fault::None;
    if (!Assets::ProbePicture(path, w, h, &fault)) {
        message = MessageFor(fault, path);
        return nullptr;
    }
    std::string why;
    if (!Playable(path, w, h, &why)) {
        message = Shown(path) + " is " + why;
        return nullptr;
    }
    // A fresh name in the folder: no file there has the stem, whatever its extension.
    std::error_code ec;
    std::set<std::string> stems;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        stems.insert(it->path().stem().string());
    const std::string stem = CleanStem(fs::path(path).stem().string());
    const std::string ext = ExtensionFor(path);
    std::string fresh = stem;
    for (int n = 2; stems.count(fresh) || Promised().count(fresh) ||
                    Taken(list, NameOf(fresh + ext)) || Promised().count(NameOf(fresh + ext));
         ++n)
        fresh = stem + " (" + std::to_string(n) + ")";
    auto adding = std::make_shared<Adding>();
    adding->path = path;
    adding->target = (fs::path(folder) / (fresh + ext)).string();
    adding->name = NameOf(fresh + ext);
    Promised().insert(fresh);
    Promised().insert(adding->name);
    // The decode, the fit and the copy, off the frame: what they log waits for the main thread.
    auto work = [path, target = adding->target, folder]() {
        Adding::Made made;
        Log::HoldBack(true);
        Fault failed = Fault::None;
        Texture* picture = LoadFitted(path, "", &failed);
        if (!picture) {
            made.message = MessageFor(failed, path);
        } else {
            std::error_code made_ec;
            fs::create_directories(folder, made_ec);
            std::string copyWhy = made_ec ? made_ec.message() : "";
            if (made_ec || !CopyWhole(path, target, copyWhy)) {
                Log::Write("Picture '" + path + "' not added: cannot copy it to '" + target +
                           "' (" + copyWhy + ")");
                made.message = "Could not keep " + Shown(path);
                delete picture;
            } else {
                made.picture = picture;
            }
        }
        Log::HoldBack(false);
        return made;
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    adding->job = std::async(std::launch::deferred, work); // no threads: it runs when finished
#else
    adding->job = std::async(std::launch::async, work);
#endif
    message = "Adding " + Shown(path) + "\xE2\x80\xA6";
    return adding;
}

bool OwnPictures::FinishAdd(Adding& adding, Texture*& picture, std::string& message, bool wait) {
    if (!adding.job.valid()) return true;
    if (!wait && adding.job.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return false;
    Adding::Made made = adding.job.get();
    Log::WriteHeld(); // the worker's lines come before the verdict's
    Promised().erase(fs::path(adding.target).stem().string());
    Promised().erase(adding.name);
    picture = made.picture;
    message = made.message;
    if (!picture) return true;
    picture->name = adding.name;
    Files()[picture] = adding.target;
    NoteSource(*picture, adding.target);
    const_cast<std::vector<Texture*>&>(All()).push_back(picture);
    Log::Write("Picture '" + adding.path + "' added as '" + picture->name + "'");
    message = "Added to My pictures";
    return true;
}

Texture* OwnPictures::Add(const std::string& path, std::string& message) {
    std::shared_ptr<Adding> adding = StartAdd(path, message);
    Texture* picture = nullptr;
    if (adding) FinishAdd(*adding, picture, message, true);
    return picture;
}

} // namespace tess::content
