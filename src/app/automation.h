#pragma once
// The automation driver: one JSON object per line in, exactly one JSON line out for each
// ({"ok":true,...} or {"ok":false,"error":"..."}). Commands are registered by name:
//
//   driver.add("state", [&](const Json& request) { return Answer::success({{"mode", "menu"}}); });
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/driven_window.h"

namespace sproutle::app {

using Json = nlohmann::ordered_json;

struct Answer {
  bool ok = true;
  Json fields = Json::object();  // written after "ok"
  std::string error;

  static Answer success(Json fields = Json::object()) { return {true, std::move(fields), {}}; }
  static Answer failure(std::string error) { return {false, Json::object(), std::move(error)}; }
};

class AutomationDriver {
 public:
  using Command = std::function<Answer(const Json& request)>;

  void add(const std::string& name, Command command) { commands_[name] = std::move(command); }

  // The answer line (without its newline) for one request line. Never throws.
  std::string answer(const std::string& line);

  // Answers every line of `in` on `out`, flushed one by one, until the input ends or a command
  // finished the session (the window closed). Blank lines are skipped.
  void run(std::istream& in, std::ostream& out);

  void finish() { finished_ = true; }
  bool finished() const { return finished_; }

 private:
  Answer dispatch(const std::string& line);
  std::map<std::string, Command> commands_;
  bool finished_ = false;
};

// Fields of a request, checked: nothing when the field is missing or of another type.
std::optional<double> numberField(const Json& request, const char* name);
std::optional<std::string> textField(const Json& request, const char* name);

// advance {ms}, pointer {x,y}, move {x,y}, down {x,y}, up {x,y}, wheel {x,y,dy}, key {key},
// text {text}, window {event: hide|show|close},
// resize {w,h,scale?} and screenshot {path}. "close" finishes the driver.
void addWindowCommands(AutomationDriver& driver, host::DrivenWindow& window);

}  // namespace sproutle::app

namespace sproutle::host {
class TaskMailbox;
}

namespace sproutle::app {

// For a real window: reads request lines from standard input on a thread of its own and answers
// each on the interface thread through `mailbox`; the next line is read only after the answer is
// written, so a command may run the event loop (advance waits real time). At the end of input
// `onEnd` runs on the interface thread. The driver must outlive the mailbox's interface thread.
void startStdinReader(AutomationDriver& driver, std::shared_ptr<host::TaskMailbox> mailbox, std::function<void()> onEnd);

}  // namespace sproutle::app
