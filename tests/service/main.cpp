// sproutle-test-service: a local HTTPS service speaking the player services' protocol, for tests
// and for playing with a key on one machine.
//
//   sproutle-test-service --cert server.pem --key server.key [--port N] [--db FILE] [--seasons FILE]
//                         [--updates DIR]
//
// Prints its base URL ("https://127.0.0.1:PORT") on the first line of standard output. Routes:
//   POST /api/sync       the cloud sync (accounts by player key)
//   GET  /seasons.json   the file given with --seasons, read at each request (404 without one)
//   POST /api/hello      the daily hello, recorded
//   GET  /updates/sproutle/windows.json   the update manifest DIR/windows.json given with --updates
//                        (404 without --updates, 204 while the file is missing); recorded with
//                        its Accept header as type and its User-Agent as body
//   GET  /updates/files/NAME              the file DIR/NAME (a plain name), recorded
//   POST /control        {"mode": "normal"|"fail"|"drop"|"broken"|"nogems"|"noinv", "slowMs": N}:
//                        how /api/sync and /seasons.json answer from now on ("fail": 500 and
//                        nothing applied; "drop", "broken", "nogems", "noinv": the sync is
//                        applied, then the connection drops, the JSON is cut, or gems or inv are
//                        left out); slowMs delays every answer
//   GET  /control/log    every request received, in order: [{path, type, body}]
//   GET  /control/account?player=KEY   the account, or 404
//   GET  /control/redirect?to=URL      a redirect to URL
#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <httplib.h>

#include "service/accounts.h"

using sproutle::testservice::Accounts;
using sproutle::testservice::Json;

namespace {

struct Switches {
  std::mutex mutex;
  std::string mode = "normal";
  int slowMs = 0;
};

struct Settings {
  std::string cert, key, db = ":memory:", seasons, updates;
  int port = 0;
};

bool parse(int argc, char** argv, Settings& settings) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--cert") settings.cert = value;
    else if (name == "--key") settings.key = value;
    else if (name == "--db") settings.db = value;
    else if (name == "--seasons") settings.seasons = value;
    else if (name == "--updates") settings.updates = value;
    else if (name == "--port") settings.port = std::stoi(value);
    else return false;
  }
  return argc % 2 == 1 && !settings.cert.empty() && !settings.key.empty();
}

std::string readFile(const std::string& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A reply whose connection ends half-way through its body.
void dropAfterAFewBytes(httplib::Response& res) {
  res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
    sink.write("{\"gems\":", 8);
    return false;
  });
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::cerr << "usage: sproutle-test-service --cert PEM --key PEM [--port N] [--db FILE] [--seasons FILE] [--updates DIR]\n";
    return 2;
  }
  Accounts accounts(settings.db);
  std::mutex accountsMutex;
  Switches switches;
  httplib::SSLServer server(settings.cert.c_str(), settings.key.c_str());
  if (!server.is_valid()) {
    std::cerr << "sproutle-test-service: cannot use the certificate or key\n";
    return 1;
  }

  const auto current = [&switches] {
    std::lock_guard lock(switches.mutex);
    return std::make_pair(switches.mode, switches.slowMs);
  };
  const auto record = [&](const httplib::Request& req) {
    std::lock_guard lock(accountsMutex);
    accounts.record(req.path, req.get_header_value("Content-Type"), req.body);
  };

  server.Post("/api/sync", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    const auto [mode, slowMs] = current();
    std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    if (mode == "fail") {
      res.status = 500;
      res.set_content("{\"error\":\"failing on purpose\"}", "application/json");
      return;
    }
    const Json request = Json::parse(req.body, nullptr, false);
    sproutle::testservice::SyncAnswer answer;
    {
      std::lock_guard lock(accountsMutex);
      answer = accounts.sync(request);
    }
    res.status = answer.status;
    if (answer.status == 200 && mode == "drop") return dropAfterAFewBytes(res);
    if (answer.status == 200 && mode == "broken") return res.set_content("{\"gems\": 12, \"inv\": [", "application/json");
    if (answer.status == 200 && mode == "nogems") answer.body.erase("gems");
    if (answer.status == 200 && mode == "noinv") answer.body.erase("inv");
    res.set_content(answer.body.dump(), "application/json");
  });

  server.Get("/seasons.json", [&](const httplib::Request& req, httplib::Response& res) {
    accounts.record(req.path, req.get_header_value("Cache-Control"), "");
    const auto [mode, slowMs] = current();
    std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    bool found = false;
    const std::string body = settings.seasons.empty() ? "" : readFile(settings.seasons, found);
    if (mode == "fail" || !found) {
      res.status = mode == "fail" ? 500 : 404;
      return;
    }
    if (mode == "drop") return dropAfterAFewBytes(res);
    res.set_content(body, "application/json");
  });

  server.Get("/updates/sproutle/windows.json", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(accountsMutex);
      accounts.record(req.path, req.get_header_value("Accept"), req.get_header_value("User-Agent"));
    }
    if (settings.updates.empty()) {
      res.status = 404;
      return;
    }
    bool found = false;
    const std::string body = readFile(settings.updates + "/windows.json", found);
    if (!found) {
      res.status = 204;
      return;
    }
    res.set_content(body, "application/json");
  });

  server.Get(R"(/updates/files/([A-Za-z0-9][A-Za-z0-9._-]*))", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    bool found = false;
    const std::string body = settings.updates.empty() ? "" : readFile(settings.updates + "/" + req.matches[1].str(), found);
    if (!found) {
      res.status = 404;
      return;
    }
    res.set_content(body, "application/octet-stream");
  });

  server.Post("/api/hello", [&](const httplib::Request& req, httplib::Response& res) {
    record(req);
    std::this_thread::sleep_for(std::chrono::milliseconds(current().second));
    res.set_content("{}", "application/json");
  });

  server.Get("/control/redirect", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.get_param_value("to"));
  });

  server.Post("/control", [&](const httplib::Request& req, httplib::Response& res) {
    const Json change = Json::parse(req.body, nullptr, false);
    if (!change.is_object()) {
      res.status = 400;
      return;
    }
    std::lock_guard lock(switches.mutex);
    if (change.contains("mode") && change["mode"].is_string()) switches.mode = change["mode"];
    if (change.contains("slowMs") && change["slowMs"].is_number()) switches.slowMs = change["slowMs"];
    res.set_content(Json{{"mode", switches.mode}, {"slowMs", switches.slowMs}}.dump(), "application/json");
  });

  server.Get("/control/log", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(accountsMutex);
    res.set_content(accounts.log().dump(), "application/json");
  });

  server.Get("/control/account", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(accountsMutex);
    const auto found = accounts.account(req.get_param_value("player"));
    if (!found) {
      res.status = 404;
      return;
    }
    res.set_content(found->dump(), "application/json");
  });

  const int port = settings.port == 0 ? server.bind_to_any_port("127.0.0.1")
                                      : (server.bind_to_port("127.0.0.1", settings.port) ? settings.port : -1);
  if (port <= 0) {
    std::cerr << "sproutle-test-service: cannot listen\n";
    return 1;
  }
  std::cout << "https://127.0.0.1:" << port << std::endl;
  server.listen_after_bind();
  return 0;
}
