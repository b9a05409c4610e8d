/*
 * Registers commands that let a driver read the game as JSON and operate it. Reading commands
 * build fresh JSON from the flow, its layers and the services at the moment of the request, so
 * nothing is cached between calls. `click` finds a button among the laid-out ones and sends a
 * press through the window, while `dev` calls the flow directly by member name. Bad input comes
 * back as a failure answer with a text. The handlers keep references to the flow, the window and
 * the services, which must therefore outlive the driver.
 */
#include "app/game_commands.h"

#include <cmath>

#include "app/save_record.h"
#include "garden/bot.h"
#include "garden/record.h"

namespace sproutle::app {

namespace {

// Names use the empty string for "nothing open"; the answer turns that into null so a reader can
// test for it directly.
Json nameOrNull(const std::string& name) { return name.empty() ? Json(nullptr) : Json(name); }

// Joins the note's text spans into one plain body, dropping their styling flags, so "Level " and
// "2" read as "Level 2". Without a note the answer is null.
Json noteJson(const ui::Note* note) {
  if (!note) return nullptr;
  std::string body;
  for (const auto& span : note->body) body += span.text;
  return Json{{"title", note->title}, {"body", body}, {"icon", note->icon}};
}

Json point(scene::Point p) { return Json{{"x", p.x}, {"y", p.y}}; }

Json gardenJson(GameFlow& flow) { return garden::toJson(flow.gardenRecord()); }

Json effectsJson(GameFlow& flow) {
  const services::EffectsOverlay* fx = flow.effects();
  if (!fx) return nullptr;
  return Json{{"kind", fx->kind()}, {"count", fx->count()}, {"gold", fx->gold()}};
}

// A palette record from JSON: its five colour texts (a missing one stays empty).
scene::Palette paletteFrom(const Json& record) {
  // A field of another type, such as a number, is treated like a missing one rather than throwing.
  const auto colour = [&](const char* name) {
    const auto found = record.find(name);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  return {colour("base"), colour("deep"), colour("light"), colour("accent"), colour("glow")};
}

// The developer handle's members, by name. Each takes the request's `args` list.
Answer developerHandle(GameFlow& flow, const std::string& member, const Json& args) {
  // Points into `args` without copying, so the result is valid only while the request's list
  // lives. A missing position, or `args` that is not a list, gives null.
  const auto arg = [&](std::size_t i) -> const Json* {
    return args.is_array() && args.size() > i ? &args[i] : nullptr;
  };
  // Numbers are not parsed from text: "5" in quotes counts as no number, and the member then
  // answers with its own failure.
  const auto number = [&](std::size_t i) -> std::optional<double> {
    const Json* a = arg(i);
    if (a && a->is_number()) return a->get<double>();
    return std::nullopt;
  };
  const auto value = [](Json v) { return Answer::success(Json{{"value", std::move(v)}}); };

  if (member == "skip") {
    const auto seconds = number(0);
    if (!seconds || *seconds < 0) return Answer::failure("skip needs a number of seconds");
    flow.skipTime(*seconds);
    return value(nullptr);
  }
  if (member == "botStep") {
    // The bot's default options stand unless the first argument is an object with a boolean
    // `water`; other fields and types are ignored.
    garden::BotOptions options;
    if (const Json* given = arg(0); given && given->is_object()) {
      const auto water = given->find("water");
      if (water != given->end() && water->is_boolean()) options.water = water->get<bool>();
    }
    // Going through changeGarden() runs the after-action step, so the bot's events are shown and
    // the result saved as for a player's move.
    flow.changeGarden([&options](garden::Garden& garden) { garden::botStep(garden, options); });
    return value(nullptr);
  }
  if (member == "welcomeBack") {
    const auto seconds = number(0);
    if (!seconds) return Answer::failure("welcomeBack needs a number of seconds");
    flow.welcomeBack(*seconds);
    return value(nullptr);
  }
  if (member == "afterAction") {
    flow.afterAction();
    return value(nullptr);
  }
  if (member == "persist") {
    flow.persist();
    return value(nullptr);
  }
  if (member == "noSave") {
    const Json* on = arg(0);
    // Only an explicit false turns saving back on. No argument, or one that is not a boolean,
    // means "do not save"; the answer tells the resulting state.
    flow.setNoSave(!on || (on->is_boolean() ? on->get<bool>() : true));
    return value(flow.noSave());
  }
  if (member == "plotCenter") {
    const auto i = number(0);
    // The range is checked before the cast, which cuts off fractions: 3.7 asks for plot 3, while
    // 20 and -1 are refused.
    if (!i || *i < 0 || *i >= garden::plotSlots) return Answer::failure("plotCenter needs a plot index 0 to 19");
    return value(point(flow.scene().plotCenter(static_cast<int>(*i))));
  }
  if (member == "quality") return value(flow.frames().quality());
  if (member == "dpr") return value(flow.frames().dpr());
  if (member == "inGarden") return value(flow.inGarden());
  if (member == "KEY") return value(saveKey);
  if (member == "garden") return value(gardenJson(flow));
  if (member == "fx") {
    // Runs an effect as the services would: kind, palette record, motif, gold.
    const Json* kind = arg(0);
    const Json* palette = arg(1);
    // The overlay is needed as well as the arguments, so this failure also comes when the flow has
    // no effects to run.
    if (!kind || !kind->is_string() || !palette || !palette->is_object() || !flow.effects()) {
      return Answer::failure("fx needs a kind and a palette record");
    }
    const Json* motif = arg(2);
    const Json* gold = arg(3);
    // Motif and gold are optional: when absent or of the wrong type they become an empty text and
    // false.
    flow.effects()->set(kind->get<std::string>(), paletteFrom(*palette),
                        motif && motif->is_string() ? motif->get<std::string>() : std::string(),
                        gold && gold->is_boolean() && gold->get<bool>());
    return value(effectsJson(flow));
  }
  if (member == "useGarden") {
    const Json* given = arg(0);
    if (!given) return Answer::failure("useGarden needs a seed or a garden record");
    if (given->is_number()) {
      // Only a whole number that fits the generator's 32 bits converts safely.
      const double seed = given->get<double>();
      // Written as a negated range test so that NaN, which fails every comparison, is refused too.
      // The floor test then rejects fractions such as 1.5.
      if (!(seed >= 0 && seed <= 4294967295.0) || std::floor(seed) != seed) {
        return Answer::failure("useGarden needs a whole seed from 0 to 4294967295");
      }
      flow.useGarden(garden::Garden(static_cast<std::uint32_t>(seed)));
    } else if (given->is_object()) {
      flow.useGarden(garden::Garden(garden::gardenRecordFromJson(*given)));
    } else {
      return Answer::failure("useGarden needs a seed or a garden record");
    }
    // Read back from the flow after the replacement, so the caller sees the garden now in play,
    // not the record it sent.
    return value(gardenJson(flow));
  }
  return Answer::failure("no developer member named " + member);
}

}  // namespace

// Services toasts are given as plain texts, unlike the game's own toasts in gameState(), which
// also carry an icon.
Json servicesState(const services::ServicesController& services) {
  Json toasts = Json::array();
  for (const auto& toast : services.toasts()) toasts.push_back(toast.text);
  const auto& notice = services.noticeText();
  return Json{
      {"panel", nameOrNull(services.panel())},
      {"shopTab", services.shopTab()},
      {"toasts", toasts},
      {"fx", services.effectKind()},
      {"updateStatus", services.updateStatus()},
      {"notice", notice ? Json(*notice) : Json(nullptr)},
  };
}

// Passing no services leaves the "services" field in place as null, so the answer has the same
// fields either way.
Json gameState(GameFlow& flow, const services::ServicesController* services) {
  ui::InterfaceController& ui = flow.ui();
  Json toasts = Json::array();
  for (const auto& toast : ui.toasts()) toasts.push_back(Json{{"text", toast.text}, {"icon", toast.icon}});
  return Json{
      {"mode", flow.inGarden() ? "garden" : "menu"},
      {"overlay", nameOrNull(ui::overlayName(ui.overlay()))},
      {"note", noteJson(ui.shownNote())},
      {"sheet", nameOrNull(ui::sheetName(ui.sheet()))},
      {"sheetPlot", ui.sheetPlot},
      {"shopTab", ui.shopTab},
      {"toasts", toasts},
      {"splash", nameOrNull(ui::splashName(ui.splash()))},
      {"garden", gardenJson(flow)},
      {"settings", Json{{"sound", flow.settings.sound}, {"music", flow.settings.music}}},
      {"gift", flow.giftDay},
      {"giftReady", ui.giftReady},
      {"quality", flow.frames().quality()},
      {"dpr", flow.frames().dpr()},
      {"selected", flow.scene().selected},
      {"fx", effectsJson(flow)},
      {"services", services ? servicesState(*services) : Json(nullptr)},
  };
}

void addGameCommands(AutomationDriver& driver, GameFlow& flow, host::DrivenWindow& window,
                     services::ServicesController* services) {
  driver.add("state", [&flow, services](const Json&) { return Answer::success(gameState(flow, services)); });

  driver.add("buttons", [&flow](const Json&) {
    Json list = Json::array();
    // The positions here are the ones `click` aims with, so a caller can also press at them by
    // coordinates.
    for (const auto& b : flow.layers().buttons())
      list.push_back(Json{{"layer", b.layer}, {"action", b.action}, {"arg", b.arg}, {"label", b.label},
                          {"name", b.name}, {"enabled", b.enabled}, {"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}});
    return Answer::success(Json{{"buttons", list}});
  });

  driver.add("texts", [&flow](const Json&) {
    Json list = Json::array();
    for (const auto& t : flow.layers().texts())
      list.push_back(Json{{"layer", t.layer}, {"text", t.text}, {"x", t.x}, {"y", t.y}, {"w", t.w}, {"h", t.h}});
    return Answer::success(Json{{"texts", list}});
  });

  driver.add("click", [&flow, &window](const Json& request) {
    const auto action = textField(request, "action");
    if (!action) return Answer::failure("click needs an action");
    const auto arg = textField(request, "arg");
    for (const auto& b : flow.layers().buttons()) {
      // Without an `arg` the first button with the action wins; with one, both must match, which
      // tells apart buttons sharing an action.
      if (b.action != *action || (arg && b.arg != *arg)) continue;
      // Aims at the middle: x 10 and width 40 give 30. Pressing through the window takes the
      // ordinary pointer path, and success means only that the press was sent, even if the button
      // is disabled.
      const double x = b.x + b.w / 2, y = b.y + b.h / 2;
      window.pointerDown(x, y);
      window.pointerUp(x, y);
      // Return at once: the press may have changed the layers, and with them the buttons being
      // looped over.
      return Answer::success();
    }
    return Answer::failure("no visible button with action " + *action + (arg ? " and arg " + *arg : ""));
  });

  driver.add("dev", [&flow, services](const Json& request) {
    const auto member = textField(request, "member");
    const auto args = request.find("args");
    // Missing `args` become an empty list, so members without arguments need no special request.
    const Json given = args == request.end() ? Json::array() : *args;
    // The services have a developer mode of their own (any store key ending in ".debug").
    constexpr std::string_view servicesPrefix = "services.";
    if (member && member->starts_with(servicesPrefix)) {
      if (!services) return Answer::failure("the player services are not running");
      // The prefix is cut off first, so "services.open" reaches the services as "open".
      const auto answer = services->debug(member->substr(servicesPrefix.size()), given);
      if (!answer.ok) return Answer::failure(answer.error);
      return Answer::success(Json{{"value", answer.value}});
    }
    // Checked after the services branch, so the game's own developer switch does not decide
    // whether services members can be reached.
    if (!flow.developerMode) return Answer::failure("developer mode is off");
    if (!member) return Answer::failure("dev needs a member");
    return developerHandle(flow, *member, given);
  });
}

}  // namespace sproutle::app
