#include "content/OwnPictures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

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

bool IsPictureFile(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool Taken(const std::vector<Texture*>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](Texture* t) { return t->name == name; });
}

// The size says whether pieces cut from it can be told apart; one log line when not.
bool Playable(const std::string& path, int w, int h) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (std::max(w, h) > OwnPictures::kMaxAspect * std::min(w, h)) {
        Log::Write("Picture '" + path + "' refused: " + size +
                   " is too narrow for a puzzle (at most " +
                   std::to_string(OwnPictures::kMaxAspect) + " to 1)");
        return false;
    }
    if (std::min(w, h) < OwnPictures::kMinSide) {
        Log::Write("Picture '" + path + "' refused: " + size +
                   " is too small for a puzzle (at least " + std::to_string(OwnPictures::kMinSide) +
                   " pixels each way)");
        return false;
    }
    return true;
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
        return file + " is not a PNG or JPEG picture";
    case Fault::Damaged:
        return file + " is damaged";
    case Fault::TooLarge:
        return file + " is too large";
    default:
        return "Could not read " + file;
    }
}

bool StartsLikePng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    return in && head[0] == '\x89' && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
}

} // namespace

std::string OwnPictures::CleanStem(const std::string& stem) {
    std::string out;
    for (char c : stem) {
        const auto u = static_cast<unsigned char>(c);
        const bool bad = u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '.';
        out += bad ? '_' : c;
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

std::string OwnPictures::Folder() {
    const std::string& data = Assets::DataDir();
    return data.empty() ? "" : data + "/pictures";
}

const std::vector<Texture*>& OwnPictures::All() {
    const std::string folder = Folder();
    auto found = Lists().find(folder);
    if (found != Lists().end()) return found->second;
    std::vector<Texture*>& list = Lists()[folder];
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return list;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsPictureFile(it->path()) && it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string path = file.string();
        int w = 0, h = 0;
        if (!Assets::ProbePicture(path, w, h) || !Playable(path, w, h)) continue;
        const std::string stem = CleanStem(file.stem().string());
        std::string name = GameType::kOwnPrefix + stem;
        for (int n = 2; Taken(list, name); ++n)
            name = GameType::kOwnPrefix + stem + " (" + std::to_string(n) + ")";
        if (Texture* picture = LoadFittedLater(path, name)) list.push_back(picture);
    }
    return list;
}

Texture* OwnPictures::Find(const std::string& name) {
    for (Texture* picture : All())
        if (picture->name == name) return picture;
    return nullptr;
}

Texture* OwnPictures::Add(const std::string& path, std::string& message) {
    const std::string folder = Folder();
    if (folder.empty()) {
        Log::Write("Picture '" + path + "' not added: there is no data folder to keep it in");
        message = "Cannot keep pictures: no data folder";
        return nullptr;
    }
    std::vector<Texture*>& list = const_cast<std::vector<Texture*>&>(All());
    int w = 0, h = 0;
    Fault fault = Fault::None;
    if (!Assets::ProbePicture(path, w, h, &fault)) {
        message = MessageFor(fault, path);
        return nullptr;
    }
    if (!Playable(path, w, h)) {
        message = Shown(path) + " is too small or too narrow for a puzzle";
        return nullptr;
    }
    Texture* picture = LoadFitted(path, "", &fault);
    if (!picture) {
        message = MessageFor(fault, path);
        return nullptr;
    }
    // A fresh name in the folder: no file there has the stem, whatever its extension.
    std::error_code ec;
    std::set<std::string> stems;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        stems.insert(it->path().stem().string());
    const std::string stem = CleanStem(fs::path(path).stem().string());
    std::string fresh = stem;
    for (int n = 2; stems.count(fresh) || Taken(list, GameType::kOwnPrefix + fresh); ++n)
        fresh = stem + " (" + std::to_string(n) + ")";
    const fs::path target = fs::path(folder) / (fresh + (StartsLikePng(path) ? ".png" : ".jpg"));
    ec.clear();
    fs::create_directories(folder, ec);
    if (!ec) fs::copy_file(path, target, fs::copy_options::none, ec);
    if (ec) {
        Log::Write("Picture '" + path + "' not added: cannot copy it to '" + target.string() +
                   "' (" + ec.message() + ")");
        message = "Could not keep " + Shown(path);
        delete picture;
        return nullptr;
    }
    picture->name = GameType::kOwnPrefix + fresh;
    NoteSource(*picture, target.string());
    list.push_back(picture);
    Log::Write("Picture '" + path + "' added as '" + picture->name + "'");
    message = "Added to My pictures";
    return picture;
}

} // namespace tess::content
