#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tess {

// Where the game keeps its few small files (the saved game, the settings). The front end installs
// one: files in the data folder on the desktop, the browser's storage on the web. Names are plain
// words ("save.json"): letters, digits, '.', '-' and '_', no folders.
class Storage {
  public:
    virtual ~Storage() = default;

    // The bytes last written under name; nullopt when there are none or they cannot be read (a
    // read that fails for another reason than absence logs one line).
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    // Replaces the bytes under name as a whole: a later Read sees the old bytes or the new ones,
    // never a mix, even when the program dies during the write. false with one log line on failure;
    // the old bytes are then kept.
    virtual bool Write(const std::string& name, const std::string& bytes) = 0;
    // Forgets name; true when nothing is left under it (also when there was nothing).
    virtual bool Remove(const std::string& name) = 0;
    // The names held that start with prefix, in no set order; none where the service cannot list.
    virtual std::vector<std::string> List(const std::string& prefix) {
        (void)prefix;
        return {};
    }

    // Moves damaged bytes out of the way under name + ".damaged" (the last such copy is kept for a
    // look), so the next start does not trip over them again.
    bool SetAside(const std::string& name, const std::string& bytes);

    // The installed service, or nullptr (tests, or no data folder): then nothing is kept.
    static Storage* Get();
    static void Install(std::unique_ptr<Storage> storage);

    static bool IsPlainName(const std::string& name);

    // Why nothing is being kept right now, in a few words for the player ("the disk is full");
    // empty while writes succeed. Serial counts the troubles met, so that a watcher sees a new one.
    const std::string& Trouble() const { return trouble_; }
    int Serial() const { return serial_; }

  protected:
    // A write failed for cause: line is logged only when the cause is new, so a full disk gives
    // one line, not one per move.
    void Failed(const std::string& cause, const std::string& line);
    // A write went through: the next failure is news again.
    void Succeeded() { trouble_.clear(); }

  private:
    std::string trouble_;
    int serial_ = 0;
};

} // namespace tess
