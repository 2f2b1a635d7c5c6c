#pragma once
#include <optional>
#include <string>

namespace tess {

// The desktop's own file dialog for picking one picture: zenity or kdialog when one is on the PATH
// and a display is there to show it (TESSERA_FILE_CHOOSER names another command that prints the
// chosen path, for tests). It runs on a thread of its own, so the game goes on drawing meanwhile.
class FileChooser {
  public:
    // The command that would run; empty when there is none.
    static std::string Command();
    // Opens the dialog; false when there is none or one is open already.
    static bool Open();
    enum class Outcome { Chosen, Cancelled, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string path; // when chosen
    };
    // The dialog's answer once it is closed (then forgotten); nullopt while it is open or when
    // none was opened.
    static std::optional<Result> Poll();
    // A dialog is open, or its answer has not been taken yet.
    static bool Pending();
};

} // namespace tess
