/*
 * Turns request lines into answer lines and binds the window's commands to a driver. A line goes
 * from run through answer to dispatch, which parses it and calls the handler registered under its
 * "cmd"; the resulting Answer comes back through render as one line of JSON. Handlers check their
 * fields before touching the window, so a refused request leaves it unchanged. They hold the
 * window, and for closing the driver, by reference, so both must outlive the registered commands.
 */
#include "app/automation.h"

#include <cmath>
#include <exception>

namespace sproutle::app {
namespace {

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// A handler's own "ok" field is skipped, so it cannot overwrite the status. A success with frames
// 3 gives {"ok":true,"frames":3}; a failure carries only its error. The indent of -1 keeps the
// answer on one line, as the protocol needs.
std::string render(const Answer& answer) {
  Json out = Json::object();
  out["ok"] = answer.ok;
  if (answer.ok) {
    for (const auto& [key, value] : answer.fields.items()) {
      if (key != "ok") out[key] = value;
    }
  } else {
    out["error"] = answer.error;
  }
  // Texts from the game are ours, but a stray byte must not cost the answer.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// A number sent as text, such as "5", counts as missing: nothing is converted.
std::optional<double> numberField(const Json& request, const char* name) {
  auto found = request.find(name);
  if (found == request.end() || !found->is_number()) return std::nullopt;
  double value = found->get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::string> textField(const Json& request, const char* name) {
  auto found = request.find(name);
  if (found == request.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The name is looked up before the finished check, so an unknown command is reported as such even
// after the window has closed.
Answer AutomationDriver::dispatch(const std::string& line) {
  Json request = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded()) return Answer::failure("malformed line: not JSON");
  if (!request.is_object()) return Answer::failure("malformed line: not a JSON object");
  std::optional<std::string> name = textField(request, "cmd");
  if (!name) return Answer::failure("missing cmd");
  auto command = commands_.find(*name);
  if (command == commands_.end()) return Answer::failure("unknown command: " + *name);
  if (finished_) return Answer::failure("the window is closed");
  return command->second(request);
}

// An exception thrown by a handler becomes a failure answer, so the request still gets its one
// line and the session goes on.
std::string AutomationDriver::answer(const std::string& line) {
  try {
    return render(dispatch(line));
  } catch (const std::exception& error) {
    return render(Answer::failure(std::string("command failed: ") + error.what()));
  }
}

void AutomationDriver::run(std::istream& in, std::ostream& out) {
  std::string line;
  // The flag is tested before reading, so once a command finishes the session no further line is
  // taken from the input.
  while (!finished_ && std::getline(in, line)) {
    if (isBlank(line)) continue;
    out << answer(line) << '\n';
    out.flush();
  }
}

void addWindowCommands(AutomationDriver& driver, host::DrivenWindow& window) {
  driver.add("advance", [&window](const Json& request) {
    auto ms = numberField(request, "ms");
    if (!ms || *ms < 0) return Answer::failure("advance needs a number ms >= 0");
    return Answer::success({{"frames", window.advance(*ms)}});
  });
  driver.add("pointer", [&window](const Json& request) {
    auto x = numberField(request, "x");
    auto y = numberField(request, "y");
    if (!x || !y) return Answer::failure("pointer needs numbers x and y");
    window.pointerDown(*x, *y);
    window.pointerUp(*x, *y);
    return Answer::success();
  });
  // The parts of a press, and the pointer's moves and wheel turns, one by one: hover, hold, drag
  // and scrolling go through the layers as the window's own events do.
  const auto pointerCommand = [&driver, &window](const char* name, void (host::DrivenWindow::*event)(double, double)) {
    // The name and event are captured by value because they are parameters of a call that has
    // returned by the time the command runs.
    driver.add(name, [&window, name, event](const Json& request) {
      auto x = numberField(request, "x");
      auto y = numberField(request, "y");
      if (!x || !y) return Answer::failure(std::string(name) + " needs numbers x and y");
      (window.*event)(*x, *y);
      return Answer::success();
    });
  };
  pointerCommand("move", &host::DrivenWindow::pointerMove);
  pointerCommand("down", &host::DrivenWindow::pointerDown);
  pointerCommand("up", &host::DrivenWindow::pointerUp);
  driver.add("wheel", [&window](const Json& request) {
    auto x = numberField(request, "x");
    auto y = numberField(request, "y");
    auto dy = numberField(request, "dy");
    if (!x || !y || !dy) return Answer::failure("wheel needs numbers x, y and dy");
    window.wheel(*x, *y, *dy);
    return Answer::success();
  });
  driver.add("key", [&window](const Json& request) {
    auto key = textField(request, "key");
    if (!key || key->empty()) return Answer::failure("key needs a key name");
    window.keyDown(*key);
    return Answer::success();
  });
  driver.add("text", [&window](const Json& request) {
    auto text = textField(request, "text");
    if (!text) return Answer::failure("text needs a text");
    window.textInput(*text);
    return Answer::success();
  });
  driver.add("window", [&window, &driver](const Json& request) {
    auto event = textField(request, "event");
    // A missing event equals none of these texts and so ends in the failure below.
    if (event == "hide") {
      window.hide();
    } else if (event == "show") {
      window.show();
    } else if (event == "close") {
      window.close();
      // The close request itself is still answered, since dispatch tests the flag only before
      // calling a handler.
      driver.finish();
    } else {
      return Answer::failure("window needs an event: hide, show or close");
    }
    return Answer::success();
  });
  driver.add("resize", [&window](const Json& request) {
    auto width = numberField(request, "w");
    auto height = numberField(request, "h");
    auto scale = numberField(request, "scale");
    if (!width || !height || *width < 1 || *height < 1) return Answer::failure("resize needs numbers w and h >= 1");
    // An absent scale is allowed, but one that is present and unusable is refused: "scale":"2"
    // fails instead of being ignored.
    if (request.contains("scale") && (!scale || *scale <= 0 || *scale > 8)) {
      return Answer::failure("resize needs a scale > 0 and <= 8");
    }
    // Zero stands for no scale given; a request cannot send it itself, as the check above demands
    // more than 0.
    window.resize(*width, *height, scale.value_or(0));
    return Answer::success();
  });
  driver.add("screenshot", [&window](const Json& request) {
    auto path = textField(request, "path");
    if (!path || path->empty()) return Answer::failure("screenshot needs a path");
    // An empty text means the picture was written.
    std::string error = window.writeScreenshot(*path);
    if (!error.empty()) return Answer::failure(error);
    return Answer::success();
  });
  // For measuring start-up from outside: the first frame may reach the window long before the
  // driver reads its first command.
  driver.add("firstFrame", [&window](const Json&) {
    const double at = window.firstFrameWallMs();
    if (at <= 0) return Answer::failure("no frame has been presented yet");
    return Answer::success({{"wallMs", at}});
  });
}

}  // namespace sproutle::app
